// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures' labels placed so that none covers another: ten disturbances
// at neighbouring steps stack instead of piling up, a label moves off a
// marker where it can, and one that finds no room among the others is left
// out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { importPageModule } from './page-module.mjs';

const { placeLabels, textBox, boxesOverlap } = await importPageModule('svg.js');

const F = 20;
const BOUNDS = { left: 0, right: 600, top: 0, bottom: 400 };

// A label `width` wide at each of its places, as the diagram asks for a
// disturbance's: beside its mark at the foot, then stacked above.
function disturbanceLabel(at, width) {
  const places = [];
  for (let baseline = BOUNDS.bottom - F * 0.5; baseline - F >= BOUNDS.top; baseline -= F * 1.3) {
    places.push({ x: at + F * 0.3, y: baseline, anchor: 'start' }, { x: at - F * 0.3, y: baseline, anchor: 'end' });
  }
  return places.map((p) => ({ ...p, box: textBox(p.x, p.y, width, F, p.anchor) }));
}

function assertApart(boxes, where) {
  boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => assert.ok(!boxesOverlap(a, b), where + ': ' + JSON.stringify([a, b]))));
}

test('labels at neighbouring steps stack, each as low as it can', () => {
  const cases = [
    ['ten disturbances a step apart', Array.from({ length: 10 }, (_, k) => 300 + k * 6)],
    ['two far apart', [100, 500]],
    ['all at one step', Array(10).fill(300)],
  ];
  for (const [name, steps] of cases) {
    const placed = placeLabels(steps.map((at) => disturbanceLabel(at, 70)), [], BOUNDS);
    assert.ok(placed.every(Boolean), name + ': a label left out');
    assertApart(placed.map((p) => p.box), name);
    for (const p of placed) {
      assert.ok(p.box.left >= BOUNDS.left && p.box.right <= BOUNDS.right && p.box.top >= BOUNDS.top && p.box.bottom <= BOUNDS.bottom, name + ': outside');
    }
    if (name === 'two far apart') assert.deepEqual(placed.map((p) => p.y), [BOUNDS.bottom - F * 0.5, BOUNDS.bottom - F * 0.5]);
  }
});

test('a label keeps off the markers where it can, and is left out where the labels leave no room', () => {
  const marker = { left: 300, right: 312, top: 380, bottom: 392 };
  const [moved] = placeLabels([disturbanceLabel(300, 70)], [marker], BOUNDS);
  assert.ok(!boxesOverlap(moved.box, marker));
  assert.equal(moved.anchor, 'end', 'the other side of the mark first');

  // Markers everywhere: the label still stands, where it would first.
  const full = { left: -1, right: 601, top: -1, bottom: 401 };
  const [over] = placeLabels([disturbanceLabel(300, 70)], [full], BOUNDS);
  assert.equal(over.y, BOUNDS.bottom - F * 0.5);
  // Wider than the picture: no place within it.
  assert.deepEqual(placeLabels([disturbanceLabel(300, 700)], [], BOUNDS), [null]);
  // No room left by the other labels.
  const crowd = placeLabels(Array.from({ length: 40 }, () => disturbanceLabel(300, 70)), [], BOUNDS);
  assert.ok(crowd.includes(null) && crowd.filter(Boolean).length > 10);
  assertApart(crowd.filter(Boolean).map((p) => p.box), 'crowded');
});

test('a text\'s box follows its anchor', () => {
  assert.deepEqual([textBox(100, 50, 40, F, 'start').left, textBox(100, 50, 40, F, 'middle').left, textBox(100, 50, 40, F, 'end').left], [100, 80, 60]);
  const box = textBox(100, 50, 40, F);
  assert.ok(box.top < 50 - F * 0.7 && box.bottom > 50, 'the box holds the letters above and below the baseline');
});
