// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the page, made from their table (views/index.js): each gets
// its section in the grid, and after each call of the engine the views that
// are shown get the page's one new state. A hidden view is drawn from the
// state as it stands when it is shown again.

import { label } from './catalog.js';

function section(view) {
  const s = document.createElement('section');
  s.className = 'view view-' + view.key;
  s.id = 'view-' + view.key;
  s.dataset.view = view.key;
  s.hidden = true;
  s.setAttribute('aria-labelledby', 'heading-' + view.key);
  const h = document.createElement('h2');
  h.id = 'heading-' + view.key;
  h.className = view.headingShown ? view.key + '-heading' : 'visually-hidden';
  label(h, 'text', () => view.heading);
  s.appendChild(h);
  return s;
}

export class ViewSet {
  // `page` is what the views are made with: the actions they may ask for.
  constructor(main, table, page) {
    this.table = table;
    this.views = new Map();
    this.shown = new Set();
    this.state = null;
    for (const entry of table) {
      const s = section(entry);
      main.appendChild(s);
      this.views.set(entry.key, entry.create(s, page));
    }
  }

  get(key) {
    return this.views.get(key);
  }

  // After a call of the engine.
  update(state, change) {
    this.state = state;
    for (const key of this.shown) this.views.get(key).update(state, change);
  }

  // Every view, shown or hidden: what the page may show has changed.
  updateAll(state, change) {
    this.state = state;
    for (const view of this.views.values()) view.update(state, change);
  }

  // The layout's shown views; those that come into sight catch up.
  show(keys) {
    const appearing = [...keys].filter((key) => !this.shown.has(key));
    this.shown = new Set(keys);
    if (!this.state) return;
    const change = { layout: false, since: this.state.rows.length, redraw: true };
    for (const key of appearing) this.views.get(key).update(this.state, change);
  }
}
