// The offline worker: keeps the page, the program and every asset of this build in one cache and answers from
// it first, so a tablet that loaded the game once can play it without a network. A new build (another
// version) fills its own cache and drops the old ones.
'use strict';

var VERSION = '@VERSION@'; // replaced by tools/web.sh with the build's content hash
var CACHE = 'pomvilla-' + VERSION;
var SHELL = ['./', 'index.html', 'page.css', 'loader.js', 'pomvilla.js', 'pomvilla.wasm', 'files.json',
             'manifest.webmanifest'];

// The page and the program are cached here; the loader puts every asset it fetches into the same cache.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(SHELL);
  }).then(function () { return self.skipWaiting(); }));
});

// The page that registered the worker is not taken over: it is already fetching its files (and caching them).
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf('pomvilla-') === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, {ignoreSearch: true}).then(function (hit) {
      if (hit) {
        return hit;
      }
      return fetch(request).then(function (response) {
        if (response.ok) {
          cache.put(request, response.clone()).catch(function () {});
        }
        return response;
      });
    });
  }));
});
