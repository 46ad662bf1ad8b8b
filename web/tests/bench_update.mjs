// node bench_update.mjs: the page's time to first paint and to its main window and the bytes fetched before
// that window shows, a full firmware update's wall time in the browser (over the Web Serial stand-in) and
// from the desktop command line, each against a fresh tolvarine-sim box with older firmware, and in the demo
// page against its own box, one after the other in one run; and, from the browser's update, the page's own
// turnaround: the host time from the last byte of a reply to the next frame written, per kind of frame
// (index.html?timing). A benchmark, not a test: it prints what it measured. TOLVARINE_CLI names
// tolvarine-cli (default: the plain build's).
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

// The frames by their first bytes (the boot loader's by their command, the firmware's by their letter).
const frameNames = {
  '01 e0 fc 01 00': 'LinkCheck', '01 e0 fc 02 aa 55': 'BootHandshake/Sync', '01 e0 fc 05 fe 95 27 95': 'BootKick',
  '01 e0 fc 06 0f 40 42 0f': 'SetBaud1M', '01 e0 fc 09 01 00 80 f4': 'RebootWrite', '01 e0 fc ff f4 02 00 0c': 'FlashStatusRead',
  '01 e0 fc ff f4 03 00 0d': 'FlashStatusClear', '01 e0 fc ff f4 06 00 0f': 'FlashErase',
  '01 e0 fc ff f4 05 10 07': 'FlashWriteBlock', '01 e0 fc ff f4 05 00 09': 'FlashReadBlock',
  '01 e0 fc 09 10 00 00 00': 'FlashCrc', '2f 76': 'GetVersion',
};
const frameName = (kind) => frameNames[kind] ?? Object.entries(frameNames).find(([k]) => kind.startsWith(k))?.[1] ?? kind;

async function browserUpdateSeconds(chromium, site) {
  const bridge = await SerialBridge.start(simArgs);
  const page = await chromium.browser.newPage();
  await page.evaluateOnNewDocument(`(${standIn})(${JSON.stringify({ bridgeUrl: bridge.url, granted: true })})`);
  await page.goto(`${site.url}index.html?timing`);
  const user = new User(page);
  await user.waitForWindow(mainCaption);
  // As the command line does: Check Device, then the update (whose own check counts in both).
  const started = Date.now();
  await user.click('Update Firmware').catch(async () => {
    await user.click('Check Device');
    await user.waitForMessage(' Found device on Port 1');
    await user.waitForCommandEnd();
    await user.click('Update Firmware');
  });
  await user.waitForWindow('Firmware Update');
  await user.click('OK');
  await user.waitForWindow('Firmware Update Result', { timeoutMs: 120000 });
  const seconds = (Date.now() - started) / 1000;
  const turnaround = await page.evaluate(() => window.tolvarine.serialTimings?.summary() ?? {});
  await page.close();
  await bridge.stop();
  return { seconds, turnaround };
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
  await user.waitForCommandEnd();
  await user.click('Update Firmware');
  await user.waitForWindow('Firmware Update');
  await user.click('OK');
  await user.waitForWindow('Firmware Update Result', { timeoutMs: 120000 });
  const seconds = (Date.now() - started) / 1000;
  await page.close();
  return seconds;
}

// A first visit (a context of its own: nothing cached): its paint, its main window, and the bytes that came
// before the main window showed; on loopback, or on a slow line (1.5 Mbit/s down, 40 ms each way).
async function firstPaint(chromium, site, { slowLine = false } = {}) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  if (slowLine) await page.emulateNetworkConditions({ download: 1.5e6 / 8, upload: 750e3 / 8, latency: 40 });
  // The instant the first window is put on the page.
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((changes, observer) => {
      if (!document.querySelector('.window')) return;
      globalThis.mainWindowAt = performance.now();
      observer.disconnect();
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(`${site.url}index.html?demo`);
  await new User(page).waitForWindow(mainCaption);
  const times = await page.evaluate(() => {
    const window = globalThis.mainWindowAt;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return {
      paint: performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint')?.startTime,
      window,
      bytes: entries.filter((e) => e.responseEnd <= window).reduce((sum, e) => sum + e.encodedBodySize, 0),
    };
  });
  await context.close();
  return times;
}

const site = await serveSite();
const chromium = await launchBrowser();
try {
  const wasm = fs.statSync(path.join(process.env.TOLVARINE_WEB_SITE ?? '', 'tolvarine-web.wasm')).size;
  console.log(`module: ${wasm} bytes`);
  for (const slowLine of [false, true]) {
    const paint = await firstPaint(chromium, site, { slowLine });
    console.log(`${slowLine ? 'on a 1.5 Mbit/s line' : 'on loopback'}: first contentful paint ` +
                `${paint.paint === undefined ? 'not reported' : `${paint.paint.toFixed(0)} ms`}; main window up by ${paint.window.toFixed(0)} ms, ` +
                `${paint.bytes} bytes fetched before it showed`);
  }
  const desktop = await desktopUpdateSeconds();
  const { seconds: browser, turnaround } = await browserUpdateSeconds(chromium, site);
  const demo = await demoUpdateSeconds(chromium, site);
  const percent = (seconds) => `${((seconds / desktop - 1) * 100).toFixed(1)} %`;
  console.log(`full update: desktop command line ${desktop.toFixed(2)} s, browser over the stand-in ` +
              `${browser.toFixed(2)} s (${percent(browser)}), browser against the demo's box ${demo.toFixed(2)} s ` +
              `(${percent(demo)})`);
  console.log('the page\'s turnaround, last reply byte to the next frame (desktop: 0.08 ms median per block):');
  for (const [kind, { count, medianMs, maxMs }] of Object.entries(turnaround)) {
    console.log(`  ${frameName(kind).padEnd(20)} ${String(count).padStart(5)} frames, median ${medianMs.toFixed(2)} ms, ` +
                `largest ${maxMs.toFixed(2)} ms`);
  }
} finally {
  await chromium.close();
  site.close();
}
