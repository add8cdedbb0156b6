// The page as a player meets it: two fingers driving, the menu drawn, and what happens when
// the page cannot run the game (no WebGL 2, a script that is not there).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedBrowser, newContext, openPage, runScript, fingers, pose, toViewport, viewport, journeyLimit } from './support.mjs';

const held = servedBrowser();

test('two fingers at once: gas held while the right arrow turns the car', { timeout: journeyLimit }, async () => {
  const context = await newContext(held.browser);
  const page = await openPage(context);
  await page.goto(`${held.server.address}index.html?script=web_two_fingers.txt`);
  const before = pose(await page.waitForLine(/^pose PlayerCar/));
  const touch = await fingers(page);
  // Layout 0: gas at the bottom right, the right arrow at the bottom left (1280x720 reference).
  const gas = toViewport(1175, 575);
  const right = toViewport(265, 615);
  await touch.down([{ ...gas, id: 1 }]);
  await touch.down([{ ...gas, id: 1 }, { ...right, id: 2 }]);
  const from = page.lines.length;
  const afterLine = await page.waitForLine(/^pose PlayerCar/, from);
  await touch.up();
  const moved = pose(afterLine);
  const distance = Math.hypot(moved.x - before.x, moved.z - before.z);
  const turned = Math.abs(((moved.yaw - before.yaw + 540) % 360) - 180);
  assert.ok(distance > 3, `the car moved ${distance.toFixed(2)} m (${before.x},${before.z} to ${moved.x},${moved.z})`);
  assert.ok(turned > 10, `the car turned ${turned.toFixed(1)} degrees`);
  assert.equal(await page.waitForLine(/^script (passed|failed)/), 'script passed', page.lines.join('\n'));
  await context.close();
});

test('the main menu is drawn: its title, buttons and the consent panel in colour', { timeout: journeyLimit }, async () => {
  const context = await newContext(held.browser);
  const page = await openPage(context);
  await page.goto(`${held.server.address}index.html?script=web_menu.txt`);
  await page.waitForLine(/^pose Canvas/);
  const png = (await page.screenshot()).toString('base64');
  // Read back in the page: a 2D canvas decodes the picture.
  const look = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const { data: rgba } = ctx.getImageData(0, 0, image.width, image.height);
    const colours = new Set();
    let dark = 0;
    let green = 0;
    for (let i = 0; i < rgba.length; i += 4) {
      const [r, g, b] = [rgba[i], rgba[i + 1], rgba[i + 2]];
      colours.add((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
      if (r + g + b < 30) dark++;
      if (g > 150 && r < 120 && b < 120) green++;
    }
    return { colours: colours.size, darkShare: dark / (rgba.length / 4), greenShare: green / (rgba.length / 4) };
  }, png);
  // The consent panel's shade dims the 3D menu under it: fewer shades than an open screen, far more than a blank one.
  assert.ok(look.colours > 150, `only ${look.colours} colours on the screen`);
  assert.ok(look.darkShare < 0.5, `${(look.darkShare * 100).toFixed(0)} % of the screen is black`);
  // The consent panel's ACCEPT button is green.
  assert.ok(look.greenShare > 0.01, `no green ACCEPT button (${(look.greenShare * 100).toFixed(2)} %)`);
  await context.close();
});

test('the back gesture is the back key: level selection goes back to the main menu', { timeout: journeyLimit }, async () => {
  const context = await newContext(held.browser);
  const page = await openPage(context);
  await page.goto(`${held.server.address}index.html?script=web_back_gesture.txt`);
  await page.waitForLine(/^pose Canvas/);
  await page.evaluate(() => history.back());
  assert.equal(await page.waitForLine(/^script (passed|failed)/), 'script passed', page.lines.join('\n'));
  await context.close();
});

test('a phone held upright is asked to turn; turned, the game shows', async () => {
  const context = await held.browser.newContext({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true, serviceWorkers: 'block' });
  const page = await openPage(context);
  await page.goto(`${held.server.address}index.html`);
  const card = page.locator('#turn');
  await card.waitFor({ state: 'visible' });
  assert.match(await card.innerText(), /Turn your phone/);
  await page.setViewportSize(viewport);
  await card.waitFor({ state: 'hidden' });
  await context.close();
});

test('a script that is not beside the page fails with a message', async () => {
  const context = await newContext(held.browser);
  const page = await openPage(context);
  const end = await runScript(page, held.server.address, 'no_such_script.txt');
  assert.equal(end, 'script failed: no_such_script.txt: not found beside the page (HTTP 404)');
  await context.close();
});

test('a browser without WebGL 2 gets a page that says so', async () => {
  const context = await newContext(held.browser);
  await context.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  const page = await openPage(context);
  await page.goto(`${held.server.address}index.html`);
  const card = page.locator('#nogl');
  await card.waitFor({ state: 'visible' });
  assert.match(await card.innerText(), /cannot run Car Park[\s\S]*WebGL 2/);
  await context.close();
});
