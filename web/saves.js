// The save folder in the browser (the save and, under it, the settings). The game writes them to
// a folder in memory; after each commit of the save (and when the page is hidden or left, and
// within a second of any other change) the whole folder is copied to IndexedDB in one
// transaction, which lands whole or not at all, and before the game starts it is read back.
// Copies run one at a time; a commit during one is copied by the next.
//
// Emscripten's own IDBFS is not used: the one Debian ships reports a refused database as opened
// and never calls back when the browser aborts a write for want of space, so a full storage would
// stop every later save without a word.
Module.rodazSaves = (function () {
  var DB = 'rodaz-saves', STORE = 'files';
  var folder = null, db = null;
  var running = false, again = false;
  var waiting = [];
  var lastError = null;
  var copies = 0;

  function describe(err) {
    if (!err) return 'the storage refused without a reason';
    if (!err.name) return String(err);
    return err.message && err.message !== err.name ? err.name + ': ' + err.message : err.name;
  }

  function report(err) {
    lastError = describe(err);
    if (Module.rodazSaveFailed) Module.rodazSaveFailed(lastError);
  }

  function open(then) {
    if (db) return then(null, db);
    var req;
    try {
      req = indexedDB.open(DB, 1);
    } catch (e) {
      return then(e);
    }
    req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
    req.onsuccess = function () {
      db = req.result;
      // Another tab upgrading the database closes this one; the next copy opens it again.
      db.onversionchange = function () { db.close(); db = null; };
      then(null, db);
    };
    req.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      then(req.error || new Error('IndexedDB could not be opened'));
    };
    req.onblocked = function () { then(new Error('IndexedDB is held by another tab')); };
  }

  /// Every file under the folder as [name relative to it, stat], folders walked too.
  function walk(dir, prefix, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var p = dir + '/' + name, st = FS.stat(p);
      if (FS.isDir(st.mode)) walk(p, prefix + name + '/', out);
      else if (FS.isFile(st.mode)) out.push([prefix + name, st]);
    });
    return out;
  }

  var shape = '';
  /// What the folder holds, told apart by name, size and time: a change to compare.
  function shapeOf(list) {
    return list.map(function (f) { return f[0] + ':' + f[1].size + ':' + f[1].mtime.getTime(); }).join('|');
  }

  function filesNow() {
    var list = walk(folder, '', []);
    shape = shapeOf(list);
    // Copies: the game may write again before they are stored.
    return list.map(function (f) { return [f[0], FS.readFile(folder + '/' + f[0])]; });
  }

  function finish() {
    var done = waiting;
    waiting = [];
    done.forEach(function (resolve) { resolve(); });
  }

  function ended(err) {
    running = false;
    if (err) report(err);
    else {
      lastError = null;
      ++copies;
      if (Module.rodazSaveKept) Module.rodazSaveKept();
    }
    if (again) {
      again = false;
      copy();
    } else {
      finish();
    }
  }

  function copy() {
    if (folder === null) return;
    if (running) {
      again = true;
      return;
    }
    running = true;
    // Read in the same turn as the commit that asked: the folder holds that commit, whole.
    var files = filesNow();
    open(function (err, db) {
      if (err) return ended(err);
      var tx;
      try {
        tx = db.transaction([STORE], 'readwrite');
        var store = tx.objectStore(STORE);
        store.clear();
        files.forEach(function (f) { store.put(f[1], f[0]); });
      } catch (e) {
        return ended(e);
      }
      tx.oncomplete = function () { ended(null); };
      // A full storage aborts the transaction; other faults arrive as errors.
      tx.onabort = function () { ended(tx.error || new Error('the write was aborted')); };
      tx.onerror = function (e) { if (e && e.preventDefault) e.preventDefault(); };
    });
  }

  return {
    /// Makes the folder and fills it from IndexedDB; `then(error)` once it is there (an error
    /// when the storage refused: the folder is then empty and each copy tries again).
    mount: function (path, then) {
      FS.mkdirTree(path);
      folder = path;
      open(function (err, db) {
        if (err) return then(err);
        try {
          var tx = db.transaction([STORE], 'readonly');
          var store = tx.objectStore(STORE);
          var keys = store.getAllKeys(), values = store.getAll();
          tx.oncomplete = function () {
            keys.result.forEach(function (name, i) {
              var file = path + '/' + name;
              FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
              FS.writeFile(file, new Uint8Array(values.result[i]));
            });
            shape = shapeOf(walk(path, '', []));
            then(null);
          };
          tx.onabort = function () { then(tx.error || new Error('the saves could not be read')); };
        } catch (e) {
          then(e);
        }
      });
      // Files the game writes without a commit of the save (its settings) are copied once a
      // second when they changed.
      setInterval(function () {
        if (!running && shapeOf(walk(path, '', [])) !== shape) copy();
      }, 1000);
      // Leaving the page or putting it away: the last copy goes now.
      var last = function () { copy(); };
      window.addEventListener('pagehide', last);
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') last();
      });
    },
    /// Copies the folder to IndexedDB (the game calls it after each commit).
    copy: copy,
    /// Resolves once every copy asked for so far has finished.
    settled: function () {
      if (!running) return Promise.resolve();
      return new Promise(function (resolve) { waiting.push(resolve); });
    },
    /// Whether the folder holds something not yet copied: a copy running, or files changed since
    /// the last one began.
    pending: function () {
      return running || (folder !== null && shapeOf(walk(folder, '', [])) !== shape);
    },
    /// The last copy's failure (null when it was kept), and how many copies were kept.
    lastError: function () { return lastError; },
    copies: function () { return copies; },
  };
})();
