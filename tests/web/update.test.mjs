// A new build reaches a page kept for offline play in the background: its worker installs while the old build
// plays, takes every file whose digest is unchanged from the old cache and downloads only the changed one, and
// the start after that runs the new build.
import test from 'node:test';
import assert from 'node:assert/strict';
import {rmSync} from 'node:fs';
import {probeBrowser, servePage, openGame, waitForPhase, consoleErrors} from './harness.mjs';
import {newBuild} from './new_build.mjs';

const skip = await probeBrowser();

test('a new build installs in the background with only its changed file downloaded',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const next = newBuild();
  const server = await servePage();
  const game = await openGame(server.url, {query: '?test&seed=7'});
  const {page} = game;
  try {
    await waitForPhase(page, 'running');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => window.pomvilla.offlineReady, null, {timeout: 60000});
    // The new build on the same address. While the old build plays, the browser's check finds the new worker,
    // which installs beside it.
    server.setRoot(next.dir);
    server.stats.downloads.clear();
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    // The new build's worker has filled its cache (its list is the last file it keeps) and is no longer
    // installing.
    await page.waitForFunction((v) => window.pomvillaUpdated === true || (async () => {
      const kept = await caches.open(`pomvilla-${v}`).then((c) => c.match('files.json'));
      const registration = await navigator.serviceWorker.getRegistration();
      window.pomvillaUpdated = Boolean(kept) && !registration.installing && !registration.waiting;
      return false;
    })() === true, next.version, {timeout: 60000, polling: 250});
    const downloaded = [...server.stats.downloads.keys()].filter((p) => p.startsWith('/assets/') ||
                                                                         p.startsWith('/pomvilla.'));
    assert.deepEqual(downloaded, ['/assets/picture-scales.txt'], 'only the changed asset was downloaded');

    await page.reload();
    await waitForPhase(page, 'running');
    const version = await page.evaluate(() => fetch('files.json').then((r) => r.json()).then((l) => l.version));
    assert.equal(version, next.version, 'the start after the install runs the new build');
    assert.deepEqual(await page.evaluate(() => window.pomvilla.missing), []);
    await page.waitForFunction(() => window.pomvilla.offlineReady, null, {timeout: 60000});
    await page.waitForFunction((v) => window.pomvillaKeys === `pomvilla-${v}` ||
                               void caches.keys().then((k) => { window.pomvillaKeys = k.join(' '); }),
                               next.version, {timeout: 30000, polling: 250});
    assert.equal(await page.evaluate(() => window.pomvilla.fromCache), next.files, 'the new build started from its cache');
    assert.deepEqual(consoleErrors(game.console), []);
  } finally {
    await game.close();
    await server.close();
    rmSync(next.dir, {recursive: true, force: true});
  }
});
