// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the lesson tools: the equilibrium's figures, the
// disturbance (the desktop's dialog "Störung des Gleichgewichts"), the
// prediction, the two small charts, the announcements and the handout.

export const LESSON = {
  // Views
  lessonView: 'Gleichgewicht',
  toolsLabel: 'Werkzeuge für den Unterricht',
  flowView: 'Hin und zurück',
  compareView: 'Vergleich',
  // Figures
  kLabel: 'K = (RS1/RS2)²',
  qLabel: 'Q = V2/V1',
  forecastLabel: 'Vorhergesagtes Gleichgewicht',
  forecastV1: 'V1∞',
  forecastV2: 'V2∞',
  forecastHidden: 'erscheint nach der Vorhersage',
  qHint: 'Im Gleichgewicht ist Q = K: beide Stechheber tragen gleich viel.',
  // The desktop's disturbance dialog
  disturb: 'Gleichgewicht stören',
  disturbTitle: 'Störung des Gleichgewichts',
  disturbTub: 'Wanne',
  disturbAmount: 'Menge:',
  disturbExplanation: 'Die Menge kommt im Gleichgewicht in die Wanne; negativ wird entnommen.',
  disturbZero: 'Nichts zu gießen ist keine Störung: bitte eine Menge ungleich 0 wählen.',
  disturbTooMuch: (tub, held) => 'Aus Wanne ' + tub + ' können höchstens ' + held + ' ml entnommen werden.',
  disturbRange: (min, max) => 'Die Menge muss zwischen ' + min + ' und ' + max + ' ml liegen.',
  disturbancesUsedUp: (max) => 'Höchstens ' + max + ' Störungen je Versuch: dieser Versuch hat sie alle. Für eine weitere Störung den Versuch neu starten.',
  disturbOk: 'OK',
  disturbCancel: 'Abbrechen',
  disturbanceMark: (what) => 'Störung: ' + what,
  poured: (ml) => '+' + ml + ' ml',
  removed: (ml) => '−' + ml + ' ml',
  // Prediction
  predictMode: 'Vorhersage',
  predictTitle: 'Vorhersage der Klasse',
  predictIntro: 'Was zeigen die Wannen am Ende, und bei welchem Schritt ist Schluss? Tragt die Endvolumen, den Schritt oder beides ein.',
  predictV1: 'V1 am Ende (ml)',
  predictV2: 'V2 am Ende (ml)',
  predictStep: 'Schritt des Gleichgewichts',
  predictEnter: 'Vorhersage festhalten',
  predictChange: 'Vorhersage ändern',
  predictFirst: 'Im Modus „Vorhersage“ bitte zuerst die Vorhersage eintragen: die Endvolumen, den Schritt oder beides.',
  predictNothing: 'Bitte mindestens einen Wert eintragen: die Endvolumen, den Schritt oder beides.',
  predictVolumeFault: (max) => 'Volumen bitte als ganze Zahl zwischen 0 und ' + max + ' ml eintragen.',
  predictStepFault: (max) => 'Den Schritt bitte als ganze Zahl zwischen 1 und ' + max + ' eintragen.',
  predictHeld: (parts) => 'Unsere Vorhersage: ' + parts.join(', '),
  predictWaiting: 'Die Vorhersage steht. Jetzt den Versuch laufen lassen!',
  resultTitle: 'Vorhersage und Ergebnis',
  resultHead: ['', 'Vorhersage', 'Ergebnis', 'Abweichung'],
  resultRows: { v1: 'V1 (ml)', v2: 'V2 (ml)', step: 'Schritt' },
  trueEquilibrium: (v1, v2) => 'Wahres Gleichgewicht: V1∞ = ' + v1 + ' ml, V2∞ = ' + v2 + ' ml.',
  stoppedShort: (before, end, decimals, v1, v2, t1, t2) =>
    'Die auf ' + decimals + ' Nachkommastelle' + (decimals === 1 ? '' : 'n') +
    ' gerundeten Volumen änderten sich von Schritt ' + before + ' zu Schritt ' + end +
    ' nicht mehr, deshalb hält der Versuch bei ' + v1 + ' / ' + v2 +
    ' ml an, bevor er das wahre Gleichgewicht ' + t1 + ' / ' + t2 + ' ml erreicht.',
  reachedTruth: 'Der Versuch endet beim wahren Gleichgewicht, so genau wie die Volumen gerundet sind.',
  // Charts
  flowTitle: 'Was die Stechheber je Schritt tragen',
  flowLegend1: 'VS1: Wanne 1 → Wanne 2',
  flowLegend2: 'VS2: Wanne 2 → Wanne 1',
  flowYAxis: 'ml je Schritt',
  compareTitle: 'Vergleich der letzten Läufe',
  compareEmpty: 'Noch kein Lauf: jeder gestartete Lauf erscheint hier.',
  compareHint: 'Durchgezogen V1, gestrichelt V2',
  // Live announcements
  announceStep: (step, v1, v2) => 'Schritt ' + step + ': Wanne 1 ' + v1 + ' ml, Wanne 2 ' + v2 + ' ml',
  announceEquilibrium: (step, v1, v2) => 'Gleichgewicht erreicht bei Schritt ' + step + ': Wanne 1 ' + v1 + ' ml, Wanne 2 ' + v2 + ' ml',
  announceNoEquilibrium: (step, v1, v2) => 'Kein Gleichgewicht bis Schritt ' + step + ': Wanne 1 ' + v1 + ' ml, Wanne 2 ' + v2 + ' ml',
  announceBlock: (step) => 'Weiterführung beendet bei Schritt ' + step,
  announceDisturbance: (what, v1, v2) => 'Störung: ' + what + '. Wanne 1 ' + v1 + ' ml, Wanne 2 ' + v2 + ' ml',
  // Keys shown on the page
  keysTitle: 'Tasten',
  // `views` the views' keys, "1–8".
  keys: (views) => [['E', 'Einzelschritt'], ['A', 'Automatik / Stopp'], ['Z', 'Abbruch'], ['W', 'Weiterführen'], ['S', 'Stören'], ['V', 'Vorhersage'], [views, 'Ansichten'], ['F', 'Vollbild']],
  // Handout
  print: 'Arbeitsblatt',
  printHint: 'Arbeitsblatt drucken (A4): Versuch, Diagramm, Tabelle, K und die Vorhersage',
  handoutTitle: 'Lumtaris – Arbeitsblatt: Dynamisches Gleichgewicht',
  handoutParameters: 'Versuch',
  handoutDiagram: 'Diagramm',
  handoutTable: 'Tabelle',
  handoutK: 'Gleichgewichtskonstante',
  handoutPrediction: 'Vorhersage der Klasse',
  handoutNoPrediction: 'Keine Vorhersage eingetragen.',
  handoutMine: 'Meine Vorhersage: …',
  handoutMineLines: 3,
  handoutLegend: 'V1 (Wanne 1): durchgezogen, schwarz · V2 (Wanne 2): gestrichelt, grau',
};
