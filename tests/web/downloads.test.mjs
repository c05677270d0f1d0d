// Assets that do not arrive: a download that stops is given up after its time limit and the game goes on
// without it (a picture as the placeholder, a sound silent), each with one line of the page; a damaged asset
// is never used or kept, so the next start fetches it again. Downloads here give up after 1 s with no bytes.
import test from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, consoleErrors, pageDir}
  from './harness.mjs';

const skip = await probeBrowser();
const list = skip ? null : JSON.parse(readFileSync(path.join(pageDir, 'files.json'), 'utf8'));

test('a stalled picture and a refused sound are given up with one line each; the game goes on',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const faults = new Map([['Splash_Run_2.png', 'stall'], ['Level_BG.jpg', 'stall'],
                          ['Lang_1_SplashVocal.mp3', 'error']]);
  const server = await servePage({faults});
  const game = await openGame(server.url, {query: '?test&seed=7&nosw&timelimit=1000'});
  const {page} = game;
  try {
    await waitForPhase(page, 'running', 30000);
    await waitForGameTime(page, 9.8);
    assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'LevelScreen');
    await page.waitForFunction(() => window.pomvilla.settled, null, {timeout: 30000});
    assert.deepEqual(new Set(await page.evaluate(() => window.pomvilla.missing)), new Set(faults.keys()));
    const page_lines = (name) => game.console.map((l) => l.text)
      .filter((t) => t.includes(name) && !t.startsWith('Failed to load resource'));
    for (const name of ['Splash_Run_2.png', 'Level_BG.jpg']) {
      const lines = page_lines(name);
      assert.equal(lines.length, 1, `one line for ${name}: ${lines}`);
      assert.match(lines[0], /no bytes for 1 s \(3 tries\)\); a placeholder is drawn in its place$/);
    }
    const sound = page_lines('Lang_1_SplashVocal.mp3');
    assert.equal(sound.length, 1, `one line for the sound: ${sound}`);
    assert.match(sound[0], /sound Lang_1_SplashVocal\.mp3 could not be loaded \(HTTP 500 \(3 tries\)\); it stays silent$/);
    assert.deepEqual(consoleErrors(game.console).filter((t) => !t.startsWith('Failed to load resource')), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a damaged asset is neither used nor kept; the next start fetches it again and keeps the good bytes',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const name = 'Splash_Hello_3.png';
  const url = `assets/${name}`;
  const server = await servePage({faults: new Map([[name, 'damaged']])});
  const game = await openGame(server.url, {query: '?test&seed=7'});
  const {page} = game;
  const kept = () => page.evaluate(async (u) => {
    const hit = await caches.match(u);
    if (!hit) {
      return null;
    }
    const digest = await crypto.subtle.digest('SHA-256', await hit.arrayBuffer());
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  }, url);
  try {
    await waitForPhase(page, 'running');
    await page.waitForFunction(() => window.pomvilla.settled, null, {timeout: 60000});
    assert.deepEqual(await page.evaluate(() => window.pomvilla.missing), [name]);
    assert.equal(server.stats.downloads.get(`/${url}`), 3, 'tried three times');
    assert.equal(await kept(), null, 'the damaged bytes are not in the offline cache');
    assert.equal(await page.evaluate(() => window.pomvilla.offlineReady), false);

    server.faults.delete(name);
    await page.reload();
    await waitForPhase(page, 'running');
    await page.waitForFunction(() => window.pomvilla.settled, null, {timeout: 60000});
    assert.deepEqual(await page.evaluate(() => window.pomvilla.missing), []);
    assert.equal(server.stats.downloads.get(`/${url}`), 4, 'fetched again from the server');
    await page.waitForFunction(() => window.pomvilla.offlineReady, null, {timeout: 60000});
    assert.equal(await kept(), list.files.find((f) => f.name === name).sha256, 'the good bytes are kept');
  } finally {
    await game.close();
    await server.close();
  }
});
