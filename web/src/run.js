// SPDX-License-Identifier: GPL-3.0-or-later
// Run control of the page: clicks, keys and the automatic timer go to the
// run engine's handlers, and after each of them the page's state is read
// once and handed on: to what follows every change (the announcements, the
// worksheet, the run's buttons) and to the views that are shown. The rules
// of a run (its start, its end, the step bound, the continuation, the
// interval's steps) are all the engine's; the page only asks its questions
// before the engine needs the answers.

import { showMessage, askQuestion, dialogOpen } from './dialogs.js';
import { untilDrawn } from './busy.js';
import { ENDED } from './state.js';
import { Pace } from './pace.js';

export class RunController {
  // `state` the page's state (state.js), `views` the views (viewset.js),
  // `inputs` the inputs view, whose values a run is laid out from.
  constructor(engine, state, views, controls) {
    this.engine = engine;
    this.state = state;
    this.views = views;
    this.inputs = views.get('inputs');
    this.controls = controls;
    this.pace = new Pace({
      now: () => performance.now(),
      setTimeout: (callback, delay) => setTimeout(callback, delay),
      clearTimeout: (handle) => clearTimeout(handle),
    });
    // Each called with the page's state and what changed, after every call.
    this.listeners = [];
    // A check that may stop a step request (the prediction mode's).
    this.gate = null;
  }

  get run() {
    return this.state.current.run;
  }

  // Lays out a new run from the inputs; returns the message that refuses
  // it, or ''. `quiet` while the inputs are being typed: their view shows
  // the message, and the next step request brings it as a message.
  async prepare({ quiet = false } = {}) {
    const message = this.engine.prepare(this.inputs.parameters(), this.inputs.decimalPlaces());
    this.publish();
    if (message && !quiet) await showMessage(message);
    return message;
  }

  // A volume input that still holds a refused text stops a step request,
  // as the desktop keeps the focus in it.
  async inputsAccepted() {
    if (dialogOpen()) return false;
    if (this.gate && !this.gate()) return false;
    const pending = this.inputs.pendingFault();
    if (pending) {
      await this.inputs.refuse(pending.input, pending.entry);
      return false;
    }
    return true;
  }

  async singleStep() {
    if (!(await this.inputsAccepted())) return;
    await this.answer(this.engine.step());
  }

  async toggleAutomatic() {
    if (!this.run.timerEnabled && !(await this.inputsAccepted())) return;
    await this.answer(this.engine.automatic());
  }

  // After every call of the engine: the views, the timer, and a message the
  // call may have brought.
  async answer(message) {
    this.publish();
    if (message) await showMessage(message);
  }

  // The page's timer runs while the engine's is enabled, one tick per
  // interval, each due an interval after the one before (pace.js); a
  // question holds it.
  followTimer() {
    if (!this.run.timerEnabled) {
      this.pace.stop();
      return;
    }
    this.pace.next(this.run.interval, () => {
      if (dialogOpen()) {
        this.followTimer();
        return;
      }
      this.engine.tick();
      this.publish();
    });
  }

  changeInterval(direction) {
    this.engine.interval(direction);
    this.publish();
  }

  // "Abbruch / Zurücksetzen": the question first; no tick comes while it is open.
  async abort() {
    if (!this.run.display.buttons.abortEnabled || dialogOpen()) return;
    const confirmed = await askQuestion(this.run.display.abortQuestion);
    this.engine.abort(confirmed);
    this.publish();
  }

  async continueBy(steps) {
    if (!ENDED.has(this.run.status) || dialogOpen()) return;
    await this.answer(this.engine.continueBy(steps));
  }

  // "Gleichgewicht stören" by the engine's rule: '' or the message that
  // refuses it. The scene shows what was poured as it happens.
  disturb(tub, ml) {
    const fault = this.engine.disturb(tub, ml);
    if (!fault) this.publish({ pour: { tub, ml } });
    return fault;
  }

  // The page's state read anew and handed on; `options.redraw` has every
  // view drawn again, hidden ones too (the prediction mode changed what the
  // page may show), `options.pour` a disturbance just poured.
  publish(options = {}) {
    untilDrawn();
    const change = this.state.read(options);
    for (const listener of this.listeners) listener(this.state.current, change);
    // A listener may have had the state read again (a new run makes the
    // prediction mode forget the last prediction).
    const page = this.state.current;
    if (options.redraw) this.views.updateAll(page, change);
    else this.views.update(page, change);
    const run = page.run;
    this.controls.show({
      caption: run.display.buttons.automatikCaption,
      automaticOn: run.timerEnabled,
      abortEnabled: run.display.buttons.abortEnabled,
      continueEnabled: ENDED.has(run.status),
    });
    this.followTimer();
  }

  csv() {
    return this.engine.tableCsv();
  }
}
