// SPDX-License-Identifier: GPL-3.0-or-later
// Diagramm: V1 and V2 over the steps. The two curves differ in line style
// and marker as well as in colour, so that they stay apart in grey print and
// for every kind of colour vision. Over the grid: the predicted equilibrium
// piece by piece and each disturbance at its step.

import { TEXTS } from '../texts.js';
import { createPicture, svgElement, svgText, clear, drawAxes, textBox, boxesOverlap, placeLabels, fitText, SMALLEST_TEXT_PX } from '../svg.js';
import { axisSteps } from '../lesson/chart.js';
import { drawForecast, drawDisturbances } from '../lesson/forecast.js';
import { LEAST_VIEW_EM, chartRoom } from '../layout.js';
import { endsRounded } from '../rounded.js';
import { zoomControl, zoomedLastStep, pointsUpTo } from '../zoom.js';

function point(row) {
  return { step: row.step, v1: row.v1Ml, v2: row.v2Ml };
}

// The y axis's end: 1000 ml while all the liquid of the run (both tubs
// together, the most after each disturbance) fits under it, else the next
// 500 above. It tells nothing of where the run will end.
const AXIS_ML = 1000;
const AXIS_ML_STEP = 500;

export function axisMl(rows) {
  let most = 0;
  for (const r of rows) most = Math.max(most, r.v1Ml + r.v2Ml);
  // A rounded run's volumes may add up to a little more than it holds.
  return most <= AXIS_ML + 1 ? AXIS_ML : Math.ceil((most - 1) / AXIS_ML_STEP) * AXIS_ML_STEP;
}

// Beyond this many points the markers would run into each other.
const MOST_MARKERS = 60;
// The plot's room in text heights: above it the run's banner and the
// legend, which takes a line of its own in a narrow picture; below it the
// steps' ticks and title.
const ABOVE_PLOT = { legendBeside: 3.4, legendAbove: 4.8 };
const BELOW_PLOT = 3.6;

export class DiagramView {
  constructor(section) {
    this.points = [];
    // The points on the axis drawn: all of them, or those of the first steps.
    this.shown = this.points;
    this.page = null;
    this.zoom = zoomControl(section, 'diagram-zoom', () => this.picture.redraw());
    this.picture = createPicture(section, () => TEXTS.diagramPicture, (w, h, f) => this.draw(w, h, f));
  }

  update(page, { redraw, since }) {
    const before = this.page && this.page.run;
    this.page = page;
    const { run, rows } = page;
    if (redraw) this.zoom.showTexts();
    if (redraw) this.points = rows.map(point);
    else for (const r of rows.slice(since)) this.points.push(point(r));
    const frame = this.frame;
    if (redraw || !frame || !before || before.planned !== run.planned || before.status !== run.status ||
        frame.lastStep !== this.lastStep(run, page.mode) || frame.topMl !== axisMl(rows) || !this.appendPoints(since)) {
      this.picture.redraw();
    }
  }

  // Steps on x from 0 to the run's planned end (while the answer is kept
  // back, a little past the step reached), ml on y from 0 to a round value
  // that holds all the liquid there is.
  draw(width, height, fontPx) {
    const svg = this.picture.svg;
    clear(svg);
    if (!this.page) return;
    const { run, rows, lesson, mode } = this.page;
    const f = fontPx;
    const left = f * 4.6;
    const right = f * 1.2;
    const top = f * (this.legendFits(width, f) ? ABOVE_PLOT.legendBeside : ABOVE_PLOT.legendAbove);
    const bottom = f * BELOW_PLOT;
    const plotW = Math.max(10, width - left - right);
    const plotH = Math.max(10, height - top - bottom);
    const lastStep = this.lastStep(run, mode);
    this.shown = pointsUpTo(this.points, lastStep);
    const topMl = axisMl(rows);
    // Lines and markers grow with the text, so that they stay visible on a
    // large screen.
    this.stroke = Math.max(3, f * 0.14);
    const { x, y } = drawAxes(svg, { left, top, plotW, plotH, height, f }, {
      lastStep, topMl, xLabel: TEXTS.diagramXAxis, yLabel: TEXTS.diagramYAxis,
      mostMlTicks: 8, mostStepTicks: 12, gridClass: 'diagram-grid', yTitleX: f * 1.1,
    });
    this.drawLegend(svg, left, f);
    // The engine's banner at the run's end, on a line of its own above the
    // legend's.
    // At an end short of the true equilibrium, it says so (rounded.js), in
    // the readout's shorter words where the longer do not fit.
    const rounded = endsRounded(this.page);
    const banner = rounded ? TEXTS.bannerRounded : run.display.banner.trim();
    if (banner) {
      const room = left + plotW - f * 0.3;
      const text = svgText(svg, left + plotW, f * 1.05, banner, { 'text-anchor': 'end', 'font-weight': 700, fill: 'var(--c-phase)', class: 'diagram-banner' });
      fitText(text, room, f, SMALLEST_TEXT_PX);
      if (rounded && text.getComputedTextLength() > room) {
        text.textContent = TEXTS.equilibriumRounded;
        text.removeAttribute('font-size');
        fitText(text, room, f, SMALLEST_TEXT_PX);
      }
    }
    this.frame = { x, y, f, lastStep, topMl };
    const g = svgElement('g', { class: 'diagram-marks' }, svg);
    const plot = { x, y, f, top, plotH, lastStep };
    // The disturbances' labels first: the forecast's have more places.
    const labels = [...drawDisturbances(g, rows, plot),
      ...drawForecast(g, lesson.forecast, plot, mode.shownPieces(lesson.forecast.length))];
    this.labels = this.placeLabels(g, labels, { left, right: left + plotW, top, bottom: top + plotH });
    this.curves = svgElement('g', { class: 'diagram-curves' }, svg);
    this.drawCurves(this.frame);
  }

  // The axis's last step, zoomed in to the first steps where they are chosen.
  lastStep(run, mode) {
    return zoomedLastStep(axisSteps(run, mode), this.zoom.steps);
  }

  // The forecast's and the disturbances' labels where they cover no other
  // label, and no marker of the curves where a place is free of them: the
  // markers under a label are left out (drawMarkers). Returns the boxes of
  // those placed.
  placeLabels(g, labels, bounds) {
    const f = this.frame.f;
    const texts = labels.map((label) => svgText(g, 0, 0, label.text, { class: label.className, ...(label.bold ? { 'font-weight': 700 } : {}) }));
    const candidates = labels.map((label, i) => {
      const width = texts[i].getComputedTextLength();
      return label.places(width).map((p) => ({ ...p, box: textBox(p.x, p.y, width, f, p.anchor) }));
    });
    const obstacles = this.markersShown() ? this.shown.flatMap((p) => this.markerBoxes(p)) : [];
    const placed = placeLabels(candidates, obstacles, bounds);
    return placed.flatMap((place, i) => {
      if (!place) {
        texts[i].remove();
        return [];
      }
      texts[i].setAttribute('x', place.x.toFixed(1));
      texts[i].setAttribute('y', place.y.toFixed(1));
      texts[i].setAttribute('text-anchor', place.anchor);
      return [place.box];
    });
  }

  markersShown() {
    return this.shown.length <= MOST_MARKERS;
  }

  markerBoxes(p) {
    const { x, y, f } = this.frame;
    const r = f * 0.28 + this.stroke * 0.35;
    return [p.v1, p.v2].map((v) => ({ left: x(p.step) - r, right: x(p.step) + r, top: y(v) - r, bottom: y(v) + r }));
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
      // In a narrow picture the volume's name alone ("V1"), rather than cut
      // at its edge.
      if (!side && label.getComputedTextLength() > this.picture.size().width - x - f * 3.1) label.textContent = e.text.split(' ')[0];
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

  drawCurves({ x, y }) {
    clear(this.curves);
    const line = (key) => this.shown.map((p) => x(p.step).toFixed(1) + ',' + y(p[key]).toFixed(1)).join(' ');
    this.lines = [
      svgElement('polyline', { points: line('v1'), fill: 'none', stroke: 'var(--c-v1)', 'stroke-width': this.stroke, 'stroke-linejoin': 'round', class: 'curve-v1' }, this.curves),
      svgElement('polyline', { points: line('v2'), fill: 'none', stroke: 'var(--c-v2)', 'stroke-width': this.stroke, 'stroke-dasharray': (this.stroke * 3.3).toFixed(1) + ' ' + (this.stroke * 2).toFixed(1), 'stroke-linejoin': 'round', class: 'curve-v2' }, this.curves),
    ];
    this.drawn = this.points.length;
    if (this.markersShown()) for (const p of this.shown) this.drawMarkers(p);
  }

  // Markers while they stay apart, none under a label.
  drawMarkers(p) {
    const { x, y, f } = this.frame;
    const [v1, v2] = this.markerBoxes(p).map((m) => !this.labels.some((box) => boxesOverlap(m, box)));
    if (v1) this.marker(this.curves, 'circle', x(p.step), y(p.v1), f * 0.28, 'var(--c-v1)');
    if (v2) this.marker(this.curves, 'square', x(p.step), y(p.v2), f * 0.25, 'var(--c-v2)');
  }

  // The rows from `since` on added to both lines as they stand, without
  // writing the lines anew; false where the picture must be drawn again
  // (the markers go).
  appendPoints(since) {
    // A zoomed axis is drawn anew: its points stop at its end.
    if (!this.lines || this.drawn !== since || this.shown !== this.points) return false;
    const added = this.points.slice(since);
    if (!added.length) return true;
    if (this.drawn <= MOST_MARKERS && !this.markersShown()) return false;
    const { x, y } = this.frame;
    const svg = this.picture.svg;
    for (const p of added) {
      ['v1', 'v2'].forEach((key, i) => {
        const point = svg.createSVGPoint();
        point.x = Math.round(x(p.step) * 10) / 10;
        point.y = Math.round(y(p[key]) * 10) / 10;
        this.lines[i].points.appendItem(point);
      });
      if (this.markersShown()) this.drawMarkers(p);
    }
    this.drawn = this.points.length;
    return true;
  }
}

export const diagramView = {
  key: 'diagram', get title() { return TEXTS.diagramView; }, get heading() { return TEXTS.diagramHeading; }, shortcut: '4',
  least: LEAST_VIEW_EM,
  keeps: (section) => chartRoom(section, ABOVE_PLOT.legendAbove + BELOW_PLOT),
  create: (section) => new DiagramView(section),
};
