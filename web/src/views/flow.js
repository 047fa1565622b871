// SPDX-License-Identifier: GPL-3.0-or-later
// Hin und zurück: what each pipette carries in each step, there (VS1, tub 1
// to tub 2) and back (VS2, tub 2 to tub 1). The two lines meet where the
// run settles: equal rates forward and backward, the dynamic equilibrium.

import { LESSON } from '../lesson/texts.js';
import { TEXTS } from '../texts.js';
import { flowsFrom } from '../lesson/figures.js';
import { createPicture, clear } from '../svg.js';
import { chartFrame, dataLine, axisSteps } from '../lesson/chart.js';

const LINES = [
  { key: 'vs1', text: LESSON.flowLegend1, colour: 'var(--c-v1)', dash: 'none', marker: 'circle', className: 'flow-vs1' },
  { key: 'vs2', text: LESSON.flowLegend2, colour: 'var(--c-v2)', dash: '10 6', marker: 'square', className: 'flow-vs2' },
];

export class FlowView {
  constructor(section, engine, mode) {
    this.engine = engine;
    this.mode = mode;
    this.flows = [];
    this.seen = 0;
    this.state = null;
    this.picture = createPicture(section, LESSON.flowTitle, (w, h, f) => this.draw(w, h, f));
    mode.onChange(() => this.picture.redraw());
  }

  reset(state, rows) {
    this.state = state;
    this.flows = flowsFrom(this.engine, 0);
    this.seen = rows.length;
    this.picture.redraw();
  }

  // Redrawn when a step is done or the run's end changes the axis, not at
  // every phase: the automatic run at 50 ms leaves no time for more.
  update(state, rows) {
    const before = this.state;
    this.state = state;
    if (rows.length) {
      this.flows.push(...flowsFrom(this.engine, this.seen));
      this.seen += rows.length;
    }
    if (rows.length || !before || before.status !== state.status || before.planned !== state.planned)
      this.picture.redraw();
  }

  draw(width, height, f) {
    const svg = this.picture.svg;
    clear(svg);
    if (!this.state) return;
    const top = Math.max(1, ...this.flows.map((p) => Math.max(p.vs1, p.vs2)));
    const frame = chartFrame(svg, width, height, f, {
      lastStep: axisSteps(this.state, this.mode), topMl: top,
      xLabel: TEXTS.diagramXAxis, yLabel: LESSON.flowYAxis, entries: LINES,
    });
    for (const line of LINES)
      dataLine(svg, this.flows.map((p) => ({ step: p.step, value: p[line.key] })), frame, line);
  }
}
