// The demo page on phones, touched by a finger only, upright and turned: every command at each screen size,
// each window at most as wide as the screen with nothing to scroll sideways, every target a finger taps on
// the screen and at least 44 px, the text 16 px, and axe-core finding nothing serious.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { Finger, launchBrowser, seriousAccessibilityViolations, serveSite } from './support.mjs';

const MAIN = 'Tolvarine Utility Version: 7.04';
const SETTINGS = 'Set Tolvarine Parameters';
const PHONES = [
  { width: 390, height: 844 },
  { width: 360, height: 740 },
  { width: 320, height: 568 },
  { width: 844, height: 390 },
];

// The top window as a finger meets it: what sticks out of the screen, the targets smaller than 44 px, the
// sizes of its text.
function fitOfTopWindow(page) {
  return page.evaluate(() => {
    const win = [...document.querySelectorAll('.window')].at(-1);
    const layer = win.parentElement;
    const name = (e) => e.textContent || e.getAttribute('title') || e.tagName;
    const shown = [...win.querySelectorAll('.titlebar button, .client > *')]
      .filter((e) => e.checkVisibility());
    const box = (e) => e.getBoundingClientRect();
    const targets = shown.filter((e) => e.matches('button, select, input, label.checkbox'));
    return {
      // A window opens at its top left corner, wherever its focus is.
      scrolledTo: [layer.scrollLeft, layer.scrollTop],
      scrollsSideways: layer.scrollWidth > layer.clientWidth,
      outside: [win, ...shown].filter((e) => box(e).left < 0 || box(e).right > innerWidth).map(name),
      small: targets.filter((e) => box(e).width < 44 || box(e).height < 44)
        .map((e) => `${name(e)} ${box(e).width}×${box(e).height}`),
      textSizes: [...new Set([win.querySelector('.caption'), ...shown]
        .map((e) => getComputedStyle(e).fontSize))],
    };
  });
}

async function expectFitted(page, where) {
  const fitting = { scrolledTo: [0, 0], scrollsSideways: false, outside: [], small: [], textSizes: ['16px'] };
  assert.deepEqual(await fitOfTopWindow(page), fitting, where);
  assert.deepEqual(await seriousAccessibilityViolations(page), [], where);
}

const waitUntilIdle = (page) => page.waitForFunction(
  () => document.querySelector('.window').getAttribute('aria-busy') === 'false', { polling: 50 });

describe('the demo page on a phone, by touch', { concurrency: true }, () => {
  let site;
  before(async () => { site = await serveSite(); });
  after(() => site?.close());

  for (const phone of PHONES) {
    test(`${phone.width}×${phone.height}: every command, each window fitting the screen`, async () => {
      // A browser of its own: a page in a tab of the browser behind another would be hidden, and slowed.
      const chromium = await launchBrowser();
      const pageErrors = [];
      try {
        const page = await chromium.browser.newPage();
        page.on('pageerror', (error) => pageErrors.push(error.message));
        await page.emulate({ viewport: { ...phone, hasTouch: true, isMobile: true, deviceScaleFactor: 1 },
                             userAgent: 'Mozilla/5.0 (Linux; Android 15; Phone) Mobile' });
        await page.goto(`${site.url}index.html?demo`);
        const finger = new Finger(page);
        await finger.waitForWindow(MAIN);
        await expectFitted(page, 'the main window');

        await finger.click('Check Device');
        await finger.waitForMessage(' Found device on DEMO');
        await waitUntilIdle(page);
        await expectFitted(page, 'the main window after Check Device');
        // The log and the five commands are on the screen together, the log showing a few lines at least.
        const log = await page.evaluate(() => {
          const box = document.querySelector('.window .listbox').getBoundingClientRect();
          const line = document.querySelector('.window .listbox .line').getBoundingClientRect().height;
          return { top: box.top, bottom: box.bottom, lines: box.height / line };
        });
        assert.ok(log.top >= 0 && log.bottom <= phone.height && log.lines >= 5, JSON.stringify(log));
        const commands = await page.evaluate(() => [...document.querySelectorAll('.window button[data-id]')]
          .filter((b) => b.checkVisibility()).map((b) => {
            const box = b.getBoundingClientRect();
            return { text: b.textContent, onScreen: box.top >= 0 && box.bottom <= innerHeight };
          }));
        assert.deepEqual(commands.filter((c) => c.onScreen).map((c) => c.text).sort(),
                         ['Check Device', 'Close', 'Debug Trace', 'Setting', 'Update Firmware'],
                         JSON.stringify(commands));

        // A long press on the log is the browser's, to select and copy its text: it opens no window menu.
        const line = await page.evaluate(() => {
          const box = document.querySelector('.window .listbox .line').getBoundingClientRect();
          return { x: box.left + 20, y: box.top + box.height / 2 };
        });
        await page.touchscreen.touchStart(line.x, line.y);
        const pressed = await page.evaluate(({ x, y }) => {
          const target = document.elementFromPoint(x, y);
          const press = new PointerEvent('contextmenu',
                                         { bubbles: true, cancelable: true, pointerType: 'touch' });
          target.dispatchEvent(press);
          return { leftToBrowser: !press.defaultPrevented, menu: document.querySelector('.menu') !== null,
                   selectable: getComputedStyle(target.closest('.line')).userSelect !== 'none' };
        }, line);
        await page.touchscreen.touchEnd();
        assert.deepEqual(pressed, { leftToBrowser: true, menu: false, selectable: true });

        // The window menu, on its button.
        await finger.tapTitleButton('Window menu');
        const menu = await page.evaluate(() => [...document.querySelectorAll('.menu [role=menuitem]')]
          .map((item) => {
            const box = item.getBoundingClientRect();
            const onScreen = box.left >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
            return { height: box.height, onScreen, size: getComputedStyle(item).fontSize };
          }));
        assert.equal(menu.length, 5);
        assert.ok(menu.every((item) => item.height >= 44 && item.onScreen && item.size === '16px'),
                  JSON.stringify(menu));
        await finger.tapMenuItem('About Tolvarine Utility ...');
        await finger.waitForWindow('About Velmora');
        await expectFitted(page, 'About');
        await finger.click('OK');
        await finger.waitForWindow(MAIN);

        await finger.click('Setting');
        await finger.waitForWindow(SETTINGS);
        await expectFitted(page, 'Settings');
        await finger.click('Help');
        await finger.waitForWindow('Help');
        await expectFitted(page, 'Settings help');
        await finger.click('OK');
        await finger.waitForWindow(SETTINGS);
        // Settings is taller than a phone: its OK and Cancel are on the screen all the same.
        await finger.click('Cancel');
        await finger.waitForMessage(' Set parameters cancelled');

        await finger.click('Debug Trace');
        await finger.waitForWindow('Debug Trace');
        await expectFitted(page, 'the trace capture');
        await finger.click('OK');
        await page.waitForFunction(() => [...document.querySelector('.window .listbox').children]
          .some((entry) => /^ Log \d+ bytes of Trace$/.test(entry.textContent)), { polling: 50 });

        await finger.click('Update Firmware');
        await finger.waitForWindow('Firmware Update');
        await expectFitted(page, 'the update warning');
        await finger.click('OK');
        await finger.waitForWindow('Firmware Update Result', 120000);
        await expectFitted(page, 'the update result');
        await finger.click('OK');
        await finger.waitForWindow(MAIN);
        assert.ok((await finger.messages()).includes(' Success '));

        await finger.tapTitleButton('Close');
        await page.waitForSelector('.ended button');
        assert.deepEqual(pageErrors, []);
      } finally {
        await chromium.close();
      }
    });
  }
});
