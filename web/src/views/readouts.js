// SPDX-License-Identifier: GPL-3.0-or-later
// Anzeigen: the big readouts of the desktop's first page: both tubs, both
// pipettes, the step, the step of equilibrium and the phase.

import { TEXTS } from '../texts.js';
import { LEAST_VIEW_EM } from '../layout.js';

// A caption's short part stays in a narrow view, its long part goes.
function cell(parent, kind, label, unit, colour = '') {
  const box = document.createElement('div');
  box.className = 'readout ' + kind + (colour ? ' ' + colour : '');
  const caption = document.createElement('div');
  caption.className = 'readout-label';
  caption.id = 'readout-label-' + kind;
  const [short, long] = Array.isArray(label) ? label : [label, ''];
  caption.textContent = short;
  if (long) {
    const rest = document.createElement('span');
    rest.className = 'long';
    rest.textContent = long;
    caption.appendChild(rest);
  }
  const value = document.createElement('div');
  value.className = 'readout-value';
  value.setAttribute('aria-labelledby', caption.id);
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

// The phase readout's text for the engine's readout.
export function phaseText(state) {
  switch (state.readout) {
    case 'equilibrium': return TEXTS.phase.equilibrium;
    case 'noEquilibrium': return TEXTS.phase.noEquilibrium;
    case 'query': return TEXTS.parameterQuery;
    case 'start': return TEXTS.phase.start;
    default: return TEXTS.phase[state.readout];
  }
}

export class ReadoutsView {
  constructor(section) {
    const grid = document.createElement('div');
    grid.className = 'readouts';
    this.v1 = cell(grid, 'v1', ['V1', ' · ' + TEXTS.tub1], 'ml');
    this.v2 = cell(grid, 'v2', ['V2', ' · ' + TEXTS.tub2], 'ml');
    this.vs1 = cell(grid, 'vs1', ['VS1', ' · ' + TEXTS.pipette1], 'ml', 'v1');
    this.vs2 = cell(grid, 'vs2', ['VS2', ' · ' + TEXTS.pipette2], 'ml', 'v2');
    const last = document.createElement('div');
    last.className = 'last-row';
    this.step = cell(last, 'step', TEXTS.stepNo, '');
    this.planned = cell(last, 'planned', TEXTS.plannedSteps, '');
    this.phase = cell(last, 'phase', TEXTS.currentPhase, '');
    grid.appendChild(last);
    section.appendChild(grid);
    // While the class's prediction is awaited, the planned steps are out of
    // the page altogether, not merely made invisible.
    this.plannedBox = this.planned.closest('.readout');
    this.plannedPlace = document.createComment(TEXTS.plannedSteps);
  }

  update({ run, mode }) {
    this.v1.textContent = run.v1Text;
    this.v2.textContent = run.v2Text;
    this.vs1.textContent = run.vs1Text;
    this.vs2.textContent = run.vs2Text;
    this.step.textContent = String(run.step);
    this.planned.textContent = String(run.plannedAtLayout);
    this.phase.textContent = phaseText(run);
    if (mode.hiding && this.plannedBox.isConnected) this.plannedBox.replaceWith(this.plannedPlace);
    else if (!mode.hiding && this.plannedPlace.isConnected) this.plannedPlace.replaceWith(this.plannedBox);
  }
}

export const readoutsView = {
  key: 'readouts', title: TEXTS.readoutsView, heading: TEXTS.readoutsHeading, shortcut: '2',
  least: LEAST_VIEW_EM,
  create: (section) => new ReadoutsView(section),
};
