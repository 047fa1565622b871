// SPDX-License-Identifier: GPL-3.0-or-later
// The page's screens, as a teaching simulation has them: each a play area
// with a control panel beside it. "Versuch" puts the experiment in the
// middle: the scene takes most of the window, the readouts stand in a
// column beside it (below it in portrait) and, from 1280 px wide, the
// diagram stands between them. The other screens are sets of views laid
// out as the views' grid lays out any set.

import { FRAME } from './texts.js';

// From this width the diagram has room beside the scene on "Versuch".
export const DIAGRAM_BESIDE_FROM = 1280;

// "Vergleich" gives the chart the whole width, so that the runs' toggles
// stand in a row or two and the chart keeps the height to be read.
export const SCREENS = [
  {
    key: 'versuch', get title() { return FRAME.screenVersuch; },
    views: ({ width }) => (width >= DIAGRAM_BESIDE_FROM ? ['readouts', 'scene', 'diagram'] : ['readouts', 'scene']),
  },
  { key: 'gleichgewicht', get title() { return FRAME.screenGleichgewicht; }, views: () => ['inputs', 'lesson', 'diagram'] },
  { key: 'vergleich', get title() { return FRAME.screenVergleich; }, views: () => ['inputs', 'compare'] },
];

export const FIRST_SCREEN = SCREENS[0].key;

export function screenOf(key) {
  return SCREENS.find((s) => s.key === key);
}

// The grids of "Versuch" for the views of the grid it shows (in the table's
// order); none for any other set, which the views' grid lays out. Each
// names its areas by view key, with the columns' and rows' sizes.
export function versuchGrids(cells, { width, height }) {
  const has = (keys) => cells.length === keys.length && keys.every((k) => cells.includes(k));
  if (width >= height) {
    if (has(['readouts', 'scene', 'diagram']) && width >= DIAGRAM_BESIDE_FROM) {
      return [{ name: 'versuch-wide', columns: 'minmax(auto, 2.7fr) minmax(auto, 1fr) var(--panel-width-wide)', rows: [['scene', 'diagram', 'readouts']] }];
    }
    if (has(['readouts', 'scene'])) {
      return [{ name: 'versuch-side', columns: 'minmax(auto, 1fr) var(--panel-width)', rows: [['scene', 'readouts']] }];
    }
    return [];
  }
  if (has(['readouts', 'scene'])) {
    return [{ name: 'versuch-below', columns: 'minmax(auto, 1fr)', rows: [['scene'], ['readouts']], rowSizes: ['minmax(auto, 1fr)', 'var(--panel-height)'] }];
  }
  if (has(['readouts', 'scene', 'diagram'])) {
    return [{ name: 'versuch-below', columns: 'minmax(auto, 1fr) minmax(auto, 1fr)', rows: [['scene', 'scene'], ['diagram', 'readouts']], rowSizes: ['minmax(auto, 1.4fr)', 'minmax(auto, 1fr)'] }];
  }
  return [];
}
