// Serves the web build's folder on a free loopback port as tools/web/serve.py and a static host
// do: the media types WebAssembly and the manifest need, text and binaries gzip-compressed for
// a browser that takes it, answers the browser revalidates (Last-Modified, 304). It counts what
// it sends, so a benchmark can tell what a visit transferred.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};
const kCompressed = new Set(['.wasm', '.js', '.data', '.html', '.webmanifest', '.json']);

async function serveSite(folder) {
  const root = path.resolve(folder);
  const served = [];  // {file, status, bytes}: every answer, bytes as sent
  const gzipped = new Map();  // file and modification time -> compressed body
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const relative = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(root, relative);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const stat = fs.statSync(file);
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const since = Date.parse(request.headers['if-modified-since'] || '');
    const headers = { 'Cache-Control': 'no-cache', 'Last-Modified': modified.toUTCString() };
    if (!Number.isNaN(since) && modified.getTime() <= since) {
      served.push({ file: relative, status: 304, bytes: 0 });
      response.writeHead(304, headers);
      response.end();
      return;
    }
    let body = fs.readFileSync(file);
    headers['Content-Type'] = kTypes[path.extname(file)] || 'application/octet-stream';
    if (kCompressed.has(path.extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const key = `${file}@${stat.mtimeMs}`;
      if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 9 }));
      body = gzipped.get(key);
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    served.push({ file: relative, status: 200, bytes: body.length });
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    // After this nothing answers on the port: the page has only its offline copy.
    stop: () => new Promise((resolve) => {
      server.close(() => resolve());
      server.closeAllConnections();
    }),
  };
}

module.exports = { serveSite };
