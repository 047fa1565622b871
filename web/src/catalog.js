// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own texts come from its catalog (texts/page/*.po), which the
// build compiles into the module 'lumtaris-page-texts'. The texts modules
// are views of it: each text is looked up when it is read, so that a
// language chosen after the modules were loaded changes every text.

import { PAGE_CATALOGS, pageText, pagePlural, setPageLanguage } from 'lumtaris-page-texts';

export { pageText, pagePlural };

// The language of the page's texts when nothing chooses another.
export const FIRST_LANGUAGE = 'de';

// A language for tests only, never offered: the German texts about 40 %
// longer and marked, so that a page laid out for German shows where a
// longer language would not fit, and a text left out of the catalog (no
// mark) stands out.
export const PSEUDO_LANGUAGE = 'qps';

const PSEUDO_LETTERS = {
  a: 'á', e: 'é', i: 'í', o: 'ó', u: 'ú', n: 'ñ', c: 'ç', y: 'ý', s: 'š', z: 'ž',
  A: 'Á', E: 'É', I: 'Í', O: 'Ó', U: 'Ú', N: 'Ñ', C: 'Ç', Y: 'Ý', S: 'Š', Z: 'Ž',
};

// One text in the pseudo-language: its letters accented outside the
// placeholders, padded by 40 % in words that may break, between ⟦ and ⟧.
// A text without letters (a separator, the quotation marks) stays as it is.
export function pseudoText(text) {
  if (!/\p{L}/u.test(text.replace(/\{[a-z][a-z0-9_]*\}/g, ''))) return text;
  const accented = text.split(/(\{\{|\}\}|\{[a-z][a-z0-9_]*\})/).map((part, i) =>
    (i % 2 ? part : part.replace(/[a-zA-Z]/g, (c) => PSEUDO_LETTERS[c] ?? c))).join('');
  const padding = Math.max(1, Math.round(Array.from(text).length * 0.4) - 3);
  const words = [];
  for (let left = padding; left > 0; left -= 6) words.push('ẋ'.repeat(Math.min(5, left)));
  return '⟦' + accented + ' ' + words.join(' ') + '⟧';
}

function pseudoCatalog(german) {
  const texts = {};
  for (const [key, text] of Object.entries(german.texts)) texts[key] = Array.isArray(text) ? text.map(pseudoText) : pseudoText(text);
  return { plural: german.plural, texts };
}

// The languages offered to the user: every catalog the build compiled, each
// named in itself (its text "language-name").
export function offeredLanguages() {
  return Object.keys(PAGE_CATALOGS).filter((code) => code !== PSEUDO_LANGUAGE)
    .map((code) => ({ code, name: PAGE_CATALOGS[code].texts['language-name'] }));
}

// The codes a link or the setting may name: the offered ones and the pseudo-language.
export function knownLanguages() {
  return [...offeredLanguages().map((l) => l.code), PSEUDO_LANGUAGE];
}

let language = FIRST_LANGUAGE;
const listeners = [];

export function pageLanguage() {
  return language;
}

// Chooses the language of every text looked up from now on ('de' for a code
// without a catalog) and tells each listener, which writes again what it
// wrote before. Returns the language chosen.
export function choosePageLanguage(code) {
  if (code === PSEUDO_LANGUAGE && !PAGE_CATALOGS[PSEUDO_LANGUAGE]) PAGE_CATALOGS[PSEUDO_LANGUAGE] = pseudoCatalog(PAGE_CATALOGS.de);
  language = knownLanguages().includes(code) ? code : FIRST_LANGUAGE;
  setPageLanguage(language);
  for (const listener of listeners) listener(language);
  return language;
}

export function onLanguageChange(listener) {
  listeners.push(listener);
}

// A text written once where its element is made (a button's caption, a
// label, an attribute), written again whenever the language changes; `name`
// is 'text' for the element's text, else an attribute. Only for elements
// made once: one drawn anew from the state gets its texts then.
export function label(element, name, text) {
  const write = () => {
    if (name === 'text') element.textContent = text();
    else element.setAttribute(name, text());
  };
  write();
  listeners.push(write);
  return element;
}

// The catalog's key of a texts module's property: "viewRefused" is
// "view-refused", "flowLegend1" "flow-legend1".
export function catalogKey(prefix, name) {
  return prefix + name.replace(/[A-Z]/g, (letter) => '-' + letter.toLowerCase());
}

// An object whose properties `names` read their texts from the catalog, under
// `prefix`, and which holds `rest` (texts with placeholders, as functions)
// beside them.
export function catalogTexts(prefix, names, rest = {}) {
  const texts = {};
  for (const name of names) {
    const key = catalogKey(prefix, name);
    Object.defineProperty(texts, name, { enumerable: true, get: () => pageText(key) });
  }
  // Copied as they are written, so that a getter among them stays one.
  return Object.defineProperties(texts, Object.getOwnPropertyDescriptors(rest));
}

// The items of a list in a sentence, with the language's separator between them.
export function listed(items) {
  return items.join(pageText('list-separator'));
}

// Names quoted as the language quotes them („Szene“), as a list.
export function quotedList(names) {
  return listed(names.map((name) => pageText('quoted-name', { name })));
}
