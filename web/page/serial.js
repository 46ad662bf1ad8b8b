// The page's side of the Web Serial ports: only the standard API (getPorts, requestPort, open, readable,
// writable, close, getInfo and the disconnect event). Each open port has a reader that queues what arrives;
// the module's reads take from the queue with the comm-port time-outs the link was designed for.
import { kChosenPortName, kTransferEndShift, OpenFailure, ReopenOutcome, TransferEnd } from './constants.js';
import { bytesAt, textAt } from './module_memory.js';

const outcome = (end, count) => ((end << kTransferEndShift) | count) >>> 0;
// A port just closed may refuse to open for a moment (the system still releasing the device, a close the
// browser has not finished): a few tries, a short wait apart, before the open counts as failed.
const OPEN_TRIES = 5;
const OPEN_RETRY_MS = 100;
// How an open() that threw is told to the module: NetworkError is the system's refusal (another program
// has the port, or its driver failed), SecurityError the browser's, InvalidStateError a port this page
// has open already, NotFoundError a port gone.
const OPEN_FAILURES = {
  NetworkError: OpenFailure.HeldOrDriverFailed,
  SecurityError: OpenFailure.NotAllowed,
  InvalidStateError: OpenFailure.Busy,
  NotFoundError: OpenFailure.NotFound,
};
// Web Serial's errors after which the port's readable stream is replaced and reading goes on.
const LINE_ERRORS = new Set(['BreakError', 'BufferOverrunError', 'FramingError', 'ParityError']);

// What the box's port takes until it is closed. Web Serial refuses close() while a stream is locked and
// open() until a close has finished, so a change of rate first ends the reader and any write, then closes,
// then opens: the port survives any number of rate changes.
class OpenPort {
  constructor(port, timers, timings) {
    this.port = port;
    this.timers = timers;
    this.timings = timings;
    this.queue = [];      // chunks received and not yet read
    this.gone = false;
    this.shutting = false;
    this.cancelPending = false;
    this.wake = null;     // the pending read's nudge
    this.reader = null;
    this.readerDone = null;
    this.writing = null;  // the write in progress, which holds the writer
  }

  async open(baudRate) {
    for (let attempt = 1; ; attempt++) {
      try {
        const openingAt = performance.now();
        await this.port.open({ baudRate, bufferSize: 65536 });
        this.timings?.inPortCall(openingAt);
        break;
      } catch (error) {
        if (attempt === OPEN_TRIES) throw error;
        await this.timers.sleep(OPEN_RETRY_MS);
      }
    }
    this.shutting = false;
    this.readerDone = this.pump();
  }

  async pump() {
    while (!this.shutting && this.port.readable) {
      this.reader = this.port.readable.getReader();
      try {
        for (;;) {
          const { value, done } = await this.reader.read();
          if (done) break;
          if (value?.length) {
            this.queue.push(value);
            this.timings?.arrived();
          }
          this.nudge();
        }
      } catch (error) {
        // A line error replaces the stream and reading goes on; anything else is a vanished box.
        if (!LINE_ERRORS.has(error?.name)) this.gone = true;
      } finally {
        this.reader.releaseLock();
        this.reader = null;
        this.nudge();
      }
      if (this.gone) break;
    }
  }

  nudge() {
    const wake = this.wake;
    this.wake = null;
    wake?.();
  }

  // Ends the reader and waits for the write in progress, so that no stream is locked, then closes.
  async shut() {
    this.shutting = true;
    try { await this.reader?.cancel(); } catch { /* already ended */ }
    await this.readerDone;
    await this.writing;
    try {
      const closingAt = performance.now();
      await this.port.close();
      this.timings?.inPortCall(closingAt);
    } catch (error) {
      // Already closed, or gone with the device; an open that follows reports what remains wrong.
      if (!this.gone) console.warn(`closing the port: ${error?.message}`);
    }
  }

  take(target, wanted) {
    let count = 0;
    while (count < wanted && this.queue.length) {
      const chunk = this.queue[0];
      const n = Math.min(chunk.length, wanted - count);
      target.set(chunk.subarray(0, n), count);
      count += n;
      if (n === chunk.length) this.queue.shift();
      else this.queue[0] = chunk.subarray(n);
    }
    return count;
  }

  async write(data, waitMs) {
    let writer;
    try {
      writer = this.port.writable.getWriter();
    } catch {
      return outcome(TransferEnd.Disconnected, 0);
    }
    let cancelTimer;
    const timedOut = new Promise((resolve) => {
      cancelTimer = this.timers.after(waitMs, () => resolve('timeout'));
    });
    try {
      const ended = await Promise.race([writer.write(data).then(() => 'written'), timedOut]);
      if (ended === 'timeout') {
        await writer.abort().catch(() => {});
        return outcome(TransferEnd.TimedOut, 0);
      }
      return outcome(TransferEnd.Ok, data.length);
    } catch {
      this.gone = true;
      return outcome(TransferEnd.Disconnected, 0);
    } finally {
      cancelTimer();
      writer.releaseLock();
    }
  }
}

// Host time between the last byte of what the box sent and the next frame the page writes, by the frame's
// first bytes, and the time the port's opening and closing took: collected only when the page's address
// asks for it (?timing), so that it costs nothing else.
export class SerialTimings {
  constructor() {
    this.lastByteAt = null;
    this.gaps = new Map();  // frame kind -> milliseconds
    this.portCallMs = 0;    // in the port's open() and close(), all told
  }

  inPortCall(startedAt) { this.portCallMs += performance.now() - startedAt; }

  arrived() { this.lastByteAt = performance.now(); }

  writing(data) {
    if (this.lastByteAt === null) return;
    const gap = performance.now() - this.lastByteAt;
    this.lastByteAt = null;
    // The firmware's frames are told by their letter, the boot loader's by the command after its header.
    const kind = [...data.subarray(0, data[0] === 0x2f ? 2 : 8)]
      .map((b) => b.toString(16).padStart(2, '0')).join(' ');
    if (!this.gaps.has(kind)) this.gaps.set(kind, []);
    this.gaps.get(kind).push(gap);
  }

  // Per kind: how many, the median and the largest gap, in milliseconds.
  summary() {
    return Object.fromEntries([...this.gaps].map(([kind, gaps]) => {
      const sorted = [...gaps].sort((a, b) => a - b);
      const medianMs = sorted[Math.floor(sorted.length / 2)];
      return [kind, { count: sorted.length, medianMs, maxMs: sorted.at(-1) }];
    }));
  }
}

export class PageSerial {
  // `timers` are the page's (timers.js); `mayChoose` says whether the chooser may be shown now at all: not
  // while an update retries on its own.
  constructor(serial, timers, { timings = null, mayChoose = () => true } = {}) {
    this.serial = serial;
    this.timers = timers;
    this.memory = null;  // the module's, once it is instantiated
    this.timings = timings;
    this.mayChoose = mayChoose;
    this.granted = [];
    this.open = new Map();
    this.next = 1;
    // The chooser is only ever shown for a user's own click, once per click: a search that retries while
    // the box is away must not raise it again and again.
    this.clickUnused = false;
    this.chosen = null;
    globalThis.addEventListener?.('click', () => { this.clickUnused = true; }, true);
    serial.addEventListener('disconnect', (event) => {
      for (const port of this.open.values()) {
        if (port.port === event.target) {
          port.gone = true;
          port.nudge();
        }
      }
    });
  }

  // The port the user picks in the browser's chooser, only while a click of theirs is fresh; after that the
  // port they picked (the command's later openings of it).
  async choosePort() {
    const activated = globalThis.navigator?.userActivation?.isActive ?? true;
    if (!this.clickUnused || !activated || !this.mayChoose()) return this.chosen;
    this.clickUnused = false;
    try {
      this.chosen = await this.serial.requestPort();
    } catch {
      this.chosen = null;  // the user chose none: the command ends without a box
    }
    return this.chosen;
  }

  imports(suspending) {
    return {
      list: suspending(async () => {
        this.granted = await this.serial.getPorts();
        return this.granted.length;
      }),
      open: suspending(async (pointer, length, baudRate) => {
        const name = textAt(this.memory, pointer, length);
        const port = name === kChosenPortName ? await this.choosePort()
                                          : this.granted[Number(name.replace(/^Port /, '')) - 1];
        if (!port) return OpenFailure.NotFound;
        const open = new OpenPort(port, this.timers, this.timings);
        port.addEventListener('disconnect', () => {
          open.gone = true;
          open.nudge();
        });
        try {
          await open.open(baudRate);
        } catch (error) {
          console.warn(`opening the port: ${error?.message}`);
          return OPEN_FAILURES[error?.name] ?? OpenFailure.Failed;
        }
        const handle = this.next++;
        this.open.set(handle, open);
        return handle;
      }),
      reopen: suspending(async (handle, baudRate) => {
        const open = this.open.get(handle);
        if (!open) return ReopenOutcome.Lost;
        await open.shut();
        open.queue = [];
        if (open.gone) return ReopenOutcome.Lost;
        try {
          await open.open(baudRate);
        } catch (error) {
          console.error(`the port would not open again at ${baudRate} baud: ${error?.message}`);
          return ReopenOutcome.Lost;
        }
        return ReopenOutcome.Reopened;
      }),
      read: suspending((handle, pointer, length, totalMs, intervalMs) => this.read(handle, pointer, length,
                                                                                  totalMs, intervalMs)),
      write: suspending(async (handle, pointer, length, waitMs) => {
        const open = this.open.get(handle);
        if (!open || open.gone || open.shutting) return outcome(TransferEnd.Disconnected, 0);
        const data = bytesAt(this.memory, pointer, length).slice();
        this.timings?.writing(data);
        open.writing = open.write(data, waitMs);
        try {
          return await open.writing;
        } finally {
          open.writing = null;
        }
      }),
      cancel_read: (handle) => {
        const open = this.open.get(handle);
        if (!open) return;
        open.cancelPending = true;
        open.nudge();
      },
      discard_input: (handle) => {
        const open = this.open.get(handle);
        if (open) open.queue = [];
      },
      close: suspending(async (handle) => {
        const open = this.open.get(handle);
        this.open.delete(handle);
        await open?.shut();
      }),
    };
  }

  // Ends when `length` bytes have come, when totalMs has passed (0: no limit), or when more than intervalMs
  // pass between two bytes after the first (0: no limit); a cancel or a vanished port ends it early.
  async read(handle, pointer, length, totalMs, intervalMs) {
    const open = this.open.get(handle);
    if (!open) return outcome(TransferEnd.Disconnected, 0);
    const start = performance.now();
    let count = 0;
    let lastByteAt = start;
    for (;;) {
      if (open.cancelPending) {
        open.cancelPending = false;
        return outcome(TransferEnd.Cancelled, count);
      }
      const target = bytesAt(this.memory, pointer + count, length - count);
      const taken = open.take(target, length - count);
      if (taken > 0) {
        count += taken;
        lastByteAt = performance.now();
      }
      if (count === length) return outcome(TransferEnd.Ok, count);
      if (open.gone) return outcome(TransferEnd.Disconnected, count);
      let endsAt = totalMs ? start + totalMs : Infinity;
      if (count > 0 && intervalMs) endsAt = Math.min(endsAt, lastByteAt + intervalMs);
      const now = performance.now();
      if (now >= endsAt) return outcome(TransferEnd.Ok, count);
      await new Promise((resolve) => {
        const cancelTimer = endsAt === Infinity ? () => {}
                                                : this.timers.after(Math.ceil(endsAt - now), resolve);
        open.wake = () => { cancelTimer(); resolve(); };
      });
    }
  }
}
