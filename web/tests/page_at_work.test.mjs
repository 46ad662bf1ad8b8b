// The page at work, on the demo page in a browser that throttles a hidden page's timers as a user's does:
// the status line that says so, the screen kept on while an update runs, and an update that goes on while
// another tab is in front (a phone's other app, its locked screen).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveSite, User } from './support.mjs';

const mainCaption = 'Tolvarine Utility Version: 7.04';
const working = 'Working\u2026';
const updating = 'Updating the box\u2019s firmware. Keep this page open and in front until the update ' +
                 'has ended.';

// Installed before the page's scripts: every text of the status line in turn, and every screen wake lock the
// page is given (the browser's own, which it lets go when the page is hidden).
function watchThePage() {
  globalThis.statusTexts = [];
  globalThis.wakeLocks = [];
  const request = navigator.wakeLock.request.bind(navigator.wakeLock);
  navigator.wakeLock.request = async (type) => {
    const sentinel = await request(type);
    globalThis.wakeLocks.push(sentinel);
    return sentinel;
  };
  document.addEventListener('DOMContentLoaded', () => {
    const status = document.getElementById('status');
    new MutationObserver(() => {
      const text = status.textContent;
      if (text !== globalThis.statusTexts.at(-1)) globalThis.statusTexts.push(text);
    }).observe(status, { childList: true, characterData: true, subtree: true });
  });
}

describe('the page at work', () => {
  let site;
  let chromium;
  let page;
  let user;
  const pageErrors = [];

  before(async () => {
    site = await serveSite();
    chromium = await launchBrowser({ asUsersBrowser: true });
    page = await chromium.browser.newPage();
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.evaluateOnNewDocument(watchThePage);
    await page.goto(`${site.url}index.html?demo`);
    user = new User(page);
    await user.waitForWindow(mainCaption);
    await page.waitForFunction(() => window.tolvarine.image.state.phase === 'taken', { polling: 50 });
  });

  after(async () => {
    await chromium?.close();
    site?.close();
    assert.deepEqual(pageErrors, []);
  });

  const statusTexts = () => page.evaluate(() => globalThis.statusTexts.splice(0));
  const wakeLocks = () => page.evaluate(() => globalThis.wakeLocks.map((sentinel) => sentinel.released));
  const blocksWritten = () => page.evaluate(() => document.querySelector('.window progress')?.value ?? 0);
  // Waits on the page's own changes, not on its timers, which are throttled while it is hidden.
  const waitOnPage = (f, arg, timeout = 60000) => page.waitForFunction(f, { polling: 'mutation', timeout },
                                                                        arg);

  test('while a command runs the status line says the page is working, and after it nothing', async () => {
    await statusTexts();
    await user.click('Check Device');
    await user.waitForMessage(' Found device on DEMO');
    await waitOnPage(() => document.querySelector('.window').getAttribute('aria-busy') === 'false');
    assert.deepEqual(await statusTexts(), [working, '']);
    assert.deepEqual(await wakeLocks(), []);
  });

  test('an update behind another tab runs on, and the screen is kept on whenever the page shows',
       async () => {
    await user.click('Update Firmware');
    await user.waitForWindow('Firmware Update');
    await user.click('OK');
    await waitOnPage(() => document.querySelector('.window progress')?.value > 0);
    assert.deepEqual(await wakeLocks(), [false]);

    // Hidden: the browser lets the lock go, and the update goes on writing blocks.
    const front = await chromium.browser.newPage();
    await waitOnPage(() => document.visibilityState === 'hidden');
    const hiddenAt = await blocksWritten();
    await waitOnPage((from) => document.querySelector('.window progress').value >= from + 20, hiddenAt);
    assert.deepEqual(await wakeLocks(), [true]);

    // In front again while the update runs: the page takes a new lock.
    await page.bringToFront();
    await waitOnPage(() => globalThis.wakeLocks.length === 2);
    assert.deepEqual(await wakeLocks(), [true, false]);

    // Behind the other tab to the end: as long as in front, not the many minutes of a hidden page's timers.
    await front.bringToFront();
    await waitOnPage(() => [...document.querySelectorAll('.window')].at(-1).querySelector('.caption')
      .textContent === 'Firmware Update Result', undefined, 120000);
    await page.bringToFront();
    assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
    await front.close();
    await page.keyboard.press('Enter');
    await user.waitForWindow(mainCaption);
    assert.ok((await user.messages()).includes(' Success '));
    // No lock outlives the update; the status line told of the update all along, and is empty after it.
    const locks = await wakeLocks();
    assert.ok(locks.every((released) => released), locks);
    const texts = await statusTexts();
    assert.ok(texts.includes(updating), texts.join(' | '));
    assert.equal(texts.at(-1), '');
  });
});
