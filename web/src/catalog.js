// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own texts come from its catalog (texts/page/*.po), which the
// build compiles into the module 'lumtaris-page-texts'. The texts modules
// are views of it: each text is looked up when it is read, so that a
// language chosen after the modules were loaded changes every text.

import { pageText, pagePlural } from 'lumtaris-page-texts';

export { pageText, pagePlural };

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
