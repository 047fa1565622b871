// SPDX-License-Identifier: GPL-3.0-or-later
// Run control of the page: turns clicks, keys and the automatic timer into
// the engine's phases and hands every view the state after each one. The
// rules of a run (its end, the step bound, the continuation) are the
// engine's; this module only decides when to ask for them.

import { TEXTS, INTERVAL_MIN, INTERVAL_MAX, intervalStep } from './texts.js';
import { showMessage, askQuestion, dialogOpen } from './dialogs.js';

const ENDED = new Set(['equilibrium', 'noEquilibrium', 'blockDone']);

export class RunController {
  constructor(engine, inputs, views, controls, interval) {
    this.engine = engine;
    this.inputs = inputs;
    this.views = views;
    this.controls = controls;
    this.interval = interval;
    this.timer = 0;
    this.rowCount = 0;
    this.refusal = '';
    this.state = null;
  }

  get automaticOn() {
    return this.timer !== 0;
  }

  // Lays out a new run from the inputs; a refusal keeps the last run shown
  // and answers every step request with the same message until a parameter
  // changes.
  async prepare() {
    this.stopAutomatic();
    const fault = this.engine.prepare(this.inputs.parameters(), this.inputs.decimalPlaces());
    this.refusal = fault;
    if (fault) {
      this.views.readouts.showParameterQuery();
      this.showControls();
      await showMessage(fault);
      return false;
    }
    this.publish(true);
    return true;
  }

  // The step buttons' own check, as on the desktop: a refused parameter set
  // or a volume input still holding a refused text stops the click.
  async mayStep() {
    if (dialogOpen()) return false;
    const pending = this.inputs.pendingFault();
    if (pending) {
      await this.inputs.refuse(pending.input, pending.fault);
      return false;
    }
    if (this.refusal) {
      await showMessage(this.refusal);
      return false;
    }
    return true;
  }

  async singleStep() {
    if (!(await this.mayStep())) return;
    this.advance();
  }

  advance() {
    const fresh = !this.state || this.state.status !== 'running';
    this.engine.step();
    this.publish(fresh);
    if (ENDED.has(this.state.status)) this.stopAutomatic();
  }

  async toggleAutomatic() {
    if (this.automaticOn) {
      this.stopAutomatic();
      return;
    }
    if (!(await this.mayStep())) return;
    this.startAutomatic();
  }

  startAutomatic() {
    // The first phase comes at once; the timer paces the rest.
    this.advance();
    if (!ENDED.has(this.state.status)) this.scheduleTick();
  }

  scheduleTick() {
    const tick = () => {
      this.timer = 0;
      if (dialogOpen()) {
        this.scheduleTick();
        return;
      }
      this.advance();
      if (!ENDED.has(this.state.status)) this.scheduleTick();
      else this.showControls();
    };
    this.timer = setTimeout(tick, this.interval);
    this.showControls();
  }

  stopAutomatic() {
    if (this.timer) clearTimeout(this.timer);
    this.timer = 0;
    this.showControls();
  }

  changeInterval(direction) {
    const step = intervalStep(direction > 0 ? this.interval : this.interval - 1);
    this.interval = Math.max(INTERVAL_MIN, Math.min(INTERVAL_MAX, this.interval + direction * step));
    document.documentElement.style.setProperty('--phase-duration', Math.min(600, Math.round(this.interval * 0.7)) + 'ms');
    this.showControls();
  }

  // "Abbruch / Zurücksetzen": asked first; the automatic run holds while
  // the question is open and goes on after "Nein".
  async abort() {
    if (!this.state || this.state.status !== 'running') return;
    const wasOn = this.automaticOn;
    this.stopAutomatic();
    const yes = await askQuestion(TEXTS.abortQuestion);
    if (!yes) {
      if (wasOn) this.scheduleTick();
      return;
    }
    await this.prepare();
  }

  async continueBy(steps) {
    if (!this.state || !ENDED.has(this.state.status) || dialogOpen()) return;
    const fault = this.engine.continueBy(steps);
    if (fault) {
      await showMessage(fault);
      return;
    }
    this.publish(false);
  }

  publish(fresh) {
    const state = this.engine.state();
    this.state = state;
    if (fresh) {
      const rows = this.engine.rowsFrom(0);
      this.rowCount = rows.length;
      for (const view of Object.values(this.views)) view.reset(state, rows);
    } else {
      const rows = state.rows > this.rowCount ? this.engine.rowsFrom(this.rowCount) : [];
      this.rowCount = state.rows;
      for (const view of Object.values(this.views)) view.update(state, rows);
    }
    this.inputs.setLocked(state.status === 'running');
    this.showControls();
  }

  showControls() {
    const status = this.state ? this.state.status : 'prepared';
    this.controls.show({
      interval: this.interval,
      automaticOn: this.automaticOn,
      abortEnabled: status === 'running',
      continueEnabled: ENDED.has(status),
    });
  }

  csv() {
    return this.engine.tableCsv();
  }
}
