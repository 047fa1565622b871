// SPDX-License-Identifier: GPL-3.0-or-later
// An end that is an equilibrium only as far as the volumes are rounded: at
// few decimals the rounded volumes stop changing (the engine's end rule)
// before they reach the true equilibrium, and Q is not K there. The page
// says so wherever it would say "Gleichgewicht erreicht".

import { TEXTS } from './texts.js';

export function endsRounded({ run, lesson }) {
  return run.status === 'equilibrium' && lesson.stoppedShort;
}

// Why Q is not K at such an end, with the true V1∞, V2∞ (the engine's
// prediction by the law of mass action); '' at any other time.
export function roundedEndSentence(page) {
  if (!endsRounded(page)) return '';
  const { run, lesson } = page;
  const truth = lesson.forecast[lesson.forecast.length - 1];
  return TEXTS.roundedEnd(run.decimals, lesson.q, lesson.k, truth.v1Text, truth.v2Text);
}
