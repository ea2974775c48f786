// A small static server for the browser build, on loopback only.
//   node tests/web/serve.js SITE_DIR [PORT]
// Also used by the browser tests, which stop it to check offline play.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};

// `server.served` lists what went out: {url, bytes, at, status} per answered GET (the benchmarks
// count a first visit's bytes with it).
// `validators: false` answers as the plainest host does, without an ETag.
function serve(root, port = 0, {validators = true} = {}) {
  root = path.resolve(root);
  const served = [];
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    // Nothing outside the site, whatever the address says.
    if (!file.startsWith(root + path.sep) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      // As a static host answers: a validator, so a browser that holds the file already
      // (the service worker keeping what the page fetched) is told so in a few bytes.
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'};
      if (validators) headers.ETag = etag;
      if (validators && req.headers['if-none-match'] === etag) {
        served.push({url: rel, bytes: 0, at: Date.now(), status: 304});
        return res.writeHead(304, headers).end();
      }
      res.writeHead(200, {...headers, 'Content-Length': st.size});
      if (req.method === 'HEAD') return res.end();
      served.push({url: rel, bytes: st.size, at: Date.now(), status: 200});
      fs.createReadStream(file).pipe(res);
    });
  });
  server.served = served;
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = {serve};

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.js SITE_DIR [PORT]');
    process.exit(2);
  }
  serve(root, Number(port || 8080)).then((s) => {
    console.log(`Dulcora is served at http://127.0.0.1:${s.address().port}/ (Ctrl-C stops it)`);
  });
}
