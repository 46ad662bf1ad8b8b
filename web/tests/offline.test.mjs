// The page as an installed, offline program: its manifest, its service worker's cache of one build, the
// main window before the firmware image has come, and the demo after the server has gone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, serveSite, siteDir, User } from './support.mjs';

const mainCaption = 'Tolvarine Utility Version: 7.04';

async function updateDemoBox(user) {
  await user.click('Check Device');
  await user.waitForMessage(' Found device on DEMO');
  await user.waitForCommandEnd();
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
    const held = new Promise((resolve) => { release = resolve; });
    const site = await serveSite({ holdBack: { 'firmware.bin': held } });
    const page = await chromium.browser.newPage();
    try {
      await page.goto(`${site.url}index.html?demo`);
      const user = new User(page);
      await user.waitForWindow(mainCaption, { timeoutMs: 15000 });
      assert.ok(site.served.includes('firmware.bin'), 'the image is being fetched');
      await user.click('Check Device');
      await user.waitForMessage(' Found device on DEMO');
      await user.waitForCommandEnd();
      // Update Firmware waits, busy, until the image is in place; then it asks as ever.
      await user.click('Update Firmware');
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.equal(await user.idle(), false);
      assert.equal((await user.top()).caption, mainCaption);
      release();
      await user.waitForWindow('Firmware Update');
      await user.click('OK');
      await user.waitForWindow('Firmware Update Result', { timeoutMs: 120000 });
      assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
    } finally {
      release();
      await page.close();
      site.close();
    }
  });

  test('a first visit fetches each file once; after it the page and its demo work with the server gone',
       async () => {
    const site = await serveSite();
    const page = await chromium.browser.newPage();
    try {
      await page.goto(`${site.url}index.html?demo`);
      await new User(page).waitForWindow(mainCaption, { timeoutMs: 15000 });
      const cached = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        const files = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1));
        return { names, files };
      });
      assert.equal(cached.names.length, 1);
      assert.match(cached.names[0], /^tolvarine-0\.2\.0\.6-[0-9a-f]{16}$/);
      const siteFiles = fs.readdirSync(siteDir);
      assert.deepEqual(cached.files.sort(), siteFiles.filter((name) => name !== 'service-worker.js').sort());
      // The worker's cache was filled from what the page had fetched, and with what it had not: every file
      // came once, the firmware image with it.
      assert.deepEqual([...site.sent].sort(), [...siteFiles].sort());
      const siteBytes = siteFiles.reduce((sum, name) => sum + fs.statSync(path.join(siteDir, name)).size, 0);
      assert.equal(site.bytesSent, siteBytes);
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
      });
      assert.equal(manifest.display, 'standalone');
      assert.ok(manifest.id);
      // What an installing phone asks for: PNGs of 192 and 512 px and a maskable one, each of the size the
      // manifest states (a PNG's width and height are the big-endian words at 16 and 20).
      const pngs = manifest.icons.filter((icon) => icon.type === 'image/png').map((icon) => {
        const png = fs.readFileSync(path.join(siteDir, icon.src));
        return `${icon.sizes} ${icon.purpose} ${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      });
      assert.deepEqual(pngs.sort(),
                       ['192x192 any 192x192', '512x512 any 512x512', '512x512 maskable 512x512']);

      site.close();
      await page.setOfflineMode(true);
      await page.reload();
      const user = new User(page);
      await user.waitForWindow(mainCaption, { timeoutMs: 15000 });
      await updateDemoBox(user);
      await user.waitForWindow('Firmware Update Result', { timeoutMs: 120000 });
      assert.match((await user.top()).text, /Firmware update done\. Please re-pair device\./);
    } finally {
      await page.close();
      site.close();
    }
  });

  test('a new build on the site takes over in one step once no page of the old one is open', async () => {
    // Two builds: this one, and one that differs in its page and, so, in its cache's name and the page's
    // digest its worker holds.
    const builds = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvarine-builds-'));
    const [oldBuild, newBuild] = ['old', 'new'].map((name) => path.join(builds, name));
    fs.cpSync(siteDir, oldBuild, { recursive: true });
    fs.cpSync(siteDir, newBuild, { recursive: true });
    const worker = path.join(newBuild, 'service-worker.js');
    const newCache = 'tolvarine-0.2.0.6-0123456789abcdef';
    const newPage = path.join(newBuild, 'index.html');
    const digest = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
    const oldDigest = digest(newPage);
    fs.appendFileSync(newPage, '<!-- the new build -->\n');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
      .replace(/tolvarine-[0-9.]+-[0-9a-f]{16}/, newCache).replace(oldDigest, digest(newPage)));
    const site = await serveSite({ root: oldBuild });
    const visit = async () => {
      const page = await chromium.browser.newPage();
      await page.goto(`${site.url}index.html?demo`);
      await new User(page).waitForWindow(mainCaption, { timeoutMs: 15000 });
      return page;
    };
    const seen = (page) => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return {
        caches: (await caches.keys()).sort(),
        newPage: new XMLSerializer().serializeToString(document).includes('the new build'),
      };
    });
    try {
      let page = await visit();
      const [oldCache] = (await seen(page)).caches;
      await page.close();

      // The new build arrives while a page of the old one is open: it is fetched into a cache of its own and
      // waits, and that page keeps the old build's files.
      site.root = newBuild;
      page = await visit();
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        while (!registration.waiting) await new Promise((resolve) => setTimeout(resolve, 50));
      });
      assert.deepEqual(await seen(page), { caches: [newCache, oldCache].sort(), newPage: false });
      await page.close();

      // No page of the old build is left: the next visit is the new build's alone.
      page = await visit();
      assert.deepEqual(await seen(page), { caches: [newCache], newPage: true });
      await page.close();
    } finally {
      site.close();
      fs.rmSync(builds, { recursive: true, force: true });
    }
  });
});
