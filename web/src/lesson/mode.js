// SPDX-License-Identifier: GPL-3.0-or-later
// "Vorhersage": whether the class predicts first, and its prediction. While
// the mode is on and nothing is predicted, what would give the answer away
// (the planned step count, the predicted equilibrium's lines and figures)
// is kept out of the page altogether, not merely made invisible.

export class PredictMode {
  constructor() {
    this.on = false;
    this.prediction = null; // { v1, v2, step }, null where none was given
    this.listeners = [];
  }

  // True while the answer is to stay out of the page.
  get hiding() {
    return this.on && !this.prediction;
  }

  onChange(listener) {
    this.listeners.push(listener);
  }

  changed() {
    for (const l of this.listeners) l(this);
  }

  setOn(on) {
    this.on = on;
    this.prediction = null;
    this.changed();
  }

  enter(prediction) {
    this.prediction = prediction;
    this.changed();
  }

  // A new run asks for a new prediction.
  forget() {
    if (!this.prediction) return;
    this.prediction = null;
    this.changed();
  }
}
