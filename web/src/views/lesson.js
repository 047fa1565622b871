// SPDX-License-Identifier: GPL-3.0-or-later
// Gleichgewicht: K = (RS1/RS2)² and Q = V2/V1 as the run goes, the
// predicted equilibrium V1∞, V2∞, "Gleichgewicht stören", and in the mode
// "Vorhersage" the class's prediction and, at the end, prediction against
// result. Every figure is the engine's; this view only places them.

import { LESSON } from '../lesson/texts.js';
import { lessonFigures, predictionCheck } from '../lesson/figures.js';

const ENDED = new Set(['equilibrium', 'noEquilibrium', 'blockDone']);

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

function figure(parent, id, label) {
  const box = element('div', { class: 'lesson-figure' });
  const name = element('span', { class: 'lesson-figure-label', id: id + '-label' }, label);
  const value = element('output', { class: 'lesson-figure-value', id, 'aria-labelledby': id + '-label' });
  box.append(name, value);
  parent.appendChild(box);
  return value;
}

// A whole number from min to max typed into a prediction's field, null for
// an empty field, or undefined for a fault.
function wholeNumber(text, min, max) {
  const t = text.trim();
  if (t === '') return null;
  if (!/^\d+$/.test(t)) return undefined;
  const n = parseInt(t, 10);
  return n >= min && n <= max ? n : undefined;
}

export class LessonView {
  constructor(section, engine, mode, actions) {
    this.engine = engine;
    this.mode = mode;
    this.state = null;
    // The view scrolls when the window gives it less room than it needs.
    const body = element('div', { class: 'scroll-box lesson-body', tabindex: '0', role: 'group', 'aria-labelledby': 'heading-lesson' });
    section.appendChild(body);
    section = body;
    const figures = element('div', { class: 'lesson-figures' });
    this.k = figure(figures, 'lesson-k', LESSON.kLabel);
    this.q = figure(figures, 'lesson-q', LESSON.qLabel);
    section.appendChild(figures);
    this.forecastBox = element('div', { class: 'lesson-forecast', id: 'lesson-forecast' });
    section.appendChild(this.forecastBox);
    section.appendChild(element('p', { class: 'lesson-hint' }, LESSON.qHint));
    const row = element('div', { class: 'lesson-actions' });
    this.disturbButton = element('button', { type: 'button', id: 'lesson-disturb', 'aria-keyshortcuts': 'S', 'data-key': 'S' }, LESSON.disturb + ' …');
    this.disturbButton.addEventListener('click', () => actions.disturb());
    row.appendChild(this.disturbButton);
    section.appendChild(row);
    this.predictBox = element('div', { class: 'lesson-predict', id: 'lesson-predict' });
    section.appendChild(this.predictBox);
    mode.onChange(() => this.showAll());
  }

  reset(state) {
    this.state = state;
    this.showAll();
  }

  update(state) {
    const before = this.state;
    this.state = state;
    this.figures = lessonFigures(this.engine);
    // Written only when they change: a write lays the view out anew, and
    // most phases change neither.
    if (this.k.textContent !== this.figures.k) this.k.textContent = this.figures.k;
    if (this.q.textContent !== this.figures.q) this.q.textContent = this.figures.q;
    if (this.disturbButton.disabled !== !this.figures.canDisturb) this.disturbButton.disabled = !this.figures.canDisturb;
    if (!before || before.status !== state.status || before.step === 0 || state.step === 0) this.showPrediction();
  }

  showAll() {
    if (!this.state) return;
    this.update(this.state);
    this.showForecast();
    this.showPrediction();
  }

  // V1∞ and V2∞ of the latest piece (after the last disturbance); kept out
  // of the page while the class's prediction is awaited.
  showForecast() {
    this.forecastBox.textContent = '';
    if (this.mode.hiding) {
      this.forecastBox.appendChild(element('p', { class: 'lesson-muted' }, LESSON.forecastLabel + ': ' + LESSON.forecastHidden));
      return;
    }
    const pieces = this.figures.forecast;
    if (!pieces.length) return;
    const last = pieces[pieces.length - 1];
    this.forecastBox.appendChild(element('p', { class: 'lesson-forecast-head' }, LESSON.forecastLabel));
    const figures = element('div', { class: 'lesson-figures' });
    figure(figures, 'lesson-v1-forecast', LESSON.forecastV1).textContent = last.v1Text + ' ml';
    figure(figures, 'lesson-v2-forecast', LESSON.forecastV2).textContent = last.v2Text + ' ml';
    this.forecastBox.appendChild(figures);
  }

  showPrediction() {
    const box = this.predictBox;
    box.textContent = '';
    if (!this.mode.on || !this.state) return;
    box.appendChild(element('h3', {}, LESSON.predictTitle));
    if (!this.mode.prediction) {
      this.predictionForm(box);
      return;
    }
    if (!ENDED.has(this.state.status)) {
      box.appendChild(element('p', { id: 'prediction-held' }, this.heldText()));
      box.appendChild(element('p', { class: 'lesson-muted' }, LESSON.predictWaiting));
      return;
    }
    this.result(box);
  }

  heldText() {
    const p = this.mode.prediction;
    const parts = [];
    if (p.v1 !== null) parts.push('V1 = ' + p.v1 + ' ml');
    if (p.v2 !== null) parts.push('V2 = ' + p.v2 + ' ml');
    if (p.step !== null) parts.push('Schritt ' + p.step);
    return LESSON.predictHeld(parts);
  }

  predictionForm(box) {
    const form = element('form', { class: 'predict-form', id: 'predict-form', novalidate: '' });
    form.appendChild(element('p', {}, LESSON.predictIntro));
    const fields = element('div', { class: 'predict-fields' });
    const input = (id, label) => {
      const f = element('div', { class: 'field' });
      f.appendChild(element('label', { for: id }, label));
      const i = element('input', { type: 'text', id, inputmode: 'numeric', autocomplete: 'off', 'aria-describedby': 'predict-fault' });
      f.appendChild(i);
      fields.appendChild(f);
      return i;
    };
    const v1 = input('predict-v1', LESSON.predictV1);
    const v2 = input('predict-v2', LESSON.predictV2);
    const step = input('predict-step', LESSON.predictStep);
    const submit = element('button', { type: 'submit', class: 'primary', id: 'predict-enter' }, LESSON.predictEnter);
    fields.appendChild(submit);
    const fault = element('p', { class: 'fault', id: 'predict-fault', 'aria-live': 'assertive' });
    form.append(fields, fault);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const values = { v1: wholeNumber(v1.value, 0, 2000), v2: wholeNumber(v2.value, 0, 2000), step: wholeNumber(step.value, 1, 999) };
      let problem = '';
      let at = null;
      if (values.v1 === undefined) [problem, at] = [LESSON.predictVolumeFault, v1];
      else if (values.v2 === undefined) [problem, at] = [LESSON.predictVolumeFault, v2];
      else if (values.step === undefined) [problem, at] = [LESSON.predictStepFault, step];
      else if (values.v1 === null && values.v2 === null && values.step === null) [problem, at] = [LESSON.predictNothing, v1];
      if (problem) {
        fault.textContent = problem;
        at.setAttribute('aria-invalid', 'true');
        at.focus();
        return;
      }
      this.mode.enter(values);
      document.getElementById('run-step')?.focus();
    });
    box.appendChild(form);
  }

  result(box) {
    const check = predictionCheck(this.engine, this.mode.prediction);
    const table = element('table', { class: 'predict-result', id: 'predict-result' });
    table.appendChild(element('caption', {}, LESSON.resultTitle));
    const head = element('tr');
    LESSON.resultHead.forEach((h, i) => head.appendChild(element(i === 0 ? 'td' : 'th', i === 0 ? {} : { scope: 'col' }, h)));
    table.appendChild(element('thead')).appendChild(head);
    const body = element('tbody');
    for (const key of ['v1', 'v2', 'step']) {
      const c = check[key];
      const tr = element('tr');
      tr.appendChild(element('th', { scope: 'row' }, LESSON.resultRows[key]));
      tr.appendChild(element('td', {}, c.predicted ? c.prediction : '–'));
      tr.appendChild(element('td', {}, c.result));
      tr.appendChild(element('td', {}, c.predicted ? c.deviation : '–'));
      body.appendChild(tr);
    }
    table.appendChild(body);
    box.appendChild(table);
    box.appendChild(element('p', { id: 'predict-truth' }, LESSON.trueEquilibrium(check.trueV1, check.trueV2)));
    const sentence = check.short
      ? LESSON.stoppedShort(check.endStep - 1, check.endStep, check.decimals, check.endV1, check.endV2, check.trueV1, check.trueV2)
      : LESSON.reachedTruth;
    box.appendChild(element('p', { id: 'predict-explanation' }, sentence));
  }
}
