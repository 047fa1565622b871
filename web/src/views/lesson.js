// SPDX-License-Identifier: GPL-3.0-or-later
// Gleichgewicht: K = (RS1/RS2)² and Q = V2/V1 as the run goes, the
// predicted equilibrium V1∞, V2∞, "Gleichgewicht stören", and in the mode
// "Vorhersage" the class's prediction and, at the end, prediction against
// result. Every figure is the engine's; this view only places them.

import { LESSON } from '../lesson/texts.js';
import { label, onLanguageChange } from '../catalog.js';
import { verdict, partName } from '../lesson/check.js';
import { LEAST_VIEW_EM } from '../layout.js';
import { roundedEndSentence } from '../rounded.js';

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

// "Unsere Vorhersage: V1 = 450 ml, Schritt 14", for the view and the worksheet.
export function predictionHeld(p) {
  const parts = [];
  if (p.v1 !== null) parts.push('V1 = ' + p.v1 + ' ml');
  if (p.v2 !== null) parts.push('V2 = ' + p.v2 + ' ml');
  if (p.step !== null) parts.push(LESSON.heldStep(p.step));
  if (p.direction) parts.push('V1 ' + LESSON.direction[p.direction]);
  return LESSON.predictHeld(parts);
}

// `text` the figure's name, or a function that looks it up again in a
// language chosen later.
function figure(parent, id, text) {
  const box = element('div', { class: 'lesson-figure' });
  const name = element('span', { class: 'lesson-figure-label', id: id + '-label' });
  if (typeof text === 'function') label(name, 'text', text);
  else name.textContent = text;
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

function toolButton(id, text, key) {
  const b = label(element('button', { type: 'button', id }), 'text', text);
  if (key) {
    b.setAttribute('aria-keyshortcuts', key);
    b.dataset.key = key;
  }
  return b;
}

// The keys of the run and of the tools, written out for the class.
function keysLine(viewKeys) {
  const line = element('p', { class: 'lesson-keys', id: 'lesson-keys' });
  const fill = () => {
    line.textContent = LESSON.keysTitle + ': ';
    const keys = LESSON.keys(viewKeys);
    keys.forEach(([key, what], i) => {
      line.append(element('kbd', {}, key), ' ' + what + (i + 1 < keys.length ? ' · ' : ''));
    });
  };
  fill();
  onLanguageChange(fill);
  return line;
}

export class LessonView {
  // actions: disturb(), togglePredict(), enterPrediction(values), print();
  // lists: the engine's fixed lists, for the bounds; viewKeys: the keys of
  // the views, "1–8".
  constructor(section, { actions, lists, viewKeys }) {
    this.actions = actions;
    // A tub can end with all the liquid there is; a run ends by the step bound.
    this.mostMl = 2 * lists.bounds.volumeMl[1];
    this.lastStep = lists.bounds.stepLimit;
    this.page = null;
    // The view scrolls when the window gives it less room than it needs.
    const body = element('div', { class: 'scroll-box lesson-body', tabindex: '0', role: 'group', 'aria-labelledby': 'heading-lesson' });
    section.appendChild(body);
    section = body;
    // The lesson tools' own buttons stand here, so that the top bar keeps
    // to one line on a projector of 1024 px.
    this.tools = label(element('div', { class: 'lesson-tools', role: 'group' }), 'aria-label', () => LESSON.toolsLabel);
    this.predictButton = toolButton('predict-mode', () => LESSON.predictMode, 'V');
    this.predictButton.setAttribute('aria-pressed', 'false');
    this.predictButton.addEventListener('click', () => actions.togglePredict());
    // The teacher's "Lösung zeigen": the answer before the run's end.
    this.solutionButton = label(toolButton('solution-toggle', () => LESSON.solution, ''), 'title', () => LESSON.solutionHint);
    this.solutionButton.setAttribute('aria-pressed', 'false');
    this.solutionButton.addEventListener('click', () => this.page && this.page.mode.setSolution(!this.page.mode.solution));
    const print = label(toolButton('print-handout', () => LESSON.print, ''), 'title', () => LESSON.printHint);
    print.addEventListener('click', () => actions.print());
    this.tools.append(this.predictButton, this.solutionButton, print);
    section.append(this.tools, keysLine(viewKeys));
    const figures = element('div', { class: 'lesson-figures' });
    this.k = figure(figures, 'lesson-k', () => LESSON.kLabel);
    this.q = figure(figures, 'lesson-q', () => LESSON.qLabel);
    section.appendChild(figures);
    this.forecastBox = element('div', { class: 'lesson-forecast', id: 'lesson-forecast' });
    section.appendChild(this.forecastBox);
    section.appendChild(label(element('p', { class: 'lesson-hint' }), 'text', () => LESSON.qHint));
    // Why Q is not K at an end the rounded volumes reached short of the truth.
    this.roundedNote = element('p', { class: 'lesson-hint', id: 'lesson-rounded-end', hidden: '' });
    section.appendChild(this.roundedNote);
    const row = element('div', { class: 'lesson-actions' });
    this.disturbButton = label(element('button', { type: 'button', id: 'lesson-disturb', 'aria-keyshortcuts': 'S', 'data-key': 'S' }), 'text', () => LESSON.disturb + ' …');
    this.disturbButton.addEventListener('click', () => actions.disturb());
    row.appendChild(this.disturbButton);
    section.appendChild(row);
    // Why the button is greyed when the run has had all its disturbances.
    this.disturbNote = element('p', { class: 'lesson-hint', id: 'lesson-disturb-note', hidden: '' });
    section.appendChild(this.disturbNote);
    this.predictBox = element('div', { class: 'lesson-predict', id: 'lesson-predict' });
    section.appendChild(this.predictBox);
    this.checkCard = null;
  }

  // The check in large type over the views (lesson/check.js), which this
  // view opens again once it is closed.
  setCheckCard(card) {
    this.checkCard = card;
    card.onDismiss = () => this.page && this.showPrediction();
  }

  update(page, { redraw }) {
    const before = this.page && this.page.run;
    this.page = page;
    const { run, lesson, mode } = page;
    // Written only when they change: a write lays the view out anew, and
    // most phases change neither.
    if (this.k.textContent !== lesson.k) this.k.textContent = lesson.k;
    if (this.q.textContent !== lesson.q) this.q.textContent = lesson.q;
    const rounded = roundedEndSentence(page);
    if (this.roundedNote.textContent !== rounded) [this.roundedNote.textContent, this.roundedNote.hidden] = [rounded, !rounded];
    if (this.disturbButton.disabled !== !lesson.canDisturb) this.disturbButton.disabled = !lesson.canDisturb;
    this.showDisturbancesUsedUp(lesson);
    const pressed = String(mode.on);
    if (this.predictButton.getAttribute('aria-pressed') !== pressed) this.predictButton.setAttribute('aria-pressed', pressed);
    const solution = String(mode.solution);
    if (this.solutionButton.getAttribute('aria-pressed') !== solution) this.solutionButton.setAttribute('aria-pressed', solution);
    if (redraw) this.showForecast();
    if (redraw || !before || before.status !== run.status || before.step === 0 || run.step === 0) this.showPrediction();
  }

  showDisturbancesUsedUp({ disturbances, disturbancesMax }) {
    const note = disturbances >= disturbancesMax ? LESSON.disturbancesUsedUp(disturbancesMax) : '';
    if (this.disturbNote.textContent === note) return;
    this.disturbNote.textContent = note;
    this.disturbNote.hidden = !note;
    if (note) {
      this.disturbButton.title = note;
      this.disturbButton.setAttribute('aria-describedby', this.disturbNote.id);
    } else {
      this.disturbButton.removeAttribute('title');
      this.disturbButton.removeAttribute('aria-describedby');
    }
  }

  // V1∞ and V2∞ of the latest piece (after the last disturbance); kept out
  // of the page until the run has shown them.
  showForecast() {
    this.forecastBox.textContent = '';
    if (this.page.mode.hiding) {
      this.forecastBox.appendChild(element('p', { class: 'lesson-muted' }, LESSON.forecastLabel + ': ' + LESSON.forecastHidden));
      return;
    }
    const pieces = this.page.lesson.forecast;
    if (!pieces.length) return;
    const last = pieces[pieces.length - 1];
    this.forecastBox.appendChild(element('p', { class: 'lesson-forecast-head' }, LESSON.forecastLabel));
    const figures = element('div', { class: 'lesson-figures' });
    figure(figures, 'lesson-v1-forecast', LESSON.forecastV1).textContent = last.v1Text + ' ml';
    figure(figures, 'lesson-v2-forecast', LESSON.forecastV2).textContent = last.v2Text + ' ml';
    this.forecastBox.appendChild(figures);
  }

  // In "Vorhersage": the question of the part that is to run (the run's end
  // first, after a disturbance "Was passiert jetzt?"), the prediction that
  // stands, and every check so far.
  showPrediction() {
    const box = this.predictBox;
    box.textContent = '';
    const { mode, run } = this.page;
    if (!mode.on) return;
    const part = mode.part;
    const again = mode.parts.length > 1;
    const checks = mode.checks();
    if (!part.ended) {
      box.appendChild(element('h3', {}, again ? LESSON.predictAgainTitle : LESSON.predictTitle));
      if (!part.prediction) this.predictionForm(box, again ? 'again' : 'first', run.step);
      else this.held(box, part.prediction);
    } else if (mode.next) {
      box.appendChild(element('h3', {}, LESSON.predictTitle));
      this.held(box, mode.next);
    } else if (!checks.length) {
      box.appendChild(element('h3', {}, LESSON.predictTitle));
      this.predictionForm(box, 'next', 0);
    }
    if (checks.length) this.showChecks(box, checks);
  }

  held(box, prediction) {
    box.appendChild(element('p', { id: 'prediction-held' }, predictionHeld(prediction)));
    box.appendChild(element('p', { class: 'lesson-muted' }, LESSON.predictWaiting));
  }

  // `kind` 'first' (the run's end), 'again' (after a disturbance, with the
  // direction of V1) or 'next' (the next run's, once this one has ended);
  // `step` the step the run stands at.
  predictionForm(box, kind, step) {
    const form = element('form', { class: 'predict-form', id: 'predict-form', novalidate: '' });
    form.appendChild(element('p', {}, { first: LESSON.predictIntro, again: LESSON.predictAgainIntro, next: LESSON.predictNextIntro }[kind]));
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
    const stepInput = input('predict-step', LESSON.predictStep);
    const firstStep = kind === 'again' ? step + 1 : 1;
    const ways = kind === 'again' ? this.directionChoice(fields) : [];
    const submit = element('button', { type: 'submit', class: 'primary', id: 'predict-enter' }, LESSON.predictEnter);
    fields.appendChild(submit);
    const fault = element('p', { class: 'fault', id: 'predict-fault', 'aria-live': 'assertive' });
    form.append(fields, fault);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const chosen = ways.find((w) => w.checked);
      const values = {
        v1: wholeNumber(v1.value, 0, this.mostMl), v2: wholeNumber(v2.value, 0, this.mostMl),
        step: wholeNumber(stepInput.value, firstStep, this.lastStep), direction: chosen ? chosen.value : null,
      };
      let problem = '';
      let at = null;
      if (values.v1 === undefined) [problem, at] = [LESSON.predictVolumeFault(this.mostMl), v1];
      else if (values.v2 === undefined) [problem, at] = [LESSON.predictVolumeFault(this.mostMl), v2];
      else if (values.step === undefined) [problem, at] = [LESSON.predictStepFault(firstStep, this.lastStep), stepInput];
      else if (values.v1 === null && values.v2 === null && values.step === null && !values.direction)
        [problem, at] = [kind === 'again' ? LESSON.predictAgainNothing : LESSON.predictNothing, v1];
      if (problem) {
        fault.textContent = problem;
        at.setAttribute('aria-invalid', 'true');
        at.focus();
        return;
      }
      this.actions.enterPrediction(values);
      document.getElementById('run-step')?.focus();
    });
    box.appendChild(form);
  }

  // V1 up or down until the new equilibrium: two radio buttons.
  directionChoice(fields) {
    const set = element('fieldset', { class: 'predict-direction' });
    set.appendChild(element('legend', {}, LESSON.predictDirection));
    const ways = ['up', 'down'].map((way) => {
      const choice = element('label', { class: 'choice' });
      const radio = element('input', { type: 'radio', name: 'predict-direction', id: 'predict-' + way, value: way });
      choice.append(radio, ' ' + LESSON.direction[way]);
      set.appendChild(choice);
      return radio;
    });
    fields.appendChild(set);
    return ways;
  }

  // Every check's verdict, oldest first; under them the latest's true
  // equilibrium and why the run stopped where it did.
  showChecks(box, checks) {
    box.appendChild(element('h3', {}, LESSON.resultTitle));
    const list = element('ul', { class: 'predict-checks', id: 'predict-checks' });
    for (const c of checks) list.appendChild(element('li', {}, partName(c.index) + ': ' + verdict(c)));
    box.appendChild(list);
    const check = checks[checks.length - 1];
    box.appendChild(element('p', { id: 'predict-truth' }, LESSON.trueEquilibrium(check.trueV1, check.trueV2)));
    const sentence = check.short
      ? LESSON.stoppedShort(check.endStep - 1, check.endStep, check.decimals, check.endV1, check.endV2, check.trueV1, check.trueV2)
      : LESSON.reachedTruth;
    box.appendChild(element('p', { id: 'predict-explanation' }, sentence));
    if (this.checkCard && !this.checkCard.open) {
      const reopen = element('button', { type: 'button', id: 'predict-check-show' }, LESSON.checkReopen);
      reopen.addEventListener('click', () => {
        this.checkCard.reopen();
        this.showPrediction();
      });
      box.appendChild(reopen);
    }
  }
}

export const lessonView = {
  key: 'lesson', get title() { return LESSON.lessonView; }, get heading() { return LESSON.lessonView; }, headingShown: true, shortcut: '6',
  least: LEAST_VIEW_EM,
  create: (section, page) => new LessonView(section, page),
};
