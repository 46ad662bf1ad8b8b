// The page's side of the dialog host: each template drawn as a window positioned and sized from its dialog
// units, modal over the windows under it. What the user does is queued for the module's modal run, which
// waits on wait_event; a busy window, or one a modal window covers, drops it.
import { ControlKind, kMinimizeCommand, PageEvent, Shortcut } from './constants.js';
import { FittedLayout } from './fitted_layout.js';
import { labelNodes, WindowMenu } from './window_menu.js';

const TABBABLE = 'button, input, select, [tabindex]';

// The font's average character width and height, the units of a template; rounded as dialog layouts always
// were: (width of the 52 letters / 26 + 1) / 2.
function baseUnits(face, points) {
  const context = document.createElement('canvas').getContext('2d');
  context.font = `${points}pt ${face}, Arial, sans-serif`;
  const sample = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
  const average = Math.trunc((Math.round(sample.width) / 26 + 1) / 2);
  const height = Math.ceil(sample.fontBoundingBoxAscent + sample.fontBoundingBoxDescent);
  return { average, height };
}
const mulDiv = (value, numerator, denominator) => Math.round(value * numerator / denominator);
const textOf = (text, noPrefix) => labelNodes(text, noPrefix).nodes;

// A list's line as the desktop's lists show it: its text unchanged, one row high. A line break inside it is
// shown as a blank (the row does not break), the text itself keeping the character.
function lineNodes(text) {
  const nodes = [];
  for (const part of text.split(/([\r\n\f\v\u2028\u2029])/)) {
    if (/^[\r\n\f\v\u2028\u2029]$/.test(part)) {
      nodes.push(Object.assign(document.createElement('span'), { className: 'break', textContent: part }));
    } else if (part) {
      nodes.push(document.createTextNode(part));
    }
  }
  return nodes;
}

// Controls that show no text of their own.
const NAMED_BY_LABEL = new Set([ControlKind.DropDownList, ControlKind.DropDown, ControlKind.ListBox,
                                ControlKind.ProgressBar]);
// A drop-down whose template fixes its lines offers those and nothing else, so nothing typed can be lost.
const isSelect = (c) => c.kind === ControlKind.DropDownList ||
                        (c.kind === ControlKind.DropDown && c.fixedLines);

class PageWindow {
  constructor(number, template, windows) {
    this.number = number;
    this.template = template;
    this.windows = windows;
    this.queue = [];
    this.waiter = null;
    this.event = { control: 0, value: 0, text: '' };
    this.busy = false;
    this.shown = false;
    this.minimized = false;
    this.menuEntries = null;
    this.lastFocus = null;
    this.controls = new Map();
    this.build();
  }

  elementId(what) { return `tolvarine-window-${this.number}-${what}`; }

  build() {
    const t = this.template;
    const units = baseUnits(t.fontFace, t.fontPoints);
    const x = (v) => mulDiv(v, units.average, 4);
    const y = (v) => mulDiv(v, units.height, 8);
    this.layer = document.createElement('div');
    this.layer.className = 'layer';
    const win = this.element = document.createElement('div');
    win.className = 'window';
    win.setAttribute('role', 'dialog');
    win.setAttribute('aria-labelledby', this.elementId('caption'));
    win.dataset.template = t.id;
    const bar = document.createElement('div');
    bar.className = 'titlebar';
    const icon = document.createElement('img');
    icon.src = 'tolvarine.svg';
    icon.alt = '';
    this.caption = document.createElement('span');
    this.caption.className = 'caption';
    this.caption.id = this.elementId('caption');
    this.caption.textContent = t.caption;
    bar.append(icon, this.caption);
    bar.addEventListener('dblclick', () => { if (this.minimized) this.restore(); });
    this.titlebar = bar;
    const client = this.client = document.createElement('div');
    client.className = 'client';
    client.style.width = `${x(t.width)}px`;
    client.style.height = `${y(t.height)}px`;
    client.style.font = `${t.fontPoints}pt ${t.fontFace}, Arial, sans-serif`;
    const elements = t.controls.map((c, index) => {
      const element = this.buildControl(c);
      element.id = this.elementId(`control-${index}`);
      return element;
    });
    t.controls.forEach((c, index) => {
      const element = elements[index];
      element.classList.add('control');
      element.style.left = `${x(c.x)}px`;
      element.style.top = `${y(c.y)}px`;
      element.style.width = `${x(c.width)}px`;
      const dropsDown = c.kind === ControlKind.DropDownList || c.kind === ControlKind.DropDown;
      if (!dropsDown) element.style.height = `${y(c.height)}px`;
      if (c.hidden) element.hidden = true;
      // A control without a text of its own is named by the label beside it, else by the caption.
      if (NAMED_BY_LABEL.has(c.kind)) {
        element.setAttribute('aria-labelledby', c.label >= 0 ? elements[c.label].id : this.caption.id);
      }
      if (c.id !== -1) {
        element.dataset.id = c.id;
        this.controls.set(c.id, { element, definition: c });
      }
      this.setEnabled(element, !c.disabled);
      client.append(element);
    });
    win.append(bar, client);
    this.layer.append(win);
    this.layout = new FittedLayout(win, client, t.controls, elements);
    win.addEventListener('focusin', (e) => {
      if (!this.client.contains(e.target)) return;
      this.lastFocus = e.target;
      const id = this.controlOf(e.target);
      if (id !== null) this.post(PageEvent.Focus, id);
    });
    win.addEventListener('pointerdown', (e) => { this.pointerType = e.pointerType; });
    win.addEventListener('contextmenu', (e) => {
      // A finger's long press is the browser's: it selects text (the log's, to copy it). Fingers open the
      // window menu by its button.
      if (this.pointerType === 'touch') return;
      e.preventDefault();
      this.openMenu(e.clientX, e.clientY);
    });
  }

  controlOf(node) {
    const element = node.closest?.('[data-id]');
    return element && this.element.contains(element) ? Number(element.dataset.id) : null;
  }

  buildControl(c) {
    let element;
    switch (c.kind) {
      case ControlKind.PushButton:
      case ControlKind.DefaultPushButton:
        element = document.createElement('button');
        element.type = 'button';
        element.append(...textOf(c.text));
        if (c.kind === ControlKind.DefaultPushButton) element.classList.add('default');
        element.addEventListener('click', () => this.post(PageEvent.Clicked, c.id));
        break;
      case ControlKind.CheckBox: {
        element = document.createElement('label');
        element.className = 'checkbox';
        const box = document.createElement('input');
        box.type = 'checkbox';
        const text = document.createElement('span');
        text.append(...textOf(c.text));
        element.append(box, text);
        box.addEventListener('click', (e) => {
          if (!this.takesInput()) { e.preventDefault(); return; }
          this.post(PageEvent.Clicked, c.id, box.checked ? 1 : 0);
        });
        break;
      }
      case ControlKind.DropDownList:
      case ControlKind.DropDown:
        if (isSelect(c)) {
          element = document.createElement('select');
          element.picked = -1;  // the line the dialog knows is picked
          element.addEventListener('change', () => {
            // A pick the dialog does not take (a command runs) is undone: the list shows what the dialog reads.
            if (!this.takesInput()) {
              element.selectedIndex = element.picked;
              return;
            }
            element.picked = element.selectedIndex;
            this.post(PageEvent.SelectionChanged, c.id, element.selectedIndex);
          });
          break;
        }
        element = document.createElement('input');
        element.setAttribute('list', this.elementId(`lines-${c.id}`));
        element.append(Object.assign(document.createElement('datalist'), { id: element.getAttribute('list') }));
        element.autocomplete = 'off';
        // Text that is one of the lines (the user picked it from the list) selects that line, as picking
        // does in a desktop drop-down; anything else is typed text, with no line selected.
        element.addEventListener('input', () => {
          const lines = [...element.querySelector('datalist').children].map((option) => option.value);
          const index = lines.indexOf(element.value);
          if (index >= 0) this.post(PageEvent.SelectionChanged, c.id, index);
          else this.post(PageEvent.Typed, c.id, 0, element.value);
        });
        break;
      case ControlKind.ListBox:
        element = document.createElement('div');
        element.className = 'listbox';
        element.tabIndex = 0;
        // Lines that can only be read are a log a screen reader follows; others are options to pick.
        element.setAttribute('role', c.noSelection ? 'log' : 'listbox');
        if (!c.noSelection) {
          element.addEventListener('click', (e) => {
            const line = e.target.closest('.line');
            if (line) this.post(PageEvent.SelectionChanged, c.id, [...element.children].indexOf(line));
          });
        }
        break;
      case ControlKind.Icon:
        element = document.createElement('img');
        element.src = 'tolvarine.svg';
        element.alt = '';
        element.style.width = element.style.height = '32px';
        break;
      case ControlKind.ProgressBar:
        element = document.createElement('progress');
        element.max = 1;
        element.value = 0;
        break;
      default:
        element = document.createElement('div');
        element.className = 'static';
        element.append(...textOf(c.text, c.noPrefix));
        break;
    }
    if (!c.tabStop && element.tabIndex >= 0) element.tabIndex = -1;
    return element;
  }

  setEnabled(element, enabled) {
    element.classList.toggle('disabled', !enabled);
    const target = element.querySelector('input') || element;
    if ('disabled' in target) target.disabled = !enabled;
  }

  // Whether what the user does now reaches the module: not while a command runs, nor while a modal window
  // covers this one (nothing pressed there may run once the covering window has gone).
  takesInput() { return this.shown && !this.busy && this.windows.top() === this; }

  // The keys every window of the desktop knows; the page routes them here for its top window.
  onKey(e) {
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      this.tab(e.shiftKey ? -1 : 1);
    } else if ((e.key === 'F10' && e.shiftKey) || e.key === 'ContextMenu' || (e.key === ' ' && e.altKey)) {
      e.preventDefault();
      this.openMenuByKeyboard();
    } else if (this.minimized) {
      // A minimized window shows its title bar only: Enter, Escape and the shortcuts do nothing until Restore.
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

  // The controls Tab visits, in the template's order; a minimized window has only its Restore button.
  tabbable() {
    if (this.minimized) return [this.restoreButton];
    return [...this.client.querySelectorAll(TABBABLE)]
      .filter((e) => e.tabIndex >= 0 && !e.disabled && e.checkVisibility());
  }

  // Tab goes round the window's controls and never leaves it for a window under it.
  tab(step) {
    const stops = this.tabbable();
    if (!stops.length) return;
    const at = stops.indexOf(document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : stops.length - 1) : (at + step + stops.length) % stops.length;
    stops[next].focus();
  }

  // Back to the control that had the focus (the one that opened the dialog that has just closed), else the
  // first; a minimized window's Restore button.
  restoreFocus() {
    // Without scrolling: a window opens at its top left corner, whichever control takes the focus.
    const quietly = { preventScroll: true };
    if (this.minimized) {
      this.restoreButton.focus(quietly);
      return;
    }
    const last = this.lastFocus;
    const lastStillThere = last?.isConnected && this.client.contains(last) && !last.disabled &&
                           last.checkVisibility();
    (lastStillThere ? last : this.tabbable()[0])?.focus(quietly);
  }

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

  titleButton(text, title, action) {
    const button = Object.assign(document.createElement('button'), { type: 'button', textContent: text, title,
                                                                      tabIndex: -1 });
    button.addEventListener('click', (e) => {
      e.stopPropagation();
      action(button);
    });
    return button;
  }

  show(menu) {
    this.menuEntries = menu;
    if (menu) {
      this.menuButton = this.titleButton('\u2630', 'Window menu', (button) => {
        const box = button.getBoundingClientRect();
        if (this.menu?.open) this.menu.close();
        else this.openMenu(box.left, box.bottom);
      });
      this.menuButton.setAttribute('aria-haspopup', 'menu');
      this.menuButton.setAttribute('aria-expanded', 'false');
      this.titlebar.prepend(this.menuButton);
      // The page is the window manager here: a minimized window's title bar stays, with Restore on it.
      if (menu.some((item) => item.command === kMinimizeCommand)) {
        this.minimizeButton = this.titleButton('\u2581', 'Minimize', () => this.minimize());
        this.restoreButton = this.titleButton('\u25a2', 'Restore', () => this.restore());
        this.restoreButton.hidden = true;
        this.titlebar.append(this.minimizeButton, this.restoreButton);
      }
      const close = this.titleButton('\u00d7', 'Close', () => this.post(PageEvent.CloseBox));
      close.className = 'close';
      this.titlebar.append(close);
    }
    this.windows.stack(this);
    this.layout.update();
    this.shown = true;
    if (this.layer.classList.contains('modal')) this.element.setAttribute('aria-modal', 'true');
    this.restoreFocus();
  }

  // The window menu's entries as the page shows them: the dialog's own, and Restore while minimized.
  menuItems() {
    const items = this.menuEntries.map((item) => ({
      text: item.text,
      separator: item.separator,
      disabled: item.command === kMinimizeCommand && this.minimized,
      choose: () => this.post(PageEvent.MenuCommand, 0, item.command),
    }));
    if (this.restoreButton) {
      items.unshift({ text: '&Restore', disabled: !this.minimized, choose: () => this.restore() });
    }
    return items;
  }

  openMenu(left, top) {
    if (!this.menuEntries || this.busy || this.menu?.open) return;
    this.menu = new WindowMenu(this.element, this.menuItems(), {
      opener: this.menuButton,
      onClose: () => this.menuButton.setAttribute('aria-expanded', 'false'),
    });
    this.menuButton.setAttribute('aria-expanded', 'true');
    this.menu.openAt(left, top);
  }

  openMenuByKeyboard() {
    const box = this.titlebar.getBoundingClientRect();
    this.openMenu(box.left, box.bottom);
  }

  minimize() {
    if (!this.restoreButton || this.minimized) return;
    this.minimized = true;
    this.element.classList.add('minimized');
    this.minimizeButton.hidden = true;
    this.restoreButton.hidden = false;
    this.menu?.close();
    if (this.windows.top() === this) this.restoreButton.focus();
  }

  restore() {
    if (!this.minimized) return;
    this.minimized = false;
    this.element.classList.remove('minimized');
    this.minimizeButton.hidden = false;
    this.restoreButton.hidden = true;
    this.restoreFocus();
  }

  hide() {
    if (!this.shown) return;
    this.shown = false;
    this.menu?.close();
    this.queue.length = 0;
    this.windows.unstack(this);
  }

  control(id) { return this.controls.get(id)?.element; }

  // The module asks for the focus before the window shows: it takes it when it shows.
  focusControl(id) {
    const element = this.control(id);
    if (!element) return;
    const target = element.querySelector('input') || element;
    this.lastFocus = target;
    if (this.shown && this.windows.top() === this && !this.minimized) target.focus({ preventScroll: true });
  }

  setText(id, text) {
    const c = this.controls.get(id);
    if (!c) return;
    if (isSelect(c.definition)) {
      // A fixed list shows only its own lines: a text that is one of them shows that line, any other none.
      c.element.selectedIndex = [...c.element.options].findIndex((option) => option.text === text);
      c.element.picked = c.element.selectedIndex;
      return;
    }
    if (c.definition.kind === ControlKind.DropDown) { c.element.value = text; return; }
    const target = c.definition.kind === ControlKind.CheckBox ? c.element.querySelector('span') : c.element;
    target.replaceChildren(...textOf(text, c.definition.noPrefix));
  }

  insertItem(id, index, text) {
    const c = this.controls.get(id);
    if (!c) return;
    let item;
    let parent = c.element;
    if (isSelect(c.definition)) {
      item = new Option(text);
    } else if (c.definition.kind === ControlKind.DropDown) {
      parent = c.element.querySelector('datalist');
      item = new Option(text);
    } else {
      item = document.createElement('div');
      item.className = 'line';
      if (!c.definition.noSelection) {
        item.setAttribute('role', 'option');
        item.setAttribute('aria-selected', 'false');
      }
      item.append(...lineNodes(text));
    }
    parent.insertBefore(item, parent.children[index] ?? null);
    if (isSelect(c.definition)) {
      if (parent.children.length === 1) parent.selectedIndex = -1;
      parent.picked = parent.selectedIndex;
    }
  }

  select(id, index) {
    const c = this.controls.get(id);
    if (!c) return;
    if (isSelect(c.definition)) {
      c.element.selectedIndex = index;
      c.element.picked = c.element.selectedIndex;
    } else if (c.definition.kind === ControlKind.DropDown) {
      if (index >= 0) c.element.value = c.element.querySelector('datalist').children[index].value;
    } else {
      [...c.element.children].forEach((line, i) => {
        line.classList.toggle('selected', i === index);
        if (line.hasAttribute('aria-selected')) line.setAttribute('aria-selected', String(i === index));
      });
    }
  }

  setTop(id, index) {
    const list = this.control(id);
    const line = list?.children[index];
    if (line) list.scrollTop = line.offsetTop;
  }

  setBusy(busy) {
    this.busy = busy;
    this.element.classList.toggle('busy', busy);
    this.element.setAttribute('aria-busy', busy ? 'true' : 'false');
    if (busy) {
      this.queue.length = 0;
      this.menu?.close();
    }
  }
}

export class PageWindows {
  constructor(desktop) {
    this.desktop = desktop;
    this.windows = new Map();
    this.stacked = [];  // bottom to top
    this.next = 1;
    this.memory = null;
    // Keys go to the top window wherever the focus is, so that a focus left on the page itself (a control
    // that went away with its dialog) neither loses Escape nor lets Tab out to a covered window.
    document.addEventListener('keydown', (e) => this.top()?.onKey(e));
    // A screen turned, or a browser window resized, may fit a window's template or no longer.
    addEventListener('resize', () => { for (const win of this.stacked) win.layout.update(); });
  }

  top() { return this.stacked.at(-1) ?? null; }

  // A window shown over others makes them modal's background: out of reach of mouse, keyboard and screen
  // readers (inert), and with nothing left waiting in their queues.
  stack(win) {
    for (const below of this.stacked) {
      below.queue.length = 0;
      below.menu?.close();
    }
    win.layer.classList.toggle('modal', this.stacked.length > 0);
    this.stacked.push(win);
    this.desktop.querySelector('.ended')?.remove();
    this.desktop.append(win.layer);
    this.updateInert();
  }

  unstack(win) {
    const wasTop = this.top() === win;
    this.stacked = this.stacked.filter((stacked) => stacked !== win);
    win.layer.remove();
    this.updateInert();
    if (wasTop) this.top()?.restoreFocus();
  }

  updateInert() {
    this.stacked.forEach((win, i) => { win.layer.inert = i < this.stacked.length - 1; });
  }

  // After the main window has closed: a note that the utility ended, and a button that starts it again.
  startAgain() {
    return new Promise((resolve) => {
      const note = document.createElement('div');
      note.className = 'ended';
      note.setAttribute('role', 'status');
      const text = document.createElement('p');
      text.textContent = 'The Tolvarine Utility has ended.';
      const button = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Start again' });
      button.addEventListener('click', () => {
        note.remove();
        resolve();
      });
      note.append(text, button);
      this.desktop.append(note);
      button.focus();
    });
  }

  text(pointer, length) {
    return new TextDecoder().decode(new Uint8Array(this.memory.buffer, pointer, length));
  }

  imports(suspending) {
    const w = (n) => this.windows.get(n);
    const encoder = new TextEncoder();
    return {
      create: (pointer, length) => {
        const number = this.next++;
        this.windows.set(number, new PageWindow(number, JSON.parse(this.text(pointer, length)), this));
        return number;
      },
      destroy: (n) => { w(n)?.hide(); this.windows.delete(n); },
      show: (n, pointer, length) => w(n).show(JSON.parse(this.text(pointer, length))),
      hide: (n) => w(n).hide(),
      wait_event: suspending((n) => w(n).waitEvent()),
      event_control: (n) => w(n).event.control,
      event_value: (n) => w(n).event.value,
      event_text_length: (n) => encoder.encode(w(n).event.text).length,
      event_text: (n, pointer, length) => {
        new Uint8Array(this.memory.buffer, pointer, length).set(encoder.encode(w(n).event.text).subarray(0, length));
      },
      set_caption: (n, pointer, length) => { w(n).caption.textContent = this.text(pointer, length); },
      set_text: (n, id, pointer, length) => w(n).setText(id, this.text(pointer, length)),
      set_check: (n, id, state) => {
        const box = w(n).control(id)?.querySelector('input');
        if (box) box.checked = state !== 0;
      },
      enable: (n, id, enable) => { const e = w(n).control(id); if (e) w(n).setEnabled(e, enable !== 0); },
      show_control: (n, id, show) => { const e = w(n).control(id); if (e) e.hidden = show === 0; },
      focus: (n, id) => w(n).focusControl(id),
      insert_item: (n, id, index, pointer, length) => w(n).insertItem(id, index, this.text(pointer, length)),
      select: (n, id, index) => w(n).select(id, index),
      select_all_lines: (n, id) => w(n).control(id)?.classList.add('all-selected'),
      set_top: (n, id, index) => w(n).setTop(id, index),
      progress: (n, id, done, total) => {
        const bar = w(n).control(id);
        if (bar) { bar.max = Math.max(total, 1); bar.value = done; }
      },
      busy: (n, busy) => w(n).setBusy(busy !== 0),
      minimize: (n) => w(n).minimize(),
      clipboard: (pointer, length) => {
        const text = this.text(pointer, length);
        this.clipboard = text;
        navigator.clipboard?.writeText(text).catch(() => {});
      },
    };
  }
}
