// The real simulated box (tolvarine-sim on a pseudo-terminal) behind a local WebSocket: each connection is
// one opening of the port at the rate its URL names, made by tty_pump.py as a browser opens a serial device.
// The Web Serial stand-in (serial_stand_in.js) connects the page's ports here.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { WebSocketServer } from 'ws';

const here = path.dirname(fileURLToPath(import.meta.url));
export const simProgram = process.env.TOLVARINE_SIM ?? path.resolve(here, '../../build/sim/tolvarine-sim');

export class SerialBridge {
  // The box's port is opened by a name the box takes with it when it vanishes (tolvarine-sim --link): an
  // opening after that fails as for a pulled-out adapter, and never reaches a terminal of this machine that
  // has taken the vanished one's number since.
  static async start(simArgs = []) {
    const bridge = new SerialBridge();
    bridge.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvarine-bridge-'));
    bridge.portPath = path.join(bridge.folder, 'box');
    bridge.sim = spawn(simProgram, ['--link', bridge.portPath, ...simArgs],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: bridge.sim.stdout });
    await once(lines, 'line');
    bridge.server = new WebSocketServer({ host: '127.0.0.1', port: 0 });
    await once(bridge.server, 'listening');
    bridge.server.on('connection', (socket, request) => bridge.connect(socket, request));
    return bridge;
  }

  get url() { return `ws://127.0.0.1:${this.server.address().port}/`; }

  // One opening holds the device at a time, as the system's driver allows: the next one is set up once the
  // previous pump has let go, so no two pumps ever share the box's bytes.
  async connect(socket, request) {
    const baud = new URL(request.url, 'ws://localhost').searchParams.get('baud');
    const previous = this.released;
    let release;
    this.released = new Promise((resolve) => { release = resolve; });
    await previous;
    if (socket.readyState !== socket.OPEN) {
      release();
      return;
    }
    const pump = spawn('python3', [path.join(here, 'tty_pump.py'), this.portPath, baud],
                       { stdio: ['pipe', 'pipe', 'pipe'] });
    // The one text message: the device is open, as a port's open() resolving. Anything else the pump says
    // (a fault of its own) goes to the test's standard error, and opens nothing.
    let opened = false;
    readline.createInterface({ input: pump.stderr }).on('line', (line) => {
      if (line === 'open' && !opened) {
        opened = true;
        socket.send('open');
      } else {
        process.stderr.write(`tty_pump: ${line}\n`);
      }
    });
    pump.stdout.on('data', (data) => socket.send(data));
    // Bytes for the box, or the page's port closing (the one text message the other way).
    socket.on('message', (data, isBinary) => (isBinary ? pump.stdin.write(data) : pump.kill()));
    // The device went away: the page's port errors, as a pulled-out adapter's does, or its opening fails
    // when it had gone before (4000 either way); a pump that could not open a device still there fails the
    // opening too (4001). The socket closes only once the pump has ended, so a port's close() resolves when
    // the device is free again.
    pump.on('exit', (code) => {
      release();
      socket.close(code === 3 ? 4000 : opened ? 1000 : 4001);
    });
    socket.on('close', () => pump.kill());
    pump.stdin.on('error', () => {});
  }

  // The box vanishes, as when it is pulled out.
  pullOut() { this.sim.kill('SIGUSR1'); }

  async stop() {
    this.server.close();
    if (this.sim.exitCode === null && this.sim.signalCode === null) {
      this.sim.kill('SIGTERM');
      await once(this.sim, 'exit');
    }
    fs.rmSync(this.folder, { recursive: true, force: true });
  }
}
