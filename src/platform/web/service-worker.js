// Keeps one build of the game for starts without a network. Each build's worker names its
// cache after the build, and takes over only once no page of the previous build is open, so a
// page never mixes files of two builds; the previous build's cache goes when it does.
'use strict';
const kBuild = '@BUILD@';
const kFiles = [@FILES@];
const kCache = 'blocks-' + kBuild;
// The page is opened as the folder ('./'), so that is the address its copy is kept under.
const kPage = './';
const CacheAddress = (file) => (file === 'index.html' || file === '' ? kPage : file);

// The page has just loaded these files: asking the server whether they changed (not for them
// again) keeps the first visit to one download of the build.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles.map((file) => new Request(CacheAddress(file), { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith('blocks-') && name !== kCache).map((name) => caches.delete(name)))));
});

// Only the page's own files: the score service and remote documents always go to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === null || !(path === '' || kFiles.includes(path))) return;
  event.respondWith(caches.open(kCache).then((cache) =>
    cache.match(CacheAddress(path)).then((kept) => kept || fetch(request))));
});
