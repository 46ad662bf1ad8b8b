// Keeps the page working offline and quick to start: every file of one build is cached under that build's
// name (scripts/build-web.sh writes the name and the list below). A new build installs a cache of its own,
// filled completely or not at all, and takes over only once no page of the old build is open, when the old
// caches go: a page never runs with the files of two builds.
const CACHE = 'tolvarine-@BUILD@';
const FILES = ['@FILES@'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then(
    (cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('tolvarine-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // index.html?demo is index.html; the site's folder itself is its index.html.
    const cached = await cache.match(event.request, { ignoreSearch: true }) ??
                   (event.request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    return cached ?? fetch(event.request);
  })());
});
