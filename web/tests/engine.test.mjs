// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly engine under node, held to the reference runs and to the
// native lumtaris-tabelle of the same build:
//   node engine.test.mjs WEB_BUILD_DIR LUMTARIS_TABELLE TEST_DATA_DIR
// - every run of equilibrium.tsv, laid out and run phase by phase as the
//   page runs it, ends at the same step with the same texts, and its table is
//   byte for byte the native calculator's;
// - a spread of further parameter sets gives the native tables too;
// - every run of disturbed/ comes out of the calculator's WebAssembly build
//   as the reference table, or is refused as the reference says.
import { createRequire } from 'node:module';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const [webDir, tabelle, dataDir] = process.argv.slice(2);
const require = createRequire(import.meta.url);
let failures = 0;

function check(condition, message) {
  if (!condition) {
    failures += 1;
    console.error('FEHLER: ' + message);
  }
}

function nativeTable(args) {
  return execFileSync(tabelle, args.map(String), { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

const page = await require(path.join(webDir, 'lumtaris-engine.js'))();
const text = (pointer) => page.UTF8ToString(pointer);
const state = () => JSON.parse(text(page._lt_state()));

// As the page does it: one phase per call until the run has ended.
function runByPhases(v1, v2, rs1, rs2, d) {
  const fault = text(page._lt_prepare(v1, v2, rs1, rs2, d));
  if (fault) return { fault };
  let phases = 0;
  do {
    page._lt_step();
    phases += 1;
  } while (state().status === 'running');
  return { state: state(), phases, table: text(page._lt_table()) };
}

// equilibrium.tsv
const lines = readFileSync(path.join(dataDir, 'equilibrium.tsv'), 'utf8').trim().split('\n').slice(1);
for (const line of lines) {
  const [v1, v2, rs1, rs2, d, steps, v1End, v2End, max] = line.split('\t');
  const name = [v1, v2, rs1, rs2, d].join(' ');
  const run = runByPhases(+v1, +v2, +rs1, +rs2, +d);
  check(!run.fault, name + ': refused: ' + run.fault);
  if (run.fault) continue;
  check(run.state.step === +steps, name + ': ends at step ' + run.state.step + ', not ' + steps);
  check(run.phases === 3 * +steps, name + ': ' + run.phases + ' phases');
  check(run.state.status === (+steps === 999 ? 'noEquilibrium' : 'equilibrium'), name + ': ' + run.state.status);
  check(run.state.v1Text === v1End && run.state.v2Text === v2End, name + ': ends at ' + run.state.v1Text + ' / ' + run.state.v2Text);
  check(run.state.maxText === max, name + ': largest volume ' + run.state.maxText + ', not ' + max);
  check(run.table === nativeTable([v1, v2, rs1, rs2, d]), name + ': table differs from lumtaris-tabelle');
}

// A spread of parameter sets, the bounds included.
let seed = 24;
const next = (n) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed % n;
};
const sets = [[0, 1000, 5, 50, 2], [1000, 0, 50, 50, 0], [1000, 1000, 5, 6, 1], [1, 0, 5, 5, 2]];
for (let i = 0; i < 60; i += 1) sets.push([next(1001), next(1001), 5 + next(46), 5 + next(46), next(3)]);
for (const set of sets) {
  const run = runByPhases(...set);
  if (run.fault) {
    const native = spawnSync(tabelle, set.map(String), { encoding: 'utf8' });
    check(native.status === 2 && native.stderr.includes(run.fault), set.join(' ') + ': refused differently');
    continue;
  }
  check(run.table === nativeTable(set), set.join(' ') + ': table differs from lumtaris-tabelle');
}

// The refusals say what the desktop (and the calculator) says.
for (const set of [[500, 500, 20, 20, 2], [0, 0, 20, 25, 2]]) {
  const native = spawnSync(tabelle, set.map(String), { encoding: 'utf8' });
  check(native.stderr === 'lumtaris-tabelle: ' + text(page._lt_prepare(...set)) + '\n', set.join(' ') + ': refused with another text');
}

// disturbed/: the calculator's own WebAssembly build.
const calculator = await require(path.join(webDir, 'lumtaris-calculator.js'))();
function calculate(args) {
  const joined = args.join('\n');
  const size = calculator.lengthBytesUTF8(joined) + 1;
  const pointer = calculator._malloc(size);
  calculator.stringToUTF8(joined, pointer, size);
  const code = calculator._lt_calculator(pointer);
  calculator._free(pointer);
  return { code, out: calculator.UTF8ToString(calculator._lt_calculator_out()) };
}
const readme = readFileSync(path.join(dataDir, 'disturbed', 'README.md'), 'utf8');
let disturbed = 0;
for (const [, args, exit, file] of readme.matchAll(/^\| `([^`]+)` \| (\d+) \| (\S+) \|$/gm)) {
  const result = calculate(args.split(' '));
  disturbed += 1;
  check(result.code === +exit, args + ': exit ' + result.code + ', not ' + exit);
  if (file === '-') check(result.out === '', args + ': wrote a table');
  else check(result.out === readFileSync(path.join(dataDir, 'disturbed', file), 'utf8'), args + ': table differs from ' + file);
}
check(disturbed >= 10, 'only ' + disturbed + ' disturbed runs found');

// lt_set_language: English texts and a decimal point, German again as it was.
function setLanguage(code) {
  const size = page.lengthBytesUTF8(code) + 1;
  const pointer = page._malloc(size);
  page.stringToUTF8(code, pointer, size);
  const spoken = text(page._lt_set_language(pointer));
  page._free(pointer);
  return spoken;
}
const german = runByPhases(1000, 0, 50, 45, 2);
check(setLanguage('en') === 'en', 'English is not among the engine catalogs');
const english = runByPhases(1000, 0, 50, 45, 2);
check(english.state.v1Text === german.state.v1Text.replace(',', '.'), 'English volume ' + english.state.v1Text);
check(english.table.startsWith('Step,V1 (ml),V2 (ml)'), 'English table head ' + english.table.split('\n')[0]);
check(english.state.automatikCaption === german.state.automatikCaption.replace('Automatik alle', 'Automatic every'), 'English button ' + english.state.automatikCaption);
check(text(page._lt_prepare(500, 500, 20, 20, 2)).startsWith('All parameters are identical.'), 'English refusal');
check(setLanguage('xx') === 'de', 'a language without a catalog is not German');
const germanAgain = runByPhases(1000, 0, 50, 45, 2);
check(germanAgain.table === german.table && germanAgain.state.v1Text === german.state.v1Text, 'German after English differs');

if (failures) {
  console.error(failures + ' Fehler');
  process.exit(1);
}
console.log('engine: ' + lines.length + ' reference runs, ' + sets.length + ' further sets, ' + disturbed + ' disturbed runs: identical');
