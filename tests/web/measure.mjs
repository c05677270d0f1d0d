// Figures of the page in Chromium's software GL: download size (program, page, assets), time from navigation to
// the first drawn frame, and frame times on the level map. `node tests/web/measure.mjs [screenshot-dir]`
// also writes screenshots of the title, the map, the chooser and the match game when a folder is given.
import {readdirSync, statSync} from 'node:fs';
import path from 'node:path';
import {probeBrowser, servePage, openGame, waitForPhase, waitForGameTime, waitForLayer, tap, pageDir}
  from './harness.mjs';

const shots = process.argv[2];
const reason = await probeBrowser();
if (reason) {
  console.log(`measure: skipped: ${reason}`);
  process.exit(0);
}

const size = (f) => statSync(path.join(pageDir, f)).size;
const assets = readdirSync(path.join(pageDir, 'assets')).map((f) => size(path.join('assets', f)));
const kib = (b) => `${(b / 1024).toFixed(0)} KiB`;
const pageFiles = ['index.html', 'page.css', 'loader.js', 'sw.js', 'manifest.webmanifest', 'files.json'];
console.log(`download: wasm ${kib(size('pomvilla.wasm'))}, program js ${kib(size('pomvilla.js'))}, ` +
            `page ${kib(pageFiles.reduce((s, f) => s + size(f), 0))}, ` +
            `assets ${kib(assets.reduce((a, b) => a + b, 0))} in ${assets.length} files`);

const server = await servePage();
const firsts = [];
for (let run = 0; run < 3; ++run) {
  const game = await openGame(server.url, {query: '?seed=7'});
  await waitForPhase(game.page, 'running');
  await game.page.waitForFunction(() => window.pomvilla.navigationToFirstFrameMs !== null);
  firsts.push(await game.page.evaluate(() => [window.pomvilla.navigationToAssetsMs,
                                               window.pomvilla.navigationToFirstFrameMs]));
  if (run < 2) {
    await game.close();
    continue;
  }
  const {page} = game;
  if (shots) {
    await waitForGameTime(page, 3.0);
    await page.screenshot({path: path.join(shots, 'web-title.png')});
  }
  await waitForGameTime(page, 12.5);
  if (shots) {
    await page.screenshot({path: path.join(shots, 'web-map.png')});
  }
  // Frame times on the map: the browser's animation-frame intervals and the game's own work per frame.
  const stats = await page.evaluate(() => new Promise((resolve) => {
    const stamps = [];
    const startFrames = window.pomvilla.frames();
    const startTime = performance.now();
    function step(t) {
      stamps.push(t);
      if (stamps.length < 301) {
        requestAnimationFrame(step);
        return;
      }
      const gaps = stamps.slice(1).map((v, i) => v - stamps[i]).sort((a, b) => a - b);
      resolve({mean: gaps.reduce((a, b) => a + b, 0) / gaps.length, p50: gaps[Math.floor(gaps.length / 2)],
               p95: gaps[Math.floor(gaps.length * 0.95)], gameMs: window.pomvilla.frameMs(),
               gameFps: (window.pomvilla.frames() - startFrames) / ((performance.now() - startTime) / 1000)});
    }
    requestAnimationFrame(step);
  }));
  console.log(`map frames: animation-frame interval mean ${stats.mean.toFixed(2)} ms, median ${stats.p50.toFixed(2)}` +
              ` ms, 95th percentile ${stats.p95.toFixed(2)} ms; game work ${stats.gameMs.toFixed(2)} ms per frame;` +
              ` ${stats.gameFps.toFixed(1)} game frames per second`);
  if (shots) {
    await tap(game, {x: 822, y: 384});
    await waitForLayer(page, 'SubLevelScreen');
    let t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 1.0);
    await page.screenshot({path: path.join(shots, 'web-chooser.png')});
    await tap(game, {x: 212, y: 439});
    await page.waitForFunction(() => window.pomvilla.screen() === 'MatchCard', null, {timeout: 20000});
    t = await page.evaluate(() => window.pomvilla.time());
    await waitForGameTime(page, t + 2.5);
    await page.screenshot({path: path.join(shots, 'web-match.png')});
  }
  await game.close();
}
if (shots) {
  const held = await openGame(server.url, {holdSound: true, width: 768, height: 1024});
  await waitForPhase(held.page, 'waiting-for-tap');
  await held.page.screenshot({path: path.join(shots, 'web-start.png')});
  await held.close();
}
console.log(`navigation to first frame: ${firsts.map(([a, f]) => `${Math.round(f)} ms (assets in at ${Math.round(a)})`)
  .join(', ')} (three fresh loads)`);
await server.close();
