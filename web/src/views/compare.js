// SPDX-License-Identifier: GPL-3.0-or-later
// Vergleich: the last runs of the lesson in one chart, V1 solid and V2
// dashed, each run in a colour and with a marker of its own, named in the
// legend by its full name (runs of the same name numbered). A run that is
// continued or disturbed goes on in its own entry. Each run's entry is a
// toggle that shows or hides it; the x axis ends with the longest run shown, or, zoomed
// in ("Ausschnitt"), with the first steps.

import { LESSON } from '../lesson/texts.js';
import { TEXTS } from '../texts.js';
import { label } from '../catalog.js';
import { createPicture, clear, svgElement } from '../svg.js';
import { chartFrame, dataLine, marker, MARKERS, CHART_TEXT_LINES } from '../lesson/chart.js';
import { LEAST_VIEW_EM, chartRoom, VIEW_ROOM_CHANGED } from '../layout.js';
import { zoomControl, zoomedLastStep, pointsUpTo } from '../zoom.js';

// Okabe and Ito's colour-blind-safe colours, darkened to stand 4.5:1 on
// white; the fifth run is grey. A run's style is its entry's place in them.
const COLOURS = ['#0072b2', '#b04a00', '#007a5a', '#8a2f6e', '#4d4d4d'];

export class CompareView {
  constructor(section) {
    this.page = null;
    this.shownNames = null;
    this.drawnEntries = null;
    // The legend is a list above the chart: it wraps as the window needs
    // and holds every name whole.
    this.list = document.createElement('ol');
    this.list.className = 'compare-list';
    // In a small view the list scrolls, by keyboard too.
    const head = document.createElement('div');
    head.className = 'compare-head scroll-box';
    head.tabIndex = 0;
    head.setAttribute('role', 'group');
    label(head, 'aria-label', () => TEXTS.compareRuns);
    head.appendChild(this.list);
    section.appendChild(head);
    // The list grows with the runs after the view was laid out; the chart
    // below it keeps its room only when the layout hears of it.
    let headHeight = 0;
    new ResizeObserver(() => {
      const height = Math.round(head.getBoundingClientRect().height);
      if (height === headHeight) return;
      headHeight = height;
      section.dispatchEvent(new Event(VIEW_ROOM_CHANGED, { bubbles: true }));
    }).observe(head);
    // The runs the teacher has hidden, for as long as they are in the list.
    this.hidden = new WeakSet();
    this.zoom = zoomControl(section, 'compare-zoom', () => this.picture.redraw());
    this.picture = createPicture(section, () => LESSON.compareTitle, (w, h, f) => this.draw(w, h, f));
  }

  // During an automatic run the chart is brought up to date when an entry
  // comes or goes, is renamed, or the run ends or halts, not at every step:
  // the run at 50 ms leaves no time for redrawing five runs each step.
  // Single steps still draw at once.
  update(page, { redraw, since }) {
    const before = this.page && this.page.run;
    this.page = page;
    const { run, rows, history } = page;
    if (redraw) this.zoom.showTexts();
    const halted = !before || before.status !== run.status || before.timerEnabled !== run.timerEnabled;
    const entries = history.names().join('\n') + '\n' + history.runs.length;
    const renamed = entries !== this.drawnEntries;
    this.drawnEntries = entries;
    if (redraw || renamed || (halted && history.current)) this.show(redraw);
    else if (rows.length > since && !run.timerEnabled) this.show();
  }

  show(redraw = false) {
    this.showList(redraw);
    this.picture.redraw();
  }

  // The legend is built anew only when its names change.
  showList(redraw) {
    const { history } = this.page;
    const names = history.names();
    const key = names.join('\n');
    if (key === this.shownNames && !redraw) return;
    this.shownNames = key;
    this.list.textContent = '';
    if (history.runs.length === 0) {
      const li = document.createElement('li');
      li.className = 'empty';
      li.textContent = LESSON.compareEmpty;
      this.list.appendChild(li);
    }
    history.runs.forEach((r, i) => {
      const li = document.createElement('li');
      const colour = COLOURS[r.style];
      // A toggle per run: pressed while the run is in the chart.
      const toggle = document.createElement('button');
      toggle.type = 'button';
      toggle.className = 'compare-run';
      toggle.setAttribute('aria-pressed', String(!this.hidden.has(r)));
      toggle.addEventListener('click', () => {
        if (this.hidden.has(r)) this.hidden.delete(r);
        else this.hidden.add(r);
        toggle.setAttribute('aria-pressed', String(!this.hidden.has(r)));
        this.picture.redraw();
      });
      const swatch = svgElement('svg', { class: 'swatch', viewBox: '0 0 48 20', width: 48, height: 20, 'aria-hidden': 'true' }, toggle);
      svgElement('line', { x1: 2, x2: 46, y1: 6, y2: 6, stroke: colour, 'stroke-width': 3 }, swatch);
      svgElement('line', { x1: 2, x2: 46, y1: 15, y2: 15, stroke: colour, 'stroke-width': 3, 'stroke-dasharray': '7 4' }, swatch);
      marker(swatch, MARKERS[r.style], 24, 10, 4.5, colour);
      toggle.append(document.createTextNode(names[i]));
      li.append(toggle);
      li.dataset.marker = MARKERS[r.style];
      this.list.appendChild(li);
    });
    if (history.runs.length) {
      const hint = document.createElement('li');
      hint.className = 'hint';
      hint.textContent = LESSON.compareHint;
      this.list.appendChild(hint);
    }
  }

  draw(width, height, f) {
    const svg = this.picture.svg;
    clear(svg);
    if (!this.page) return;
    const runs = this.page.history.runs.filter((r) => !this.hidden.has(r));
    const longest = Math.max(1, ...runs.map((r) => (r.points.length ? r.points[r.points.length - 1].step : 0)));
    const lastStep = zoomedLastStep(longest, this.zoom.steps);
    // The same scale of ml whatever the zoom, so that the runs' heights compare.
    const topMl = Math.max(1, ...runs.flatMap((r) => r.points.map((p) => Math.max(p.v1, p.v2))));
    const frame = chartFrame(svg, width, height, f, {
      lastStep, topMl, xLabel: TEXTS.diagramXAxis, yLabel: TEXTS.diagramYAxis, entries: [],
    });
    for (const r of runs) {
      const colour = COLOURS[r.style];
      const kind = MARKERS[r.style];
      const points = pointsUpTo(r.points, lastStep);
      dataLine(svg, points.map((p) => ({ step: p.step, value: p.v1 })), frame, { colour, marker: kind, className: 'compare-v1' });
      dataLine(svg, points.map((p) => ({ step: p.step, value: p.v2 })), frame, { colour, dash: '10 6', marker: kind, className: 'compare-v2' });
    }
  }
}

export const compareView = {
  key: 'compare', get title() { return LESSON.compareView; }, get heading() { return LESSON.compareTitle; }, shortcut: '8',
  least: LEAST_VIEW_EM,
  keeps: (section) => chartRoom(section, CHART_TEXT_LINES),
  create: (section) => new CompareView(section),
};
