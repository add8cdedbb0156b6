// Journeys of the browser version through ?script=: the first run, a parked level, and the
// progress it stored after a reload (IndexedDB), and the offline copy after the first visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedBrowser, newContext, openPage, runScript, viewport, journeyLimit } from './support.mjs';

const held = servedBrowser();

test('the first run in the page: splash, consent, links and the play delay', { timeout: journeyLimit }, async () => {
  const context = await newContext(held.browser);
  const page = await openPage(context);
  const end = await runScript(page, held.server.address, 'first_run.txt');
  assert.equal(end, 'script passed', page.lines.join('\n'));
  await context.close();
});

test('Level00 parked with the pedals is won, and its progress is there after a reload', { timeout: journeyLimit }, async () => {
  const context = await newContext(held.browser);
  const page = await openPage(context);
  assert.equal(await runScript(page, held.server.address, 'web_park_level00.txt', '&seed=7'), 'script passed', page.lines.join('\n'));
  // A new load of the page, once the last write is kept: the game starts from IndexedDB.
  await page.evaluate(() => Module.savesKept());
  assert.equal(await runScript(page, held.server.address, 'web_progress_kept.txt'), 'script passed', page.lines.join('\n'));
  await context.close();
});

test('a store the browser kept damaged is moved aside and the game starts', { timeout: journeyLimit }, async () => {
  const context = await newContext(held.browser);
  const page = await openPage(context);
  assert.equal(await runScript(page, held.server.address, 'web_progress_reset.txt'), 'script passed', page.lines.join('\n'));
  // Garbage where the store was, kept in IndexedDB as the game would keep a write.
  await page.evaluate(() => new Promise((resolve, reject) => {
    FS.writeFile('/saves/progress.db', 'not a database '.repeat(200));
    FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }));
  const from = page.lines.length;
  assert.equal(await runScript(page, held.server.address, 'web_progress_reset.txt'), 'script passed', page.lines.join('\n'));
  assert.ok(page.lines.slice(from).some((l) => /progress store .* moved aside/.test(l)), page.lines.slice(from).join('\n'));
  await context.close();
});

test('after the first visit the game starts offline from the worker\'s copy', { timeout: journeyLimit }, async () => {
  const context = await held.browser.newContext({ viewport });
  const page = await openPage(context);
  assert.equal(await runScript(page, held.server.address, 'web_progress_reset.txt'), 'script passed', page.lines.join('\n'));
  // The worker has cached the bundle once it is active and controls the page.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
  // A visit under the worker: it keeps its own copy of the script too.
  assert.equal(await runScript(page, held.server.address, 'web_progress_reset.txt'), 'script passed', page.lines.join('\n'));
  await context.setOffline(true);
  const end = await runScript(page, held.server.address, 'web_progress_reset.txt');
  assert.equal(end, 'script passed', page.lines.join('\n'));
  await context.close();
});
