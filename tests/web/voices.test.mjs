// A grown-up's own voices in the page. With a fake microphone fed from a WAV file made here, three level-2 names
// are recorded from the settings popup (through the gate); a new build is published and loaded, and its match
// game says each of them in the recorded voice (the audio log marks the take) and the other names in the game's;
// back on the recording screen one take is removed and the game's voices are chosen, and the site's storage
// holds what is left and the choice. The microphone is asked for only on the recording screen. A second page refuses the microphone (its sentence shows), imports an archive with damaged files in it
// (those are left out and counted, the others kept), exports the takes as one zip of WAV files, and has its next
// write refused by the browser (a sentence, and the previous take stays). A third finds the site's storage full
// from the start, and a fourth a browser with no storage for the site at all: nothing is kept, and the screen
// says so.
import test from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, waitForLayer, consoleErrors, audioLog,
        tap, drag, nextTurn} from './harness.mjs';
import {spokenWord, zipOf, filesOfZip, nodes, toRecordingScreen, labelOf, press, sentence, storedFiles,
        later} from './voices.mjs';
import {newBuild} from './new_build.mjs';

const skip = await probeBrowser();

const NAMES = ['Lang_1_Level_2_1.wav', 'Lang_1_Level_2_2.wav', 'Lang_1_Level_2_3.wav'];

/// The recording screen's word tiles on the page shown, in order (their boxes: x, y bottom left).
async function tiles(page) {
  return (await nodes(page)).filter((n) => n.layer === 'RecordingScreen' && n.type === 'ColorLayer' &&
                                           n.w === 180 && n.h === 120)
    .sort((a, b) => b.y - a.y || a.x - b.x);
}

async function chooseTile(game, index) {
  const tile = (await tiles(game.page))[index];
  await tap(game, {x: tile.x + tile.w / 2, y: tile.y + tile.h / 2});
  await later(game.page, 0.1);
}

async function waitForSentence(page, pattern, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let said = '';
  while (Date.now() < deadline) {
    said = await sentence(page);
    if (pattern.test(said)) {
      return said;
    }
    await later(page, 0.1);
  }
  throw new Error(`the recording screen says "${said}", not ${pattern}`);
}

async function count(page) {
  return (await nodes(page)).find((n) => n.layer === 'RecordingScreen' && / of 175$/.test(n.text)).text;
}

/// Records the chosen word from the fake microphone: Record, about a second and a half heard, Stop, Keep.
async function recordChosen(game) {
  await press(game, 'Record');
  await game.page.waitForFunction(() => window.pomvilla.heardSeconds() >= 1.5, null, {timeout: 20000});
  await press(game, 'Stop');
  await waitForSentence(game.page, /^Tap Hear to listen/);
  await press(game, 'Keep');
  await waitForSentence(game.page, /^Kept\./);
}

async function waitForStored(page, names) {
  const deadline = Date.now() + 20000;
  let stored = [];
  while (Date.now() < deadline) {
    stored = await storedFiles(page);
    if (JSON.stringify(stored) === JSON.stringify(names)) {
      return;
    }
    await later(page, 0.1);
  }
  assert.deepEqual(stored, names, 'the page\'s storage holds what was kept');
}

test('three recorded names outlast a new build and play in the match game until one is removed and the game\'s voices chosen',
     {skip: skip ?? false, timeout: 300000}, async () => {
  const scratch = mkdtempSync(path.join(tmpdir(), 'pomvilla-voices-'));
  const microphone = path.join(scratch, 'word.wav');
  writeFileSync(microphone, spokenWord());
  const next = newBuild();
  const server = await servePage();
  const game = await openGame(server.url, {
    args: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
           `--use-file-for-fake-audio-capture=${microphone}`],
    beforeGoto: (cdp, page) => page.addInitScript(() => {
      window.pomvillaMicrophoneAsks = 0;
      const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = (what) => {
        window.pomvillaMicrophoneAsks += 1;
        return ask(what);
      };
    }),
  });
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await toRecordingScreen(game);
    assert.equal(await page.evaluate(() => window.pomvillaMicrophoneAsks), 0, 'no microphone before this screen');
    await press(game, '>');
    for (let tile = 0; tile < 3; ++tile) {
      await chooseTile(game, tile);
      await recordChosen(game);
    }
    assert.ok(await page.evaluate(() => window.pomvillaMicrophoneAsks) >= 1);
    assert.equal(await count(page), '3 of 175');
    await waitForStored(page, NAMES);

    // A new build is published; its worker installs and the next start runs it, with the takes as they were.
    await page.waitForFunction(() => window.pomvilla.offlineReady, null, {timeout: 60000});
    server.setRoot(next.dir);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction((v) => window.pomvillaUpdated === true || (async () => {
      const kept = await caches.open(`pomvilla-${v}`).then((c) => c.match('files.json'));
      const registration = await navigator.serviceWorker.getRegistration();
      window.pomvillaUpdated = Boolean(kept) && !registration.installing && !registration.waiting;
      return false;
    })() === true, next.version, {timeout: 60000, polling: 250});
    await page.reload();
    await waitForPhase(page, 'running');
    const version = await page.evaluate(() => fetch('files.json').then((r) => r.json()).then((l) => l.version));
    assert.equal(version, next.version, 'the new build runs');

    // The match game on level 2 says the three recorded names in the recorded voice, the others as shipped.
    await waitForGameTime(page, 12.5);
    await tap(game, {x: 822, y: 384});
    await waitForLayer(page, 'SubLevelScreen');
    await later(page, 1.0);
    await tap(game, {x: 212, y: 439});
    await page.waitForFunction(() => window.pomvilla.screen() === 'MatchCard', null, {timeout: 20000});
    const heard = new Map(); // object number -> played as a take
    while (![1, 2, 3].every((n) => heard.has(n)) || heard.size < 4) {
      const {held, twin} = await nextTurn(page);
      const before = (await audioLog(page)).length;
      await drag(game, [held, {x: (held.x + twin.x) / 2, y: (held.y + twin.y) / 2}, twin]);
      const said = await page.waitForFunction(({from, tag}) => {
        const hit = window.pomvilla.audioLog.slice(from).find(
          (e) => e.call === 'play' && e.file === `Lang_1_Level_2_${tag}.mp3`);
        return hit ? {take: hit.take === true} : null;
      }, {from: before, tag: held.tag}, {timeout: 10000});
      heard.set(held.tag, (await said.jsonValue()).take);
    }
    for (const [object, take] of heard) {
      assert.equal(take, object <= 3, `name ${object} ${object <= 3 ? 'in the recorded voice' : 'as shipped'}`);
    }
    const log = await audioLog(page);
    assert.ok(log.some((e) => e.call === 'sounding' && e.take === true), 'a take was heard');

    // One take removed, the game's voices chosen. Home, once it takes input again after the last match.
    await page.waitForFunction(() => {
      const home = window.pomvilla.dump().children[0].children.find((c) => c.file === 'Button_Home.png');
      return home && home.op === 255;
    }, null, {timeout: 10000, polling: 50});
    await tap(game, {x: 55, y: 708});
    await page.waitForFunction(() => window.pomvilla.screen() === 'LevelScreen', null, {timeout: 20000});
    await later(page, 1.0);
    await toRecordingScreen(game);
    await press(game, '>');
    await chooseTile(game, 0);
    await press(game, 'Remove');
    await waitForSentence(page, /^Removed\./);
    assert.equal(await count(page), '2 of 175');
    await press(game, 'Our voices');
    await waitForSentence(page, /game's voices\.$/);
    assert.ok(await labelOf(page, 'Game\'s voices'));
    await waitForStored(page, [NAMES[1], NAMES[2], 'game-voices.choice']);
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
    rmSync(next.dir, {recursive: true, force: true});
    rmSync(scratch, {recursive: true, force: true});
  }
});

test('a refused microphone, an archive with damaged files, the export, and a refused write each say so',
     {skip: skip ?? false, timeout: 180000}, async () => {
  const server = await servePage();
  const origin = new URL(server.url).origin;
  const game = await openGame(server.url, {
    args: ['--use-fake-device-for-media-stream'],
    beforeGoto: (cdp) => cdp.send('Browser.setPermission', {permission: {name: 'microphone'}, setting: 'denied',
                                                            origin}),
  });
  const {page, cdp} = game;
  try {
    await waitForPhase(page, 'running');
    await toRecordingScreen(game);
    await press(game, '>');

    await chooseTile(game, 0);
    await press(game, 'Record');
    await waitForSentence(page, /^The browser did not allow the microphone\./);
    assert.ok(await labelOf(page, 'Record'), 'the screen is ready to record again');
    assert.equal(await count(page), '0 of 175');

    // An archive from elsewhere: two good takes (one stored, one deflated), one damaged on the way, one too
    // long to be a word, and a file that is no take at all.
    const good = spokenWord({rate: 16000});
    const archive = zipOf([
      {name: NAMES[0], bytes: good},
      {name: `Pomvilla voices/${NAMES[1]}`, bytes: good, deflate: true},
      {name: NAMES[2], bytes: good, crc: 1234},
      {name: 'Lang_1_Level_2_4.wav', bytes: spokenWord({rate: 16000, word: 7.0})},
      {name: 'notes.txt', bytes: Buffer.from('hello')},
    ]);
    const choosing = page.waitForEvent('filechooser');
    await press(game, 'Import');
    await (await choosing).setFiles({name: 'from-the-other-tablet.zip', mimeType: 'application/zip',
                                     buffer: archive});
    assert.equal(await waitForSentence(page, /^Imported/),
                 'Imported 2 recordings. 2 files could not be used and were left out.');
    assert.equal(await count(page), '2 of 175');
    await waitForStored(page, [NAMES[0], NAMES[1]]);

    // The export: one zip of 16-bit mono WAV files named after their voices.
    const downloading = page.waitForEvent('download');
    await press(game, 'Export');
    const download = await downloading;
    assert.equal(download.suggestedFilename(), 'Pomvilla voices.zip');
    const exported = filesOfZip(readFileSync(await download.path()));
    assert.deepEqual(exported.map((f) => f.name), [NAMES[0], NAMES[1]]);
    for (const f of exported) {
      assert.equal(f.bytes.subarray(0, 4).toString(), 'RIFF');
      assert.equal(f.bytes.readUInt16LE(22), 1, 'mono');
      assert.equal(f.bytes.readUInt16LE(34), 16, '16-bit');
    }
    assert.equal(await waitForSentence(page, /^Exported/), 'Exported 2 recordings as "Pomvilla voices.zip".');

    // The browser refuses to store a louder take of the first word: a sentence says so, and the take as kept
    // before stays, in the storage and in the game.
    const fileOfFirst = () => page.evaluate(() => Array.from(window.Module.FS.readFile('/voices/' +
                                                                                      'Lang_1_Level_2_1.wav')));
    const keptBefore = await fileOfFirst();
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        this.transaction.abort();
        return request;
      };
    });
    const again = page.waitForEvent('filechooser');
    await press(game, 'Import');
    await (await again).setFiles({name: 'louder.zip', mimeType: 'application/zip',
                                  buffer: zipOf([{name: NAMES[0], bytes: spokenWord({rate: 16000, word: 0.9})}])});
    assert.equal(await waitForSentence(page, /^The browser did not allow/),
                 'The browser did not allow the last recording to be stored. The previous one is still there.');
    assert.deepEqual(await fileOfFirst(), keptBefore, 'the previous take is back in the game');
    const stored = await page.evaluate(() => new Promise((resolve) => {
      indexedDB.open('pomvilla-voices', 1).onsuccess = (event) => {
        const db = event.target.result;
        db.transaction('files').objectStore('files').get('Lang_1_Level_2_1.wav').onsuccess = (e) => {
          db.close();
          resolve(Array.from(e.target.result));
        };
      };
    }));
    assert.deepEqual(stored, keptBefore, 'and in the storage');
    assert.equal(await count(page), '2 of 175');
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a site whose storage is full keeps no take, and says so', {skip: skip ?? false, timeout: 120000}, async () => {
  const server = await servePage();
  const origin = new URL(server.url).origin;
  // The quota is set before anything is written to the site's database.
  const game = await openGame(server.url, {
    beforeGoto: (cdp) => cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1}),
  });
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await toRecordingScreen(game);
    const choosing = page.waitForEvent('filechooser');
    await press(game, 'Import');
    await (await choosing).setFiles({name: 'takes.zip', mimeType: 'application/zip',
                                     buffer: zipOf([{name: NAMES[0], bytes: spokenWord({rate: 16000})}])});
    assert.equal(await waitForSentence(page, /^The browser's storage/),
                 'The browser\'s storage for this game is full, so the last recording was not kept. The previous ' +
                 'one is still there.');
    assert.equal(await count(page), '0 of 175');
    assert.deepEqual(await storedFiles(page), []);
    assert.equal(await page.evaluate(() => window.Module.FS.readdir('/voices').filter((n) => n.endsWith('.wav'))
      .length), 0, 'the folder holds what was last kept: nothing');
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a browser that gives no storage for the site keeps no take, and says so', {skip: skip ?? false, timeout: 120000},
     async () => {
  const scratch = mkdtempSync(path.join(tmpdir(), 'pomvilla-voices-'));
  const microphone = path.join(scratch, 'word.wav');
  writeFileSync(microphone, spokenWord());
  const server = await servePage();
  const game = await openGame(server.url, {
    args: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
           `--use-file-for-fake-audio-capture=${microphone}`],
    // As in a private window of a browser that offers no IndexedDB there.
    beforeGoto: (cdp, page) => page.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', {get: () => undefined, configurable: true});
    }),
  });
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await toRecordingScreen(game);
    await press(game, 'Record');
    await page.waitForFunction(() => window.pomvilla.heardSeconds() >= 1.5, null, {timeout: 20000});
    await press(game, 'Stop');
    await waitForSentence(page, /^Tap Hear to listen/);
    await press(game, 'Keep');
    assert.equal(await waitForSentence(page, /^This browser/),
                 'This browser does not let the game keep recordings (a private window keeps none), so this one ' +
                 'was not kept.');
    assert.equal(await count(page), '0 of 175');
    assert.ok(game.console.some((l) => /recordings cannot be kept in this browser/.test(l.text)));
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
    rmSync(scratch, {recursive: true, force: true});
  }
});
