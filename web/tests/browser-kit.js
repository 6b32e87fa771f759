// What the browser tests and the web benchmark share: Debian's Chromium found and started with a
// fresh profile, a phone's screen, the build served on the loopback address.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../serve.js');

function requirePuppeteer() {
  const from = [process.env.RODAZ_WEB_NODE_MODULES, path.join(__dirname, '..', '..', 'build', 'web-npm', 'node_modules')];
  for (const dir of from) {
    if (!dir) continue;
    try {
      return require(path.join(dir, 'puppeteer-core'));
    } catch (e) {
      if (e.code !== 'MODULE_NOT_FOUND') throw e;
    }
  }
  throw new Error('puppeteer-core is not installed: make test-web installs it (npm ci in build/web-npm)');
}

/// The browser: $CHROMIUM, else chromium (or chromium-browser) on the PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* not here */ }
    }
  throw new Error('no chromium on the PATH (Debian package chromium), and CHROMIUM is not set');
}

/// Starts headless Chromium drawing WebGL in software, with a profile of its own that is removed
/// at close. `extraArgs` for one test's own switches.
async function launch(extraArgs = []) {
  const puppeteer = requirePuppeteer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rodaz-chromium-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // Nothing may go out: this network reaches no one, and the tests need no one.
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-default-apps', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`,
    ...extraArgs,
  ];
  // Chromium's sandbox refuses to start as root; a normal user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    // The headless mode is named in the switches above, as Chromium takes it.
    executablePath: findChromium(), headless: false, args, defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/// A phone held sideways: 844 x 390 CSS pixels at three device pixels each, touch, mobile.
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/130.0.0.0 Mobile Safari/537.36';

/// A new tab with a phone's screen that records console errors and page errors in `errors`.
async function phonePage(browser, context = null) {
  const page = await (context || browser).newPage();
  await page.setUserAgent(phoneAgent);
  await page.setViewport(phone);
  page.errors = [];
  page.lines = [];
  page.on('console', (m) => {
    page.lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(String(e && e.message || e)));
  return page;
}

/// Serves `dir` on 127.0.0.1; `server.offline = true` makes it drop every request.
async function serveBuild(dir) {
  const state = { offline: false };
  const { server, url } = await serve(dir, { host: '127.0.0.1', port: 0, offline: () => state.offline });
  return {
    url,
    set offline(v) { state.offline = v; },
    get offline() { return state.offline; },
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

/// Waits until `fn` (run in the page) returns something true, or fails naming `what`.
async function waitFor(page, fn, what, timeout = 20000, ...args) {
  try {
    const handle = await page.waitForFunction(fn, { timeout, polling: 50 }, ...args);
    return await handle.jsonValue();
  } catch (e) {
    throw new Error(`waited ${timeout / 1000} s for ${what}: ${e.message.split('\n')[0]}`);
  }
}

/// Runs the named tests in order, each with a fresh state given by `setup`, and prints one line a
/// test and the summary line; the process fails when one did.
async function runTests(tests, { only = null } = {}) {
  let passed = 0, failed = 0;
  for (const [name, fn] of tests) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    try {
      await fn();
      ++passed;
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e && e.stack || e}`);
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0;
}

module.exports = { launch, phone, phonePage, serveBuild, waitFor, runTests, findChromium };
