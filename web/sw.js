// The offline copy: every file of the bundle is cached when this worker installs, and served
// from the cache first; a new build (a new version below, written by scripts/web/build) caches
// its own files and drops the old ones. Scripts of player actions are never cached.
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
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself, whatever its query (?script=...), is the cached index.html.
  const lookup = request.mode === 'navigate' ? caches.match('index.html', { cacheName })
                                             : caches.match(request, { cacheName });
  event.respondWith(lookup.then((cached) => cached || fetch(request)));
});
