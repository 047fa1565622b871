// SPDX-License-Identifier: GPL-3.0-or-later
// Settings for the room: the projector mode, the automatic run's speed by
// name, the page's language, and the links that open a lesson ready-made
// (links.js reads and writes them; the bounds, radii and defaults are the
// engine's lists).

import { linkSchema } from '../links.js';
import { FIRST_LANGUAGE, knownLanguages, offeredLanguages } from '../catalog.js';
import { FRAME } from './texts.js';
import { SCREENS, FIRST_SCREEN } from './screens.js';

// The automatic run's interval for each speed, in ms: slow enough at
// "langsam" to talk through each phase, the engine's own start at "normal",
// at "schnell" a run of 100 steps in half a minute whose phases still show.
export const SPEEDS = [
  { key: 'langsam', ms: 1000 },
  { key: 'normal', ms: null },
  { key: 'schnell', ms: 100 },
];

export const FIRST_SPEED = 'normal';

// What links.js's schema needs, from the engine's lists and the page's own.
export function linkLists(lists) {
  const range = ([min, max]) => ({ min, max });
  return {
    volumes: range(lists.bounds.volumeMl),
    decimals: range(lists.bounds.decimals),
    radii: lists.radii,
    screens: SCREENS.map((s) => s.key),
    speeds: SPEEDS.map((s) => s.key),
    languages: knownLanguages(),
    defaults: { ...lists.defaults, screen: FIRST_SCREEN, speed: FIRST_SPEED, lang: FIRST_LANGUAGE },
  };
}

export function makeLinkSchema(lists) {
  return linkSchema(linkLists(lists));
}

// A note of parseLink in the page's words.
export function linkNoteText({ parameter, code, given, used }) {
  if (code === 'unknownParameter' || (code === 'badEscape' && used === null)) return FRAME.linkNoteUnknown(parameter);
  if (code === 'repeated') return FRAME.linkNoteRepeated(parameter);
  if (code === 'linkTooLong') return FRAME.linkNoteTooLong;
  // A flag's value has none in its place: the flag stays off.
  if (used === null || typeof used === 'boolean') return FRAME.linkNoteDropped(parameter, given);
  return FRAME.linkNote(parameter, given, used);
}

// The interval of a speed: "normal" is the interval the engine starts with.
export function speedInterval(key, startMs) {
  const speed = SPEEDS.find((s) => s.key === key);
  return speed.ms ?? startMs;
}

// The speed an interval is, or '' for one set by hand.
export function speedOf(intervalMs, startMs) {
  const speed = SPEEDS.find((s) => (s.ms ?? startMs) === intervalMs);
  return speed ? speed.key : '';
}

// The projector mode: one mark on the page; the style sheet's custom
// properties do the rest (style.css, "Projektor").
export function setProjector(on) {
  if (on) document.documentElement.dataset.projektor = '';
  else delete document.documentElement.dataset.projektor;
}

export function projectorOn() {
  return 'projektor' in document.documentElement.dataset;
}

// Where the language chosen in the settings is remembered in the browser.
export const LANGUAGE_STORAGE_KEY = 'lumtaris.language';

// The first of the browser's languages (navigator.languages, 'en-GB' or
// 'en') the page has a catalog of, else German.
export function browserLanguage(preferred) {
  const offered = offeredLanguages().map((l) => l.code);
  for (const tag of preferred ?? []) {
    const code = String(tag).toLowerCase().split('-')[0];
    if (offered.includes(code)) return code;
  }
  return FIRST_LANGUAGE;
}

// The language the page starts in: a link's, else the one chosen in the
// settings before, else the browser's.
export function startLanguage({ link, remembered, preferred }) {
  if (link.fromLink.includes('lang') || link.notes.some((n) => n.parameter === 'lang')) return link.values.lang;
  if (knownLanguages().includes(remembered)) return remembered;
  return browserLanguage(preferred);
}

// The language remembered by the settings; none where the browser keeps no
// storage for a page from file:// or in a private window.
export function rememberedLanguage() {
  try {
    return localStorage.getItem(LANGUAGE_STORAGE_KEY);
  } catch {
    return null;
  }
}

export function rememberLanguage(code) {
  try {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, code);
  } catch {
    // Chosen for this visit alone.
  }
}
