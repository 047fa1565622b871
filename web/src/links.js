// SPDX-License-Identifier: GPL-3.0-or-later
// Links that open a lesson ready-made, such as
//   lumtaris.html#v1=500&v2=300&rs1=5&rs2=20&d=0&screen=versuch&projektor
// One table names the parameters; the bounds, the offered radii, the lists
// and the defaults are handed in (the engine's and the page's own), so that
// each is written once. A value the page cannot take falls back to its
// default with a note rather than stopping the page: a link typed on the
// board, cut short in a mail or edited by a curious student still opens.
// The notes are codes and values, worded by the page from its catalog.

// Longer links are ignored as a whole: a lesson's link is well under 200
// characters, and a cut-off long one could carry a cut-off value.
export const LINK_MAX_LENGTH = 1000;

// A note quotes at most this many characters of what was given.
const GIVEN_MAX = 40;

// What a note can say about a parameter of the link:
//   unknownParameter  the page has no parameter of that name
//   repeated          named again; the first value counts
//   empty             no value where one is needed
//   notWhole          not a whole number in the digits 0 to 9
//   outOfRange        a whole number outside the bounds
//   notOffered        not one of the values offered (radius, screen, speed, language)
//   flagValue         a value given to a parameter that takes none
//   badEscape         a broken %-escape
//   linkTooLong       the whole link ignored (parameter '')
export const LINK_NOTES = Object.freeze(['unknownParameter', 'repeated', 'empty', 'notWhole', 'outOfRange',
  'notOffered', 'flagValue', 'badEscape', 'linkTooLong']);

// The link's parameters in the order a built link names them: the name in
// the link, the key of the value (the inputs' names), its type and where its
// valid values come from in the lists handed to linkSchema.
export const LINK_PARAMETERS = Object.freeze([
  { name: 'v1', key: 'v1', type: 'whole', valid: 'volumes' },
  { name: 'v2', key: 'v2', type: 'whole', valid: 'volumes' },
  { name: 'rs1', key: 'rs1', type: 'offeredWhole', valid: 'radii' },
  { name: 'rs2', key: 'rs2', type: 'offeredWhole', valid: 'radii' },
  { name: 'd', key: 'decimals', type: 'whole', valid: 'decimals' },
  { name: 'screen', key: 'screen', type: 'choice', valid: 'screens' },
  { name: 'projektor', key: 'projektor', type: 'flag' },
  { name: 'speed', key: 'speed', type: 'choice', valid: 'speeds' },
  { name: 'lang', key: 'lang', type: 'choice', valid: 'languages' },
].map(Object.freeze));

// Only the ASCII letters: a wider case folding would let look-alikes such as
// the Kelvin sign stand for a "k".
function asciiLower(text) {
  return text.replace(/[A-Z]/g, (c) => c.toLowerCase());
}

// Decimal digits only, read as decimal whatever their leading zeros: no
// sign, blank, point, exponent, hexadecimal prefix or other script's digits.
function readWhole(text) {
  if (!/^[0-9]+$/.test(text)) return { code: 'notWhole' };
  return { value: Number(text) };
}

const READERS = {
  whole: ({ min, max }) => (text) => {
    const read = readWhole(text);
    if (read.code) return read;
    return read.value >= min && read.value <= max ? read : { code: 'outOfRange' };
  },
  offeredWhole: (offered) => (text) => {
    const read = readWhole(text);
    if (read.code) return read;
    return offered.includes(read.value) ? read : { code: 'notOffered' };
  },
  choice: (offered) => (text) => {
    const wanted = asciiLower(text);
    const found = offered.find((value) => asciiLower(value) === wanted);
    return found === undefined ? { code: 'notOffered' } : { value: found };
  },
};

function validValues(type, list) {
  if (type === 'offeredWhole') return list.map(Number);
  if (type === 'choice') return list.map(String);
  return { min: Number(list.min), max: Number(list.max) };
}

// The schema of the page's links: each parameter of LINK_PARAMETERS with
// its default and its valid values from
//   lists: { volumes: { min, max }, decimals: { min, max }, radii: [5, …],
//            screens: [names], speeds: [names], languages: [codes],
//            defaults: { v1, v2, rs1, rs2, decimals, screen, speed, lang } }
// (numbers may come as their texts). A flag's default is off.
export function linkSchema(lists) {
  return LINK_PARAMETERS.map((parameter) => {
    if (parameter.type === 'flag') {
      return Object.freeze({ ...parameter, fallback: false, read: (text) => (text === '' ? { value: true } : { code: 'flagValue' }) });
    }
    const valid = validValues(parameter.type, lists[parameter.valid]);
    const read = READERS[parameter.type](valid);
    const given = lists.defaults[parameter.key];
    const fallback = given === undefined ? { code: 'empty' } : read(String(given));
    if (fallback.code) throw new RangeError('link parameter ' + parameter.name + ': default ' + given + ' is not valid');
    return Object.freeze({ ...parameter, valid, fallback: fallback.value, read: (text) => (text === '' ? { code: 'empty' } : read(text)) });
  });
}

function shorten(text) {
  const characters = Array.from(text);
  return characters.length > GIVEN_MAX ? characters.slice(0, GIVEN_MAX).join('') + '…' : text;
}

// As a form's fields are written: '+' for a blank, %-escapes; null for a
// broken escape.
function decode(text) {
  try {
    return decodeURIComponent(text.replace(/\+/g, ' '));
  } catch (error) {
    if (error instanceof URIError) return null;
    throw error;
  }
}

function defaultsOf(schema) {
  const values = {};
  for (const entry of schema) values[entry.key] = entry.fallback;
  return values;
}

// The values a link (a location's hash, '#' or not) sets, with notes for
// what it could not set:
//   { values: { v1, v2, rs1, rs2, decimals, screen, projektor, speed, lang },
//     fromLink: [keys the link set, in the schema's order],
//     notes: [{ parameter, code, given, used }] }
// A note names the parameter as given, one of LINK_NOTES, what was given
// (cut to 40 characters) and the value in effect instead (null where there
// is none). Names are matched regardless of the case of their letters, as
// are the listed values; empty pieces ('&&') are passed over.
export function parseLink(hash, schema) {
  const values = defaultsOf(schema);
  const notes = [];
  const set = new Set();
  let text = String(hash ?? '');
  if (text.startsWith('#')) text = text.slice(1);
  if (text.length > LINK_MAX_LENGTH) {
    notes.push({ parameter: '', code: 'linkTooLong', given: shorten(text), used: null });
    return { values, fromLink: [], notes };
  }
  const byName = new Map(schema.map((entry) => [entry.name, entry]));
  const seen = new Set();
  for (const piece of text.split('&')) {
    if (piece === '') continue;
    const equals = piece.indexOf('=');
    const rawName = equals < 0 ? piece : piece.slice(0, equals);
    const rawValue = equals < 0 ? '' : piece.slice(equals + 1);
    const name = decode(rawName);
    if (name === null) {
      notes.push({ parameter: shorten(rawName), code: 'badEscape', given: shorten(rawValue), used: null });
      continue;
    }
    const entry = byName.get(asciiLower(name));
    if (!entry) {
      notes.push({ parameter: shorten(name), code: 'unknownParameter', given: shorten(rawValue), used: null });
      continue;
    }
    const value = decode(rawValue);
    if (seen.has(entry)) {
      notes.push({ parameter: entry.name, code: 'repeated', given: shorten(value ?? rawValue), used: values[entry.key] });
      continue;
    }
    seen.add(entry);
    const read = value === null ? { code: 'badEscape' } : entry.read(value);
    if (read.code) {
      notes.push({ parameter: entry.name, code: read.code, given: shorten(value ?? rawValue), used: entry.fallback });
      continue;
    }
    values[entry.key] = read.value;
    set.add(entry.key);
  }
  return { values, fromLink: schema.map((entry) => entry.key).filter((key) => set.has(key)), notes };
}

// The link of the values set now: '#' and what differs from the defaults,
// in the schema's order ('' when nothing does). A value the schema would
// not take is the page's fault and throws, rather than a link that opens
// something else.
export function buildLink(values, schema) {
  const parts = [];
  for (const entry of schema) {
    const value = values[entry.key];
    if (value === undefined) continue;
    if (entry.type === 'flag') {
      if (typeof value !== 'boolean') throw new RangeError('link parameter ' + entry.name + ': ' + value + ' is no flag');
      if (value) parts.push(entry.name);
      continue;
    }
    const read = entry.read(String(value));
    if (read.code) throw new RangeError('link parameter ' + entry.name + ': ' + value + ' (' + read.code + ')');
    if (read.value !== entry.fallback) parts.push(entry.name + '=' + encodeURIComponent(String(read.value)));
  }
  return parts.length ? '#' + parts.join('&') : '';
}
