// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson tools joined to the page: the prediction mode and what it
// keeps out of the page, the check in large type, the disturbance, the
// worksheet, the announcements, and the keys shown on the buttons. Their views
// ("Gleichgewicht", "Hin und zurück", "Vergleich") are in the views' table.

import { LESSON } from './texts.js';
import { Announcer } from './announcer.js';
import { DisturbanceDialog } from './disturb.js';
import { Handout } from './handout.js';
import { CheckCard } from './check.js';
import { showMessage, dialogOpen } from '../dialogs.js';
import { isShortcut } from '../shortcuts.js';

function byId(id) {
  return document.getElementById(id);
}

export class Lesson {
  constructor(mode) {
    this.mode = mode;
    this.dialog = new DisturbanceDialog();
    this.announcer = new Announcer();
  }

  // Run control and the layout, once they exist: the prediction stops step
  // requests until it is entered, and a change of the mode, or an answer
  // the page is to keep back again, has every view drawn again, hidden ones
  // too, so that nothing kept back stays in the page. An answer the run has
  // just shown leaves the hidden views as they are: each draws it when it
  // is shown, and the end of a long run lays out no hidden table.
  attach(run, layout, views) {
    this.run = run;
    this.layout = layout;
    this.handout = new Handout(views.get('inputs'));
    this.checkCard = new CheckCard(document.getElementById('views'));
    views.get('lesson').setCheckCard(this.checkCard);
    run.listeners.push(
      (page, change) => this.announcer.take(page, change),
      (page) => this.handout.take(page),
      (page) => this.checkCard.take(page.mode),
      (page, change) => change.answer && page.mode.hiding && views.updateAll(page, change));
    run.gate = () => this.mayStep();
    this.mode.onChange(() => run.publish({ redraw: true }));
    this.takeViewToggles(views.get('lesson').tools);
    this.markKeys();
    document.addEventListener('keydown', (event) => {
      if (isShortcut(event) && this.handleKey(event)) event.preventDefault();
    });
  }

  print() {
    this.handout.refresh();
    window.print();
  }

  // The toggles of the two small charts join the tools (Layout made them).
  takeViewToggles(tools) {
    for (const id of ['flow', 'compare']) {
      const b = document.querySelector('#view-toggles [data-view=' + id + ']');
      if (b) tools.appendChild(b);
    }
  }

  // Each button with a key shows it, so that the class sees what the
  // teacher presses; the badge is drawn by the style (data-key), and the
  // key is named to assistive technology by aria-keyshortcuts.
  markKeys() {
    for (const id of ['run-step', 'run-automatic', 'run-abort', 'run-continue']) {
      const b = byId(id);
      if (b) b.dataset.key = b.getAttribute('aria-keyshortcuts');
    }
  }

  togglePredict() {
    this.mode.setOn(!this.mode.on);
    if (this.mode.on) {
      // The prediction asks for the view it is entered in.
      if (this.layout) this.layout.show('lesson');
      byId('predict-v1')?.focus();
    }
  }

  // At once, so that a step request takes no longer than without the
  // mode; a refusal shows its message while the request ends.
  mayStep() {
    if (!this.mode.awaiting) return true;
    showMessage(this.mode.parts.length > 1 && !this.mode.part.ended ? LESSON.predictAgainFirst : LESSON.predictFirst)
      .then(() => byId('predict-v1')?.focus());
    return false;
  }

  async disturb() {
    if (dialogOpen() || !this.run) return;
    const figures = this.run.state.current.lesson;
    // As the desktop's menu item: nothing to do where it is greyed, but
    // the key says why when the run has had all its disturbances.
    if (!figures.canDisturb) {
      if (figures.disturbances >= figures.disturbancesMax) await showMessage(LESSON.disturbancesUsedUp(figures.disturbancesMax));
      return;
    }
    const answer = await this.dialog.ask(figures, (text) => this.run.engine.disturbanceAmount(text));
    if (!answer) return;
    const fault = this.run.disturb(answer.tub, answer.ml);
    if (fault) await showMessage(fault);
  }

  // Keys of the lesson tools, under the same rules as the page's others.
  handleKey(event) {
    const key = event.key.toLowerCase();
    if (key === 's') this.disturb();
    else if (key === 'v') this.togglePredict();
    else return false;
    return true;
  }
}
