// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic run's pace: each tick is due one interval after the one
// before it was due, not one interval after it was handled, so that what a
// tick costs (the engine, the views, the browser's lateness) never slows
// the run down, as the desktop's timer keeps its pace.

// Behind by more than this many intervals (a question held the run, the
// tab was in the background), the pace starts anew from now instead of
// catching up in a burst of ticks.
const MOST_BEHIND = 1;

export class Pace {
  // `clock` gives now() in ms and the browser's setTimeout/clearTimeout.
  constructor(clock) {
    this.clock = clock;
    this.handle = 0;
    // When the last tick was due; null while the run stands.
    this.lastDue = null;
  }

  get waiting() {
    return this.handle !== 0;
  }

  // `tick` once, one interval after the last tick was due (after now when
  // none was). Does nothing while a tick is already waiting.
  next(interval, tick) {
    if (this.handle) return;
    const now = this.clock.now();
    const due = this.lastDue === null ? now + interval : this.lastDue + interval;
    this.handle = this.clock.setTimeout(() => {
      this.handle = 0;
      const late = this.clock.now() - due;
      this.lastDue = late > interval * MOST_BEHIND ? this.clock.now() : due;
      tick();
    }, Math.max(0, due - now));
  }

  stop() {
    if (this.handle) this.clock.clearTimeout(this.handle);
    this.handle = 0;
    this.lastDue = null;
  }
}
