// The browser build in Debian's headless Chromium, on a phone's screen.
//   node browser.js [BUILD_DIR] [--only NAME]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch, phone, phonePage, serveBuild, waitFor, runTests } = require('./browser-kit.js');

const argv = process.argv.slice(2);
const onlyAt = argv.indexOf('--only');
const only = onlyAt >= 0 ? argv.splice(onlyAt, 2)[1] : null;
const buildDir = path.resolve(argv[0] || path.join(__dirname, '..', '..', 'build', 'web'));

function assert(cond, message) {
  if (!cond) throw new Error(message);
}

const started = (page) => waitFor(page, () => window.rodaz && (window.rodaz.startedAt !== null || window.rodaz.problem),
  'the game to start').catch((e) => {
  throw new Error(`${e.message}\n  the page said:\n  ${page.lines.slice(-20).join('\n  ')}`);
});

async function withBrowser(fn, extraArgs) {
  const browser = await launch(extraArgs);
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

let site; // the build, served for every test

/// The frame's picture, and the middle of its first reachable element that `match` accepts.
const picture = (page) => page.evaluate(() => window.rodaz.picture());
async function findElement(page, match, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await picture(page);
    const e = last && last.elements.find((x) => x.reachable && match(x));
    if (e) return { x: e.x + e.width / 2, y: e.y + e.height / 2, element: e };
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no reachable ${what} in ${last && last.scene}: ` +
    `${last ? last.elements.filter((x) => x.reachable).map((x) => x.label || x.path).join(', ') : 'no picture'}`);
}
/// Waits until the picture shows a text that reads `label`.
const shows = (page, label) => waitFor(page, (l) => window.rodaz.picture().elements.some((e) => e.kind === 'text' &&
  e.label === l), `"${label}" on the screen`, 15000, label);
async function tap(page, match, what) {
  const at = await findElement(page, match, what);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}
const firstFrame = (page) => waitFor(page, () => window.rodaz && (window.rodaz.firstFrameAt !== null || window.rodaz.problem),
  'the first frame');

const tests = [
  ['the page loads and the game starts with no console error', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    const problem = await page.evaluate(() => window.rodaz.problem);
    assert(!problem, `the page reports a problem: ${problem}`);
    await new Promise((r) => setTimeout(r, 300));
    assert(page.errors.length === 0, `console errors:\n  ${page.errors.join('\n  ')}`);
    assert(await page.evaluate(() => window.rodaz.heapBytes()) >= 16 << 20, 'no wasm heap to be seen');
  })],

  ['the address names the scene to start in, and an unknown one is said', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url + '?scene=NoSuchScene', { waitUntil: 'load' });
    const text = await waitFor(page, () => {
      const p = document.getElementById('problem');
      return !p.hidden && p.textContent;
    }, 'the message');
    assert(/NoSuchScene/.test(text), `the message does not name the scene: ${text}`);
    await page.goto(site.url + '?scene=Lvl2', { waitUntil: 'load' });
    await started(page);
    assert(await page.evaluate(() => document.getElementById('problem').hidden), 'Lvl2 did not start');
  })],

  ['the first frame comes, and a tap on Play opens the level selection', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await firstFrame(page);
    const ms = await page.evaluate(() => window.rodaz.firstFrameAt);
    assert(ms < 10000, `the first frame took ${ms} ms`);
    const first = await picture(page);
    assert(first.scene === 'NewMainMenu' && first.width === 844 && first.height === 390,
      `the first picture: ${first.scene} ${first.width} x ${first.height}`);
    // A page is left by closing its tab: its main menu has no Quit.
    assert(!first.elements.some((e) => /Quit/.test(e.label)), 'the main menu shows a Quit button');
    assert(!await page.evaluate(() => window.rodaz.screenHeldOn()), 'the main menu holds the screen on');
    await tap(page, (e) => e.label === 'Play', 'Play button');
    await waitFor(page, () => window.rodaz.picture().scene === 'NewLevelSelection', 'the level selection');
    await findElement(page, (e) => /PlayLv1$/.test(e.path), 'level 1 card');
    assert(page.errors.length === 0, `console errors:\n  ${page.errors.join('\n  ')}`);
  })],

  ['level 1 starts, and a held stick with a tap of Strike moves her and swings', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url + '?scene=NewLevelSelection', { waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, (e) => /PlayLv1$/.test(e.path), 'level 1 card');
    await waitFor(page, () => window.rodaz.picture().scene === 'Lvl1', 'level 1', 30000);
    await tap(page, (e) => e.label === 'Skip', 'Skip button'); // the tour of the level
    const stick = await findElement(page, (e) => e.kind === 'stick', 'stick');
    const strike = await findElement(page, (e) => e.action === 'strike', 'Strike button');
    const her = async () => (await picture(page)).figures.find((f) => f.look === 'Player');
    const before = await her();
    // Two fingers of their own: the left thumb holds the stick pushed up, the right taps Strike.
    const cdp = await page.createCDPSession();
    const thumb = { x: stick.x, y: stick.y, id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb] });
    for (let i = 1; i <= 5; ++i) {
      thumb.y = stick.y - 8 * i;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [thumb] });
    }
    // Waited for as it happens, frame by frame, never for a fixed time: a loaded machine draws
    // fewer frames a second, and a swing lasts a few of them.
    await page.evaluate(() => {
      window.rodazStates = new Set();
      const watch = () => {
        const her = window.rodaz.picture().figures.find((f) => f.look === 'Player');
        if (her) window.rodazStates.add(her.state);
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    const moved = await waitFor(page, (x, z) => {
      const her = window.rodaz.picture().figures.find((f) => f.look === 'Player');
      const d = Math.hypot(her.world[0] - x, her.world[2] - z);
      return d > 0.5 && d;
    }, 'her to move while the stick is held', 20000, before.world[0], before.world[2]);
    const finger = { x: strike.x, y: strike.y, id: 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb, finger] });
    await waitFor(page, (n) => window.rodaz.frames() > n, 'a frame with the finger down', 5000,
      await page.evaluate(() => window.rodaz.frames()));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
    await waitFor(page, () => [...window.rodazStates].some((st) => /Attack/.test(st)), 'her swing', 20000)
      .catch(async (e) => {
        throw new Error(`${e.message}; she was ${await page.evaluate(() => [...window.rodazStates].join(', '))}`);
      });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [thumb] });
    assert(moved > 0.5, `she moved ${moved.toFixed(2)} m while the stick was held`);
    await waitFor(page, () => window.rodaz.screenHeldOn(), 'the screen held on while she plays', 5000);
    assert(page.errors.length === 0, `console errors:\n  ${page.errors.join('\n  ')}`);
  })],

  ['a finger that slides off the guard lowers it before it lifts', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url + '?scene=Lvl1', { waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, (e) => e.label === 'Skip', 'Skip button');
    const guard = await findElement(page, (e) => e.action === 'guard', 'Guard button');
    const her = async () => (await picture(page)).figures.find((f) => f.look === 'Player').state;
    const cdp = await page.createCDPSession();
    const finger = { x: guard.x, y: guard.y, id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
    await waitFor(page, () => window.rodaz.picture().figures.find((f) => f.look === 'Player').state === 'Block',
      'her guard up while the finger holds it');
    // Within the button the guard stays up; past its left edge it goes down, the finger still on the glass.
    finger.x = guard.element.x + 4;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [finger] });
    const frames = await page.evaluate(() => window.rodaz.frames());
    await waitFor(page, (n) => window.rodaz.frames() > n + 5, 'frames', 5000, frames);
    assert(await her() === 'Block', `her guard dropped while the finger was still on it: ${await her()}`);
    finger.x = guard.element.x - 12;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [finger] });
    try {
      await waitFor(page, () => window.rodaz.picture().figures.find((f) => f.look === 'Player').state !== 'Block',
        'her guard to drop as the finger slid off', 5000);
    } finally {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
    }
  })],

  ['a notch and rounded corners: every element in sight lies in the safe area, drawn in device pixels', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    // A phone held sideways with its notch on the left: CSS's safe-area insets, as the page's
    // probe reads them.
    const insets = { left: 47, right: 34, top: 0, bottom: 21 };
    await page.evaluateOnNewDocument((i) => {
      const style = document.createElement('style');
      style.textContent = `#safe-area { padding: ${i.top}px ${i.right}px ${i.bottom}px ${i.left}px !important; }`;
      document.addEventListener('DOMContentLoaded', () => document.head.appendChild(style));
    }, insets);
    const looked = [];
    const lookAt = async (what) => {
      const pic = await picture(page);
      for (const side of ['left', 'right', 'top', 'bottom'])
        assert(Math.abs(pic.safe[side] - insets[side]) < 0.5, `${what}: the layout's ${side} inset is ${pic.safe[side]}`);
      // In device pixels, times the share Auto draws at (a slow machine may have lowered it).
      const [share, width] = await page.evaluate(() => [window.rodaz.resolution() / 100,
        document.getElementById('canvas').width]);
      assert(Math.abs(pic.pixelsPerCss - 3 * share) < 0.01 && width === Math.round(844 * 3 * share),
        `${what}: laid out at ${pic.pixelsPerCss} pixels per CSS pixel on a canvas ${width} wide`);
      const out = pic.elements.filter((e) => e.inSight && !e.backdrop && (e.x < insets.left - 1 || e.y < insets.top - 1 ||
        e.x + e.width > pic.width - insets.right + 1 || e.y + e.height > pic.height - insets.bottom + 1));
      assert(out.length === 0, `${what}: outside the safe area: ${out.map((e) => `${e.label || e.path} at ` +
        `${e.x},${e.y} ${e.width}x${e.height}`).join('; ')}`);
      looked.push(`${what}: ${pic.elements.filter((e) => e.inSight).length}`);
    };
    await page.goto(site.url, { waitUntil: 'load' });
    await firstFrame(page);
    await lookAt('the main menu');
    await page.goto(site.url + '?scene=Lvl1', { waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, (e) => e.label === 'Skip', 'Skip button');
    await findElement(page, (e) => e.action === 'strike', 'Strike button');
    await lookAt('level 1');
    await tap(page, (e) => e.label === 'II', 'pause button');
    await findElement(page, (e) => e.label === 'Resume', 'Resume button');
    await lookAt('its pause menu');
    assert(looked.every((l) => !/: 0$/.test(l)), `nothing in sight: ${looked.join(', ')}`);
  })],

  ['a level pauses when the page is put away or left, and comes back on its pause menu', async () => {
    // Hidden (another tab, the home screen), and left for the browser's page cache and back.
    const ways = [
      ['hidden', (page, away) => page.evaluate((left) => {
        const st = left ? 'hidden' : 'visible';
        Object.defineProperty(document, 'visibilityState', { value: st, configurable: true });
        Object.defineProperty(document, 'hidden', { value: left, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, away)],
      ['left', (page, away) => page.evaluate((left) => {
        window.dispatchEvent(left ? new PageTransitionEvent('pagehide', { persisted: true })
          : new PageTransitionEvent('pageshow', { persisted: true }));
      }, away)],
    ];
    await withBrowser(async (browser) => {
      for (const [how, putAway] of ways) {
        const page = await phonePage(browser);
        await page.goto(site.url + '?scene=Lvl1', { waitUntil: 'load' });
        await firstFrame(page);
        await tap(page, (e) => e.label === 'Skip', 'Skip button');
        await findElement(page, (e) => e.action === 'strike', 'Strike button');
        // Away and back between two frames at once: the level still pauses first.
        await putAway(page, true);
        await putAway(page, false);
        await findElement(page, (e) => e.label === 'Resume', `Resume button (${how})`);
        const frames = await page.evaluate(() => window.rodaz.frames());
        await waitFor(page, (n) => window.rodaz.frames() > n + 10, 'frames after the return', 10000, frames);
        const pic = await picture(page);
        assert(pic.paused, `${how}: the game runs behind its pause menu`);
        assert(!pic.elements.some((e) => e.reachable && e.action === 'strike'), `${how}: Strike is reachable behind the pause menu`);
        assert(pic.elements.some((e) => e.reachable && e.label === 'Resume'), `${how}: the game came back out of its pause`);
        await page.close();
      }
    });
  }],

  ['held upright, a level pauses under a card asking to turn the phone; turned back, its pause menu waits', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url + '?scene=Lvl1', { waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, (e) => e.label === 'Skip', 'Skip button');
    await findElement(page, (e) => e.action === 'strike', 'Strike button');
    const sideways = await page.evaluate(() => document.getElementById('canvas').width);
    await page.setViewport({ ...phone, width: 390, height: 844, isLandscape: false });
    const upright = await waitFor(page, () => {
      const p = window.rodaz.picture();
      return p.portrait && p.paused && p;
    }, 'the upright screen to pause the level');
    assert(upright.width === 390 && upright.height === 844, `upright: laid out at ${upright.width} x ${upright.height}`);
    // In device pixels times the share drawn at (Auto may have lowered it on a slow machine).
    const [uprightWidth, share] = await page.evaluate(() => [document.getElementById('canvas').width,
      window.rodaz.resolution() / 100]);
    assert(uprightWidth === Math.round(390 * 3 * share),
      `the canvas was ${sideways} wide sideways and is ${uprightWidth} upright, not 390 x 3 x ${share}`);
    assert(!upright.resizable, 'a phone\'s page is taken for a window that can be widened: the card says so');
    assert(!upright.elements.some((e) => e.reachable), 'upright, something still answers a tap: ' +
      upright.elements.filter((e) => e.reachable).map((e) => e.label || e.path).join(', '));
    await page.setViewport(phone);
    await findElement(page, (e) => e.label === 'Resume', 'Resume button');
    const back = await picture(page);
    assert(!back.portrait && back.paused, 'turned back, the level is not on its pause menu');
    assert(page.errors.length === 0, `console errors:\n  ${page.errors.join('\n  ')}`);
  })],

  ['a phone shows no keys on its buttons until one is pressed, and none once a finger is back', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await firstFrame(page);
    const keys = () => page.evaluate(() => window.rodaz.picture().keys);
    assert(await keys() === false, 'a phone with no keyboard shows keys on its buttons');
    assert((await picture(page)).focus === false, 'a phone with no keyboard shows the keys\' focus');
    await page.keyboard.press('ArrowDown');
    await waitFor(page, () => window.rodaz.picture().keys, 'the keys after a key press');
    // A tap on the title, where nothing answers.
    const title = await waitFor(page, () => window.rodaz.picture().elements.find((e) => e.label === 'RODAZ'), 'the title');
    await page.touchscreen.tap(title.x + title.width / 2, title.y + title.height / 2);
    await waitFor(page, () => !window.rodaz.picture().keys, 'the keys gone at a touch');
    assert((await picture(page)).scene === 'NewMainMenu', 'the tap on the title did something');
  })],

  ['the resolution is chosen in the settings and kept; at half of it the taps still land', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, (e) => e.label === 'Settings', 'Settings button');
    const control = async () => {
      const pic = await waitFor(page, () => {
        const p = window.rodaz.picture();
        return p.controls.some((c) => c.name === 'resolution') && p;
      }, 'the resolution row');
      const c = pic.controls.find((x) => x.name === 'resolution');
      return { x: c.x + c.width / 2, y: c.y + c.height / 2 };
    };
    // Auto, then 100 %, 75 %, 50 %: each tap steps on.
    for (const percent of [100, 75, 50]) {
      const at = await control();
      await page.touchscreen.tap(at.x, at.y);
      await waitFor(page, (p) => window.rodaz.resolution() === p, `${percent} %`, 5000, percent);
    }
    const drawn = async () => {
      await waitFor(page, () => document.getElementById('canvas').width === 1266, 'a canvas of half the pixels');
      const pic = await picture(page);
      assert(pic.width === 844 && pic.height === 390 && pic.pixelsPerCss === 1.5,
        `laid out at ${pic.width} x ${pic.height}, ${pic.pixelsPerCss} pixels per CSS pixel`);
    };
    await drawn();
    // A tap where the picture says Back is still Back: the settings close, Play is there again.
    await tap(page, (e) => e.label === 'Back', 'Back button');
    await findElement(page, (e) => e.label === 'Play', 'Play button');
    // The settings file is copied once it changed: wait until nothing is left to copy.
    await waitFor(page, () => !window.rodaz.savePending(), 'the settings to be copied', 5000);
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    assert(await page.evaluate(() => window.rodaz.resolution()) === 50, 'the choice was not kept over a reload');
    await drawn();
    assert(page.errors.length === 0, `console errors:\n  ${page.errors.join('\n  ')}`);
  })],

  ['frames that run late lower the resolution by themselves', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url + '?scene=Lvl2', { waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, (e) => e.label === 'Skip', 'Skip button');
    // A phone far slower than this machine: frames at a fraction of 60 a second.
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 20 });
    try {
      const percent = await waitFor(page, () => window.rodaz.resolution() < 100 && window.rodaz.resolution(),
        'Auto to lower the resolution', 30000);
      await waitFor(page, (p) => document.getElementById('canvas').width === Math.round(844 * 3 * p / 100),
        'the canvas to follow', 10000, percent);
    } finally {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    }
    const pic = await picture(page);
    assert(pic.width === 844 && pic.pixelsPerCss < 3, `laid out at ${pic.width}, ${pic.pixelsPerCss} pixels per CSS pixel`);
    await findElement(page, (e) => e.action === 'strike', 'Strike button');
  })],

  ['the coin advert pays 400, and a reload shows 400 on the main menu', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url + '?scene=Lvl1', { waitUntil: 'load' });
    await firstFrame(page);
    await tap(page, (e) => e.label === 'Skip', 'Skip button');
    await tap(page, (e) => /\+400/.test(e.label), 'coin advert button');
    // The advert plays to its end (the local provider's, in real time), then pays.
    await waitFor(page, () => window.rodaz.saved('Coin') === 400, 'the reward', 60000);
    await page.evaluate(() => window.rodaz.saveSettled());
    await page.goto(site.url, { waitUntil: 'load' });
    await firstFrame(page);
    await waitFor(page, () => window.rodaz.picture().scene === 'NewMainMenu', 'the main menu');
    const labels = (await picture(page)).elements.map((e) => e.label);
    assert(labels.includes('400'), `the main menu shows no 400: ${labels.join(', ')}`);
  })],

  ['a bar shows the download while it lasts', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    const cdp = await page.createCDPSession();
    // About 1.5 MB at 2 MB a second: most of a second of download to look at.
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 2e6, uploadThroughput: 1e6 });
    const seen = [];
    const watch = setInterval(() => {
      page.evaluate(() => {
        const l = document.getElementById('loading');
        return { shown: !l.hidden, width: parseFloat(l.querySelector('.fill').style.width) || 0,
          text: l.querySelector('.what').textContent };
      }).then((s) => seen.push(s), () => {});
    }, 40);
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    clearInterval(watch);
    const partial = seen.filter((s) => s.shown && s.width > 0 && s.width < 100);
    assert(partial.length > 0, `the bar was never part full: ${JSON.stringify(seen.slice(0, 8))}`);
    assert(partial.some((s) => / of .* MB/.test(s.text)), 'the bar never said how much had come');
    const widths = partial.map((s) => s.width);
    assert(widths.every((w, i) => i === 0 || w >= widths[i - 1]), `the bar went back: ${widths}`);
  })],

  ['without WebGL 2 the page says so', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await page.goto(site.url, { waitUntil: 'load' });
    const text = await waitFor(page, () => {
      const p = document.getElementById('problem');
      return !p.hidden && p.textContent;
    }, 'the message');
    assert(/WebGL 2/.test(text), `the message does not name WebGL 2: ${text}`);
    assert(await page.evaluate(() => document.getElementById('loading').hidden), 'the loading bar still shows');
  })],

  ['without WebAssembly the page says so', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(site.url, { waitUntil: 'load' });
    const text = await waitFor(page, () => {
      const p = document.getElementById('problem');
      return !p.hidden && p.textContent;
    }, 'the message');
    assert(/WebAssembly/.test(text), `the message does not name WebAssembly: ${text}`);
  })],

  ['Chromium finds the app installable', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    await waitFor(page, () => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true),
      'the service worker');
    const cdp = await page.createCDPSession();
    let errors = null;
    for (let i = 0; i < 40; ++i) {
      ({ installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors'));
      if (errors.length === 0) break;
      await new Promise((r) => setTimeout(r, 250));
    }
    assert(errors.length === 0, `installability errors: ${JSON.stringify(errors)}`);
    const manifest = await (await fetch(site.url + 'manifest.webmanifest')).json();
    assert(manifest.orientation === 'landscape', `the manifest's orientation is ${manifest.orientation}`);
  })],

  ['a reload without the network still plays', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker to take the page', 30000);
    site.offline = true;
    try {
      await page.reload({ waitUntil: 'load' });
      await firstFrame(page);
      const problem = await page.evaluate(() => window.rodaz.problem);
      assert(!problem, `offline: ${problem}`);
      assert((await picture(page)).scene === 'NewMainMenu', 'offline, the main menu is not drawn');
      assert(page.errors.length === 0, `console errors offline:\n  ${page.errors.join('\n  ')}`);
    } finally {
      site.offline = false;
    }
  })],

  ['a new build replaces the files kept for offline play', () => withBrowser(async (browser) => {
    // A copy of the build, changed as a new version would be.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rodaz-web-update-'));
    const copy = await (async () => {
      for (const f of fs.readdirSync(buildDir))
        if (fs.statSync(path.join(buildDir, f)).isFile()) fs.copyFileSync(path.join(buildDir, f), path.join(dir, f));
      return serveBuild(dir);
    })();
    try {
      const page = await phonePage(browser);
      await page.goto(copy.url, { waitUntil: 'load' });
      await started(page);
      await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker', 30000);
      const before = await page.evaluate(() => caches.keys());
      fs.appendFileSync(path.join(dir, 'page.js'), '\nwindow.rodazNewBuild = true;\n');
      const kept = ['index.html', 'page.js', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png',
        'rodaz.js', 'rodaz.wasm', 'rodaz-data.js', 'rodaz.data'];
      execFileSync(process.execPath, [path.join(__dirname, '..', 'tools', 'make-sw.js'),
        path.join(__dirname, '..', 'page', 'sw.js'), dir, ...kept]);
      // The browser looks for a new worker on each visit; the new one takes over at once.
      await page.reload({ waitUntil: 'load' });
      await waitFor(page, (old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), 'the old cache to go',
        30000, before[0]);
      await page.reload({ waitUntil: 'load' });
      await started(page);
      assert(await page.evaluate(() => window.rodazNewBuild === true), 'the page is still the old one');
      assert(before.length === 1, `caches before: ${before}`);
    } finally {
      await copy.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  })],

  ['saved values outlive a reload, and a reload during writes loses none that were kept', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    assert(await page.evaluate(() => window.rodaz.save('Coin', 400)), 'the write failed');
    await page.evaluate(() => window.rodaz.saveSettled());
    await page.reload({ waitUntil: 'load' });
    await started(page);
    assert(await page.evaluate(() => window.rodaz.saved('Coin')) === 400, 'Coin is not 400 after a reload');

    // Writes one after another; the page is reloaded in their midst. Every write whose copy had
    // finished is there, and the save holds one whole write, never a mix of two.
    const kept = await page.evaluate(() => new Promise((resolve) => {
      let n = 0, lastKept = 0;
      const tick = () => {
        ++n;
        window.rodaz.save('Coin', 1000 + n);
        window.rodaz.save('HealthPot', n);
        window.rodaz.saveSettled().then(() => { lastKept = Math.max(lastKept, n); });
        if (n === 40) resolve(lastKept); else setTimeout(tick, 5);
      };
      tick();
      window.rodazLastKept = () => lastKept;
    }));
    await page.reload({ waitUntil: 'load' });
    await started(page);
    const [coin, pots] = await page.evaluate(() => [window.rodaz.saved('Coin'), window.rodaz.saved('HealthPot')]);
    assert(coin - 1000 >= kept, `Coin ${coin}: a kept write (${1000 + kept}) is lost`);
    assert(coin - 1000 === pots || coin - 1000 === pots + 1, `Coin ${coin} and HealthPot ${pots} disagree`);
  })],

  ['the shop\'s purchases, a reload in the midst of a run of them: every purchase whose copy was kept is there', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    const coins = 100000, price = 100; // the health refill's
    assert(await page.evaluate((c) => window.rodaz.save('Coin', c) && window.rodaz.save('Health', 0), coins), 'the write failed');
    await page.evaluate(() => window.rodaz.saveSettled());
    await page.goto(site.url + '?scene=UltraStore', { waitUntil: 'load' });
    await firstFrame(page);
    const buy = await findElement(page, (e) => e.label === 'Buy', 'Buy button');
    await shows(page, String(coins));
    // Taps of Buy one after another, each a purchase as a player makes it; a purchase is kept
    // once the copy of its commit has finished. The page is reloaded while the last ones copy.
    await page.evaluate(() => {
      window.rodazKept = 0;
    });
    const run = 10, reloadAfter = 7;
    for (let n = 1; n <= run; ++n) {
      await page.touchscreen.tap(buy.x, buy.y);
      await waitFor(page, (k) => window.rodaz.saved('Health') >= k, `purchase ${n}`, 10000, n);
      await page.evaluate((k) => {
        window.rodaz.saveSettled().then(() => { window.rodazKept = Math.max(window.rodazKept, k); });
      }, n);
      if (n < reloadAfter) await page.evaluate(() => window.rodaz.saveSettled());
    }
    const kept = await page.evaluate(() => window.rodazKept);
    assert(kept >= reloadAfter - 1, `only ${kept} purchases were kept before the reload`);
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    const [pots, coin] = await page.evaluate(() => [window.rodaz.saved('Health'), window.rodaz.saved('Coin')]);
    assert(pots >= kept && pots <= run, `${pots} refills after the reload: a kept purchase (${kept}) is lost`);
    assert(coin === coins - price * pots, `${coin} coins for ${pots} refills: the save holds a mix of two purchases`);
    // The shop shows what the save holds.
    await shows(page, String(coin));
    assert(page.errors.length === 0, `console errors:\n  ${page.errors.join('\n  ')}`);
  })],

  ['the settings, written beside the save without a commit of it, outlive a reload', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    // As the settings panel writes them: a file of its own under the config folder.
    await page.evaluate(() => {
      FS.mkdirTree('/saves/config/rodaz');
      FS.writeFile('/saves/config/rodaz/settings.json', '{"MusicVolume": 35}');
    });
    await waitFor(page, () => !window.rodaz.savePending(), 'the folder to be copied', 5000);
    await page.reload({ waitUntil: 'load' });
    await started(page);
    const text = await page.evaluate(() => FS.readFile('/saves/config/rodaz/settings.json', { encoding: 'utf8' }));
    assert(text === '{"MusicVolume": 35}', `the settings after a reload: ${text}`);
  })],

  ['a full storage is said as a full disk is, and the game plays on', () => withBrowser(async (browser) => {
    const page = await phonePage(browser);
    // The origin's quota cut to almost nothing, as a full phone or a private window leaves it.
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin, quotaSize: 1024 });
    await page.goto(site.url, { waitUntil: 'load' });
    await started(page);
    // The write itself returns saved (the file in memory has it); its copy fails and says so.
    assert(await page.evaluate(() => window.rodaz.save('Coin', 25)), 'the write failed');
    await page.evaluate(() => window.rodaz.saveSettled());
    const notice = await waitFor(page, () => {
      const n = document.getElementById('notice');
      return !n.hidden && n.textContent;
    }, 'the notice');
    assert(/could not save: the browser's storage is full or refused \(QuotaExceededError/.test(notice),
      `the notice: ${notice}`);
    assert(await page.evaluate(() => window.rodaz.saved('Coin')) === 25, 'the game lost the value it holds');
    const lines = page.lines.filter((l) => /browser's storage is full or refused/.test(l));
    assert(lines.length >= 1, `the log does not say it: ${page.lines.join('\n')}`);
  })],
];

(async () => {
  if (!fs.existsSync(path.join(buildDir, 'sw.js'))) {
    console.error(`no browser build in ${buildDir}: run make web first`);
    process.exit(1);
  }
  site = await serveBuild(buildDir);
  const ok = await runTests(tests, { only });
  await site.close();
  process.exit(ok ? 0 : 1);
})().catch((e) => {
  console.error(e);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
