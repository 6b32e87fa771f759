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

    // Level 2's crowd: the tour skipped, the stick pushed towards the foes while she strikes.
    await page.goto(site.url + '?scene=Lvl2', { waitUntil: 'load' });
    await waitFor(page, () => window.rodaz.firstFrameAt !== null, 'the first frame');
    const skip = await reach(page, (e) => e.label === 'Skip');
    await page.touchscreen.tap(skip.x, skip.y);
    const stick = await reach(page, (e) => e.kind === 'stick');
    const strike = await reach(page, (e) => e.action === 'strike');
    const cdp = await page.createCDPSession();
    const thumb = { x: stick.x, y: stick.y, id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb] });
    thumb.y -= 40;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [thumb] });
    for (let i = 0; i < 12; ++i) {
      const finger = { x: strike.x, y: strike.y, id: 2 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb, finger] });
      await sleep(60);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
      await sleep(400);
    }
    await page.screenshot({ path: path.join(outDir, 'phone-fight.png') });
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
