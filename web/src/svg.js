// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for the pictures, which draw in CSS pixels of their box.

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
export function createPicture(container, label, draw) {
  const svg = svgElement('svg', { class: 'picture', role: 'img', 'aria-label': label });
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
  const step = [1, 2, 5, 10].map((f) => f * power).find((s) => s >= raw) || raw;
  const values = [];
  for (let v = 0; v <= top + step * 1e-9; v += step) values.push(Math.round(v * 1e6) / 1e6);
  return values;
}
