// The offline copy: every file of the bundle is cached when this worker installs, and served
// from the cache first; a new build (a new version below, written by scripts/web/build) caches
// its own files and drops the old ones. Other files (scripts of player actions) come from the
// network, their last copy when offline.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'carpark-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('carpark-') && n !== cacheName).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page itself, whatever its query (?script=...), is the cached index.html; the bundle's
  // files come from the cache first.
  const name = request.mode === 'navigate' ? 'index.html' : url.pathname.split('/').pop();
  if (files.includes(name)) {
    event.respondWith(caches.match(name, { cacheName }).then((cached) => cached || fetch(request)));
    return;
  }
  // Anything else (a script of player actions) from the network, its last copy when offline.
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request.url, copy));
    }
    return response;
  }).catch(() => caches.match(request.url, { cacheName }).then((cached) => cached || Response.error())));
});
