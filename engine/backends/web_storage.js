// The page's half of the browser folder keeper: the files of one folder of the module's file system copied into
// the site's IndexedDB, so that they are there again on the next visit and after the page updates (the offline
// worker and a new build touch only their own caches, never this database).
//
// Opening reads every stored file into the folder before the game starts. After that each change the game
// makes (a file written whole, or removed) is copied into the database in order, one transaction each. When a
// copy fails (the site's storage is full, or the browser refuses it) the folder gets back the file as last
// kept, and the game is told once. Where the browser gives no IndexedDB at all (some private windows), nothing
// can be kept and the game refuses to write.

mergeInto(LibraryManager.library, {
  $PomvillaStorage: {
    DB: 'pomvilla-voices',
    STORE: 'files',
    folder: null,
    db: null,
    state: 0, // 0 opening, 1 open, 2 unavailable
    kept: null, // Map: name -> bytes as last kept in the database (Uint8Array), absent when not stored
    queue: [], // changes not yet copied: {name, bytes (null: removed)}
    busy: false,
    lost: 0, // the latest loss not yet told: 1 the storage is full, 2 refused

    path: function (name) {
      return PomvillaStorage.folder + '/' + name;
    },

    // The file's bytes in the folder now, or null when it is not there.
    current: function (name) {
      try {
        return FS.readFile(PomvillaStorage.path(name));
      } catch (err) {
        return null;
      }
    },

    // Puts `bytes` (or nothing) back as the folder's file `name`.
    restore: function (name, bytes) {
      try {
        if (bytes) {
          FS.writeFile(PomvillaStorage.path(name), bytes);
        } else if (PomvillaStorage.current(name)) {
          FS.unlink(PomvillaStorage.path(name));
        }
      } catch (err) {
        console.warn('storage: ' + name + ' could not be put back: ' + err);
      }
    },

    unavailable: function (why) {
      PomvillaStorage.state = 2;
      console.warn('storage: recordings cannot be kept in this browser (' + why + ')');
    },

    open: function () {
      var idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!idb) {
        PomvillaStorage.unavailable('it has no IndexedDB');
        return Promise.resolve();
      }
      return new Promise(function (resolve) {
        var request;
        try {
          request = idb.open(PomvillaStorage.DB, 1);
        } catch (err) {
          PomvillaStorage.unavailable(err.name || String(err));
          resolve();
          return;
        }
        request.onupgradeneeded = function () {
          request.result.createObjectStore(PomvillaStorage.STORE);
        };
        request.onerror = function (event) {
          event.preventDefault();
          PomvillaStorage.unavailable(request.error ? request.error.name : 'it refused the database');
          resolve();
        };
        request.onblocked = function () {
          PomvillaStorage.unavailable('another page holds an older database');
          resolve();
        };
        request.onsuccess = function () {
          PomvillaStorage.db = request.result;
          PomvillaStorage.readAll().then(resolve);
        };
      });
    },

    // Every stored file into the folder; a stored value that is not bytes, or a name that is not a bare file
    // name, is passed over.
    readAll: function () {
      return new Promise(function (resolve) {
        var tx;
        try {
          tx = PomvillaStorage.db.transaction(PomvillaStorage.STORE, 'readonly');
        } catch (err) {
          PomvillaStorage.unavailable(err.name || String(err));
          resolve();
          return;
        }
        var store = tx.objectStore(PomvillaStorage.STORE);
        var found = [];
        store.openCursor().onsuccess = function (event) {
          var cursor = event.target.result;
          if (cursor) {
            found.push([cursor.key, cursor.value]);
            cursor.continue();
          }
        };
        tx.oncomplete = function () {
          found.forEach(function (pair) {
            var name = pair[0];
            var bytes = pair[1];
            if (typeof name !== 'string' || !/^[A-Za-z0-9_.-]+$/.test(name) || name.indexOf('..') >= 0 ||
                !(bytes instanceof Uint8Array)) {
              return;
            }
            PomvillaStorage.kept.set(name, bytes);
            FS.writeFile(PomvillaStorage.path(name), bytes);
          });
          PomvillaStorage.state = 1;
          resolve();
        };
        tx.onabort = function () {
          PomvillaStorage.unavailable(tx.error ? tx.error.name : 'reading was refused');
          resolve();
        };
      });
    },

    pump: function () {
      if (PomvillaStorage.busy || PomvillaStorage.queue.length === 0) {
        return;
      }
      var change = PomvillaStorage.queue.shift();
      if (PomvillaStorage.state !== 1) {
        PomvillaStorage.pump();
        return;
      }
      PomvillaStorage.busy = true;
      var settled = false;
      function finish(error) {
        if (settled) {
          return;
        }
        settled = true;
        PomvillaStorage.busy = false;
        if (!error) {
          if (change.bytes) {
            PomvillaStorage.kept.set(change.name, change.bytes);
          } else {
            PomvillaStorage.kept.delete(change.name);
          }
        } else {
          var full = error.name === 'QuotaExceededError';
          PomvillaStorage.lost = full ? 1 : 2;
          console.warn('storage: ' + change.name + ' was not kept (' + error.name + ')');
          // A later change of the same file is still to come; it decides what the folder holds.
          var later = PomvillaStorage.queue.some(function (c) { return c.name === change.name; });
          if (!later) {
            PomvillaStorage.restore(change.name, PomvillaStorage.kept.get(change.name) || null);
          }
        }
        PomvillaStorage.pump();
      }
      try {
        var tx = PomvillaStorage.db.transaction(PomvillaStorage.STORE, 'readwrite');
        var store = tx.objectStore(PomvillaStorage.STORE);
        if (change.bytes) {
          store.put(change.bytes, change.name);
        } else {
          store.delete(change.name);
        }
        tx.oncomplete = function () { finish(null); };
        // A failed request aborts its transaction (nothing of it is kept), which then says why.
        tx.onabort = function () { finish(tx.error || {name: 'AbortError'}); };
      } catch (err) {
        finish(err && err.name ? err : {name: String(err)});
      }
    },
  },

  pomvilla_storage_open__deps: ['$PomvillaStorage', '$FS'],
  pomvilla_storage_open: function (folderPtr) {
    PomvillaStorage.folder = UTF8ToString(folderPtr);
    PomvillaStorage.kept = new Map();
    try {
      FS.mkdirTree(PomvillaStorage.folder);
    } catch (err) {
      // there already
    }
    // The loader waits for this before it starts the game, so the game's first look finds every kept file.
    Module.pomvillaStorageOpened = PomvillaStorage.open().catch(function (err) {
      PomvillaStorage.unavailable(String(err));
    });
  },

  pomvilla_storage_state__deps: ['$PomvillaStorage'],
  pomvilla_storage_state: function () {
    return PomvillaStorage.state;
  },

  pomvilla_storage_changed__deps: ['$PomvillaStorage'],
  pomvilla_storage_changed: function (namePtr) {
    var name = UTF8ToString(namePtr);
    var bytes = PomvillaStorage.current(name);
    // A copy: the game may write the file again before this change reaches the database.
    PomvillaStorage.queue.push({name: name, bytes: bytes ? new Uint8Array(bytes) : null});
    PomvillaStorage.pump();
  },

  pomvilla_storage_take_lost__deps: ['$PomvillaStorage'],
  pomvilla_storage_take_lost: function () {
    var lost = PomvillaStorage.lost;
    PomvillaStorage.lost = 0;
    return lost;
  },
});
