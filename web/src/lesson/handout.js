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
import { label } from '../catalog.js';
import { DiagramView } from '../views/diagram.js';
import { TableView } from '../views/table.js';
import { predictionHeld } from '../views/lesson.js';
import { ENDED } from '../state.js';

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

export class Handout {
  // `inputs` the inputs view, for the texts as they were entered.
  constructor(inputs) {
    this.inputs = inputs;
    const sheet = element('article', { id: 'handout', class: 'handout', 'aria-hidden': 'true' });
    sheet.appendChild(label(element('h1'), 'text', () => LESSON.handoutTitle));
    this.facts = element('section', { class: 'handout-facts' });
    sheet.appendChild(this.facts);
    const mine = element('section', { class: 'handout-mine' });
    for (let i = 0; i < LESSON.handoutMineLines; i += 1)
      mine.appendChild(element('p', { class: 'handout-line' }, i === 0 ? LESSON.handoutMine : ''));
    sheet.appendChild(mine);
    sheet.appendChild(label(element('h2'), 'text', () => LESSON.handoutDiagram));
    const diagram = element('div', { class: 'handout-diagram' });
    sheet.appendChild(diagram);
    sheet.appendChild(label(element('p', { class: 'handout-legend' }), 'text', () => LESSON.handoutLegend));
    sheet.appendChild(label(element('h2'), 'text', () => LESSON.handoutTable));
    const table = element('div', { class: 'handout-table' });
    sheet.appendChild(table);
    document.body.appendChild(sheet);
    this.diagram = new DiagramView(diagram, { marks: false });
    this.table = new TableView(table);
    // Out of sight the table's box is no stop for the keyboard.
    table.querySelector('.table-scroll').removeAttribute('tabindex');
    this.page = null;
    this.stale = false;
    window.addEventListener('beforeprint', () => this.refresh());
    matchMedia('print').addEventListener('change', (event) => event.matches && this.refresh());
  }

  // After every change of the page's state.
  take(page) {
    this.page = page;
    this.stale = true;
  }

  refresh() {
    if (!this.stale || !this.page) return;
    this.stale = false;
    const everything = { layout: false, since: 0, redraw: true };
    this.diagram.update(this.page, everything);
    this.table.update(this.page, everything);
    this.showFacts();
  }

  showFacts() {
    const box = this.facts;
    box.textContent = '';
    const { run, lesson: figures, mode, check } = this.page;
    const t = this.inputs.texts();
    box.appendChild(element('h2', {}, LESSON.handoutParameters));
    const list = element('ul');
    for (const line of [
      'V1 (Wanne 1) am Anfang: ' + t.v1.trim() + ' ml, V2 (Wanne 2) am Anfang: ' + t.v2.trim() + ' ml',
      'Radius Stechheber 1: ' + t.rs1 + ' mm, Radius Stechheber 2: ' + t.rs2 + ' mm',
      TEXTS.decimals + ': ' + run.decimals,
    ]) list.appendChild(element('li', {}, line));
    box.appendChild(list);
    box.appendChild(element('h2', {}, LESSON.handoutK));
    box.appendChild(element('p', {}, LESSON.kLabel + ' = ' + figures.k));
    const last = figures.forecast[figures.forecast.length - 1];
    if (last && !mode.hiding)
      box.appendChild(element('p', {}, LESSON.forecastLabel + ': V1∞ = ' + last.v1Text + ' ml, V2∞ = ' + last.v2Text + ' ml'));
    box.appendChild(element('h2', {}, LESSON.handoutPrediction));
    const p = mode.prediction;
    if (!p) {
      box.appendChild(element('p', {}, LESSON.handoutNoPrediction));
      return;
    }
    box.appendChild(element('p', {}, predictionHeld(p)));
    if (!ENDED.has(run.status)) return;
    const lines = [];
    for (const key of ['v1', 'v2', 'step']) {
      const c = check[key];
      if (c.predicted) lines.push(LESSON.resultRows[key] + ': Vorhersage ' + c.prediction + ', Ergebnis ' + c.result + ', Abweichung ' + c.deviation);
    }
    for (const line of lines) box.appendChild(element('p', {}, line));
    box.appendChild(element('p', {}, LESSON.trueEquilibrium(check.trueV1, check.trueV2)));
  }
}
