// SPDX-License-Identifier: GPL-3.0-or-later
// Which views are shown and how they share the window: the inputs as a strip
// across the top, the others side by side in landscape and one above the
// other in portrait; a teacher shows one large or several together, as many
// as the window has room for.

import { TEXTS } from './texts.js';
import { untilDrawn } from './busy.js';

export const VIEWS = [
  { id: 'inputs', caption: 'Eingabe', key: '1' },
  { id: 'readouts', caption: 'Anzeigen', key: '2' },
  { id: 'scene', caption: 'Szene', key: '3' },
  { id: 'diagram', caption: 'Diagramm', key: '4' },
  { id: 'table', caption: 'Tabelle', key: '5' },
  { id: 'lesson', caption: 'Gleichgewicht', key: '6' },
  { id: 'flow', caption: 'Hin und zurück', key: '7' },
  { id: 'compare', caption: 'Vergleich', key: '8' },
];

export const DEFAULT_VIEWS = ['inputs', 'readouts'];

// The least room a view other than the inputs needs, in the page's text
// size: in a smaller cell its texts, never below 18 px, stand outside it.
const LEAST_CELL_EM = { width: 18, height: 11.5 };

const LETTERS = ['a', 'b', 'c', 'd', 'e', 'f', 'g'];

// Ways of sharing the window among the views other than the inputs, by
// their number and the window's shape, the preferred first: the next is
// taken when one leaves a view too small.
function arrangements(count, landscape) {
  const grid = (columns, rows) => ({ columns, rows: rows.map((r) => r.split('')) });
  switch (count) {
    case 0: return [{ columns: 1, rows: [] }];
    case 1: return [grid(1, ['a'])];
    case 2: return landscape ? [grid(2, ['ab']), grid(1, ['a', 'b'])] : [grid(1, ['a', 'b']), grid(2, ['ab'])];
    case 3: return landscape ? [grid(2, ['ab', 'ac']), grid(3, ['abc'])] : [grid(1, ['a', 'b', 'c']), grid(2, ['ab', 'cc'])];
    case 4: return landscape ? [grid(2, ['ab', 'cd']), grid(4, ['abcd'])] : [grid(2, ['ab', 'cd'])];
    case 5: return landscape ? [grid(3, ['abc', 'ade'])] : [grid(2, ['ab', 'cd', 'ee'])];
    case 6: return landscape ? [grid(3, ['abc', 'def'])] : [grid(2, ['ab', 'cd', 'ef'])];
    default: return landscape ? [grid(4, ['abcd', 'efgg']), grid(3, ['abc', 'def', 'ggg'])] : [grid(2, ['ab', 'cd', 'ef', 'gg'])];
  }
}

function caption(id) {
  return VIEWS.find((v) => v.id === id).caption;
}

export class Layout {
  constructor(main, nav, onChange) {
    this.main = main;
    this.onChange = onChange;
    this.shown = new Set(DEFAULT_VIEWS);
    // Views a smaller window pushed out, the last to go at the end: they
    // come back, first the one shown longest, when it grows again.
    this.squeezed = [];
    this.buttons = new Map();
    for (const v of VIEWS) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = v.caption;
      b.dataset.view = v.id;
      b.setAttribute('aria-controls', 'view-' + v.id);
      b.setAttribute('aria-keyshortcuts', v.key);
      b.title = v.caption + ' zeigen oder verbergen (Taste ' + v.key + ', mit Umschalt nur diese Ansicht)';
      b.addEventListener('click', (event) => (event.shiftKey ? this.only(v.id) : this.toggle(v.id)));
      nav.appendChild(b);
      this.buttons.set(v.id, b);
    }
    this.note = document.createElement('p');
    this.note.id = 'layout-note';
    this.note.className = 'layout-note';
    this.note.setAttribute('role', 'status');
    this.note.hidden = true;
    main.appendChild(this.note);
    // The views' room changes with the window, and with the bars above and
    // below them when those take another line.
    new ResizeObserver(() => this.refit()).observe(main);
    this.apply();
    this.markFitted();
  }

  // The window's size the views were last fitted to, for the tests and
  // tools that change it: "1024x768".
  markFitted() {
    document.documentElement.dataset.fitted = window.innerWidth + 'x' + window.innerHeight;
  }

  // A view asked for that finds no room is refused, with a word why: the
  // teacher decides which other view gives way.
  toggle(id) {
    if (this.shown.has(id)) {
      if (this.shown.size === 1) return;
      this.shown.delete(id);
      this.apply();
      return;
    }
    this.squeezed = this.squeezed.filter((v) => v !== id);
    this.shown.add(id);
    if (this.apply()) return;
    this.shown.delete(id);
    this.apply();
    this.tell(TEXTS.viewRefused(caption(id)));
  }

  // A view that must be seen (the prediction is entered in one): the views
  // shown last give way to it.
  show(id) {
    if (this.shown.has(id)) return;
    this.squeezed = this.squeezed.filter((v) => v !== id);
    this.shown.add(id);
    const gone = this.makeRoom([id]);
    if (gone.length) this.tell(TEXTS.viewsMadeRoom(gone.map(caption), caption(id)));
  }

  only(id) {
    this.shown = new Set([id]);
    this.squeezed = [];
    this.apply();
  }

  // After the views' room changed; the note names the views it keeps out,
  // as the window may pass through several sizes on its way.
  refit() {
    this.markFitted();
    const before = this.squeezed.length;
    const gone = this.makeRoom([]);
    this.squeezed.push(...gone);
    if (!gone.length) this.bringBack();
    if (this.squeezed.length === before && !gone.length) return;
    if (this.squeezed.length) this.tell(TEXTS.viewsSqueezed(this.squeezed.map(caption)));
    else this.hideNote();
  }

  bringBack() {
    while (this.squeezed.length) {
      const back = this.squeezed[this.squeezed.length - 1];
      this.shown.add(back);
      if (!this.apply()) {
        this.shown.delete(back);
        this.apply();
        return;
      }
      this.squeezed.pop();
    }
  }

  // Hides the views shown last, but never those kept nor the inputs, until
  // the rest fit; says which went.
  makeRoom(kept) {
    const gone = [];
    while (!this.apply()) {
      const last = [...this.shown].reverse().find((v) => v !== 'inputs' && !kept.includes(v));
      if (!last) break;
      this.shown.delete(last);
      gone.push(last);
    }
    return gone;
  }

  tell(text) {
    this.note.textContent = text;
    this.note.hidden = false;
    clearTimeout(this.noteTimer);
    this.noteTimer = setTimeout(() => this.hideNote(), 6000);
  }

  hideNote() {
    clearTimeout(this.noteTimer);
    this.note.hidden = true;
  }

  // Lays the shown views out in the first arrangement that leaves each
  // enough room; says whether one did.
  apply() {
    // The views just shown draw when their box is first measured.
    untilDrawn();
    const landscape = window.innerWidth >= window.innerHeight;
    const others = VIEWS.map((v) => v.id).filter((id) => id !== 'inputs' && this.shown.has(id));
    let fits = true;
    for (const grid of arrangements(others.length, landscape)) {
      this.arrange(grid, others);
      fits = others.length < 2 || this.roomy(others);
      if (fits) break;
    }
    if (this.onChange) this.onChange();
    return fits;
  }

  // The inputs stay a strip across the top, above the others' grid.
  arrange(grid, others) {
    const rows = [];
    const sizes = [];
    if (this.shown.has('inputs')) {
      rows.push(Array(grid.columns).fill('inputs'));
      sizes.push('auto');
    }
    for (const r of grid.rows) {
      rows.push(r.length < grid.columns ? [...r, ...Array(grid.columns - r.length).fill(r[0])] : r);
      sizes.push('minmax(0, 1fr)');
    }
    this.main.style.gridTemplateAreas = rows.map((r) => '"' + r.join(' ') + '"').join(' ');
    this.main.style.gridTemplateRows = sizes.join(' ');
    this.main.style.gridTemplateColumns = 'repeat(' + grid.columns + ', minmax(0, 1fr))';
    for (const v of VIEWS) {
      const section = document.getElementById('view-' + v.id);
      const visible = this.shown.has(v.id);
      section.hidden = !visible;
      section.style.gridArea = v.id === 'inputs' ? 'inputs' : (visible ? LETTERS[others.indexOf(v.id)] : 'auto');
      this.buttons.get(v.id).setAttribute('aria-pressed', String(visible));
    }
  }

  roomy(others) {
    const em = parseFloat(getComputedStyle(document.documentElement).fontSize);
    return others.every((id) => {
      const r = document.getElementById('view-' + id).getBoundingClientRect();
      return r.width >= LEAST_CELL_EM.width * em - 0.5 && r.height >= LEAST_CELL_EM.height * em - 0.5;
    });
  }
}
