// The game launches in every window shape a family's devices have, sharp at their pixel ratios: the canvas
// holds the window's device pixels, the title is drawn across the window's short side edge to edge (and, on a
// tablet's 4:3, to every corner: on a phone the title's picture is narrowed along the long axis and leaves thin
// strips at its two ends), and nothing is logged as an error.
import test from 'node:test';
import assert from 'node:assert/strict';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, consoleErrors} from './harness.mjs';

const skip = await probeBrowser();

const SHAPES = [
  {name: 'tablet landscape', width: 1024, height: 768, ratio: 1, corners: true},
  {name: 'tablet portrait', width: 768, height: 1024, ratio: 2, corners: true},
  {name: 'phone landscape', width: 915, height: 412, ratio: 2.625, corners: false},
  {name: 'phone portrait', width: 412, height: 915, ratio: 2.625, corners: false},
];

for (const shape of SHAPES) {
  test(`the title in a ${shape.name} window`, {skip: skip ?? false, timeout: 90000}, async () => {
    const server = await servePage();
    const game = await openGame(server.url, {width: shape.width, height: shape.height,
                                             deviceScaleFactor: shape.ratio});
    const {page} = game;
    try {
      await waitForPhase(page, 'running');
      await waitForGameTime(page, 3.0);
      const pixels = await page.evaluate(() => window.pomvilla.canvasPixels());
      assert.deepEqual(pixels, {width: Math.round(shape.width * shape.ratio),
                                height: Math.round(shape.height * shape.ratio)});
      const shot = await page.screenshot({scale: 'css'});
      const w = shape.width;
      const h = shape.height;
      const points = w > h ? [[w >> 1, 1], [w >> 1, h - 2], [w >> 1, h >> 1]] :
        [[1, h >> 1], [w - 2, h >> 1], [w >> 1, h >> 1]];
      if (shape.corners) {
        points.push([1, 1], [w - 2, 1], [1, h - 2], [w - 2, h - 2]);
      }
      const drawn = await page.evaluate(async ({data, pts}) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
      }, {data: shot.toString('base64'), pts: points});
      drawn.forEach((p, i) => {
        assert.ok(p[0] + p[1] + p[2] > 60, `drawn at ${points[i]}: ${JSON.stringify(drawn)}`);
      });
      assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'MainScreen');
      assert.deepEqual(consoleErrors(game.console), []);
    } finally {
      await game.close();
      await server.close();
    }
  });
}
