// Offline play: every file of this build is kept in a cache named after the build, so a
// second visit starts without the network. Nothing is downloaded for it on its own: what the
// page fetches through the worker is kept as it passes, and once the page has all it needs it
// asks the worker to keep the rest (the files it fetched before the worker took over), taken
// from the browser's own cache without a second download. A new build installs beside the
// old one and takes over; the old cache is then dropped.
const CACHE = 'dulcora-@VERSION@';
const FILES = @FILES@;
const KEPT = new Set(FILES.map((f) => new URL(f, self.location.href).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil(self.skipWaiting());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('dulcora-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Every file of the build not in the cache yet. Those the page fetched in this visit come
// from the browser's cache as they are, without asking the server again; only the others
// (none on a usual first visit) go to the network.
async function keepAll(fetched) {
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map(async (f) => {
    if (await cache.match(f, {ignoreSearch: true})) return;
    const seen = fetched.has(new URL(f, self.location.href).pathname);
    await cache.add(new Request(f, {cache: seen ? 'force-cache' : 'no-cache'}));
  }));
}

self.addEventListener('message', (event) => {
  const m = event.data;
  if (!m || m.what !== 'keep') return;
  const client = event.source;
  event.waitUntil(keepAll(new Set(m.fetched || [])).then(() => client && client.postMessage('kept'), () => {}));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  // Only this build's own files; the promotion feed and everything else go to the network.
  if (req.method !== 'GET' || url.origin !== location.origin || !KEPT.has(url.pathname)) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(req, {ignoreSearch: true}).then((hit) => {
    if (hit) return hit;
    return fetch(req).then((res) => {
      if (res.ok && res.type === 'basic') c.put(url.pathname, res.clone()).catch(() => {});
      return res;
    });
  })));
});
