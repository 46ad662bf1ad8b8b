// Keeps the screen on while an update runs: a phone's screen that goes dark locks it, and a locked phone
// hides the page in the middle of writing the box's flash. The browser lets a wake lock go whenever the page
// is hidden, so it is taken again each time the page shows while the update still runs. A browser without
// wake locks, or one that refuses this one, leaves the screen to its own time-out; the update goes on.
export class ScreenWakeLock {
  constructor(wakeLock = navigator.wakeLock, page = document) {
    this.wakeLock = wakeLock;
    this.page = page;
    this.wanted = false;
    this.sentinel = null;
    this.taking = false;
    page.addEventListener('visibilitychange', () => {
      if (this.wanted && page.visibilityState === 'visible') this.take();
    });
  }

  hold(wanted) {
    this.wanted = wanted;
    if (wanted) {
      this.take();
    } else {
      this.sentinel?.release().catch(() => {});
      this.sentinel = null;
    }
  }

  async take() {
    if (!this.wakeLock || this.taking || (this.sentinel && !this.sentinel.released)) return;
    this.taking = true;
    try {
      const sentinel = await this.wakeLock.request('screen');
      // The update may have ended while the browser was granting the lock.
      if (this.wanted) this.sentinel = sentinel;
      else sentinel.release().catch(() => {});
    } catch (error) {
      console.warn(`keeping the screen on: ${error?.message}`);
    } finally {
      this.taking = false;
    }
  }
}
