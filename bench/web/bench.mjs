// Figures of the browser version, one line each (`NAME: MEDIAN UNIT`): what the whole download
// weighs gzipped as a server sends it, the first frame in headless Chromium with a warm cache,
// and the frame time of the driving scene at 1280x720 (SwiftShader) against the native build's
// at the same size, each the median of several runs. Usage: node bench.mjs NATIVE_BINARY
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve, launch, openPage, dist } from '../../tests/web/support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const native = process.argv[2];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const say = (name, value, unit) => console.log(`${name}: ${value} ${unit}`);

// Every file the page fetches, at gzip's default level as web servers use.
const gzipped = readdirSync(dist).reduce((sum, f) => sum + gzipSync(readFileSync(path.join(dist, f)), { level: 6 }).length, 0);
say('web_download_gzipped', (gzipped / 1048576).toFixed(2), 'MiB');

const server = await serve([here]);
const browser = await launch();
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
const page = await openPage(context);
const scriptUrl = (script) => `${server.address}index.html?script=${script}`;

// Warm: the bundle is in the browser's cache (and the worker's) after the first visit.
const firstFrames = [];
for (let run = 0; run <= 5; run++) {
  const from = page.lines.length;
  const start = Date.now();
  await page.goto(scriptUrl('first_frame.txt'));
  await page.waitForLine(/^pose Canvas/, from);
  if (run > 0) firstFrames.push(Date.now() - start);
  await page.waitForLine(/^script (passed|failed)/, from);
}
say('web_first_frame_warm', median(firstFrames), 'ms');

// Milliseconds a frame between the two marks of frames.txt, in the page and natively.
async function pageFrame() {
  const from = page.lines.length;
  await page.goto(scriptUrl('frames.txt'));
  await page.waitForLine(/^pose Canvas/, from);
  const start = Date.now();
  const second = page.lines.length;
  await page.waitForLine(/^pose Canvas/, second);
  return (Date.now() - start) / 300;
}
function nativeFrame() {
  const data = mkdtempSync(path.join(tmpdir(), 'carpark-bench-'));
  return new Promise((resolve, reject) => {
    const game = spawn(native, ['--headless', '--size', '1280x720', '--seed', '7', '--data-dir', data,
      '--script', path.join(here, 'frames.txt')], { stdio: ['ignore', 'pipe', 'ignore'] });
    let text = '';
    let start = 0;
    game.stdout.on('data', (chunk) => {
      text += chunk;
      const marks = text.split('\n').filter((l) => l.startsWith('pose Canvas')).length;
      if (marks >= 1 && !start) start = Date.now();
      if (marks >= 2) resolve((Date.now() - start) / 300);
    });
    game.on('exit', (code) => {
      rmSync(data, { recursive: true, force: true });
      if (code !== 0) reject(new Error(`the native game exited ${code}`));
    });
  });
}
const pageMs = [];
const nativeMs = [];
for (let run = 0; run < 3; run++) {
  pageMs.push(await pageFrame());
  nativeMs.push(await nativeFrame());
}
const web = median(pageMs);
const desk = median(nativeMs);
say('web_drive_frame_1280x720', web.toFixed(1), 'ms');
say('web_drive_fps_1280x720', (1000 / web).toFixed(1), 'fps');
say('native_drive_frame_1280x720_same_runs', desk.toFixed(1), 'ms');
say('web_to_native_frame_ratio', (web / desk).toFixed(2), 'x');
await browser.close();
server.close();
