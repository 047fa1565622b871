// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's dialog "Störung des Gleichgewichts": a tub, an amount in
// whole ml (negative takes liquid out), OK and Abbrechen. Its bounds are
// the engine's: its least and most amount, and no more out of a tub than
// it holds. The amount is read as the desktop's spin box reads it, by the
// engine: "1,5" or "0x10" is refused, not read as some other number, with a
// message that names its fault (decimals, nothing, no number).

import { LESSON } from './texts.js';
import { TEXTS } from '../texts.js';
import { label } from '../catalog.js';
import { openModal, closeDialog } from '../dialogs.js';
import { signed, withMinusSign } from '../numbers.js';

// The engine's faults of the amount's text, in words.
const AMOUNT_FAULTS = {
  decimals: () => TEXTS.disturbDecimals,
  empty: () => TEXTS.disturbEmpty,
  notWhole: () => TEXTS.disturbNotWhole,
};

const DEFAULT_ML = 100;
const STEP_ML = 10;

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

export class DisturbanceDialog {
  constructor() {
    const d = element('dialog', { id: 'disturb-dialog', 'aria-labelledby': 'disturb-heading', 'aria-describedby': 'disturb-explanation' });
    d.appendChild(label(element('h2', { id: 'disturb-heading' }), 'text', () => LESSON.disturbTitle));
    const tubs = element('fieldset', { class: 'disturb-tubs' });
    tubs.appendChild(label(element('legend'), 'text', () => LESSON.disturbTub));
    this.tubInputs = [1, 2].map((tub) => {
      const choice = element('label', { class: 'choice' });
      const input = element('input', { type: 'radio', name: 'disturb-tub', id: 'disturb-tub' + tub, value: String(tub) });
      choice.append(input, ' ', label(element('span'), 'text', () => LESSON.disturbTubChoice(tub)));
      tubs.appendChild(choice);
      input.addEventListener('change', () => this.tubChosen());
      return input;
    });
    const amount = element('div', { class: 'field inline' });
    amount.appendChild(label(element('label', { for: 'disturb-amount' }), 'text', () => LESSON.disturbAmount));
    // A text field: a number field would hand over nothing, or some other
    // number, for what it cannot read. The arrows step as the spin box does.
    this.amount = element('input', { type: 'text', id: 'disturb-amount', autocomplete: 'off', spellcheck: 'false', 'aria-describedby': 'disturb-fault' });
    const unit = element('span', { 'aria-hidden': 'true' }, 'ml');
    amount.append(this.amount, unit);
    const explanation = label(element('p', { id: 'disturb-explanation' }), 'text', () => LESSON.disturbExplanation);
    this.fault = element('p', { id: 'disturb-fault', class: 'fault', 'aria-live': 'assertive' });
    const buttons = element('div', { class: 'buttons' });
    this.ok = label(element('button', { type: 'button', class: 'primary', id: 'disturb-ok' }), 'text', () => LESSON.disturbOk);
    this.cancel = label(element('button', { type: 'button', id: 'disturb-cancel' }), 'text', () => LESSON.disturbCancel);
    buttons.append(this.ok, this.cancel);
    d.append(tubs, amount, explanation, this.fault, buttons);
    document.body.appendChild(d);
    this.dialog = d;
    this.amount.addEventListener('input', () => this.check());
    this.amount.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        this.ok.click();
      } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        this.stepBy(event.key === 'ArrowUp' ? STEP_ML : -STEP_ML);
      }
    });
  }

  tub() {
    return this.tubInputs[1].checked ? 2 : 1;
  }

  tubChosen() {
    this.check();
  }

  // The least amount: the bound, or all the chosen tub holds.
  least() {
    return Math.max(this.bounds.min, -this.held[this.tub() - 1]);
  }

  // Whole ml with the sign always written, as the desktop's spin box shows them.
  show(ml) {
    this.amount.value = signed(ml);
  }

  stepBy(ml) {
    const read = this.readAmount(this.amount.value);
    if (read.fault !== undefined) return;
    this.show(Math.min(this.bounds.max, Math.max(this.least(), read.ml + ml)));
    this.check();
  }

  // The fault of the amount as it stands, or ''.
  fault_() {
    const read = this.readAmount(this.amount.value);
    if (read.fault !== undefined) return AMOUNT_FAULTS[read.fault]();
    const { ml } = read;
    if (ml === 0) return LESSON.disturbZero;
    if (ml > this.bounds.max || ml < this.bounds.min) return LESSON.disturbRange(withMinusSign(this.bounds.min), this.bounds.max);
    if (-ml > this.held[this.tub() - 1]) return LESSON.disturbTooMuch(this.tub(), this.held[this.tub() - 1]);
    return '';
  }

  check() {
    const fault = this.fault_();
    this.fault.textContent = fault;
    this.ok.disabled = fault !== '';
    this.amount.setAttribute('aria-invalid', String(fault !== ''));
    return fault === '';
  }

  // Resolves with { tub, ml } or null; `held` the whole ml each tub holds,
  // `readAmount(text)` the engine's reading of the amount ({ ml } or { fault:
  // 'decimals', 'empty' or 'notWhole' }).
  async ask({ held1, held2, disturbMin, disturbMax }, readAmount) {
    this.held = [held1, held2];
    this.bounds = { min: disturbMin, max: disturbMax };
    this.readAmount = readAmount;
    this.tubInputs[0].checked = true;
    this.show(DEFAULT_ML);
    this.tubChosen();
    let answer = null;
    const ok = () => {
      if (!this.check()) return;
      answer = { tub: this.tub(), ml: this.readAmount(this.amount.value).ml };
      closeDialog(this.dialog);
    };
    const cancel = () => closeDialog(this.dialog);
    this.ok.addEventListener('click', ok);
    this.cancel.addEventListener('click', cancel);
    const closed = openModal(this.dialog, this.amount);
    this.amount.select();
    await closed;
    this.ok.removeEventListener('click', ok);
    this.cancel.removeEventListener('click', cancel);
    return answer;
  }
}
