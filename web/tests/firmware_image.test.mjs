// The firmware image the page fetches on its own (firmware.bin): taken only as the build made it, and an
// update that cannot have it says why and ends before it opens the box's port. The page runs over the Web
// Serial stand-in, whose count of the port's openings tells whether anything reached the box.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SerialBridge } from './serial_bridge.mjs';
import { launchBrowser, serveSite, siteDir, User } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const standIn = fs.readFileSync(path.join(here, 'serial_stand_in.js'), 'utf8');
const mainCaption = 'Tolvarine Utility Version: 7.04';

// The page of `site` in a context of its own (nothing cached, no service worker), its box found; the image
// is held back until `release` is called. Answers what a test needs, and the captions of every window shown.
async function foundBox(chromium, site) {
  const bridge = await SerialBridge.start(['--firmware-version', '703']);
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const options = JSON.stringify({ bridgeUrl: bridge.url, granted: true });
  await page.evaluateOnNewDocument(`(${standIn})(${options})`);
  await page.evaluateOnNewDocument(() => {
    globalThis.captionsShown = [];
    new MutationObserver(() => {
      const caption = [...document.querySelectorAll('.window .caption')].at(-1)?.textContent;
      if (caption && caption !== globalThis.captionsShown.at(-1)) globalThis.captionsShown.push(caption);
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(`${site.url}index.html`);
  const user = new User(page);
  await user.waitForWindow(mainCaption, 15000);
  await user.click('Check Device');
  await user.waitForMessage(' Found device on Port 1');
  await page.waitForFunction(() => document.querySelector('.window').getAttribute('aria-busy') === 'false');
  return {
    page,
    user,
    errors,
    status: () => page.$eval('#status', (element) => element.textContent),
    openings: () => page.evaluate(() => navigator.serial.calls.open),
    captionsShown: () => page.evaluate(() => globalThis.captionsShown),
    close: async () => {
      await context.close();
      await bridge.stop();
    },
  };
}

// Update Firmware clicked; answers once the command has ended, with the status line's text then.
async function updateEndsWith(session, text) {
  await session.user.click('Update Firmware');
  await session.page.waitForFunction((t) => document.getElementById('status').textContent === t,
                                     { timeout: 60000, polling: 50 }, text);
  await session.page.waitForFunction(
    () => document.querySelector('.window').getAttribute('aria-busy') === 'false');
  return session.status();
}

describe('the firmware image', () => {
  let chromium;

  before(async () => { chromium = await launchBrowser(); });
  after(async () => { await chromium?.close(); });

  test('a copy of the site whose image has one byte changed past the checksummed range is refused',
       async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvarine-damaged-'));
    fs.cpSync(siteDir, copy, { recursive: true });
    const file = path.join(copy, 'firmware.bin');
    const bytes = fs.readFileSync(file);
    bytes[0x90000] ^= 0x01;
    fs.writeFileSync(file, bytes);
    let release;
    const image = new Promise((resolve) => { release = resolve; });
    const site = await serveSite({ root: copy, holdBack: { 'firmware.bin': image } });
    const session = await foundBox(chromium, site);
    try {
      const openings = await session.openings();
      const damaged = 'The firmware image came damaged 3 times, so the update has ended before anything ' +
                      'was sent to the box. Try again later.';
      const ended = updateEndsWith(session, damaged);
      // While the update waits, the status line tells how much of the image has come.
      await session.page.waitForFunction(() => /^Waiting for the firmware image: 0 of 1,016 kB \(0 %\)$/
        .test(document.getElementById('status').textContent), { polling: 50 });
      release();
      assert.equal(await ended, damaged);
      // Each damaged copy was fetched anew; none went further.
      assert.equal(site.served.filter((name) => name === 'firmware.bin').length, 3);
      assert.equal(await session.openings(), openings);
      assert.deepEqual(await session.captionsShown(), [mainCaption]);
      assert.ok(!(await session.user.messages()).includes(' Start the programming: '));
      assert.deepEqual(session.errors, []);
    } finally {
      release();
      await session.close();
      site.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });

  test('with the network gone before the image came, the update says so and ends', async () => {
    let release;
    const image = new Promise((resolve) => { release = resolve; });
    const site = await serveSite({ holdBack: { 'firmware.bin': image } });
    const session = await foundBox(chromium, site);
    try {
      const openings = await session.openings();
      await session.page.setOfflineMode(true);
      site.close();
      const unreachable = 'The firmware image could not be fetched, so the update has ended before ' +
                          'anything was sent to the box. Connect to the network and try again.';
      assert.equal(await updateEndsWith(session, unreachable), unreachable);
      assert.equal(await session.openings(), openings);
      assert.deepEqual(await session.captionsShown(), [mainCaption]);
      // The next command is news of its own: the status line no longer tells of the last update.
      await session.user.click('Check Device');
      await session.page.waitForFunction((t) => document.getElementById('status').textContent !== t,
                                         { polling: 50 }, unreachable);
      assert.deepEqual(session.errors, []);
    } finally {
      release();
      await session.close();
      site.close();
    }
  });
});
