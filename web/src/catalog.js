// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own texts come from its catalog (texts/page/*.po), which the
// build compiles into the module 'lumtaris-page-texts'. The texts modules
// are views of it: each text is looked up when it is read, so that a
// language chosen after the modules were loaded changes every text.

import { PAGE_CATALOGS, pageText, pagePlural, setPageLanguage } from 'lumtaris-page-texts';

export { pageText, pagePlural };

// The language of the page's texts when nothing chooses another.
export const FIRST_LANGUAGE = 'de';

// The tests' pseudo-language, never offered: the German texts about 40 %
// longer and marked, so that a page laid out for German shows what a longer
// language would do to it. It is made here from German by the rule of
// lumtaris-catalog pseudo (texts/Pseudo.h), which makes the desktop's,
// rather than compiled into the page, which would carry it to every user.
export const PSEUDO_LANGUAGE = 'qps';

const PSEUDO_GROWTH_PERCENT = 40;

// A line's words (its blanks around them stay outside) between "[" and "]",
// each word padded with "ẍ" by its length, 40 % more characters in all.
function pseudoLine(line) {
  const [, before, words, after] = /^( *)(.*?)( *)$/su.exec(line);
  if (words === '') return line;
  const characters = Array.from(words);
  const growth = Math.ceil(characters.length * PSEUDO_GROWTH_PERCENT / 100);
  const pads = Math.max(0, growth - 2);
  const letters = characters.filter((c) => c !== ' ').length;
  let out = '';
  let seen = 0;
  let given = 0;
  const padUpTo = (lettersSeen) => {
    const due = letters === 0 ? pads : Math.floor((pads * lettersSeen + letters - 1) / letters);
    for (; given < due; given += 1) out += 'ẍ';
  };
  characters.forEach((c, i) => {
    if (c === ' ' && i > 0 && characters[i - 1] !== ' ') padUpTo(seen);
    out += c;
    if (c !== ' ') seen += 1;
  });
  padUpTo(letters);
  return before + '[' + out + ']' + after;
}

// A German text in the pseudo-language, line by line; what follows a tab stays.
export function pseudoText(german) {
  const tab = german.indexOf('\t');
  const words = tab < 0 ? german : german.slice(0, tab);
  const lines = words.split(/([\n\r])/).map((part, i) => (i % 2 ? part : pseudoLine(part))).join('');
  return tab < 0 ? lines : lines + german.slice(tab);
}

// The number format stays German's: the pseudo-language lengthens texts.
function pseudoCatalog(german) {
  const texts = {};
  for (const [key, text] of Object.entries(german.texts)) {
    if (key.startsWith('number.') || key.startsWith('csv.')) texts[key] = text;
    else texts[key] = Array.isArray(text) ? text.map(pseudoText) : pseudoText(text);
  }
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
