// SPDX-License-Identifier: GPL-3.0-or-later
// How the views share the window: every arrangement, for any number of
// views and either shape of window, gives each view one rectangle of cells
// and leaves no cell without a view, so that the grid's areas are valid CSS.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { arrangements, areaName } from '../../src/layout.js';

// Each view's cells as its bounding box, with every cell in it its own.
function rectangles(grid) {
  const boxes = new Map();
  grid.rows.forEach((row, r) => row.forEach((view, c) => {
    const b = boxes.get(view) || { top: r, bottom: r, left: c, right: c, cells: 0 };
    boxes.set(view, {
      top: Math.min(b.top, r), bottom: Math.max(b.bottom, r),
      left: Math.min(b.left, c), right: Math.max(b.right, c), cells: b.cells + 1,
    });
  }));
  return boxes;
}

for (const landscape of [true, false]) {
  test('every view gets one rectangle, ' + (landscape ? 'landscape' : 'portrait'), () => {
    for (let count = 0; count <= 12; count += 1) {
      const options = arrangements(count, landscape);
      assert.ok(options.length >= 1, count + ' views: no arrangement');
      for (const grid of options) {
        const label = count + ' views in ' + JSON.stringify(grid.rows);
        for (const row of grid.rows) assert.equal(row.length, grid.columns, label + ': a row of another width');
        const boxes = rectangles(grid);
        assert.deepEqual([...boxes.keys()].sort((a, b) => a - b), [...Array(count).keys()], label + ': views missing or extra');
        for (const [view, b] of boxes)
          assert.equal(b.cells, (b.bottom - b.top + 1) * (b.right - b.left + 1), label + ': view ' + view + ' is no rectangle');
      }
    }
  });
}

test('the arrangements the page is laid out by today stay as they are', () => {
  const letters = (grid) => grid.rows.map((row) => row.map((v) => String.fromCharCode(97 + v)).join(''));
  assert.deepEqual(arrangements(3, true).map(letters), [['ab', 'ac'], ['abc']]);
  assert.deepEqual(arrangements(7, true).map(letters), [['abcd', 'efgg'], ['abc', 'def', 'ggg']]);
  assert.deepEqual(arrangements(7, false).map(letters), [['ab', 'cd', 'ef', 'gg']]);
  assert.deepEqual(arrangements(0, true), [{ columns: 1, rows: [] }]);
});

test('more views than today: wide rows across a landscape window, two or three columns upright', () => {
  const letters = (grid) => grid.rows.map((row) => row.map((v) => String.fromCharCode(97 + v)).join(''));
  assert.deepEqual(arrangements(8, true).map(letters), [['abcd', 'efgh'], ['abc', 'def', 'ghh']]);
  assert.deepEqual(arrangements(9, false).map(letters)[0], ['ab', 'cd', 'ef', 'gh', 'ii']);
});

test('each place in the grid has an area name of its own', () => {
  const names = [...Array(12).keys()].map(areaName);
  assert.equal(new Set(names).size, names.length);
  for (const name of names) assert.match(name, /^[a-z][a-z0-9]*$/);
});
