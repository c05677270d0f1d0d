// The page's loader. It fetches the asset list (files.json), the program (its script and its wasm) and the
// title's own files, starts the game as soon as those are in, and fetches the rest behind it in the list's
// order (the order the screens need them); a file the game asks for before it is in jumps the queue, and the
// game is told when each one arrives. Every download has a time limit with no bytes and a few tries (the
// later ones skipping the HTTP cache), and only bytes that match the list's size and SHA-256 are used or kept.
// Verified files go into the offline cache once; a later start takes them from there. When the list or the
// program cannot be had, one sentence says why, with a button to try again. It also waits until the browser
// lets sound play (a start picture asks for one tap when it does not), turns the browser's back button into
// the game's back key, registers the offline worker, and offers the running game to tests (window.pomvilla).
(function () {
  'use strict';

  var VERSION = '@VERSION@'; // replaced by the build with the build's version
  var CACHE = 'pomvilla-' + VERSION;
  var CONCURRENT_FETCHES = 6;
  var TRIES = 3;
  var AUTOPLAY_WAIT_MS = 400; // how long a fresh audio context may take to start running by itself

  var params = new URLSearchParams(window.location.search);
  var testing = params.has('test');
  var seed = params.has('seed') ? Number(params.get('seed')) : -1;
  // How long a download may go without a byte before it is given up (tests of a stalled file shorten it).
  var TIME_LIMIT_MS = params.has('timelimit') ? Number(params.get('timelimit')) : 15000;
  // Digests need the browser's crypto, which it offers in a secure context (https, localhost); elsewhere the
  // sizes are checked.
  var canDigest = !!(window.isSecureContext && window.crypto && window.crypto.subtle);

  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var bar = loading.querySelector('.bar');
  var start = document.getElementById('start');
  var failed = document.getElementById('failed');
  var reason = failed.querySelector('.reason');
  var again = failed.querySelector('.again');

  var Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
  if (testing) {
    Module.pomvillaAudioLog = [];
  }
  window.Module = Module;

  // What tests and curious people can ask of the page.
  var hooks = {
    phase: 'loading', // loading, waiting-for-tap, running, failed
    missing: [], // assets that could not be had
    askedEarly: [], // assets the game asked for before they were in, in the order asked
    arrived: [], // assets in the order they came in
    settled: false, // every asset is in or given up
    offlineReady: false, // every file of this build is in the offline cache
    fromCache: 0, // assets taken from the offline cache on this start
    loadedBytes: 0,
    totalBytes: 0,
    navigationToAssetsMs: null, // the program and the title's files in place
    navigationToFirstFrameMs: null,
    audioLog: Module.pomvillaAudioLog || null,
    screen: function () { return Module.ccall('pomvilla_web_screen', 'string', [], []); },
    dump: function () { return JSON.parse(Module.ccall('pomvilla_web_dump', 'string', [], [])); },
    time: function () { return Module._pomvilla_web_time(); },
    frames: function () { return Module._pomvilla_web_frames(); },
    frameMs: function () { return Module._pomvilla_web_frame_ms(); },
    canvasPixels: function () {
      var parts = Module.ccall('pomvilla_web_canvas_pixels', 'string', [], []).split(' ');
      return {width: Number(parts[0]), height: Number(parts[1])};
    },
    audioState: function () { return Module.pomvillaAudioContext ? Module.pomvillaAudioContext.state : 'none'; },
    heardSeconds: function () { return Module.pomvillaHeardSeconds ? Module.pomvillaHeardSeconds() : 0; },
  };
  window.pomvilla = hooks;

  // ---- Failing in plain words ----

  var SUBJECTS = {
    list: 'its list of pictures and sounds',
    script: 'its start-up script',
    program: 'its program',
  };
  var REASONS = {
    missing: 'is not on the server',
    server: 'was refused by the server',
    damaged: 'arrived damaged',
    stalled: 'stopped arriving',
    network: 'could not be fetched (the device may be offline)',
  };
  var retry = null; // what the Try again button does

  function showFailure(sentence, consoleLine, onRetry) {
    console.error(consoleLine);
    hooks.phase = 'failed';
    retry = onRetry;
    loading.classList.add('hidden');
    start.classList.add('hidden');
    reason.textContent = sentence;
    failed.classList.remove('hidden');
    again.focus();
  }

  again.addEventListener('click', function () {
    failed.classList.add('hidden');
    loading.classList.remove('hidden');
    hooks.phase = 'loading';
    var action = retry || function () { window.location.reload(); };
    retry = null;
    action();
  });

  // ---- Downloads: a time limit, a few tries, checked bytes ----

  /// Why a download failed: kind is missing, server, damaged, stalled or network.
  function DownloadError(kind, detail) {
    this.kind = kind;
    this.message = detail;
  }

  /// One try at `url`: its bytes, or a DownloadError. Gives up after TIME_LIMIT_MS with no byte.
  function fetchOnce(url, skipHttpCache) {
    var controller = new AbortController();
    var timer = null;
    var timedOut = false;
    function arm() {
      clearTimeout(timer);
      timer = setTimeout(function () {
        timedOut = true;
        controller.abort();
      }, TIME_LIMIT_MS);
    }
    arm();
    return fetch(url, {cache: skipHttpCache ? 'reload' : 'default', signal: controller.signal})
      .then(function (response) {
        if (!response.ok) {
          throw new DownloadError(response.status === 404 || response.status === 410 ? 'missing' : 'server',
                                  'HTTP ' + response.status);
        }
        arm();
        var reader = response.body.getReader();
        var chunks = [];
        var total = 0;
        function pump() {
          return reader.read().then(function (part) {
            if (part.done) {
              return undefined;
            }
            arm();
            chunks.push(part.value);
            total += part.value.length;
            return pump();
          });
        }
        return pump().then(function () {
          var bytes = new Uint8Array(total);
          var at = 0;
          chunks.forEach(function (c) {
            bytes.set(c, at);
            at += c.length;
          });
          return bytes;
        });
      })
      .then(function (bytes) {
        clearTimeout(timer);
        return bytes;
      }, function (err) {
        clearTimeout(timer);
        if (err instanceof DownloadError) {
          throw err;
        }
        if (timedOut) {
          throw new DownloadError('stalled', 'no bytes for ' + TIME_LIMIT_MS / 1000 + ' s');
        }
        throw new DownloadError('network', (err && err.message) || 'network error');
      });
  }

  function hex(buffer) {
    return Array.from(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
  }

  /// Resolves when `bytes` are the file `expect` ({size, sha256}) describes; rejects as damaged otherwise.
  function verify(bytes, expect) {
    if (!expect) {
      return Promise.resolve(bytes);
    }
    if (bytes.length !== expect.size) {
      return Promise.reject(new DownloadError('damaged', bytes.length + ' bytes, not ' + expect.size));
    }
    if (!canDigest) {
      return Promise.resolve(bytes);
    }
    return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
      if (hex(digest) !== expect.sha256) {
        throw new DownloadError('damaged', 'its SHA-256 does not match the list');
      }
      return bytes;
    });
  }

  /// The checked bytes of `url` after at most TRIES tries; `check` (bytes -> Promise) may reject as damaged.
  function download(url, check) {
    var tries = 0;
    function attempt() {
      tries += 1;
      return fetchOnce(url, tries > 1).then(check).catch(function (err) {
        var known = err instanceof DownloadError ? err : new DownloadError('damaged', String(err && err.message));
        if (tries < TRIES) {
          return new Promise(function (resolve) { setTimeout(resolve, 200 * tries); }).then(attempt);
        }
        known.message += tries > 1 ? ' (' + tries + ' tries)' : '';
        throw known;
      });
    }
    return attempt();
  }

  // ---- The offline cache: verified bytes only, each stored once ----

  var cachePromise = null;
  function openCache() {
    if (!cachePromise) {
      cachePromise = ('caches' in window && window.isSecureContext)
        ? caches.open(CACHE).catch(function () { return null; }) : Promise.resolve(null);
    }
    return cachePromise;
  }

  /// The bytes kept for `url` when they still match `expect`; a kept copy that does not is dropped.
  function fromCache(url, expect) {
    return openCache().then(function (cache) {
      if (!cache) {
        return null;
      }
      return cache.match(url).then(function (hit) {
        if (!hit) {
          return null;
        }
        return hit.arrayBuffer().then(function (buffer) {
          return verify(new Uint8Array(buffer), expect);
        }).catch(function () {
          cache.delete(url);
          return null;
        });
      });
    }).catch(function () { return null; });
  }

  var TYPES = {png: 'image/png', jpg: 'image/jpeg', mp3: 'audio/mpeg', ttf: 'font/ttf', txt: 'text/plain',
               js: 'text/javascript', wasm: 'application/wasm', json: 'application/json'};

  function keep(url, bytes) {
    return openCache().then(function (cache) {
      if (!cache) {
        return undefined;
      }
      var type = TYPES[url.split('.').pop()] || 'application/octet-stream';
      return cache.put(url, new Response(bytes, {headers: {'Content-Type': type}}));
    }).catch(function (err) {
      console.warn('pomvilla: ' + url + ' not kept for offline play: ' + err.message);
      throw err;
    });
  }

  /// The checked bytes of a listed file: from the offline cache, else downloaded (and then kept).
  function obtain(url, expect) {
    return fromCache(url, expect).then(function (bytes) {
      if (bytes) {
        return {bytes: bytes, cached: true};
      }
      return download(url, function (b) { return verify(b, expect); }).then(function (b) {
        return {bytes: b, cached: false, kept: keep(url, b).catch(function () {})};
      });
    });
  }

  // ---- The asset list and the queue of assets ----

  var list = null; // files.json, parsed
  var listBytes = null;
  var entries = new Map(); // name -> {file, state: queued|fetching|in|failed, waiters, bytes}
  var queue = []; // entries not started yet, most wanted first
  var active = 0;
  var runtimeUp = false;
  var keeping = []; // promises of files being put into the offline cache

  function parseList(bytes) {
    var parsed;
    try {
      parsed = JSON.parse(new TextDecoder().decode(bytes));
    } catch (err) {
      return Promise.reject(new DownloadError('damaged', 'not JSON: ' + err.message));
    }
    var ok = parsed && Array.isArray(parsed.files) && parsed.program && parsed.program.script &&
             parsed.program.wasm && parsed.files.every(function (f) {
               return f && typeof f.name === 'string' && /^[A-Za-z0-9_.-]+$/.test(f.name) &&
                      f.name.indexOf('..') < 0 && typeof f.size === 'number' && typeof f.sha256 === 'string';
             });
    if (!ok) {
      return Promise.reject(new DownloadError('damaged', 'not a list of files'));
    }
    var own = canDigest ? crypto.subtle.digest('SHA-256', new TextEncoder().encode(
      JSON.stringify({program: parsed.program, files: parsed.files}))).then(hex) : Promise.resolve(parsed.digest);
    return own.then(function (digest) {
      if (digest !== parsed.digest) {
        throw new DownloadError('damaged', 'its digest does not match its content');
      }
      list = parsed;
      listBytes = bytes;
      return parsed;
    });
  }

  function assetUrl(name) {
    return 'assets/' + encodeURIComponent(name);
  }

  function showProgress() {
    var fraction = hooks.totalBytes > 0 ? hooks.loadedBytes / hooks.totalBytes : 0;
    var percent = Math.round(Math.min(1, fraction) * 100);
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  function queueAssets() {
    list.files.forEach(function (file) {
      var entry = {file: file, state: 'queued', waiters: [], bytes: null};
      entries.set(file.name, entry);
      queue.push(entry);
    });
    // The bar counts what the title waits for: the program and the title's own files.
    hooks.totalBytes = list.program.script.size + list.program.wasm.size +
      list.files.filter(function (f) { return f.first; }).reduce(function (s, f) { return s + f.size; }, 0);
    showProgress();
    pump();
  }

  function pump() {
    while (active < CONCURRENT_FETCHES && queue.length > 0) {
      fetchAsset(queue.shift());
    }
  }

  /// The game asked for `name` before it was in: it goes to the front of the queue.
  function hurry(entry) {
    var at = queue.indexOf(entry);
    if (at > 0) {
      queue.splice(at, 1);
      queue.unshift(entry);
    }
  }

  function fetchAsset(entry) {
    active += 1;
    entry.state = 'fetching';
    var name = entry.file.name;
    obtain(assetUrl(name), entry.file).then(function (got) {
      if (got.cached) {
        hooks.fromCache += 1;
      } else {
        keeping.push(got.kept);
      }
      entry.bytes = got.bytes;
      entry.state = 'in';
      hooks.arrived.push(name);
      place(entry);
    }, function (err) {
      entry.state = 'failed';
      hooks.missing.push(name);
      var sound = /\.mp3$/.test(name);
      console.warn('pomvilla: ' + (sound ? 'sound ' : 'file ') + name + ' could not be loaded (' + err.message +
                   '); ' + (sound ? 'it stays silent' : /\.(png|jpg)$/.test(name)
                     ? 'a placeholder is drawn in its place' : 'the game goes on without it'));
      settle(entry, false);
    }).then(function () {
      if (entry.file.first) {
        hooks.loadedBytes += entry.file.size;
        showProgress();
      }
      active -= 1;
      pump();
      whenAllSettled();
    });
  }

  /// Writes an arrived asset into the module's file system once the runtime is up, and tells the game.
  function place(entry) {
    if (!runtimeUp || entry.state !== 'in' || entry.bytes === null) {
      return;
    }
    var ok = true;
    try {
      Module.FS.writeFile('/assets/' + entry.file.name, entry.bytes);
    } catch (err) {
      ok = false;
      entry.state = 'failed';
      hooks.missing.push(entry.file.name);
      console.warn('pomvilla: file ' + entry.file.name + ' could not be stored for the game (' + err + ')');
    }
    entry.bytes = null;
    settle(entry, ok);
  }

  function settle(entry, ok) {
    if (runtimeUp && Module._pomvilla_web_arrived) {
      Module.ccall('pomvilla_web_arrived', null, ['string'], [entry.file.name]);
    }
    var waiters = entry.waiters;
    entry.waiters = [];
    waiters.forEach(function (resolve) { resolve(ok); });
  }

  // What the game's side (web/asset_arrival.cpp, the audio backend) asks of the queue.
  /// 0: the file is in place or not listed; 1: listed and still on its way (it jumps the queue); 2: listed
  /// and lost. `size` gets the picture's size in pixels when the list gives it.
  Module.pomvillaAssetNotice = function (name, size) {
    var entry = entries.get(name);
    if (!entry) {
      return 0;
    }
    if (size) {
      size.width = entry.file.w || 0;
      size.height = entry.file.h || 0;
    }
    if (entry.state === 'failed') {
      return 2;
    }
    if (entry.state === 'in' && entry.bytes === null) {
      return 0;
    }
    if (hooks.askedEarly.indexOf(name) < 0) {
      hooks.askedEarly.push(name);
    }
    hurry(entry);
    return 1;
  };
  /// Resolves to whether `name` is in place (at once when it is, or when it is not a listed file).
  Module.pomvillaWhenArrived = function (name) {
    var entry = entries.get(name);
    if (!entry || (entry.state === 'in' && entry.bytes === null)) {
      return Promise.resolve(true);
    }
    if (entry.state === 'failed') {
      return Promise.resolve(false);
    }
    hurry(entry);
    return new Promise(function (resolve) { entry.waiters.push(resolve); });
  };

  function titleFilesIn() {
    return list.files.filter(function (f) { return f.first; }).map(function (f) {
      var entry = entries.get(f.name);
      if (entry.state === 'in' || entry.state === 'failed') {
        return Promise.resolve();
      }
      return new Promise(function (resolve) { entry.waiters.push(resolve); });
    });
  }

  // ---- The page's own files into the offline cache, once every asset is settled ----

  var PAGE_FILES = ['./', 'page.css', 'loader.js', 'manifest.webmanifest', 'icons/icon-192.png',
                    'icons/icon-512.png', 'icons/icon-maskable-512.png', 'icons/apple-touch-icon.png'];
  var settledOnce = false;

  function whenAllSettled() {
    if (settledOnce || queue.length > 0 || active > 0 || !program) {
      return;
    }
    settledOnce = true;
    hooks.settled = true;
    openCache().then(function (cache) {
      if (!cache) {
        return undefined;
      }
      // The page's files come from the HTTP cache (the page has just fetched them); the program and the list
      // from the bytes already checked.
      var pageFiles = PAGE_FILES.map(function (url) {
        return cache.match(url).then(function (hit) {
          if (hit) {
            return undefined;
          }
          return fetch(url, {cache: 'force-cache'}).then(function (response) {
            if (!response.ok) {
              throw new Error(url + ': HTTP ' + response.status);
            }
            return cache.put(url, response);
          });
        });
      });
      var checked = [[list.program.script.name, program.script], [list.program.wasm.name, program.wasm],
                     ['files.json', listBytes]].map(function (pair) {
        return cache.match(pair[0]).then(function (hit) { return hit ? undefined : keep(pair[0], pair[1]); });
      });
      return Promise.all(pageFiles.concat(checked, keeping)).then(function () {
        hooks.offlineReady = hooks.missing.length === 0;
        return dropOlderCaches();
      });
    }).catch(function (err) {
      console.warn('pomvilla: offline play unavailable: ' + err.message);
    });
  }

  /// Older builds' caches go once this build is kept whole, unless a worker is installing a build right now
  /// (its cache is being filled). The worker drops them too when it takes over; this catches a cache an older
  /// page opened again while that happened.
  function dropOlderCaches() {
    if (!hooks.offlineReady || !('serviceWorker' in navigator)) {
      return undefined;
    }
    return navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || registration.installing) {
        return undefined;
      }
      return caches.keys().then(function (keys) {
        return Promise.all(keys.filter(function (k) { return k.indexOf('pomvilla-') === 0 && k !== CACHE; })
          .map(function (k) { return caches.delete(k); }));
      });
    });
  }

  // ---- The program ----

  var program = null; // {script: bytes, wasm: bytes} once both are in and checked

  function loadList() {
    if (list) {
      return Promise.resolve(list);
    }
    return download('files.json', parseList).catch(function (err) {
      err.what = 'list';
      throw err;
    });
  }

  function loadProgramFile(what, file) {
    return obtain(file.name, file).then(function (got) {
      hooks.loadedBytes += file.size;
      showProgress();
      return got.bytes;
    }, function (err) {
      err.what = what;
      throw err;
    });
  }

  var programParts = {};
  function loadProgram() {
    if (program) {
      return Promise.resolve(program);
    }
    var parts = [['script', list.program.script], ['wasm', list.program.wasm]].map(function (pair) {
      if (programParts[pair[0]]) {
        return Promise.resolve(programParts[pair[0]]);
      }
      var what = pair[0] === 'wasm' ? 'program' : 'script';
      return loadProgramFile(what, pair[1]).then(function (bytes) {
        programParts[pair[0]] = bytes;
        return bytes;
      });
    });
    return Promise.all(parts).then(function (both) {
      program = {script: both[0], wasm: both[1]};
      return program;
    });
  }

  var runtimeReady = new Promise(function (resolve) {
    Module.onRuntimeInitialized = resolve;
  });

  /// Runs the checked script, handing it the checked wasm.
  function runProgram() {
    Module.instantiateWasm = function (imports, receive) {
      WebAssembly.instantiate(program.wasm, imports).then(function (result) {
        receive(result.instance, result.module);
      }, function (err) {
        showFailure('The game could not be started: this browser refused its program.',
                    'pomvilla: the program could not be instantiated: ' + err.message, null);
      });
      return {};
    };
    Module.onAbort = function (what) {
      showFailure('The game stopped with an error; trying again reloads it.', 'pomvilla: the game stopped: ' + what,
                  null);
    };
    var script = document.createElement('script');
    script.textContent = new TextDecoder().decode(program.script);
    document.body.appendChild(script);
  }

  // ---- Starting ----

  // Resolves once sound may play: at once where the browser allows it, else after the start picture's tap.
  function audioAllowed() {
    var Ctor = window.AudioContext || window.webkitAudioContext;
    if (!Ctor) {
      console.warn('pomvilla: this browser has no Web Audio; the game plays silently');
      return Promise.resolve();
    }
    var ctx = new Ctor();
    Module.pomvillaAudioContext = ctx;
    if (ctx.state === 'running') {
      return Promise.resolve();
    }
    var resumed = ctx.resume().catch(function () {});
    var waited = new Promise(function (resolve) { setTimeout(resolve, AUTOPLAY_WAIT_MS); });
    return Promise.race([resumed, waited]).then(function () {
      if (ctx.state === 'running') {
        return undefined;
      }
      return new Promise(function (resolve) {
        hooks.phase = 'waiting-for-tap';
        loading.classList.add('hidden');
        start.classList.remove('hidden');
        var done = false;
        function go(event) {
          if (done) {
            return;
          }
          done = true;
          event.preventDefault();
          ctx.resume().catch(function () {});
          start.classList.add('hidden');
          resolve();
        }
        start.addEventListener('pointerup', go);
        start.addEventListener('touchend', go);
        window.addEventListener('keydown', go, {once: true});
      });
    });
  }

  function watchFirstFrame() {
    function check() {
      if (Module._pomvilla_web_frames() > 0) {
        hooks.navigationToFirstFrameMs = performance.now();
        console.info('pomvilla: first frame drawn ' + Math.round(hooks.navigationToFirstFrameMs) +
                     ' ms after navigation');
        return;
      }
      requestAnimationFrame(check);
    }
    requestAnimationFrame(check);
  }

  // The browser's back button presses the game's back key; the page stays (one history entry is kept ahead).
  function catchBackButton() {
    history.pushState({pomvilla: true}, '');
    window.addEventListener('popstate', function () {
      Module._pomvilla_web_back();
      history.pushState({pomvilla: true}, '');
    });
  }

  function registerWorker() {
    if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw')) {
      var kept = navigator.serviceWorker.controller !== null;
      navigator.serviceWorker.register('sw.js').then(function (registration) {
        // A start from the cache asks whether a new build is out; its worker then installs in the background.
        return kept ? registration.update() : undefined;
      }).catch(function (err) {
        console.warn('pomvilla: offline play unavailable: ' + err.message);
      });
    }
  }

  function launch() {
    loading.classList.add('hidden');
    start.classList.add('hidden');
    if (!Module.ccall('pomvilla_web_start', 'number', ['number'], [seed])) {
      showFailure('The game could not start in this browser (it needs WebGL).',
                  'pomvilla: the game could not start (see the lines above)', null);
      return;
    }
    hooks.phase = 'running';
    Module.canvas.focus();
    catchBackButton();
    watchFirstFrame();
    registerWorker();
  }

  var programRunning = false;
  var launched = false;

  /// The list, then the program beside the assets; the game once the program and the title's files are in.
  /// Each step that already succeeded is kept, so Try again fetches only what failed.
  function begin() {
    loadList().then(function () {
      if (entries.size === 0) {
        queueAssets();
      }
      return loadProgram();
    }).then(function () {
      if (!programRunning) {
        programRunning = true;
        runProgram();
      }
      whenAllSettled();
      return runtimeReady;
    }).then(function () {
      if (!runtimeUp) {
        runtimeUp = true;
        Module.FS.mkdir('/assets');
        entries.forEach(place);
        // A lost file was reported before the game could be told; the game learns of it now.
        entries.forEach(function (entry) {
          if (entry.state === 'failed') {
            settle(entry, false);
          }
        });
      }
      // The takes' folder is read from the browser's storage before the game first looks at it.
      return Promise.all(titleFilesIn().concat([Module.pomvillaStorageOpened]));
    }).then(function () {
      hooks.navigationToAssetsMs = performance.now();
      return audioAllowed();
    }).then(function () {
      if (!launched) {
        launched = true;
        launch();
      }
    }, function (err) {
      if (err instanceof DownloadError && err.what) {
        showFailure('The game could not be loaded: ' + SUBJECTS[err.what] + ' ' + REASONS[err.kind] + '.',
                    'pomvilla: ' + (err.what === 'list' ? 'files.json' : err.what === 'script'
                      ? list.program.script.name : list.program.wasm.name) + ' could not be loaded: ' +
                      err.message, begin);
        return;
      }
      showFailure('The game could not be loaded.', 'pomvilla: the game could not be loaded: ' +
                  (err && err.message), begin);
    });
  }

  if (typeof WebAssembly !== 'object') {
    showFailure('This browser cannot run the game: it has no WebAssembly.', 'pomvilla: no WebAssembly', null);
  } else {
    begin();
  }
})();
