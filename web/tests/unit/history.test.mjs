// SPDX-License-Identifier: GPL-3.0-or-later
// The last runs for "Vergleich": a run joins once it has a step, a
// continuation or a disturbance goes on in its entry, the oldest goes when
// a sixth comes, and runs of the same name are numbered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { RunHistory } from '../../src/lesson/history.js';

const row = (step, v1, v2) => ({ step, v1Ml: v1, v2Ml: v2 });
const START = [row(0, 1000, 0)];
const TWO_STEPS = [...START, row(1, 214.6, 785.4), row(2, 545.7, 454.3)];

// A run laid out, then stepped: what run control hands on.
function run(history, name, rows) {
  history.take(rows.slice(0, 1), { layout: true, since: 0 }, name);
  for (let i = 1; i < rows.length; i += 1) history.take(rows.slice(0, i + 1), { layout: false, since: i }, name);
}

test('a run joins at its first step and takes every step', () => {
  const h = new RunHistory();
  h.take(START, { layout: true, since: 0 }, 'a');
  assert.equal(h.runs.length, 0);
  run(h, 'a', TWO_STEPS);
  assert.deepEqual(h.runs.map((r) => [r.name, r.points.map((p) => p.step)]), [['a', [0, 1, 2]]]);
  assert.deepEqual(h.runs[0].points[2], { step: 2, v1: 545.7, v2: 454.3 });
});

test('a replay after a continuation or a disturbance keeps its entry and its new name', () => {
  const h = new RunHistory();
  run(h, 'a', TWO_STEPS);
  const replayed = [...TWO_STEPS, { step: 2, v1Ml: 645.7, v2Ml: 454.3, event: 'Störung: Wanne 1 +100 ml' }];
  h.take(replayed, { layout: true, since: 0 }, 'a + Störung');
  assert.deepEqual(h.runs.map((r) => [r.name, r.points.length]), [['a + Störung', 4]]);
  h.take([...replayed, row(3, 600, 500)], { layout: false, since: 4 }, 'a + Störung');
  assert.equal(h.runs[0].points.length, 5);
});

test('five runs at most, the oldest going first; equal names numbered; styles in turn', () => {
  const h = new RunHistory();
  for (const name of ['a', 'b', 'a', 'c', 'd', 'e']) run(h, name, TWO_STEPS);
  assert.deepEqual(h.names(), ['b', 'a', 'c', 'd', 'e']);
  run(h, 'e', TWO_STEPS);
  assert.deepEqual(h.names(), ['a', 'c', 'd', 'e (1)', 'e (2)']);
  assert.deepEqual(h.runs.map((r) => r.style), [2, 3, 4, 0, 1]);
});
