// SPDX-License-Identifier: GPL-3.0-or-later
// Links that open a lesson ready-made: each parameter's valid, boundary and
// invalid values, hostile links, and the round trip from the values set now
// to the link and back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { importPageModule } from './page-module.mjs';

const { linkSchema, parseLink, buildLink, LINK_NOTES, LINK_MAX_LENGTH, LINK_PARAMETERS } = await importPageModule('links.js');

// As the page hands them over: numbers as the inputs' texts.
const LISTS = {
  volumes: { min: 0, max: 1000 },
  decimals: { min: 0, max: 2 },
  radii: ['5', '10', '15', '20', '25', '30', '35', '40', '45', '50'],
  screens: ['versuch', 'gleichgewicht', 'vergleich'],
  speeds: ['langsam', 'normal', 'schnell'],
  languages: ['de', 'en', 'sk'],
  defaults: { v1: '1000', v2: '0', rs1: '50', rs2: '45', decimals: '2', screen: 'versuch', speed: 'normal', lang: 'de' },
};
const SCHEMA = linkSchema(LISTS);
const DEFAULTS = { v1: 1000, v2: 0, rs1: 50, rs2: 45, decimals: 2, screen: 'versuch', projektor: false, speed: 'normal', lang: 'de' };

const note = (parameter, code, given, used) => ({ parameter, code, given, used });

// link, the values it sets (the rest stay the defaults, and are not
// counted as set by the link), its notes.
const PARAMETER_CASES = [
  ['#v1=0', { v1: 0 }, []],
  ['#v1=1000', { v1: 1000 }, []],
  ['#v1=500', { v1: 500 }, []],
  ['#v1=1001', {}, [note('v1', 'outOfRange', '1001', 1000)]],
  ['#v1=-1', {}, [note('v1', 'notWhole', '-1', 1000)]],
  ['#v1=-0', {}, [note('v1', 'notWhole', '-0', 1000)]],
  ['#v1=12.5', {}, [note('v1', 'notWhole', '12.5', 1000)]],
  ['#v1=1e3', {}, [note('v1', 'notWhole', '1e3', 1000)]],
  ['#v1=0x10', {}, [note('v1', 'notWhole', '0x10', 1000)]],
  ['#v1=0500', { v1: 500 }, []],
  ['#v1=0010', { v1: 10 }, []],
  ['#v1=+500', {}, [note('v1', 'notWhole', ' 500', 1000)]],
  ['#v1=%2B500', {}, [note('v1', 'notWhole', '+500', 1000)]],
  ['#v1=%35%30%30', { v1: 500 }, []],
  ['#v1=５００', {}, [note('v1', 'notWhole', '５００', 1000)]],
  ['#v1=%D9%A5%D9%A0%D9%A0', {}, [note('v1', 'notWhole', '٥٠٠', 1000)]],
  ['#v1= 500', {}, [note('v1', 'notWhole', ' 500', 1000)]],
  ['#v1=', {}, [note('v1', 'empty', '', 1000)]],
  ['#v1', {}, [note('v1', 'empty', '', 1000)]],
  ['#v2=1000', { v2: 1000 }, []],
  ['#v2=0', { v2: 0 }, []],
  ['#v2=abc', {}, [note('v2', 'notWhole', 'abc', 0)]],
  ['#rs1=5', { rs1: 5 }, []],
  ['#rs1=50', { rs1: 50 }, []],
  ['#rs1=05', { rs1: 5 }, []],
  ['#rs1=7', {}, [note('rs1', 'notOffered', '7', 50)]],
  ['#rs1=0', {}, [note('rs1', 'notOffered', '0', 50)]],
  ['#rs1=55', {}, [note('rs1', 'notOffered', '55', 50)]],
  ['#rs2=20', { rs2: 20 }, []],
  ['#rs2=20mm', {}, [note('rs2', 'notWhole', '20mm', 45)]],
  ['#d=0', { decimals: 0 }, []],
  ['#d=2', { decimals: 2 }, []],
  ['#d=3', {}, [note('d', 'outOfRange', '3', 2)]],
  ['#d=-1', {}, [note('d', 'notWhole', '-1', 2)]],
  ['#screen=vergleich', { screen: 'vergleich' }, []],
  ['#screen=Gleichgewicht', { screen: 'gleichgewicht' }, []],
  ['#screen=tabelle', {}, [note('screen', 'notOffered', 'tabelle', 'versuch')]],
  ['#screen=versuch%20', {}, [note('screen', 'notOffered', 'versuch ', 'versuch')]],
  ['#screen=', {}, [note('screen', 'empty', '', 'versuch')]],
  ['#projektor', { projektor: true }, []],
  ['#projektor=', { projektor: true }, []],
  ['#projektor=1', {}, [note('projektor', 'flagValue', '1', false)]],
  ['#projektor=0', {}, [note('projektor', 'flagValue', '0', false)]],
  ['#speed=schnell', { speed: 'schnell' }, []],
  ['#speed=LANGSAM', { speed: 'langsam' }, []],
  ['#speed=turbo', {}, [note('speed', 'notOffered', 'turbo', 'normal')]],
  ['#lang=en', { lang: 'en' }, []],
  ['#lang=DE', { lang: 'de' }, []],
  ['#lang=fr', {}, [note('lang', 'notOffered', 'fr', 'de')]],
  ['#lang=de-AT', {}, [note('lang', 'notOffered', 'de-AT', 'de')]],
  // The Kelvin sign folds to a "k" in full Unicode case folding.
  ['#lang=s%E2%84%AA', {}, [note('lang', 'notOffered', 's\u212a', 'de')]],
  ['#v1=500&v2=300&rs1=5&rs2=20&d=0&screen=versuch&projektor', { v1: 500, v2: 300, rs1: 5, rs2: 20, decimals: 0, screen: 'versuch', projektor: true }, []],
];

const LONG = '1'.repeat(900);
const HOSTILE_CASES = [
  ['', {}, []],
  ['#', {}, []],
  [undefined, {}, []],
  ['v1=500', { v1: 500 }, []],
  ['#&&v1=500&&', { v1: 500 }, []],
  ['#V1=500&RS2=20', { v1: 500, rs2: 20 }, []],
  ['#v1=500&v1=300', { v1: 500 }, [note('v1', 'repeated', '300', 500)]],
  ['#v1=2000&v1=300', {}, [note('v1', 'outOfRange', '2000', 1000), note('v1', 'repeated', '300', 1000)]],
  ['#v1=500&V1=300&v1', { v1: 500 }, [note('v1', 'repeated', '300', 500), note('v1', 'repeated', '', 500)]],
  ['#__proto__=1', {}, [note('__proto__', 'unknownParameter', '1', null)]],
  ['#%5F%5Fproto%5F%5F[v1]=1', {}, [note('__proto__[v1]', 'unknownParameter', '1', null)]],
  ['#constructor=1&toString=2&hasOwnProperty', {}, [
    note('constructor', 'unknownParameter', '1', null),
    note('toString', 'unknownParameter', '2', null),
    note('hasOwnProperty', 'unknownParameter', '', null),
  ]],
  ['#=5', {}, [note('', 'unknownParameter', '5', null)]],
  ['#v1=%', {}, [note('v1', 'badEscape', '%', 1000)]],
  ['#v1=%E0%A4%A', {}, [note('v1', 'badEscape', '%E0%A4%A', 1000)]],
  ['#%zz=1', {}, [note('%zz', 'badEscape', '1', null)]],
  ['#v1=50%30', { v1: 500 }, []],
  ['#%76%31=500', { v1: 500 }, []],
  ['#v1=500;v2=300', {}, [note('v1', 'notWhole', '500;v2=300', 1000)]],
  ['#v1=' + LONG, {}, [note('v1', 'outOfRange', '1'.repeat(40) + '…', 1000)]],
  ['#v1=' + '0'.repeat(900) + '7', { v1: 7 }, []],
  ['#' + 'ä'.repeat(60) + '=1', {}, [note('ä'.repeat(40) + '…', 'unknownParameter', '1', null)]],
  ['#screen=%F0%9F%98%80', {}, [note('screen', 'notOffered', '😀', 'versuch')]],
  ['#v1=500&x=' + 'y'.repeat(LINK_MAX_LENGTH), {}, [note('', 'linkTooLong', 'v1=500&x=' + 'y'.repeat(31) + '…', null)]],
];

function checkCase([link, set, notes]) {
  const where = JSON.stringify(link);
  const parsed = parseLink(link, SCHEMA);
  assert.deepEqual(parsed.values, { ...DEFAULTS, ...set }, where);
  assert.deepEqual(parsed.notes, notes, where);
  assert.deepEqual(parsed.fromLink, Object.keys(DEFAULTS).filter((key) => key in set), where + ': set by the link');
  for (const n of parsed.notes) assert.ok(LINK_NOTES.includes(n.code), where + ': note ' + n.code);
}

test('each parameter: valid, boundary and invalid values', () => {
  PARAMETER_CASES.forEach(checkCase);
});

test('hostile links are read safely and predictably', () => {
  HOSTILE_CASES.forEach(checkCase);
  assert.equal({}.v1, undefined, 'Object.prototype untouched');
  assert.deepEqual(Object.keys(parseLink('#__proto__=1&constructor=1', SCHEMA).values), Object.keys(DEFAULTS));
});

test('the link of what is set now: only what differs, in a fixed order', () => {
  const table = [
    [DEFAULTS, ''],
    [{}, ''],
    [{ projektor: true, screen: 'versuch', d: 0, rs2: 20, rs1: 5, v2: 300, v1: 500, decimals: 0 }, '#v1=500&v2=300&rs1=5&rs2=20&d=0&projektor'],
    [{ ...DEFAULTS, lang: 'en', speed: 'schnell', screen: 'vergleich' }, '#screen=vergleich&speed=schnell&lang=en'],
    [{ v1: '0500', rs1: '10', screen: 'Gleichgewicht' }, '#v1=500&rs1=10&screen=gleichgewicht'],
  ];
  for (const [values, link] of table) assert.equal(buildLink(values, SCHEMA), link, JSON.stringify(values));
});

test('a link built from the values set now opens them again', () => {
  const grid = [];
  for (const v1 of [0, 1, 999, 1000]) {
    for (const rs1 of [5, 45, 50]) {
      for (const decimals of [0, 1, 2]) {
        for (const screen of LISTS.screens) {
          for (const projektor of [false, true]) {
            grid.push({ ...DEFAULTS, v1, v2: 1000 - v1, rs1, rs2: 55 - rs1, decimals, screen, projektor,
              speed: LISTS.speeds[(v1 + rs1) % 3], lang: LISTS.languages[decimals] });
          }
        }
      }
    }
  }
  for (const values of grid) {
    const link = buildLink(values, SCHEMA);
    const parsed = parseLink(link, SCHEMA);
    assert.deepEqual(parsed.values, values, link);
    assert.deepEqual(parsed.notes, [], link);
    assert.deepEqual(parsed.fromLink, Object.keys(values).filter((key) => values[key] !== DEFAULTS[key]), link);
  }
});

test('a value the schema would not take makes no link', () => {
  for (const values of [{ v1: 1001 }, { v1: -1 }, { v1: 12.5 }, { rs1: 7 }, { decimals: 3 }, { screen: 'tabelle' }, { projektor: 'ja' }, { lang: '' }]) {
    assert.throws(() => buildLink(values, SCHEMA), RangeError, JSON.stringify(values));
  }
});

test('the schema takes its defaults and valid values from the lists handed in', () => {
  assert.deepEqual(SCHEMA.map((entry) => entry.name), LINK_PARAMETERS.map((p) => p.name));
  const narrow = linkSchema({ ...LISTS, volumes: { min: 0, max: 500 }, radii: [10, 20], defaults: { ...LISTS.defaults, v1: 500, rs1: 10, rs2: 20 } });
  assert.deepEqual(parseLink('#v1=600&rs1=20&rs2=45', narrow).notes, [
    note('v1', 'outOfRange', '600', 500),
    note('rs2', 'notOffered', '45', 20),
  ]);
  assert.equal(parseLink('#v1=600&rs1=20&rs2=45', narrow).values.rs1, 20);
  for (const defaults of [{ rs1: '7' }, { decimals: 3 }, { screen: 'tabelle' }, { lang: undefined }]) {
    assert.throws(() => linkSchema({ ...LISTS, defaults: { ...LISTS.defaults, ...defaults } }), RangeError, JSON.stringify(defaults));
  }
});
