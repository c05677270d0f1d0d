// What the page tests of a grown-up's recordings share: a spoken-word WAV made here for the fake microphone, a
// zip writer for files to import, a zip reader for the exported download, the way from the map through the
// parental gate and the settings popup to the recording screen, and the recording screen's buttons and words
// found by their text in the running scene.
import {crc32, deflateRawSync} from 'node:zlib';
import {waitForGameTime, waitForLayer, tap} from './harness.mjs';

/// A 16-bit mono WAV file: `before` s of hush, a vowel-like `word` s long at peak `amplitude`, `after` s of hush.
export function spokenWord({rate = 48000, before = 0.3, word = 0.6, after = 0.3, amplitude = 0.3} = {}) {
  const count = Math.round((before + word + after) * rate);
  const samples = new Int16Array(count);
  let seed = 12345;
  for (let i = 0; i < count; ++i) {
    const t = i / rate;
    let v = 0;
    if (t >= before && t < before + word) {
      const envelope = Math.sin(Math.PI * (t - before) / word);
      v = amplitude * envelope * (0.7 * Math.sin(2 * Math.PI * 220 * t) + 0.3 * Math.sin(2 * Math.PI * 660 * t));
    }
    seed = (seed * 1664525 + 1013904223) >>> 0;
    v += 0.0005 * ((seed >>> 8) / 8388608 - 1);
    samples[i] = Math.round(Math.max(-1, Math.min(1, v)) * 32767);
  }
  const data = Buffer.from(samples.buffer);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVE', 8);
  header.write('fmt ', 12);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

/// A zip archive of `files` ({name, bytes, deflate, crc}); `crc` overrides the right checksum (a damaged file).
export function zipOf(files) {
  const locals = [];
  const central = [];
  let offset = 0;
  for (const f of files) {
    const name = Buffer.from(f.name);
    const packed = f.deflate ? deflateRawSync(f.bytes) : f.bytes;
    const crc = f.crc ?? crc32(f.bytes);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(f.deflate ? 8 : 0, 8);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(f.bytes.length, 22);
    local.writeUInt16LE(name.length, 26);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(20, 4);
    entry.writeUInt16LE(20, 6);
    entry.writeUInt16LE(f.deflate ? 8 : 0, 10);
    entry.writeUInt32LE(crc, 16);
    entry.writeUInt32LE(packed.length, 20);
    entry.writeUInt32LE(f.bytes.length, 24);
    entry.writeUInt16LE(name.length, 28);
    entry.writeUInt32LE(offset, 42);
    locals.push(local, name, packed);
    central.push(entry, name);
    offset += local.length + name.length + packed.length;
  }
  const dir = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(files.length, 8);
  end.writeUInt16LE(files.length, 10);
  end.writeUInt32LE(dir.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, dir, end]);
}

/// The names and bytes of the stored files of a zip archive, read through its central directory.
export function filesOfZip(zip) {
  const end = zip.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  const count = zip.readUInt16LE(end + 10);
  let at = zip.readUInt32LE(end + 16);
  const files = [];
  for (let i = 0; i < count; ++i) {
    const size = zip.readUInt32LE(at + 24);
    const nameLength = zip.readUInt16LE(at + 28);
    const name = zip.subarray(at + 46, at + 46 + nameLength).toString();
    const local = zip.readUInt32LE(at + 42);
    const dataAt = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    files.push({name, bytes: zip.subarray(dataAt, dataAt + size), method: zip.readUInt16LE(at + 10)});
    at += 46 + nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
  }
  return files;
}

/// Every node of the running scene, with the class of the screen or popup layer it is in.
export async function nodes(page) {
  return page.evaluate(() => {
    const out = [];
    const walk = (node, layer) => {
      const here = node.type === 'Layer' && node.class ? node.class : layer;
      out.push({...node, layer: here, children: undefined});
      node.children.forEach((c) => walk(c, here));
    };
    walk(window.pomvilla.dump(), null);
    return out;
  });
}

async function later(page, seconds) {
  const t = await page.evaluate(() => window.pomvilla.time());
  await waitForGameTime(page, t + seconds);
}

/// From the map (the title over), through the gate, to the recording screen. Landscape tablet window.
export async function toRecordingScreen(game) {
  const {page} = game;
  await waitForGameTime(page, 12.5);
  const settings = (await nodes(page)).find((n) => n.file === 'Button_Settings.png');
  await tap(game, settings);
  await waitForLayer(page, 'ParentalControl');
  await later(page, 1.0);
  const all = await nodes(page);
  const question = all.find((n) => n.layer === 'ParentalControl' && /\d+\s*\+\s*\d+/.test(n.text));
  const [a, b] = question.text.match(/\d+/g).map(Number);
  const digit = (d) => all.find((n) => n.layer === 'ParentalControl' && n.file === 'ParentalControlBtn.png' &&
                                      n.tag === d);
  await tap(game, digit(Math.floor((a + b) / 10)));
  await later(page, 0.2);
  await tap(game, digit((a + b) % 10));
  await waitForLayer(page, 'SettingPopup');
  await later(page, 1.0);
  const known = ['SettingPopup.png', 'Button_Close.png', 'MusicON.png', 'MusicOFF.png'];
  const microphone = (await nodes(page)).find((n) => n.layer === 'SettingPopup' && n.type === 'Sprite' &&
                                                   !known.includes(n.file));
  await tap(game, microphone);
  await page.waitForFunction(() => window.pomvilla.screen() === 'RecordingScreen', null, {timeout: 20000});
  await later(page, 0.3);
}

/// The recording screen's label whose text is `text` (a button's or a word's), or null.
export async function labelOf(page, text) {
  return (await nodes(page)).find((n) => n.layer === 'RecordingScreen' && n.text.replace(/\n/g, ' ') === text) ||
    null;
}

/// Taps the recording screen's button or word tile labelled `text`, then lets a few frames pass.
export async function press(game, text) {
  const label = await labelOf(game.page, text);
  if (!label) {
    throw new Error(`no "${text}" on the recording screen`);
  }
  await tap(game, label);
  await later(game.page, 0.1);
}

/// The sentence the recording screen shows (on one line): its label sits at the middle of a landscape tablet's
/// window, above the row of buttons.
export async function sentence(page) {
  const message = (await nodes(page)).find((n) => n.layer === 'RecordingScreen' && n.type === 'Label' &&
                                                  n.x === 512 && n.y === 195);
  return message ? message.text.replace(/\n/g, ' ') : '';
}

/// The file names kept in the page's storage for the takes.
export async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('pomvilla-voices', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const tx = request.result.transaction('files', 'readonly');
      const keys = tx.objectStore('files').getAllKeys();
      keys.onsuccess = () => {
        request.result.close();
        resolve(keys.result.slice().sort());
      };
    };
  }));
}

export {later};
