// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson tools' part of the engine: K, Q, the predicted equilibrium,
// what the pipettes carried and the check of a prediction, all made by the
// engine (web/engine/WebLesson.cpp); the page only shows them.

export function lessonFigures(engine) {
  return JSON.parse(engine.text(engine.module._lt_lesson()));
}

// What each pipette carried in the steps from table index `from` on.
export function flowsFrom(engine, from) {
  return JSON.parse(engine.text(engine.module._lt_flows(from)));
}

// The class's prediction { v1, v2, step } (null where it gave none) set
// against the end of the shown run.
export function predictionCheck(engine, prediction) {
  const given = (v) => (v === null || v === undefined ? -1 : v);
  return JSON.parse(engine.text(engine.module._lt_prediction_check(
    given(prediction.v1), given(prediction.v2), given(prediction.step))));
}

// "Gleichgewicht stören": the rule is the engine's (Disturbance.h); '' or
// the message that refuses it.
export function disturb(engine, tub, ml) {
  return engine.text(engine.module._lt_disturb(tub, ml));
}
