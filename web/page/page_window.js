// One window of the page: a template drawn at the positions and sizes of its dialog units, modal over the
// windows under it. What the user does is queued for the module's modal run, which waits on waitEvent; a
// busy window, or one a modal window covers, drops it.
import { kStaticId, NameSource, PageEvent, Shortcut } from './constants.js';
import { buildControl, dropsDown, insertControlLine, scrollToLine, selectControlLine, setControlText,
         setEnabled } from './controls.js';
import { dialogUnits } from './dialog_units.js';
import { TitleBar } from './title_bar.js';
import { WindowFocus } from './window_stack.js';

export class PageWindow {
  // stack: the WindowStack the window is shown on.
  constructor(number, template, stack) {
    this.number = number;
    this.template = template;
    this.stack = stack;
    this.queue = [];
    this.waiter = null;
    this.event = { control: 0, value: 0, text: '' };
    this.busy = false;
    this.shown = false;
    this.controls = new Map();
    this.build();
  }

  elementId(what) { return `tolvarine-window-${this.number}-${what}`; }

  build() {
    const t = this.template;
    const { x, y } = dialogUnits(t.fontFace, t.fontPoints);
    this.layer = document.createElement('div');
    this.layer.className = 'layer';
    const win = this.element = document.createElement('div');
    win.className = 'window';
    win.setAttribute('role', 'dialog');
    win.setAttribute('aria-labelledby', this.elementId('caption'));
    win.dataset.template = t.id;
    this.titleBar = new TitleBar(this, t.caption, this.elementId('caption'));
    const client = this.client = document.createElement('div');
    client.className = 'client';
    client.style.width = `${x(t.width)}px`;
    client.style.height = `${y(t.height)}px`;
    client.style.font = `${t.fontPoints}pt ${t.fontFace}, Arial, sans-serif`;
    this.focus = new WindowFocus(client, () => (this.minimized ? this.titleBar.restoreButton : null));
    const elements = t.controls.map((c, index) => {
      const element = buildControl(c, this);
      element.id = this.elementId(`control-${index}`);
      return element;
    });
    t.controls.forEach((c, index) => {
      const element = elements[index];
      element.classList.add('control');
      element.style.left = `${x(c.x)}px`;
      element.style.top = `${y(c.y)}px`;
      element.style.width = `${x(c.width)}px`;
      if (!dropsDown(c)) element.style.height = `${y(c.height)}px`;
      if (c.hidden) element.hidden = true;
      // A control without a text of its own is named as its template says: by the label beside it, or by the
      // caption.
      const namedBy = { [NameSource.Label]: elements[c.label], [NameSource.Caption]: this.titleBar.caption };
      if (namedBy[c.nameSource]) element.setAttribute('aria-labelledby', namedBy[c.nameSource].id);
      if (c.id !== kStaticId) {
        element.dataset.id = c.id;
        this.controls.set(c.id, { element, definition: c });
      }
      setEnabled(element, !c.disabled);
      client.append(element);
    });
    win.append(this.titleBar.element, client);
    this.layer.append(win);
    win.addEventListener('focusin', (e) => {
      if (!this.client.contains(e.target)) return;
      this.focus.last = e.target;
      const id = this.controlOf(e.target);
      if (id !== null) this.post(PageEvent.Focus, id);
    });
    win.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      this.titleBar.openMenu(e.clientX, e.clientY);
    });
  }

  get minimized() { return this.titleBar.minimized; }

  controlOf(node) {
    const element = node.closest?.('[data-id]');
    return element && this.element.contains(element) ? Number(element.dataset.id) : null;
  }

  isTop() { return this.stack.top() === this; }

  // Whether what the user does now reaches the module: not while a command runs, nor while a modal window
  // covers this one (nothing pressed there may run once the covering window has gone).
  takesInput() { return this.shown && !this.busy && this.isTop(); }

  // The keys every window of the desktop knows; the page routes them here for its top window.
  onKey(e) {
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      this.focus.tab(e.shiftKey ? -1 : 1);
    } else if ((e.key === 'F10' && e.shiftKey) || e.key === 'ContextMenu' || (e.key === ' ' && e.altKey)) {
      e.preventDefault();
      this.titleBar.openMenuByKeyboard();
    } else if (this.minimized) {
      // A minimized window shows its title bar only: Enter, Escape and the shortcuts do nothing until
      // Restore.
    } else if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement)) {
      e.preventDefault();
      this.post(PageEvent.Enter);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      this.post(PageEvent.Escape);
    } else if (e.key === 'F1') {
      e.preventDefault();
      this.post(PageEvent.Shortcut, 0, Shortcut.Help);
    } else if (e.ctrlKey && (e.key === 'a' || e.key === 'c') && !(e.target instanceof HTMLInputElement)) {
      e.preventDefault();
      this.post(PageEvent.Shortcut, 0, e.key === 'a' ? Shortcut.SelectAll : Shortcut.Copy);
    }
  }

  restoreFocus() { this.focus.restore(); }

  // What the user did, for the modal run; dropped while the window does not take input (takesInput).
  post(kind, control = 0, value = 0, text = '') {
    if (!this.takesInput()) return;
    const event = { kind, control, value, text };
    if (this.waiter) {
      const resolve = this.waiter;
      this.waiter = null;
      this.event = event;
      resolve(kind);
    } else {
      this.queue.push(event);
    }
  }

  waitEvent() {
    if (this.queue.length) {
      this.event = this.queue.shift();
      return Promise.resolve(this.event.kind);
    }
    return new Promise((resolve) => { this.waiter = resolve; });
  }

  show(menu) {
    this.titleBar.addButtons(menu);
    this.stack.push(this);
    this.shown = true;
    if (this.layer.classList.contains('modal')) this.element.setAttribute('aria-modal', 'true');
    this.restoreFocus();
  }

  hide() {
    if (!this.shown) return;
    this.shown = false;
    this.titleBar.closeMenu();
    this.queue.length = 0;
    this.stack.remove(this);
  }

  // A window shown over this one: nothing done here before may reach the module.
  cover() {
    this.queue.length = 0;
    this.titleBar.closeMenu();
  }

  minimize() { this.titleBar.minimize(); }

  setCaption(text) { this.titleBar.caption.textContent = text; }

  control(id) { return this.controls.get(id)?.element; }

  // The module asks for the focus before the window shows: it takes it when it shows.
  focusControl(id) {
    const element = this.control(id);
    if (!element) return;
    const target = element.querySelector('input') || element;
    this.focus.last = target;
    if (this.shown && this.isTop() && !this.minimized) target.focus();
  }

  setEnabled(element, enabled) { setEnabled(element, enabled); }

  setText(id, text) {
    const c = this.controls.get(id);
    if (c) setControlText(c, text);
  }

  insertItem(id, index, text) {
    const c = this.controls.get(id);
    if (c) insertControlLine(c, index, text);
  }

  select(id, index) {
    const c = this.controls.get(id);
    if (c) selectControlLine(c, index);
  }

  setTop(id, index) { scrollToLine(this.control(id), index); }

  setBusy(busy) {
    this.busy = busy;
    this.element.classList.toggle('busy', busy);
    this.element.setAttribute('aria-busy', busy ? 'true' : 'false');
    if (busy) {
      this.queue.length = 0;
      this.titleBar.closeMenu();
    }
  }
}
