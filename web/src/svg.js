// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for the pictures, which draw in CSS pixels of their box.

import { label, pageText } from './catalog.js';

const NS = 'http://www.w3.org/2000/svg';

export function svgElement(name, attributes = {}, parent = null) {
  const element = document.createElementNS(NS, name);
  for (const [key, value] of Object.entries(attributes)) {
    // The palette's custom properties reach SVG through style, not through
    // presentation attributes.
    if (typeof value === 'string' && value.startsWith('var(')) element.style.setProperty(key, value);
    else element.setAttribute(key, String(value));
  }
  if (parent) parent.appendChild(element);
  return element;
}

export function svgText(parent, x, y, text, attributes = {}) {
  const element = svgElement('text', { x, y, ...attributes }, parent);
  element.textContent = text;
  return element;
}

// An SVG that fills its view and calls draw(width, height, fontPx) at every
// change of its size.
export function createPicture(container, name, draw) {
  const svg = label(svgElement('svg', { class: 'picture', role: 'img' }), 'aria-label', name);
  container.appendChild(svg);
  let width = 0;
  let height = 0;
  // The text size follows the window, as the box does, so it is read with
  // the box's size: read at every redraw it would bring the style of the
  // whole page up to date at every step of a run.
  let fontPx = 0;
  const readFont = () => parseFloat(getComputedStyle(svg).fontSize) || 18;
  const redraw = () => {
    if (width < 1 || height < 1) return;
    svg.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
    if (!fontPx) fontPx = readFont();
    draw(width, height, fontPx);
  };
  new ResizeObserver((entries) => {
    const box = entries[entries.length - 1].contentRect;
    width = Math.floor(box.width);
    height = Math.floor(box.height);
    fontPx = readFont();
    redraw();
  }).observe(svg);
  return { svg, redraw, size: () => ({ width, height }) };
}

export function clear(element) {
  while (element.firstChild) element.removeChild(element.firstChild);
}

// Tick values 1, 2 or 5 x 10^n apart, about `count` of them from 0 to top.
export function ticks(top, count) {
  if (!(top > 0)) return [0];
  const raw = top / count;
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  let step = [1, 2, 5, 10].map((f) => f * power).find((s) => s >= raw) || raw;
  // A step beyond the top would leave 0 alone on the axis (48 ml in two).
  if (step > top) step = 2 * power;
  const values = [];
  for (let v = 0; v <= top + step * 1e-9; v += step) values.push(Math.round(v * 1e6) / 1e6);
  return values;
}

function decimalText(value) {
  return String(value).replace('.', pageText('number.decimal-separator'));
}

// The axes of a chart of millilitres over the steps, around the plot box
// (left, top, plotW, plotH): grid lines with their values, step ticks, the
// frame and both titles, the y title at yTitleX. A low chart names its y
// axis by the unit alone. Returns the scales.
export function drawAxes(svg, box, axes) {
  const { left, top, plotW, plotH, height, f } = box;
  const { lastStep, topMl, xLabel, yLabel, mostMlTicks, mostStepTicks, gridClass, yTitleX } = axes;
  const x = (step) => left + (step / lastStep) * plotW;
  const y = (ml) => top + plotH - (ml / topMl) * plotH;
  const grid = svgElement('g', { class: gridClass }, svg);
  for (const v of ticks(topMl, Math.max(2, Math.min(mostMlTicks, Math.floor(plotH / (f * 2.2)))))) {
    svgElement('line', { x1: left, x2: left + plotW, y1: y(v), y2: y(v), stroke: 'var(--c-grid)' }, grid);
    svgText(grid, left - f * 0.4, y(v) + f * 0.35, decimalText(v), { 'text-anchor': 'end' });
  }
  for (const s of ticks(lastStep, Math.max(2, Math.min(mostStepTicks, Math.floor(plotW / (f * 3.5)))))) {
    if (s !== Math.round(s)) continue;
    svgElement('line', { x1: x(s), x2: x(s), y1: top + plotH, y2: top + plotH + f * 0.4, stroke: 'var(--c-text)' }, grid);
    svgText(grid, x(s), top + plotH + f * 1.4, String(s), { 'text-anchor': 'middle' });
  }
  svgElement('rect', { x: left, y: top, width: plotW, height: plotH, fill: 'none', stroke: 'var(--c-text)', 'stroke-width': 2, class: 'plot-box' }, svg);
  svgText(svg, left + plotW / 2, height - f * 0.5, xLabel, { 'text-anchor': 'middle', 'font-weight': 600 });
  svgText(svg, 0, 0, plotH < f * 8 ? 'ml' : yLabel, {
    'text-anchor': 'middle', 'font-weight': 600,
    transform: 'translate(' + yTitleX + ' ' + (top + plotH / 2) + ') rotate(-90)',
  });
  return { x, y };
}

// The page's smallest text, in px (style.css's --font-base).
export const SMALLEST_TEXT_PX = 18;

// A text made smaller where it is wider than `room`, but not below `least`
// px; `width` is its width at `f` px where the caller has measured it.
// Returns the text's size.
export function fitText(element, room, f, least = 0, width = element.getComputedTextLength()) {
  if (width <= room) return f;
  const size = Math.max(least, f * room / width);
  element.setAttribute('font-size', size.toFixed(2));
  return size;
}

// The box a line of text of `f` px takes around its baseline point (x, y),
// anchored at its start, middle or end, `width` wide.
export function textBox(x, y, width, f, anchor = 'start') {
  const left = anchor === 'end' ? x - width : anchor === 'middle' ? x - width / 2 : x;
  return { left, right: left + width, top: y - f * 0.95, bottom: y + f * 0.3 };
}

export function boxesOverlap(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

function inside(box, bounds) {
  return box.left >= bounds.left && box.right <= bounds.right && box.top >= bounds.top && box.bottom <= bounds.bottom;
}

// Labels placed so that none covers another: each label, in their order,
// takes the first of its candidate places (each { x, y, anchor, box }) whose
// box lies within `bounds` and is free of the labels placed before it and
// of the obstacles (a curve's markers), else the first free of the labels
// alone (the caller then leaves out the markers it covers); a label that
// finds neither is left out. Returns the place of each, or null.
export function placeLabels(labels, obstacles, bounds) {
  const taken = [];
  const free = (c, boxes) => inside(c.box, bounds) && !boxes.some((box) => boxesOverlap(c.box, box));
  return labels.map((candidates) => {
    const place = candidates.find((c) => free(c, taken) && free(c, obstacles)) || candidates.find((c) => free(c, taken));
    if (place) taken.push(place.box);
    return place || null;
  });
}
