// SPDX-License-Identifier: GPL-3.0-or-later
// The page's one state, read from the engine after each of its calls: the
// run (WebRun's state), every row of the run as laid out now, what the
// pipettes carried in each step, the lesson's figures, the prediction mode
// (what the page may show of the answer, the predictions and their checks),
// and the last runs for "Vergleich". The views draw from it alone.

import { RunHistory } from './lesson/history.js';

export const ENDED = new Set(['equilibrium', 'noEquilibrium', 'blockDone']);

export class PageState {
  constructor(engine, mode) {
    this.engine = engine;
    this.mode = mode;
    this.history = new RunHistory();
    this.current = null;
  }

  // Reads the engine after a call. Returns what changed: `layout` when the
  // run was laid out anew, `since` the index of its first new row, `redraw`
  // when every view draws again, `answer` when what the page may show of the
  // answer changed. `pour` is a disturbance just poured; `texts` (a language
  // chosen anew) has every row read again for its texts and drawn again.
  read({ redraw = false, pour = null, texts = false } = {}) {
    const run = this.engine.state();
    const last = this.current;
    const layout = !last || run.layout !== last.run.layout || run.rows < last.rows.length;
    const since = layout ? 0 : last.rows.length;
    const from = texts ? 0 : since;
    const rows = layout || texts ? [] : last.rows;
    const flows = layout || texts ? [] : last.flows;
    if (run.rows > from) {
      rows.push(...this.engine.rowsFrom(from));
      flows.push(...this.engine.flowsFrom(from));
    }
    const lesson = this.engine.lesson();
    // The prediction mode learns where the run stands first: what the page
    // may show of the answer changes at a part's end, and every view then
    // draws again.
    const answer = this.mode.take({ rows, pieces: lesson.forecast.length, name: lesson.name, layout, ended: ENDED.has(run.status) },
      (prediction) => this.engine.predictionCheck(prediction));
    const change = { layout, since, redraw: layout || redraw || texts || answer, answer };
    this.history.take(rows, change, lesson.name);
    this.current = { run, rows, flows, lesson, pour, mode: this.mode, history: this.history };
    return change;
  }
}
