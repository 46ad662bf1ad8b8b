// What outlives a visit to the page, and what guards leaving it. The module keeps small texts (the Bluetooth
// address of a box whose update has begun) in the page's own storage, which the browser keeps per site and
// profile; and while an update runs, the browser asks before the page is closed or reloaded.
import { putAt, textAt } from './module_memory.js';

const PREFIX = 'tolvarine.';

export class PageStorage {
  constructor(storage) {
    this.storage = storage;  // localStorage, or null where the browser refuses it
    this.memory = null;  // the module's, once it is instantiated
  }

  kept(name) {
    try { return this.storage?.getItem(PREFIX + name) ?? null; } catch { return null; }
  }

  imports() {
    return {
      length: (name, nameLength) => {
        const kept = this.kept(textAt(this.memory, name, nameLength));
        return kept === null ? -1 : new TextEncoder().encode(kept).length;
      },
      load: (name, nameLength, pointer, length) => {
        const kept = new TextEncoder().encode(this.kept(textAt(this.memory, name, nameLength)) ?? '');
        return putAt(this.memory, pointer, length, kept);
      },
      store: (name, nameLength, pointer, length) => {
        const key = PREFIX + textAt(this.memory, name, nameLength);
        try {
          if (length === 0) this.storage?.removeItem(key);
          else this.storage?.setItem(key, textAt(this.memory, pointer, length));
        } catch {
          // A full or refused storage keeps nothing new; the update goes on.
        }
      },
    };
  }
}

// Asks before the page is left while `running`: the browser shows its own question.
export class LeaveGuard {
  constructor(target) {
    this.running = false;
    target.addEventListener('beforeunload', (event) => {
      if (!this.running) return;
      event.preventDefault();
      event.returnValue = '';
    });
  }

  set(running) { this.running = running !== 0; }
}

export function pageStorage() {
  try { return globalThis.localStorage ?? null; } catch { return null; }
}
