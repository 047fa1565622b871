// SPDX-License-Identifier: GPL-3.0-or-later
// Lumtaris-Simulation: the two tubs and the two pipettes, drawn to scale
// from the pipettes' radii, moved through the three phases of a step.

import { TEXTS } from '../texts.js';
import { createPicture, svgElement, svgText, clear } from '../svg.js';
import { hold } from '../busy.js';
import { LEAST_VIEW_EM } from '../layout.js';

// The tub's inner width stands for this many mm, so that the widest
// pipette (50 mm radius) takes up 43 % of it.
const TUB_WIDTH_MM = 230;

// Where a pipette is in each phase: over its own tub before the first dip,
// dipped into its own tub, or lifted over the other tub.
function placeOf(state) {
  if (state.status === 'prepared' || state.step === 0) return 'ownUp';
  return state.phase === 1 ? 'ownDown' : 'otherUp';
}

// The engine's title of the scene's last picture ("Startsituation",
// "Eintauchen", "Nach Anheben und Vertauschen", "Nach Umfüllen"): while the
// run halts, the start picture's; else that of the phase. Its blanks place
// it in the desktop's picture.
const TITLES = new Set(['startTitle', 'title', 'swapTitle', 'swapSubtitle']);

export function sceneTitle({ scene }) {
  const captions = scene.start.length ? scene.start : scene.phase;
  return captions.filter((c) => TITLES.has(c.place)).map((c) => c.text.trim()).join(' ');
}

// What the pipettes took up when they dipped, as a fraction of each tub's
// fill: while they are carried, the levels of the step before (its row is
// the table's last until the step is done).
function dipOf(run, rows) {
  const last = rows[rows.length - 1];
  if (placeOf(run) !== 'otherUp' || run.phase !== 2 || !last) return [0, 0];
  return [last.v1Ml / run.max, last.v2Ml / run.max];
}

export class SceneView {
  constructor(section) {
    this.state = null;
    this.dip = [0, 0];
    this.pour = null;
    this.picture = createPicture(section, 'Bild der Wannen und Stechheber',
      (w, h, f) => this.draw(w, h, f));
  }

  update({ run, rows, pour }, { redraw }) {
    if (redraw) {
      this.state = run;
      this.dip = dipOf(run, rows);
      // A disturbance as it happens: what it poured stays in the picture
      // until the next phase.
      this.pour = pour;
      this.picture.redraw();
      return;
    }
    if (this.pour && this.state && run.phase !== this.state.phase) {
      this.pour = null;
      this.state = run;
      this.picture.redraw();
      return;
    }
    this.state = run;
    if (!this.parts) return;
    this.place(false);
  }

  draw(width, height, f) {
    const svg = this.picture.svg;
    clear(svg);
    this.parts = null;
    if (!this.state) return;
    const topText = f * 1.8;
    const bottomText = f * 6.8;
    const middle = Math.max(20, height - topText - bottomText - f);
    const tubW = Math.max(20, Math.min(width * 0.38, middle / 2.3 / 0.6));
    const tubH = tubW * 0.6;
    const tubBottom = topText + f * 0.5 + middle;
    const tubTop = tubBottom - tubH;
    const centres = [width * 0.25, width * 0.75];
    const mm = tubW / TUB_WIDTH_MM;
    const pipetteH = tubH * 1.12;
    const lift = tubH * 0.12;
    const liquidH = tubH * 0.92;
    this.geometry = { centres, tubTop, tubBottom, pipetteH, lift, liquidH };

    const phase = svgText(svg, width / 2, f * 1.3, '', { 'text-anchor': 'middle', 'font-weight': 700, class: 'scene-phase' });
    phase.style.setProperty('fill', 'var(--c-phase)');
    const tubs = [];
    for (let i = 0; i < 2; i += 1) {
      const colour = i === 0 ? 'var(--c-v1)' : 'var(--c-v2)';
      const liquid = i === 0 ? 'var(--c-v1-liquid)' : 'var(--c-v2-liquid)';
      const left = centres[i] - tubW / 2;
      const fill = svgElement('rect', { x: left, y: tubBottom - liquidH, width: tubW, height: liquidH, fill: liquid, class: 'scene-liquid' }, svg);
      fill.style.transformOrigin = '0px ' + tubBottom + 'px';
      svgElement('path', {
        d: 'M' + left + ' ' + tubTop + ' V' + tubBottom + ' H' + (left + tubW) + ' V' + tubTop,
        fill: 'none', stroke: colour, 'stroke-width': Math.max(5, f * 0.25), 'stroke-linejoin': 'round',
      }, svg);
      const textColour = colour;
      const name = svgText(svg, centres[i], tubBottom + f * 1.4, i === 0 ? TEXTS.tub1 : TEXTS.tub2, { 'text-anchor': 'middle', 'font-weight': 700, fill: textColour });
      const volume = svgText(svg, centres[i], tubBottom + f * 2.7, '', { 'text-anchor': 'middle', fill: textColour, class: 'scene-volume' });
      const pipetteName = svgText(svg, centres[i], tubBottom + f * 4.0, '', { 'text-anchor': 'middle', 'font-weight': 700 });
      const pipetteRadius = svgText(svg, centres[i], tubBottom + f * 5.3, '', { 'text-anchor': 'middle' });
      const pipetteLoad = svgText(svg, centres[i], tubBottom + f * 6.6, '', { 'text-anchor': 'middle' });
      tubs.push({ fill, name, volume, pipetteName, pipetteRadius, pipetteLoad });
    }
    const pipettes = [];
    for (let i = 0; i < 2; i += 1) {
      const colour = i === 0 ? 'var(--c-v1)' : 'var(--c-v2)';
      const radius = i === 0 ? this.state.rs1 : this.state.rs2;
      const w = 2 * radius * mm;
      const group = svgElement('g', { class: 'scene-pipette', 'data-pipette': i + 1, 'data-width': w.toFixed(2) }, svg);
      const content = svgElement('rect', { x: -w / 2, y: pipetteH - liquidH, width: w, height: liquidH, class: 'scene-liquid' }, group);
      content.style.transformOrigin = '0px ' + pipetteH + 'px';
      svgElement('rect', { x: -w / 2, y: 0, width: w, height: pipetteH, fill: 'none', stroke: colour, 'stroke-width': Math.max(3, f * 0.14) }, group);
      svgElement('line', { x1: 0, x2: 0, y1: -f * 0.8, y2: 0, stroke: colour, 'stroke-width': Math.max(3, f * 0.14) }, group);
      svgElement('circle', { cx: 0, cy: -f * 0.8, r: Math.max(4, f * 0.25), fill: colour }, group);
      pipettes.push({ group, content });
    }
    this.parts = { phase, tubs, pipettes };
    this.place(true);
    if (this.pour) this.drawPour(svg, f);
  }

  // A stream into the tub (or out of it, up) and the amount over it,
  // "+100 ml" or "−300 ml".
  drawPour(svg, f) {
    const { centres, tubTop, tubBottom, liquidH } = this.geometry;
    const i = this.pour.tub - 1;
    const x = centres[i];
    const fraction = Math.max(0, Math.min(1, (i === 0 ? this.state.v1 : this.state.v2) / this.state.max));
    const surface = tubBottom - liquidH * fraction;
    const pouring = this.pour.ml > 0;
    const g = svgElement('g', { class: 'scene-pour', 'data-tub': this.pour.tub }, svg);
    const streamTop = tubTop - f * 2.2;
    svgElement('rect', { x: x - f * 0.35, y: streamTop, width: f * 0.7, height: Math.max(1, surface - streamTop), class: 'scene-pour-stream', fill: i === 0 ? 'var(--c-v1-liquid)' : 'var(--c-v2-liquid)', stroke: i === 0 ? 'var(--c-v1)' : 'var(--c-v2)', 'stroke-width': 2 }, g);
    // The arrow points the way the liquid goes.
    const tip = pouring ? surface - f * 0.2 : streamTop - f * 0.2;
    const back = pouring ? tip - f * 0.9 : tip + f * 0.9;
    svgElement('path', { d: 'M' + (x - f * 0.7) + ' ' + back + ' L' + x + ' ' + tip + ' L' + (x + f * 0.7) + ' ' + back + ' Z', fill: 'var(--c-text)' }, g);
    const amount = (pouring ? '+' : '−') + Math.abs(this.pour.ml) + ' ml';
    svgText(g, x + f * 1.0, streamTop + f * 0.9, amount, { 'font-weight': 700, class: 'scene-pour-text' });
  }

  // Puts the pipettes and liquids where the state has them; the CSS
  // transitions animate the change unless `instantly`.
  place(instantly) {
    const s = this.state;
    const g = this.geometry;
    const { phase, tubs, pipettes } = this.parts;
    const where = placeOf(s);
    if (where === 'ownDown') this.dip = [s.v1 / s.max, s.v2 / s.max];
    const carrying = where === 'ownDown' || (s.phase === 2 && where === 'otherUp');
    const fractions = [s.v1 / s.max, s.v2 / s.max];
    phase.textContent = sceneTitle(s.display) + ' · ' + TEXTS.stepNo + ': ' + s.step;
    for (let i = 0; i < 2; i += 1) {
      const fillTransform = 'scaleY(' + Math.max(0, Math.min(1, fractions[i])).toFixed(4) + ')';
      const tubOf = where === 'otherUp' ? 1 - i : i;
      const x = g.centres[tubOf];
      const y = where === 'ownDown' ? g.tubBottom - 3 - g.pipetteH : g.tubTop - g.lift - g.pipetteH;
      const load = carrying ? this.dip[i] : 0;
      for (const [el, transform] of [
        [tubs[i].fill, fillTransform],
        [pipettes[i].group, 'translate(' + x.toFixed(1) + 'px, ' + y.toFixed(1) + 'px)'],
        [pipettes[i].content, 'scaleY(' + Math.max(0, Math.min(1, load)).toFixed(4) + ')'],
      ]) {
        if (instantly) el.style.transition = 'none';
        el.style.transform = transform;
      }
      pipettes[i].content.style.setProperty('fill', i === 0 ? 'var(--c-v1-liquid)' : 'var(--c-v2-liquid)');
      tubs[i].volume.textContent = 'V' + (i + 1) + ' = ' + (i === 0 ? s.v1Text : s.v2Text) + ' ml';
      // The pipette over this tub, and what it carries.
      const over = where === 'otherUp' ? 1 - i : i;
      const pipetteColour = over === 0 ? 'var(--c-v1)' : 'var(--c-v2)';
      tubs[i].pipetteName.textContent = over === 0 ? TEXTS.pipette1 : TEXTS.pipette2;
      tubs[i].pipetteRadius.textContent = TEXTS.radius(over === 0 ? s.rs1 : s.rs2);
      for (const t of [tubs[i].pipetteName, tubs[i].pipetteRadius, tubs[i].pipetteLoad]) t.style.setProperty('fill', pipetteColour);
      tubs[i].pipetteLoad.textContent = carrying ? 'VS' + (over + 1) + ' = ' + (over === 0 ? s.vs1Text : s.vs2Text) + ' ml' : '';
    }
    if (instantly) this.animateAgainAfterNextFrame();
    else this.busyWhileMoving();
  }

  // The page is busy until the moves just started have ended: they are
  // made once the next frame has brought the style up to date.
  busyWhileMoving() {
    const release = hold();
    requestAnimationFrame(() => setTimeout(() => {
      const moves = this.picture.svg.getAnimations({ subtree: true });
      Promise.allSettled(moves.map((m) => m.finished)).then(release);
    }, 0));
  }

  // The instant change is drawn in the next frame and the one after it
  // animates again. Flushing the style at once would lay the whole page out
  // here, in the middle of a step.
  animateAgainAfterNextFrame() {
    if (this.restoring) return;
    this.restoring = true;
    const release = hold();
    requestAnimationFrame(() => requestAnimationFrame(() => {
      this.restoring = false;
      release();
      for (const el of this.picture.svg.querySelectorAll('.scene-liquid, .scene-pipette')) el.style.transition = '';
    }));
  }
}

export const sceneView = {
  key: 'scene', title: TEXTS.sceneView, heading: TEXTS.sceneHeading, shortcut: '3',
  least: LEAST_VIEW_EM,
  create: (section) => new SceneView(section),
};
