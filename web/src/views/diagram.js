// SPDX-License-Identifier: GPL-3.0-or-later
// Diagramm: V1 and V2 over the steps. The two curves differ in line style
// and marker as well as in colour, so that they stay apart in grey print and
// for every kind of colour vision.

import { TEXTS } from '../texts.js';
import { createPicture, svgElement, svgText, clear, drawAxes } from '../svg.js';

export class DiagramView {
  constructor(section) {
    this.points = [];
    this.state = null;
    // The lesson tools may set how many steps the x axis spans and what is
    // drawn over the grid (the predicted equilibrium, the disturbances).
    this.axisSteps = null;
    this.decorate = null;
    this.picture = createPicture(section, 'Diagramm: V1 und V2 über den Schritten',
      (w, h, f) => this.draw(w, h, f));
  }

  reset(state, rows) {
    this.points = rows.map((r) => ({ step: r.step, v1: r.v1Ml, v2: r.v2Ml }));
    this.state = state;
    this.picture.redraw();
  }

  update(state, rows) {
    const before = this.state;
    this.state = state;
    for (const r of rows) this.points.push({ step: r.step, v1: r.v1Ml, v2: r.v2Ml });
    const frame = this.frame;
    if (!frame || !before || before.planned !== state.planned || before.status !== state.status ||
        frame.lastStep !== this.lastStepOf(state)) {
      this.picture.redraw();
      return;
    }
    if (rows.length > 0) this.drawCurves(frame);
  }

  // Steps on x from 0 to the run's planned end, ml on y from 0 to the
  // largest volume of the run.
  draw(width, height, fontPx) {
    const svg = this.picture.svg;
    clear(svg);
    if (!this.state) return;
    const f = fontPx;
    const left = f * 4.6;
    const right = f * 1.2;
    const top = f * (this.legendFits(width, f) ? 3.4 : 4.8);
    const bottom = f * 3.6;
    const plotW = Math.max(10, width - left - right);
    const plotH = Math.max(10, height - top - bottom);
    const lastStep = this.lastStepOf(this.state);
    const topMl = Math.max(1, this.state.max);
    // Lines and markers grow with the text, so that they stay visible on a
    // large screen.
    this.stroke = Math.max(3, f * 0.14);
    const { x, y } = drawAxes(svg, { left, top, plotW, plotH, height, f }, {
      lastStep, topMl, xLabel: TEXTS.diagramXAxis, yLabel: TEXTS.diagramYAxis,
      mostMlTicks: 8, mostStepTicks: 12, gridClass: 'diagram-grid', yTitleX: f * 1.1,
    });
    this.drawLegend(svg, left, f);
    if (this.state.status === 'equilibrium' || this.state.status === 'noEquilibrium') {
      const text = this.state.status === 'equilibrium'
        ? TEXTS.equilibriumBanner : TEXTS.noEquilibriumBanner(this.state.step);
      svgText(svg, left + plotW, f * 1.2, text.trim(), { 'text-anchor': 'end', 'font-weight': 700, fill: 'var(--c-phase)', class: 'diagram-banner' });
    }
    if (this.decorate) this.decorate(svgElement('g', { class: 'diagram-marks' }, svg), { x, y, f, left, top, plotW, plotH, lastStep });
    this.curves = svgElement('g', { class: 'diagram-curves' }, svg);
    this.frame = { x, y, f, lastStep };
    this.drawCurves(this.frame);
  }

  lastStepOf(state) {
    return this.axisSteps ? this.axisSteps(state) : Math.max(1, state.planned, state.step);
  }

  // Both entries of the legend side by side, or one below the other in a
  // narrow picture.
  legendFits(width, f) {
    return width >= f * 27;
  }

  drawLegend(svg, left, f) {
    const side = this.legendFits(this.picture.size().width, f);
    let y = f * 2.3;
    const entries = [
      { text: TEXTS.diagramV1, colour: 'var(--c-v1)', dash: 'none', marker: 'circle' },
      { text: TEXTS.diagramV2, colour: 'var(--c-v2)', dash: (this.stroke * 3.3).toFixed(1) + ' ' + (this.stroke * 2).toFixed(1), marker: 'square' },
    ];
    let x = left;
    for (const e of entries) {
      svgElement('line', { x1: x, x2: x + f * 2.4, y1: y - f * 0.35, y2: y - f * 0.35, stroke: e.colour, 'stroke-width': this.stroke, 'stroke-dasharray': e.dash }, svg);
      this.marker(svg, e.marker, x + f * 1.2, y - f * 0.35, f * 0.3, e.colour);
      const label = svgText(svg, x + f * 2.8, y, e.text, { fill: e.colour === 'var(--c-v1)' ? 'var(--c-v1)' : 'var(--c-v2)', 'font-weight': 600 });
      if (side) {
        x += f * 2.8 + label.getComputedTextLength() + f * 1.2;
      } else {
        y += f * 1.3;
      }
    }
  }

  marker(parent, kind, cx, cy, r, colour) {
    if (kind === 'circle')
      return svgElement('circle', { cx, cy, r, fill: 'var(--c-bg)', stroke: colour, 'stroke-width': this.stroke * 0.7 }, parent);
    return svgElement('rect', { x: cx - r, y: cy - r, width: 2 * r, height: 2 * r, fill: colour }, parent);
  }

  drawCurves({ x, y, f }) {
    clear(this.curves);
    const line = (key) => this.points.map((p) => x(p.step).toFixed(1) + ',' + y(p[key]).toFixed(1)).join(' ');
    svgElement('polyline', { points: line('v1'), fill: 'none', stroke: 'var(--c-v1)', 'stroke-width': this.stroke, 'stroke-linejoin': 'round', class: 'curve-v1' }, this.curves);
    svgElement('polyline', { points: line('v2'), fill: 'none', stroke: 'var(--c-v2)', 'stroke-width': this.stroke, 'stroke-dasharray': (this.stroke * 3.3).toFixed(1) + ' ' + (this.stroke * 2).toFixed(1), 'stroke-linejoin': 'round', class: 'curve-v2' }, this.curves);
    // Markers while they stay apart.
    if (this.points.length <= 60) {
      for (const p of this.points) {
        this.marker(this.curves, 'circle', x(p.step), y(p.v1), f * 0.28, 'var(--c-v1)');
        this.marker(this.curves, 'square', x(p.step), y(p.v2), f * 0.25, 'var(--c-v2)');
      }
    }
  }
}
