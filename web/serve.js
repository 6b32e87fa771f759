// Serves the browser build: `make web-serve` (HOST=0.0.0.0 to reach it from a phone on the same
// network, PORT to choose the port). Files go out compressed when the browser takes gzip, and
// are revalidated on each visit; the service worker keeps them for offline play.
//   node serve.js [DIR]          DIR defaults to build/web
// As a module (tests): serve(dir, {host, port}) resolves to {server, url}.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
};
// Only what the page is made of goes out, never the build's other files.
const served = new Set(['index.html', 'page.js', 'manifest.webmanifest', 'sw.js', 'icon.svg', 'icon-192.png',
  'icon-512.png', 'rodaz.js', 'rodaz.wasm', 'rodaz-data.js', 'rodaz.data']);

function serve(dir, { host = '127.0.0.1', port = 0, offline = null } = {}) {
  const gzipped = new Map(); // name -> {mtime, bytes}
  const server = http.createServer((req, res) => {
    // A test can take the server away as a network would go.
    if (offline && offline()) {
      req.socket.destroy();
      return;
    }
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === '') name = 'index.html';
    if (!served.has(name) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const file = path.join(dir, name);
    fs.stat(file, (err, st) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' });
        res.end('not found\n');
        return;
      }
      // The tag names the file's size and time to the millisecond: two builds within one
      // second are still two versions.
      const etag = `"${st.size.toString(16)}-${Math.round(st.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': types[path.extname(name)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      let body = fs.readFileSync(file);
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let z = gzipped.get(name);
        if (!z || z.mtime !== st.mtimeMs) {
          z = { mtime: st.mtimeMs, bytes: zlib.gzipSync(body, { level: 9 }) };
          gzipped.set(name, z);
        }
        body = z.bytes;
        headers['Content-Encoding'] = 'gzip';
        headers['X-Uncompressed-Length'] = String(st.size);
      }
      headers['Content-Length'] = String(body.length);
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const a = server.address();
      resolve({ server, url: `http://${a.family === 'IPv6' ? `[${a.address}]` : a.address}:${a.port}/` });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const dir = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build', 'web'));
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`no browser build in ${dir}: run make web first`);
    process.exit(1);
  }
  const host = process.env.HOST || '127.0.0.1';
  const port = Number(process.env.PORT || 8080);
  serve(dir, { host, port }).then(({ url }) => {
    console.log(`Rodaz is served at ${url}`);
    if (host === '0.0.0.0' || host === '::') {
      // The addresses a phone on the same network can open.
      for (const list of Object.values(os.networkInterfaces()))
        for (const a of list || [])
          if (a.family === 'IPv4' && !a.internal) console.log(`  from another device: http://${a.address}:${port}/`);
      console.log('  (a phone allows offline play and installing only over https or on localhost)');
    }
    console.log('Ctrl+C stops it.');
  }, (e) => {
    console.error(`cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
