// The page's side of the dialog host: the windows the module has made, by the number it knows each by, shown
// on one stack; and what the page shows once the main window has closed.
import { PageWindow } from './page_window.js';
import { WindowStack } from './window_stack.js';

export class PageWindows {
  constructor(desktop) {
    this.desktop = desktop;
    this.windows = new Map();
    this.stack = new WindowStack(desktop);
    this.next = 1;
    this.memory = null;  // the module's, which its imports (uiImports) read and write
    this.clipboard = undefined;  // the text last copied, also where the browser keeps no clipboard
  }

  window(n) { return this.windows.get(n); }

  create(template) {
    const number = this.next++;
    this.windows.set(number, new PageWindow(number, template, this.stack));
    return number;
  }

  destroy(n) {
    this.windows.get(n)?.hide();
    this.windows.delete(n);
  }

  setClipboard(text) {
    this.clipboard = text;
    navigator.clipboard?.writeText(text).catch(() => {});
  }

  // After the main window has closed: a note that the utility ended, and a button that starts it again.
  startAgain() {
    return new Promise((resolve) => {
      const note = document.createElement('div');
      note.className = 'ended';
      note.setAttribute('role', 'status');
      const text = document.createElement('p');
      text.textContent = 'The Tolvarine Utility has ended.';
      const button = Object.assign(document.createElement('button'),
                                   { type: 'button', textContent: 'Start again' });
      button.addEventListener('click', () => {
        note.remove();
        resolve();
      });
      note.append(text, button);
      this.desktop.append(note);
      button.focus();
    });
  }
}
