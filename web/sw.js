// The game's service worker: after the first visit every file of the game comes from
// a cache, so the page starts offline. Each build has its own cache name (stamped in
// by the build), and activating a new build deletes the older caches.
'use strict';

const CACHE = '@FACESLING_CACHE@';
const FILES = [
  './', 'index.html', 'style.css', 'shell.js', 'manifest.webmanifest',
  'facesling.js', 'facesling.wasm', 'facesling.data', 'icon-192.png', 'icon-512.png',
  // The later characters, fetched by the page only when their level comes: kept now
  // so that they are at hand offline too.
 @FACESLING_PACK_FILES@
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('facesling-') && k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// Cache first; whatever is not cached yet is fetched and kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request).then((response) => {
      if (response.status === 200) cache.put(request, response.clone());
      return response;
    }))));
});
