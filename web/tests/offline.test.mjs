// The page as an installed, offline program: its manifest, its service worker's cache of one build, the
// main window before the firmware image has come, and the demo after the server has gone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { launchBrowser, serveSite, siteDir, User } from './support.mjs';

const mainCaption = 'Tolvarine Utility Version: 7.04';

async function updateDemoBox(user) {
  await user.click('Check Device');
  await user.waitForMessage(' Found device on DEMO');
  await user.page.waitForFunction(() => document.querySelector('.window').getAttribute('aria-busy') === 'false');
  await user.click('Update Firmware');
  await user.waitForWindow('Firmware Update');
  await user.click('OK');
}

describe('the page installed and offline', () => {
  let chromium;

  before(async () => { chromium = await launchBrowser(); });
  after(async () => { await chromium?.close(); });

  test('the main window shows before the firmware image has come, and an update waits for it', async () => {
    let release;
    const site = await serveSite({ holdBack: { 'firmware.bin': new Promise((resolve) => { release = resolve; }) } });
    const page = await chromium.browser.newPage();
    try {
      await page.goto(`${site.url}index.html?demo`);
      const user = new User(page);
      await user.waitForWindow(mainCaption, 15000);
      assert.ok(site.served.includes('firmware.bin'), 'the image is being fetched');
      await user.click('Check Device');
      await user.waitForMessage(' Found device on DEMO');
      await page.waitForFunction(() => document.querySelector('.window').getAttribute('aria-busy') === 'false');
      // Update Firmware waits, busy, until the image is in place; then it asks as ever.
      await user.click('Update Firmware');
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.equal(await user.idle(), false);
      assert.equal((await user.top()).caption, mainCaption);
      release();
      await user.waitForWindow('Firmware Update');
      await user.click('OK');
      await user.waitForWindow('Firmware Update Result', 120000);
      assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
    } finally {
      release();
      await page.close();
      site.close();
    }
  });

  test('after one visit the page and its demo work with the server gone; one cache holds the build', async () => {
    const site = await serveSite();
    const page = await chromium.browser.newPage();
    try {
      await page.goto(`${site.url}index.html?demo`);
      await new User(page).waitForWindow(mainCaption, 15000);
      const cached = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return { names, files: (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)) };
      });
      assert.equal(cached.names.length, 1);
      assert.match(cached.names[0], /^tolvarine-0\.2\.0\.6-[0-9a-f]{16}$/);
      const siteFiles = fs.readdirSync(siteDir).filter((name) => name !== 'service-worker.js');
      assert.deepEqual(cached.files.sort(), siteFiles.sort());
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
      });
      assert.equal(manifest.display, 'standalone');
      assert.ok(manifest.icons.some((icon) => icon.src === 'tolvarine.svg'));

      site.close();
      await page.setOfflineMode(true);
      await page.reload();
      const user = new User(page);
      await user.waitForWindow(mainCaption, 15000);
      await updateDemoBox(user);
      await user.waitForWindow('Firmware Update Result', 120000);
      assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
    } finally {
      await page.close();
      site.close();
    }
  });
});
