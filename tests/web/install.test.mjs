// The page can be installed on a phone's or tablet's home screen: Chromium finds no installability error in
// its manifest, icons and worker, and the icons are the square sizes launchers and stores expect.
import test from 'node:test';
import assert from 'node:assert/strict';
import {probeBrowser, servePage, openGame, waitForPhase} from './harness.mjs';

const skip = await probeBrowser();

test('Chromium can install the page: no installability error, square icons, an apple-touch-icon',
     {skip: skip ?? false, timeout: 120000}, async () => {
  const server = await servePage();
  const game = await openGame(server.url, {query: '?seed=7'});
  const {page, cdp} = game;
  try {
    await waitForPhase(page, 'running');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const img = new Image();
      img.src = icon.src;
      await img.decode();
      return {src: icon.src, sizes: icon.sizes, purpose: icon.purpose, width: img.naturalWidth,
              height: img.naturalHeight};
    })), manifest.icons);
    for (const icon of sizes) {
      assert.equal(icon.sizes, `${icon.width}x${icon.height}`, `${icon.src} is the size it claims`);
      assert.equal(icon.width, icon.height, `${icon.src} is square`);
    }
    const any = sizes.filter((i) => i.purpose === 'any').map((i) => i.width).sort((a, b) => a - b);
    assert.deepEqual(any, [192, 512]);
    assert.deepEqual(sizes.filter((i) => i.purpose === 'maskable').map((i) => i.width), [512]);

    const apple = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="apple-touch-icon"]');
      const img = new Image();
      img.src = link.href;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    });
    assert.deepEqual(apple, [180, 180]);
  } finally {
    await game.close();
    await server.close();
  }
});
