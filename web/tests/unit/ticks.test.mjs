// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' tick values: from 0, evenly 1, 2 or 5 times a power of ten
// apart, as many as asked for or fewer, up to the top and not beyond it,
// without binary fractions' noise in their texts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ticks } from '../../src/svg.js';

// top, count, the ticks.
const CASES = [
  [1000, 8, [0, 200, 400, 600, 800, 1000]],
  [1000, 6, [0, 200, 400, 600, 800, 1000]],
  [16, 12, [0, 2, 4, 6, 8, 10, 12, 14, 16]],
  [447.51, 6, [0, 100, 200, 300, 400]],
  [999, 10, [0, 100, 200, 300, 400, 500, 600, 700, 800, 900]],
  [1, 10, [0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1]],
  [0.5, 5, [0, 0.1, 0.2, 0.3, 0.4, 0.5]],
  [1, 1, [0, 1]],
  [3, 2, [0, 2]],
  [48, 2, [0, 20, 40]],
  [41, 2, [0, 20, 40]],
  [0, 5, [0]],
  [-4, 5, [0]],
  [NaN, 5, [0]],
];

test('tick values of charts', () => {
  for (const [top, count, expected] of CASES) assert.deepEqual(ticks(top, count), expected, 'ticks(' + top + ', ' + count + ')');
});

test('ticks are 1, 2 or 5 times a power of ten apart and cover the top but for less than a step', () => {
  for (const top of [1, 7, 12.5, 48, 100, 333, 552.49, 1000, 2000, 7000])
    for (let count = 2; count <= 12; count += 1) {
      const values = ticks(top, count);
      const step = values[1] - values[0];
      const mantissa = step / Math.pow(10, Math.floor(Math.log10(step) + 1e-9));
      const label = 'ticks(' + top + ', ' + count + ')';
      assert.ok([1, 2, 5].some((m) => Math.abs(mantissa - m) < 1e-6), label + ': step ' + step);
      values.forEach((v, i) => assert.ok(Math.abs(v - i * step) < 1e-6, label + ': uneven'));
      assert.ok(values.length <= count + 1, label + ': too many');
      assert.ok(values[values.length - 1] <= top + 1e-9 && values[values.length - 1] + step > top, label + ': top not covered');
    }
});
