// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet the page prints (A4, the print style in lesson.css): the
// run's parameters, K and the predicted equilibrium, the class's
// prediction, empty lines "Meine Vorhersage: …", the diagram on white with
// V1 and V2 told apart in grey, and the table. It stands beside the page,
// out of sight and out of the accessibility tree, and is brought up to
// date only when it is printed ("Arbeitsblatt", the browser's own print,
// print media), so that a run costs it nothing.

import { LESSON } from './texts.js';
import { TEXTS } from '../texts.js';
import { lessonFigures, predictionCheck } from './figures.js';
import { DiagramView } from '../views/diagram.js';
import { TableView } from '../views/table.js';
import { axisSteps } from './chart.js';

const ENDED = new Set(['equilibrium', 'noEquilibrium', 'blockDone']);

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

export class Handout {
  constructor(engine, inputs, mode) {
    this.engine = engine;
    this.inputs = inputs;
    this.mode = mode;
    const sheet = element('article', { id: 'handout', class: 'handout', 'aria-hidden': 'true' });
    sheet.appendChild(element('h1', {}, LESSON.handoutTitle));
    this.facts = element('section', { class: 'handout-facts' });
    sheet.appendChild(this.facts);
    const mine = element('section', { class: 'handout-mine' });
    for (let i = 0; i < LESSON.handoutMineLines; i += 1)
      mine.appendChild(element('p', { class: 'handout-line' }, i === 0 ? LESSON.handoutMine : ''));
    sheet.appendChild(mine);
    sheet.appendChild(element('h2', {}, LESSON.handoutDiagram));
    const diagram = element('div', { class: 'handout-diagram' });
    sheet.appendChild(diagram);
    sheet.appendChild(element('p', { class: 'handout-legend' }, LESSON.handoutLegend));
    sheet.appendChild(element('h2', {}, LESSON.handoutTable));
    const table = element('div', { class: 'handout-table' });
    sheet.appendChild(table);
    document.body.appendChild(sheet);
    this.diagram = new DiagramView(diagram);
    this.diagram.axisSteps = (state) => axisSteps(state, this.mode);
    this.table = new TableView(table);
    // Out of sight the table's box is no stop for the keyboard.
    table.querySelector('.table-scroll').removeAttribute('tabindex');
    this.state = null;
    this.stale = false;
    mode.onChange(() => {
      this.stale = true;
    });
    window.addEventListener('beforeprint', () => this.refresh());
    matchMedia('print').addEventListener('change', (event) => event.matches && this.refresh());
  }

  reset(state) {
    this.state = state;
    this.stale = true;
  }

  update(state) {
    this.state = state;
    this.stale = true;
  }

  refresh() {
    if (!this.stale || !this.state) return;
    this.stale = false;
    const rows = this.engine.rowsFrom(0);
    this.diagram.reset(this.state, rows);
    this.table.reset(this.state, rows);
    this.showFacts();
  }

  showFacts() {
    const box = this.facts;
    box.textContent = '';
    const figures = lessonFigures(this.engine);
    const t = this.inputs.texts();
    box.appendChild(element('h2', {}, LESSON.handoutParameters));
    const list = element('ul');
    for (const line of [
      'V1 (Wanne 1) am Anfang: ' + t.v1.trim() + ' ml, V2 (Wanne 2) am Anfang: ' + t.v2.trim() + ' ml',
      'Radius Stechheber 1: ' + t.rs1 + ' mm, Radius Stechheber 2: ' + t.rs2 + ' mm',
      TEXTS.decimals + ': ' + this.state.decimals,
    ]) list.appendChild(element('li', {}, line));
    box.appendChild(list);
    box.appendChild(element('h2', {}, LESSON.handoutK));
    box.appendChild(element('p', {}, LESSON.kLabel + ' = ' + figures.k));
    const last = figures.forecast[figures.forecast.length - 1];
    if (last && !this.mode.hiding)
      box.appendChild(element('p', {}, LESSON.forecastLabel + ': V1∞ = ' + last.v1Text + ' ml, V2∞ = ' + last.v2Text + ' ml'));
    box.appendChild(element('h2', {}, LESSON.handoutPrediction));
    const p = this.mode.prediction;
    if (!p) {
      box.appendChild(element('p', {}, LESSON.handoutNoPrediction));
      return;
    }
    const parts = [];
    if (p.v1 !== null) parts.push('V1 = ' + p.v1 + ' ml');
    if (p.v2 !== null) parts.push('V2 = ' + p.v2 + ' ml');
    if (p.step !== null) parts.push('Schritt ' + p.step);
    box.appendChild(element('p', {}, LESSON.predictHeld(parts)));
    if (!ENDED.has(this.state.status)) return;
    const check = predictionCheck(this.engine, p);
    const lines = [];
    for (const key of ['v1', 'v2', 'step']) {
      const c = check[key];
      if (c.predicted) lines.push(LESSON.resultRows[key] + ': Vorhersage ' + c.prediction + ', Ergebnis ' + c.result + ', Abweichung ' + c.deviation);
    }
    for (const line of lines) box.appendChild(element('p', {}, line));
    box.appendChild(element('p', {}, LESSON.trueEquilibrium(check.trueV1, check.trueV2)));
  }
}
