// The browser build's figures against its targets (`make bench-web`): the download, the first
// frame from a warm cache and with the CPU slowed 4x, level 2's frame rate slowed 4x, the wasm
// heap, and the simulation under node against the native build on the same level benchmark.
//   node bench.js BUILD_DIR NATIVE_RODAZ
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { launch, phonePage, serveBuild, waitFor } = require('./browser-kit.js');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const native = process.argv[3] || 'build/release/rodaz';
const rows = [];
let missed = 0;
function row(what, figure, target, met) {
  rows.push([what, figure, target, met === null ? '' : met ? 'met' : 'MISSED']);
  if (met === false) ++missed;
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function download() {
  const files = ['rodaz.wasm', 'rodaz.data', 'rodaz.js', 'rodaz-data.js'];
  let raw = 0, packed = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(buildDir, f));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  row('download (.wasm + data + .js, gzip -9)', `${mb(packed)} (${mb(raw)} unpacked)`, '<= 4 MB', packed <= 4 * 1048576);
}

/// Milliseconds from the start of the page to its first frame, `n` times from a warm cache.
async function firstFrames(browser, site, throttle, n) {
  const page = await phonePage(browser);
  const cdp = await page.createCDPSession();
  await page.goto(site.url, { waitUntil: 'load' }); // fills the caches
  await waitFor(page, () => window.rodaz.firstFrameAt !== null, 'the first frame', 60000);
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker', 30000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const times = [];
  for (let i = 0; i < n; ++i) {
    await page.reload({ waitUntil: 'load' });
    times.push(await waitFor(page, () => window.rodaz.firstFrameAt, 'the first frame', 60000));
  }
  await page.close();
  return times;
}

async function level2Rate(browser, site) {
  const page = await phonePage(browser);
  const cdp = await page.createCDPSession();
  await page.goto(site.url + '?scene=Lvl2', { waitUntil: 'load' });
  await waitFor(page, () => window.rodaz.firstFrameAt !== null, 'the first frame', 60000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Performance.enable');
  await new Promise((r) => setTimeout(r, 2000)); // past the loading and the first waves' start
  // How busy the page's thread is tells the margin left, which the frame rate alone hides once
  // it reaches the display's 60.
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const [frames0, t0] = await page.evaluate(() => [window.rodaz.frames(), performance.now()]);
  const busy0 = await busy();
  await new Promise((r) => setTimeout(r, 10000));
  const [frames1, t1, heap, percent] = await page.evaluate(() => [window.rodaz.frames(), performance.now(),
    window.rodaz.heapBytes(), window.rodaz.resolution()]);
  const busy1 = await busy();
  await page.close();
  return { fps: (frames1 - frames0) / ((t1 - t0) / 1000), heap, busy: (busy1 - busy0) / ((t1 - t0) / 1000), percent };
}

function nodeAgainstNative() {
  const levels = (out) => {
    const m = new Map();
    for (const line of out.split('\n')) {
      const f = line.trim().split(/\s+/);
      if (/^Lvl\d$/.test(f[0]) && f.length >= 5) m.set(f[0], Number(f[3]));
    }
    return m;
  };
  const args = ['bench', '--only', 'levels', '--seconds', '120'];
  const mine = levels(execFileSync(native, args, { encoding: 'utf8' }));
  // TurboFan from the start, as the native code is compiled ahead: the medians are of warm code.
  const theirs = levels(execFileSync('node', ['--no-experimental-fetch', '--no-liftoff',
    path.join(buildDir, 'node', 'rodaz.js'), ...args], { encoding: 'utf8' }));
  const ratios = [];
  for (const [level, ms] of mine) {
    if (!theirs.has(level)) continue;
    ratios.push([level, theirs.get(level) / ms]);
  }
  const worst = ratios.reduce((a, b) => (b[1] > a[1] ? b : a));
  const l2 = ratios.find((r) => r[0] === 'Lvl2');
  row('simulation under node / native, level 2 median frame', `${l2[1].toFixed(2)}x`, '<= 1.5x', l2[1] <= 1.5);
  row('  the same, worst level', `${worst[1].toFixed(2)}x (${worst[0]})`, '<= 1.5x', worst[1] <= 1.5);
  const report = path.join(require('os').tmpdir(), `rodaz-heap-${process.pid}.txt`);
  execFileSync('node', ['--no-experimental-fetch', path.join(__dirname, '..', 'tools', 'node-heap.js'), report,
    path.join(buildDir, 'node', 'rodaz.js'), 'autoplay'], { stdio: 'ignore' });
  const bytes = Number(/wasm heap (\d+) bytes/.exec(fs.readFileSync(report, 'utf8'))[1]);
  fs.rmSync(report, { force: true });
  row('wasm heap, the whole campaign under node', `${(bytes / 1048576).toFixed(0)} MB`, '< 128 MB', bytes < 128 * 1048576);
}

(async () => {
  download();
  nodeAgainstNative();
  const site = await serveBuild(buildDir);
  const browser = await launch();
  try {
    const warm = await firstFrames(browser, site, 1, 5);
    row('first frame, warm cache', `${median(warm).toFixed(0)} ms (median of 5)`, '<= 1500 ms', median(warm) <= 1500);
    const slow = await firstFrames(browser, site, 4, 5);
    row('first frame, warm, CPU 4x slower', `${median(slow).toFixed(0)} ms (median of 5)`, '<= 3000 ms',
      median(slow) <= 3000);
    const l2 = await level2Rate(browser, site);
    row('level 2, CPU 4x slower', `${l2.fps.toFixed(1)} frames a second`, '60', l2.fps >= 58);
    row('  the page\'s thread busy, and the resolution drawn at', `${(l2.busy * 100).toFixed(0)} % of the time, ` +
      `${l2.percent} %`, '', null);
    row('wasm heap, level 2 in the page', `${(l2.heap / 1048576).toFixed(0)} MB`, '< 128 MB', l2.heap < 128 * 1048576);
  } catch (e) {
    row('the page', String(e.message).split('\n')[0], '', false);
  } finally {
    await browser.close();
    await site.close();
  }
  const w = [0, 0, 0].map((_, i) => Math.max(...rows.map((r) => r[i].length)));
  for (const r of rows) console.log(`${r[0].padEnd(w[0])}  ${r[1].padEnd(w[1])}  ${r[2].padEnd(w[2])}  ${r[3]}`);
  console.log(missed === 0 ? 'every target met' : `${missed} target(s) missed`);
})();
