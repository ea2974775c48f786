// Offline play: every file of this build is kept in a cache named after the build, so a
// second visit starts without the network. A new build installs beside the old one and
// takes over once it has everything; the old cache is then dropped.
const CACHE = 'dulcora-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('dulcora-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  // Only this build's own files; the promotion feed and everything else go to the network.
  if (req.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(req, {ignoreSearch: true}).then((hit) => hit || fetch(req))));
});
