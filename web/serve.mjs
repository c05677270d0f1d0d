// A static file server for the built page: `node web/serve.mjs DIR [PORT] [HOST]` (PORT 0 picks a free one);
// also imported by the page tests. Prints "serving http://HOST:PORT/" once listening. Only files under DIR are
// served. It sends what a good static server sends for this page:
//   - the brotli or gzip copy beside a file (NAME.br, NAME.gz, made by the build) when the browser accepts it,
//     with Content-Encoding and Vary: Accept-Encoding;
//   - a strong ETag, and 304 Not Modified to a request that already holds it;
//   - byte ranges (one range a request) of the file itself;
//   - Cache-Control: a year, immutable, for content-hashed names (pomvilla.0123456789abcdef.wasm), otherwise
//     no-cache (kept, but checked with the ETag before each use).
// The tests can make a file fail (see `faults` below) and count what went over the wire (`stats`).
import {createServer} from 'node:http';
import {createReadStream, promises as fs} from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
};

/// A content-hashed file name: its bytes never change under it, so a browser may keep it for ever.
const HASHED = /\.[0-9a-f]{16}\.[a-z0-9]+$/;
const YEAR_SECONDS = 365 * 24 * 3600;

/// The encodings the request accepts, of those the build makes copies in (q=0 refuses one).
function accepted(header) {
  const found = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && Number(q.slice(2)) === 0) {
      continue;
    }
    found.add(name.trim());
  }
  return found;
}

/// The one range of `size` bytes a Range header asks for: {start, end} (inclusive), null for none or for a
/// header this server does not take (several ranges), 'unsatisfiable' when it lies outside the file.
function rangeOf(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(String(header || '').trim());
  if (!match || (match[1] === '' && match[2] === '')) {
    return null;
  }
  let start;
  let end;
  if (match[1] === '') {
    start = Math.max(0, size - Number(match[2]));
    end = size - 1;
  } else {
    start = Number(match[1]);
    end = match[2] === '' ? size - 1 : Math.min(Number(match[2]), size - 1);
  }
  return start > end || start >= size ? 'unsatisfiable' : {start, end};
}

const etagOf = (stat, encoding) => `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}` +
                                   `${encoding ? '-' + encoding : ''}"`;

/// Serves `root` on `host`:`port`. Options for tests:
///   missing: file names that answer 404 as if absent;
///   faults: a Map of file name -> 'missing' (404), 'error' (500), 'damaged' (the right length, one byte
///           changed), 'stall' (headers and half the bytes, then nothing more) or 'hold' (no answer until
///           server.release() is called); it may be changed while the server runs.
/// The server returned has `stats` ({requests, bytes, paths, downloads}: requests answered, body bytes sent,
/// requests by path, and answers with a body by path), `faults`, `release()` (answers every held request) and
/// `setRoot(folder)` (serves another folder from now on: a new build published at the same address).
export function serve(root, port = 0, host = '127.0.0.1', {missing = [], faults = new Map()} = {}) {
  let base = path.resolve(root);
  for (const name of missing) {
    faults.set(name, 'missing');
  }
  const stats = {requests: 0, bytes: 0, paths: new Map(), downloads: new Map()};
  const counted = (req) => {
    const where = String(req.url).split('?')[0];
    stats.downloads.set(where, (stats.downloads.get(where) || 0) + 1);
  };
  let held = [];
  const stalled = new Set();

  async function answer(req, res) {
    const url = new URL(req.url, 'http://localhost');
    let file = path.resolve(base, '.' + decodeURIComponent(url.pathname));
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat = await fs.stat(file).catch(() => null);
    if (stat && stat.isDirectory()) {
      file = path.join(file, 'index.html');
      stat = await fs.stat(file).catch(() => null);
    }
    const name = path.basename(file);
    const fault = server.faults.get(name);
    if (fault === 'hold') {
      await new Promise((resolve) => held.push(resolve));
    }
    if (!stat || !stat.isFile() || fault === 'missing') {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    if (fault === 'error') {
      res.writeHead(500, {'Content-Type': 'text/plain'}).end('server error\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Cache-Control': HASHED.test(name) ? `public, max-age=${YEAR_SECONDS}, immutable` : 'no-cache',
      'Accept-Ranges': 'bytes',
    };
    if (fault === 'damaged' || fault === 'stall') {
      const bytes = await fs.readFile(file);
      if (fault === 'damaged' && bytes.length > 0) {
        bytes[bytes.length >> 1] ^= 0x55;
      }
      headers['Content-Length'] = bytes.length;
      headers['Cache-Control'] = 'no-store';
      res.writeHead(200, headers);
      const sent = fault === 'damaged' ? bytes : bytes.subarray(0, bytes.length >> 1);
      stats.bytes += sent.length;
      counted(req);
      if (fault === 'damaged') {
        res.end(sent);
      } else {
        res.write(sent);
        stalled.add(res);
      }
      return;
    }

    // The brotli or gzip copy where the build made one and the browser takes it; a range is of the file itself.
    const wanted = req.headers.range ? null : accepted(req.headers['accept-encoding']);
    let encoding = null;
    let body = file;
    let bodyStat = stat;
    const copies = [['br', '.br'], ['gzip', '.gz']];
    let compressible = false;
    for (const [coding, suffix] of copies) {
      const copy = await fs.stat(file + suffix).catch(() => null);
      if (!copy || !copy.isFile()) {
        continue;
      }
      compressible = true;
      if (!encoding && wanted && wanted.has(coding)) {
        encoding = coding;
        body = file + suffix;
        bodyStat = copy;
      }
    }
    if (compressible) {
      headers.Vary = 'Accept-Encoding';
    }
    if (encoding) {
      headers['Content-Encoding'] = encoding;
    }
    headers.ETag = etagOf(stat, encoding);
    if (String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim()).includes(headers.ETag)) {
      res.writeHead(304, headers).end();
      return;
    }
    let range = rangeOf(req.headers.range, stat.size);
    if (range && req.headers['if-range'] && req.headers['if-range'] !== headers.ETag) {
      range = null; // the file changed since the part the browser holds: all of it
    }
    if (range === 'unsatisfiable') {
      res.writeHead(416, {'Content-Range': `bytes */${stat.size}`}).end();
      return;
    }
    let status = 200;
    let start = 0;
    let end = bodyStat.size - 1;
    if (range) {
      status = 206;
      ({start, end} = range);
      headers['Content-Range'] = `bytes ${start}-${end}/${stat.size}`;
    }
    headers['Content-Length'] = Math.max(0, end - start + 1);
    res.writeHead(status, headers);
    if (req.method === 'HEAD' || headers['Content-Length'] === 0) {
      res.end();
      return;
    }
    stats.bytes += headers['Content-Length'];
    counted(req);
    createReadStream(body, {start, end}).pipe(res);
  }

  const server = createServer((req, res) => {
    stats.requests += 1;
    const where = String(req.url).split('?')[0];
    stats.paths.set(where, (stats.paths.get(where) || 0) + 1);
    answer(req, res).catch(() => {
      if (!res.headersSent) {
        res.writeHead(400).end();
      } else {
        res.destroy();
      }
    });
  });
  server.faults = faults;
  server.setRoot = (folder) => {
    base = path.resolve(folder);
  };
  server.stats = stats;
  server.release = () => {
    const waiting = held;
    held = [];
    waiting.forEach((resolve) => resolve());
  };
  const close = server.close.bind(server);
  server.close = (done) => {
    server.release();
    stalled.forEach((res) => res.destroy());
    stalled.clear();
    server.closeAllConnections?.();
    return close(done);
  };
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '127.0.0.1';
  const server = await serve(root, port, host);
  console.log(`serving http://${host}:${server.address().port}/`);
}
