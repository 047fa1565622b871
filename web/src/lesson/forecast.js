// SPDX-License-Identifier: GPL-3.0-or-later
// What the diagram draws over its grid for the lesson: the predicted
// equilibrium as dotted lines piece by piece (a disturbance starts a new
// piece), the latest piece's values at the plot's right end, and each
// disturbance as a mark at its step with what it poured or took out; the
// diagram places the labels so that none covers another or a marker.

import { svgElement } from '../svg.js';
import { LESSON } from './texts.js';

// The engine's pieces { from, v1, v2, v1Text, v2Text } as segments of the
// x axis: each from its first step to the next piece's, the last to the
// axis's end, none beyond it.
export function forecastSegments(forecast, lastStep) {
  return forecast.map((piece, i) => {
    const next = forecast[i + 1];
    return { ...piece, to: Math.min(lastStep, next ? next.from : lastStep), last: !next };
  });
}

// Baselines of the labels of the two predicted lines, at the plot's right
// end: the upper line's label above it, the lower one's below, each on the
// other side where the plot's edge leaves no room, and moved apart where
// the lines run so close that the labels would cover each other. Equal
// lines put V1's label above.
export function forecastBaselines(yV1, yV2, f, top, bottom) {
  const highest = top + f;
  const lowest = bottom - f * 0.2;
  const apart = f * 1.2;
  const above = (yLine) => yLine - f * 0.4;
  const below = (yLine) => yLine + f * 1.1;
  const v1Upper = yV1 <= yV2;
  const yUpper = v1Upper ? yV1 : yV2;
  const yLower = v1Upper ? yV2 : yV1;
  let a = above(yUpper) >= highest ? above(yUpper) : below(yUpper);
  let b = below(yLower) <= lowest ? below(yLower) : above(yLower);
  if (b - a < apart) {
    const middle = Math.min(Math.max((a + b) / 2, highest + apart / 2), lowest - apart / 2);
    a = middle - apart / 2;
    b = middle + apart / 2;
  }
  return v1Upper ? [a, b] : [b, a];
}

const LINES = [['v1', 'var(--c-v1)', () => LESSON.forecastV1], ['v2', 'var(--c-v2)', () => LESSON.forecastV2]];

// The dotted lines of the first `shown` pieces (those the run has shown);
// returns the labels of the latest shown piece's lines, to be placed with
// the diagram's other labels (svg.js placeLabels): each first where
// forecastBaselines puts it, else further left along its line, above or
// below it.
export function drawForecast(g, forecast, { x, y, f, top, plotH, lastStep }, shown = forecast.length) {
  const labels = [];
  const segments = forecastSegments(forecast, lastStep).slice(0, shown);
  for (const [i, segment] of segments.entries()) {
    for (const [key, colour] of LINES) {
      svgElement('line', { x1: x(segment.from), x2: x(segment.to), y1: y(segment[key]), y2: y(segment[key]), stroke: colour, 'stroke-width': 2, 'stroke-dasharray': '1 5', 'stroke-linecap': 'round', class: 'diagram-forecast diagram-forecast-' + key }, g);
    }
    if (i !== segments.length - 1) continue;
    const at = forecastBaselines(y(segment.v1), y(segment.v2), f, top, top + plotH);
    LINES.forEach(([key, , label], k) => {
      const line = y(segment[key]);
      const right = x(segment.to) - f * 0.3;
      const from = x(segment.from);
      labels.push({
        text: label() + ' = ' + segment[key + 'Text'] + ' ml', className: 'diagram-forecast-text',
        places: (width) => {
          const places = [{ x: right, y: at[k] }];
          for (let end = right; end - width >= from; end -= f * 1.5) places.push({ x: end, y: line - f * 0.4 }, { x: end, y: line + f * 1.1 });
          return places.map((p) => ({ ...p, anchor: 'end' }));
        },
      });
    });
  }
  return labels;
}

// Each disturbance's mark at its step; returns the labels of what it poured
// or took out, to be placed with the others: at the plot's foot beside the
// mark, else stacked above.
export function drawDisturbances(g, rows, { x, f, top, plotH }) {
  const labels = [];
  for (const r of rows) {
    if (!r.event) continue;
    const at = x(r.step);
    svgElement('line', { x1: at, x2: at, y1: top, y2: top + plotH, stroke: 'var(--c-text)', 'stroke-width': 2, 'stroke-dasharray': '2 4', class: 'diagram-disturbance' }, g);
    labels.push({
      text: r.event.replace(/^Störung: Wanne \d /, ''), className: 'diagram-disturbance-text', bold: true,
      places: () => {
        const places = [];
        for (let baseline = top + plotH - f * 0.5; baseline - f >= top; baseline -= f * 1.3) {
          places.push({ x: at + f * 0.3, y: baseline, anchor: 'start' }, { x: at - f * 0.3, y: baseline, anchor: 'end' });
        }
        return places;
      },
    });
  }
  return labels;
}
