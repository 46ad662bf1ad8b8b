// The demo page (index.html?demo) in headless Chromium: every command against the simulated box in the
// module, as a user clicks through them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { allowDownloads, launchBrowser, serveSite, User, waitForFile } from './support.mjs';

describe('the demo page', () => {
  let site;
  let chromium;
  let page;
  let user;
  const pageErrors = [];

  before(async () => {
    site = await serveSite();
    chromium = await launchBrowser();
    page = await chromium.browser.newPage();
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(`${site.url}index.html?demo`);
    user = new User(page);
    await user.waitForWindow('Tolvarine Utility Version: 7.04');
  });

  after(async () => {
    await chromium?.close();
    site?.close();
    assert.deepEqual(pageErrors, []);
  });

  test('Check Device finds the box and shows the other commands', async () => {
    assert.deepEqual((await user.top()).buttons.sort(), ['Check Device', 'Close']);
    await user.click('Check Device');
    await user.waitForMessage(' Found device on DEMO');
    await user.waitForCommandEnd();
    const messages = await user.messagesSince();
    assert.ok(messages.includes(' Device Firmware Version = 704'), messages.join('\n'));
    assert.deepEqual((await user.top()).buttons.sort(),
                     ['Check Device', 'Close', 'Debug Trace', 'Setting', 'Update Firmware']);
  });

  test('the window menu: About, and Copy messages puts the whole log on the clipboard', async () => {
    const chooseFromMenu = async (entry) => {
      await page.click('.window .titlebar button[title="Window menu"]');
      await page.evaluate((text) => [...document.querySelectorAll('.menu [role=menuitem]')]
        .find((item) => item.textContent === text).click(), entry);
    };
    await chooseFromMenu('About Tolvarine Utility ...');
    await user.waitForWindow('About Velmora');
    await user.press('Escape');
    await user.waitForWindow('Tolvarine Utility Version: 7.04');
    // The module answers the menu's command in its own time: the clipboard is read once it has been written.
    await page.evaluate(() => { window.tolvarine.windows.clipboard = undefined; });
    await chooseFromMenu('Copy messages');
    const clipboard = await (await page.waitForFunction(() => window.tolvarine.windows.clipboard,
                                                        { polling: 50 })).jsonValue();
    assert.equal(clipboard, (await user.messages()).map((line) => `${line}\n`).join(''));
  });

  test('Settings: a change and OK write it to the box, which keeps it', async () => {
    await user.click('Setting');
    await user.waitForWindow('Set Tolvarine Parameters');
    const callerIdTicked = () => page.evaluate(() => [...document.querySelectorAll('label.checkbox')]
      .find((l) => l.textContent === 'Caller ID').querySelector('input').checked);
    assert.equal(await callerIdTicked(), true);
    await user.toggle('Caller ID');
    await user.click('OK');
    await user.waitForMessage(' Set parameters successfully');
    assert.ok((await user.messagesSince()).includes(' Set Caller ID to FALSE'),
              (await user.messages()).join('\n'));
    // The dialog reads the settings back from the box.
    await user.click('Setting');
    await user.waitForWindow('Set Tolvarine Parameters');
    assert.equal(await callerIdTicked(), false);
    await user.click('Cancel');
    await user.waitForWindow('Tolvarine Utility Version: 7.04');
  });

  test('Update Firmware writes the carried image with a progress bar, and succeeds', async () => {
    await user.click('Update Firmware');
    const updating = user.lastMoment;
    await user.waitForWindow('Firmware Update');
    await user.click('OK');
    const seen = new Set();
    let total = 0;
    while ((await user.top()).caption !== 'Firmware Update Result') {
      const bar = await page.evaluate(() => {
        const progress = document.querySelector('.window progress');
        return progress && !progress.hidden ? { value: progress.value, max: progress.max } : null;
      });
      if (bar && bar.value > 0) {
        seen.add(bar.value);
        total = bar.max;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.ok(seen.size >= 5, `the bar showed ${[...seen]}`);
    assert.ok(Math.max(...seen) <= total);
    assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
    await user.press('Enter');
    await user.waitForWindow('Tolvarine Utility Version: 7.04');
    const messages = await user.messagesSince(updating);
    assert.ok(messages.includes(' Verify flash ..........'), messages.join('\n'));
    assert.ok(messages.includes(' Success '), messages.join('\n'));
  });

  test('Debug Trace offers "Tolvarine.trace" with the bytes it logged', async () => {
    const downloads = await allowDownloads(page);
    await user.click('Debug Trace');
    await user.waitForWindow('Debug Trace');
    assert.match((await user.top()).text, /stored in "Tolvarine.trace"\. Press OK to stop\./);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await user.click('OK');
    const logged = Number((await user.waitForMessage(/^ Log \d+ bytes of Trace$/)).match(/\d+/)[0]);
    const file = await waitForFile(path.join(downloads, 'Tolvarine.trace'));
    assert.ok(logged > 0);
    // The file holds the banner and then the box's bytes, as many as the log counted.
    assert.ok(file.length > logged, `${file.length} bytes in the file, ${logged} logged`);
  });
});
