// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic run's pace on a clock of the test's own: what a tick costs
// and how late the browser fires its timers must not slow the run down.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { importPageModule } from './page-module.mjs';

const { Pace } = await importPageModule('pace.js');

// A clock whose timers fire `late(k)` ms after they are due; time moves
// only as the test lets it.
class FakeClock {
  constructor(late = () => 0) {
    this.time = 0;
    this.timers = new Map();
    this.last = 0;
    this.late = late;
    this.fired = 0;
  }

  now() {
    return this.time;
  }

  setTimeout(callback, delay) {
    this.last += 1;
    this.timers.set(this.last, { at: this.time + Math.max(0, delay) + this.late(this.fired), callback });
    return this.last;
  }

  clearTimeout(handle) {
    this.timers.delete(handle);
  }

  // The next timer fired, its callback taking `cost` ms.
  fire(cost = 0) {
    const [handle, timer] = [...this.timers].sort((a, b) => a[1].at - b[1].at)[0];
    this.timers.delete(handle);
    this.time = Math.max(this.time, timer.at);
    this.fired += 1;
    timer.callback();
    this.time += cost;
  }
}

// A run of `ticks` ticks at `interval`, each handled in `cost` ms and then
// the next asked for, as the page's run control does; the ticks' times.
function run(clock, interval, ticks, cost) {
  const pace = new Pace(clock);
  const times = [];
  const tick = () => {
    times.push(clock.now());
    clock.time += cost;
    pace.next(interval, tick);
  };
  pace.next(interval, tick);
  for (let k = 0; k < ticks; k += 1) clock.fire();
  return { pace, times };
}

test('the ticks keep the interval whatever a tick costs and however late the timers fire', () => {
  const cases = [
    ['free ticks, punctual timers', 50, 0, () => 0],
    ['ticks costing 4 ms, timers 1 ms late', 50, 4, () => 1],
    ['ticks costing 30 ms, timers up to 9 ms late', 50, 30, (k) => (k * 7) % 10],
    ['a slow interval', 9000, 120, (k) => k % 3],
  ];
  for (const [name, interval, cost, late] of cases) {
    const { times } = run(new FakeClock(late), interval, 3000, cost);
    const span = times[times.length - 1] - times[0];
    const expected = interval * (times.length - 1);
    assert.ok(Math.abs(span - expected) <= expected * 0.001 + 10, name + ': ' + span + ' ms against ' + expected);
    for (let k = 1; k < times.length; k += 1) {
      assert.ok(times[k] - times[0] >= interval * k, name + ': tick ' + k + ' before it was due');
    }
  }
});

test('after a stop, and after falling far behind, the pace starts from now without a burst', () => {
  const clock = new FakeClock();
  const { pace, times } = run(clock, 50, 10, 0);
  pace.stop();
  assert.equal(pace.waiting, false);
  clock.time += 10000;
  const start = clock.now();
  const again = [];
  const tick = () => {
    again.push(clock.now());
    pace.next(50, tick);
  };
  pace.next(50, tick);
  clock.fire();
  assert.equal(again[0], start + 50, 'the first tick after a start');
  assert.equal(times.length, 10);

  // A tick held for a second (a question open): the next comes at once,
  // the one after it an interval later, not twenty at once.
  clock.time += 1000;
  clock.fire();
  clock.fire();
  assert.deepEqual(again.slice(1).map((t) => t - again[1]), [0, 50]);
});

test('a tick asked for while one waits is not asked for twice; a new interval counts from the last due tick', () => {
  const clock = new FakeClock();
  const pace = new Pace(clock);
  const times = [];
  const tick = () => times.push(clock.now());
  pace.next(50, tick);
  pace.next(50, tick);
  assert.equal(clock.timers.size, 1);
  clock.fire();
  clock.time += 20;
  pace.next(200, tick);
  clock.fire();
  assert.deepEqual(times, [50, 250]);
});
