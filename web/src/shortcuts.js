// SPDX-License-Identifier: GPL-3.0-or-later
// When a key is one of the page's shortcuts: never with Ctrl, Alt or Meta,
// never while a dialog waits for its answer, and never while the user types
// into a field. A field the run locks while it has the focus loses it to the
// page, though the user may go on typing: it holds the keys until the user
// leaves it (Escape, Tab or a click elsewhere) or the run frees it again.

import { dialogOpen } from './dialogs.js';

const NOT_TYPED = new Set(['button', 'checkbox', 'color', 'file', 'image', 'radio', 'range', 'reset', 'submit']);

let held = null;

export function isTextField(element) {
  if (element instanceof HTMLInputElement) return !NOT_TYPED.has(element.type);
  return element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement ||
    (element instanceof HTMLElement && element.isContentEditable);
}

// `field` had the focus when the run locked it.
export function holdKeysFor(field) {
  held = field;
}

// The run freed `field`: it gets its focus back if it still held the keys.
export function releaseKeys(field) {
  if (held !== field) return;
  held = null;
  field.focus();
}

function leave() {
  held = null;
}

// Escape leaves a field as Tab does, so that the keys act again; in a
// dialog Escape stays the dialog's.
function leaveOnEscape(event) {
  if (event.key !== 'Escape' || dialogOpen()) return;
  if (held) {
    leave();
    event.preventDefault();
  } else if (isTextField(event.target) && !(event.target instanceof HTMLSelectElement)) {
    event.target.blur();
    event.preventDefault();
  }
}

document.addEventListener('keydown', (event) => {
  if (event.key === 'Tab') leave();
  else leaveOnEscape(event);
}, true);
document.addEventListener('pointerdown', leave, true);

export function isShortcut(event) {
  if (event.ctrlKey || event.metaKey || event.altKey || dialogOpen()) return false;
  return !held && !isTextField(event.target);
}
