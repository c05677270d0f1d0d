// The page on a landscape tablet: it loads without console errors, the title draws, the title's sounds reach
// the Web Audio backend in order at the game times of the other hosts and are decoded and started there.
import test from 'node:test';
import assert from 'node:assert/strict';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, consoleErrors, audioLog}
  from './harness.mjs';

const skip = await probeBrowser();

/// The pixel at CSS point (x, y) of a PNG screenshot, read back through the page's own canvas 2D.
async function pixelsOf(page, png, points) {
  return page.evaluate(async ({data, pts}) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, {data: png.toString('base64'), pts: points});
}

test('the title loads, draws and plays its sounds in order', {skip: skip ?? false, timeout: 180000}, async () => {
  const server = await servePage();
  const game = await openGame(server.url);
  try {
    await waitForPhase(game.page, 'running');
    await waitForGameTime(game.page, 3.0);
    const shot = await game.page.screenshot();
    // Sky at the top middle, the grass at the bottom, the title's white letters: not one flat colour, not black.
    const [sky, grass, corner] = await pixelsOf(game.page, shot, [[512, 60], [512, 740], [1010, 740]]);
    const isBlue = (p) => p[2] > 180 && p[2] > p[0] + 40;
    const isGreen = (p) => p[1] > 120 && p[1] > p[0] + 30 && p[1] > p[2] + 30;
    assert.ok(isBlue(sky), `sky is blue: ${sky}`);
    assert.ok(isGreen(grass), `grass is green: ${grass}`);
    assert.ok(isGreen(corner), `the picture reaches the bottom right corner (exact fit): ${corner}`);

    await waitForGameTime(game.page, 9.5);
    const log = await audioLog(game.page);
    const plays = log.filter((e) => e.call === 'play').map((e) => `${e.channel}:${e.file}`);
    assert.deepEqual(plays.slice(0, 4), ['music:SplashMusic.mp3', 'effect:Lang_1_SplashVocal.mp3',
                                         'effect:Animation_Hello_1.mp3', 'music:GameMusic.mp3']);
    const at = (file) => log.find((e) => e.call === 'play' && e.file === file).game;
    assert.ok(Math.abs(at('SplashMusic.mp3') - 0) < 0.02, `title music at launch: ${at('SplashMusic.mp3')}`);
    assert.ok(Math.abs(at('Lang_1_SplashVocal.mp3') - 1.0) < 0.02, 'the title voice at 1 s');
    assert.ok(Math.abs(at('Animation_Hello_1.mp3') - 4.6) < 0.02, 'the greeting at 4.6 s');
    assert.ok(Math.abs(at('GameMusic.mp3') - 9.2) < 0.02, 'the map music at 9.2 s');
    // Each was decoded by the browser and started sounding after it was asked for.
    for (const file of ['SplashMusic.mp3', 'Lang_1_SplashVocal.mp3', 'Animation_Hello_1.mp3']) {
      const asked = log.findIndex((e) => e.call === 'play' && e.file === file);
      const sounding = log.findIndex((e) => e.call === 'sounding' && e.file === file);
      assert.ok(sounding > asked, `${file} sounds after it is played`);
    }
    assert.equal(await game.page.evaluate(() => window.pomvilla.screen()), 'LevelScreen');
    assert.deepEqual(consoleErrors(game.console), []);
    assert.deepEqual(await game.page.evaluate(() => window.pomvilla.missing), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a browser that holds sound back shows the start picture; the title starts on the tap',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const server = await servePage();
  const game = await openGame(server.url, {holdSound: true});
  try {
    await waitForPhase(game.page, 'waiting-for-tap');
    assert.equal(await game.page.evaluate(() => window.pomvilla.audioState()), 'suspended');
    assert.ok(await game.page.isVisible('#start'));
    // Nothing of the game has run yet: its clock waits for the tap.
    await game.page.waitForTimeout(500);
    assert.equal(await game.page.evaluate(() => window.Module._pomvilla_web_frames()), 0);
    await game.page.touchscreen.tap(512, 384);
    await waitForPhase(game.page, 'running');
    await waitForGameTime(game.page, 1.2);
    assert.equal(await game.page.evaluate(() => window.pomvilla.audioState()), 'running');
    assert.ok(!(await game.page.isVisible('#start')));
    const log = await audioLog(game.page);
    const voice = log.find((e) => e.call === 'play' && e.file === 'Lang_1_SplashVocal.mp3');
    assert.ok(voice && Math.abs(voice.game - 1.0) < 0.02, 'the title voice comes 1 s into the game, after the tap');
    assert.ok(log.some((e) => e.call === 'sounding' && e.file === 'SplashMusic.mp3'), 'the title music sounds');
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a missing background is one line and the placeholder at the picture\'s size; the game goes on',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const server = await servePage({missing: ['SplashBG.jpg']});
  const game = await openGame(server.url, {query: '?test&seed=7&timelimit=2000'});
  try {
    await waitForPhase(game.page, 'running');
    await waitForGameTime(game.page, 1.5);
    assert.deepEqual(await game.page.evaluate(() => window.pomvilla.missing), ['SplashBG.jpg']);
    // The page's own lines (the browser's line for each 404 answer aside): one, naming the file.
    const lines = game.console.map((l) => l.text)
      .filter((t) => t.includes('SplashBG.jpg') && !t.startsWith('Failed to load resource'));
    assert.equal(lines.length, 1, `one line: ${lines.join(' | ')}`);
    assert.match(lines[0], /SplashBG\.jpg could not be loaded \(HTTP 404.*a placeholder is drawn/);
    const node = await game.page.evaluate(() => {
      const stack = [window.pomvilla.dump()];
      while (stack.length) {
        const n = stack.pop();
        if (n.file === 'SplashBG.jpg') {
          return n;
        }
        stack.push(...n.children);
      }
      return null;
    });
    assert.ok(node, 'the background sprite is still in the scene');
    // 832 x 832 pixels drawn at two design units a pixel: the whole screen, as the picture would have been.
    assert.deepEqual([node.w, node.h], [1664, 1664]);
    const shot = await game.page.screenshot();
    const [corner] = await pixelsOf(game.page, shot, [[4, 4]]);
    assert.ok(corner[0] > 200 && corner[2] > 200, `the placeholder's chequer fills the corner, not black: ${corner}`);
    assert.deepEqual(consoleErrors(game.console).filter((t) => !t.startsWith('Failed to load resource')), []);
  } finally {
    await game.close();
    await server.close();
  }
});
