// Lays out the built page for transfer: `node tools/web-layout.mjs OUT_DIR PAGE_SOURCE_DIR`, called by
// tools/web.sh once OUT_DIR holds pomvilla.js, pomvilla.wasm, the page's own files and assets/.
//   - The program files take content-hashed names (pomvilla.<hash>.js and .wasm), so a server may let
//     browsers keep them for ever.
//   - files.json (with a digest of its own) lists the program and every asset with its size and SHA-256 (the page uses only bytes that
//     match), a picture's size in pixels (drawn clear at that size until it arrives), and `first` on the files
//     the title needs. The assets are listed in the order the screens need them, the order they are fetched.
//   - loader.js and sw.js get the build's version.
//   - Every compressible file gets brotli and gzip copies beside it (NAME.br, NAME.gz) where they save bytes.
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync, readdirSync, renameSync, statSync} from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [out, source] = process.argv.slice(2);
if (!out || !source) {
  console.error('usage: node tools/web-layout.mjs OUT_DIR PAGE_SOURCE_DIR');
  process.exit(2);
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The title's own files: the game starts once these (and the program) are in.
const TITLE = [/^picture-scales\.txt$/, /^SplashFont\.ttf$/, /^SplashBG\.jpg$/, /^SplashMusic\.mp3$/,
               /^Lang_1_SplashVocal\.mp3$/, /^Splash_Run_\d+\.png$/, /^Splash_Hello_\d+\.png$/,
               /^Animation_Hello_\d+\.mp3$/];
// Then the others, screen by screen in the order a child meets them: the map (at 9.2 s), the buttons'
// sounds, the chooser and the popups, the game frame; then each level's background, pictures and names.
const AFTER = [
  /^GameMusic\.mp3$/, /^Level_BG\.jpg$/, /^LS_Plane/, /^Button_Settings\.png$/, /^Level_\d+\.png$/,
  /^LevelRope_\d+\.png$/, /^Tap(Item|Button)\.mp3$/, /^Lang_1_LevelName_\d+\.mp3$/,
  /^SubLevel_Popup\.png$/, /^Button_Close\.png$/, /^SubLevel_\d+\.png$/, /^Popup(Open|Close)\.mp3$/,
  /^ParentalControl/, /^NumberFont\.ttf$/, /^SettingPopup\.png$/, /^Music(ON|OFF)\.png$/, /^Button_Microphone\.png$/,
  /^Button_(Home|Hint|RePlay|Next)\.png$/, /^Lang_1_Level_\d+_Intro\.mp3$/, /^FlashCard/, /^ParticleStar/,
  /^Sparkle_\d+\.mp3$/, /^(WrongPut|EntryExit|ViewDone)\.mp3$/,
];

/// Where a file goes in the arrival order: [group, level, name] compared in turn.
function rank(name) {
  const title = TITLE.findIndex((re) => re.test(name));
  if (title >= 0) {
    return [0, title, 0];
  }
  const after = AFTER.findIndex((re) => re.test(name));
  if (after >= 0) {
    return [1, after, 0];
  }
  const level = /^(?:Level_BG_(\d+)\.jpg|Level_(\d+)_Obj_\d+\.png|Lang_1_Level_(\d+)_\d+\.mp3)$/.exec(name);
  if (level) {
    const n = Number(level[1] || level[2] || level[3]);
    const kind = level[1] ? 0 : level[2] ? 1 : 2;
    return [2, n, kind];
  }
  return [3, 0, 0];
}

function compareNames(a, b) {
  const ra = rank(a);
  const rb = rank(b);
  for (let i = 0; i < ra.length; ++i) {
    if (ra[i] !== rb[i]) {
      return ra[i] - rb[i];
    }
  }
  return a.localeCompare(b, 'en', {numeric: true});
}

/// A PNG's or JPEG's size in pixels from its header, or null.
function pictureSize(bytes) {
  if (bytes.length >= 24 && bytes.readUInt32BE(0) === 0x89504e47 && bytes.toString('latin1', 12, 16) === 'IHDR') {
    return {w: bytes.readUInt32BE(16), h: bytes.readUInt32BE(20)};
  }
  if (bytes.length >= 4 && bytes[0] === 0xff && bytes[1] === 0xd8) {
    let at = 2;
    while (at + 9 < bytes.length && bytes[at] === 0xff) {
      const marker = bytes[at + 1];
      const length = bytes.readUInt16BE(at + 2);
      const frame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
      if (frame) {
        return {w: bytes.readUInt16BE(at + 7), h: bytes.readUInt16BE(at + 5)};
      }
      at += 2 + length;
    }
  }
  return null;
}

// The program under content-hashed names.
const program = {};
for (const [key, file] of [['script', 'pomvilla.js'], ['wasm', 'pomvilla.wasm']]) {
  const bytes = readFileSync(path.join(out, file));
  const digest = sha256(bytes);
  const name = file.replace(/\.(\w+)$/, `.${digest.slice(0, 16)}.$1`);
  renameSync(path.join(out, file), path.join(out, name));
  program[key] = {name, size: bytes.length, sha256: digest};
}

const assetsDir = path.join(out, 'assets');
const files = readdirSync(assetsDir).filter((n) => statSync(path.join(assetsDir, n)).isFile()).sort(compareNames)
  .map((name) => {
    const bytes = readFileSync(path.join(assetsDir, name));
    const entry = {name, size: bytes.length, sha256: sha256(bytes)};
    const size = /\.(png|jpg)$/.test(name) ? pictureSize(bytes) : null;
    if (size) {
      Object.assign(entry, size);
    }
    if (rank(name)[0] === 0) {
      entry.first = true;
    }
    return entry;
  });

const pageFiles = ['index.html', 'page.css', 'manifest.webmanifest'];
const version = sha256(JSON.stringify({program, files}) +
                       [...pageFiles.map((f) => path.join(out, f)), path.join(source, 'loader.js'),
                        path.join(source, 'sw.js')].map((f) => readFileSync(f, 'utf8')).join('\n')).slice(0, 16);
// The list's own digest, of its program and files as JSON, lets the page tell a damaged list from a good one.
const digest = sha256(JSON.stringify({program, files}));
writeFileSync(path.join(out, 'files.json'), JSON.stringify({version, digest, program, files}) + '\n');
for (const file of ['loader.js', 'sw.js']) {
  writeFileSync(path.join(out, file), readFileSync(path.join(source, file), 'utf8').replaceAll('@VERSION@', version));
}

// Brotli and gzip copies of the compressible files, kept where they save at least a twentieth.
const COMPRESSIBLE = /\.(html|js|css|json|webmanifest|wasm|ttf|txt|md|svg)$/;
let plain = 0;
let asBrotli = 0;
let asGzip = 0;
function compressTree(dir) {
  for (const name of readdirSync(dir)) {
    const file = path.join(dir, name);
    if (statSync(file).isDirectory()) {
      compressTree(file);
      continue;
    }
    if (!COMPRESSIBLE.test(name)) {
      continue;
    }
    const bytes = readFileSync(file);
    const br = zlib.brotliCompressSync(bytes, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}});
    const gz = zlib.gzipSync(bytes, {level: 9});
    plain += bytes.length;
    asBrotli += Math.min(bytes.length, br.length);
    asGzip += Math.min(bytes.length, gz.length);
    if (br.length * 20 <= bytes.length * 19) {
      writeFileSync(file + '.br', br);
    }
    if (gz.length * 20 <= bytes.length * 19) {
      writeFileSync(file + '.gz', gz);
    }
  }
}
compressTree(out);
const kib = (b) => `${Math.round(b / 1024)} KiB`;
console.log(`web layout ${version}: ${files.length} assets (${files.filter((f) => f.first).length} for the title); ` +
            `compressible files ${kib(plain)}, as brotli ${kib(asBrotli)}, as gzip ${kib(asGzip)}`);
