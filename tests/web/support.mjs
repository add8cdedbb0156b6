// What the browser tests share: the bundle served on 127.0.0.1 (with the scripts of player
// actions beside it), Debian's Chromium driven through playwright-core, and waiting on the
// game's console lines (never on time).
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { before, after } from 'node:test';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const dist = process.env.CARPARK_WEB_DIST || path.join(root, 'build-web/dist');

// The viewport is half the game's reference size: the UI maps to it exactly and SwiftShader
// has a quarter of the pixels to fill.
export const viewport = { width: 640, height: 360 };
export const toViewport = (x, y) => ({ x: (x * viewport.width) / 1280, y: (y * viewport.height) / 720 });

// A whole journey in software rendering may take a while on a loaded machine: the limit only
// stops a hung run, nothing is timed.
export const journeyLimit = 240_000;

function findChromium() {
  if (process.env.CARPARK_CHROMIUM) return process.env.CARPARK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found on PATH (set CARPARK_CHROMIUM to its path)');
}

// `also`: more folders whose files are served beside the page.
export async function serve(also = []) {
  if (!existsSync(path.join(dist, 'carpark.wasm'))) {
    throw new Error(`${dist} holds no browser build: run scripts/web/build (./test does)`);
  }
  const server = spawn('python3', [path.join(root, 'scripts/web/serve.py'), dist, '--port', '0',
    '--also', path.join(here, 'scripts'), '--also', path.join(root, 'tests/scripts'), ...also.flatMap((d) => ['--also', d])], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (exit ${code})`)));
  });
  return { address, close: () => server.kill() };
}

export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// A page that records the game's console lines and can wait for one.
export async function openPage(context) {
  const page = await context.newPage();
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of [...waiters]) {
      if (w.test(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(text);
      }
    }
  });
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  // Resolves with the first line (already seen or to come) that matches.
  page.waitForLine = (pattern, from = 0) => {
    const seen = lines.slice(from).find((l) => pattern.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve) => waiters.push({ test: (l) => pattern.test(l), resolve }));
  };
  page.lines = lines;
  return page;
}

export async function newContext(browser) {
  return browser.newContext({ viewport, hasTouch: true, serviceWorkers: 'block' });
}

// Runs ?script=NAME and resolves with the closing line ("script passed" or "script failed: ...").
export async function runScript(page, address, name, extra = '') {
  const from = page.lines.length;
  await page.goto(`${address}index.html?script=${name}${extra}`);
  return page.waitForLine(/^script (passed|failed)/, from);
}

// The fingers of a phone: CDP touch events with several points at once.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    down: (points) => send('touchStart', points),
    move: (points) => send('touchMove', points),
    up: () => send('touchEnd', []),
    tap: async (point) => {
      await send('touchStart', [point]);
      await send('touchEnd', []);
    },
  };
}

// Parses "pose PATH X Y Z YAW SPEED".
export function pose(line) {
  const f = line.trim().split(/\s+/);
  const n = f.slice(-5).map(Number);
  return { x: n[0], y: n[1], z: n[2], yaw: n[3], speed: n[4] };
}

// One server and one browser for a test file: started before its first test, stopped after
// its last. Their handles are the object's `server` and `browser`.
export function servedBrowser(also = []) {
  const held = {};
  before(async () => {
    held.server = await serve(also);
    held.browser = await launch();
  });
  after(async () => {
    await held.browser?.close();
    held.server?.close();
  });
  return held;
}
