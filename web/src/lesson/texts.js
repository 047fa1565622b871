// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the lesson tools, from the page catalog (texts/page/de.po,
// the keys "lesson.…"): the equilibrium's figures, the disturbance (the
// desktop's dialog "Störung des Gleichgewichts"), the prediction, the two
// small charts, the announcements and the handout.

import { catalogTexts, listed, pagePlural, pageText } from '../catalog.js';

const text = (key, values) => pageText('lesson.' + key, values);

export const LESSON = catalogTexts('lesson.', [
  // Views
  'lessonView', 'toolsLabel', 'flowView', 'compareView',
  // Figures
  'kLabel', 'qLabel', 'forecastLabel', 'forecastV1', 'forecastV2', 'forecastHidden', 'qHint',
  'solution', 'solutionHint',
  // The desktop's disturbance dialog
  'disturb', 'disturbTitle', 'disturbTub', 'disturbAmount', 'disturbExplanation', 'disturbZero',
  'disturbOk', 'disturbCancel',
  // Prediction
  'predictMode', 'predictTitle', 'predictIntro', 'predictV1', 'predictV2', 'predictStep',
  'predictEnter', 'predictChange', 'predictFirst', 'predictNothing', 'predictWaiting',
  'predictAgainTitle', 'predictAgainIntro', 'predictAgainNothing', 'predictAgainFirst', 'predictDirection',
  'predictNextIntro', 'resultTitle', 'reachedTruth',
  // The check
  'checkClose', 'checkReopen', 'partFirst', 'verdictVolumeExact', 'verdictStepExact', 'verdictDirectionRight', 'verdictDirectionWrong',
  'directionRight', 'directionWrong',
  // Charts
  'flowTitle', 'flowLegend1', 'flowLegend2', 'flowYAxis', 'compareTitle', 'compareEmpty', 'compareHint',
  // Keys shown on the page
  'keysTitle',
  // Handout
  'print', 'printHint', 'handoutTitle', 'handoutParameters', 'handoutDiagram', 'handoutTable',
  'handoutK', 'handoutPrediction', 'handoutNoPrediction', 'handoutMine', 'handoutLegend',
  'handoutName', 'handoutClass', 'handoutDate', 'handoutTasks', 'handoutTaskPredict', 'handoutTaskObserve',
  'handoutTaskExplain', 'handoutTaskDisturb', 'handoutTaskCompare',
], {
  disturbTubChoice: (tub) => text('disturb-tub-choice', { tub }),
  disturbTooMuch: (tub, held) => text('disturb-too-much', { tub, held }),
  disturbRange: (min, max) => text('disturb-range', { min, max }),
  disturbancesUsedUp: (max) => text('disturbances-used-up', { max }),
  disturbanceMark: (what) => text('disturbance-mark', { what }),
  poured: (ml) => text('poured', { ml }),
  removed: (ml) => text('removed', { ml }),
  predictVolumeFault: (max) => text('predict-volume-fault', { max }),
  predictStepFault: (min, max) => text('predict-step-fault', { min, max }),
  predictHeld: (parts) => text('predict-held', { parts: listed(parts) }),
  heldStep: (step) => text('held-step', { step }),
  // Which way V1 goes: 'up', 'down' or 'same'.
  get direction() {
    return { up: text('direction.up'), down: text('direction.down'), same: text('direction.same') };
  },
  partAfter: (n) => text('part-after', { n }),
  verdictVolume: (ml) => text('verdict-volume', { ml }),
  verdictVolumes: (v1, v2) => text('verdict-volumes', { v1, v2 }),
  verdictStepEarly: (n) => pagePlural('lesson.verdict-step-early', n, { n }),
  verdictStepLate: (n) => pagePlural('lesson.verdict-step-late', n, { n }),
  verdictLine: (parts) => listed(parts),
  // The result's table: its first column holds the rows' names.
  get resultHead() {
    return ['', text('result-head.prediction'), text('result-head.result'), text('result-head.deviation')];
  },
  get resultRows() {
    return {
      v1: text('result-rows.v1'), v2: text('result-rows.v2'), step: text('result-rows.step'),
      direction: text('result-rows.direction'),
    };
  },
  trueEquilibrium: (v1, v2) => text('true-equilibrium', { v1, v2 }),
  stoppedShort: (before, end, decimals, v1, v2, t1, t2) =>
    pagePlural('lesson.stopped-short', decimals, { before, end, decimals, v1, v2, t1, t2 }),
  // Live announcements
  announceStep: (step, v1, v2) => text('announce-step', { step, v1, v2 }),
  announceEquilibrium: (step, v1, v2) => text('announce-equilibrium', { step, v1, v2 }),
  announceNoEquilibrium: (step, v1, v2) => text('announce-no-equilibrium', { step, v1, v2 }),
  announceBlock: (step) => text('announce-block', { step }),
  announceDisturbance: (what, v1, v2) => text('announce-disturbance', { what, v1, v2 }),
  // `views` the views' keys, "1–8".
  keys: (views) => [
    ['E', text('keys.single-step')], ['A', text('keys.automatic')], ['Z', text('keys.abort')],
    ['W', text('keys.continue')], ['S', text('keys.disturb')], ['V', text('keys.predict')],
    [views, text('keys.views')], ['F', text('keys.full-screen')],
  ],
  handoutStart: (v1, v2) => text('handout-start', { v1, v2 }),
  handoutRadii: (rs1, rs2) => text('handout-radii', { rs1, rs2 }),
  handoutCheckRow: (row, prediction, result, deviation) => text('handout-check-row', { row, prediction, result, deviation }),
  handoutEnd: (step, v1, v2) => text('handout-end', { step, v1, v2 }),
  handoutMineLines: 2,
});
