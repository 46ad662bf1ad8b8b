// node bench_update.mjs: the page's time to first paint and to its main window, and a full firmware update's
// wall time in the browser (over the Web Serial stand-in) and from the desktop command line, each against a
// fresh tolvarine-sim box with older firmware, and in the demo page against its own box, one after the other
// in one run. A benchmark, not a test: it
// prints what it measured. TOLVARINE_CLI names tolvarine-cli (default: the plain build's).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SerialBridge } from './serial_bridge.mjs';
import { launchBrowser, serveSite, User } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const cli = process.env.TOLVARINE_CLI ?? path.resolve(here, '../../build/cli/tolvarine-cli');
const standIn = fs.readFileSync(path.join(here, 'serial_stand_in.js'), 'utf8');
const mainCaption = 'Tolvarine Utility Version: 7.04';
const simArgs = ['--firmware-version', '703'];

async function desktopUpdateSeconds() {
  const bridge = await SerialBridge.start(simArgs);
  const started = process.hrtime.bigint();
  const run = spawnSync(cli, ['update', '--yes', '--port', bridge.portPath], { encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  await bridge.stop();
  if (run.status !== 0) throw new Error(`tolvarine-cli update failed:\n${run.stdout}${run.stderr}`);
  return seconds;
}

async function browserUpdateSeconds(chromium, site) {
  const bridge = await SerialBridge.start(simArgs);
  const page = await chromium.browser.newPage();
  await page.evaluateOnNewDocument(`(${standIn})(${JSON.stringify({ bridgeUrl: bridge.url, granted: true })})`);
  await page.goto(`${site.url}index.html`);
  const user = new User(page);
  await user.waitForWindow(mainCaption);
  // As the command line does: Check Device, then the update (whose own check counts in both).
  const started = Date.now();
  await user.click('Update Firmware').catch(async () => {
    await user.click('Check Device');
    await user.waitForMessage(' Found device on Port 1');
    await page.waitForFunction(() => document.querySelector('.window').getAttribute('aria-busy') === 'false');
    await user.click('Update Firmware');
  });
  await user.waitForWindow('Firmware Update');
  await user.click('OK');
  await user.waitForWindow('Firmware Update Result', 120000);
  const seconds = (Date.now() - started) / 1000;
  await page.close();
  await bridge.stop();
  return seconds;
}

// The same update against the demo page's box, in the module: the page's own cost without the stand-in's
// bridge (a WebSocket and a pump process each way).
async function demoUpdateSeconds(chromium, site) {
  const page = await chromium.browser.newPage();
  await page.goto(`${site.url}index.html?demo`);
  const user = new User(page);
  await user.waitForWindow(mainCaption);
  const started = Date.now();
  await user.click('Check Device');
  await user.waitForMessage(' Found device on DEMO');
  await page.waitForFunction(() => document.querySelector('.window').getAttribute('aria-busy') === 'false');
  await user.click('Update Firmware');
  await user.waitForWindow('Firmware Update');
  await user.click('OK');
  await user.waitForWindow('Firmware Update Result', 120000);
  const seconds = (Date.now() - started) / 1000;
  await page.close();
  return seconds;
}

async function firstPaint(chromium, site) {
  const page = await chromium.browser.newPage();
  await page.goto(`${site.url}index.html?demo`);
  await new User(page).waitForWindow(mainCaption);
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint')?.startTime,
    window: performance.now(),
  }));
  await page.close();
  return times;
}

const site = await serveSite();
const chromium = await launchBrowser();
try {
  const wasm = fs.statSync(path.join(process.env.TOLVARINE_WEB_SITE ?? '', 'tolvarine-web.wasm')).size;
  console.log(`module: ${wasm} bytes`);
  const paint = await firstPaint(chromium, site);
  console.log(`first contentful paint: ${paint.paint?.toFixed(0)} ms; main window up by ${paint.window.toFixed(0)} ms`);
  const desktop = await desktopUpdateSeconds();
  const browser = await browserUpdateSeconds(chromium, site);
  const demo = await demoUpdateSeconds(chromium, site);
  const percent = (seconds) => `${((seconds / desktop - 1) * 100).toFixed(1)} %`;
  console.log(`full update: desktop command line ${desktop.toFixed(2)} s, browser over the stand-in ` +
              `${browser.toFixed(2)} s (${percent(browser)}), browser against the demo's box ${demo.toFixed(2)} s ` +
              `(${percent(demo)})`);
} finally {
  await chromium.close();
  site.close();
}
