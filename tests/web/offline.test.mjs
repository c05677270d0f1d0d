// A tablet that loaded the game once can play it without a network: the worker and the loader keep every file.
import test from 'node:test';
import assert from 'node:assert/strict';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, consoleErrors} from './harness.mjs';

const skip = await probeBrowser();

test('once loaded, the game starts again with the network gone', {skip: skip ?? false, timeout: 120000},
     async () => {
  const server = await servePage();
  const game = await openGame(server.url, {query: ''});
  const {page, context} = game;
  try {
    await waitForPhase(page, 'running');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => window.pomvilla.offlineReady, null, {timeout: 30000});
    await waitForGameTime(page, 1.0);
    await server.close();
    await context.setOffline(true);
    await page.reload();
    await waitForPhase(page, 'running', 30000);
    await waitForGameTime(page, 1.5);
    assert.deepEqual(await page.evaluate(() => window.pomvilla.missing), [], 'every asset came from the cache');
    assert.equal(await page.evaluate(() => window.pomvilla.screen()), 'MainScreen');
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker answered');
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
  }
});
