// SPDX-License-Identifier: GPL-3.0-or-later
// "Ausschnitt": a list beside a chart that shows every step or only the
// first ones, so that a run of a dozen steps beside one of two hundred, or
// the first steps of any run, can be read.

import { TEXTS } from './texts.js';

// The first steps a class looks at most often.
export const FIRST_STEPS = [10, 20, 50];

// A labelled list in `parent`; `changed()` after every choice. Its `steps`
// is 0 for every step, else the last step to show; `showTexts()` writes its
// texts in the page's language (when its view is drawn anew).
export function zoomControl(parent, id, changed) {
  const box = document.createElement('div');
  box.className = 'zoom field inline';
  const name = document.createElement('label');
  name.htmlFor = id;
  const list = document.createElement('select');
  list.id = id;
  for (const steps of [0, ...FIRST_STEPS]) {
    const option = document.createElement('option');
    option.value = String(steps);
    list.appendChild(option);
  }
  list.addEventListener('change', changed);
  box.append(name, list);
  parent.appendChild(box);
  const showTexts = () => {
    name.textContent = TEXTS.zoomLabel;
    for (const option of list.options) {
      const steps = parseInt(option.value, 10);
      option.textContent = steps ? TEXTS.zoomFirst(steps) : TEXTS.zoomAll;
    }
  };
  showTexts();
  return {
    element: box,
    showTexts,
    get steps() {
      return parseInt(list.value, 10);
    },
  };
}

// The last step of an axis that would end at `lastStep`, zoomed in to the
// first `steps` (0: all of them).
export function zoomedLastStep(lastStep, steps) {
  return steps ? Math.min(lastStep, steps) : lastStep;
}

// The points up to the axis's end (every step has its point, so a line
// reaches the end of a zoomed axis).
export function pointsUpTo(points, lastStep) {
  const after = points.findIndex((p) => p.step > lastStep);
  return after < 0 ? points : points.slice(0, after);
}
