// The module's dialog layer as the page's windows: each import the module calls (the tolvarine_ui module of
// its imports) turned into a call of the window it names, its texts in the module's memory.
import { putAt, textAt } from './module_memory.js';

export function uiImports(windows, suspending) {
  const w = (n) => windows.window(n);
  const text = (pointer, length) => textAt(windows.memory, pointer, length);
  const encoder = new TextEncoder();
  return {
    create: (pointer, length) => windows.create(JSON.parse(text(pointer, length))),
    destroy: (n) => windows.destroy(n),
    show: (n, pointer, length) => w(n).show(JSON.parse(text(pointer, length))),
    hide: (n) => w(n).hide(),
    wait_event: suspending((n) => w(n).waitEvent()),
    event_control: (n) => w(n).event.control,
    event_value: (n) => w(n).event.value,
    event_text_length: (n) => encoder.encode(w(n).event.text).length,
    event_text: (n, pointer, length) => {
      putAt(windows.memory, pointer, length, encoder.encode(w(n).event.text));
    },
    set_caption: (n, pointer, length) => w(n).setCaption(text(pointer, length)),
    set_text: (n, id, pointer, length) => w(n).setText(id, text(pointer, length)),
    set_check: (n, id, state) => {
      const box = w(n).control(id)?.querySelector('input');
      if (box) box.checked = state !== 0;
    },
    enable: (n, id, enable) => { const e = w(n).control(id); if (e) w(n).setEnabled(e, enable !== 0); },
    show_control: (n, id, show) => { const e = w(n).control(id); if (e) e.hidden = show === 0; },
    focus: (n, id) => w(n).focusControl(id),
    insert_item: (n, id, index, pointer, length) => w(n).insertItem(id, index, text(pointer, length)),
    select: (n, id, index) => w(n).select(id, index),
    select_all_lines: (n, id) => w(n).control(id)?.classList.add('all-selected'),
    set_top: (n, id, index) => w(n).setTop(id, index),
    progress: (n, id, done, total) => {
      const bar = w(n).control(id);
      if (bar) { bar.max = Math.max(total, 1); bar.value = done; }
    },
    busy: (n, busy) => w(n).setBusy(busy !== 0),
    minimize: (n) => w(n).minimize(),
    clipboard: (pointer, length) => windows.setClipboard(text(pointer, length)),
  };
}
