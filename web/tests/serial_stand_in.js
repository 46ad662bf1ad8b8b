// A Web Serial stand-in, installed in the page before its scripts run: navigator.serial with one port, whose
// bytes travel through a WebSocket on loopback to the real simulated box (serial_bridge.mjs). It offers what
// the page may use (getPorts, requestPort, open, readable, writable, close, getInfo, the disconnect event)
// and nothing else. `granted` says whether the port is granted from the start or only once requested.
(({ bridgeUrl, granted }) => {
  class StandInPort extends EventTarget {
    constructor() {
      super();
      this.readable = null;
      this.writable = null;
      this.socket = null;
    }

    getInfo() { return { usbVendorId: 0x0403, usbProductId: 0x6001 }; }

    async open({ baudRate }) {
      if (this.socket) throw new DOMException('The port is already open.', 'InvalidStateError');
      const socket = new WebSocket(`${bridgeUrl}?baud=${baudRate}`);
      socket.binaryType = 'arraybuffer';
      // Open once the bridge has the device set up (its one text message).
      await new Promise((resolve, reject) => {
        socket.onmessage = (event) => resolve(event.data);
        socket.onerror = () => reject(new DOMException('Failed to open serial port.', 'NetworkError'));
      });
      this.socket = socket;
      let closing = false;
      this.closing = () => { closing = true; };
      this.readable = new ReadableStream({
        start: (controller) => {
          socket.onmessage = (event) => controller.enqueue(new Uint8Array(event.data));
          socket.onclose = (event) => {
            if (closing) return;
            controller.error(new DOMException('The device has been lost.', 'NetworkError'));
            if (event.code === 4000) this.dispatchEvent(new Event('disconnect', { bubbles: true }));
          };
        },
        cancel: () => {},
      });
      this.writable = new WritableStream({
        write: (chunk) => {
          if (socket.readyState !== WebSocket.OPEN) throw new DOMException('The device has been lost.', 'NetworkError');
          socket.send(chunk);
        },
      });
    }

    async close() {
      if (!this.socket) throw new DOMException('The port is already closed.', 'InvalidStateError');
      this.closing();
      const socket = this.socket;
      this.socket = null;
      this.readable = null;
      this.writable = null;
      if (socket.readyState !== WebSocket.CLOSED) {
        const closed = new Promise((resolve) => socket.addEventListener('close', resolve, { once: true }));
        socket.close();
        await closed;
      }
    }
  }

  const port = new StandInPort();
  let isGranted = granted;
  const serial = new EventTarget();
  serial.getPorts = async () => (isGranted ? [port] : []);
  serial.requestPort = async () => {
    isGranted = true;
    return port;
  };
  Object.defineProperty(Navigator.prototype, 'serial', { get: () => serial, configurable: true });
})
