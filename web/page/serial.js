// The page's side of the Web Serial ports: only the standard API (getPorts, requestPort, open, readable,
// writable, close, getInfo and the disconnect event). Each open port has a reader that queues what arrives;
// the module's reads take from the queue with the comm-port time-outs the link was designed for.
import { kChosenPortName, kTransferEndShift, OpenFailure, TransferEnd } from './constants.js';

const outcome = (end, count) => ((end << kTransferEndShift) | count) >>> 0;

class OpenPort {
  constructor(port) {
    this.port = port;
    this.queue = [];      // chunks received and not yet read
    this.gone = false;
    this.cancelPending = false;
    this.wake = null;     // the pending read's nudge
    this.readerDone = null;
  }

  async open(baudRate) {
    await this.port.open({ baudRate, bufferSize: 65536 });
    this.reader = this.port.readable.getReader();
    this.readerDone = this.pump();
  }

  async pump() {
    try {
      for (;;) {
        const { value, done } = await this.reader.read();
        if (done) break;
        if (value?.length) this.queue.push(value);
        this.nudge();
      }
    } catch {
      // The port is gone (unplugged) or failed: as a vanished box.
      this.gone = true;
    } finally {
      this.reader.releaseLock();
      this.nudge();
    }
  }

  nudge() {
    const wake = this.wake;
    this.wake = null;
    wake?.();
  }

  async shut() {
    try { await this.reader?.cancel(); } catch { /* already ended */ }
    await this.readerDone;
    try { await this.port.close(); } catch { /* already closed or gone */ }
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
}

export class PageSerial {
  constructor(serial) {
    this.serial = serial;
    this.granted = [];
    this.open = new Map();
    this.next = 1;
    this.memory = null;
    serial.addEventListener('disconnect', (event) => {
      for (const port of this.open.values()) {
        if (port.port === event.target) {
          port.gone = true;
          port.nudge();
        }
      }
    });
  }

  imports(suspending) {
    const bytes = (pointer, length) => new Uint8Array(this.memory.buffer, pointer, length);
    return {
      list: suspending(async () => {
        this.granted = await this.serial.getPorts();
        return this.granted.length;
      }),
      open: suspending(async (pointer, length, baudRate) => {
        const name = new TextDecoder().decode(bytes(pointer, length));
        let port;
        if (name === kChosenPortName) {
          try { port = await this.serial.requestPort(); } catch { return OpenFailure.NotFound; }
        } else {
          port = this.granted[Number(name.replace(/^Port /, '')) - 1];
        }
        if (!port) return OpenFailure.NotFound;
        const open = new OpenPort(port);
        port.addEventListener('disconnect', () => {
          open.gone = true;
          open.nudge();
        });
        try {
          await open.open(baudRate);
        } catch (error) {
          return error?.name === 'InvalidStateError' || error?.name === 'NetworkError' ? OpenFailure.Busy
                                                                                      : OpenFailure.Failed;
        }
        const handle = this.next++;
        this.open.set(handle, open);
        return handle;
      }),
      reopen: suspending(async (handle, baudRate) => {
        const open = this.open.get(handle);
        if (!open || open.gone) return -1;
        await open.shut();
        open.queue = [];
        try { await open.open(baudRate); } catch { open.gone = true; return -1; }
        return 0;
      }),
      read: suspending((handle, pointer, length, totalMs, intervalMs) => this.read(handle, pointer, length,
                                                                                  totalMs, intervalMs)),
      write: suspending(async (handle, pointer, length, waitMs) => {
        const open = this.open.get(handle);
        if (!open || open.gone) return outcome(TransferEnd.Disconnected, 0);
        const data = bytes(pointer, length).slice();
        let writer;
        try {
          writer = open.port.writable.getWriter();
        } catch {
          return outcome(TransferEnd.Disconnected, 0);
        }
        let timer;
        const timedOut = new Promise((resolve) => { timer = setTimeout(() => resolve('timeout'), waitMs); });
        try {
          const ended = await Promise.race([writer.write(data).then(() => 'written'), timedOut]);
          if (ended === 'timeout') {
            await writer.abort().catch(() => {});
            return outcome(TransferEnd.TimedOut, 0);
          }
          return outcome(TransferEnd.Ok, length);
        } catch {
          open.gone = true;
          return outcome(TransferEnd.Disconnected, 0);
        } finally {
          clearTimeout(timer);
          writer.releaseLock();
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
      const target = new Uint8Array(this.memory.buffer, pointer + count, length - count);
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
        const timer = endsAt === Infinity ? null : setTimeout(resolve, endsAt - now);
        open.wake = () => { clearTimeout(timer); resolve(); };
      });
    }
  }
}
