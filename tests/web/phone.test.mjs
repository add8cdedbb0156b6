// Played as on a phone: every step through the menus is a finger on the screen (real touch
// events), from the consent to the driving scene, with pictures of the menu, the garage and the
// driving scene in build-web/shots/. The script only waits for what the fingers bring and marks
// when the next touch is due; in the level the autopilot parks (a finger's timing against a
// page that runs as fast as it can is not repeatable enough for a test).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { servedBrowser, newContext, openPage, runScript, fingers, toViewport, journeyLimit, root } from './support.mjs';

const held = servedBrowser();

// Places on the 1280x720 reference screen.
const at = {
  accept: [800, 530], play: [640, 620], level1: [348, 230], nextCar: [1208, 320], previousCar: [72, 320],
  buy: [700, 646], select: [530, 646], steerLeft: [480, 380], gas: [1175, 575], brake: [1015, 605],
};
const point = (name, id) => ({ ...toViewport(...at[name]), id });

test('fingers through the menus: consent, a level, a car bought, the controls chosen; Level00 won and kept after a reload', { timeout: journeyLimit }, async () => {
  const shots = path.join(root, 'build-web/shots');
  mkdirSync(shots, { recursive: true });
  const context = await newContext(held.browser);
  const page = await openPage(context);
  const touch = await fingers(page);
  let seen = 0;
  const mark = async () => {
    const line = await page.waitForLine(/^pose Canvas|^script (passed|failed)/, seen);
    seen = page.lines.indexOf(line, seen) + 1;
    assert.match(line, /^pose Canvas/, page.lines.join('\n'));
  };
  await page.goto(`${held.server.address}index.html?script=web_phone_journey.txt&seed=7`);
  await mark();
  await page.screenshot({ path: path.join(shots, 'menu.png') });
  await touch.tap(point('accept', 1));
  await touch.tap(point('play', 2));
  await mark();
  await touch.tap(point('level1', 3));
  await mark();
  await page.screenshot({ path: path.join(shots, 'garage.png') });
  await touch.tap(point('nextCar', 4));
  await touch.tap(point('buy', 5));
  await mark();
  await touch.tap(point('previousCar', 6));
  await mark();
  await touch.tap(point('select', 7));
  await mark();
  await touch.tap(point('steerLeft', 10));
  await mark();
  await page.screenshot({ path: path.join(shots, 'driving.png') });
  // Two fingers on the pedal and the wheel's side, then the autopilot parks the car.
  await touch.down([point('gas', 8), point('brake', 9)]);
  await mark();
  await touch.up();
  assert.equal(await page.waitForLine(/^script (passed|failed)/, seen), 'script passed', page.lines.join('\n'));
  await page.evaluate(() => Module.savesKept());
  assert.equal(await runScript(page, held.server.address, 'web_phone_kept.txt'), 'script passed', page.lines.join('\n'));
  await context.close();
});
