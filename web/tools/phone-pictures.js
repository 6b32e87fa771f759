// The README's pictures of the browser build: the main menu, a fight and the pause menu, taken in
// headless Chromium on a phone's screen (844 x 390 CSS pixels, 3 device pixels each).
//   node phone-pictures.js BUILD_DIR OUT_DIR
'use strict';
const path = require('path');
const { launch, phonePage, serveBuild, waitFor } = require('../tests/browser-kit.js');

const [buildDir = 'build/web', outDir = 'docs'] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function reach(page, match) {
  for (let i = 0; i < 200; ++i) {
    const pic = await page.evaluate(() => window.rodaz.picture());
    const e = pic && pic.elements.find((x) => x.reachable && match(x));
    if (e) return { x: e.x + e.width / 2, y: e.y + e.height / 2 };
    await sleep(100);
  }
  throw new Error('not found');
}

(async () => {
  const site = await serveBuild(path.resolve(buildDir));
  const browser = await launch();
  try {
    const page = await phonePage(browser);
    await page.goto(site.url, { waitUntil: 'load' });
    await waitFor(page, () => window.rodaz.firstFrameAt !== null, 'the first frame');
    await sleep(1000);
    await page.screenshot({ path: path.join(outDir, 'phone-main-menu.png') });

    // Level 2's crowd: the tour skipped, the stick pushed towards the foes until she is among
    // them, then Strike tapped by a second finger; the picture is taken as she swings.
    await page.goto(site.url + '?scene=Lvl2', { waitUntil: 'load' });
    await waitFor(page, () => window.rodaz.firstFrameAt !== null, 'the first frame');
    const skip = await reach(page, (e) => e.label === 'Skip');
    await page.touchscreen.tap(skip.x, skip.y);
    const stick = await reach(page, (e) => e.kind === 'stick');
    const strike = await reach(page, (e) => e.action === 'strike');
    const cdp = await page.createCDPSession();
    const nearest = () => page.evaluate(() => {
      const figures = window.rodaz.picture().figures.filter((f) => f.kind === 'character');
      const her = figures.find((f) => f.look === 'Player');
      let best = null;
      for (const f of figures) {
        if (f === her) continue;
        const dx = f.world[0] - her.world[0], dz = f.world[2] - her.world[2], d = Math.hypot(dx, dz);
        if (!best || d < best.distance) best = { distance: d, dx: dx / d, dz: dz / d };
      }
      return { state: her.state, ...(best || { distance: Infinity, dx: 0, dz: 1 }) };
    });
    // The thumb steers the stick towards the nearest foe (the camera looks along +z); the first
    // dialogue is tapped through on the way.
    const thumb = { x: stick.x, y: stick.y, id: 1 };
    let holding = false;
    for (let i = 0; i < 300; ++i) {
      const pic = await page.evaluate(() => window.rodaz.picture());
      if (pic.dialogue) {
        if (holding) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        holding = false;
        await page.touchscreen.tap(pic.width / 2, pic.height * 0.85);
        await sleep(400);
        continue;
      }
      const foe = await nearest();
      if (foe.distance < 1.6) break;
      if (!holding) {
        if (!pic.elements.some((e) => e.reachable && e.kind === 'stick')) { await sleep(100); continue; }
        Object.assign(thumb, { x: stick.x, y: stick.y });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb] });
        holding = true;
      }
      Object.assign(thumb, { x: stick.x + foe.dx * 45, y: stick.y - foe.dz * 45 });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [thumb] });
      await sleep(100);
    }
    let shot = false;
    for (let i = 0; i < 20 && !shot; ++i) {
      const finger = { x: strike.x, y: strike.y, id: 2 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb, finger] });
      await sleep(60);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
      for (let k = 0; k < 6 && !shot; ++k) {
        await sleep(50);
        if (i >= 3 && /Attack/.test((await nearest()).state)) {
          await page.screenshot({ path: path.join(outDir, 'phone-fight.png') });
          shot = true;
        }
      }
    }
    if (!shot) await page.screenshot({ path: path.join(outDir, 'phone-fight.png') });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [thumb] });

    const pause = await reach(page, (e) => e.label === 'II');
    await page.touchscreen.tap(pause.x, pause.y);
    await reach(page, (e) => e.label === 'Resume');
    await sleep(500);
    await page.screenshot({ path: path.join(outDir, 'phone-pause.png') });
  } finally {
    await browser.close();
    await site.close();
  }
})();
