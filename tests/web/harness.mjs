// What the page tests share: the built page served on localhost, Debian's Chromium driven through Playwright
// with touch enabled, the console collected, touches sent as real touch events, and waits on the game's own
// virtual clock (so a slow software renderer only makes a test slower, never different).
import {chromium} from 'playwright-core';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, existsSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve} from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageDir = process.env.POMVILLA_WEB_DIR || path.resolve(here, '../../build/web');

/// The design area of a landscape tablet window: touches are given in design points, y up.
export const DESIGN = {width: 1024, height: 768};

function chromiumPath() {
  if (process.env.POMVILLA_CHROMIUM) {
    return process.env.POMVILLA_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not on PATH under this name
    }
  }
  return null;
}

/// Why Chromium cannot run the page here, or null when it can.
export function cannotRun() {
  if (!chromiumPath()) {
    return 'no chromium on PATH';
  }
  if (!existsSync(path.join(pageDir, 'index.html'))) {
    return `no built page in ${pageDir} (run tools/web.sh build)`;
  }
  return null;
}

/// Starts Chromium headless on a fresh profile with touch enabled, at a window of `width` x `height` CSS pixels
/// and `deviceScaleFactor`; throws when it cannot start.
async function launchContext({width, height, deviceScaleFactor, args}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'pomvilla-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', ...args];
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(), args: flags, headless: true, timeout: 30000,
      viewport: {width, height}, deviceScaleFactor, hasTouch: true, isMobile: false,
    });
    context.dispose = async () => {
      await context.close().catch(() => {});
      try {
        rmSync(profile, {recursive: true, force: true, maxRetries: 5, retryDelay: 100});
      } catch {
        // the browser may still be writing its last files; the temporary folder is left for the system
      }
    };
    return context;
  } catch (err) {
    rmSync(profile, {recursive: true, force: true});
    throw err;
  }
}

/// Whether Chromium starts at all; the reason in one line when it does not.
export async function probeBrowser() {
  const reason = cannotRun();
  if (reason) {
    return reason;
  }
  try {
    const context = await launchContext({width: 320, height: 240, deviceScaleFactor: 1, args: []});
    await context.dispose();
    return null;
  } catch (err) {
    return `chromium cannot start: ${String(err.message).split('\n')[0]}`;
  }
}

/// Serves the page (files named in `missing` answer 404; `faults` as web/serve.mjs takes them) from `dir` on
/// `port` (0: a free one);
/// returns {url, close, faults, stats, release, setRoot}.
export async function servePage({missing = [], faults = new Map(), dir = pageDir, port = 0} = {}) {
  const server = await serve(dir, port, '127.0.0.1', {missing, faults});
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    faults: server.faults,
    stats: server.stats,
    release: server.release,
    setRoot: server.setRoot,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

/// Opens the page at `query` in a fresh touch-enabled browser; the page's console lines gather in `console`.
/// `beforeGoto(cdp, page)` runs before the page is opened (network throttling, request counting).
/// With `holdSound`, the page's audio contexts stay suspended until the page has had a user gesture, as on a
/// phone's browser (headless Chromium lets every page play at once, whatever its autoplay flag says).
export async function openGame(url, {width = 1024, height = 768, deviceScaleFactor = 1, query = '?test&seed=7',
                                     args = [], holdSound = false, beforeGoto = null} = {}) {
  const context = await launchContext({width, height, deviceScaleFactor, args});
  if (holdSound) {
    await context.addInitScript(() => {
      const Real = window.AudioContext;
      let gesture = false;
      for (const type of ['pointerup', 'touchend', 'keydown', 'click']) {
        window.addEventListener(type, (e) => { gesture = gesture || e.isTrusted; }, {capture: true});
      }
      const allowed = () => gesture;
      window.AudioContext = class extends Real {
        constructor(...options) {
          super(...options);
          super.suspend();
        }
        get state() {
          return allowed() ? super.state : 'suspended';
        }
        resume() {
          return allowed() ? super.resume() : new Promise(() => {});
        }
      };
    });
  }
  // A page of its own rather than the one the browser opened before the init script was in place.
  const page = await context.newPage();
  await Promise.all(context.pages().filter((p) => p !== page).map((p) => p.close()));
  const console = [];
  page.on('console', (msg) => console.push({type: msg.type(), text: msg.text()}));
  page.on('pageerror', (err) => console.push({type: 'error', text: `uncaught: ${err.message}`}));
  const cdp = await context.newCDPSession(page);
  if (beforeGoto) {
    await beforeGoto(cdp, page);
  }
  await page.goto(url + query);
  return {context, page, console, cdp, close: () => context.dispose()};
}

export async function waitForPhase(page, phase, timeout = 60000) {
  await page.waitForFunction((p) => window.pomvilla && window.pomvilla.phase === p, phase, {timeout});
}

/// Waits until the game's virtual clock reaches `seconds`.
export async function waitForGameTime(page, seconds, timeout = 120000) {
  await page.waitForFunction((t) => window.pomvilla.phase === 'running' && window.pomvilla.time() >= t, seconds,
                             {timeout, polling: 'raf'});
}

/// Waits until a node of class `className` is in the running scene.
export async function waitForLayer(page, className, timeout = 60000) {
  await page.waitForFunction((name) => {
    if (window.pomvilla.phase !== 'running') {
      return false;
    }
    const stack = [window.pomvilla.dump()];
    while (stack.length) {
      const node = stack.pop();
      if (!node) {
        continue;
      }
      if (node.class === name) {
        return true;
      }
      stack.push(...node.children);
    }
    return false;
  }, className, {timeout, polling: 100});
}

/// CSS pixels of a design point (y up) on a page of the given size (exact fit).
export function cssOf(point, size = {width: 1024, height: 768}, design = DESIGN) {
  return {x: point.x * size.width / design.width, y: (design.height - point.y) * size.height / design.height};
}

/// One finger: down at `from`, through `path`, up at the last point; design points, one animation frame apart.
export async function drag(session, points, size) {
  const {page, cdp} = session;
  const css = points.map((p) => cssOf(p, size));
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{...css[0], id: 1}]});
  await frame();
  for (const p of css.slice(1)) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{...p, id: 1}]});
    await frame();
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await frame();
}

export async function tap(session, point, size) {
  await drag(session, [point], size);
}

/// Console lines of type error (a page that works writes none).
export function consoleErrors(lines) {
  return lines.filter((l) => l.type === 'error').map((l) => l.text);
}

/// The audio calls recorded so far.
export async function audioLog(page) {
  return page.evaluate(() => window.pomvilla.audioLog.slice());
}

/// Waits until the match board is open for a turn; returns the card in play and its twin on the board.
export async function nextTurn(page) {
  const handle = await page.waitForFunction(() => {
    const game = window.pomvilla.dump().children[0];
    if (!game || game.class !== 'MatchCard') {
      return null;
    }
    const home = game.children.find((c) => c.file === 'Button_Home.png');
    if (!home || home.op !== 255) {
      return null;
    }
    const held = game.children.filter((c) => c.z === 5 && c.x === 512 && c.y === 130).pop();
    const twin = held && game.children.find((c) => c.z === 1 && c.tag === held.tag);
    return held && twin ? {held: {x: held.x, y: held.y, tag: held.tag}, twin: {x: twin.x, y: twin.y}} : null;
  }, null, {timeout: 30000, polling: 50});
  return handle.jsonValue();
}
