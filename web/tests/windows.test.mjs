// The demo page's windows as a keyboard user, a screen reader and small screens meet them: modal dialogs
// hold the keyboard, the window menu works by keys, the lists and controls look as on the desktop, every
// button can be reached on a small screen, and axe-core finds nothing serious in any dialog.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, seriousAccessibilityViolations, serveSite, User } from './support.mjs';

const MAIN = 'Tolvarine Utility Version: 7.04';
const SETTINGS = 'Set Tolvarine Parameters';
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let site;
let chromium;
const pageErrors = [];

before(async () => {
  site = await serveSite();
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  site?.close();
  assert.deepEqual(pageErrors, []);
});

async function openDemo(viewport) {
  const page = await chromium.browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  if (viewport) await page.setViewport(viewport);
  await page.goto(`${site.url}index.html?demo`);
  const user = new User(page);
  await user.waitForWindow(MAIN);
  return { page, user };
}

async function checkDevice(user) {
  await user.click('Check Device');
  await user.waitForCommandEnd();
  assert.ok((await user.messagesSince()).includes(' Found device on DEMO'),
            (await user.messages()).join('\n'));
}

// Where the focus is: the caption of its window, and the focused element's text or name.
function focus(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return { window: e.closest('.window')?.querySelector('.caption').textContent ?? null,
             name: e.closest('label')?.textContent ?? e.getAttribute('title') ?? e.textContent };
  });
}

function topButton(page, text) {
  return page.evaluateHandle((t) => [...[...document.querySelectorAll('.window')].at(-1)
    .querySelectorAll('button[data-id]')].find((b) => b.textContent === t), text);
}

async function focusButton(page, text) {
  await (await topButton(page, text)).focus();
}

describe('modal windows hold the keyboard', () => {
  let page;
  let user;
  before(async () => { ({ page, user } = await openDemo()); await checkDevice(user); });
  after(() => page.close());

  test('the window menu by keys opens About over an inert main window; the focus comes back after it',
       async () => {
    await focusButton(page, 'Setting');
    await page.keyboard.down('Shift');
    await page.keyboard.press('F10');
    await page.keyboard.up('Shift');
    const menu = () => page.evaluate(() => {
      const items = [...document.querySelectorAll('.menu [role=menuitem]')];
      return { role: document.querySelector('.menu')?.getAttribute('role'),
               items: items.map((i) => i.textContent), focused: items.indexOf(document.activeElement) };
    });
    let shown = await menu();
    assert.equal(shown.role, 'menu');
    assert.deepEqual(shown.items,
                     ['Restore', 'Minimize', 'Close', 'About Tolvarine Utility ...', 'Copy messages']);
    // Restore is greyed while the window is not minimized: the focus starts on Minimize.
    assert.equal(shown.focused, 1);
    await page.keyboard.press('ArrowUp');
    assert.equal((await menu()).focused, 4, 'up from the first entry wraps to the last');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal((await menu()).focused, 3);
    await page.keyboard.press('Escape');
    shown = await menu();
    assert.equal(shown.role, undefined, 'Escape closes the menu');
    assert.deepEqual(await focus(page), { window: MAIN, name: 'Setting' });
    assert.equal(await user.top().then((t) => t.caption), MAIN, 'and leaves the window open');

    await page.keyboard.down('Shift');
    await page.keyboard.press('F10');
    await page.keyboard.up('Shift');
    await page.keyboard.press('End');
    await page.keyboard.press('ArrowUp');
    await user.press('Enter');
    await user.waitForWindow('About Velmora');
    const layers = await page.evaluate(() => [...document.querySelectorAll('.layer')].map((layer) => ({
      inert: layer.inert, modal: layer.querySelector('.window').getAttribute('aria-modal') })));
    assert.deepEqual(layers, [{ inert: true, modal: null }, { inert: false, modal: 'true' }]);
    // The screen reader's view holds the About box only.
    const tree = JSON.stringify(await page.accessibility.snapshot());
    assert.ok(tree.includes('About Velmora') && !tree.includes('Check Device'), tree);

    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      assert.equal((await focus(page)).window, 'About Velmora', `Tab ${i + 1} stays in the About box`);
    }
    // A click that reaches the covered window anyway (a script's, say) is not run once About has closed.
    await page.evaluate(() => [...document.querySelector('.window').querySelectorAll('button')]
      .find((b) => b.textContent === 'Close').click());
    await user.press('Escape');
    await user.waitForWindow(MAIN);
    await pause(500);
    assert.equal((await user.top()).caption, MAIN);
    assert.deepEqual(await focus(page), { window: MAIN, name: 'Setting' });
  });

  test('Settings keeps Tab, and after Help closes Escape still ends Settings and the focus is back on '
       + 'Setting', async () => {
    await focusButton(page, 'Setting');
    await user.press('Enter');
    await user.waitForWindow(SETTINGS);
    // As on the desktop, the first control that takes the focus has it: Help.
    assert.deepEqual(await focus(page), { window: SETTINGS, name: 'Help' });
    const stops = await page.evaluate(() => [...document.querySelectorAll('.window')].at(-1)
      .querySelectorAll('button[data-id], input, select').length);
    const seen = new Set();
    for (let i = 0; i < stops + 2; i++) {
      await page.keyboard.press('Tab');
      const now = await focus(page);
      assert.equal(now.window, SETTINGS, `Tab ${i + 1}`);
      seen.add(now.name);
    }
    assert.ok(seen.has('Help') && seen.has('Cancel') && seen.has('Caller ID'), [...seen].join(', '));
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await focus(page)).window, SETTINGS, 'Shift+Tab too');

    await focusButton(page, 'Help');
    await user.press('Enter');
    await user.waitForWindow('Help');
    await user.press('Escape');
    await user.waitForWindow(SETTINGS);
    assert.deepEqual(await focus(page), { window: SETTINGS, name: 'Help' });
    await user.press('Escape');
    await user.waitForWindow(MAIN);
    await user.waitForMessage(' Set parameters cancelled');
    assert.deepEqual(await focus(page), { window: MAIN, name: 'Setting' });
  });

  test('the window menu by mouse: its button opens and closes it, a right click opens it, '
       + 'a click elsewhere closes it', async () => {
    const menuOpen = () => page.evaluate(() => document.querySelector('.menu') !== null);
    await page.click('.window .titlebar button[title="Window menu"]');
    assert.equal(await menuOpen(), true);
    await page.click('.window .titlebar button[title="Window menu"]');
    assert.equal(await menuOpen(), false);
    await page.click('.window .listbox', { button: 'right' });
    assert.equal(await menuOpen(), true);
    await page.mouse.click(2, 2);
    assert.equal(await menuOpen(), false);
    assert.equal((await user.top()).caption, MAIN);
  });

  test('Minimize leaves the title bar with Restore, by button, menu and keys', async () => {
    const state = () => page.evaluate(() => {
      const win = document.querySelector('.window');
      return { minimized: win.classList.contains('minimized'),
               buttonsShown: win.querySelector('button[data-id]').checkVisibility() };
    });
    await page.click('.window .titlebar button[title="Minimize"]');
    assert.deepEqual(await state(), { minimized: true, buttonsShown: false });
    assert.deepEqual(await focus(page), { window: MAIN, name: 'Restore' });
    await page.keyboard.press('Enter');
    assert.deepEqual(await state(), { minimized: false, buttonsShown: true });

    // Through the window menu: Minimize by its access key, then Restore, the first entry, by Enter.
    await focusButton(page, 'Check Device');
    await page.keyboard.down('Shift');
    await page.keyboard.press('F10');
    await page.keyboard.up('Shift');
    await page.keyboard.press('n');
    await page.waitForFunction(() => document.querySelector('.window').classList.contains('minimized'));
    await page.keyboard.press('Escape');
    assert.equal((await user.top()).caption, MAIN, 'Escape on a minimized window does not close it');
    await page.keyboard.down('Shift');
    await page.keyboard.press('F10');
    await page.keyboard.up('Shift');
    assert.deepEqual(await focus(page), { window: MAIN, name: 'Restore' });
    await page.keyboard.press('Enter');
    assert.deepEqual(await state(), { minimized: false, buttonsShown: true });
    assert.deepEqual(await focus(page), { window: MAIN, name: 'Check Device' });
  });

  test('Escape on the main window ends the utility, as on the desktop, and "Start again" starts it anew',
       async () => {
    await user.press('Escape');
    await page.waitForFunction(() => document.querySelector('.ended button'));
    assert.equal(await page.evaluate(() => document.querySelectorAll('.window').length), 0);
    assert.deepEqual(await focus(page), { window: null, name: 'Start again' });
    const ended = await user.noteMoment();
    await page.keyboard.press('Enter');
    await user.waitForWindow(MAIN, { since: ended });
    assert.deepEqual((await user.top()).buttons.sort(), ['Check Device', 'Close']);
    assert.deepEqual(await user.messages(), []);
    await checkDevice(user);
  });
});

describe('the windows look as on the desktop', () => {
  let page;
  let user;
  before(async () => { ({ page, user } = await openDemo()); await checkDevice(user); });
  after(() => page.close());

  test('the message list has one row per line: empty lines and lines holding line breaks included',
       async () => {
    // Media Audio's note is framed by empty lines.
    await user.click('Setting');
    await user.waitForWindow(SETTINGS);
    await user.toggle('Media Audio');
    await user.click('OK');
    await user.waitForMessage(' Set parameters successfully');
    // A line with line breaks in it, put in as the module puts its lines.
    await page.evaluate(() => {
      const list = document.querySelector('.window .listbox');
      const main = [...window.tolvarine.windows.windows.values()][0];
      main.insertItem(Number(list.dataset.id), list.children.length, 'one\ntwo\r\nthree');
    });
    const rows = await page.evaluate(() => [...document.querySelector('.window .listbox').children]
      .map((line) => ({ text: line.textContent, height: line.getBoundingClientRect().height })));
    assert.ok(rows.some((row) => row.text === ''), 'the log has empty lines');
    assert.equal(rows.at(-1).text, 'one\ntwo\r\nthree', 'the line keeps its text unchanged');
    const heights = new Set(rows.map((row) => row.height));
    assert.equal(heights.size, 1, JSON.stringify(rows.filter((row) => row.height !== rows[0].height)));
    assert.ok(rows[0].height >= 10, `${rows[0].height} px`);
  });

  test('controls take the window\'s font, and no button\'s text is cut', async () => {
    const fonts = () => page.evaluate(() => {
      const win = [...document.querySelectorAll('.window')].at(-1);
      const font = (e) => `${getComputedStyle(e).fontSize} ${getComputedStyle(e).fontFamily}`;
      const controls = [...win.querySelectorAll('.client button, .client select')]
        .filter((e) => e.checkVisibility());
      return { window: font(win.querySelector('.client')), controls: [...new Set(controls.map(font))],
               cut: controls.filter((e) => e.scrollWidth > e.clientWidth).map((e) => e.textContent) };
    });
    const main = await fonts();
    assert.deepEqual(main, { window: main.window, controls: [main.window], cut: [] });
    await user.click('Setting');
    await user.waitForWindow(SETTINGS);
    const settings = await fonts();
    assert.deepEqual(settings, { window: settings.window, controls: [settings.window], cut: [] });
    await user.click('Cancel');
    await user.waitForMessage(' Set parameters cancelled');
  });

  test('Settings: drop-down lists offer their lines only, greyed controls, the default button marked',
       async () => {
    await user.click('Setting');
    await user.waitForWindow(SETTINGS);
    const lists = await page.evaluate(() => [...[...document.querySelectorAll('.window')].at(-1)
      .querySelectorAll('[data-id]')]
      .filter((e) => ['SELECT', 'INPUT'].includes(e.tagName) && e.type !== 'checkbox')
      .map((e) => ({ tag: e.tagName, lines: [...e.options].map((o) => o.text) })));
    assert.equal(lists.length, 8);
    assert.ok(lists.every((list) => list.tag === 'SELECT'), JSON.stringify(lists));
    assert.deepEqual(lists.find((list) => list.lines[0] === '30 ms').lines,
                     ['30 ms', '50 ms', '70 ms', '100 ms']);

    const looks = () => page.evaluate(() => {
      const win = [...document.querySelectorAll('.window')].at(-1);
      const label = [...win.querySelectorAll('.static')].find((e) => e.textContent === 'Echo Depth Control');
      const list = document.getElementById(
        [...win.querySelectorAll('select')].find((s) => s.getAttribute('aria-labelledby') === label.id).id);
      const button = (text) => getComputedStyle([...win.querySelectorAll('button')]
        .find((b) => b.textContent === text));
      return { labelColor: getComputedStyle(label).color, listDisabled: list.disabled,
               cancelOutline: button('Cancel').outlineStyle, okOutline: button('OK').outlineStyle };
    });
    assert.deepEqual(await looks(), { labelColor: 'rgb(0, 0, 0)', listDisabled: false, cancelOutline: 'solid',
                                      okOutline: 'none' });
    await user.toggle('Echo Cancel');
    const greyed = await looks();
    assert.notEqual(greyed.labelColor, 'rgb(0, 0, 0)');
    assert.equal(greyed.listDisabled, true);
    await user.toggle('Echo Cancel');

    // A line picked from a list is what OK writes.
    const hookSpeed = await page.evaluate(() => [...[...document.querySelectorAll('.window')].at(-1)
      .querySelectorAll('select')].find((s) => s.options[0].text === '30 ms').id);
    await page.select(`#${hookSpeed}`, '70 ms');
    await user.click('OK');
    await user.waitForMessage(' Set parameters successfully');
    assert.ok((await user.messagesSince()).includes(' Set Hook Detection Speed to 70 ms'),
              (await user.messagesSince()).join('\n'));
  });
});

describe('every button can be reached on a small screen', () => {
  // A laptop at 125 % and a phone, in CSS pixels.
  for (const viewport of [{ width: 1093, height: 520 }, { width: 390, height: 844 }]) {
    test(`${viewport.width}×${viewport.height}: the main window's and Settings' buttons`, async () => {
      const { page, user } = await openDemo(viewport);
      await checkDevice(user);
      // Each button scrolled into view lies on the screen and is what a click on its middle hits.
      const reachable = (caption) => page.evaluate(() => {
        const win = [...document.querySelectorAll('.window')].at(-1);
        const layer = win.parentElement;
        layer.scrollTo(0, 0);
        const corner = win.getBoundingClientRect();
        const shown = [...win.querySelectorAll('button[data-id]')].filter((b) => b.checkVisibility());
        const buttons = shown.map((b) => {
          b.scrollIntoView({ block: 'nearest', inline: 'nearest' });
          const box = b.getBoundingClientRect();
          const inside = box.left >= 0 && box.top >= 0 && box.right <= innerWidth
                         && box.bottom <= innerHeight;
          const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
          return { text: b.textContent, inside, hit: b.contains(hit) };
        });
        return { left: corner.left, top: corner.top, buttons };
      }).then((found) => ({ caption, ...found }));
      const main = await reachable(MAIN);
      assert.ok(main.left >= 0 && main.top >= 0, JSON.stringify(main));
      assert.equal(main.buttons.length, 5);
      assert.ok(main.buttons.every((b) => b.inside && b.hit), JSON.stringify(main));

      // Real clicks: Setting, then Settings' Cancel.
      const click = async (text) => {
        const button = await topButton(page, text);
        await button.evaluate((b) => b.scrollIntoView({ block: 'nearest', inline: 'nearest' }));
        await button.click();
      };
      await click('Setting');
      await user.waitForWindow(SETTINGS);
      const settings = await reachable(SETTINGS);
      assert.ok(settings.left >= 0 && settings.top >= 0, JSON.stringify(settings));
      assert.deepEqual(settings.buttons.map((b) => b.text).sort(),
                       ['Cancel', 'Help', 'OK', 'Set to Default']);
      assert.ok(settings.buttons.every((b) => b.inside && b.hit), JSON.stringify(settings));
      await click('Cancel');
      await user.waitForMessage(' Set parameters cancelled');
      await page.close();
    });
  }
});

describe('screen readers', () => {
  let page;
  let user;
  before(async () => { ({ page, user } = await openDemo()); });
  after(() => page.close());

  const noSeriousViolations = async (where) => {
    assert.deepEqual(await seriousAccessibilityViolations(page), [], where);
  };

  test('windows named by their captions, controls by their labels, the messages a named log', async () => {
    const names = await page.evaluate(() => {
      const win = document.querySelector('.window');
      const nameOf = (e) => e.getAttribute('aria-labelledby').split(' ')
        .map((id) => document.getElementById(id).textContent).join(' ');
      const list = win.querySelector('.listbox');
      return { window: nameOf(win), list: nameOf(list), role: list.getAttribute('role'),
               progress: win.querySelector('progress').getAttribute('aria-label') };
    });
    assert.deepEqual(names, { window: MAIN, list: 'Messages:', role: 'log', progress: 'Firmware Update' });
    await noSeriousViolations('the main window');
    await checkDevice(user);
    await noSeriousViolations('the main window after Check Device');

    await user.click('Setting');
    await user.waitForWindow(SETTINGS);
    const tree = await page.accessibility.snapshot();
    const comboNames = [];
    const walk = (node) => {
      if (node.role === 'combobox') comboNames.push(node.name);
      node.children?.forEach(walk);
    };
    walk(tree);
    assert.deepEqual(comboNames.sort(), ['DTMF Input Scaling', 'DTMF Threshold', 'Dialing Plan',
                                         'Echo Depth Control', 'Hook Detection Speed', 'MIC Volume Level',
                                         'Off-Hook Power', 'SPEAKER Volume Level']);
    await noSeriousViolations('Settings');
    await user.click('Help');
    await user.waitForWindow('Help');
    await noSeriousViolations('Settings help');
    await user.press('Escape');
    await user.waitForWindow(SETTINGS);
    await user.click('Cancel');
    await user.waitForWindow(MAIN);

    await user.press('F1');
    await user.waitForWindow('About Velmora');
    await noSeriousViolations('About');
    await user.press('Escape');
    await user.waitForWindow(MAIN);

    await user.click('Debug Trace');
    await user.waitForWindow('Debug Trace');
    await noSeriousViolations('the trace capture');
    await user.click('OK');
    await user.waitForWindow(MAIN);

    await user.click('Update Firmware');
    await user.waitForWindow('Firmware Update');
    await noSeriousViolations('the update warning');
    await user.click('OK');
    await user.waitForWindow('Firmware Update Result', { timeoutMs: 120000 });
    await noSeriousViolations('the update result');
    await user.press('Enter');
    await user.waitForWindow(MAIN);
    await noSeriousViolations('the main window after an update');

    await user.click('Close');
    await page.waitForFunction(() => document.querySelector('.ended button'));
    await noSeriousViolations('the page after the utility ended');
  });
});
