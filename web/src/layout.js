// SPDX-License-Identifier: GPL-3.0-or-later
// Which views are shown and how they share the window: the views without a
// least size (the inputs) as strips across the top, the others side by side
// in landscape and one above the other in portrait; a teacher shows one
// large or several together, as many as the window has room for. The views
// are those of the table (views/index.js), in its order.

import { TEXTS } from './texts.js';
import { label, onLanguageChange } from './catalog.js';
import { untilDrawn } from './busy.js';

export const DEFAULT_VIEWS = ['inputs', 'readouts'];

// The least room a view of the grid needs, in the page's text size: in a
// smaller cell its texts, never below 18 px, stand outside it.
export const LEAST_VIEW_EM = { width: 18, height: 11.5 };

// A chart's plot is never laid out lower than this, in px: lower, its two
// curves and their markers run together for a class at the back of a room.
export const LEAST_PLOT_PX = 200;

// The least room of a view that shows a chart (its `keeps`): the least
// view's width, and a plot of LEAST_PLOT_PX besides `textLines` text heights
// of its picture (axes, legend) and what the view shows around its picture.
export function chartRoom(section, textLines) {
  const svg = section.querySelector('svg.picture');
  const em = parseFloat(getComputedStyle(document.documentElement).fontSize);
  if (!svg) return { width: LEAST_VIEW_EM.width * em, height: LEAST_VIEW_EM.height * em };
  const f = parseFloat(getComputedStyle(svg).fontSize);
  return { width: LEAST_VIEW_EM.width * em, height: LEAST_PLOT_PX + textLines * f + besidePicture(section, svg) };
}

// The height a view's frame and its other content (heading, lists, zoom)
// take beside its picture. Added up from those, not read as the view's
// height less the picture's, since the views are measured while the grid
// is being laid out anew, when a view just shown may still be too low for
// its content.
function besidePicture(section, svg) {
  const style = getComputedStyle(section);
  const px = (value) => parseFloat(value) || 0;
  let height = px(style.paddingTop) + px(style.paddingBottom) + px(style.borderTopWidth) + px(style.borderBottomWidth);
  let inFlow = 0;
  for (const child of section.children) {
    if (child === svg) continue;
    const own = getComputedStyle(child);
    if (own.display === 'none' || own.position === 'absolute' || own.position === 'fixed') continue;
    height += child.getBoundingClientRect().height + px(own.marginTop) + px(own.marginBottom);
    inFlow += 1;
  }
  return height + inFlow * px(style.rowGap);
}

// The event a view sends up when its content beside its picture changes
// height, so that the layout measures the room the view keeps anew.
export const VIEW_ROOM_CHANGED = 'lumtaris-view-room';

// A grid's share of its room. Its least is each view's own least width or
// height (0 for a view that names none), so that a view which keeps a least
// room (`keeps` in its table entry: the scene, the diagram, the table)
// gets it and the views' room scrolls below it, rather than the view
// shrinking. A strip is as high as its content, also where the views' room
// scrolls.
const SHARE = 'minmax(auto, 1fr)';
const STRIP = 'max-content';

// A grid of `columns` columns whose rows name the view in each cell by its
// place among the shown ones: 'ab' is a row of the first and the second.
function letterGrid(columns, rows) {
  return { columns, rows: rows.map((r) => [...r].map((letter) => letter.charCodeAt(0) - 97)) };
}

// `count` views in rows of `columns`, row by row; the last row's views
// share its width, the last of them taking what is left.
function spreadGrid(count, columns) {
  const rows = [];
  for (let first = 0; first < count; first += columns) {
    const inRow = Math.min(columns, count - first);
    const width = Math.floor(columns / inRow);
    rows.push(Array.from({ length: columns }, (_, c) => first + Math.min(inRow - 1, Math.floor(c / width))));
  }
  return { columns, rows };
}

// Ways of sharing the window among `count` views of the grid, by the
// window's shape, the preferred first: the next is taken when one leaves a
// view too small. Every view is a rectangle of cells.
export function arrangements(count, landscape) {
  switch (count) {
    case 0: return [{ columns: 1, rows: [] }];
    case 1: return [letterGrid(1, ['a'])];
    case 2: return landscape ? [letterGrid(2, ['ab']), letterGrid(1, ['a', 'b'])] : [letterGrid(1, ['a', 'b']), letterGrid(2, ['ab'])];
    case 3: return landscape ? [letterGrid(2, ['ab', 'ac']), letterGrid(3, ['abc'])] : [letterGrid(1, ['a', 'b', 'c']), letterGrid(2, ['ab', 'cc'])];
    case 4: return landscape ? [letterGrid(2, ['ab', 'cd']), letterGrid(4, ['abcd'])] : [letterGrid(2, ['ab', 'cd'])];
    case 5: return landscape ? [letterGrid(3, ['abc', 'ade'])] : [letterGrid(2, ['ab', 'cd', 'ee'])];
    case 6: return landscape ? [letterGrid(3, ['abc', 'def'])] : [letterGrid(2, ['ab', 'cd', 'ef'])];
    case 7: return landscape ? [letterGrid(4, ['abcd', 'efgg']), letterGrid(3, ['abc', 'def', 'ggg'])] : [letterGrid(2, ['ab', 'cd', 'ef', 'gg'])];
    // More views than the table holds today: two or three rows across a
    // landscape window, two or three columns in a portrait one.
    default: return landscape
      ? [spreadGrid(count, Math.ceil(count / 2)), spreadGrid(count, Math.ceil(count / 3))]
      : [spreadGrid(count, 2), spreadGrid(count, 3)];
  }
}

// The grid's area of the view at `place` among the shown ones.
export function areaName(place) {
  return 'v' + place;
}

export class Layout {
  // `table` the views' table; `onChange(keys)` hears which are shown after
  // every change; `grids(cells, window)` may name grids made for a set of
  // views (a screen's), tried before the views' grid; `note` is where the
  // layout's words stand, in the page's flow so that they cover nothing.
  constructor(main, nav, table, onChange, { grids = () => [], note = main, shown = DEFAULT_VIEWS } = {}) {
    this.main = main;
    this.table = table;
    this.onChange = onChange;
    this.grids = grids;
    this.shown = new Set(shown);
    // Views a smaller window pushed out, the last to go at the end: they
    // come back, first the one shown longest, when it grows again.
    this.squeezed = [];
    this.buttons = new Map();
    for (const v of table) {
      const b = document.createElement('button');
      b.type = 'button';
      label(b, 'text', () => v.title);
      b.dataset.view = v.key;
      b.setAttribute('aria-controls', 'view-' + v.key);
      b.setAttribute('aria-keyshortcuts', v.shortcut);
      label(b, 'title', () => TEXTS.viewToggleHint(v.title, v.shortcut));
      b.addEventListener('click', (event) => (event.shiftKey ? this.only(v.key) : this.toggle(v.key)));
      nav.appendChild(b);
      this.buttons.set(v.key, b);
    }
    this.note = document.createElement('p');
    this.note.id = 'layout-note';
    this.note.className = 'layout-note';
    this.note.setAttribute('role', 'status');
    this.note.hidden = true;
    note.appendChild(this.note);
    // A note is about what was just done: in a language chosen since, it goes.
    onLanguageChange(() => this.hideNote());
    // The views' room changes with the window, and with the bars above and
    // below them when those take another line.
    new ResizeObserver(() => this.refit()).observe(main);
    // And with what a view shows beside its picture (Vergleich's list of
    // runs), which the room it keeps for its chart includes.
    main.addEventListener(VIEW_ROOM_CHANGED, () => this.refit());
    this.apply();
    this.markFitted();
    this.changed();
  }

  entry(key) {
    return this.table.find((v) => v.key === key);
  }

  title(key) {
    return this.entry(key).title;
  }

  // A strip across the top (the inputs) rather than a cell of the grid;
  // it never gives way to another view.
  isStrip(key) {
    return !this.entry(key).least;
  }

  // The window's size the views were last fitted to, for the tests and
  // tools that change it: "1024x768".
  markFitted() {
    document.documentElement.dataset.fitted = window.innerWidth + 'x' + window.innerHeight;
  }

  changed() {
    if (this.onChange) this.onChange(new Set(this.shown));
  }

  // A view asked for that finds no room is refused, with a word why: the
  // teacher decides which other view gives way. A change the teacher made
  // leaves an earlier word stale; its line gives its room back to the views.
  toggle(key) {
    if (this.shown.has(key)) {
      if (this.shown.size === 1) return;
      this.shown.delete(key);
      this.hideNote();
      this.apply();
      this.changed();
      return;
    }
    this.squeezed = this.squeezed.filter((v) => v !== key);
    this.shown.add(key);
    this.hideNote();
    if (!this.apply()) {
      this.shown.delete(key);
      this.apply();
      this.tell(TEXTS.viewRefused(this.title(key)));
    }
    this.changed();
  }

  // A view that must be seen (the prediction is entered in one): the views
  // shown last give way to it.
  show(key) {
    if (this.shown.has(key)) return;
    this.squeezed = this.squeezed.filter((v) => v !== key);
    this.shown.add(key);
    const gone = this.makeRoom([key]);
    if (gone.length) this.tell(TEXTS.viewsMadeRoom(gone.map((v) => this.title(v)), this.title(key)));
    this.changed();
  }

  // A screen's views, in place of those shown.
  showOnly(keys) {
    this.shown = new Set(keys);
    this.squeezed = [];
    this.hideNote();
    this.apply();
    this.changed();
  }

  only(key) {
    this.shown = new Set([key]);
    this.squeezed = [];
    this.hideNote();
    this.apply();
    this.changed();
  }

  // After the views' room changed; the note names the views it keeps out,
  // as the window may pass through several sizes on its way.
  refit() {
    this.markFitted();
    const before = this.squeezed.length;
    const gone = this.makeRoom([]);
    this.squeezed.push(...gone);
    // The note's line is room for the views coming back; it stands again
    // where none could.
    const noted = !this.note.hidden;
    if (!gone.length && this.squeezed.length) this.note.hidden = true;
    if (!gone.length) this.bringBack();
    this.changed();
    if (this.squeezed.length === before && !gone.length) {
      this.note.hidden = !noted;
      return;
    }
    if (this.squeezed.length) this.tell(TEXTS.viewsSqueezed(this.squeezed.map((v) => this.title(v))));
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

  // Hides the views shown last, but never those kept nor a strip, until
  // the rest fit; says which went.
  makeRoom(kept) {
    const gone = [];
    while (!this.apply()) {
      const last = [...this.shown].reverse().find((v) => !this.isStrip(v) && !kept.includes(v));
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
    const shown = this.table.map((v) => v.key).filter((key) => this.shown.has(key));
    const strips = shown.filter((key) => this.isStrip(key));
    const cells = shown.filter((key) => !this.isStrip(key));
    const made = this.grids(cells, { width: window.innerWidth, height: window.innerHeight });
    if (made.length) {
      // Made for these views at this size. A strip above them (the inputs)
      // can leave the grid's cells too small: then the general
      // arrangements below decide, as for any other set of views.
      this.arrangeNamed(made[0], strips);
      if (!strips.length || this.roomy(cells)) return true;
      delete this.main.dataset.grid;
    }
    delete this.main.dataset.grid;
    let fits = true;
    for (const grid of arrangements(cells.length, landscape)) {
      this.arrange(grid, strips, cells);
      fits = cells.length < 2 || this.roomy(cells);
      if (fits) break;
    }
    return fits;
  }

  // The strips across the top, each as high as it needs, above the grid.
  arrange(grid, strips, cells) {
    const rows = strips.map((key) => Array(grid.columns).fill(key));
    const sizes = strips.map(() => STRIP);
    for (const r of grid.rows) {
      rows.push(r.map(areaName));
      sizes.push(SHARE);
    }
    this.main.style.gridTemplateAreas = rows.map((r) => '"' + r.join(' ') + '"').join(' ');
    this.main.style.gridTemplateRows = sizes.join(' ');
    this.main.style.gridTemplateColumns = 'repeat(' + grid.columns + ', ' + SHARE + ')';
    for (const v of this.table) {
      const section = document.getElementById('view-' + v.key);
      const visible = this.shown.has(v.key);
      section.hidden = !visible;
      section.style.gridArea = !visible ? 'auto' : this.isStrip(v.key) ? v.key : areaName(cells.indexOf(v.key));
      this.keepRoom(v, section, visible);
      this.buttons.get(v.key).setAttribute('aria-pressed', String(visible));
    }
  }

  keepRoom(entry, section, visible) {
    const room = visible && entry.keeps ? entry.keeps(section) : null;
    section.style.minWidth = room ? room.width.toFixed(1) + 'px' : '';
    section.style.minHeight = room ? room.height.toFixed(1) + 'px' : '';
  }

  // A grid whose areas are named by the views' keys.
  arrangeNamed(grid, strips) {
    const columns = grid.rows[0].length;
    const rows = strips.map((key) => Array(columns).fill(key)).concat(grid.rows);
    const sizes = strips.map(() => STRIP).concat(grid.rowSizes ?? grid.rows.map(() => SHARE));
    this.main.dataset.grid = grid.name;
    this.main.style.gridTemplateAreas = rows.map((r) => '"' + r.join(' ') + '"').join(' ');
    this.main.style.gridTemplateRows = sizes.join(' ');
    this.main.style.gridTemplateColumns = grid.columns;
    for (const v of this.table) {
      const section = document.getElementById('view-' + v.key);
      const visible = this.shown.has(v.key);
      section.hidden = !visible;
      section.style.gridArea = visible ? v.key : 'auto';
      this.keepRoom(v, section, visible);
      this.buttons.get(v.key).setAttribute('aria-pressed', String(visible));
    }
  }

  // Each view at least its least room, and the views' room not scrolling
  // for the least rooms some keep.
  roomy(cells) {
    const em = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const { main } = this;
    if (main.scrollWidth > main.clientWidth + 1 || main.scrollHeight > main.clientHeight + 1) return false;
    return cells.every((key) => {
      const least = this.entry(key).least;
      const r = document.getElementById('view-' + key).getBoundingClientRect();
      return r.width >= least.width * em - 0.5 && r.height >= least.height * em - 0.5;
    });
  }
}
