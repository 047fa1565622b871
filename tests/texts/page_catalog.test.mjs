// SPDX-License-Identifier: GPL-3.0-or-later
// The page's catalog module as lumtaris-catalog writes it, on the tests' own
// catalog (tests/texts/catalog): the lookup, the fallback to German, the
// placeholders and the plural forms of each language.
//   node --test page_catalog.test.mjs  (LUMTARIS_TEST_CATALOG names the module)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const catalog = await import(pathToFileURL(process.env.LUMTARIS_TEST_CATALOG).href);
const { pageText, pagePlural, setPageLanguage } = catalog;

test('German texts with their placeholders filled', () => {
  setPageLanguage('de');
  assert.equal(pageText('tub'), 'Wanne');
  assert.equal(pageText('lines'), 'Zeile 1\n„Zeile“ 2');
  assert.equal(pageText('step', { step: 3, v1: '214,60' }), 'Schritt 3: Wanne 1 214,60 ml');
  assert.equal(pageText('step', { step: 3 }), 'Schritt 3: Wanne 1 {v1} ml', 'a value left out shows');
  assert.equal(pageText('step', { step: 3, v1: '{step}', constructor: 1 }), 'Schritt 3: Wanne 1 {step} ml');
  assert.equal(pagePlural('decimals', 1, { decimals: 1 }), '1 Nachkommastelle');
  assert.equal(pagePlural('decimals', 0, { decimals: 0 }), '0 Nachkommastellen');
  assert.throws(() => pageText('no-such-key'), /No page text "no-such-key"/);
});

test('a translation, its gaps filled with German', () => {
  setPageLanguage('en');
  assert.equal(pageText('tub'), 'tub');
  assert.equal(pageText('untranslated'), 'Störung', 'left out of en.po');
  assert.equal(pageText('lines'), 'Zeile 1\n„Zeile“ 2', 'fuzzy in en.po');
  assert.equal(pagePlural('decimals', 1, { decimals: 1 }), 'one decimal');
  assert.equal(pagePlural('decimals', 2, { decimals: 2 }), '2 decimals');
  setPageLanguage('pl');
  assert.deepEqual([1, 2, 5, 12, 22, 25].map((n) => pagePlural('decimals', n, { decimals: n })),
    ['1 miejsce', '2 miejsca', '5 miejsc', '12 miejsc', '22 miejsca', '25 miejsc']);
  setPageLanguage('constructor');
  assert.equal(pageText('tub'), 'Wanne', 'a language without a catalog is German');
});
