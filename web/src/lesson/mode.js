// SPDX-License-Identifier: GPL-3.0-or-later
// What the class may see of the answer, and its predictions. The answer of a
// part of the run (from its start, or from a disturbance, to its end): the
// planned step count, the predicted equilibrium's lines and figures. It is
// kept out of the page altogether, not merely made invisible, until the run
// has shown it by reaching that part's end, or at once where the teacher
// has "Lösung zeigen" on; in "Vorhersage" always until the end. There the
// class predicts each part before it runs: the run's end first, after each
// disturbance what happens now; each prediction is checked against the end
// of its own part, and every check is kept for the rest of the run.

const SOLUTION_KEY = 'lumtaris.show-solution';

// The teacher's "Lösung zeigen", remembered in the browser; a page whose
// storage is closed (a private window, a learning platform's frame) starts
// without it.
export function storedSolution(storage = globalThis.localStorage) {
  try {
    return storage?.getItem(SOLUTION_KEY) === 'true';
  } catch {
    return false;
  }
}

function storeSolution(on, storage = globalThis.localStorage) {
  try {
    storage?.setItem(SOLUTION_KEY, String(on));
  } catch {
    // Not remembered: the page keeps it until it is closed.
  }
}

// A part of the run: the volumes it starts from (plain ml, for the
// direction V1 takes), the class's prediction, whether its end has been
// reached, and the prediction set against that end.
function newPart(start, prediction = null) {
  return { start, prediction, ended: false, check: null };
}

// Which way V1 went from the part's start to its end: 'up', 'down' or 'same'.
export function direction(fromMl, toMl) {
  if (toMl > fromMl) return 'up';
  return toMl < fromMl ? 'down' : 'same';
}

export class PredictMode {
  constructor({ solution = storedSolution(), storage } = {}) {
    this.on = false;
    this.solution = solution;
    this.storage = storage;
    this.parts = [newPart(null)];
    // A prediction entered once the shown run had ended: for the next run.
    this.next = null;
    this.runName = '';
    this.listeners = [];
  }

  get part() {
    return this.parts[this.parts.length - 1];
  }

  // The prediction the class is asked for now (the current part's, or the
  // next run's once this one has ended), null where none stands.
  get prediction() {
    return this.part.ended ? this.next : this.part.prediction;
  }

  // True while the current part's answer is to stay out of the page.
  get hiding() {
    return !this.part.ended && (this.on || !this.solution);
  }

  // True while the mode waits for the class's prediction before a step: of
  // the current part, or, once the run has ended, of the next run (which
  // keeps the first prediction where it is the same run again).
  get awaiting() {
    if (!this.on) return false;
    return this.part.ended ? !this.next && !this.parts[0].prediction : !this.part.prediction;
  }

  // How many pieces of the predicted equilibrium the page may show: those
  // of the parts the run has been through.
  shownPieces(count) {
    return this.hiding ? Math.max(0, Math.min(count, this.parts.length - 1)) : count;
  }

  // The checks so far, oldest first: { index, prediction, check, direction }.
  checks() {
    return this.parts.flatMap((part, index) => (part.check ? [{ index, ...part.check }] : []));
  }

  onChange(listener) {
    this.listeners.push(listener);
  }

  changed() {
    for (const l of this.listeners) l(this);
  }

  setOn(on) {
    this.on = on;
    this.forget();
  }

  setSolution(on) {
    this.solution = on;
    storeSolution(on, this.storage);
    this.changed();
  }

  enter(prediction) {
    if (this.part.ended) this.next = prediction;
    else this.part.prediction = prediction;
    this.changed();
  }

  // Every prediction forgotten ("Alles zurücksetzen").
  forget() {
    for (const part of this.parts) {
      part.prediction = null;
      part.check = null;
    }
    this.next = null;
    this.changed();
  }

  // After every call of the engine, before the views draw: `rows` the run's
  // rows, `pieces` how many pieces the predicted equilibrium has (one per
  // part reached), `name` the run's name, `layout` whether the run was laid
  // out anew, `ended` whether it stands at its end, `check(prediction)` the
  // engine's check against the shown run's end. Returns whether what the
  // page may show changed.
  take({ rows, pieces, name, layout, ended }, check) {
    const before = this.shownState();
    if (layout && rows.length <= 1) this.newRun(rows, name);
    this.runName = name;
    while (this.parts.length < Math.max(1, pieces)) this.parts.push(newPart(this.partStart(rows, this.parts.length)));
    const part = this.part;
    if (ended) {
      part.ended = true;
      if (part.prediction) {
        const last = rows[rows.length - 1];
        part.check = { prediction: part.prediction, ...check(part.prediction),
          direction: direction(part.start ?? rows[0].v1Ml, last.v1Ml) };
      }
    }
    return before !== this.shownState();
  }

  // A new run: its first part keeps a prediction made for it, or the last
  // run's first one where only the run was started again (the name of the
  // run before, disturbed or not, begins with the new run's).
  newRun(rows, name) {
    const again = name === this.runName || this.runName.startsWith(name + ' ');
    const kept = this.next ?? (again ? this.parts[0].prediction : null);
    this.parts = [newPart(rows.length ? rows[0].v1Ml : null, kept)];
    this.next = null;
  }

  // V1 where part `index` starts: after its disturbance's line.
  partStart(rows, index) {
    let seen = 0;
    for (const r of rows) {
      if (r.event && (seen += 1) === index) return r.v1Ml;
    }
    return rows.length ? rows[rows.length - 1].v1Ml : null;
  }

  // What the page draws from the mode, as one string to compare.
  shownState() {
    return JSON.stringify([this.hiding, this.parts.length, this.parts.map((p) => [p.ended, !!p.check, !!p.prediction]), !!this.next]);
  }
}
