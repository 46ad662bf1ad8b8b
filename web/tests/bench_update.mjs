// node bench_update.mjs: the page's time to first paint and to its main window and the bytes fetched before
// that window shows; how long the page's sleep of 1 ms lasts; a full firmware update's wall time in the
// browser (over the Web Serial stand-in) and from the desktop command line, each against a fresh
// tolvarine-sim box with older firmware, and in the demo page against its own box, in front and behind
// another tab, one after the other in one run; and, from the browser's update, the page's own turnaround:
// the host time from the last byte of a reply to the next frame written, per kind of frame
// (index.html?timing). A benchmark, not a test: it prints what it measured. TOLVARINE_CLI names
// tolvarine-cli (default: the plain build's).
//
// tolvarine-sim hands the box's bytes to its terminal up to 5 ms before they would be off the wire
// (--send-ahead), so that a busy machine does not tear its replies apart; the demo's box, in the page,
// hands each byte at its instant. The demo is therefore set beside the command line against a box that
// does the same (--send-ahead 0) as well as beside the usual one.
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

async function desktopUpdateSeconds(extraSimArgs = []) {
  const bridge = await SerialBridge.start([...simArgs, ...extraSimArgs]);
  const started = process.hrtime.bigint();
  const run = spawnSync(cli, ['update', '--yes', '--port', bridge.portPath], { encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  await bridge.stop();
  if (run.status !== 0) throw new Error(`tolvarine-cli update failed:\n${run.stdout}${run.stderr}`);
  return seconds;
}

// The frames by their first bytes (the boot loader's by their command, the firmware's by their letter).
const frameNames = {
  '01 e0 fc 01 00': 'LinkCheck', '01 e0 fc 02 aa 55': 'BootHandshake/Sync',
  '01 e0 fc 05 fe 95 27 95': 'BootKick', '01 e0 fc 06 0f 40 42 0f': 'SetBaud1M',
  '01 e0 fc 09 01 00 80 f4': 'RebootWrite', '01 e0 fc ff f4 02 00 0c': 'FlashStatusRead',
  '01 e0 fc ff f4 03 00 0d': 'FlashStatusClear', '01 e0 fc ff f4 06 00 0f': 'FlashErase',
  '01 e0 fc ff f4 05 10 07': 'FlashWriteBlock', '01 e0 fc ff f4 05 00 09': 'FlashReadBlock',
  '01 e0 fc 09 10 00 00 00': 'FlashCrc', '2f 76': 'GetVersion',
};
const frameName = (kind) => frameNames[kind]
  ?? Object.entries(frameNames).find(([k]) => kind.startsWith(k))?.[1] ?? kind;

async function browserUpdateSeconds(chromium, site) {
  const bridge = await SerialBridge.start(simArgs);
  const page = await chromium.browser.newPage();
  const standInOptions = JSON.stringify({ bridgeUrl: bridge.url, granted: true });
  await page.evaluateOnNewDocument(`(${standIn})(${standInOptions})`);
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
  const { turnaround, portCallMs } = await page.evaluate(() => ({
    turnaround: window.tolvarine.serialTimings.summary(),
    portCallMs: window.tolvarine.serialTimings.portCallMs,
  }));
  await page.close();
  await bridge.stop();
  return { seconds, turnaround, portCallSeconds: portCallMs / 1000 };
}

// The same update against the demo page's box, in the module: the page's own cost without the stand-in's
// bridge (a WebSocket and a pump process each way). `behind`: from just after the click on the warning's OK,
// another tab is in front, so that the page is hidden (in a browser that throttles hidden pages as a user's
// does);
// the page notes the instant its result shows, as a hidden page's polling would be late.
async function demoUpdateSeconds(chromium, site, { behind = false } = {}) {
  const page = await chromium.browser.newPage();
  await page.goto(`${site.url}index.html?demo`);
  const user = new User(page);
  await user.waitForWindow(mainCaption);
  await page.evaluate(() => {
    new MutationObserver((changes, observer) => {
      const top = [...document.querySelectorAll('.window')].at(-1);
      if (top?.querySelector('.caption').textContent !== 'Firmware Update Result') return;
      globalThis.resultAt = performance.now();
      observer.disconnect();
    }).observe(document.getElementById('desktop'), { childList: true });
  });
  const started = await page.evaluate(() => performance.now());
  await user.click('Check Device');
  await user.waitForMessage(' Found device on DEMO');
  await user.waitForCommandEnd();
  await user.click('Update Firmware');
  await user.waitForWindow('Firmware Update');
  await user.click('OK');
  const front = behind ? await chromium.browser.newPage() : null;
  await page.waitForFunction(() => globalThis.resultAt !== undefined,
                             { timeout: 600000, polling: 'mutation' });
  const { seconds, hidden } = await page.evaluate((from) => ({
    seconds: (globalThis.resultAt - from) / 1000,
    hidden: document.visibilityState === 'hidden',
  }), started);
  if (behind && !hidden) throw new Error('the page was not hidden behind the other tab');
  await front?.close();
  await page.close();
  return seconds;
}

// The page's sleep of 1 ms, a thousand in a row as the module's waits come, beside a plain timer's.
async function sleepOfOneMs(chromium, site) {
  const page = await chromium.browser.newPage();
  await page.goto(`${site.url}index.html?demo`);
  await new User(page).waitForWindow(mainCaption);
  const figures = await page.evaluate(async () => {
    const lengths = async (sleep) => {
      const taken = [];
      for (let i = 0; i < 1000; i++) {
        const at = performance.now();
        await sleep();
        taken.push(performance.now() - at);
      }
      taken.sort((a, b) => a - b);
      return { medianMs: taken[taken.length >> 1], maxMs: taken.at(-1) };
    };
    return { page: await lengths(() => window.tolvarine.timers.sleep(1)),
             setTimeout: await lengths(() => new Promise((resolve) => setTimeout(resolve, 1))) };
  });
  await page.close();
  return figures;
}

// A first visit (a context of its own: nothing cached): its paint, its main window, and the bytes that came
// before the main window showed; the instant the firmware image was in place, and the bytes the server sent
// in all once the service worker had filled its cache; on loopback, or on a slow line (1.5 Mbit/s down,
// 40 ms each way).
async function firstPaint(chromium, site, { slowLine = false } = {}) {
  const sentBefore = site.bytesSent;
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
  const times = await page.evaluate(async () => {
    const window = globalThis.mainWindowAt;
    const entries = [...performance.getEntriesByType('navigation'),
                     ...performance.getEntriesByType('resource')];
    // The paint is told a frame after the window is on the page; a browser that tells none, never.
    const paint = await new Promise((resolve) => {
      new PerformanceObserver((list) => {
        const contentful = list.getEntries().find((e) => e.name === 'first-contentful-paint');
        if (contentful) resolve(contentful.startTime);
      }).observe({ type: 'paint', buffered: true });
      setTimeout(resolve, 2000);
    });
    return {
      paint,
      window,
      bytes: entries.filter((e) => e.responseEnd <= window).reduce((sum, e) => sum + e.encodedBodySize, 0),
    };
  });
  times.imageAt = await page.evaluate(async () => {
    await window.tolvarine.image.taken;
    return performance.now();
  });
  await page.evaluate(() => navigator.serviceWorker.ready);
  times.visitBytes = site.bytesSent - sentBefore;
  await context.close();
  return times;
}

// Served cross-origin isolated, so that the page's clock (performance.now) tells time to 5 µs, not 100 µs.
const site = await serveSite({ headers: { 'cross-origin-opener-policy': 'same-origin',
                                          'cross-origin-embedder-policy': 'require-corp' } });
const chromium = await launchBrowser();
const usersChromium = await launchBrowser({ asUsersBrowser: true });
try {
  const wasm = fs.statSync(path.join(process.env.TOLVARINE_WEB_SITE ?? '', 'tolvarine-web.wasm')).size;
  console.log(`module: ${wasm} bytes`);
  for (const slowLine of [false, true]) {
    const paint = await firstPaint(chromium, site, { slowLine });
    const painted = paint.paint === undefined ? 'not reported' : `${paint.paint.toFixed(0)} ms`;
    console.log(`${slowLine ? 'on a 1.5 Mbit/s line' : 'on loopback'}: first contentful paint ` +
                `${painted}; main window up by ${paint.window.toFixed(0)} ms, ` +
                `${paint.bytes} bytes fetched before it showed; the firmware image in place by ` +
                `${paint.imageAt.toFixed(0)} ms; ${paint.visitBytes} bytes sent by the server in all`);
  }
  const sleeps = await sleepOfOneMs(chromium, site);
  const ms = (value) => `${value.toFixed(2)} ms`;
  console.log(`a sleep of 1 ms, 1000 in a row: the page's median ${ms(sleeps.page.medianMs)}, largest ` +
              `${ms(sleeps.page.maxMs)} (a plain setTimeout's: median ${ms(sleeps.setTimeout.medianMs)}, ` +
              `largest ${ms(sleeps.setTimeout.maxMs)})`);
  const desktop = await desktopUpdateSeconds();
  const desktopBytesOnTime = await desktopUpdateSeconds(['--send-ahead', '0']);
  const { seconds: browser, turnaround, portCallSeconds } = await browserUpdateSeconds(chromium, site);
  const demo = await demoUpdateSeconds(chromium, site);
  const demoBehind = await demoUpdateSeconds(usersChromium, site, { behind: true });
  const s = (seconds) => `${seconds.toFixed(2)} s`;
  const percent = (seconds, against = desktop) => `${((seconds / against - 1) * 100).toFixed(1)} %`;
  console.log(`full update: desktop command line ${s(desktop)} (${s(desktopBytesOnTime)} with the box's ` +
              'bytes at their instants)');
  console.log(`  browser over the stand-in ${s(browser)} (${percent(browser)}); ${s(portCallSeconds)} ` +
              'of it in the stand-in\'s opening and closing of the port, a process each, which leave ' +
              `${percent(browser - portCallSeconds)}`);
  console.log(`  browser against the demo's box ${s(demo)} (${percent(demo)}; ` +
              `${percent(demo, desktopBytesOnTime)} against the box with its bytes at their instants)`);
  console.log(`  the demo behind another tab ${s(demoBehind)} (${percent(demoBehind, demo)} against in ` +
              'front)');
  console.log('the page\'s turnaround, last reply byte to the next frame ' +
              '(desktop: 0.08 ms median per block):');
  for (const [kind, { count, medianMs, maxMs }] of Object.entries(turnaround)) {
    console.log(`  ${frameName(kind).padEnd(20)} ${String(count).padStart(5)} frames, ` +
                `median ${medianMs.toFixed(2)} ms, largest ${maxMs.toFixed(2)} ms`);
  }
} finally {
  await usersChromium.close();
  await chromium.close();
  site.close();
}
