// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the class's predictions, the lesson's high point: each
// prediction set against the end of its own part of the run, in one line
// ("V1 2,49 ml daneben, 2 Schritte zu früh") and, for the latest, as a
// table. It stands in large type over the views, where no view's scroll
// box can hide or clip it, until the teacher closes it; the view
// "Gleichgewicht" keeps every check's line and opens it again.

import { LESSON } from './texts.js';
import { label } from '../catalog.js';

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

// The engine writes a deviation with its sign ("-2,49", "+2", "0,00").
function unsigned(text) {
  return text.replace(/^[-+−]/, '');
}

function isZero(text) {
  return /^[-+−]?0(,0*)?$/.test(text);
}

// The verdict on one prediction in one line, from the engine's check.
export function verdict(check) {
  const parts = [];
  // Both tubs hold all there is: V2 is off by as much as V1 but where the
  // rounding differs, and is named apart only then.
  const off = ['v1', 'v2'].filter((key) => check[key].predicted).map((key) => unsigned(check[key].deviation));
  if (off.length && off.every(isZero)) parts.push(LESSON.verdictVolumeExact);
  else if (off.length === 2 && off[0] !== off[1]) parts.push(LESSON.verdictVolumes(off[0], off[1]));
  else if (off.length) parts.push(LESSON.verdictVolume(off[0]));
  if (check.step.predicted) {
    const off = Number(check.step.deviation.replace('−', '-'));
    if (off === 0) parts.push(LESSON.verdictStepExact);
    else parts.push(off > 0 ? LESSON.verdictStepEarly(off) : LESSON.verdictStepLate(-off));
  }
  const predicted = check.prediction.direction;
  if (predicted) parts.push(predicted === check.direction ? LESSON.verdictDirectionRight : LESSON.verdictDirectionWrong);
  return LESSON.verdictLine(parts);
}

// Which part of the run a check belongs to: before any disturbance, or
// after the n-th.
export function partName(index) {
  return index === 0 ? LESSON.partFirst : LESSON.partAfter(index);
}

// The table of one check: prediction, result and deviation of each value.
export function checkTable(check, id) {
  const table = element('table', { class: 'predict-result', id });
  const head = element('tr');
  LESSON.resultHead.forEach((h, i) => head.appendChild(element(i === 0 ? 'td' : 'th', i === 0 ? {} : { scope: 'col' }, h)));
  table.appendChild(element('thead')).appendChild(head);
  const body = element('tbody');
  const row = (name, prediction, result, deviation) => {
    const tr = element('tr');
    tr.appendChild(element('th', { scope: 'row' }, name));
    for (const cell of [prediction, result, deviation]) tr.appendChild(element('td', {}, cell));
    body.appendChild(tr);
  };
  for (const key of ['v1', 'v2', 'step']) {
    const c = check[key];
    row(LESSON.resultRows[key], c.predicted ? c.prediction : '–', c.result, c.predicted ? c.deviation : '–');
  }
  const predicted = check.prediction.direction;
  if (predicted) {
    row(LESSON.resultRows.direction, LESSON.direction[predicted], LESSON.direction[check.direction],
      predicted === check.direction ? LESSON.directionRight : LESSON.directionWrong);
  }
  table.appendChild(body);
  return table;
}

// The card's type never below the page's smallest text.
const LEAST_PX = 18;

export class CheckCard {
  // `views` the element the card stands over.
  constructor(views) {
    this.views = views;
    this.card = element('aside', { class: 'check-card', id: 'predict-check', 'aria-labelledby': 'predict-check-title', hidden: '' });
    const head = element('div', { class: 'check-card-head' });
    head.appendChild(label(element('h2', { id: 'predict-check-title' }), 'text', () => LESSON.resultTitle));
    this.close = label(element('button', { type: 'button', id: 'predict-check-close' }), 'text', () => LESSON.checkClose);
    this.close.addEventListener('click', () => this.dismiss());
    head.appendChild(this.close);
    this.body = element('div', { class: 'check-card-body' });
    this.card.append(head, this.body);
    document.body.appendChild(this.card);
    this.key = '[]';
    this.dismissed = false;
    this.checks = [];
    this.onDismiss = () => {};
    new ResizeObserver(() => this.place()).observe(views);
  }

  // After every change of the page's state: a new check opens the card; a
  // disturbance closes it while the class predicts what happens now.
  take(mode) {
    const checks = mode.checks();
    const shown = mode.on && mode.part.ended ? checks : [];
    if (shown.length > this.checks.length) this.dismissed = false;
    const key = JSON.stringify(shown);
    this.checks = shown;
    if (key !== this.key) {
      this.key = key;
      this.fill();
    }
    this.show(shown.length > 0 && !this.dismissed);
  }

  fill() {
    this.body.textContent = '';
    const checks = this.checks;
    if (!checks.length) return;
    const latest = checks[checks.length - 1];
    if (checks.length > 1 || latest.index > 0) this.body.appendChild(element('h3', {}, partName(latest.index)));
    this.body.appendChild(checkTable(latest, 'predict-result'));
    this.body.appendChild(element('p', { class: 'check-verdict', id: 'predict-verdict' }, verdict(latest)));
    if (checks.length < 2) return;
    const earlier = element('ul', { class: 'check-earlier' });
    for (const c of checks.slice(0, -1)) earlier.appendChild(element('li', {}, partName(c.index) + ': ' + verdict(c)));
    this.body.appendChild(earlier);
  }

  dismiss() {
    this.dismissed = true;
    this.show(false);
    this.onDismiss();
  }

  reopen() {
    this.dismissed = false;
    this.show(this.checks.length > 0);
  }

  get open() {
    return !this.card.hidden;
  }

  show(on) {
    if (this.card.hidden === !on) {
      if (on) this.place();
      return;
    }
    this.card.hidden = !on;
    if (on) this.place();
  }

  // Over the lower part of the views, as wide as its table needs, in the
  // largest type of the style sheet's (lesson.css) with which all of it
  // stands in the views' room.
  place() {
    if (this.card.hidden) return;
    const room = this.views.getBoundingClientRect();
    const style = this.card.style;
    style.left = (room.left + room.width / 2) + 'px';
    style.bottom = (window.innerHeight - room.bottom) + 'px';
    style.maxWidth = room.width + 'px';
    style.fontSize = '';
    let size = parseFloat(getComputedStyle(this.card).fontSize);
    const lines = [...this.card.querySelectorAll('.check-verdict, li')];
    const fits = () => this.card.scrollHeight <= room.height && this.card.scrollWidth <= this.card.clientWidth &&
      lines.every((line) => line.scrollWidth <= line.clientWidth);
    while (size > LEAST_PX && !fits()) {
      size = Math.max(LEAST_PX, size - 2);
      style.fontSize = size + 'px';
    }
  }
}
