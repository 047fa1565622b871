// SPDX-License-Identifier: GPL-3.0-or-later
// Anzeigen: the big readouts of the desktop's first page: both tubs, both
// pipettes, the step, the step of equilibrium and the phase, as the engine
// writes them.

import { TEXTS } from '../texts.js';
import { label as labelled } from '../catalog.js';
import { LEAST_VIEW_EM } from '../layout.js';
import { endsRounded } from '../rounded.js';

// Each readout a description list of its own, its caption the term and its
// number the description, so that a screen reader names each number by its
// caption. A caption's short part stays in a narrow view, its long part goes.
function cell(parent, kind, label, unit, colour = '') {
  const box = document.createElement('dl');
  box.className = 'readout ' + kind + (colour ? ' ' + colour : '');
  const caption = document.createElement('dt');
  caption.className = 'readout-label';
  caption.id = 'readout-label-' + kind;
  const [short, long] = Array.isArray(label) ? label : [label, null];
  if (long) {
    caption.textContent = short;
    const rest = document.createElement('span');
    rest.className = 'long';
    caption.appendChild(labelled(rest, 'text', long));
  } else {
    labelled(caption, 'text', short);
  }
  const value = document.createElement('dd');
  value.className = 'readout-value';
  const number = document.createElement('span');
  number.className = 'number';
  number.id = 'readout-' + kind;
  value.appendChild(number);
  if (unit) {
    const u = document.createElement('span');
    u.className = 'unit';
    u.textContent = unit;
    value.appendChild(u);
  }
  box.append(caption, value);
  parent.appendChild(box);
  return number;
}

// The engine's readouts are padded with blanks so that they line up in the
// desktop's fixed-pitch fields; here each stands in a box of its own.
function shown(text) {
  return text.trim();
}

// The phase as the page shows it: at an end short of the true equilibrium
// (rounded.js) the page says so rather than the desktop's "GG erreicht !".
function phaseText(page) {
  if (endsRounded(page)) return TEXTS.equilibriumRounded;
  return shown(page.run.display.readouts.phase);
}

export class ReadoutsView {
  constructor(section) {
    const grid = document.createElement('div');
    grid.className = 'readouts';
    this.v1 = cell(grid, 'v1', ['V1', () => ' · ' + TEXTS.tub1], 'ml');
    this.v2 = cell(grid, 'v2', ['V2', () => ' · ' + TEXTS.tub2], 'ml');
    this.vs1 = cell(grid, 'vs1', ['VS1', () => ' · ' + TEXTS.pipette1], 'ml', 'v1');
    this.vs2 = cell(grid, 'vs2', ['VS2', () => ' · ' + TEXTS.pipette2], 'ml', 'v2');
    const last = document.createElement('div');
    last.className = 'last-row';
    this.step = cell(last, 'step', () => TEXTS.stepNo, '');
    this.planned = cell(last, 'planned', () => TEXTS.plannedSteps, '');
    this.phase = cell(last, 'phase', () => TEXTS.currentPhase, '');
    grid.appendChild(last);
    section.appendChild(grid);
    // While the class's prediction is awaited, the planned steps are out of
    // the page altogether, not merely made invisible.
    this.plannedBox = this.planned.closest('.readout');
    this.plannedPlace = document.createComment('planned');
  }

  update(page) {
    const { run, mode } = page;
    const texts = run.display.readouts;
    this.v1.textContent = shown(texts.v1);
    this.v2.textContent = shown(texts.v2);
    this.vs1.textContent = shown(texts.vs1);
    this.vs2.textContent = shown(texts.vs2);
    this.step.textContent = shown(texts.step);
    this.planned.textContent = shown(texts.planned);
    this.phase.textContent = phaseText(page);
    if (mode.hiding && this.plannedBox.isConnected) this.plannedBox.replaceWith(this.plannedPlace);
    else if (!mode.hiding && this.plannedPlace.isConnected) this.plannedPlace.replaceWith(this.plannedBox);
  }
}

export const readoutsView = {
  key: 'readouts', get title() { return TEXTS.readoutsView; }, get heading() { return TEXTS.readoutsHeading; }, shortcut: '2',
  least: LEAST_VIEW_EM,
  create: (section) => new ReadoutsView(section),
};
