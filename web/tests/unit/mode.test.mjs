// SPDX-License-Identifier: GPL-3.0-or-later
// What the page may show of the answer, part by part of a run, and the
// class's predictions: each checked against the end of its own part, the
// checks kept; "Lösung zeigen" remembered; and the verdict in one line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PredictMode, storedSolution } from '../../src/lesson/mode.js';
import { verdict } from '../../src/lesson/check.js';

const row = (step, v1, v2, event = '') => ({ step, v1Ml: v1, v2Ml: v2, event });
const NAME = '1000 / 0 ml, 50 / 45 mm';
// 1000 / 0 ml, 50 / 45 mm to its equilibrium at step 16, then +200 ml into
// tub 2 and on to the new one at step 30.
const FIRST = [row(0, 1000, 0), row(1, 214.6, 785.4), row(16, 447.51, 552.49)];
const DISTURBED = [...FIRST, row(16, 447.51, 752.49, 'Störung: Wanne 2 +200 ml'), row(17, 574.75, 625.25), row(30, 537.02, 662.98)];

function memoryStorage() {
  const items = new Map();
  return { getItem: (k) => items.get(k) ?? null, setItem: (k, v) => items.set(k, String(v)) };
}

// The page's state after an engine call, as state.js hands it on; `check`
// records each prediction the engine is asked about with the end it stands at.
function drive(mode, checked) {
  return (rows, { layout = false, ended = false, name = NAME } = {}) => mode.take(
    { rows, pieces: 1 + rows.filter((r) => r.event).length, name, layout, ended },
    (prediction) => {
      checked.push([prediction, rows[rows.length - 1].step]);
      return { end: rows[rows.length - 1].step };
    });
}

test('the answer stays out until the part has ended, or at once with "Lösung zeigen" outside "Vorhersage"', () => {
  for (const [on, solution, before, after] of [[false, false, true, false], [false, true, false, false],
    [true, false, true, false], [true, true, true, false]]) {
    const mode = new PredictMode({ solution, storage: memoryStorage() });
    mode.on = on;
    const take = drive(mode, []);
    take(FIRST.slice(0, 1), { layout: true });
    if (on) mode.enter({ v1: 450, v2: null, step: 14 });
    take(FIRST.slice(0, 2));
    assert.equal(mode.hiding, before, `on ${on}, solution ${solution}`);
    assert.equal(mode.shownPieces(1), before ? 0 : 1);
    take(FIRST, { ended: true });
    assert.equal(mode.hiding, after);
    // A disturbance starts a part whose answer stays out again; the first
    // part's predicted lines stay.
    take(DISTURBED.slice(0, 4), { layout: true, name: NAME + ' + Störung' });
    assert.equal(mode.hiding, before);
    assert.equal(mode.shownPieces(2), before ? 1 : 2);
  }
});

test('each prediction is checked against the end of its own part and every check is kept', () => {
  const mode = new PredictMode({ storage: memoryStorage() });
  const checked = [];
  const take = drive(mode, checked);
  take(FIRST.slice(0, 1), { layout: true });
  mode.setOn(true);
  assert.equal(mode.awaiting, true);
  mode.enter({ v1: 450, v2: null, step: 14 });
  assert.equal(mode.awaiting, false);
  take(FIRST.slice(0, 2));
  assert.deepEqual(mode.checks(), []);
  take(FIRST, { ended: true });
  assert.deepEqual(checked, [[{ v1: 450, v2: null, step: 14 }, 16]]);
  take(DISTURBED.slice(0, 4), { layout: true, name: NAME + ' + Störung' });
  // "Was passiert jetzt?": no step until the class has said.
  assert.equal(mode.awaiting, true);
  assert.equal(mode.parts.length, 2);
  mode.enter({ v1: null, v2: null, step: null, direction: 'up' });
  take(DISTURBED.slice(0, 5));
  take(DISTURBED, { ended: true });
  assert.deepEqual(checked.map(([, end]) => end), [16, 30]);
  assert.deepEqual(mode.checks().map((c) => [c.index, c.end, c.direction]), [[0, 16, 'down'], [1, 30, 'up']]);
});

test('a new run keeps the prediction where only the run is started again, and a prediction made at the end is for the next run', () => {
  const mode = new PredictMode({ storage: memoryStorage() });
  const take = drive(mode, []);
  take(FIRST.slice(0, 1), { layout: true });
  mode.setOn(true);
  mode.enter({ v1: 450, v2: null, step: 14 });
  take(FIRST, { ended: true });
  assert.equal(mode.awaiting, false, 'a step starts the same run again');
  take(FIRST.slice(0, 1), { layout: true });
  assert.deepEqual(mode.prediction, { v1: 450, v2: null, step: 14 });
  assert.deepEqual(mode.checks(), []);
  take(FIRST.slice(0, 1), { layout: true, name: '500 / 300 ml, 5 / 20 mm' });
  assert.equal(mode.prediction, null);
  assert.equal(mode.awaiting, true);
  // Turned on at a run's end: the prediction asked for is the next run's.
  const late = new PredictMode({ storage: memoryStorage() });
  const lateTake = drive(late, []);
  lateTake(FIRST.slice(0, 1), { layout: true });
  lateTake(FIRST, { ended: true });
  late.setOn(true);
  assert.equal(late.awaiting, true);
  late.enter({ v1: null, v2: null, step: 20 });
  assert.deepEqual(late.checks(), []);
  lateTake(FIRST.slice(0, 1), { layout: true });
  assert.deepEqual(late.part.prediction, { v1: null, v2: null, step: 20 });
});

test('"Lösung zeigen" is remembered, and a closed storage leaves it off', () => {
  const storage = memoryStorage();
  new PredictMode({ storage, solution: storedSolution(storage) }).setSolution(true);
  assert.equal(storedSolution(storage), true);
  const closed = { getItem: () => { throw new Error('denied'); }, setItem: () => { throw new Error('denied'); } };
  assert.equal(storedSolution(closed), false);
  assert.doesNotThrow(() => new PredictMode({ storage: closed, solution: false }).setSolution(true));
});

test('the verdict in one line', () => {
  const volume = (prediction, result, deviation) => ({ predicted: prediction !== null, prediction, result, deviation });
  const none = volume(null, '552,49', undefined);
  const step = (deviation) => ({ predicted: deviation !== null, prediction: '14', result: '16', deviation });
  for (const [check, line] of [
    [{ v1: volume('450', '447,51', '-2,49'), v2: none, step: step('+2'), prediction: {} }, '2,49 ml daneben, 2 Schritte zu früh'],
    [{ v1: volume('450', '447,51', '−2,49'), v2: volume('550', '552,49', '+2,49'), step: step('-1'), prediction: {} },
      '2,49 ml daneben, 1 Schritt zu spät'],
    [{ v1: volume('760', '748', '-12'), v2: volume('40', '52', '+11'), step: step(null), prediction: {} }, 'V1 12 ml, V2 11 ml daneben'],
    [{ v1: volume('448', '448', '0'), v2: none, step: step('0'), prediction: {} }, 'Volumen genau getroffen, Schritt genau getroffen'],
    [{ v1: none, v2: none, step: step(null), prediction: { direction: 'up' }, direction: 'down' }, 'Richtung falsch'],
  ]) assert.equal(verdict(check), line);
});
