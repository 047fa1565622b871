// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the page alone shows, from the page catalog (texts/page/de.po,
// the keys without a prefix); where the desktop says the same thing, the
// catalog holds its text as it is. What the engine hands over (the readouts,
// the phase texts, the banner, the scene's titles, the abort question, the
// ready-made sets, the radius and continuation lists, the defaults and the
// bounds, the volume checks' messages) is not here.

import { catalogTexts, pagePlural, pageText, quotedList } from './catalog.js';

export const TEXTS = catalogTexts('', [
  'title', 'heading', 'tub1', 'tub2', 'pipette1', 'pipette2',
  'v1Input', 'v2Input', 'rs1Input', 'rs2Input', 'radiusHint', 'decimals', 'parameterSets',
  'plannedSteps', 'currentPhase', 'stepNo',
  // Buttons of the run, as on the desktop.
  'singleStep', 'abort', 'yes', 'no', 'ok', 'information', 'confirm', 'continueRun', 'continueSteps',
  'intervalDown', 'intervalUp', 'saveCsv', 'saveCsvHint', 'fullScreen', 'leaveFullScreen', 'views',
  // The views: the toggle's title, the section's heading.
  'inputsView', 'inputsHeading', 'readoutsView', 'readoutsHeading', 'sceneView', 'sceneHeading',
  'diagramView', 'diagramHeading', 'tableView', 'tableHeading',
  // The diagram.
  'diagramV1', 'diagramV2', 'diagramXAxis', 'diagramYAxis', 'diagramPicture',
  // The table's head is the calculator's CSV header.
  'tableCaption', 'tableStep', 'scenePicture', 'runBar',
  // An end where the rounded volumes stopped changing short of the true equilibrium.
  'equilibriumRounded', 'bannerRounded',
  // The second download, and the page's description for search engines.
  'saveCsvExcel', 'saveCsvExcelHint', 'description',
  // The disturbance dialog's faults of the amount's text.
  'disturbDecimals', 'disturbEmpty', 'disturbNotWhole',
  // A part of the steps shown in the diagram and in "Vergleich"; the runs shown there.
  'zoomLabel', 'zoomAll', 'compareRuns',
], {
  volumeHint: ([lowest, highest]) => pageText('volume-hint', { lowest, highest }),
  viewToggleHint: (title, key) => pageText('view-toggle-hint', { title, key }),
  // When the window has no room for every view asked for.
  viewRefused: (name) => pageText('view-refused', { name }),
  viewsSqueezed: (names) => pageText('views-squeezed', { names: quotedList(names) }),
  viewsMadeRoom: (names, name) => pageText('views-made-room', { names: quotedList(names), name }),
  // The scene's captions of each pipette, at every phase.
  radius: (mm) => pageText('radius', { mm }),
  zoomFirst: (steps) => pageText('zoom-first', { steps }),
  // Below the table: its rows are rounded to `decimals` places.
  tableRounded: (decimals) => pagePlural('table-rounded', decimals, { decimals }),
  // Beside "Q = K" at an end short of the true equilibrium.
  roundedEnd: (decimals, q, k, v1, v2) => pagePlural('rounded-end', decimals, { decimals, q, k, v1, v2 }),
});
