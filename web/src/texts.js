// SPDX-License-Identifier: GPL-3.0-or-later
// The page's texts in one place. Where the desktop program says the same
// thing, its text is taken as it is, blanks included.

function quoted(names) {
  return names.map((n) => '„' + n + '“').join(', ');
}

export const TEXTS = {
  title: 'Lumtaris im Browser',
  heading: 'Lumtaris',
  tub1: 'Wanne 1',
  tub2: 'Wanne 2',
  pipette1: 'Stechheber 1',
  pipette2: 'Stechheber 2',
  v1Input: 'V1 (Volumen Wanne 1):',
  v2Input: 'V2 (Volumen Wanne 2):',
  rs1Input: 'Radius Stechheber 1:',
  rs2Input: 'Radius Stechheber 2:',
  volumeHint: 'Zahlenwert zwischen 0 und 1000 eingeben.',
  radiusHint: 'Auf Pfeil klicken und Wert auswählen.',
  decimals: 'Nachkommastellen',
  parameterSets: 'Grundtypen',
  plannedSteps: 'Schritte bis Gleichgewicht',
  currentPhase: 'momentaner Prozessschritt',
  stepNo: 'Schritt-Nr.',
  // Buttons of the run, as on the desktop.
  singleStep: 'Einzelschritt',
  abort: 'Abbruch / Zurücksetzen',
  abortQuestion: 'Simulationsdurchlauf wirklich abbrechen ?',
  yes: 'Ja',
  no: 'Nein',
  ok: 'OK',
  information: 'Information',
  confirm: 'Bestätigen',
  continueRun: 'Weiterführen',
  continueSteps: 'Anzahl der weiteren Schritte auswählen.',
  intervalDown: 'Intervall kürzer',
  intervalUp: 'Intervall länger',
  saveCsv: 'Tabelle als CSV',
  saveCsvHint: 'Tabelle als CSV-Datei speichern.',
  fullScreen: 'Vollbild',
  leaveFullScreen: 'Vollbild beenden',
  views: 'Ansichten',
  // The views: the toggle's title, the section's heading.
  inputsView: 'Eingabe',
  inputsHeading: 'Grunddaten-Eingabe',
  readoutsView: 'Anzeigen',
  readoutsHeading: 'Anzeigen',
  sceneView: 'Szene',
  sceneHeading: 'Lumtaris-Simulation',
  diagramView: 'Diagramm',
  diagramHeading: 'Diagramm',
  tableView: 'Tabelle',
  tableHeading: 'Tabelle',
  viewToggleHint: (title, key) => title + ' zeigen oder verbergen (Taste ' + key + ', mit Umschalt nur diese Ansicht)',
  // When the window has no room for every view asked for.
  viewRefused: (name) => 'Kein Platz für „' + name + '“: das Fenster ist zu klein. Zuerst eine andere Ansicht schließen oder das Fenster vergrößern.',
  viewsSqueezed: (names) => 'Das Fenster ist zu klein für alle Ansichten: ' + quoted(names) + ' ausgeblendet, bis wieder Platz ist.',
  viewsMadeRoom: (names, name) => quoted(names) + ' ausgeblendet, damit „' + name + '“ Platz hat.',
  // The phase readout.
  phase: {
    1: '  Eintauchen',
    2: ' Nach Anheben',
    3: ' Nach Umfüllen',
    equilibrium: ' GG erreicht !',
    start: 'Startsituation',
    noEquilibrium: ' kein GG !',
  },
  parameterQuery: 'Parameter ?',
  // The scene's captions of each phase.
  scenePhase: {
    1: 'Eintauchen',
    2: 'Nach Anheben und Vertauschen',
    3: 'Nach Umfüllen',
    start: 'Startsituation',
  },
  radius: (mm) => 'Radius = ' + mm + ' mm',
  // The diagram.
  diagramV1: 'V1 (Wanne 1)',
  diagramV2: 'V2 (Wanne 2)',
  diagramXAxis: 'Schritt-Nr.',
  diagramYAxis: 'Volumen in ml',
  diagramPicture: 'Diagramm: V1 und V2 über den Schritten',
  equilibriumBanner: 'Gleichgewicht erreicht ',
  noEquilibriumBanner: (step) => 'kein Gleichgewicht bis Schritt ' + step,
  // The table's head is the calculator's CSV header.
  tableCaption: 'Werte aller Schritte',
};

// The five ready-made parameter sets of the desktop's setup dialog.
export const PARAMETER_SETS = [
  { caption: 'konvergierend', v1: '1000', v2: '0', rs1: '20', rs2: '25' },
  { caption: 'zusammenlaufend', v1: '1000', v2: '0', rs1: '20', rs2: '20' },
  { caption: 'kreuzend', v1: '1000', v2: '0', rs1: '20', rs2: '10' },
  { caption: 'oszillierend', v1: '1000', v2: '0', rs1: '50', rs2: '50' },
  { caption: 'divergierend', v1: '500', v2: '300', rs1: '5', rs2: '20' },
];

// The radius list of the desktop's combo boxes, in mm.
export const RADII = ['5', '10', '15', '20', '25', '30', '35', '40', '45', '50'];

// The continuation dialog's list of further steps; "5" first chosen.
export const CONTINUE_CHOICES = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '15', '20',
  '25', '30', '40', '50', '100'];
export const CONTINUE_DEFAULT = '5';

// The start parameters: the desktop's defaults.
export const DEFAULTS = { v1: '1000', v2: '0', rs1: '50', rs2: '45', decimals: '2' };
