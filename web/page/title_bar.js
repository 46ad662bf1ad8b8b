// A window's title bar: its icon and caption, and for a window with a window menu the buttons a desktop
// window has there: the menu's, Minimize and Restore where the menu offers Minimize (the page is the window
// manager here: a minimized window's title bar stays, with Restore on it), and Close.
import { kMinimizeCommand, PageEvent } from './constants.js';
import { WindowMenu } from './window_menu.js';

export class TitleBar {
  // win: the window the bar belongs to (it receives the menu's commands and the close box).
  constructor(win, caption, captionId) {
    this.win = win;
    this.entries = null;
    this.menu = null;
    this.minimized = false;
    this.element = document.createElement('div');
    this.element.className = 'titlebar';
    const icon = document.createElement('img');
    icon.src = 'tolvarine.svg';
    icon.alt = '';
    this.caption = document.createElement('span');
    this.caption.className = 'caption';
    this.caption.id = captionId;
    this.caption.textContent = caption;
    this.element.append(icon, this.caption);
    this.element.addEventListener('dblclick', () => { if (this.minimized) this.restore(); });
  }

  button(text, title, action) {
    const button = Object.assign(document.createElement('button'), { type: 'button', textContent: text, title,
                                                                      tabIndex: -1 });
    button.addEventListener('click', (e) => {
      e.stopPropagation();
      action(button);
    });
    return button;
  }

  // The window menu's entries as the module sends them; null for a window without one.
  addButtons(entries) {
    this.entries = entries;
    if (!entries) return;
    this.menuButton = this.button('\u2630', 'Window menu', (button) => {
      const box = button.getBoundingClientRect();
      if (this.menu?.open) this.menu.close();
      else this.openMenu(box.left, box.bottom);
    });
    this.menuButton.setAttribute('aria-haspopup', 'menu');
    this.menuButton.setAttribute('aria-expanded', 'false');
    this.element.prepend(this.menuButton);
    if (entries.some((item) => item.command === kMinimizeCommand)) {
      this.minimizeButton = this.button('\u2581', 'Minimize', () => this.minimize());
      this.restoreButton = this.button('\u25a2', 'Restore', () => this.restore());
      this.restoreButton.hidden = true;
      this.element.append(this.minimizeButton, this.restoreButton);
    }
    const close = this.button('\u00d7', 'Close', () => this.win.post(PageEvent.CloseBox));
    close.className = 'close';
    this.element.append(close);
  }

  // The window menu's entries as the page shows them: the dialog's own, and Restore while minimized.
  menuItems() {
    const items = this.entries.map((item) => ({
      text: item.text,
      separator: item.separator,
      disabled: item.command === kMinimizeCommand && this.minimized,
      choose: () => this.win.post(PageEvent.MenuCommand, 0, item.command),
    }));
    if (this.restoreButton) {
      items.unshift({ text: '&Restore', disabled: !this.minimized, choose: () => this.restore() });
    }
    return items;
  }

  openMenu(left, top) {
    if (!this.entries || this.win.busy || this.menu?.open) return;
    this.menu = new WindowMenu(this.win.element, this.menuItems(), {
      opener: this.menuButton,
      onClose: () => this.menuButton.setAttribute('aria-expanded', 'false'),
    });
    this.menuButton.setAttribute('aria-expanded', 'true');
    this.menu.openAt(left, top);
  }

  openMenuByKeyboard() {
    const box = this.element.getBoundingClientRect();
    this.openMenu(box.left, box.bottom);
  }

  closeMenu() { this.menu?.close(); }

  minimize() {
    if (!this.restoreButton || this.minimized) return;
    this.minimized = true;
    this.win.element.classList.add('minimized');
    this.minimizeButton.hidden = true;
    this.restoreButton.hidden = false;
    this.menu?.close();
    if (this.win.isTop()) this.restoreButton.focus();
  }

  restore() {
    if (!this.minimized) return;
    this.minimized = false;
    this.win.element.classList.remove('minimized');
    this.minimizeButton.hidden = false;
    this.restoreButton.hidden = true;
    this.win.restoreFocus();
  }
}
