// Turning a phone or a tablet in the middle of a game never stretches the picture: the game under way keeps its
// proportions at once (the old picture, scaled the same along both axes, is found again in the turned window
// within 1 %), the game plays on, and the map that follows is built for the turned window. Before and after
// pictures go to build/turn-*.png.
import test from 'node:test';
import assert from 'node:assert/strict';
import {writeFileSync, mkdirSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, waitForLayer, consoleErrors,
        tap} from './harness.mjs';

const skip = await probeBrowser();
const buildDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build');

const DEVICES = [
  {name: 'tablet', from: {width: 1024, height: 768}, to: {width: 768, height: 1024}, ratio: 2},
  {name: 'phone', from: {width: 844, height: 390}, to: {width: 390, height: 844}, ratio: 3},
];

/// The phone scale of a landscape window (1 on a tablet's shape).
function phoneScaleOf({width, height}) {
  const ratio = height / width;
  return ratio < 0.75 ? ratio / 0.75 : 1;
}

/// A design point of a phone-scaled screen (its layer shrinks x about the middle), as it lands in the window.
function onScreen(point, scale) {
  return {x: 512 + (point.x - 512) * scale, y: point.y};
}

/// The scale along x and along y at which picture `before`, centred, matches the middle of picture `after`
/// best, searched around the uniform scale `k` (each axis with the other held at k). Pictures are PNG buffers.
async function bestScales(page, before, after, k) {
  return page.evaluate(async ({a, b, k}) => {
    const load = async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      return img;
    };
    const [old, now] = [await load(a), await load(b)];
    const w = now.width;
    const h = now.height;
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const g = canvas.getContext('2d', {willReadFrequently: true});
    g.drawImage(now, 0, 0);
    const target = g.getImageData(0, 0, w, h).data;
    // Compared over the middle of the old picture's place, away from its edges.
    const boxW = old.width * k * 0.8;
    const boxH = old.height * k * 0.8;
    const x0 = Math.round((w - boxW) / 2);
    const y0 = Math.round((h - boxH) / 2);
    const difference = (sx, sy) => {
      g.clearRect(0, 0, w, h);
      const dw = old.width * sx;
      const dh = old.height * sy;
      g.drawImage(old, (w - dw) / 2, (h - dh) / 2, dw, dh);
      const drawn = g.getImageData(0, 0, w, h).data;
      let sum = 0;
      let n = 0;
      for (let y = y0; y < y0 + boxH; y += 3) {
        for (let x = x0; x < x0 + boxW; x += 3) {
          const i = (y * w + x) * 4;
          sum += Math.abs(drawn[i] - target[i]) + Math.abs(drawn[i + 1] - target[i + 1]) +
            Math.abs(drawn[i + 2] - target[i + 2]);
          ++n;
        }
      }
      return sum / n;
    };
    const steps = [];
    for (let d = -0.06; d <= 0.0601; d += 0.0025) {
      steps.push(1 + d);
    }
    const best = (along) => {
      let pick = {factor: 1, diff: Infinity};
      for (const f of steps) {
        const diff = along === 'x' ? difference(k * f, k) : difference(k, k * f);
        if (diff < pick.diff) {
          pick = {factor: f, diff};
        }
      }
      return pick;
    };
    return {x: best('x'), y: best('y'), uniform: difference(k, k), stretched: difference(w / old.width,
                                                                                       h / old.height)};
  }, {a: before.toString('base64'), b: after.toString('base64'), k});
}

for (const device of DEVICES) {
  test(`a ${device.name} turned in the middle of a game keeps the picture's proportions`,
       {skip: skip ?? false, timeout: 180000}, async (t) => {
    const server = await servePage();
    const game = await openGame(server.url, {...device.from, deviceScaleFactor: device.ratio});
    const {page} = game;
    const scale = phoneScaleOf(device.from);
    try {
      await waitForPhase(page, 'running');
      // The greeting ends with level 1 in the middle of the map; it opens the chooser, whose first picture
      // starts the match game.
      await waitForGameTime(page, 13.0);
      assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'LevelScreen');
      await tap(game, onScreen({x: 512, y: 384}, scale), device.from);
      await waitForLayer(page, 'SubLevelScreen');
      let now = await page.evaluate(() => window.pomvilla.time());
      await waitForGameTime(page, now + 1.0);
      await tap(game, onScreen({x: 212, y: 439}, scale), device.from);
      await page.waitForFunction(() => window.pomvilla.screen() === 'MatchCard', null, {timeout: 20000});
      // Under way: the first turn is open.
      await page.waitForFunction(() => {
        const home = window.pomvilla.dump().children[0].children.find((c) => c.file === 'Button_Home.png');
        return home && home.op === 255;
      }, null, {timeout: 20000, polling: 50});
      now = await page.evaluate(() => window.pomvilla.time());
      await waitForGameTime(page, now + 0.5);
      const before = await page.screenshot();

      await page.setViewportSize(device.to);
      await page.waitForFunction(({w, h}) => {
        const p = window.pomvilla.canvasPixels();
        return p.width === w && p.height === h;
      }, {w: device.to.width * device.ratio, h: device.to.height * device.ratio}, {timeout: 10000});
      now = await page.evaluate(() => window.pomvilla.time());
      await waitForGameTime(page, now + 0.5);
      const after = await page.screenshot();
      mkdirSync(buildDir, {recursive: true});
      writeFileSync(path.join(buildDir, `turn-${device.name}-before.png`), before);
      writeFileSync(path.join(buildDir, `turn-${device.name}-after.png`), after);

      assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'MatchCard', 'the game plays on');
      const k = Math.min(device.to.width / device.from.width, device.to.height / device.from.height);
      const found = await bestScales(page, before, after, k);
      const aspect = found.x.factor / found.y.factor;
      t.diagnostic(`best scale across ${(k * found.x.factor).toFixed(4)}, up ${(k * found.y.factor).toFixed(4)} ` +
                   `(uniform ${k.toFixed(4)}): width over height ${aspect.toFixed(4)}; mean difference ` +
                   `${found.uniform.toFixed(1)} against ${found.stretched.toFixed(1)} for the old stretch`);
      assert.ok(Math.abs(aspect - 1) <= 0.01,
                `width against height after the turn: ${aspect.toFixed(4)} (${JSON.stringify(found)})`);
      assert.ok(found.uniform < found.stretched / 2, `the picture is not stretched: ${JSON.stringify(found)}`);

      // The back key leads to a map built for the turned window: portrait, its background in the middle.
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.pomvilla.screen() === 'LevelScreen', null, {timeout: 20000});
      const bg = await page.evaluate(
        () => window.pomvilla.dump().children[0].children.find((c) => c.file === 'Level_BG.jpg'));
      assert.deepEqual({x: bg.x, y: bg.y}, {x: 384, y: 512});
      now = await page.evaluate(() => window.pomvilla.time());
      await waitForGameTime(page, now + 1.0);
      writeFileSync(path.join(buildDir, `turn-${device.name}-map.png`), await page.screenshot());
      assert.deepEqual(consoleErrors(game.console), []);
    } finally {
      await game.close();
      await server.close();
    }
  });
}
