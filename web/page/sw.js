// The offline worker: answers the page's requests from the offline cache of this build, so a tablet that
// loaded the game once starts it again at once, with or without a network. It stores nothing itself on a
// first visit: the page's loader puts every file into the cache as it checks it, so nothing is downloaded
// twice. When a new build is published, the browser installs its worker in the background; that worker fills
// the new build's cache from the old one, downloading only the files whose digest changed, and the next start
// runs the new build.
'use strict';

var VERSION = '@VERSION@'; // replaced by the build with the build's version
var CACHE = 'pomvilla-' + VERSION;
var PAGE_FILES = ['./', 'page.css', 'loader.js', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
                  'icons/icon-maskable-512.png', 'icons/apple-touch-icon.png'];

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
}

/// The response for `url` from the network, its bytes checked against `expect` ({size, sha256}).
function fetchChecked(url, expect) {
  return fetch(url, {cache: 'reload'}).then(function (response) {
    if (!response.ok) {
      throw new Error(url + ': HTTP ' + response.status);
    }
    return response.arrayBuffer().then(function (bytes) {
      if (bytes.byteLength !== expect.size) {
        throw new Error(url + ': damaged');
      }
      return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
        if (hex(digest) !== expect.sha256) {
          throw new Error(url + ': damaged');
        }
        return new Response(bytes, {headers: {'Content-Type': response.headers.get('Content-Type') || ''}});
      });
    });
  });
}

/// An update: this build's files, taken from the newest older cache where the digest is unchanged.
function fillFromOlder(cache, older) {
  return Promise.all([fetch('files.json', {cache: 'reload'}).then(function (r) {
    if (!r.ok) {
      throw new Error('files.json: HTTP ' + r.status);
    }
    return r.arrayBuffer();
  }), older.match('files.json').then(function (r) { return r ? r.json() : {files: [], program: {}}; })])
    .then(function (both) {
      var listBytes = both[0];
      var list = JSON.parse(new TextDecoder().decode(listBytes));
      var old = both[1];
      var oldProgram = old.program || {};
      var oldDigests = new Map((old.files || []).map(function (f) {
        return ['assets/' + encodeURIComponent(f.name), f.sha256];
      }).concat([oldProgram.script, oldProgram.wasm].filter(Boolean).map(function (p) { return [p.name, p.sha256]; })));
      var wanted = list.files.map(function (f) {
        return {url: 'assets/' + encodeURIComponent(f.name), size: f.size, sha256: f.sha256};
      }).concat([list.program.script, list.program.wasm].map(function (p) {
        return {url: p.name, size: p.size, sha256: p.sha256};
      }));
      var copied = 0;
      var jobs = wanted.map(function (file) {
        var same = oldDigests.get(file.url) === file.sha256;
        var kept = same ? older.match(file.url) : Promise.resolve(null);
        return kept.then(function (hit) {
          if (hit) {
            copied += 1;
            return cache.put(file.url, hit);
          }
          return fetchChecked(file.url, file).then(function (response) { return cache.put(file.url, response); });
        });
      });
      var page = PAGE_FILES.map(function (url) {
        return fetch(url, {cache: 'reload'}).then(function (response) {
          if (!response.ok) {
            throw new Error(url + ': HTTP ' + response.status);
          }
          return cache.put(url, response);
        });
      });
      return Promise.all(jobs.concat(page)).then(function () {
        return cache.put('files.json', new Response(listBytes, {headers: {'Content-Type': 'application/json'}}));
      }).then(function () {
        console.info('pomvilla worker: build ' + VERSION + ' installed, ' + copied + ' of ' + wanted.length +
                     ' files kept from the last one');
      });
    });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    var older = keys.filter(function (k) { return k.indexOf('pomvilla-') === 0 && k !== CACHE; });
    if (older.length === 0) {
      return undefined; // a first visit: the page fills the cache itself
    }
    return Promise.all([caches.open(CACHE), caches.open(older[older.length - 1])]).then(function (pair) {
      return fillFromOlder(pair[0], pair[1]).catch(function (err) {
        // A half-filled cache is not kept: the next visit tries the update again.
        return caches.delete(CACHE).then(function () { throw err; });
      });
    });
  }).then(function () { return self.skipWaiting(); }));
});

// Older builds' caches go once this one is active.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf('pomvilla-') === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }));
});

// From the cache when it holds the file (a navigation is the page itself, whatever its query); otherwise, or
// when the page asks to skip caches (a retry after a damaged download), from the network, storing nothing.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (request.cache === 'reload' || request.cache === 'no-store') {
    return;
  }
  var key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, {ignoreSearch: request.mode === 'navigate'});
  }).then(function (hit) {
    return hit || fetch(request);
  }));
});
