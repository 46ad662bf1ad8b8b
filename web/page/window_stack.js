// The page's windows stacked as modal dialogs are: only the top one takes the keyboard, the mouse and the
// screen reader, and the focus goes round its controls and comes back to where it was when a dialog over it
// closes.

const TABBABLE = 'button, input, select, [tabindex]';

// The focus of one window: the controls Tab visits in the template's order, and the control that had the
// focus last, which takes it again when the window comes back on top. `onlyStop` answers the one stop a
// window has in a state that shows none of its controls (a minimized window's Restore button), else null.
export class WindowFocus {
  constructor(client, onlyStop) {
    this.client = client;
    this.onlyStop = onlyStop;
    this.last = null;
  }

  stops() {
    const only = this.onlyStop();
    if (only) return [only];
    return [...this.client.querySelectorAll(TABBABLE)]
      .filter((e) => e.tabIndex >= 0 && !e.disabled && e.checkVisibility());
  }

  // Tab goes round the window's controls and never leaves it for a window under it.
  tab(step) {
    const stops = this.stops();
    if (!stops.length) return;
    const at = stops.indexOf(document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : stops.length - 1) : (at + step + stops.length) % stops.length;
    stops[next].focus();
  }

  // Back to the control that had the focus (the one that opened the dialog that has just closed), else the
  // first; the only stop when there is one.
  restore() {
    const only = this.onlyStop();
    if (only) {
      only.focus();
      return;
    }
    const last = this.last;
    const usable = last?.isConnected && this.client.contains(last) && !last.disabled;
    if (usable && last.checkVisibility()) last.focus();
    else this.stops()[0]?.focus();
  }
}

// Windows bottom to top. A window shown over others makes them modal's background: out of reach of mouse,
// keyboard and screen readers (inert), and with nothing left waiting in their queues.
export class WindowStack {
  constructor(desktop) {
    this.desktop = desktop;
    this.stacked = [];  // bottom to top
    // Keys go to the top window wherever the focus is, so that a focus left on the page itself (a control
    // that went away with its dialog) neither loses Escape nor lets Tab out to a covered window.
    document.addEventListener('keydown', (e) => this.top()?.onKey(e));
  }

  top() { return this.stacked.at(-1) ?? null; }

  push(win) {
    for (const below of this.stacked) below.cover();
    win.layer.classList.toggle('modal', this.stacked.length > 0);
    this.stacked.push(win);
    this.desktop.querySelector('.ended')?.remove();
    this.desktop.append(win.layer);
    this.updateInert();
  }

  remove(win) {
    const wasTop = this.top() === win;
    this.stacked = this.stacked.filter((stacked) => stacked !== win);
    win.layer.remove();
    this.updateInert();
    if (wasTop) this.top()?.restoreFocus();
  }

  updateInert() {
    this.stacked.forEach((win, i) => { win.layer.inert = i < this.stacked.length - 1; });
  }
}
