// The page's side of the dialog host: each template drawn as a window positioned and sized from its dialog
// units, modal over the windows under it. What the user does is queued for the module's modal run, which
// waits on wait_event; a busy window drops it.
const KIND = { push: 0, defaultPush: 1, check: 2, dropDownList: 3, dropDown: 4, listBox: 5, static: 6, icon: 7,
               progress: 8 };
const EVENT = { clicked: 1, selection: 2, enter: 3, escape: 4, closeBox: 5, menu: 6, shortcut: 7, typed: 8,
                focus: 9 };
const SHORTCUT = { help: 0, selectAll: 1, copy: 2 };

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

// "&Check Device" as shown: the access key underlined, "&&" one '&'.
function labelNodes(text, noPrefix) {
  const nodes = [];
  if (noPrefix) return [document.createTextNode(text)];
  let plain = '';
  for (let i = 0; i < text.length; i++) {
    if (text[i] === '&' && i + 1 < text.length) {
      i++;
      if (text[i] === '&') { plain += '&'; continue; }
      nodes.push(document.createTextNode(plain));
      plain = '';
      const key = document.createElement('u');
      key.textContent = text[i];
      nodes.push(key);
    } else {
      plain += text[i];
    }
  }
  nodes.push(document.createTextNode(plain));
  return nodes;
}

class PageWindow {
  constructor(number, template, desktop) {
    this.number = number;
    this.template = template;
    this.desktop = desktop;
    this.queue = [];
    this.waiter = null;
    this.event = { control: 0, value: 0, text: '' };
    this.busy = false;
    this.controls = new Map();
    this.build();
  }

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
    win.setAttribute('aria-modal', 'true');
    win.dataset.template = t.id;
    const bar = document.createElement('div');
    bar.className = 'titlebar';
    const icon = document.createElement('img');
    icon.src = 'tolvarine.svg';
    icon.alt = '';
    this.caption = document.createElement('span');
    this.caption.className = 'caption';
    this.caption.textContent = t.caption;
    bar.append(icon, this.caption);
    this.titlebar = bar;
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = `${x(t.width)}px`;
    client.style.height = `${y(t.height)}px`;
    client.style.font = `${t.fontPoints}pt ${t.fontFace}, Arial, sans-serif`;
    for (const c of t.controls) {
      const element = this.buildControl(c);
      element.classList.add('control');
      element.style.left = `${x(c.x)}px`;
      element.style.top = `${y(c.y)}px`;
      element.style.width = `${x(c.width)}px`;
      if (c.kind !== KIND.dropDownList && c.kind !== KIND.dropDown) element.style.height = `${y(c.height)}px`;
      if (c.hidden) element.hidden = true;
      if (c.id !== -1) {
        element.dataset.id = c.id;
        this.controls.set(c.id, { element, definition: c });
      }
      this.setEnabled(element, !c.disabled);
      client.append(element);
    }
    win.append(bar, client);
    this.layer.append(win);
    win.addEventListener('keydown', (e) => this.onKey(e));
    win.addEventListener('focusin', (e) => {
      const id = this.controlOf(e.target);
      if (id !== null) this.post(EVENT.focus, id);
    });
    win.addEventListener('contextmenu', (e) => { e.preventDefault(); this.openMenu(e.clientX, e.clientY); });
  }

  controlOf(node) {
    const element = node.closest?.('[data-id]');
    return element && this.element.contains(element) ? Number(element.dataset.id) : null;
  }

  buildControl(c) {
    let element;
    switch (c.kind) {
      case KIND.push:
      case KIND.defaultPush:
        element = document.createElement('button');
        element.type = 'button';
        element.append(...labelNodes(c.text));
        if (c.kind === KIND.defaultPush) element.classList.add('default');
        element.addEventListener('click', () => this.post(EVENT.clicked, c.id));
        break;
      case KIND.check: {
        element = document.createElement('label');
        element.className = 'checkbox';
        const box = document.createElement('input');
        box.type = 'checkbox';
        const text = document.createElement('span');
        text.append(...labelNodes(c.text));
        element.append(box, text);
        box.addEventListener('click', (e) => {
          if (this.busy) { e.preventDefault(); return; }
          this.post(EVENT.clicked, c.id, box.checked ? 1 : 0);
        });
        break;
      }
      case KIND.dropDownList:
        element = document.createElement('select');
        element.addEventListener('change', () => this.post(EVENT.selection, c.id, element.selectedIndex));
        break;
      case KIND.dropDown:
        element = document.createElement('input');
        element.setAttribute('list', `list-${this.number}-${c.id}`);
        element.append(Object.assign(document.createElement('datalist'), { id: element.getAttribute('list') }));
        element.autocomplete = 'off';
        // Text that is one of the lines (the user picked it from the list) selects that line, as picking
        // does in a desktop drop-down; anything else is typed text, with no line selected.
        element.addEventListener('input', () => {
          const lines = [...element.querySelector('datalist').children].map((option) => option.value);
          const index = lines.indexOf(element.value);
          if (index >= 0) this.post(EVENT.selection, c.id, index);
          else this.post(EVENT.typed, c.id, 0, element.value);
        });
        break;
      case KIND.listBox:
        element = document.createElement('div');
        element.className = 'listbox';
        element.tabIndex = 0;
        element.setAttribute('role', 'listbox');
        if (!c.noSelection) {
          element.addEventListener('click', (e) => {
            const line = e.target.closest('.line');
            if (line) this.post(EVENT.selection, c.id, [...element.children].indexOf(line));
          });
        }
        break;
      case KIND.icon:
        element = document.createElement('img');
        element.src = 'tolvarine.svg';
        element.alt = '';
        element.style.width = element.style.height = '32px';
        break;
      case KIND.progress:
        element = document.createElement('progress');
        element.max = 1;
        element.value = 0;
        break;
      default:
        element = document.createElement('div');
        element.className = 'static';
        element.append(...labelNodes(c.text, c.noPrefix));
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

  onKey(e) {
    if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement)) {
      e.preventDefault();
      this.post(EVENT.enter);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      this.post(EVENT.escape);
    } else if (e.key === 'F1') {
      e.preventDefault();
      this.post(EVENT.shortcut, 0, SHORTCUT.help);
    } else if (e.ctrlKey && (e.key === 'a' || e.key === 'c') && !(e.target instanceof HTMLInputElement)) {
      e.preventDefault();
      this.post(EVENT.shortcut, 0, e.key === 'a' ? SHORTCUT.selectAll : SHORTCUT.copy);
    } else if (e.key === 'F10' && e.shiftKey) {
      e.preventDefault();
      const box = this.element.getBoundingClientRect();
      this.openMenu(box.left + 8, box.top + 24);
    }
  }

  // What the user did, for the modal run; dropped while the window is busy, as a busy desktop window does.
  post(kind, control = 0, value = 0, text = '') {
    if (this.busy || !this.shown) return;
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
    this.menu = menu;
    if (menu) {
      const menuButton = Object.assign(document.createElement('button'), { type: 'button', textContent: '\u2630',
                                                                           title: 'Window menu' });
      menuButton.addEventListener('click', (e) => {
        const box = menuButton.getBoundingClientRect();
        e.stopPropagation();
        this.openMenu(box.left, box.bottom);
      });
      const close = Object.assign(document.createElement('button'), { type: 'button', textContent: '\u00d7',
                                                                      title: 'Close' });
      close.className = 'close';
      close.addEventListener('click', () => this.post(EVENT.closeBox));
      this.titlebar.prepend(menuButton);
      this.titlebar.append(close);
    }
    this.layer.classList.toggle('modal', this.desktop.childElementCount > 0);
    this.desktop.append(this.layer);
    this.shown = true;
    const first = this.element.querySelector('.client button.default, .client button, .client input');
    first?.focus();
  }

  openMenu(left, top) {
    if (!this.menu || this.busy) return;
    document.querySelector('.menu')?.remove();
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    for (const item of this.menu) {
      if (item.separator) { menu.append(document.createElement('hr')); continue; }
      const entry = document.createElement('div');
      entry.setAttribute('role', 'menuitem');
      entry.append(...labelNodes(item.text));
      entry.addEventListener('click', () => { menu.remove(); this.post(EVENT.menu, 0, item.command); });
      menu.append(entry);
    }
    menu.style.left = `${left}px`;
    menu.style.top = `${top}px`;
    document.body.append(menu);
    setTimeout(() => document.addEventListener('click', () => menu.remove(), { once: true }));
  }

  hide() {
    this.shown = false;
    this.layer.remove();
  }

  control(id) { return this.controls.get(id)?.element; }

  setText(id, text) {
    const c = this.controls.get(id);
    if (!c) return;
    if (c.definition.kind === KIND.dropDown) { c.element.value = text; return; }
    const target = c.definition.kind === KIND.check ? c.element.querySelector('span') : c.element;
    target.replaceChildren(...labelNodes(text, c.definition.noPrefix));
  }

  insertItem(id, index, text) {
    const c = this.controls.get(id);
    if (!c) return;
    let item;
    let parent = c.element;
    if (c.definition.kind === KIND.dropDownList) {
      item = new Option(text);
    } else if (c.definition.kind === KIND.dropDown) {
      parent = c.element.querySelector('datalist');
      item = new Option(text);
    } else {
      item = document.createElement('div');
      item.className = 'line';
      item.textContent = text;
    }
    parent.insertBefore(item, parent.children[index] ?? null);
    if (c.definition.kind === KIND.dropDownList && parent.children.length === 1) parent.selectedIndex = -1;
  }

  select(id, index) {
    const c = this.controls.get(id);
    if (!c) return;
    if (c.definition.kind === KIND.dropDownList) c.element.selectedIndex = index;
    else if (c.definition.kind === KIND.dropDown) c.element.value = index >= 0 ? c.element.querySelector('datalist').children[index].value : c.element.value;
    else [...c.element.children].forEach((line, i) => line.classList.toggle('selected', i === index));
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
    if (busy) this.queue.length = 0;
  }
}

export class PageWindows {
  constructor(desktop) {
    this.desktop = desktop;
    this.windows = new Map();
    this.next = 1;
    this.memory = null;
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
        this.windows.set(number, new PageWindow(number, JSON.parse(this.text(pointer, length)), this.desktop));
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
      focus: (n, id) => w(n).control(id)?.focus(),
      insert_item: (n, id, index, pointer, length) => w(n).insertItem(id, index, this.text(pointer, length)),
      select: (n, id, index) => w(n).select(id, index),
      select_all_lines: (n, id) => w(n).control(id)?.classList.add('all-selected'),
      set_top: (n, id, index) => w(n).setTop(id, index),
      progress: (n, id, done, total) => {
        const bar = w(n).control(id);
        if (bar) { bar.max = Math.max(total, 1); bar.value = done; }
      },
      busy: (n, busy) => w(n).setBusy(busy !== 0),
      minimize: (n) => w(n).element.classList.add('minimized'),
      clipboard: (pointer, length) => {
        const text = this.text(pointer, length);
        this.clipboard = text;
        navigator.clipboard?.writeText(text).catch(() => {});
      },
    };
  }
}
