// The service worker: keeps one version of the game whole for offline play. web/pack.mjs writes
// the version (a hash of every file's content) and the file lists above this text. A version is
// installed only once every one of its files is in its cache, so a failed update leaves the old
// version in place and playable; a new version takes over once no page of the old one is open,
// and then the old version's files go, all together. The game server's API (/v1/) and its
// sign-in (/social/) are never answered from a cache, nor is anything asked with credentials;
// other files of the site (not of the game) come from the network when it answers, and from the
// last copy when it does not.
/* global VERSION, FILES */
const CACHE = "velorin-" + VERSION;
const OTHER = "velorin-other";

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // Hashed names are the same bytes wherever they come from, the browser's cache included;
      // the page and the few unhashed files are asked of the server, and the page must be this
      // version's, or the install fails (the site changed again meanwhile: the next check retries).
      const hashed = (f) => /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/.test(f);
      await cache.addAll(FILES.map((f) => new Request(f, { cache: hashed(f) ? "default" : "no-cache" })));
      const page = await cache.match("index.html");
      if (!page || !(await page.text()).includes(VERSION)) throw new Error("the page is not version " + VERSION);
    } catch (err) {
      await caches.delete(CACHE);
      throw err;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("velorin-") && name !== CACHE && name !== OTHER) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The path a request names, as the lists name it: "/" is index.html.
function pathOf(url) {
  const path = decodeURIComponent(new URL(url).pathname).slice(new URL(self.registration.scope).pathname.length);
  return path === "" || path.endsWith("/") ? path + "index.html" : path;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin || request.headers.has("Authorization")) return;
  if (/^\/(v1|social)\//.test(url.pathname) || url.pathname.endsWith("/sw.js")) return;
  event.respondWith((async () => {
    const path = pathOf(request.url);
    const cache = await caches.open(CACHE);
    if (FILES.includes(path)) {
      const kept = await cache.match(path);
      if (kept) return kept;
      return fetch(request);
    }
    const other = await caches.open(OTHER);
    try {
      const answer = await fetch(request);
      if (answer.ok && !/no-store/.test(answer.headers.get("Cache-Control") || "")) await other.put(request, answer.clone());
      return answer;
    } catch (err) {
      const kept = await other.match(request);
      if (kept) return kept;
      throw err;
    }
  })());
});
