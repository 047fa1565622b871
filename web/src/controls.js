// SPDX-License-Identifier: GPL-3.0-or-later
// The run's buttons at the bottom, visible with every view, as on the
// desktop: "Einzelschritt", "Automatik" with its interval, "Abbruch /
// Zurücksetzen", and "Weiterführen" by a chosen number of steps.

import { TEXTS } from './texts.js';
import { FRAME } from './frame/texts.js';
import { label } from './catalog.js';

// `text` and `hint` (the tooltip: what the button does, and its key) are
// looked up again in a language chosen later.
function button(id, text, key, hint, className = '') {
  const b = document.createElement('button');
  b.type = 'button';
  b.id = id;
  if (className) b.className = className;
  if (text) label(b, 'text', text);
  if (key) b.setAttribute('aria-keyshortcuts', key);
  if (hint) label(b, 'title', hint);
  return b;
}

export class RunControls {
  // `lists` the engine's: the continuation's steps and the one preselected.
  constructor(bar, actions, { continuationSteps, preselectedSteps }) {
    this.step = button('run-step', () => TEXTS.singleStep, 'E', () => FRAME.singleStepHint, 'primary');
    this.automatic = button('run-automatic', null, 'A', () => FRAME.automaticHint);
    this.slower = button('interval-up', () => '+', '', () => TEXTS.intervalUp);
    this.faster = button('interval-down', () => '−', '', () => TEXTS.intervalDown);
    label(this.faster, 'aria-label', () => TEXTS.intervalDown);
    label(this.slower, 'aria-label', () => TEXTS.intervalUp);
    this.abort = button('run-abort', () => TEXTS.abort, 'Z', () => FRAME.abortHint);
    this.continueButton = button('run-continue', () => TEXTS.continueRun, 'W', () => FRAME.continueHint);
    this.continueSteps = document.createElement('select');
    this.continueSteps.id = 'continue-steps';
    label(this.continueSteps, 'title', () => TEXTS.continueSteps);
    label(this.continueSteps, 'aria-label', () => TEXTS.continueSteps);
    for (const c of continuationSteps) {
      const o = document.createElement('option');
      o.value = c;
      o.textContent = c;
      this.continueSteps.appendChild(o);
    }
    this.continueSteps.value = preselectedSteps;
    const interval = document.createElement('div');
    interval.className = 'group';
    interval.append(this.automatic, this.faster, this.slower);
    const continuation = document.createElement('div');
    continuation.className = 'group';
    continuation.append(this.continueButton, this.continueSteps);
    bar.append(this.step, interval, this.abort, continuation);
    this.step.addEventListener('click', actions.step);
    this.automatic.addEventListener('click', actions.automatic);
    this.faster.addEventListener('click', () => actions.interval(-1));
    this.slower.addEventListener('click', () => actions.interval(+1));
    this.abort.addEventListener('click', actions.abort);
    this.continueButton.addEventListener('click', () => actions.continueBy(parseInt(this.continueSteps.value, 10)));
  }

  show({ caption, automaticOn, abortEnabled, continueEnabled }) {
    this.automatic.textContent = caption;
    this.automatic.setAttribute('aria-pressed', String(automaticOn));
    this.abort.disabled = !abortEnabled;
    this.continueButton.disabled = !continueEnabled;
    this.continueSteps.disabled = !continueEnabled;
  }
}
