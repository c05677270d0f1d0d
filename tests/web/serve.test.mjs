// What `tools/web.sh serve` sends: the brotli or gzip copy beside a file when the browser takes it (with
// Content-Encoding and Vary), a strong ETag answered by 304, one byte range (206, or 416 outside the file),
// a year's immutable caching for content-hashed names and no-cache for the rest, and nothing outside its folder.
import test from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, mkdirSync, rmSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {serve} from '../../web/serve.mjs';

const TEXT = 'the same words again and again; '.repeat(64);

/// A folder with a compressible file and its copies, a hashed program file, a picture and a secret beside it.
function folder() {
  const root = mkdtempSync(path.join(tmpdir(), 'pomvilla-serve-'));
  const dir = path.join(root, 'page');
  mkdirSync(path.join(dir, 'assets'), {recursive: true});
  writeFileSync(path.join(dir, 'files.json'), TEXT);
  writeFileSync(path.join(dir, 'files.json.br'), zlib.brotliCompressSync(TEXT));
  writeFileSync(path.join(dir, 'files.json.gz'), zlib.gzipSync(TEXT));
  writeFileSync(path.join(dir, 'pomvilla.0123456789abcdef.wasm'), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
  writeFileSync(path.join(dir, 'assets', 'Picture.png'), Buffer.from('0123456789'));
  writeFileSync(path.join(root, 'secret.txt'), 'not for the page');
  return {root, dir};
}

function get(port, pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request({host: '127.0.0.1', port, path: pathname, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    });
    req.on('error', reject);
    req.end();
  });
}

test('the server sends compressed copies, validators, ranges and the right caching', async () => {
  const {root, dir} = folder();
  const server = await serve(dir, 0);
  const {port} = server.address();
  try {
    const cases = [
      {what: 'brotli when taken', path: '/files.json', headers: {'accept-encoding': 'gzip, deflate, br'},
       status: 200, encoding: 'br', body: TEXT, vary: true},
      {what: 'gzip when brotli is not taken', path: '/files.json', headers: {'accept-encoding': 'gzip, br;q=0'},
       status: 200, encoding: 'gzip', body: TEXT, vary: true},
      {what: 'the file itself otherwise', path: '/files.json', headers: {}, status: 200, encoding: undefined,
       body: TEXT, vary: true},
      {what: 'a range of the file itself', path: '/assets/Picture.png', headers: {range: 'bytes=2-5'},
       status: 206, body: '2345', contentRange: 'bytes 2-5/10'},
      {what: 'a range to the end', path: '/assets/Picture.png', headers: {range: 'bytes=-3'}, status: 206,
       body: '789', contentRange: 'bytes 7-9/10'},
      {what: 'a range outside the file', path: '/assets/Picture.png', headers: {range: 'bytes=20-30'},
       status: 416, contentRange: 'bytes */10'},
      {what: 'a missing file', path: '/assets/Nothing.png', headers: {}, status: 404},
      {what: 'a path out of the folder', path: '/../secret.txt', headers: {}, status: [403, 404]},
      {what: 'an encoded path out of the folder', path: '/%2e%2e/secret.txt', headers: {}, status: [403, 404]},
    ];
    for (const c of cases) {
      const res = await get(port, c.path, c.headers);
      const statuses = [c.status].flat();
      assert.ok(statuses.includes(res.status), `${c.what}: status ${res.status}`);
      if (c.body !== undefined) {
        const body = c.encoding === 'br' ? zlib.brotliDecompressSync(res.body)
          : c.encoding === 'gzip' ? zlib.gunzipSync(res.body) : res.body;
        assert.equal(body.toString(), c.body, `${c.what}: body`);
        assert.equal(res.headers['content-encoding'], c.encoding, `${c.what}: encoding`);
      }
      if (c.vary) {
        assert.equal(res.headers.vary, 'Accept-Encoding', `${c.what}: Vary`);
      }
      if (c.contentRange) {
        assert.equal(res.headers['content-range'], c.contentRange, `${c.what}: Content-Range`);
      }
      assert.ok(!res.body.toString().includes('not for the page'), `${c.what}: nothing outside the folder`);
    }

    // Validators: the same ETag again is a 304 with no body; each encoding has its own.
    const first = await get(port, '/files.json', {'accept-encoding': 'br'});
    assert.match(first.headers.etag, /^"[^"]+"$/);
    assert.equal(first.headers['cache-control'], 'no-cache');
    const again = await get(port, '/files.json', {'accept-encoding': 'br', 'if-none-match': first.headers.etag});
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    const plain = await get(port, '/files.json', {'if-none-match': first.headers.etag});
    assert.equal(plain.status, 200, 'the brotli copy\'s ETag does not stand for the file itself');

    // A content-hashed name may be kept for ever.
    const wasm = await get(port, '/pomvilla.0123456789abcdef.wasm');
    assert.equal(wasm.headers['cache-control'], 'public, max-age=31536000, immutable');
    assert.equal(wasm.headers['content-type'], 'application/wasm');
    assert.equal(wasm.headers['accept-ranges'], 'bytes');
  } finally {
    await new Promise((resolve) => server.close(resolve));
    rmSync(root, {recursive: true, force: true});
  }
});
