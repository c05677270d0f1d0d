// The title starts once the program and the title's own files are in; the others arrive behind it in the order
// the screens need them, a file the game asks for goes first, a picture on its way is drawn clear and filled in,
// and a sound on its way plays once it is in. A start from the offline cache is no slower than one from the
// network, and a first visit fetches each file once.
import test from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, audioLog, consoleErrors, pageDir}
  from './harness.mjs';

const skip = await probeBrowser();
const list = skip ? null : JSON.parse(readFileSync(path.join(pageDir, 'files.json'), 'utf8'));

/// The pixel at CSS point (x, y) of the page.
async function pixelAt(page, x, y) {
  const png = await page.screenshot({clip: {x, y, width: 1, height: 1}});
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 1;
    c.height = 1;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, png.toString('base64'));
}

test('the title plays on its own files; the map waits for its files only, asked for first',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const later = list.files.filter((f) => !f.first).map((f) => f.name);
  const server = await servePage({faults: new Map(later.map((name) => [name, 'hold']))});
  const game = await openGame(server.url, {query: '?test&seed=7&nosw'});
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await waitForGameTime(page, 8.5);
    const hooks = () => page.evaluate(() => ({asked: window.pomvilla.askedEarly.slice(),
                                               arrived: window.pomvilla.arrived.slice()}));
    let seen = await hooks();
    // The title builds the map in its last two seconds: the map's own pictures may be asked for then, and nothing
    // else (its music comes with the change).
    const mapPicture = /^(Level_BG\.jpg|Button_Settings\.png|LS_Plane[_A-Za-z0-9]*\.png|Level_\d+\.png|LevelRope_\d+\.png)$/;
    assert.deepEqual(seen.asked.filter((name) => !mapPicture.test(name)), [],
                     'the title asked for nothing beyond its own files and the pictures of the map it builds');
    assert.deepEqual(new Set(seen.arrived), new Set(list.files.filter((f) => f.first).map((f) => f.name)));

    await waitForGameTime(page, 9.6);
    assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'LevelScreen', 'the map opens on time');
    seen = await hooks();
    for (const name of ['GameMusic.mp3', 'Level_BG.jpg', 'LS_Plane.png', 'Level_1.png']) {
      assert.ok(seen.asked.includes(name), `the map asked for ${name}: ${seen.asked}`);
    }
    assert.ok(!(await audioLog(page)).some((e) => e.call === 'sounding' && e.file === 'GameMusic.mp3'),
              'the map music waits for its file');
    const clear = await pixelAt(page, 20, 20);

    // A file far down the queue that the game asks for comes before the files ahead of it.
    const deep = 'Lang_1_Level_13_12.mp3';
    assert.ok(later.indexOf(deep) > later.indexOf('Level_BG_1.jpg'));
    assert.equal(await page.evaluate((name) => window.Module.pomvillaAssetNotice(name, null), deep), 1);
    server.faults.clear();
    server.release();
    await page.waitForFunction(() => window.pomvilla.settled, null, {timeout: 60000});
    const {arrived} = await hooks();
    assert.equal(arrived.length, list.files.length);
    assert.ok(arrived.indexOf(deep) < arrived.indexOf('Level_BG_1.jpg'), 'the asked-for file went first');
    assert.ok(arrived.indexOf('Level_BG.jpg') < arrived.indexOf('SubLevel_Popup.png'), 'the map before the chooser');
    assert.ok(arrived.indexOf('Level_BG_1.jpg') < arrived.indexOf('Level_BG_13.jpg'), 'the levels in order');

    const t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 0.5);
    assert.ok((await audioLog(page)).some((e) => e.call === 'sounding' && e.file === 'GameMusic.mp3'),
              'the map music sounds once it is in');
    const filled = await pixelAt(page, 20, 20);
    assert.notDeepEqual(filled, clear, `the map's background is filled in (${clear} -> ${filled})`);
    assert.deepEqual(await page.evaluate(() => window.pomvilla.missing), []);
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a start from the offline cache is no slower than from the network; a first visit fetches each file once',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const server = await servePage();
  // Both starts on the same throttled network (20 Mbit/s, 40 ms): the cached one should not need it.
  const game = await openGame(server.url, {query: '', beforeGoto: async (cdp) => {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 40,
                                                        downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8});
  }});
  const {page} = game;
  const firstFrame = async () => {
    await waitForPhase(page, 'running');
    await page.waitForFunction(() => window.pomvilla.navigationToFirstFrameMs !== null);
    return page.evaluate(() => window.pomvilla.navigationToFirstFrameMs);
  };
  try {
    const network = await firstFrame();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => window.pomvilla.offlineReady, null, {timeout: 60000});
    // A file the page has shown (the loading picture, the icon) may be asked for again and answered 304 Not
    // Modified, with no body; no file's bytes come twice.
    const twice = [...server.stats.downloads].filter(([, n]) => n > 1);
    assert.deepEqual(twice, [], 'no file downloaded twice');
    assert.ok(server.stats.paths.has(`/${list.program.wasm.name}`));
    assert.ok(server.stats.downloads.size <= list.files.length + 16, `${server.stats.downloads.size} downloads`);

    server.stats.requests = 0;
    server.stats.bytes = 0;
    await page.reload();
    const cached = await firstFrame();
    await page.waitForFunction(() => window.pomvilla.settled, null, {timeout: 60000});
    assert.equal(await page.evaluate(() => window.pomvilla.fromCache), list.files.length, 'every asset from cache');
    assert.ok(cached <= network, `cached start ${Math.round(cached)} ms, network start ${Math.round(network)} ms`);
    assert.ok(server.stats.bytes < 16 * 1024, `${server.stats.bytes} bytes over the network on a cached start`);
    await page.waitForFunction(() => window.pomvilla.offlineReady, null, {timeout: 60000});
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});
