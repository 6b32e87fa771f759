// The page around the game: checks that the browser can run it, shows the download, starts the
// game's module, keeps it playable offline and keeps the page itself from scrolling or zooming.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var what = loading.querySelector('.what');
  var bar = loading.querySelector('.bar');

  function showProblem(title, text) {
    var box = document.getElementById('problem');
    box.querySelector('h1').textContent = title;
    box.querySelector('p').textContent = text;
    loading.hidden = true;
    box.hidden = false;
  }

  // What the game needs of the browser: WebAssembly with its exception instructions, WebGL 2.
  function missing() {
    var tryModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
      10, 7, 1, 5, 0, 6, 64, 11, 11]);
    if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tryModule))
      return 'WebAssembly (or its exception handling), which runs the game';
    var probe = document.createElement('canvas');
    var gl = null;
    try { gl = probe.getContext('webgl2'); } catch (e) { gl = null; }
    if (!gl) return 'WebGL 2, which draws it';
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return null;
  }
  var lacking = missing();
  if (lacking) {
    showProblem('Rodaz cannot run in this browser',
      'It needs ' + lacking + ', and this browser or device does not offer it (or has it switched ' +
      'off). A current Chrome, Firefox, Safari or Edge has it.');
    window.rodaz = { problem: lacking };
    return;
  }

  // WebGL answers a few state queries (the blend functions and equations, the scissor box) only
  // once the GPU process has caught up with everything asked before: the interface's renderer
  // asks them every frame to put the state back, and each frame then waited for the last one to
  // be drawn. They are answered from what was set instead. A lost context starts from WebGL's
  // defaults again.
  (function rememberGlState() {
    var gl = window.WebGL2RenderingContext && WebGL2RenderingContext.prototype;
    if (!gl) return;
    var kept = new WeakMap();
    function state(ctx) {
      var s = kept.get(ctx);
      if (!s) {
        s = {};
        s[ctx.BLEND_SRC_RGB] = s[ctx.BLEND_SRC_ALPHA] = ctx.ONE;
        s[ctx.BLEND_DST_RGB] = s[ctx.BLEND_DST_ALPHA] = ctx.ZERO;
        s[ctx.BLEND_EQUATION_RGB] = s[ctx.BLEND_EQUATION_ALPHA] = ctx.FUNC_ADD;
        kept.set(ctx, s); // the scissor box is asked once, then kept: its start is the canvas's size
      }
      return s;
    }
    var getParameter = gl.getParameter;
    gl.getParameter = function (name) {
      var s = state(this);
      if (!(name in s)) return getParameter.call(this, name);
      var v = s[name];
      return v instanceof Int32Array ? new Int32Array(v) : v;
    };
    function keep(method, write) {
      var call = gl[method];
      gl[method] = function () {
        write(state(this), arguments, this);
        return call.apply(this, arguments);
      };
    }
    keep('blendFunc', function (s, a, c) {
      s[c.BLEND_SRC_RGB] = s[c.BLEND_SRC_ALPHA] = a[0];
      s[c.BLEND_DST_RGB] = s[c.BLEND_DST_ALPHA] = a[1];
    });
    keep('blendFuncSeparate', function (s, a, c) {
      s[c.BLEND_SRC_RGB] = a[0]; s[c.BLEND_DST_RGB] = a[1]; s[c.BLEND_SRC_ALPHA] = a[2]; s[c.BLEND_DST_ALPHA] = a[3];
    });
    keep('blendEquation', function (s, a, c) { s[c.BLEND_EQUATION_RGB] = s[c.BLEND_EQUATION_ALPHA] = a[0]; });
    keep('blendEquationSeparate', function (s, a, c) { s[c.BLEND_EQUATION_RGB] = a[0]; s[c.BLEND_EQUATION_ALPHA] = a[1]; });
    keep('scissor', function (s, a, c) { s[c.SCISSOR_BOX] = new Int32Array([a[0], a[1], a[2], a[3]]); });
    canvas.addEventListener('webglcontextlost', function () {
      var ctx = canvas.getContext('webgl2');
      if (ctx) kept.delete(ctx);
    });
  })();

  // The download: the .wasm and the packed data, each counted as it arrives.
  var parts = { wasm: { got: 0, total: 0 }, data: { got: 0, total: 0 } };
  var shown = 0;
  function progress() {
    var got = parts.wasm.got + parts.data.got;
    // A share only once both sizes are known, and never a step back: a bar that fills, then
    // empties when the second size arrives, reads as a fault.
    var total = parts.wasm.total > 0 && parts.data.total > 0 ? parts.wasm.total + parts.data.total : 0;
    var share = shown = Math.max(shown, total > 0 ? Math.min(1, got / total) : 0);
    fill.style.width = (share * 100).toFixed(1) + '%';
    bar.setAttribute('aria-valuenow', Math.round(share * 100));
    what.textContent = total > 0
      ? 'Loading… ' + (got / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB'
      : 'Loading…';
  }

  function fetchWithProgress(url, part) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      // Compressed on the way, counted as it arrives: the server names the size unpacked.
      part.total = Number(response.headers.get('X-Uncompressed-Length') ||
        response.headers.get('Content-Length')) || part.total;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(part.got);
            var at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(r.value);
          part.got += r.value.length;
          if (part.got > part.total) part.total = part.got;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  var started = performance.now();
  var rodaz = window.rodaz = {
    // For tests and the benchmark: when the first frame was drawn, in ms since the page began.
    firstFrameAt: null,
    startedAt: null,
    problem: null,
    // A saved value, and a write of one as the game makes it (for tests of the save).
    saved: function (key) { return Module.ccall('rodaz_saved', 'number', ['string'], [key]); },
    save: function (key, value) { return Module.ccall('rodaz_save', 'number', ['string', 'number'], [key, value]) === 1; },
    // Resolves once every copy of the save to the browser's storage has finished.
    saveSettled: function () { return Module.rodazSaves.settled(); },
    saveCopies: function () { return Module.rodazSaves.copies(); },
    savePending: function () { return Module.rodazSaves.pending(); },
    // The frame's picture: each interface element (path, label, rectangle in CSS pixels, shown
    // and reachable) and each figure (kind, place on the screen). Tests tap what it says.
    picture: function () { return JSON.parse(Module.ccall('rodaz_picture', 'string', [], [])); },
    frames: function () { return Module.ccall('rodaz_frames', 'number', [], []); },
    // The share of the device's pixels drawn now, in percent.
    resolution: function () { return Module.ccall('rodaz_resolution', 'number', [], []); },
    // How large the wasm heap has grown, in bytes.
    heapBytes: function () { return typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : 0; },
  };

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    // The game's own messages (no sound device, a data problem) are not page errors.
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        parts.data.got = Number(m[1]);
        parts.data.total = Number(m[2]);
        progress();
      }
    },
    instantiateWasm: function (imports, done) {
      fetchWithProgress('rodaz.wasm', parts.wasm)
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (made) { done(made.instance, made.module); })
        .catch(function (e) { showProblem('Rodaz could not be loaded', String(e && e.message || e)); });
      return {};
    },
    onAbort: function (why) {
      rodaz.problem = String(why);
      showProblem('Rodaz stopped', 'Something went wrong inside the game (' + why + '). Reload the page to play again.');
    },
    // Called by the game once it has started on its save, and once its first frame is drawn.
    rodazStarted: function () {
      if (rodaz.startedAt === null) rodaz.startedAt = performance.now() - started;
    },
    // Called by the game once its first frame is on the canvas.
    rodazFirstFrame: function () {
      if (rodaz.firstFrameAt === null) rodaz.firstFrameAt = performance.now() - started;
      loading.hidden = true;
    },
  };

  // A level in play holds the screen on where the browser offers a wake lock. The browser lets
  // go of the lock while the page is hidden, so it is asked again on the return.
  var awake = { wanted: false, lock: null };
  function askAwake() {
    if (!awake.wanted || awake.lock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    awake.lock = 'asking';
    navigator.wakeLock.request('screen').then(function (lock) {
      if (!awake.wanted) { lock.release(); awake.lock = null; return; }
      awake.lock = lock;
      lock.addEventListener('release', function () { if (awake.lock === lock) awake.lock = null; });
    }, function () { awake.lock = null; });
  }
  Module.rodazKeepAwake = function (on) {
    awake.wanted = on;
    if (on) askAwake();
    else if (awake.lock && awake.lock.release) {
      awake.lock.release().catch(function () {});
      awake.lock = null;
    }
  };
  document.addEventListener('visibilitychange', askAwake);
  rodaz.screenHeldOn = function () { return awake.lock !== null && awake.lock !== 'asking'; };

  // The phone's page stays put under the thumbs: no scrolling, zoom, selection or long-press menu.
  function block(e) { if (e.cancelable) e.preventDefault(); }
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick', 'selectstart', 'contextmenu']
    .forEach(function (type) { document.addEventListener(type, block, { passive: false }); });
  canvas.addEventListener('touchstart', block, { passive: false });

  // The first tap asks for the whole screen held sideways and lets the sound start, as phones
  // allow only from a tap. An installed app is already full screen, held as its manifest says.
  var firstTapDone = false;
  function firstTap() {
    if (firstTapDone) return;
    firstTapDone = true;
    var standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    var root = document.documentElement;
    if (!standalone && root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () { /* a desktop browser, or a phone that keeps its own way */ });
    }
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') audio.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, firstTap, { passive: true });
  });

  // Put away or left, the player is away: a level pauses on its pause menu and stays there.
  function away(left) {
    if (Module.calledRun) Module.ccall('rodaz_away', null, ['number'], [left ? 1 : 0]);
  }
  document.addEventListener('visibilitychange', function () { away(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { away(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted) away(false); });

  // Offline after the first visit: the service worker keeps every file of this version.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').then(function (registration) {
        // Asked on every visit, so a new build is found even where the browser would wait;
        // offline there is nothing to learn.
        registration.update().catch(function () {});
      }, function (e) {
        console.warn('offline play is not available: ' + e);
      });
    });
  }

  // The data's loader first, then the game: each waits for the other by the module's own means.
  function load(src) {
    var s = document.createElement('script');
    s.src = src;
    s.async = false;
    s.onerror = function () { showProblem('Rodaz could not be loaded', src + ' did not arrive. Check the connection and reload.'); };
    document.body.appendChild(s);
  }
  progress();
  load('rodaz-data.js');
  load('rodaz.js');
})();
