// SPDX-License-Identifier: GPL-3.0-or-later
// Hin und zurück: what each pipette carries in each step, there (VS1, tub 1
// to tub 2) and back (VS2, tub 2 to tub 1). The two lines meet where the
// run settles: equal rates forward and backward, the dynamic equilibrium.

import { LESSON } from '../lesson/texts.js';
import { TEXTS } from '../texts.js';
import { createPicture, clear } from '../svg.js';
import { chartFrame, dataLine, axisSteps } from '../lesson/chart.js';
import { LEAST_VIEW_EM } from '../layout.js';

const LINES = [
  { key: 'vs1', get text() { return LESSON.flowLegend1; }, colour: 'var(--c-v1)', dash: 'none', marker: 'circle', className: 'flow-vs1' },
  { key: 'vs2', get text() { return LESSON.flowLegend2; }, colour: 'var(--c-v2)', dash: '10 6', marker: 'square', className: 'flow-vs2' },
];

export class FlowView {
  constructor(section) {
    this.page = null;
    this.picture = createPicture(section, () => LESSON.flowTitle, (w, h, f) => this.draw(w, h, f));
  }

  // Redrawn when a step is done or the run's end changes the axis, not at
  // every phase: the automatic run at 50 ms leaves no time for more.
  update(page, { redraw, since }) {
    const before = this.page && this.page.run;
    this.page = page;
    const { run, rows } = page;
    if (redraw || rows.length > since || !before || before.status !== run.status || before.planned !== run.planned)
      this.picture.redraw();
  }

  draw(width, height, f) {
    const svg = this.picture.svg;
    clear(svg);
    if (!this.page) return;
    const { run, flows, mode } = this.page;
    const top = Math.max(1, ...flows.map((p) => Math.max(p.vs1, p.vs2)));
    const frame = chartFrame(svg, width, height, f, {
      lastStep: axisSteps(run, mode), topMl: top,
      xLabel: TEXTS.diagramXAxis, yLabel: LESSON.flowYAxis, entries: LINES,
    });
    for (const line of LINES)
      dataLine(svg, flows.map((p) => ({ step: p.step, value: p[line.key] })), frame, line);
  }
}

export const flowView = {
  key: 'flow', get title() { return LESSON.flowView; }, get heading() { return LESSON.flowTitle; }, shortcut: '7',
  least: LEAST_VIEW_EM,
  create: (section) => new FlowView(section),
};
