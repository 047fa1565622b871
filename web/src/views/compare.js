// SPDX-License-Identifier: GPL-3.0-or-later
// Vergleich: the last runs of the lesson in one chart, V1 solid and V2
// dashed, each run in a colour and with a marker of its own, named in the
// legend by its full name (runs of the same name numbered). A run that is
// continued or disturbed goes on in its own entry.

import { LESSON } from '../lesson/texts.js';
import { TEXTS } from '../texts.js';
import { lessonFigures } from '../lesson/figures.js';
import { createPicture, clear, svgElement } from '../svg.js';
import { chartFrame, dataLine, marker, MARKERS } from '../lesson/chart.js';

// Okabe and Ito's colour-blind-safe colours, darkened to stand 4.5:1 on
// white; the fifth run is grey.
const COLOURS = ['#0072b2', '#b04a00', '#007a5a', '#8a2f6e', '#4d4d4d'];
export const COMPARE_CAPACITY = 5;

export class CompareView {
  constructor(section, engine) {
    this.engine = engine;
    this.runs = []; // oldest first: { name, points: [{ step, v1, v2 }], colour, marker }
    this.current = null;
    this.start = [];
    this.nextStyle = 0;
    this.state = null;
    this.shownNames = null;
    // The legend is a list above the chart: it wraps as the window needs
    // and holds every name whole.
    this.list = document.createElement('ol');
    this.list.className = 'compare-list';
    this.list.setAttribute('aria-label', LESSON.compareTitle);
    section.appendChild(this.list);
    this.picture = createPicture(section, LESSON.compareTitle, (w, h, f) => this.draw(w, h, f));
  }

  // A layout with only the start row is a new run (parameters changed or
  // started anew); one with more rows is the shown run replayed after a
  // continuation or a disturbance, which keeps its entry.
  reset(state, rows) {
    this.state = state;
    if (rows.length <= 1) {
      this.current = null;
      this.start = rows;
    } else {
      if (!this.current) this.current = this.add();
      this.current.points = [];
      this.take(rows);
    }
    this.show();
  }

  // During an automatic run the chart is brought up to date when an entry
  // comes or goes, is renamed, or the run ends or halts, not at every step:
  // the run at 50 ms leaves no time for redrawing five runs each step.
  // Single steps still draw at once.
  update(state, rows) {
    const before = this.state;
    this.state = state;
    const changed = !before || before.status !== state.status || before.timerEnabled !== state.timerEnabled;
    if (rows.length === 0) {
      if (changed && this.current) this.show();
      return;
    }
    let added = false;
    if (!this.current) {
      this.current = this.add();
      this.take(this.start);
      added = true;
    }
    const name = this.current.name;
    this.take(rows);
    if (added || changed || name !== this.current.name || !state.timerEnabled) this.show();
  }

  take(rows) {
    for (const r of rows) this.current.points.push({ step: r.step, v1: r.v1Ml, v2: r.v2Ml });
    this.current.name = lessonFigures(this.engine).name;
  }

  add() {
    const style = this.nextStyle;
    this.nextStyle = (this.nextStyle + 1) % COLOURS.length;
    const run = { name: '', points: [], colour: COLOURS[style], marker: MARKERS[style] };
    this.runs.push(run);
    if (this.runs.length > COMPARE_CAPACITY) this.runs.shift();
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

  show() {
    this.showList();
    this.picture.redraw();
  }

  // The legend is built anew only when its names change.
  showList() {
    const names = this.names();
    const key = names.join('\n');
    if (key === this.shownNames) return;
    this.shownNames = key;
    this.list.textContent = '';
    if (this.runs.length === 0) {
      const li = document.createElement('li');
      li.className = 'empty';
      li.textContent = LESSON.compareEmpty;
      this.list.appendChild(li);
    }
    this.runs.forEach((r, i) => {
      const li = document.createElement('li');
      const swatch = svgElement('svg', { class: 'swatch', viewBox: '0 0 48 20', width: 48, height: 20, 'aria-hidden': 'true' }, li);
      svgElement('line', { x1: 2, x2: 46, y1: 6, y2: 6, stroke: r.colour, 'stroke-width': 3 }, swatch);
      svgElement('line', { x1: 2, x2: 46, y1: 15, y2: 15, stroke: r.colour, 'stroke-width': 3, 'stroke-dasharray': '7 4' }, swatch);
      marker(swatch, r.marker, 24, 10, 4.5, r.colour);
      li.append(document.createTextNode(names[i]));
      li.dataset.marker = r.marker;
      this.list.appendChild(li);
    });
    if (this.runs.length) {
      const hint = document.createElement('li');
      hint.className = 'hint';
      hint.textContent = LESSON.compareHint;
      this.list.appendChild(hint);
    }
  }

  draw(width, height, f) {
    const svg = this.picture.svg;
    clear(svg);
    const lastStep = Math.max(1, ...this.runs.map((r) => (r.points.length ? r.points[r.points.length - 1].step : 0)));
    const topMl = Math.max(1, ...this.runs.flatMap((r) => r.points.map((p) => Math.max(p.v1, p.v2))));
    const frame = chartFrame(svg, width, height, f, {
      lastStep, topMl, xLabel: TEXTS.diagramXAxis, yLabel: TEXTS.diagramYAxis, entries: [],
    });
    for (const r of this.runs) {
      dataLine(svg, r.points.map((p) => ({ step: p.step, value: p.v1 })), frame, { colour: r.colour, marker: r.marker, className: 'compare-v1' });
      dataLine(svg, r.points.map((p) => ({ step: p.step, value: p.v2 })), frame, { colour: r.colour, dash: '10 6', marker: r.marker, className: 'compare-v2' });
    }
  }
}
