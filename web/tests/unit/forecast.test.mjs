// SPDX-License-Identifier: GPL-3.0-or-later
// The predicted equilibrium in the diagram: its pieces along the x axis (a
// disturbance starts a new one), and where the labels of the latest piece's
// two lines stand.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { forecastSegments, forecastBaselines } from '../../src/lesson/forecast.js';

const piece = (from, v1, v2) => ({ from, v1, v2, v1Text: String(v1), v2Text: String(v2) });

test('each piece reaches from its step to the next piece, the last to the axis\'s end', () => {
  const cases = [
    ['one piece', [piece(0, 447.51, 552.49)], 16, [[0, 16, true]]],
    ['a disturbance at 16', [piece(0, 447.51, 552.49), piece(16, 492.26, 607.74)], 40,
      [[0, 16, false], [16, 40, true]]],
    ['two disturbances', [piece(0, 1, 2), piece(10, 3, 4), piece(25, 5, 6)], 30,
      [[0, 10, false], [10, 25, false], [25, 30, true]]],
    ['an axis shorter than a piece', [piece(0, 1, 2), piece(10, 3, 4)], 8, [[0, 8, false], [10, 8, true]]],
    ['none', [], 10, []],
  ];
  for (const [name, forecast, lastStep, expected] of cases) {
    const segments = forecastSegments(forecast, lastStep);
    assert.deepEqual(segments.map((s) => [s.from, s.to, s.last]), expected, name);
    segments.forEach((s, i) => assert.deepEqual([s.v1, s.v2, s.v1Text], [forecast[i].v1, forecast[i].v2, forecast[i].v1Text], name));
  }
});

// A plot from y = 100 to 500 with text of 20 px.
const F = 20;
const TOP = 100;
const BOTTOM = 500;

test('the labels stand by their lines, apart from each other and inside the plot', () => {
  // yV1, yV2, what is expected of [V1's baseline, V2's].
  const cases = [
    ['apart, V1 above', 200, 400, ([a, b]) => a === 200 - F * 0.4 && b === 400 + F * 1.1],
    ['apart, V2 above', 400, 200, ([a, b]) => b === 200 - F * 0.4 && a === 400 + F * 1.1],
    ['close together', 300, 305, ([a, b]) => b - a >= F * 1.2 - 1e-9],
    ['equal: V1 above', 300, 300, ([a, b]) => b - a >= F * 1.2 - 1e-9],
    ['at the top edge', TOP, TOP + 5, ([a, b]) => a > TOP && b - a >= F * 1.2 - 1e-9],
    ['at the bottom edge', BOTTOM - 2, BOTTOM, ([a, b]) => b <= BOTTOM && b - a >= F * 1.2 - 1e-9],
  ];
  for (const [name, yV1, yV2, holds] of cases) {
    const at = forecastBaselines(yV1, yV2, F, TOP, BOTTOM);
    assert.ok(holds(at), name + ': ' + JSON.stringify(at));
    for (const y of at) assert.ok(y >= TOP + F - 1e-9 && y <= BOTTOM - F * 0.2 + 1e-9, name + ': outside the plot ' + y);
  }
});
