// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson tools joined to the page: their views beside the others, the
// prediction mode and what it keeps out of the page, the disturbance, the
// worksheet, the announcements, and the keys shown on the buttons.

import { LESSON } from './texts.js';
import { PredictMode } from './mode.js';
import { Announcer } from './announcer.js';
import { DisturbanceDialog } from './disturb.js';
import { Handout } from './handout.js';
import { axisSteps } from './chart.js';
import { lessonFigures, disturb } from './figures.js';
import { showMessage, dialogOpen } from '../dialogs.js';
import { LessonView } from '../views/lesson.js';
import { FlowView } from '../views/flow.js';
import { CompareView } from '../views/compare.js';
import { svgElement, svgText } from '../svg.js';

function byId(id) {
  return document.getElementById(id);
}

function barButton(id, text, key) {
  const b = document.createElement('button');
  b.type = 'button';
  b.id = id;
  b.textContent = text;
  if (key) {
    b.setAttribute('aria-keyshortcuts', key);
    b.dataset.key = key;
  }
  return b;
}

// The predicted equilibrium as dotted lines piece by piece, and each
// disturbance as a mark at its step with what it poured or took out.
// What they show is kept per layout and taken on as rows come, so that a
// redraw asks the engine only for rows it has not seen.
function decorateDiagram(engine, mode, diagram) {
  const kept = { layout: -1, rows: 0, events: [], figures: null };
  const current = () => {
    const state = diagram.state;
    if (state.layout !== kept.layout || state.rows < kept.rows) {
      Object.assign(kept, { layout: state.layout, rows: 0, events: [], figures: null });
    }
    if (state.rows !== kept.rows || !kept.figures) {
      kept.events.push(...engine.rowsFrom(kept.rows).filter((row) => row.event));
      kept.rows = state.rows;
      kept.figures = lessonFigures(engine);
    }
    return kept;
  };
  return (g, { x, y, f, top, plotH, lastStep }) => {
    const { figures, events } = current();
    for (const r of events) {
      svgElement('line', { x1: x(r.step), x2: x(r.step), y1: top, y2: top + plotH, stroke: 'var(--c-text)', 'stroke-width': 2, 'stroke-dasharray': '2 4', class: 'diagram-disturbance' }, g);
      svgText(g, x(r.step) + f * 0.3, top + plotH - f * 0.5, r.event.replace(/^Störung: Wanne \d /, ''), { class: 'diagram-disturbance-text', 'font-weight': 700 });
    }
    if (mode.hiding) return;
    figures.forecast.forEach((piece, i) => {
      const next = figures.forecast[i + 1];
      const to = Math.min(lastStep, next ? next.from : lastStep);
      const lines = [['v1', 'var(--c-v1)', LESSON.forecastV1], ['v2', 'var(--c-v2)', LESSON.forecastV2]];
      for (const [key, colour] of lines) {
        svgElement('line', { x1: x(piece.from), x2: x(to), y1: y(piece[key]), y2: y(piece[key]), stroke: colour, 'stroke-width': 2, 'stroke-dasharray': '1 5', 'stroke-linecap': 'round', class: 'diagram-forecast diagram-forecast-' + key }, g);
      }
      if (next) return;
      const at = forecastBaselines(y(piece.v1), y(piece.v2), f, top, top + plotH);
      lines.forEach(([key, , label], k) => {
        svgText(g, x(to) - f * 0.3, at[k], label + ' = ' + piece[key + 'Text'] + ' ml', { 'text-anchor': 'end', class: 'diagram-forecast-text' });
      });
    });
  };
}

// Baselines of the labels of the two predicted lines, at the plot's right
// end: the upper line's label above it, the lower one's below, each on the
// other side where the plot's edge leaves no room, and moved apart where
// the lines run so close that the labels would cover each other. Equal
// lines put V1's label above.
export function forecastBaselines(yV1, yV2, f, top, bottom) {
  const highest = top + f;
  const lowest = bottom - f * 0.2;
  const apart = f * 1.2;
  const above = (yLine) => yLine - f * 0.4;
  const below = (yLine) => yLine + f * 1.1;
  const v1Upper = yV1 <= yV2;
  const yUpper = v1Upper ? yV1 : yV2;
  const yLower = v1Upper ? yV2 : yV1;
  let a = above(yUpper) >= highest ? above(yUpper) : below(yUpper);
  let b = below(yLower) <= lowest ? below(yLower) : above(yLower);
  if (b - a < apart) {
    const middle = Math.min(Math.max((a + b) / 2, highest + apart / 2), lowest - apart / 2);
    a = middle - apart / 2;
    b = middle + apart / 2;
  }
  return v1Upper ? [a, b] : [b, a];
}

export class Lesson {
  // `views` is the page's views by name; the lesson's views join it, so
  // that run control hands them every state as it hands the others.
  constructor(engine, inputs, views) {
    this.engine = engine;
    this.mode = new PredictMode();
    this.run = null;
    this.dialog = new DisturbanceDialog();
    this.lastName = '';
    views.lesson = new LessonView(byId('view-lesson'), engine, this.mode, { disturb: () => this.disturb() });
    views.flow = new FlowView(byId('view-flow'), engine, this.mode);
    views.compare = new CompareView(byId('view-compare'), engine);
    views.handout = new Handout(engine, inputs, this.mode);
    views.announcer = new Announcer();
    views.watcher = { reset: (state, rows) => this.newLayout(state, rows), update: () => {} };
    this.views = views;
    views.diagram.axisSteps = (state) => axisSteps(state, this.mode);
    views.diagram.decorate = decorateDiagram(engine, this.mode, views.diagram);
    this.planned = byId('readout-planned').closest('.readout');
    this.plannedPlace = document.createComment('Schritte bis Gleichgewicht');
    this.mode.onChange(() => this.modeChanged());
    this.addToolButtons();
  }

  // Run control, once it exists: the prediction stops step requests until
  // it is entered, and the disturbance lays the run out anew through it.
  attach(run, layout) {
    this.run = run;
    this.layout = layout;
    this.takeViewToggles();
    this.fitTitle();
    this.markKeys();
    run.gate = () => this.mayStep();
    document.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.metaKey || event.altKey || dialogOpen()) return;
      const t = event.target;
      if (t instanceof HTMLInputElement || t instanceof HTMLSelectElement || t instanceof HTMLTextAreaElement) return;
      if (this.handleKey(event)) event.preventDefault();
    });
  }

  // The lesson tools' own buttons stand in their view "Gleichgewicht", so
  // that the top bar keeps to one line on a projector of 1024 px.
  addToolButtons() {
    this.tools = document.createElement('div');
    this.tools.className = 'lesson-tools';
    this.tools.setAttribute('role', 'group');
    this.tools.setAttribute('aria-label', LESSON.toolsLabel);
    this.predictButton = barButton('predict-mode', LESSON.predictMode, 'V');
    this.predictButton.setAttribute('aria-pressed', 'false');
    this.predictButton.addEventListener('click', () => this.togglePredict());
    const print = barButton('print-handout', LESSON.print, '');
    print.title = LESSON.printHint;
    print.addEventListener('click', () => {
      this.views.handout.refresh();
      window.print();
    });
    this.tools.append(this.predictButton, print);
    document.querySelector('#view-lesson .lesson-body').prepend(this.tools, this.keysLine());
  }

  // The keys of the run and of the tools, written out for the class.
  keysLine() {
    const line = document.createElement('p');
    line.className = 'lesson-keys';
    line.id = 'lesson-keys';
    line.append(LESSON.keysTitle + ': ');
    LESSON.keys.forEach(([key, what], i) => {
      const k = document.createElement('kbd');
      k.textContent = key;
      line.append(k, ' ' + what + (i + 1 < LESSON.keys.length ? ' · ' : ''));
    });
    return line;
  }

  // The page's name gives way to the view toggles in a narrow window.
  fitTitle() {
    const title = document.querySelector('.top-bar .title');
    const narrow = matchMedia('(max-width: 1100px)');
    const apply = () => title.classList.toggle('visually-hidden', narrow.matches);
    narrow.addEventListener('change', apply);
    apply();
  }

  // The toggles of the two small charts join the tools (Layout made them).
  takeViewToggles() {
    for (const id of ['flow', 'compare']) {
      const b = document.querySelector('#view-toggles [data-view=' + id + ']');
      if (b) this.tools.appendChild(b);
    }
  }

  // Each button with a key shows it, so that the class sees what the
  // teacher presses; the badge is drawn by the style (data-key), and the
  // key is named to assistive technology by aria-keyshortcuts.
  markKeys() {
    for (const id of ['run-step', 'run-automatic', 'run-abort', 'run-continue']) {
      const b = byId(id);
      if (b) b.dataset.key = b.getAttribute('aria-keyshortcuts');
    }
  }

  togglePredict() {
    this.mode.setOn(!this.mode.on);
    if (this.mode.on) {
      // The prediction asks for the view it is entered in.
      if (this.layout) this.layout.show('lesson');
      byId('predict-v1')?.focus();
    }
  }

  modeChanged() {
    this.predictButton.setAttribute('aria-pressed', String(this.mode.on));
    if (this.mode.hiding && this.planned.isConnected) this.planned.replaceWith(this.plannedPlace);
    else if (!this.mode.hiding && this.plannedPlace.isConnected) this.plannedPlace.replaceWith(this.planned);
    this.views.diagram.picture.redraw();
  }

  newLayout(state, rows) {
    // New parameters ask the class for a new prediction.
    const name = lessonFigures(this.engine).name.replace(/ \+ Störung$/, '');
    if (rows.length <= 1 && this.lastName && name !== this.lastName) this.mode.forget();
    this.lastName = name;
  }

  // At once, so that a step request takes no longer than without the
  // mode; a refusal shows its message while the request ends.
  mayStep() {
    if (!this.mode.hiding) return true;
    showMessage(LESSON.predictFirst).then(() => byId('predict-v1')?.focus());
    return false;
  }

  async disturb() {
    if (dialogOpen() || !this.run) return;
    const figures = lessonFigures(this.engine);
    // As the desktop's menu item: nothing to do where it is greyed.
    if (!figures.canDisturb) return;
    const answer = await this.dialog.ask(figures);
    if (!answer) return;
    const fault = disturb(this.engine, answer.tub, answer.ml);
    if (fault) {
      await showMessage(fault);
      return;
    }
    this.run.publish();
    this.views.scene.showPour(answer.tub, answer.ml);
  }

  // Keys of the lesson tools, under the same rules as the page's others.
  handleKey(event) {
    const key = event.key.toLowerCase();
    if (key === 's') this.disturb();
    else if (key === 'v') this.togglePredict();
    else return false;
    return true;
  }
}
