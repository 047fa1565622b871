// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own texts stand once, in its catalog (texts/page/de.po): the
// texts modules are views of it that look each text up when it is read, and
// no German text is written into web/src beside it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { PAGE_CATALOGS, setPageLanguage } from 'lumtaris-page-texts';
import { TEXTS } from '../../src/texts.js';
import { LESSON } from '../../src/lesson/texts.js';
import { FRAME } from '../../src/frame/texts.js';

const MODULES = { TEXTS, LESSON, FRAME };
const SOURCE = new URL('../../src/', import.meta.url);
const CATALOG = new URL('../../../texts/page/de.po', import.meta.url);

// Every argument a list of two, so that each function's parameter serves
// whether it is used as a text, a list or a pair ([lowest, highest]).
const ARGUMENT = ['«a»', '«b»'];

// Every text each module gives, a function's called with ARGUMENTs, as
// [where, text] with lists and records taken apart.
function everyText() {
  const found = [];
  const collect = (where, value) => {
    if (typeof value === 'string') found.push([where, value]);
    else if (Array.isArray(value)) value.forEach((v, i) => collect(where + '[' + i + ']', v));
    else if (value && typeof value === 'object') for (const [k, v] of Object.entries(value)) collect(where + '.' + k, v);
  };
  for (const [name, texts] of Object.entries(MODULES)) {
    for (const key of Object.keys(texts)) {
      const where = name + '.' + key;
      const value = texts[key];
      collect(where, typeof value === 'function' ? value(...Array(value.length).fill(ARGUMENT)) : value);
    }
  }
  return found;
}

async function catalogKeys() {
  const po = await readFile(CATALOG, 'utf8');
  return [...po.matchAll(/^msgctxt "([^"]+)"$/gm)].map((m) => m[1]);
}

test('every text of the texts modules is looked up in de.po when read, its placeholders filled', async () => {
  // A language chosen after the modules were loaded, whose every text is its
  // key: a text looked up at import stays German, and a key de.po lacks throws.
  const keys = await catalogKeys();
  PAGE_CATALOGS.keys = { plural: () => 0, texts: Object.fromEntries(keys.map((k) => [k, '‹' + k + '›'])) };
  setPageLanguage('keys');
  try {
    for (const [where, text] of everyText()) {
      const rest = text.replaceAll(ARGUMENT.join(','), '').replaceAll(ARGUMENT[0], '').replaceAll(ARGUMENT[1], '');
      // What is not from the catalog is an argument, nothing, or a key of the keyboard.
      assert.ok(rest.includes('‹') || /^(|[A-Z+−?]|Esc)$/.test(rest), where + ' is not from the catalog: ' + text);
    }
  } finally {
    setPageLanguage('de');
    delete PAGE_CATALOGS.keys;
  }
  for (const [where, text] of everyText()) {
    assert.doesNotMatch(text, /\{[a-z][a-z0-9_]*\}/, where + ' leaves a placeholder: ' + text);
  }
});

test('the German plural forms follow the number', () => {
  assert.match(LESSON.stoppedShort(3, 4, 1, 5, 6, 7, 8), /auf 1 Nachkommastelle gerundeten/);
  assert.match(LESSON.stoppedShort(3, 4, 2, 5, 6, 7, 8), /auf 2 Nachkommastellen gerundeten/);
});

// The string literals of a script ('…', "…" and `…` whole), comments left
// out; a regular expression literal with a quote in it would be misread.
function stringLiterals(source) {
  const found = [];
  for (let i = 0; i < source.length; i += 1) {
    const c = source[i];
    if (c === '/' && source[i + 1] === '/') i = source.indexOf('\n', i) === -1 ? source.length : source.indexOf('\n', i);
    else if (c === '/' && source[i + 1] === '*') i = source.indexOf('*/', i + 2) + 1;
    else if (c === '\'' || c === '"' || c === '`') {
      let j = i + 1;
      while (j < source.length && source[j] !== c) j += source[j] === '\\' ? 2 : 1;
      found.push(source.slice(i + 1, j));
      i = j;
    }
  }
  return found;
}

// The texts of a page: what stands between its tags and in its attributes.
function pageTexts(html) {
  const bare = html.replace(/<!--[\s\S]*?-->/g, '');
  return [...bare.matchAll(/>([^<]+)</g)].map((m) => m[1].trim())
    .concat([...bare.matchAll(/="([^"]*)"/g)].map((m) => m[1])).filter((t) => t !== '');
}

// German: its letters, its quotation marks, or one of the catalog's words.
const GERMAN_WORDS = [
  'Wanne', 'Stechheber', 'Gleichgewicht', 'Schritt', 'Schritte', 'Vorhersage', 'Versuch', 'Ansicht',
  'Ansichten', 'Tabelle', 'Volumen', 'Menge', 'Abbruch', 'Einzelschritt', 'Automatik', 'Vollbild',
  'Taste', 'Tasten', 'Bildschirm', 'Bildschirme', 'Eingabe', 'Anzeigen', 'Szene', 'Diagramm',
  'Werkzeuge', 'Einstellungen', 'Grunddaten', 'Intervall', 'Umschalt', 'Schließen', 'Ablaufsteuerung',
  'Bitte', 'bitte', 'und', 'oder', 'nicht', 'der', 'die', 'das', 'ist', 'mit', 'zeigen', 'eintragen',
];
const GERMAN = new RegExp('[äöüÄÖÜß„“]|\\b(' + GERMAN_WORDS.join('|') + ')\\b');

// The German that stays in web/src for now, each with its reason.
const SET_AT_START = 'what index.html shows until the script sets it from the catalog at start (main.js, frame/frame.js)';
// The page's description as the catalog has it.
const DESCRIPTION = 'Lumtaris im Browser: ein dynamisches Gleichgewicht zum Zuschauen und Vorhersagen – zwei Wannen, zwei'
  + ' Stechheber und das Massenwirkungsgesetz für den Chemieunterricht. Läuft offline aus einer einzigen Datei.';
const NOT_MOVED = 'written by its module, not yet a text of the catalog: to move there with the module\'s next change';
const ALLOWED = [
  ...['Tabelle als CSV', 'Vollbild', 'Bestätigen', 'Tastenkürzel', 'Schließen', 'Bildschirme', 'Einstellungen',
    'Tabelle als CSV-Datei speichern.', 'Werkzeuge', 'Ansichten', 'Ablaufsteuerung'].map((text) => ({ file: 'index.html', text, reason: SET_AT_START })),
  { file: 'index.html', text: DESCRIPTION, reason: 'what search engines and link previews read without running the page\'s script; ' + SET_AT_START },
  { file: 'lesson/handout.js', text: 'V1 (Wanne 1) am Anfang: ', reason: NOT_MOVED },
  { file: 'lesson/handout.js', text: ' ml, V2 (Wanne 2) am Anfang: ', reason: NOT_MOVED },
  { file: 'lesson/handout.js', text: 'Radius Stechheber 1: ', reason: NOT_MOVED },
  { file: 'lesson/handout.js', text: ' mm, Radius Stechheber 2: ', reason: NOT_MOVED },
  { file: 'lesson/handout.js', text: ': Vorhersage ', reason: NOT_MOVED },
  { file: 'views/lesson.js', text: 'Schritt ', reason: NOT_MOVED },
];

async function sourceFiles(folder = SOURCE) {
  const files = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const url = new URL(entry.name + (entry.isDirectory() ? '/' : ''), folder);
    if (entry.isDirectory()) files.push(...await sourceFiles(url));
    else if (entry.name.endsWith('.js') || entry.name === 'index.html') files.push(url);
  }
  return files;
}

test('no German text is written into web/src beside the catalog', async () => {
  const found = [];
  for (const url of await sourceFiles()) {
    const name = url.href.slice(SOURCE.href.length);
    const source = await readFile(url, 'utf8');
    const texts = name.endsWith('.html') ? pageTexts(source) : stringLiterals(source);
    for (const text of texts) {
      if (GERMAN.test(text) && !ALLOWED.some((a) => a.file === name && a.text === text)) found.push(name + ': ' + text);
    }
  }
  assert.deepEqual(found, [], 'German texts outside the page catalog (texts/page/de.po)');
});
