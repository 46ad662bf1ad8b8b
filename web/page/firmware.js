// The firmware image comes as a file of its own (firmware.bin), fetched once the main window shows, so that
// the page starts without waiting for its largest part. It is taken only when its SHA-256 is the one the
// module was built with: a copy damaged anywhere (on the line, in a cache, on the server) never reaches the
// module, where the box's own checksum would not see a change past the range it covers. An update waits for
// the image; when none can be had, it learns so and ends before anything is sent to the box.
import { bytesAt } from './module_memory.js';

// Copies fetched in a row whose digest is wrong before the image counts as damaged.
export const DAMAGED_TRIES = 3;

// Where the image stands: `phase` is one of
//   'idle'        not asked for yet
//   'fetching'    coming: `received` of `total` bytes so far
//   'taken'       in place in the module
//   'unreachable' the last fetch failed (no network before a first visit, the server gone or refusing)
//   'damaged'     DAMAGED_TRIES copies in a row came with the wrong digest
//   'uncheckable' the browser offers no digest here (a page not served securely)
export class FirmwareImage {
  // `module` is the module's exports; `fetchImage(init)` fetches firmware.bin; `onChange(state)` hears of
  // every change of the state, progress included.
  constructor(module, { fetchImage = (init) => fetch('firmware.bin', init), onChange = () => {} } = {}) {
    this.module = module;
    this.fetchImage = fetchImage;
    this.onChange = onChange;
    this.size = module.tolvarine_web_firmware_image_size();
    this.state = { phase: 'idle', received: 0, total: this.size };
    this.loading = null;
    // Settles once the image is in place.
    this.taken = new Promise((resolve) => { this.markTaken = resolve; });
  }

  // Fetches the image unless it is in place or on its way; settles with whether it is in place. After a
  // failure the next call tries again: the user's next update is the retry.
  load() {
    if (this.state.phase === 'taken') return Promise.resolve(true);
    this.loading ??= this.fetchUntilSound().finally(() => { this.loading = null; });
    return this.loading;
  }

  async fetchUntilSound() {
    if (!globalThis.crypto?.subtle) {
      this.set({ phase: 'uncheckable' });
      return false;
    }
    for (let attempt = 1; attempt <= DAMAGED_TRIES; attempt++) {
      let bytes;
      try {
        // A copy that came damaged is fetched again past the browser's cache.
        bytes = await this.download(attempt === 1 ? {} : { cache: 'reload' });
      } catch (error) {
        console.warn(`fetching the firmware image: ${error?.message}`);
        this.set({ phase: 'unreachable' });
        return false;
      }
      if (bytes && await this.hasBuiltDigest(bytes)) {
        bytesAt(this.module.memory, this.module.tolvarine_web_firmware_image_place(), this.size).set(bytes);
        if (this.module.tolvarine_web_firmware_image_arrived()) {
          this.set({ phase: 'taken', received: this.size });
          this.markTaken();
          return true;
        }
      }
      console.warn(`the firmware image came damaged (copy ${attempt} of ${DAMAGED_TRIES})`);
    }
    this.set({ phase: 'damaged' });
    return false;
  }

  // The file's bytes, or null when it is not of the image's size; throws when it cannot be fetched.
  async download(init) {
    let received = 0;
    this.set({ phase: 'fetching', received });
    const response = await this.fetchImage(init);
    if (!response.ok) throw new Error(`the server answered ${response.status}`);
    const bytes = new Uint8Array(this.size);
    let fits = true;
    const reader = response.body.getReader();
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      if (received + value.length > this.size) fits = false;
      else bytes.set(value, received);
      received += value.length;
      this.set({ received: Math.min(received, this.size) });
    }
    return fits && received === this.size ? bytes : null;
  }

  async hasBuiltDigest(bytes) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    const built = bytesAt(this.module.memory, this.module.tolvarine_web_firmware_image_sha256(),
                          digest.length);
    return digest.every((byte, i) => byte === built[i]);
  }

  set(change) {
    this.state = { ...this.state, ...change };
    this.onChange(this.state);
  }
}
