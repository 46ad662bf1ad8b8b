// The page over Web Serial in headless Chromium: a stand-in for navigator.serial, installed before the
// page's scripts, bridges its port to the real tolvarine-sim on a pseudo-terminal, so the page's own Web
// Serial code runs against the same simulated box as the desktop tests.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SerialBridge } from './serial_bridge.mjs';
import { allowDownloads, launchBrowser, serveSite, User, waitForFile } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const standIn = fs.readFileSync(path.join(here, 'serial_stand_in.js'), 'utf8');
const mainCaption = 'Tolvarine Utility Version: 7.04';
const cli = process.env.TOLVARINE_CLI ?? path.resolve(here, '../../build/cli/tolvarine-cli');
// A box without firmware and without its Bluetooth record: a factory-fresh one, or one an update cut.
const boxWithoutFirmwareOrRecord = ['--bt-record', 'none', '--fault', 'frame=GetVersion,ignore'];

// What the page's port was asked by the page (the stand-in counts it).
const serialCalls = (page) => page.evaluate(() => ({ ...navigator.serial.calls }));

// The update's log from its start to its end, one entry a line, a made-up address's digits left out.
function updateLines(lines) {
  const all = lines.join('\n').split('\n');
  const from = all.indexOf(' Start the programming: ');
  const to = all.indexOf(' Success ');
  assert.ok(from >= 0 && to > from, all.join('\n'));
  return all.slice(from, to + 1).map((line) => line.replace(/^ Use assigned BT address \(\w+\)\. $/,
                                                            ' Use assigned BT address (...). '));
}

// The command line's update of such a box, on a simulated box of its own, with no address kept anywhere.
async function commandLineUpdateLines(simArgs) {
  const bridge = await SerialBridge.start(simArgs);
  const state = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvarine-cli-state-'));
  try {
    const run = spawn(cli, ['update', '--yes', '--port', bridge.portPath], {
      env: { ...process.env, XDG_STATE_HOME: state },
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    let out = '';
    run.stdout.on('data', (data) => { out += data; });
    const [code] = await once(run, 'exit');
    assert.equal(code, 0, out);
    return updateLines(out.split('\n'));
  } finally {
    await bridge.stop();
    fs.rmSync(state, { recursive: true, force: true });
  }
}

// The page with the stand-in bridged to a fresh simulated box.
async function openPage(chromium, site, simArgs, { granted }) {
  const bridge = await SerialBridge.start(simArgs);
  const page = await chromium.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.evaluateOnNewDocument(`(${standIn})(${JSON.stringify({ bridgeUrl: bridge.url, granted })})`);
  await page.goto(`${site.url}index.html`);
  const user = new User(page);
  await user.waitForWindow(mainCaption, { timeoutMs: 15000 });
  return { bridge, page, user, errors };
}

async function checkDevice(user, port) {
  await user.click('Check Device');
  await user.waitForMessage(` Found device on ${port}`);
  await user.waitForCommandEnd();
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
      assert.ok((await user.messagesSince()).includes(' Set Caller ID to FALSE'));
      await user.click('Setting');
      await user.waitForWindow('Set Tolvarine Parameters');
      assert.equal(await callerIdTicked(), false);
      await user.click('Cancel');
      await user.waitForWindow(mainCaption);
    });

    test('Update Firmware at real time, with progress, ends verified and the box runs 7.04', async () => {
      const { user } = session;
      const started = Date.now();
      const updating = await user.noteMoment();
      const seen = await runUpdate(user);
      const seconds = (Date.now() - started) / 1000;
      console.log(`# a full update in the browser over the stand-in: ${seconds.toFixed(1)} s`);
      assert.ok(seen.length >= 5, `the bar showed ${seen}`);
      assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
      await user.press('Enter');
      await user.waitForWindow(mainCaption);
      const messages = await user.messagesSince(updating);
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
      const logged = Number((await user.waitForMessage(pattern)).match(pattern)[1]);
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
      const updating = await user.noteMoment();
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
      await user.press('Enter');
      await user.waitForWindow(mainCaption);
      await user.waitForCommandEnd({ since: updating });
      assert.ok((await user.messagesSince(updating)).includes(' Write COMM port error !!!!'));
      // The retries looked for the box, but never raised the port chooser on their own.
      assert.equal((await serialCalls(user.page)).requestPort, 0);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.bridge.stop();
    }
  });

  test('a box gone right after the update\'s OK: its retries never raise the chooser, fresh as the click is',
       async () => {
    const session = await openPage(chromium, site, [], { granted: true });
    try {
      const { user, bridge, page } = session;
      await checkDevice(user, 'Port 1');
      await user.click('Update Firmware');
      await user.waitForWindow('Firmware Update');
      await user.click('OK');
      bridge.pullOut();
      // Every pass of the update looks for the box again: minutes on a slow machine; only a fault waits
      // longer.
      await user.waitForWindow('Firmware Update Result', { timeoutMs: 300000 });
      assert.match((await user.top()).text, /Update failed\. Please unplug the device and try again\./);
      assert.equal((await serialCalls(page)).requestPort, 0);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.bridge.stop();
    }
  });

  test('a box without firmware or record is updated to a verified image, as the command line updates it',
       async () => {
    const expected = await commandLineUpdateLines(boxWithoutFirmwareOrRecord);
    const session = await openPage(chromium, site, boxWithoutFirmwareOrRecord, { granted: true });
    try {
      const { user, page } = session;
      // A box new to this profile: the address the pulled-out box left on this site is not for it.
      await page.evaluate(() => localStorage.clear());
      await checkDevice(user, 'Port 1');
      assert.ok((await user.messagesSince()).includes(" Can't get device firmware version number !!!"));
      const updating = await user.noteMoment();
      await runUpdate(user);
      assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
      await user.press('Enter');
      await user.waitForWindow(mainCaption);
      assert.deepEqual(updateLines(await user.messagesSince(updating)), expected);
      // Each of the passes' openings was closed before the next one (the stand-in refuses any other order).
      const calls = await serialCalls(page);
      assert.equal(calls.open, calls.close, JSON.stringify(calls));
      assert.equal(calls.requestPort, 0);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.bridge.stop();
    }
  });

  test('the port survives twenty changes of rate there and back and framing errors, '
       + 'the box answering after each', async () => {
    const session = await openPage(chromium, site, [], { granted: true });
    try {
      // The page's serial layer as the module calls it, on a memory of its own.
      const result = await session.page.evaluate(async (cycles) => {
        const { PageSerial } = await import('./serial.js');
        const serial = new PageSerial(navigator.serial, window.tolvarine.timers);
        serial.memory = new WebAssembly.Memory({ initial: 1 });
        const memory = new Uint8Array(serial.memory.buffer);
        const port = serial.imports((call) => call);
        const name = new TextEncoder().encode('Port 1');
        memory.set(name, 0);
        memory.set([0x2f, 0x76], 16);  // the firmware's version query
        await port.list();
        const handle = await port.open(0, name.length, 115200);
        const replies = [];
        for (let cycle = 0; cycle < cycles; cycle++) {
          const there = await port.reopen(handle, 1000000);
          const back = await port.reopen(handle, 115200);
          // Every other time, a framing error as the line changes rate: reading goes on, the port stays.
          if (cycle % 2) navigator.serial.lineError();
          await port.write(handle, 16, 2, 1000);
          replies.push({ there, back, read: await port.read(handle, 64, 33, 2000, 0) });
        }
        await port.close(handle);
        return { replies, calls: { ...navigator.serial.calls } };
      }, 20);
      assert.equal(result.replies.length, 20);
      for (const [cycle, reply] of result.replies.entries()) {
        assert.deepEqual(reply, { there: 0, back: 0, read: 33 }, `cycle ${cycle + 1}`);
      }
      assert.deepEqual(result.calls, { open: 41, close: 41, requestPort: 0 });
      assert.deepEqual(session.errors, []);
    } finally {
      await session.bridge.stop();
    }
  });

  test('an update cut after the erase and the page closed: the next visit gives the box its own address back',
       async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvarine-profile-'));
    const keptText = (page) => page.evaluate(() => localStorage.getItem('tolvarine.bt-address'));
    try {
      // The first visit: the box's address is read, the erase begins, the box is pulled out and the page
      // left.
      let browser = await launchBrowser({ profile });
      let session = await openPage(browser, site, [], { granted: true });
      const asked = [];
      session.page.on('dialog', (dialog) => {
        asked.push(dialog.type());
        dialog.accept();
      });
      await checkDevice(session.user, 'Port 1');
      await session.user.click('Update Firmware');
      await session.user.waitForWindow('Firmware Update');
      await session.user.click('OK');
      await session.page.waitForFunction(
        () => document.querySelector('.window progress:not([hidden])')?.value >= 20,
        { polling: 50, timeout: 60000 });
      session.bridge.pullOut();
      assert.equal(await keptText(session.page), '3C05000B0406\n');
      await session.page.close({ runBeforeUnload: true });
      await new Promise((resolve) => {
        const wait = () => (session.page.isClosed() ? resolve() : setTimeout(wait, 50));
        wait();
      });
      assert.deepEqual(asked, ['beforeunload']);
      await session.bridge.stop();
      await browser.close();

      // The next visit, in the same profile, to the box the cut left without firmware or record.
      browser = await launchBrowser({ profile });
      session = await openPage(browser, site, boxWithoutFirmwareOrRecord, { granted: true });
      try {
        await checkDevice(session.user, 'Port 1');
        await runUpdate(session.user);
        assert.match((await session.user.top()).text, /Firmware update done\. Please re-pair device\./);
        const messages = await session.user.messages();
        assert.ok(messages.includes(' Use BT address kept from an unfinished update : 53C'),
                  messages.join('\n'));
        assert.ok(messages.includes(' BT address (53c). '), messages.join('\n'));
        assert.equal(await keptText(session.page), null);
        assert.deepEqual(session.errors, []);
      } finally {
        await session.bridge.stop();
        await browser.close();
      }
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  // A browser that lacks a part the page needs is told which, and which browsers have it all; the demo is
  // offered where it would run and is not what is open already.
  const withoutSerial = () => { delete Navigator.prototype.serial; };
  const withoutPromiseIntegration = () => { delete WebAssembly.Suspending; };
  const onApplesEngine = () => {
    delete Navigator.prototype.serial;
    Object.defineProperty(Navigator.prototype, 'vendor', { get: () => 'Apple Computer, Inc.' });
  };
  for (const { browser, lacks, open, says } of [
    { browser: 'without Web Serial', lacks: [withoutSerial], open: 'index.html', says: ['serial', 'demo'] },
    { browser: 'without Promise Integration', lacks: [withoutPromiseIntegration], open: 'index.html',
      says: ['promise-integration'] },
    { browser: 'without Promise Integration, on the demo', lacks: [withoutPromiseIntegration],
      open: 'index.html?demo', says: ['promise-integration'] },
    { browser: 'without either', lacks: [withoutSerial, withoutPromiseIntegration], open: 'index.html',
      says: ['serial', 'promise-integration'] },
    { browser: 'on iOS or Safari', lacks: [onApplesEngine], open: 'index.html',
      says: ['serial', 'apple', 'demo'] },
  ]) {
    test(`a browser ${browser} is told what it lacks and which browsers have it`, async () => {
      const page = await chromium.browser.newPage();
      for (const lack of lacks) await page.evaluateOnNewDocument(lack);
      await page.goto(`${site.url}${open}`);
      await page.waitForSelector('#unsupported:not([hidden])');
      const note = await page.$eval('#unsupported', (shown) => ({
        says: [...shown.querySelectorAll('[data-shown-for]:not([hidden])')]
          .map((part) => part.dataset.shownFor),
        text: shown.innerText.replace(/\s+/g, ' '),
      }));
      assert.deepEqual(note.says, says);
      const browsers = ['Chrome, Edge and Opera, version 137 or later, ', 'Firefox 151 or later; ',
                        'and in Chrome 148 or later on Android'];
      assert.match(note.text, new RegExp(browsers.join('.*')));
      assert.equal(await page.$$eval('.window', (windows) => windows.length), 0);
      await page.close();
    });
  }
});
