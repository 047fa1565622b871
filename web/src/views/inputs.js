// SPDX-License-Identifier: GPL-3.0-or-later
// Grunddaten-Eingabe: the four parameters, the decimals and the ready-made
// sets. The lists, the bounds, the checks and their messages are the
// engine's; this view only shows them and keeps the focus where the desktop
// keeps it.

import { TEXTS } from '../texts.js';
import { label } from '../catalog.js';
import { showMessage } from '../dialogs.js';
import { isTextField, holdKeysFor, releaseKeys } from '../shortcuts.js';

function element(name, attributes = {}, text = '') {
  const e = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text) e.textContent = text;
  return e;
}

function field(labelText, control, unit) {
  const box = element('div', { class: 'field' });
  const name = label(element('label', { for: control.id }), 'text', labelText);
  const row = element('div', { class: 'with-unit' });
  row.appendChild(control);
  if (unit) row.appendChild(element('span', { 'aria-hidden': 'true' }, unit));
  box.append(name, row);
  return box;
}

function volumeInput(id, hint) {
  return label(element('input', {
    id, type: 'text', inputmode: 'numeric', autocomplete: 'off', spellcheck: 'false', enterkeyhint: 'done',
  }), 'title', hint);
}

function select(id, values, hint) {
  const s = label(element('select', { id }), 'title', hint);
  for (const v of values) s.appendChild(element('option', { value: v }, v));
  return s;
}

export class InputsView {
  // actions.parametersChanged(): a parameter was changed and accepted;
  // actions.volumeTypingFault(text), volumeEntry(text): the engine's checks
  // of a volume while it is typed and when it is left; `lists` the engine's
  // fixed lists.
  constructor(section, actions, { radii, readyMadeSets, bounds }) {
    this.actions = actions;
    // A run the new parameters lay out may be refused: its message stands
    // in the fault line, and comes as a message at the next step request.
    this.onParameters = async () => this.showRefusal(await actions.parametersChanged());
    this.typingFaults = new Map();
    this.refusal = '';
    const volumeHint = () => TEXTS.volumeHint(bounds.volumeMl);
    this.v1 = volumeInput('input-v1', volumeHint);
    this.v2 = volumeInput('input-v2', volumeHint);
    this.rs1 = select('input-rs1', radii, () => TEXTS.radiusHint);
    this.rs2 = select('input-rs2', radii, () => TEXTS.radiusHint);
    const [fewest, most] = bounds.decimals;
    const places = Array.from({ length: most - fewest + 1 }, (_, i) => String(fewest + i));
    this.decimals = select('input-decimals', places, () => TEXTS.decimals);
    const inputs = element('div', { class: 'inputs' });
    inputs.append(
      field(() => TEXTS.v1Input, this.v1, 'ml'),
      field(() => TEXTS.v2Input, this.v2, 'ml'),
      field(() => TEXTS.rs1Input, this.rs1, 'mm'),
      field(() => TEXTS.rs2Input, this.rs2, 'mm'),
    );
    const second = element('div', { class: 'inputs-second' });
    const decimals = element('div', { class: 'field inline' });
    decimals.append(label(element('label', { for: this.decimals.id }), 'text', () => TEXTS.decimals + ':'), this.decimals);
    const sets = element('fieldset', { class: 'sets' });
    sets.appendChild(label(element('legend'), 'text', () => TEXTS.parameterSets));
    this.setButtons = readyMadeSets.map((set) => {
      const b = element('button', { type: 'button', 'data-set': set.caption }, set.caption);
      b.addEventListener('click', () => this.applySet(set));
      sets.appendChild(b);
      return b;
    });
    second.append(decimals, sets);
    this.faultLine = element('p', { id: 'inputs-fault', class: 'fault inputs-fault', role: 'status' });
    this.v1.setAttribute('aria-describedby', this.faultLine.id);
    this.v2.setAttribute('aria-describedby', this.faultLine.id);
    section.append(inputs, second, this.faultLine);
    for (const input of [this.v1, this.v2]) {
      input.addEventListener('input', () => this.checkTyping(input));
      input.addEventListener('change', () => this.checkEntry(input));
    }
    for (const s of [this.rs1, this.rs2, this.decimals])
      s.addEventListener('change', () => this.onParameters());
  }

  // The ready-made sets' names in the engine's language now (its lists).
  nameSets(readyMadeSets) {
    readyMadeSets.forEach((set, i) => {
      this.setButtons[i].textContent = set.caption;
    });
  }

  setValues({ v1, v2, rs1, rs2, decimals }) {
    this.v1.value = v1;
    this.v2.value = v2;
    this.accepted = { v1, v2 };
    this.rs1.value = rs1;
    this.rs2.value = rs2;
    if (decimals !== undefined) this.decimals.value = decimals;
  }

  // The whole numbers the engine takes: the volumes as last accepted, so
  // that a refused text never reaches a run.
  parameters() {
    return {
      v1: parseInt(this.accepted.v1, 10),
      v2: parseInt(this.accepted.v2, 10),
      rs1: parseInt(this.rs1.value, 10),
      rs2: parseInt(this.rs2.value, 10),
    };
  }

  decimalPlaces() {
    return parseInt(this.decimals.value, 10);
  }

  texts() {
    return { v1: this.v1.value, v2: this.v2.value, rs1: this.rs1.value, rs2: this.rs2.value };
  }

  // A volume that does not pass the check on leaving the input, or null.
  // A step request may come while the focus stays in a changed input (a
  // tap on a touch screen leaves it there): a text that passes is taken
  // first, as leaving the input takes it, so that the run is the one shown.
  pendingFault() {
    for (const input of [this.v1, this.v2]) {
      const typing = this.typingFaults.get(input);
      if (typing) return { input, entry: { fault: typing, keepText: false } };
    }
    for (const input of [this.v1, this.v2]) {
      const entry = this.actions.volumeEntry(input.value);
      if (entry.fault) return { input, entry };
    }
    const key = (input) => (input === this.v1 ? 'v1' : 'v2');
    const changed = [this.v1, this.v2].filter((input) => this.accepted[key(input)] !== input.value);
    for (const input of changed) this.accepted[key(input)] = input.value;
    // Their change is reported when the focus leaves them, long after.
    this.takenEarly = new Set(changed);
    if (changed.length) this.onParameters();
    return null;
  }

  applySet(set) {
    this.setValues(set);
    this.onParameters();
  }

  update({ run }) {
    this.setLocked(!run.display.buttons.inputsEnabled);
  }

  setLocked(locked) {
    const focused = document.activeElement;
    for (const c of [this.v1, this.v2, this.rs1, this.rs2, this.decimals, ...this.setButtons]) {
      if (c.disabled === locked) continue;
      if (locked && c === focused && isTextField(c)) holdKeysFor(c);
      c.disabled = locked;
      if (!locked) releaseKeys(c);
    }
  }

  // No message interrupts typing: what the desktop refuses a keystroke for
  // stands in the fault line while the volume is typed, and comes as the
  // desktop's message when the input is left (checkEntry).
  checkTyping(input) {
    const fault = this.actions.volumeTypingFault(input.value);
    this.setTypingFault(input, fault);
  }

  setTypingFault(input, fault) {
    if (fault) this.typingFaults.set(input, fault);
    else this.typingFaults.delete(input);
    input.setAttribute('aria-invalid', String(Boolean(fault)));
    this.showFault();
  }

  showRefusal(message) {
    this.refusal = message || '';
    this.showFault();
  }

  showFault() {
    const text = [...this.typingFaults.values()][0] || this.refusal;
    if (this.faultLine.textContent !== text) this.faultLine.textContent = text;
  }

  async checkEntry(input) {
    if (this.refusing === input) return;
    const typing = this.typingFaults.get(input);
    if (typing) {
      await this.refuse(input, { fault: typing, keepText: false });
      return;
    }
    if (this.takenEarly?.delete(input) && this.accepted[input === this.v1 ? 'v1' : 'v2'] === input.value) return;
    const entry = this.actions.volumeEntry(input.value);
    if (!entry.fault) {
      this.accepted[input === this.v1 ? 'v1' : 'v2'] = input.value;
      this.onParameters();
      return;
    }
    await this.refuse(input, entry);
  }

  // The desktop empties a refused volume, except a text its whole-number
  // conversion cannot read, which stays for the user to mend.
  async refuse(input, { fault, keepText }) {
    this.refusing = input;
    await showMessage(fault);
    this.refusing = null;
    if (!keepText) {
      input.value = '';
      this.setTypingFault(input, '');
    }
    input.focus();
  }
}

export const inputsView = {
  key: 'inputs', get title() { return TEXTS.inputsView; }, get heading() { return TEXTS.inputsHeading; }, shortcut: '1',
  // A strip across the top, as high as its controls.
  least: null,
  create: (section, page) => new InputsView(section, page.actions, page.lists),
};
