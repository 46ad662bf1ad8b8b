// The page's status line, where a desktop would show its busy cursor: that a command is at work, that an
// update waits for the firmware image and how much of it has come, and why an update ended before it
// began. It is a polite live region (role=status), so a screen reader says each change once it has finished
// what it was saying.
import { DAMAGED_TRIES } from './firmware.js';

const kilobytes = (bytes) => Math.round(bytes / 1024).toLocaleString('en');

export const StatusText = Object.freeze({
  working: 'Working\u2026',
  updating: 'Updating the box\u2019s firmware. Keep this page open and in front until the update has ended.',
  waiting: ({ received, total }) => `Waiting for the firmware image: ${kilobytes(received)} of ` +
                                    `${kilobytes(total)} kB (${Math.floor(received * 100 / total)} %)`,
  unreachable: 'The firmware image could not be fetched, so the update has ended before anything was sent ' +
               'to the box. Connect to the network and try again.',
  damaged: `The firmware image came damaged ${DAMAGED_TRIES} times, so the update has ended before ` +
           'anything was sent to the box. Try again later.',
  uncheckable: 'This browser cannot check the firmware image on a page that is not served securely (https ' +
               'or this computer), so the update has ended before anything was sent to the box.',
});

export class PageStatus {
  constructor(element) {
    this.element = element;
    this.working = false;
    this.updating = false;
    this.image = null;    // the firmware image (firmware.js) while an update waits for it
    this.problem = null;  // why the last update ended before it began, until the next command starts
    // A window laid out to the screen keeps clear of the line, whose height changes as its text wraps.
    new ResizeObserver(() => {
      document.documentElement.style.setProperty('--status-room', `${element.offsetHeight}px`);
    }).observe(element);
  }

  // Whether the page's top window is busy: a command runs in it and no dialog waits for the user.
  setWorking(working) {
    if (working && !this.working) this.problem = null;
    this.working = working;
    this.show();
  }

  setUpdating(updating) {
    this.updating = updating;
    this.show();
  }

  waitForImage(image) {
    this.image = image;
    this.show();
  }

  // The wait has ended with the image in place, or with the phase that tells why it could not be had.
  imageWaitEnded(taken) {
    if (!taken) this.problem = this.image.state.phase;
    this.image = null;
    this.show();
  }

  text() {
    if (this.image?.state.phase === 'fetching') return StatusText.waiting(this.image.state);
    if (this.problem) return StatusText[this.problem];
    if (this.updating) return StatusText.updating;
    return this.working ? StatusText.working : '';
  }

  // Shows what is true now; called again whenever the image's state changes.
  show() {
    const text = this.text();
    if (this.element.textContent !== text) this.element.textContent = text;
  }
}

// Tells `onChange` whether the top window of `desktop` is busy, as the windows tell screen readers
// (aria-busy), whenever a window comes, goes or changes its state.
export function watchTopWindowBusy(desktop, onChange) {
  const topBusy = () => [...desktop.querySelectorAll(':scope > .layer > .window')].at(-1)
    ?.getAttribute('aria-busy') === 'true';
  let last = false;
  const check = () => {
    const busy = topBusy();
    if (busy !== last) onChange(last = busy);
  };
  new MutationObserver(check).observe(desktop, { childList: true });
  new MutationObserver(check).observe(desktop,
                                      { subtree: true, attributes: true, attributeFilter: ['aria-busy'] });
}
