// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the lesson tools' small charts: axes with their labels and
// a legend whose entries name each line by its colour, its dash and its
// marker, so that no line is told apart by colour alone.

import { svgElement, svgText, drawAxes } from '../svg.js';

// Marker shapes in the order the lines take them.
export const MARKERS = ['circle', 'square', 'triangle', 'diamond', 'cross'];

export function marker(parent, kind, cx, cy, r, colour) {
  switch (kind) {
    case 'circle':
      return svgElement('circle', { cx, cy, r, fill: 'var(--c-bg)', stroke: colour, 'stroke-width': 2 }, parent);
    case 'square':
      return svgElement('rect', { x: cx - r, y: cy - r, width: 2 * r, height: 2 * r, fill: colour }, parent);
    case 'triangle':
      return svgElement('path', { d: 'M' + cx + ' ' + (cy - r * 1.2) + ' L' + (cx + r * 1.1) + ' ' + (cy + r) + ' L' + (cx - r * 1.1) + ' ' + (cy + r) + ' Z', fill: colour }, parent);
    case 'diamond':
      return svgElement('path', { d: 'M' + cx + ' ' + (cy - r * 1.3) + ' L' + (cx + r * 1.3) + ' ' + cy + ' L' + cx + ' ' + (cy + r * 1.3) + ' L' + (cx - r * 1.3) + ' ' + cy + ' Z', fill: 'var(--c-bg)', stroke: colour, 'stroke-width': 2 }, parent);
    default:
      return svgElement('path', { d: 'M' + (cx - r) + ' ' + (cy - r) + ' L' + (cx + r) + ' ' + (cy + r) + ' M' + (cx + r) + ' ' + (cy - r) + ' L' + (cx - r) + ' ' + (cy + r), stroke: colour, 'stroke-width': 2.5 }, parent);
  }
}

// Measuring a text forces a layout; the lengths stay the same for a text
// at one size, so each is measured once.
const measured = new Map();

function textLength(svg, text, f) {
  const key = f + '|' + text;
  if (!measured.has(key)) {
    const probe = svgText(svg, 0, -f * 10, text, { class: 'chart-legend' });
    measured.set(key, probe.getComputedTextLength());
    probe.remove();
  }
  return measured.get(key);
}

// The text heights a chart without a legend takes above and below its
// plot: a line above, the step axis's numbers and title below.
const ABOVE_PLOT = 1.0;
const BELOW_PLOT = 3.4;
export const CHART_TEXT_LINES = ABOVE_PLOT + BELOW_PLOT;

// Legend entries { text, colour, dash, marker } one below the other; a
// text too long for the picture goes on over further lines, broken after
// its commas (or its blanks), so that every name is read whole. Returns the
// height it took.
function legend(svg, entries, left, width, f) {
  let y = f * 1.2;
  const room = Math.max(f * 4, width - f * 3.3);
  for (const e of entries) {
    svgElement('line', { x1: left, x2: left + f * 2.4, y1: y - f * 0.35, y2: y - f * 0.35, stroke: e.colour, 'stroke-width': 3, 'stroke-dasharray': e.dash || 'none' }, svg);
    if (e.marker) marker(svg, e.marker, left + f * 1.2, y - f * 0.35, f * 0.28, e.colour);
    const label = svgText(svg, left + f * 2.8, y, '', { class: 'chart-legend' });
    const pieces = e.text.split(/(?<=, )|(?<= )(?=\S)/);
    let line = '';
    let first = true;
    const flush = () => {
      const span = svgElement('tspan', first ? {} : { x: left + f * 2.8, dy: f * 1.2 }, label);
      span.textContent = line.trimEnd();
      if (!first) y += f * 1.2;
      first = false;
      line = '';
    };
    for (const piece of pieces) {
      const long = textLength(svg, (line + piece).trimEnd(), f) > room;
      if (long && line) flush();
      line += piece;
    }
    flush();
    y += f * 1.35;
  }
  return y - f * 0.6;
}


// Draws axes from 0 to lastStep and 0 to topMl below the legend; returns
// the frame the lines are drawn in.
export function chartFrame(svg, width, height, f, { lastStep, topMl, xLabel, yLabel, entries }) {
  const left = f * 4.2;
  const right = f * 1.0;
  const top = entries.length ? legend(svg, entries, left, width - left, f) + f * 0.6 : f * ABOVE_PLOT;
  const bottom = f * BELOW_PLOT;
  const plotW = Math.max(10, width - left - right);
  const plotH = Math.max(10, height - top - bottom);
  const { x, y } = drawAxes(svg, { left, top, plotW, plotH, height, f }, {
    lastStep: Math.max(1, lastStep), topMl: Math.max(1, topMl), xLabel, yLabel,
    mostMlTicks: 6, mostStepTicks: 10, gridClass: 'chart-grid', yTitleX: f * 1.0,
  });
  return { x, y, f, left, top, plotW, plotH };
}

// One line through the points, with markers while they stay apart.
export function dataLine(parent, points, { x, y, f }, { colour, dash, marker: kind, className }) {
  const text = points.map((p) => x(p.step).toFixed(1) + ',' + y(p.value).toFixed(1)).join(' ');
  svgElement('polyline', { points: text, fill: 'none', stroke: colour, 'stroke-width': 3, 'stroke-dasharray': dash || 'none', 'stroke-linejoin': 'round', class: className || '' }, parent);
  if (kind && points.length <= 60)
    for (const p of points) marker(parent, kind, x(p.step), y(p.value), f * 0.26, colour);
}

// The steps an x axis spans: the run's planned end, or, while the class's
// prediction is awaited, a round number just past the step reached, so
// that the axis gives nothing away.
export function axisSteps(state, mode) {
  if (mode && mode.hiding) return Math.max(10, Math.ceil((state.step + 1) / 10) * 10);
  return Math.max(1, state.planned, state.step);
}
