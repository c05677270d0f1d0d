// Figures of the page's transfer: time from navigation to the first drawn frame on throttled networks (CDP
// network emulation), and what a first visit and a start from the offline cache cost on the wire, counted by
// the server. `node tests/web/transfer.mjs [page-dir]` (default: the built page).
import {probeBrowser, servePage, openGame, waitForPhase, pageDir} from './harness.mjs';

const dir = process.argv[2] || pageDir;
const reason = await probeBrowser();
if (reason) {
  console.log(`transfer: skipped: ${reason}`);
  process.exit(0);
}

const NETWORKS = [
  {name: '20 Mbit/s, 40 ms', bitsPerSecond: 20e6, latencyMs: 40},
  {name: '5 Mbit/s, 100 ms', bitsPerSecond: 5e6, latencyMs: 100},
];

const throttle = (net) => async (cdp) => {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: net.latencyMs, downloadThroughput: net.bitsPerSecond / 8,
    uploadThroughput: net.bitsPerSecond / 8,
  });
};

const firstFrame = async (page) => {
  await waitForPhase(page, 'running', 180000);
  await page.waitForFunction(() => window.pomvilla.navigationToFirstFrameMs !== null, null, {timeout: 180000});
  return page.evaluate(() => window.pomvilla.navigationToFirstFrameMs);
};

/// Waits until the server has had no request for `quietMs`.
async function quiet(stats, quietMs = 3000) {
  let last = -1;
  let since = Date.now();
  for (;;) {
    await new Promise((r) => setTimeout(r, 250));
    if (stats.requests !== last) {
      last = stats.requests;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return;
    }
  }
}

const mb = (b) => `${(b / 1e6).toFixed(2)} MB`;

for (const net of NETWORKS) {
  const server = await servePage({dir});
  const game = await openGame(server.url, {query: '?seed=7', beforeGoto: throttle(net)});
  const ms = await firstFrame(game.page);
  console.log(`first frame at ${net.name}: ${(ms / 1000).toFixed(2)} s`);
  await game.close();
  await server.close();
}

const server = await servePage({dir});
const game = await openGame(server.url, {query: '?seed=7'});
const network = await firstFrame(game.page);
await quiet(server.stats);
console.log(`first visit: ${server.stats.requests} requests, ${mb(server.stats.bytes)}; first frame ` +
            `${(network / 1000).toFixed(2)} s`);
for (let run = 0; run < 2; ++run) {
  server.stats.requests = 0;
  server.stats.bytes = 0;
  await game.page.reload();
  const cached = await firstFrame(game.page);
  await quiet(server.stats);
  console.log(`cached start: ${server.stats.requests} requests, ${mb(server.stats.bytes)}; first frame ` +
              `${(cached / 1000).toFixed(2)} s`);
}
await game.close();
await server.close();
