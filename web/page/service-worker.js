// Keeps the page working offline and quick to start: every file of one build is cached under that build's
// name (scripts/build-web.sh writes the name and the files below, each with its SHA-256). A new build
// installs a cache of its own, filled completely or not at all, and takes over only once no page of the old
// build is open, when the old caches go: a page never runs with the files of two builds.
//
// The page registers this worker once it has fetched the firmware image, so that the cache is filled from
// what the page has already fetched, in the browser's own cache: each file comes over the network once. A
// file found there is taken only with this build's digest (a copy an older build left behind is not); one
// the page never asked for (the icons of an installed page, the manifest), or one the browser did not keep,
// is fetched here.
const CACHE = 'tolvarine-@BUILD@';
const FILES = { '@FILES@': '' };

const hex = (buffer) => [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0'))
  .join('');

// The response with its body read, when the body has `digest`; else null.
const checked = async (response, digest) => {
  if (!response?.ok) return null;
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest) return null;
  const { status, statusText, headers } = response;
  return new Response(body, { status, statusText, headers });
};

// The copy in the browser's cache of one of `addresses`, when it is this build's.
const alreadyFetched = async (addresses, digest) => {
  for (const address of addresses) {
    const response = await fetch(address, { cache: 'only-if-cached', mode: 'same-origin' }).catch(() => null);
    const sound = await checked(response, digest);
    if (sound) return sound;
  }
  return null;
};

const fillCache = async () => {
  // The page itself was fetched under its own address (index.html?demo, or the site's folder).
  const pages = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
    .map((client) => client.url.replace(/#.*$/, ''));
  const responses = await Promise.all(Object.entries(FILES).map(async ([file, digest]) => {
    const addresses = file === 'index.html' ? [file, ...pages] : [file];
    const response = await alreadyFetched(addresses, digest) ??
                     await checked(await fetch(file, { cache: 'reload' }), digest);
    if (!response) throw new Error(`${file} is not this build's`);
    return [file, response];
  }));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
};

self.addEventListener('install', (event) => {
  event.waitUntil(fillCache());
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
