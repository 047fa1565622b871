// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the page alone shows, in one place; where the desktop says the
// same thing, its text is taken as it is. What the engine hands over (the
// readouts, the phase texts, the banner, the scene's titles, the abort
// question, the ready-made sets, the radius and continuation lists, the
// defaults and the bounds, the volume checks' messages) is not here.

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
  volumeHint: ([min, max]) => 'Zahlenwert zwischen ' + min + ' und ' + max + ' eingeben.',
  radiusHint: 'Auf Pfeil klicken und Wert auswählen.',
  decimals: 'Nachkommastellen',
  parameterSets: 'Grundtypen',
  plannedSteps: 'Schritte bis Gleichgewicht',
  currentPhase: 'momentaner Prozessschritt',
  stepNo: 'Schritt-Nr.',
  // Buttons of the run, as on the desktop.
  singleStep: 'Einzelschritt',
  abort: 'Abbruch / Zurücksetzen',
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
  // The scene's captions of each pipette, at every phase.
  radius: (mm) => 'Radius = ' + mm + ' mm',
  // The diagram.
  diagramV1: 'V1 (Wanne 1)',
  diagramV2: 'V2 (Wanne 2)',
  diagramXAxis: 'Schritt-Nr.',
  diagramYAxis: 'Volumen in ml',
  diagramPicture: 'Diagramm: V1 und V2 über den Schritten',
  // The table's head is the calculator's CSV header.
  tableCaption: 'Werte aller Schritte',
};
