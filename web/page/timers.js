// The page's waits, as the module means them: a sleep of 1 ms lasts about 1 ms, also when the page is
// hidden. The timers run in a worker of their own (timer_worker.js); a wait of no time is a task of its own
// on the page, which neither timer clamping nor a hidden page's throttling delays.
export class PageTimers {
  constructor(worker) {
    this.worker = worker;
    this.next = 1;
    this.pending = new Map();  // timer id -> callback
    this.worker.onmessage = ({ data: id }) => {
      const callback = this.pending.get(id);
      this.pending.delete(id);
      callback?.();
    };
    this.soonQueue = [];
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = () => this.soonQueue.shift()?.();
  }

  // Calls `callback` after `ms` milliseconds; answers a function that cancels the call. A cancelled timer
  // still ends in the worker, unheard: telling the worker would cost a message on the way from a reply's
  // arrival to the next frame, where every read that the reply ends cancels its time-out.
  after(ms, callback) {
    const id = this.next++;
    this.pending.set(id, callback);
    this.worker.postMessage({ id, ms });
    return () => this.pending.delete(id);
  }

  sleep(ms) {
    if (ms <= 0) return this.soon();
    return new Promise((resolve) => this.after(ms, resolve));
  }

  // Resolves once what the page has queued has run.
  soon() {
    return new Promise((resolve) => {
      this.soonQueue.push(resolve);
      this.channel.port2.postMessage(null);
    });
  }
}
