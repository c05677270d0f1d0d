// The page's loader: fetches the game's files into the module's file system with a progress bar, waits until
// the browser lets sound play (a start picture asks for one tap when it does not), then launches the game.
// It also turns the browser's back button into the game's back key, registers the offline worker, and offers
// the running game to tests through window.pomvilla.
(function () {
  'use strict';

  var VERSION = '@VERSION@'; // replaced by tools/web.sh with the build's content hash
  var CACHE = 'pomvilla-' + VERSION;
  var CONCURRENT_FETCHES = 8;
  var AUTOPLAY_WAIT_MS = 400; // how long a fresh audio context may take to start running by itself

  var params = new URLSearchParams(window.location.search);
  var testing = params.has('test');
  var seed = params.has('seed') ? Number(params.get('seed')) : -1;

  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var bar = loading.querySelector('.bar');
  var start = document.getElementById('start');
  var failed = document.getElementById('failed');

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
    missing: [],
    offlineReady: false, // every fetched asset is in the offline cache
    loadedBytes: 0,
    totalBytes: 0,
    navigationToAssetsMs: null, // every asset fetched and in the file system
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
  };
  window.pomvilla = hooks;

  function fail(message) {
    console.error(message);
    hooks.phase = 'failed';
    loading.classList.add('hidden');
    start.classList.add('hidden');
    failed.classList.remove('hidden');
  }

  var runtimeReady = new Promise(function (resolve) {
    Module.onRuntimeInitialized = resolve;
  });

  function loadProgram() {
    if (typeof WebAssembly !== 'object') {
      fail('pomvilla: this browser has no WebAssembly');
      return;
    }
    var script = document.createElement('script');
    script.src = 'pomvilla.js';
    script.onerror = function () { fail('pomvilla: the game program pomvilla.js could not be loaded'); };
    document.body.appendChild(script);
  }

  function showProgress() {
    var fraction = hooks.totalBytes > 0 ? hooks.loadedBytes / hooks.totalBytes : 0;
    var percent = Math.round(Math.min(1, fraction) * 100);
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  function openCache() {
    if (!('caches' in window) || !window.isSecureContext) {
      return Promise.resolve(null);
    }
    return caches.open(CACHE).catch(function () { return null; });
  }

  // Fetches every file in the list; resolves to [{name, bytes}] of those that arrived. A file that cannot be
  // fetched is logged and left out: the game then logs it again and shows its placeholder.
  function fetchAssets(list, cache) {
    var results = [];
    var stored = [];
    var next = 0;
    function one() {
      if (next >= list.length) {
        return Promise.resolve();
      }
      var entry = list[next++];
      var url = 'assets/' + encodeURIComponent(entry.name);
      return fetch(url).then(function (response) {
        if (!response.ok) {
          throw new Error('HTTP ' + response.status);
        }
        if (cache) {
          stored.push(cache.put(url, response.clone()).catch(function (err) {
            console.warn('pomvilla: ' + entry.name + ' not kept for offline play: ' + err.message);
          }));
        }
        return response.arrayBuffer();
      }).then(function (buffer) {
        results.push({name: entry.name, bytes: new Uint8Array(buffer)});
      }, function (err) {
        hooks.missing.push(entry.name);
        console.warn('pomvilla: asset ' + entry.name + ' could not be loaded (' + err.message +
                     '); the game shows a placeholder for it');
      }).then(function () {
        hooks.loadedBytes += entry.size;
        showProgress();
        return one();
      });
    }
    var workers = [];
    for (var i = 0; i < CONCURRENT_FETCHES; ++i) {
      workers.push(one());
    }
    return Promise.all(workers).then(function () {
      Promise.all(stored).then(function () { hooks.offlineReady = cache !== null; });
      return results;
    });
  }

  function installAssets(files) {
    var FS = Module.FS;
    FS.mkdir('/assets');
    files.forEach(function (file) {
      FS.writeFile('/assets/' + file.name, file.bytes);
    });
  }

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

  function launch() {
    loading.classList.add('hidden');
    start.classList.add('hidden');
    if (!Module.ccall('pomvilla_web_start', 'number', ['number'], [seed])) {
      fail('pomvilla: the game could not start (see the lines above)');
      return;
    }
    hooks.phase = 'running';
    Module.canvas.focus();
    catchBackButton();
    watchFirstFrame();
  }

  function registerWorker() {
    if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw')) {
      navigator.serviceWorker.register('sw.js').catch(function (err) {
        console.warn('pomvilla: offline play unavailable: ' + err.message);
      });
    }
  }

  loadProgram();
  registerWorker();
  var assets = Promise.all([
    fetch('files.json').then(function (r) {
      if (!r.ok) {
        throw new Error('HTTP ' + r.status);
      }
      return r.json();
    }),
    openCache(),
  ]).then(function (parts) {
    var list = parts[0].files;
    hooks.totalBytes = list.reduce(function (sum, f) { return sum + f.size; }, 0);
    showProgress();
    return fetchAssets(list, parts[1]);
  });
  Promise.all([assets, runtimeReady]).then(function (parts) {
    installAssets(parts[0]);
    hooks.navigationToAssetsMs = performance.now();
    return audioAllowed();
  }).then(launch, function (err) {
    fail('pomvilla: the game could not be loaded: ' + err.message);
  });
})();
