// What the browser tests share: the built page served on loopback, Debian's Chromium headless with a profile
// of its own, and a user's hands on the page's windows.
import http from 'node:http';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The folder scripts/build-web.sh made.
export const siteDir = process.env.TOLVARINE_WEB_SITE ?? path.resolve('../../build-web/site');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
                '.png': 'image/png', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json' };

// A plain static server of the folder, as any would be: each file with an entity tag, and "not modified"
// (no body) to a browser that asks again for the copy it has; no other headers unless `headers` names some.
// `holdBack` maps a file's name to a promise its answer waits for (a slow line); `served` lists the names
// asked for, in order, `sent` those whose bytes were sent, and `bytesSent` counts those bytes; `root` is the
// folder served, which a test may change (a new build put on the same site).
export async function serveSite({ holdBack = {}, root = siteDir, headers = {} } = {}) {
  const served = [];
  const sent = [];
  const site = { root, bytesSent: 0 };
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') ||
                 'index.html';
    served.push(name);
    const file = path.join(site.root, path.normalize(name));
    if (!file.startsWith(site.root) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    await holdBack[name];
    const { size, mtimeMs } = fs.statSync(file);
    const tag = `"${size}-${mtimeMs}"`;
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, { etag: tag, ...headers }).end();
      return;
    }
    const type = types[path.extname(file)] ?? 'application/octet-stream';
    response.writeHead(200, { 'content-type': type, etag: tag, ...headers });
    sent.push(name);
    site.bytesSent += size;
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return Object.assign(site, {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    sent,
    // Stopped: nothing answers any more, not even on a connection kept open.
    close: () => {
      server.close();
      server.closeAllConnections();
    },
  });
}

// The browser the tests drive: Debian's Chromium, or with TOLVARINE_BROWSER=firefox Debian's Firefox ESR
// (through WebDriver BiDi), which has what the page needs too.
export const inFirefox = process.env.TOLVARINE_BROWSER === 'firefox';

// Downloads land in a folder of the test's own, removed when the test program ends.
const downloadFolders = [];
process.on('exit', () => {
  for (const folder of downloadFolders) fs.rmSync(folder, { recursive: true, force: true });
});

function downloadFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvarine-downloads-'));
  downloadFolders.push(folder);
  return folder;
}

// Firefox takes where its downloads go as settings of its profile when it starts, and without its panel of
// downloads, which would take the keyboard from the page; and it asks before a page is left only after a
// person's own input, which a test's clicks are not.
const firefoxDownloads = new WeakMap();

async function launchFirefox(profile) {
  const downloads = downloadFolder();
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.TOLVARINE_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.alwaysOpenPanel': false,
      'dom.require_user_interaction_for_beforeunload': false,
    },
  });
  firefoxDownloads.set(browser, downloads);
  return browser;
}

// What puppeteer asks of Chromium by default and a user's browser never does: run the timers of a hidden
// page as those of a page in front.
const unthrottledHiddenPages = ['--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                                '--disable-backgrounding-occluded-windows'];

// A browser with a profile of its own, removed when it closes; or with `profile`, a folder the caller owns,
// which outlives it (a later launch is the same user's next visit). With `asUsersBrowser`, a page behind
// another tab of Chromium has its timers throttled as in the browser a user runs.
export async function launchBrowser({ profile: kept, asUsersBrowser = false } = {}) {
  const profile = kept ?? fs.mkdtempSync(path.join(os.tmpdir(), inFirefox ? 'tolvarine-firefox-'
                                                                         : 'tolvarine-chromium-'));
  const browser = inFirefox ? await launchFirefox(profile) : await puppeteer.launch({
    executablePath: process.env.TOLVARINE_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    ignoreDefaultArgs: asUsersBrowser ? unthrottledHiddenPages : [],
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      if (!kept) fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

export async function allowDownloads(page) {
  if (inFirefox) return firefoxDownloads.get(page.browser());
  const folder = downloadFolder();
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  return folder;
}

export async function waitForFile(file, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  while (!fs.existsSync(file)) {
    if (Date.now() > until) throw new Error(`no ${file}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return fs.readFileSync(file);
}

// Runs in the page: the windows as the user sees them, and the moments at which the user acted. A moment
// keeps the window then on top, the lines its log held (wherever a later line is put, it is not one of
// them), and whether the main window has been busy since (a command started after it). Every wait of the
// User is for something that came after a moment, so a line or a window an earlier step left never answers
// it.
function onPage(what, arg) {
  const windows = [...document.querySelectorAll('.window')];
  const top = windows.at(-1) ?? null;
  const main = windows[0] ?? null;
  const lines = main ? [...main.querySelector('.listbox').children] : [];
  const moments = (window.tolvarineUserMoments ??= new Map());
  // A moment of another document (the page was loaded again since) is long past: everything is after it.
  const moment = moments.get(arg?.since) ?? { top: null, lines: new WeakSet(), busySince: () => true };
  const linesSince = () => lines.filter((line) => !moment.lines.has(line)).map((line) => line.textContent);
  const matches = (line) => (arg.pattern ? new RegExp(arg.pattern).test(line) : line === arg.line);
  switch (what) {
    case 'note': {
      // A change's old value as well: a command can start and end before the observer hears of either.
      let busy = false;
      const watch = new MutationObserver((changes) => {
        busy ||= changes.some((change) => change.oldValue === 'true')
          || main.getAttribute('aria-busy') === 'true';
      });
      if (main) {
        watch.observe(main, { attributes: true, attributeFilter: ['aria-busy'], attributeOldValue: true });
      }
      moments.set(arg.id, { top, lines: new WeakSet(lines), busySince: () => busy });
      return null;
    }
    // The top window takes what the user does: nothing reaches a busy window.
    case 'takesInput': return top !== null && top.getAttribute('aria-busy') !== 'true';
    case 'lines': return linesSince();
    case 'line': return linesSince().find(matches) ?? null;
    // The top window has the caption and is not the one that was on top at the moment: a dialog opened or
    // closed since.
    case 'window': return top !== moment.top && top?.querySelector('.caption').textContent === arg.caption;
    // A command started since the moment has ended: the main window takes input again.
    case 'commandEnded': return moment.busySince() && main?.getAttribute('aria-busy') === 'false';
    default: throw new Error(`no ${what}`);
  }
}

// The user, on the topmost window (the one a modal run waits on). Each action (click, toggle, press) waits
// until the top window takes input, as a person waits for greyed buttons, and notes the moment it acts at;
// each wait (waitForWindow, waitForMessage, waitForCommandEnd) and messagesSince look only at what came after
// the last such moment, or after the one a caller names with `since` (from noteMoment, for something done
// outside the page, such as pulling the box out).
export class User {
  static #instances = 0;

  constructor(page) {
    this.page = page;
    this.prefix = `user-${++User.#instances}-`;
    this.count = 0;
    this.lastMoment = null;
  }

  // The top window's template id, caption and buttons.
  top() {
    return this.page.evaluate(() => {
      const win = [...document.querySelectorAll('.window')].at(-1);
      const buttons = [...win.querySelectorAll('button[data-id]')].filter((b) => !b.hidden);
      return { template: Number(win.dataset.template), caption: win.querySelector('.caption').textContent,
               text: win.innerText, buttons: buttons.map((b) => b.textContent) };
    });
  }

  // Notes the page as it is now, and answers the moment's name for a wait's `since`.
  async noteMoment() {
    const id = `${this.prefix}${++this.count}`;
    await this.page.evaluate(onPage, 'note', { id });
    return id;
  }

  // Waits until the top window takes input, then does `act` in the page (given the top window) at a noted
  // moment, in one step: nothing the page does comes between the note and the act.
  async #actOnTop(act, arg) {
    await this.page.waitForFunction(onPage, { timeout: 60000, polling: 50 }, 'takesInput');
    const id = `${this.prefix}${++this.count}`;
    await this.page.evaluate(`(${onPage})('note', ${JSON.stringify({ id })});
      (${act})([...document.querySelectorAll('.window')].at(-1), ${JSON.stringify(arg)});`);
    this.lastMoment = id;
  }

  // A person clicks a button of the top window once it takes input again: the main window's buttons stay
  // greyed while a command ends, after the command's last dialog has closed and its last line has come.
  async click(text) {
    await this.#actOnTop((win, t) => {
      const button = [...win.querySelectorAll('button[data-id]')]
        .find((b) => !b.hidden && b.textContent === t);
      if (!button) throw new Error(`no button "${t}" on the top window`);
      button.click();
    }, text);
  }

  async toggle(label) {
    await this.#actOnTop((win, t) => {
      const box = [...win.querySelectorAll('label.checkbox')].find((l) => l.textContent === t);
      if (!box) throw new Error(`no check box "${t}"`);
      box.querySelector('input').click();
    }, label);
  }

  // Presses a key, or a chord ('Shift', 'F10'), on the top window once it takes input.
  async press(...keys) {
    await this.page.waitForFunction(onPage, { timeout: 60000, polling: 50 }, 'takesInput');
    this.lastMoment = await this.noteMoment();
    const key = keys.at(-1);
    for (const held of keys.slice(0, -1)) await this.page.keyboard.down(held);
    await this.page.keyboard.press(key);
    for (const held of keys.slice(0, -1).reverse()) await this.page.keyboard.up(held);
  }

  // The main window's message list, line by line.
  messages() {
    return this.page.evaluate(onPage, 'lines', { since: undefined });
  }

  // The lines written since the moment (the last action's by default).
  messagesSince(since = this.lastMoment) {
    return this.page.evaluate(onPage, 'lines', { since });
  }

  async #waitFor(what, arg, timeoutMs, describe) {
    try {
      const handle = await this.page.waitForFunction(onPage, { timeout: timeoutMs, polling: 50 }, what, arg);
      return await handle.jsonValue();
    } catch (error) {
      // What the page showed instead, so that a failure on a machine nobody watches says why.
      const top = await this.top().catch(() => null);
      const messages = await this.messages().catch(() => []);
      throw new Error(`${error.message}: waiting for ${describe}, the top window is "${top?.caption}"; `
                      + `the log ends:\n${messages.slice(-20).join('\n')}`);
    }
  }

  // Waits for a window with the caption to come on top after the moment: one opened since, or one that a
  // dialog covered then. A number for the options is the time-out alone.
  async waitForWindow(caption, options = {}) {
    const { since = this.lastMoment, timeoutMs = 60000 } =
      typeof options === 'number' ? { timeoutMs: options } : options;
    await this.#waitFor('window', { since, caption }, timeoutMs, `the window "${caption}"`);
  }

  // Waits for a line written after the moment, equal to `line` or matching it (a RegExp); answers the line.
  waitForMessage(line, { since = this.lastMoment, timeoutMs = 60000 } = {}) {
    const arg = line instanceof RegExp ? { since, pattern: line.source } : { since, line };
    return this.#waitFor('line', arg, timeoutMs, `the line "${line}"`);
  }

  // Waits for the command started after the moment to end, its buttons ungreyed.
  async waitForCommandEnd({ since = this.lastMoment, timeoutMs = 60000 } = {}) {
    await this.#waitFor('commandEnded', { since }, timeoutMs, 'the command to end');
  }

  // Whether the main window takes input: false while a command runs.
  idle() {
    return this.page.evaluate(() => document.querySelector('.window').getAttribute('aria-busy') !== 'true');
  }
}

// The user with a finger on a touch screen: taps what is on the screen, where a person sees it. A tap on a
// control partly off the screen, or under another, is a fault of the page's, not a miss of the finger's.
export class Finger extends User {
  async click(text) {
    await this.page.waitForFunction(() => {
      const windows = [...document.querySelectorAll('.window')];
      return windows.length > 1 || windows[0]?.getAttribute('aria-busy') !== 'true';
    }, { timeout: 60000, polling: 50 });
    await this.tap((t) => [...[...document.querySelectorAll('.window')].at(-1)
      .querySelectorAll('button[data-id]')].find((b) => !b.hidden && b.textContent === t), text);
  }

  // The top window's title-bar button of this title ("Window menu", "Close").
  tapTitleButton(title) {
    return this.tap((t) => [...document.querySelectorAll('.window')].at(-1)
      .querySelector(`.titlebar button[title="${t}"]`), title);
  }

  tapMenuItem(text) {
    return this.tap((t) => [...document.querySelectorAll('.menu [role=menuitem]')]
      .find((i) => i.textContent === t), text);
  }

  // Taps the middle of the element `find(argument)` finds in the page.
  async tap(find, argument) {
    const handle = await this.page.evaluateHandle(find, argument);
    const where = await handle.evaluate((e, what) => {
      if (!e) throw new Error(`nothing to tap for "${what}"`);
      const box = e.getBoundingClientRect();
      const x = box.left + box.width / 2;
      const y = box.top + box.height / 2;
      const onScreen = box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
      return { x, y, onScreen, hit: e.contains(document.elementFromPoint(x, y)), box: JSON.stringify(box) };
    }, argument);
    await handle.dispose();
    if (!where.onScreen || !where.hit) {
      throw new Error(`"${argument}" is not there to tap: ${where.box} on ${innerSize(this.page)}, `
                      + `hit: ${where.hit}`);
    }
    this.lastMoment = await this.noteMoment();
    await this.page.touchscreen.tap(where.x, where.y);
  }
}

const innerSize = (page) => `${page.viewport()?.width}×${page.viewport()?.height}`;

// What axe-core finds on the page as it is now, of the impact that stops a screen reader's user: serious or
// critical violations, each as its rule, impact and the elements it found.
const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

export async function seriousAccessibilityViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axeScript });
  return page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => ({ rule: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.html) }));
  });
}
