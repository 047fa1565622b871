// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the run: each completed step with both
// tubs' volumes, each disturbance, and the end. One polite live region for
// the whole page, so that nothing is announced twice.

import { LESSON } from './texts.js';
import { onLanguageChange } from '../catalog.js';

export class Announcer {
  constructor() {
    this.region = document.createElement('div');
    this.region.id = 'announcer';
    this.region.className = 'visually-hidden';
    this.region.setAttribute('role', 'status');
    this.region.setAttribute('aria-live', 'polite');
    this.region.setAttribute('aria-atomic', 'true');
    document.body.appendChild(this.region);
    this.state = null;
    // What was said stays unsaid in the language chosen instead: the next
    // step is heard in it.
    onLanguageChange(() => this.say(''));
  }

  say(text) {
    this.region.textContent = text;
  }

  // After every change of the page's state, whatever is shown.
  take({ run: state, rows }, { layout, since }) {
    const before = this.state;
    this.state = state;
    const last = rows[rows.length - 1];
    if (layout) {
      // A disturbance lays the run out anew and ends in its own line.
      if (before && last && last.event) this.say(LESSON.announceDisturbance(last.event.replace(/^[^:]*: /, ''), last.v1, last.v2));
      return;
    }
    if (rows.length === since) return;
    if (state.status === 'equilibrium' && (!before || before.status !== 'equilibrium'))
      this.say(LESSON.announceEquilibrium(state.step, state.v1Text, state.v2Text));
    else if (state.status === 'noEquilibrium' && (!before || before.status !== 'noEquilibrium'))
      this.say(LESSON.announceNoEquilibrium(state.step, state.v1Text, state.v2Text));
    else if (state.status === 'blockDone' && (!before || before.status !== 'blockDone'))
      this.say(LESSON.announceBlock(state.step));
    else
      this.say(LESSON.announceStep(last.step, last.v1, last.v2));
  }
}
