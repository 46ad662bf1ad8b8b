// The firmware image comes as a file of its own (firmware.bin), fetched once the main window shows, so that
// the page starts without waiting for its largest part. The module checks what was laid in its memory; an
// update waits until it has taken it. A failed or damaged download is fetched again a little later.
import { bytesAt } from './module_memory.js';

const RETRY_MS = 2000;

export async function loadFirmwareImage(module) {
  for (let attempt = 0; ; attempt++) {
    try {
      const response = await fetch('firmware.bin', attempt ? { cache: 'reload' } : {});
      if (response.ok) {
        const bytes = new Uint8Array(await response.arrayBuffer());
        const size = module.tolvarine_web_firmware_image_size();
        if (bytes.length === size) {
          bytesAt(module.memory, module.tolvarine_web_firmware_image_place(), size).set(bytes);
          if (module.tolvarine_web_firmware_image_arrived()) return;
        }
      }
    } catch {
      // Offline before the page was ever cached, or the connection dropped: try again.
    }
    await new Promise((resolve) => setTimeout(resolve, RETRY_MS));
  }
}
