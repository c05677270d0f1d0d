// On the page the map scrolls by the mouse wheel (and a trackpad's swipe, which the browser reports as wheel
// events) and by the arrow keys, as a drag of the same length would; the page itself never scrolls.
import test from 'node:test';
import assert from 'node:assert/strict';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, consoleErrors} from './harness.mjs';

const skip = await probeBrowser();

/// The x of the map's strip: the layer that holds the plane.
function stripX(page) {
  return page.evaluate(() => {
    const stack = [window.pomvilla.dump()];
    while (stack.length) {
      const node = stack.pop();
      if (node.children.some((c) => c.file === 'LS_Plane.png')) {
        return node.x;
      }
      stack.push(...node.children);
    }
    return null;
  });
}

/// Waits a few frames of game time for input to be delivered.
async function settle(page) {
  const t = await page.evaluate(() => window.pomvilla.time());
  await waitForGameTime(page, t + 0.1);
}

test('the wheel, a sideways swipe and the arrow keys scroll the map', {skip: skip ?? false, timeout: 120000},
     async () => {
  const server = await servePage();
  const game = await openGame(server.url);
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await waitForGameTime(page, 12.5);
    assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'LevelScreen');
    const start = await stripX(page);

    // 1024 x 768 CSS pixels at ratio 1 on the 1024 x 768 design: a pixel is a unit of the strip.
    await page.mouse.move(512, 384);
    await page.mouse.wheel(0, 200);
    await settle(page);
    assert.equal(await stripX(page), start - 200, 'the wheel towards the player moves on to the right');
    await page.mouse.wheel(-50, 0);
    await settle(page);
    assert.equal(await stripX(page), start - 150, 'a sideways swipe to the left goes back');
    await page.keyboard.press('ArrowRight');
    await settle(page);
    assert.equal(await stripX(page), start - 150 - 128, 'an arrow key moves by a step');
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page itself stays');
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
  }
});
