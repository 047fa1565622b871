// SPDX-License-Identifier: GPL-3.0-or-later
// Which views are shown and how they share the window: the inputs as a strip
// across the top, the others side by side in landscape and one above the
// other in portrait; a teacher shows one large or several together.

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

// Grid areas for the views other than the inputs, by their number and the
// window's shape.
function areas(count, landscape) {
  switch (count) {
    case 0: return { columns: 1, rows: [] };
    case 1: return { columns: 1, rows: [['a']] };
    case 2: return landscape ? { columns: 2, rows: [['a', 'b']] } : { columns: 1, rows: [['a'], ['b']] };
    case 3: return landscape ? { columns: 2, rows: [['a', 'b'], ['a', 'c']] } : { columns: 1, rows: [['a'], ['b'], ['c']] };
    case 4: return { columns: 2, rows: [['a', 'b'], ['c', 'd']] };
    case 5: return landscape ? { columns: 3, rows: [['a', 'b', 'c'], ['a', 'd', 'e']] } : { columns: 2, rows: [['a', 'b'], ['c', 'd'], ['e', 'e']] };
    case 6: return landscape ? { columns: 3, rows: [['a', 'b', 'c'], ['d', 'e', 'f']] } : { columns: 2, rows: [['a', 'b'], ['c', 'd'], ['e', 'f']] };
    default: return landscape ? { columns: 4, rows: [['a', 'b', 'c', 'd'], ['e', 'f', 'g', 'g']] } : { columns: 2, rows: [['a', 'b'], ['c', 'd'], ['e', 'f'], ['g', 'g']] };
  }
}

export class Layout {
  constructor(main, nav, onChange) {
    this.main = main;
    this.onChange = onChange;
    this.shown = new Set(DEFAULT_VIEWS);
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
    window.addEventListener('resize', () => this.apply());
    this.apply();
  }

  toggle(id) {
    if (this.shown.has(id)) {
      if (this.shown.size === 1) return;
      this.shown.delete(id);
    } else {
      this.shown.add(id);
    }
    this.apply();
  }

  only(id) {
    this.shown = new Set([id]);
    this.apply();
  }

  // With all five shown, the inputs stay a strip above a 2 x 2 grid.
  apply() {
    const landscape = window.innerWidth >= window.innerHeight;
    const others = VIEWS.map((v) => v.id).filter((id) => id !== 'inputs' && this.shown.has(id));
    const grid = areas(others.length, landscape);
    const letters = ['a', 'b', 'c', 'd', 'e', 'f', 'g'];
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
      section.style.gridArea = v.id === 'inputs' ? 'inputs' : (visible ? letters[others.indexOf(v.id)] : 'auto');
      this.buttons.get(v.id).setAttribute('aria-pressed', String(visible));
    }
    if (this.onChange) this.onChange();
  }
}
