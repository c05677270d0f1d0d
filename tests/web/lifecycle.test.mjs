// The page's life: hiding it sends the game to the background (its clock stops, sound pauses and falls to the
// tiny volume) and showing it brings the game back; the canvas keeps exactly the window's size in device
// pixels through resizes and turns, at every pixel ratio; a lost drawing context is reported, not a crash.
import test from 'node:test';
import assert from 'node:assert/strict';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, consoleErrors, audioLog}
  from './harness.mjs';

const skip = await probeBrowser();

/// Makes the page report itself hidden (or shown) and fires the browser's visibility event.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const gameTime = (page) => page.evaluate(() => window.pomvilla.time());

test('hiding the page pauses the game and its sound; showing it resumes them', {skip: skip ?? false,
                                                                               timeout: 120000}, async () => {
  const server = await servePage();
  const game = await openGame(server.url);
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await waitForGameTime(page, 2.0);
    const mark = (await audioLog(page)).length;
    await setHidden(page, true);
    const hiddenAt = await gameTime(page);
    await page.waitForTimeout(700);
    assert.equal(await gameTime(page), hiddenAt, 'the game clock stands still while hidden');
    const paused = (await audioLog(page)).slice(mark).filter((e) => e.call !== 'sounding')
      .map((e) => `${e.channel || ''}:${e.call}`);
    assert.deepEqual(paused, ['music:pause', 'effect:pauseAll', 'music:volume', 'effect:volume']);
    const volumes = (await audioLog(page)).slice(mark).filter((e) => e.call === 'volume');
    assert.ok(volumes.every((e) => e.value > 0 && e.value < 1e-30), 'the tiny volume, not 0');

    await setHidden(page, true); // a repeated event changes nothing
    assert.equal((await audioLog(page)).length, mark + 4);

    await setHidden(page, false);
    await waitForGameTime(page, hiddenAt + 0.5);
    const resumed = (await audioLog(page)).slice(mark + 4).filter((e) => e.call !== 'sounding')
      .map((e) => `${e.channel || ''}:${e.call}`);
    assert.deepEqual(resumed.slice(0, 4), ['music:resume', 'effect:resumeAll', 'music:volume', 'effect:volume']);
    assert.ok((await audioLog(page)).slice(mark + 4).some((e) => e.call === 'sounding' &&
                                                              e.file === 'SplashMusic.mp3'),
              'the title music sounds again');
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});

/// The canvas's drawing buffer, its CSS box and the window's size.
function canvasState(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {buffer: [c.width, c.height], game: window.pomvilla.canvasPixels(), box: [r.left, r.top, r.width, r.height],
            window: [innerWidth, innerHeight], ratio: devicePixelRatio};
  });
}

async function waitForFit(page, width, height) {
  await page.waitForFunction(([w, h]) => {
    const p = window.pomvilla.canvasPixels();
    return p.width === w && p.height === h;
  }, [width, height], {timeout: 10000});
}

test('the canvas fills the window exactly in device pixels through resizes', {skip: skip ?? false,
                                                                             timeout: 120000}, async () => {
  const server = await servePage();
  const game = await openGame(server.url, {deviceScaleFactor: 2});
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await waitForGameTime(page, 0.5);
    for (const [w, h] of [[1024, 768], [768, 1024], [915, 412], [1280, 800]]) {
      await page.setViewportSize({width: w, height: h});
      await waitForFit(page, 2 * w, 2 * h);
      const state = await canvasState(page);
      assert.deepEqual(state.buffer, [2 * w, 2 * h], `buffer at ${w} x ${h}`);
      assert.deepEqual(state.box, [0, 0, w, h], `box at ${w} x ${h}`);
      // The picture is drawn out to the corners of the place it keeps: the title, built for the first window,
      // is scaled alike along both axes to fit each later one and centred (the whole window for the first).
      const k = Math.min(w / 1024, h / 768);
      const left = Math.round(2 * (w - 1024 * k) / 2);
      const top = Math.round(2 * (h - 768 * k) / 2);
      const shot = await page.screenshot();
      const corners = await page.evaluate(async ({data, box}) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const [x0, y0, x1, y1] = box;
        return [[x0 + 2, y0 + 2], [x1 - 3, y0 + 2], [x0 + 2, y1 - 3], [x1 - 3, y1 - 3]].map(
          ([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
      }, {data: shot.toString('base64'), box: [left, top, 2 * w - left, 2 * h - top]});
      for (const p of corners) {
        assert.ok(p[0] + p[1] + p[2] > 60,
                  `drawn to the corners of its place at ${w} x ${h}: ${JSON.stringify(corners)}`);
      }
    }
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a lost drawing context is said in one line and the game goes on', {skip: skip ?? false, timeout: 90000},
     async () => {
  const server = await servePage();
  const game = await openGame(server.url);
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await waitForGameTime(page, 1.0);
    await page.evaluate(() => {
      document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context').loseContext();
    });
    const lostAt = await gameTime(page);
    await waitForGameTime(page, lostAt + 1.0);
    const lines = game.console.filter((l) => l.text.includes('lost its WebGL context'));
    assert.equal(lines.length, 1, 'one line');
    assert.equal(lines[0].type, 'warning');
    // A frame drawn between the loss and the browser's event may see the loss as a GL error (37442); then no more.
    const errors = consoleErrors(game.console);
    assert.ok(errors.every((t) => t.includes('GL error 37442')) && errors.length <= 1, `errors: ${errors}`);
    const frames = await page.evaluate(() => window.pomvilla.frames());
    await waitForGameTime(page, lostAt + 1.5);
    assert.ok(await page.evaluate((f) => window.pomvilla.frames() > f, frames), 'the game runs on');
  } finally {
    await game.close();
    await server.close();
  }
});
