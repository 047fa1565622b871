// SPDX-License-Identifier: GPL-3.0-or-later
// Run control of the page: clicks, keys and the automatic timer go to the
// run engine's handlers, and every view is handed the state after each of
// them. The rules of a run (its start, its end, the step bound, the
// continuation, the interval's steps) are all the engine's; the page only
// asks its questions before the engine needs the answers.

import { TEXTS } from './texts.js';
import { showMessage, askQuestion, dialogOpen } from './dialogs.js';
import { untilDrawn } from './busy.js';

const ENDED = new Set(['equilibrium', 'noEquilibrium', 'blockDone']);

export class RunController {
  constructor(engine, inputs, views, controls) {
    this.engine = engine;
    this.inputs = inputs;
    this.views = views;
    this.controls = controls;
    this.timer = 0;
    this.rowCount = 0;
    this.layout = -1;
    this.state = null;
  }

  // Lays out a new run from the inputs.
  async prepare() {
    const message = this.engine.prepare(this.inputs.parameters(), this.inputs.decimalPlaces());
    this.publish();
    if (message) await showMessage(message);
  }

  // A volume input that still holds a refused text stops a step request,
  // as the desktop keeps the focus in it.
  async inputsAccepted() {
    if (dialogOpen()) return false;
    if (this.gate && !this.gate()) return false;
    const pending = this.inputs.pendingFault();
    if (pending) {
      await this.inputs.refuse(pending.input, pending.fault);
      return false;
    }
    return true;
  }

  async singleStep() {
    if (!(await this.inputsAccepted())) return;
    await this.answer(this.engine.step());
  }

  async toggleAutomatic() {
    if (!this.state.timerEnabled && !(await this.inputsAccepted())) return;
    await this.answer(this.engine.automatic());
  }

  // After every call of the engine: the views, the timer, and a message the
  // call may have brought.
  async answer(message) {
    this.publish();
    if (message) await showMessage(message);
  }

  // The page's timer runs while the engine's is enabled, one tick per
  // interval; a question holds it.
  followTimer() {
    if (!this.state.timerEnabled) {
      if (this.timer) clearTimeout(this.timer);
      this.timer = 0;
      return;
    }
    if (this.timer) return;
    this.timer = setTimeout(() => {
      this.timer = 0;
      if (dialogOpen()) {
        this.followTimer();
        return;
      }
      this.engine.tick();
      this.publish();
    }, this.state.interval);
  }

  changeInterval(direction) {
    this.engine.interval(direction);
    document.documentElement.style.setProperty('--phase-duration',
      Math.min(600, Math.round(this.engine.state().interval * 0.7)) + 'ms');
    this.publish();
  }

  // "Abbruch / Zurücksetzen": the question first; no tick comes while it is open.
  async abort() {
    if (!this.state.abortEnabled || dialogOpen()) return;
    const confirmed = await askQuestion(TEXTS.abortQuestion);
    this.engine.abort(confirmed);
    this.publish();
  }

  async continueBy(steps) {
    if (!ENDED.has(this.state.status) || dialogOpen()) return;
    await this.answer(this.engine.continueBy(steps));
  }

  publish() {
    untilDrawn();
    const state = this.engine.state();
    this.state = state;
    if (state.layout !== this.layout || state.rows < this.rowCount) {
      // The run has been laid out anew: every view starts again.
      this.layout = state.layout;
      const rows = this.engine.rowsFrom(0);
      this.rowCount = rows.length;
      for (const view of Object.values(this.views)) view.reset(state, rows);
    } else {
      const rows = state.rows > this.rowCount ? this.engine.rowsFrom(this.rowCount) : [];
      this.rowCount = state.rows;
      for (const view of Object.values(this.views)) view.update(state, rows);
    }
    this.inputs.setLocked(!state.inputsEnabled);
    this.controls.show({
      caption: state.automatikCaption,
      automaticOn: state.timerEnabled,
      abortEnabled: state.abortEnabled,
      continueEnabled: ENDED.has(state.status),
    });
    this.followTimer();
  }

  csv() {
    return this.engine.tableCsv();
  }
}
