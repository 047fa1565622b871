// SPDX-License-Identifier: GPL-3.0-or-later
// The page's language: the browser's languages, the setting and the link
// weighed against each other, and the tests' pseudo-language made by the
// rule that makes the desktop's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { PAGE_CATALOGS } from 'lumtaris-page-texts';
import { choosePageLanguage, pseudoText, offeredLanguages, PSEUDO_LANGUAGE } from '../../src/catalog.js';
import { browserLanguage, startLanguage } from '../../src/frame/settings.js';

test('the browser\'s first language the page has a catalog of, else German', () => {
  const cases = [
    [['en-GB', 'en'], 'en'], [['EN'], 'en'], [['de-AT', 'en'], 'de'], [['fr-FR', 'en-US'], 'en'],
    [['fr'], 'de'], [[], 'de'], [undefined, 'de'], [['qps'], 'de'],
  ];
  for (const [preferred, expected] of cases) assert.equal(browserLanguage(preferred), expected, String(preferred));
});

test('a link\'s language before the setting, the setting before the browser', () => {
  const noLink = { values: { lang: 'de' }, fromLink: [], notes: [] };
  const cases = [
    ['English link on a German browser', { values: { lang: 'en' }, fromLink: ['lang'], notes: [] }, null, ['de-DE'], 'en'],
    ['German link over an English setting', { values: { lang: 'de' }, fromLink: ['lang'], notes: [] }, 'en', ['en'], 'de'],
    ['a code without a catalog is German, as its note says',
      { values: { lang: 'de' }, fromLink: [], notes: [{ parameter: 'lang', code: 'notOffered', given: 'fr', used: 'de' }] }, 'en', ['en'], 'de'],
    ['the setting over the browser', noLink, 'en', ['de-DE'], 'en'],
    ['the pseudo-language as a developer set it', noLink, 'qps', ['de-DE'], 'qps'],
    ['a setting the page no longer knows', noLink, 'xx', ['en-GB'], 'en'],
    ['nothing chosen', noLink, null, ['de-CH'], 'de'],
  ];
  for (const [name, link, remembered, preferred, expected] of cases)
    assert.equal(startLanguage({ link, remembered, preferred }), expected, name);
});

test('the setting offers each catalog but the pseudo-language, named in itself', () => {
  assert.deepEqual(offeredLanguages(), [{ code: 'de', name: 'Deutsch' }, { code: 'en', name: 'English' }]);
});

// The msgstr of each entry of a .po file by its msgctxt (a list for plural forms).
function poTexts(po) {
  const texts = {};
  const unquote = (lines) => lines.match(/"((?:[^"\\]|\\.)*)"/g).map((q) => JSON.parse(q)).join('');
  for (const entry of po.split(/\n\n+/)) {
    const key = /^msgctxt "(.*)"$/m.exec(entry);
    if (!key) continue;
    const forms = [...entry.matchAll(/^msgstr(?:\[\d\])? ((?:".*"\n?)+)/gm)].map((m) => unquote(m[1]));
    texts[key[1]] = /^msgstr\[/m.test(entry) ? forms : forms[0];
  }
  return texts;
}

test('the pseudo-language is the one lumtaris-catalog pseudo makes of the page catalog', async () => {
  const expected = poTexts(await readFile(process.env.LUMTARIS_PAGE_PSEUDO, 'utf8'));
  try {
    choosePageLanguage(PSEUDO_LANGUAGE);
    assert.deepEqual(PAGE_CATALOGS[PSEUDO_LANGUAGE].texts, expected);
  } finally {
    choosePageLanguage('de');
  }
  // 23 characters and 10 more: the marks and 8 pads by the words' lengths.
  assert.equal(pseudoText('Schritt {step}: Wanne 1'), '[Schrittẍẍẍ {step}:ẍẍẍ Wanneẍẍ 1]');
});
