// The page over Web Serial in headless Chromium: a stand-in for navigator.serial, installed before the
// page's scripts, bridges its port to the real tolvarine-sim on a pseudo-terminal, so the page's own Web
// Serial code runs against the same simulated box as the desktop tests.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SerialBridge } from './serial_bridge.mjs';
import { allowDownloads, launchBrowser, serveSite, User, waitForFile } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const standIn = fs.readFileSync(path.join(here, 'serial_stand_in.js'), 'utf8');
const mainCaption = 'Tolvarine Utility Version: 7.04';

// The page with the stand-in bridged to a fresh simulated box.
async function openPage(chromium, site, simArgs, { granted }) {
  const bridge = await SerialBridge.start(simArgs);
  const page = await chromium.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.evaluateOnNewDocument(`(${standIn})(${JSON.stringify({ bridgeUrl: bridge.url, granted })})`);
  await page.goto(`${site.url}index.html`);
  const user = new User(page);
  await user.waitForWindow(mainCaption, 15000);
  return { bridge, page, user, errors };
}

async function checkDevice(user, port) {
  await user.click('Check Device');
  await user.waitForMessage(` Found device on ${port}`);
  await user.page.waitForFunction(() => document.querySelector('.window').getAttribute('aria-busy') === 'false');
}

// Runs Update Firmware through its warning; answers the bar's values seen until the result shows.
async function runUpdate(user, { whileWriting } = {}) {
  await user.click('Update Firmware');
  await user.waitForWindow('Firmware Update');
  await user.click('OK');
  const seen = [];
  for (;;) {
    const top = await user.top();
    if (top.caption !== mainCaption && top.caption !== 'Firmware Update') break;
    if (top.caption === mainCaption && await user.idle() && seen.length) break;
    const bar = await user.page.evaluate(() => {
      const progress = document.querySelector('.window progress');
      return progress && !progress.hidden ? progress.value : null;
    });
    if (bar > 0 && bar !== seen.at(-1)) {
      seen.push(bar);
      await whileWriting?.(bar);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return seen;
}

describe('the page over Web Serial', () => {
  let site;
  let chromium;

  before(async () => {
    site = await serveSite();
    chromium = await launchBrowser();
  });

  after(async () => {
    await chromium?.close();
    site?.close();
  });

  describe('with a box on the port', () => {
    let session;

    before(async () => {
      session = await openPage(chromium, site, ['--firmware-version', '703'], { granted: false });
    });

    after(async () => {
      await session?.bridge.stop();
      assert.deepEqual(session?.errors, []);
    });

    test('Check Device asks for a port in the chooser when none is granted, then probes the granted one',
         async () => {
      await checkDevice(session.user, 'Chosen port');
      const messages = await session.user.messages();
      assert.ok(messages.includes(' No COM port available.'), messages.join('\n'));
      assert.ok(messages.includes(' Device Firmware Version = 703'), messages.join('\n'));
      // Granted now: the next search finds it in the list.
      await checkDevice(session.user, 'Port 1');
    });

    test('Settings: a change and OK write it to the box, which keeps it', async () => {
      const { user, page } = session;
      const callerIdTicked = () => page.evaluate(() => [...document.querySelectorAll('label.checkbox')]
        .find((l) => l.textContent === 'Caller ID').querySelector('input').checked);
      await user.click('Setting');
      await user.waitForWindow('Set Tolvarine Parameters');
      assert.equal(await callerIdTicked(), true);
      await user.toggle('Caller ID');
      await user.click('OK');
      await user.waitForMessage(' Set parameters successfully');
      assert.ok((await user.messages()).includes(' Set Caller ID to FALSE'));
      await user.click('Setting');
      await user.waitForWindow('Set Tolvarine Parameters');
      assert.equal(await callerIdTicked(), false);
      await user.click('Cancel');
      await user.waitForWindow(mainCaption);
    });

    test('Update Firmware at real time, with progress, ends verified and the box runs 7.04', async () => {
      const { user, page } = session;
      const started = Date.now();
      const seen = await runUpdate(user);
      const seconds = (Date.now() - started) / 1000;
      console.log(`# a full update in the browser over the stand-in: ${seconds.toFixed(1)} s`);
      assert.ok(seen.length >= 5, `the bar showed ${seen}`);
      assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
      await page.keyboard.press('Enter');
      await user.waitForWindow(mainCaption);
      const messages = await user.messages();
      assert.ok(messages.includes(' Verify flash ..........'), messages.join('\n'));
      assert.ok(messages.includes(' Success '), messages.join('\n'));
      await checkDevice(user, 'Port 1');
      assert.equal((await user.messages()).filter((l) => l === ' Device Firmware Version = 704').length, 1);
    });

    test('Debug Trace offers "Tolvarine.trace" with the bytes it logged', async () => {
      const { user, page } = session;
      const downloads = await allowDownloads(page);
      await user.click('Debug Trace');
      await user.waitForWindow('Debug Trace');
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await user.click('OK');
      const pattern = /^ Log (\d+) bytes of Trace$/;
      await page.waitForFunction((source) => [...document.querySelector('.window .listbox').children]
        .some((line) => new RegExp(source).test(line.textContent)), { polling: 50 }, pattern.source);
      const logged = Number((await user.messages()).find((line) => pattern.test(line)).match(pattern)[1]);
      const file = await waitForFile(path.join(downloads, 'Tolvarine.trace'));
      assert.ok(logged > 0);
      assert.ok(file.length > logged, `${file.length} bytes in the file, ${logged} logged`);
    });
  });

  test('a box pulled out mid-update: the update fails and the window takes commands again', async () => {
    const session = await openPage(chromium, site, [], { granted: true });
    try {
      const { user, bridge } = session;
      await checkDevice(user, 'Port 1');
      let pulled = false;
      await runUpdate(user, {
        whileWriting: (done) => {
          if (!pulled && done >= 20) {
            pulled = true;
            bridge.pullOut();
          }
        },
      });
      assert.ok(pulled);
      const top = await user.top();
      assert.equal(top.caption, 'Firmware Update Result');
      assert.match(top.text, /Update failed\. Please unplug the device and try again\./);
      await user.page.keyboard.press('Enter');
      await user.waitForWindow(mainCaption);
      assert.ok(await user.idle());
      assert.ok((await user.messages()).includes(' Write COMM port error !!!!'));
      assert.deepEqual(session.errors, []);
    } finally {
      await session.bridge.stop();
    }
  });

  test('a browser without Web Serial gets a sentence naming the browsers that have it', async () => {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serial; });
    await page.goto(`${site.url}index.html`);
    await page.waitForSelector('#unsupported:not([hidden])');
    const sentence = await page.$eval('#unsupported', (p) => p.textContent.replace(/\s+/g, ' '));
    assert.match(sentence, /Chrome, Edge and Opera/);
    assert.equal(await page.$$eval('.window', (windows) => windows.length), 0);
    await page.close();
  });
});
