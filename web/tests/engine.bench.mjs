// SPDX-License-Identifier: GPL-3.0-or-later
// node engine.bench.mjs ENGINE_JS V1 V2 RS1 RS2 D REPEATS: the page's engine
// lays out and runs the run REPEATS times; prints the median time of one run
// in microseconds and the steps it took (as lumtaris-web-native-bench does).
import { createRequire } from 'node:module';

const [enginePath, ...numbers] = process.argv.slice(2);
const [v1, v2, rs1, rs2, d, repeats] = numbers.map(Number);
const engine = await createRequire(import.meta.url)(enginePath)();
const times = [];
let steps = 0;
// The first runs are compiled by node's baseline compiler; the figure is
// that of the optimised code a page keeps running.
for (let i = 0; i < 10; i += 1) {
  engine._lt_prepare(v1, v2, rs1, rs2, d);
  engine._lt_run_to_end();
}
for (let i = 0; i < repeats; i += 1) {
  const start = process.hrtime.bigint();
  engine._lt_prepare(v1, v2, rs1, rs2, d);
  engine._lt_run_to_end();
  times.push(Number(process.hrtime.bigint() - start) / 1000);
  steps = JSON.parse(engine.UTF8ToString(engine._lt_state())).step;
}
times.sort((a, b) => a - b);
console.log(times[Math.floor(times.length / 2)].toFixed(3) + ' ' + steps);
