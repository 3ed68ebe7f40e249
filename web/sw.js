// Starboard's service worker: the game plays offline once it has started online. It keeps every file of
// one build in a cache named by the build's content hash and answers the page's requests for them from
// there first. The browser fetches a newer worker (a new build) in the background; it caches its build
// beside the old one and waits, and the page promotes it once the game it runs has all it needs, so the
// next start runs the new build and the old build's cache goes. Nothing else is cached: requests for
// other files, other folders or other sites go to the network as if there were no worker.
'use strict';

// The build's identity, its files and the SHA-256 of each, written in by web/pack.mjs (scripts/build-web).
const kBuild = /* BUILD */ {"hash": "unbuilt", "files": [], "sha256": {}};

const kScope = self.registration.scope;
// Every cache of this game at this address starts so; another game at the same origin keeps its own.
const kPrefix = `starboard ${kScope} `;
const kCache = kPrefix + kBuild.hash;
// index.html is kept as the address people open (the scope itself), which the page was just loaded from.
const urlOf = (file) => (file === 'index.html' ? kScope : new URL(file, kScope).href);
const kFiles = new Set(kBuild.files.map(urlOf));

function hex(buffer) {
    return [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Fetches every file of the build into its cache, each checked against the build's own record of it, so
// a cache is only ever the build it is named for: a server that sends a file of another build (a deploy
// half done) fails the install, the cache goes, and the next start tries again.
async function cacheBuild() {
    const cache = await caches.open(kCache);
    try {
        await Promise.all(kBuild.files.map(async (file) => {
            const url = urlOf(file);
            // The page has just downloaded these files: the browser's copy is revalidated (a 304)
            // rather than downloaded again.
            const response = await fetch(new Request(url, {cache: 'no-cache'}));
            if (!response.ok) throw new Error(`${file}: ${response.status}`);
            const sum = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
            if (sum !== kBuild.sha256[file]) throw new Error(`${file} is not the file of build ${kBuild.hash}`);
            await cache.put(url, response);
        }));
    } catch (error) {
        await caches.delete(kCache);
        throw error;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(cacheBuild());
});

self.addEventListener('message', (event) => {
    if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((name) => name.startsWith(kPrefix) && name !== kCache).map((name) => caches.delete(name)))));
});

// The cached file a request stands for, or null: the page's address, with index.html or without and with
// its options (the search part) or without, stands for the page.
function cachedUrl(request) {
    if (request.method !== 'GET' || !request.url.startsWith(kScope)) return null;
    const url = new URL(request.url);
    let file = url.origin + url.pathname;
    if (file === kScope + 'index.html') file = kScope;
    if (url.search && file !== kScope) return null;
    return kFiles.has(file) ? file : null;
}

self.addEventListener('fetch', (event) => {
    const file = cachedUrl(event.request);
    if (!file) return;
    event.respondWith(caches.open(kCache)
        .then((cache) => cache.match(file))
        .then((hit) => hit || fetch(event.request)));
});
