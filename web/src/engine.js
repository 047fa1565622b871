// SPDX-License-Identifier: GPL-3.0-or-later
// The one module that talks to the WebAssembly engine. Every number the page
// shows comes from it as text; the plain millilitres it hands over are only
// for scaling pictures.

export class Engine {
  constructor(module) {
    this.module = module;
  }

  text(pointer) {
    return this.module.UTF8ToString(pointer);
  }

  withText(call, text) {
    const m = this.module;
    const size = m.lengthBytesUTF8(text) + 1;
    const pointer = m._malloc(size);
    try {
      m.stringToUTF8(text, pointer, size);
      return this.text(call(pointer));
    } finally {
      m._free(pointer);
    }
  }

  // The language of the engine's texts and numbers ('en': a decimal point);
  // the code it now speaks, 'de' for one it has no catalog of. Texts the run
  // shows already change with its next phase or prepare().
  setLanguage(code) {
    return this.withText((p) => this.module._lt_set_language(p), code);
  }

  // A new run from the four parameters (whole ml and mm) and the decimals:
  // '' when it is laid out, else the message that refuses it.
  prepare({ v1, v2, rs1, rs2 }, decimals) {
    return this.text(this.module._lt_prepare(v1, v2, rs1, rs2, decimals));
  }

  // "Einzelschritt": '' or the message the click got instead of a phase.
  step() {
    return this.text(this.module._lt_step());
  }

  // Automatik_Bt: '' or the message; the timer follows state().timerEnabled.
  automatic() {
    return this.text(this.module._lt_automatic());
  }

  tick() {
    this.module._lt_tick();
  }

  // "Abbruch / Zurücksetzen" with the answer to its question.
  abort(confirmed) {
    this.module._lt_abort(confirmed ? 1 : 0);
  }

  // The interval one step up (+1) or down (-1).
  interval(direction) {
    this.module._lt_interval(direction);
  }

  runToEnd() {
    this.module._lt_run_to_end();
  }

  // "WEITERFÜHREN" by so many steps: '' or the message that refuses them.
  continueBy(steps) {
    return this.text(this.module._lt_continue(steps));
  }

  // { status, step, phase, planned, rows, v1Text, ..., v1, ..., display } (see
  // WebRun.cpp): display is the engine's record of all the run shows, its
  // texts as the desktop writes them (RunDisplay).
  state() {
    return JSON.parse(this.text(this.module._lt_state()));
  }

  // The fixed lists: { readyMadeSets, radii, continuationSteps,
  // preselectedSteps, defaults, bounds } (FixedLists.h).
  lists() {
    return JSON.parse(this.text(this.module._lt_lists()));
  }

  rowsFrom(index) {
    return JSON.parse(this.text(this.module._lt_rows(index)));
  }

  // The shown run's table, as lumtaris-tabelle prints it.
  tableCsv() {
    return this.text(this.module._lt_table());
  }

  volumeTypingFault(text) {
    return this.withText((p) => this.module._lt_volume_typing_fault(p), text);
  }

  // A volume's check when its input is left: { fault, keepText }, the
  // message ('' where it passes) and whether the desktop keeps the refused
  // text for the user to mend (one its whole-number conversion cannot read).
  volumeEntry(text) {
    return JSON.parse(this.withText((p) => this.module._lt_volume_entry(p), text));
  }

  // The disturbance dialog's amount as the desktop's spin box reads it:
  // { ml } (whole ml) or { fault } (the desktop's message).
  disturbanceAmount(text) {
    return JSON.parse(this.withText((p) => this.module._lt_disturbance_amount(p), text));
  }

  // The lesson tools' figures of the shown run, made by the engine
  // (web/engine/WebLesson.cpp): its name, K, Q, the predicted equilibrium
  // piece by piece, whether it can be disturbed and within which bounds.
  lesson() {
    return JSON.parse(this.text(this.module._lt_lesson()));
  }

  // What each pipette carried in the steps from table index `from` on.
  flowsFrom(from) {
    return JSON.parse(this.text(this.module._lt_flows(from)));
  }

  // The class's prediction { v1, v2, step } (null where it gave none) set
  // against the end of the shown run.
  predictionCheck({ v1, v2, step }) {
    const given = (v) => (v === null || v === undefined ? -1 : v);
    return JSON.parse(this.text(this.module._lt_prediction_check(given(v1), given(v2), given(step))));
  }

  // "Gleichgewicht stören" by the engine's rule (Disturbance.h): '' or the
  // message that refuses it.
  disturb(tub, ml) {
    return this.text(this.module._lt_disturb(tub, ml));
  }
}

// createLumtarisEngine comes with the embedded module (lumtaris-engine.js).
export async function loadEngine(factory) {
  return new Engine(await factory());
}
