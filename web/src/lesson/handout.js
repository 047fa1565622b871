// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet the page prints (A4, the print style in lesson.css): lines
// for name, class and date, the run's parameters and K, the tasks with
// lines to write on, the class's predictions and their checks, the diagram
// on white with V1 and V2 told apart in grey and each disturbance marked,
// and the table in columns. What the page keeps back of the answer it
// keeps back here too: the worksheet of a run not yet at its end holds
// neither its end nor its predicted equilibrium. It stands beside the page,
// out of sight and out of the accessibility tree, and is brought up to
// date only when it is printed ("Arbeitsblatt", the browser's own print,
// print media), so that a run costs it nothing.

import { LESSON } from './texts.js';
import { TEXTS } from '../texts.js';
import { label } from '../catalog.js';
import { DiagramView } from '../views/diagram.js';
import { predictionHeld } from '../views/lesson.js';
import { partName, verdict } from './check.js';

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

const TABLE_COLUMNS = ['step', 'v1', 'v2', 'vs1', 'vs2'];
// The table's columns side by side on A4, and the rows one of them holds
// on a page of its own (the print style's 8 pt).
const COLUMNS = 3;
const ROWS_PER_COLUMN = 70;

export class Handout {
  // `inputs` the inputs view, for the texts as they were entered.
  constructor(inputs) {
    this.inputs = inputs;
    const sheet = element('article', { id: 'handout', class: 'handout', 'aria-hidden': 'true' });
    sheet.appendChild(label(element('h1'), 'text', () => LESSON.handoutTitle));
    this.who = element('div', { class: 'handout-who' });
    sheet.appendChild(this.who);
    this.facts = element('section', { class: 'handout-facts' });
    sheet.appendChild(this.facts);
    this.tasks = element('section', { class: 'handout-tasks' });
    sheet.appendChild(this.tasks);
    this.checks = element('section', { class: 'handout-checks' });
    sheet.appendChild(this.checks);
    const picture = element('section', { class: 'handout-picture' });
    this.diagramHeading = label(element('h2'), 'text', () => LESSON.handoutDiagram);
    const diagram = element('div', { class: 'handout-diagram' });
    this.legend = element('p', { class: 'handout-legend' });
    picture.append(this.diagramHeading, diagram, this.legend);
    sheet.appendChild(picture);
    const table = element('section', { class: 'handout-rows' });
    this.tableHeading = label(element('h2'), 'text', () => LESSON.handoutTable);
    this.table = element('div', { class: 'handout-table' });
    table.append(this.tableHeading, this.table);
    sheet.appendChild(table);
    document.body.appendChild(sheet);
    this.diagram = new DiagramView(diagram);
    // Paper shows the whole run: no choice of the steps shown.
    diagram.querySelector('.zoom')?.remove();
    this.page = null;
    this.stale = false;
    this.answered = false;
    window.addEventListener('beforeprint', () => this.refresh());
    matchMedia('print').addEventListener('change', (event) => event.matches && this.refresh());
  }

  // After every change of the page's state. A worksheet drawn with the
  // answer is drawn again at once when the page keeps the answer back (a
  // new run, a disturbance), so that it holds no answer the page does not.
  take(page) {
    this.page = page;
    this.stale = true;
    if (this.answered && page.mode.hiding) this.refresh();
  }

  refresh() {
    if (!this.stale || !this.page) return;
    this.stale = false;
    this.answered = !this.page.mode.hiding;
    this.diagram.update(this.page, { layout: false, since: 0, redraw: true });
    // The texts are the catalog's at the time of printing (its language).
    this.diagramHeading.textContent = LESSON.handoutDiagram;
    this.legend.textContent = LESSON.handoutLegend;
    this.tableHeading.textContent = LESSON.handoutTable;
    this.showWho();
    this.showFacts();
    this.showTasks();
    this.showChecks();
    this.showTable();
  }

  showWho() {
    this.who.textContent = '';
    for (const label of [LESSON.handoutName, LESSON.handoutClass, LESSON.handoutDate])
      this.who.appendChild(element('p', { class: 'handout-field' }, label + ':'));
  }

  showFacts() {
    const box = this.facts;
    box.textContent = '';
    const { run, rows, lesson: figures, mode } = this.page;
    const t = this.inputs.texts();
    box.appendChild(element('h2', {}, LESSON.handoutParameters));
    const list = element('ul');
    const lines = [
      LESSON.handoutStart(t.v1.trim(), t.v2.trim()),
      LESSON.handoutRadii(t.rs1, t.rs2),
      TEXTS.decimals + ': ' + run.decimals + ' · ' + LESSON.kLabel + ' = ' + figures.k,
    ];
    for (const r of rows) if (r.event) lines.push(r.event + ' (' + LESSON.heldStep(r.step) + ')');
    if (!mode.hiding) {
      const last = figures.forecast[figures.forecast.length - 1];
      if (last) lines.push(LESSON.forecastLabel + ': V1∞ = ' + last.v1Text + ' ml, V2∞ = ' + last.v2Text + ' ml');
      const end = rows[rows.length - 1];
      if (end && mode.part.ended) lines.push(LESSON.handoutEnd(end.step, end.v1, end.v2));
    }
    for (const line of lines) list.appendChild(element('li', {}, line));
    box.appendChild(list);
  }

  // The tasks, each with lines to write on; the first begins "Meine
  // Vorhersage: …".
  showTasks() {
    const box = this.tasks;
    box.textContent = '';
    box.appendChild(element('h2', {}, LESSON.handoutTasks));
    const list = element('ol');
    const tasks = [LESSON.handoutTaskPredict, LESSON.handoutTaskObserve, LESSON.handoutTaskExplain,
      LESSON.handoutTaskDisturb, LESSON.handoutTaskCompare];
    tasks.forEach((task, i) => {
      const item = element('li', {}, task);
      for (let line = 0; line < LESSON.handoutMineLines; line += 1)
        item.appendChild(element('p', { class: 'handout-line' }, i === 0 && line === 0 ? LESSON.handoutMine : ''));
      list.appendChild(item);
    });
    box.appendChild(list);
  }

  // The class's predictions, each with its check once its part has ended.
  showChecks() {
    const box = this.checks;
    box.textContent = '';
    const { mode } = this.page;
    box.appendChild(element('h2', {}, LESSON.handoutPrediction));
    const predicted = mode.parts.map((part, index) => ({ part, index })).filter(({ part }) => part.prediction);
    if (!predicted.length && !mode.next) {
      box.appendChild(element('p', {}, LESSON.handoutNoPrediction));
      return;
    }
    for (const { part, index } of predicted) {
      const name = mode.parts.length > 1 ? partName(index) + ': ' : '';
      box.appendChild(element('p', {}, name + predictionHeld(part.prediction)));
      const check = part.check;
      if (!check) continue;
      const lines = element('ul');
      for (const key of ['v1', 'v2', 'step']) {
        const c = check[key];
        if (c.predicted) lines.appendChild(element('li', {}, LESSON.handoutCheckRow(LESSON.resultRows[key], c.prediction, c.result, c.deviation)));
      }
      if (check.prediction.direction) {
        lines.appendChild(element('li', {}, LESSON.handoutCheckRow(LESSON.resultRows.direction, LESSON.direction[check.prediction.direction],
          LESSON.direction[check.direction], check.prediction.direction === check.direction ? LESSON.directionRight : LESSON.directionWrong)));
      }
      lines.appendChild(element('li', { class: 'handout-verdict' }, verdict(check)));
      lines.appendChild(element('li', {}, LESSON.trueEquilibrium(check.trueV1, check.trueV2)));
      box.appendChild(lines);
    }
    if (mode.next) box.appendChild(element('p', {}, predictionHeld(mode.next)));
  }

  // The rows as far as the run has come, in three columns side by side,
  // each a table with its head: balanced while a page holds them, a page's
  // worth of columns at a time beyond.
  showTable() {
    this.table.textContent = '';
    const rows = this.page.rows;
    const perColumn = Math.min(ROWS_PER_COLUMN, Math.ceil(rows.length / COLUMNS));
    for (let from = 0; from < rows.length; from += perColumn) this.table.appendChild(this.tablePart(rows.slice(from, from + perColumn)));
  }

  // One column of the table; a disturbance's row says what it did where the
  // pipettes' amounts stand.
  tablePart(rows) {
    const table = element('table');
    const head = element('tr');
    for (const name of [LESSON.resultRows.step, 'V1 (ml)', 'V2 (ml)', 'VS1 (ml)', 'VS2 (ml)']) head.appendChild(element('th', { scope: 'col' }, name));
    table.appendChild(element('thead')).appendChild(head);
    const body = element('tbody');
    for (const r of rows) {
      const tr = element('tr', r.event ? { class: 'disturbance' } : {});
      const columns = r.event ? TABLE_COLUMNS.slice(0, 3) : TABLE_COLUMNS;
      for (const key of columns) tr.appendChild(element(key === 'step' ? 'th' : 'td', key === 'step' ? { scope: 'row' } : {}, String(r[key])));
      if (r.event) tr.appendChild(element('td', { colspan: '2', class: 'event' }, r.event));
      body.appendChild(tr);
    }
    table.appendChild(body);
    return table;
  }
}
