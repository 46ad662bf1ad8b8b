// The page: loads the module and runs the utility in it, against the simulated box in the module (?demo) or
// the boxes on this computer's serial ports (Web Serial). The module's blocking waits (reads, sleeps, modal
// dialogs) suspend on promises of this page (JS Promise Integration), so the page goes on painting.
import { PageFiles, offerDownload } from './wasi.js';
import { PageSerial, SerialTimings } from './serial.js';
import { PageWindows } from './windows.js';
import { uiImports } from './ui_imports.js';
import { OpenFailure } from './constants.js';
import { LeaveGuard, PageStorage, pageStorage } from './visit.js';
import { FirmwareImage } from './firmware.js';
import { PageStatus, watchTopWindowBusy } from './status.js';
import { PageTimers } from './timers.js';
import { ScreenWakeLock } from './wake_lock.js';
import { explainMissing, missingParts } from './browser_support.js';

const pageParameters = new URLSearchParams(location.search);
const demo = pageParameters.has('demo');
// ?timing: the serial layer measures its own turnaround (the benchmark reads it), at no cost otherwise.
const timings = pageParameters.has('timing') ? new SerialTimings() : null;
// Where the page has no Web Serial (the demo), no port can be opened: every call of the serial imports
// answers that none was found, which a listing takes as no port at all.
const noSerialPorts = new Proxy({}, { get: () => () => OpenFailure.NotFound });

async function run() {
  const missing = missingParts({ demo });
  if (missing.length) {
    explainMissing(document.getElementById('unsupported'), missing, { demo });
    return;
  }
  const suspending = (f) => new WebAssembly.Suspending(f);
  const files = new PageFiles((name, blob) => offerDownload(name, blob));
  const desktop = document.getElementById('desktop');
  const windows = new PageWindows(desktop);
  const storage = new PageStorage(pageStorage());
  const leaveGuard = new LeaveGuard(window);
  const status = new PageStatus(document.getElementById('status'));
  watchTopWindowBusy(desktop, (busy) => status.setWorking(busy));
  const wakeLock = new ScreenWakeLock();
  const timers = new PageTimers(new Worker('timer_worker.js'));
  const serial = demo ? null : new PageSerial(navigator.serial, timers, {
    timings,
    mayChoose: () => !leaveGuard.running,
  });
  const tasks = new Map();
  let exports = null;
  let image = null;
  const start = performance.now();
  const imports = {
    wasi_snapshot_preview1: files.imports(),
    tolvarine_ui: uiImports(windows, suspending),
    tolvarine_serial: serial ? serial.imports(suspending) : noSerialPorts,
    tolvarine_storage: storage.imports(),
    tolvarine: {
      update_running: (running) => {
        leaveGuard.set(running);
        wakeLock.hold(running !== 0);
        status.setUpdating(running !== 0);
      },
      wait_for_firmware_image: suspending(async () => {
        status.waitForImage(image);
        status.imageWaitEnded(await image.load());
      }),
      tick_count: () => Math.trunc(performance.now() - start) >>> 0,
      microseconds: () => (performance.now() - start) * 1000,
      sleep: suspending((ms) => timers.sleep(ms)),
      start_task: (task, stackTop) => {
        tasks.set(task, timers.soon().then(() => exports.runTask(task, stackTop)));
      },
      join_task: suspending(async (task) => {
        await tasks.get(task);
        tasks.delete(task);
      }),
    },
  };
  const source = await WebAssembly.instantiateStreaming(fetch('tolvarine-web.wasm'), imports);
  const raw = source.instance.exports;
  files.memory = windows.memory = storage.memory = raw.memory;
  if (serial) serial.memory = raw.memory;
  exports = { runTask: WebAssembly.promising(raw.tolvarine_web_run_task) };
  raw._initialize();
  image = new FirmwareImage(raw, { onChange: () => status.show() });
  window.tolvarine = {
    windows,
    timers,
    image,
    serialTimings: timings,
    pullOutDemoBox: () => raw.tolvarine_web_pull_out_demo_box(),
  };
  if (demo) document.title = 'Tolvarine Utility (demo)';
  const runUtility = WebAssembly.promising(demo ? raw.tolvarine_web_run_demo : raw.tolvarine_web_run);
  let program = runUtility();
  // The program waits in its main window now. Only then come the firmware image and, for offline use after
  // this visit, the service worker's copy of this build's files (where the page is served securely), so that
  // a slow line brings the window first. The worker starts once the image is in place: it takes the files
  // the page has fetched from the browser's cache rather than fetching them again.
  image.load();
  image.taken.then(() => {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn(error.message));
    }
  });
  // The utility ends when its main window closes, as the desktop program does; the page then offers to
  // start it again rather than leave a dead page.
  for (;;) {
    await program;
    await windows.startAgain();
    program = runUtility();
  }
}

run().catch((error) => {
  console.error(error);
  document.getElementById('desktop').textContent = `The page failed: ${error.message}`;
});
