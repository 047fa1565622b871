// SPDX-License-Identifier: GPL-3.0-or-later
// The last runs of the lesson, for "Vergleich", kept whether the view is
// shown or not: each run's name and its points, oldest first. A layout with
// only the start row is a new run (parameters changed or started anew); one
// with more rows is the run replayed after a continuation or a
// disturbance, which keeps its entry.

export const HISTORY_CAPACITY = 5;

function points(rows) {
  return rows.map((r) => ({ step: r.step, v1: r.v1Ml, v2: r.v2Ml }));
}

export class RunHistory {
  constructor(capacity = HISTORY_CAPACITY) {
    this.capacity = capacity;
    this.runs = []; // { name, points: [{ step, v1, v2 }], style }
    this.current = null;
    this.nextStyle = 0;
  }

  // The run's rows after a call, what changed (`layout`, `since`) and the
  // run's name now.
  take(rows, { layout, since }, name) {
    if (layout && rows.length <= 1) {
      this.current = null;
      return;
    }
    if (layout) {
      this.current ??= this.add();
      this.current.points = points(rows);
    } else if (rows.length > since) {
      if (!this.current) {
        this.current = this.add();
        this.current.points = points(rows);
      } else {
        this.current.points.push(...points(rows.slice(since)));
      }
    } else {
      return;
    }
    this.current.name = name;
  }

  add() {
    const run = { name: '', points: [], style: this.nextStyle };
    this.nextStyle = (this.nextStyle + 1) % this.capacity;
    this.runs.push(run);
    if (this.runs.length > this.capacity) this.runs.shift();
    return run;
  }

  // Full names, numbered where two or more runs share one.
  names() {
    const counts = new Map();
    for (const r of this.runs) counts.set(r.name, (counts.get(r.name) || 0) + 1);
    const seen = new Map();
    return this.runs.map((r) => {
      if (counts.get(r.name) < 2) return r.name;
      const n = (seen.get(r.name) || 0) + 1;
      seen.set(r.name, n);
      return r.name + ' (' + n + ')';
    });
  }
}
