// A Web Serial stand-in, installed in the page before its scripts run: navigator.serial with one port, whose
// bytes travel through a WebSocket on loopback to the real simulated box (serial_bridge.mjs). It offers what
// the page may use (getPorts, requestPort, open, readable, writable, close, getInfo, the disconnect event)
// and nothing else, and refuses what Web Serial refuses: open() on a port that is open, opening or still
// closing, close() while a stream is locked or a close is under way, requestPort() without a user's
// activation. `granted` says whether the port is granted from the start or only once requested. What the
// page did is counted in `navigator.serial.calls` for the tests to read; `navigator.serial.lineError()` puts
// a framing error on the line.
(({ bridgeUrl, granted }) => {
  const calls = { open: 0, close: 0, requestPort: 0 };

  class StandInPort extends EventTarget {
    constructor() {
      super();
      this.state = 'closed';  // closed, opening, open, closing
      this.socket = null;
      this.stream = { readable: null, writable: null };
      this.lost = false;
      this.present = true;  // a pulled-out box's port is no longer listed
    }

    getInfo() { return { usbVendorId: 0x0403, usbProductId: 0x6001 }; }

    // As in Web Serial: a stream once cancelled, aborted or errored by a line error is replaced on the next
    // look; none while the port is not open or once the device is lost.
    get readable() {
      if (this.state !== 'open' || this.lost) return null;
      this.stream.readable ??= this.makeReadable();
      return this.stream.readable;
    }

    get writable() {
      if (this.state !== 'open' || this.lost) return null;
      this.stream.writable ??= this.makeWritable();
      return this.stream.writable;
    }

    makeReadable() {
      const stream = new ReadableStream({
        start: (controller) => {
          this.deliver = (data) => controller.enqueue(new Uint8Array(data));
          this.fail = (error) => controller.error(error);
          for (const data of this.pending.splice(0)) this.deliver(data);
        },
        cancel: () => {
          this.deliver = null;
          if (this.stream.readable === stream) this.stream.readable = null;
        },
      });
      return stream;
    }

    makeWritable() {
      const socket = this.socket;
      const stream = new WritableStream({
        write: (chunk) => {
          if (socket.readyState !== WebSocket.OPEN) {
            throw new DOMException('The device has been lost.', 'NetworkError');
          }
          socket.send(chunk);
        },
        abort: () => {
          if (this.stream.writable === stream) this.stream.writable = null;
        },
      });
      return stream;
    }

    // A framing error on the line (bytes at another rate, noise): the readable stream errors with it and the
    // next look at `readable` gives a new one, the port staying open.
    lineError() {
      const fail = this.fail;
      this.stream.readable = null;
      this.deliver = null;
      fail?.(new DOMException('A framing error was detected.', 'FramingError'));
    }

    async open({ baudRate }) {
      calls.open++;
      if (this.state !== 'closed') {
        const state = this.state === 'open' ? 'already open' : this.state;
        throw new DOMException(`The port is ${state}.`, 'InvalidStateError');
      }
      this.state = 'opening';
      const socket = new WebSocket(`${bridgeUrl}?baud=${baudRate}`);
      socket.binaryType = 'arraybuffer';
      try {
        // Open once the bridge has the device set up (its one text message).
        // A device that has gone away (4000) is no longer listed either.
        await new Promise((resolve, reject) => {
          const failed = () => reject(new DOMException('Failed to open serial port.', 'NetworkError'));
          socket.onmessage = (event) => resolve(event.data);
          socket.onerror = failed;
          socket.onclose = (event) => {
            if (event.code === 4000) this.vanish();
            failed();
          };
        });
      } catch (error) {
        this.state = 'closed';
        throw error;
      }
      this.socket = socket;
      this.lost = false;
      this.stream = { readable: null, writable: null };
      // What arrives while no stream reads waits, as in the system's buffer.
      this.pending = [];
      this.deliver = null;
      socket.onmessage = (event) => (this.deliver ? this.deliver(event.data) : this.pending.push(event.data));
      socket.onclose = (event) => {
        if (this.state !== 'open') return;
        this.lost = true;
        this.fail?.(new DOMException('The device has been lost.', 'NetworkError'));
        this.stream = { readable: null, writable: null };
        if (event.code === 4000) this.vanish();
      };
      this.state = 'open';
    }

    // The device has gone away: the port is no longer listed, and says so once.
    vanish() {
      if (!this.present) return;
      this.present = false;
      this.dispatchEvent(new Event('disconnect', { bubbles: true }));
    }

    async close() {
      calls.close++;
      if (this.state !== 'open') {
        const state = this.state === 'closed' ? 'already closed' : this.state;
        throw new DOMException(`The port is ${state}.`, 'InvalidStateError');
      }
      const { readable, writable } = this.stream;
      if (readable?.locked) throw new TypeError('Cannot cancel a locked stream');
      if (writable?.locked) throw new TypeError('Cannot abort a locked stream');
      this.state = 'closing';
      await readable?.cancel().catch(() => {});
      await writable?.abort().catch(() => {});
      const socket = this.socket;
      this.socket = null;
      this.stream = { readable: null, writable: null };
      // Closed once the bridge has let go of the device, as a port is once the system has.
      if (socket.readyState !== WebSocket.CLOSED) {
        const closed = new Promise((resolve) => socket.addEventListener('close', resolve, { once: true }));
        socket.send('close');
        await closed;
      }
      this.state = 'closed';
    }
  }

  const port = new StandInPort();
  let isGranted = granted;
  const serial = new EventTarget();
  serial.calls = calls;
  serial.lineError = () => port.lineError();
  serial.getPorts = async () => (isGranted && port.present ? [port] : []);
  serial.requestPort = async () => {
    calls.requestPort++;
    if (!navigator.userActivation.isActive) {
      throw new DOMException('Must be handling a user gesture to show a permission request.',
                             'SecurityError');
    }
    isGranted = true;
    return port;
  };
  Object.defineProperty(Navigator.prototype, 'serial', { get: () => serial, configurable: true });
})
