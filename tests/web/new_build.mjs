// A new build of the built page, made for the tests that publish one: the same page with one asset changed.
import {createHash} from 'node:crypto';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {pageDir} from './harness.mjs';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

/// A copy of the built page in a fresh folder whose picture-scales list has one more comment line: a new
/// build with one asset changed. Returns {dir, version, files}.
export function newBuild() {
  const dir = mkdtempSync(path.join(tmpdir(), 'pomvilla-update-'));
  cpSync(pageDir, dir, {recursive: true});
  const listFile = path.join(dir, 'files.json');
  const list = JSON.parse(readFileSync(listFile, 'utf8'));
  const changed = path.join(dir, 'assets', 'picture-scales.txt');
  const bytes = Buffer.concat([readFileSync(changed), Buffer.from('# a later build\n')]);
  writeFileSync(changed, bytes);
  const entry = list.files.find((f) => f.name === 'picture-scales.txt');
  entry.size = bytes.length;
  entry.sha256 = sha256(bytes);
  const old = list.version;
  list.digest = sha256(JSON.stringify({program: list.program, files: list.files}));
  list.version = sha256(old).slice(0, 16);
  writeFileSync(listFile, JSON.stringify(list) + '\n');
  for (const file of ['loader.js', 'sw.js']) {
    const at = path.join(dir, file);
    writeFileSync(at, readFileSync(at, 'utf8').replaceAll(old, list.version));
  }
  // The compressed copies of the changed files would be the old build's.
  for (const file of ['files.json', 'loader.js', 'sw.js', 'assets/picture-scales.txt']) {
    rmSync(path.join(dir, file + '.br'), {force: true});
    rmSync(path.join(dir, file + '.gz'), {force: true});
  }
  return {dir, version: list.version, files: list.files.length};
}
