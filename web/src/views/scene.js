// SPDX-License-Identifier: GPL-3.0-or-later
// Lumtaris-Simulation: the two tubs and the two pipettes, drawn to scale
// from the pipettes' radii, moved through the three phases of a step as the
// choreography has them (scene/choreography.js), frame by frame; a
// disturbance poured from a beaker of its own. The captions stand beside
// what they name (scene/geometry.js): the phase across the top, each
// pipette's name, radius and load just above it, each tub's volume right
// under its floor.

import { TEXTS } from '../texts.js';
import { createPicture, svgElement, svgText, clear, fitText, SMALLEST_TEXT_PX } from '../svg.js';
import { hold } from '../busy.js';
import { textMeter } from '../textmeter.js';
import { LEAST_VIEW_EM } from '../layout.js';
import { sceneGeometry, SCENE_LEAST } from '../scene/geometry.js';
import { pose, startPose, phaseDuration, disturbance } from '../scene/choreography.js';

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

const COLOURS = ['var(--c-v1)', 'var(--c-v2)'];
// Phases kept waiting for the one drawn to come to its end.
const MOST_WAITING = 3;
const LIQUIDS = ['var(--c-v1-liquid)', 'var(--c-v2-liquid)'];

function reducedMotion() {
  return window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

// What the tubs held when the pipettes dipped this step, in ml: in the
// dipping phase the tubs' volumes, later the table's last row (the step
// before is the last until the step is done).
function dippedMl(run, rows) {
  const last = rows[rows.length - 1];
  if (run.phase === 1 || !last) return [run.v1, run.v2];
  return [last.v1Ml, last.v2Ml];
}

function phaseKey(run) {
  return placeOf(run) === 'ownUp' ? 'start' : run.step + '.' + run.phase;
}

function set(element, attributes) {
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, typeof value === 'number' ? value.toFixed(2) : value);
}

export class SceneView {
  constructor(section) {
    this.run = null;
    // The motion drawn, and those that wait for it to end.
    this.motion = null;
    this.waiting = [];
    this.t = 1;
    this.frame = 0;
    this.release = null;
    // A disturbance as it is poured; it stays in the picture until the
    // next phase.
    this.pour = null;
    this.dippedMl = [0, 0];
    this.picture = createPicture(section, () => TEXTS.scenePicture,
      (w, h, f) => this.draw(w, h, f));
  }

  update({ run, rows, pour }, { redraw }) {
    const before = this.run;
    this.run = run;
    if (run.phase === 1) this.dippedMl = [run.v1, run.v2];
    // A run's first step lays it out anew: its dip moves from the start.
    const firstDip = before && this.parts && placeOf(before) === 'ownUp' && run.step === 1 && run.phase === 1;
    if ((redraw && !firstDip) || !before || !this.parts) {
      this.stop();
      this.dippedMl = dippedMl(run, rows);
      this.motion = this.restingMotion(run);
      this.pour = pour ? this.pourOf(before || run, run, pour) : null;
      this.picture.redraw();
      return;
    }
    if (pour) {
      this.pour = this.pourOf(before, run, pour);
      this.pour.duration = phaseDuration(Infinity, { reducedMotion: reducedMotion() });
      this.pour.t = this.pour.duration > 0 ? 0 : 1;
      this.showCaptions(this.placeShown());
      this.animate();
      return;
    }
    if (phaseKey(run) === phaseKey(before)) {
      this.showCaptions(this.placeShown());
      if (!this.frame) this.drawPose();
      return;
    }
    const interval = run.timerEnabled ? run.interval : Infinity;
    const motion = {
      phase: run.phase, first: placeOf(before) === 'ownUp',
      beforeMl: [before.v1, before.v2], afterMl: [run.v1, run.v2], dippedMl: this.dippedMl,
      duration: phaseDuration(interval, { reducedMotion: reducedMotion() }),
      arrived: performance.now(),
      run,
    };
    if (motion.duration === 0 || !this.motion || (this.t >= 1 && !this.waiting.length)) {
      this.waiting = [];
      this.begin(motion);
    } else {
      this.waiting.push(motion);
    }
    // A picture that gets no frames (a tab in the background) skips the
    // phases it could not show.
    if (this.waiting.length > MOST_WAITING) this.waiting.splice(0, this.waiting.length - MOST_WAITING);
    this.animate();
  }

  // A phase at its end, as a view shown anew or a run laid out draws it.
  restingMotion(run) {
    if (placeOf(run) === 'ownUp') return { phase: 0, run };
    const now = [run.v1, run.v2];
    return { phase: run.phase, run, beforeMl: now, afterMl: now, dippedMl: this.dippedMl, duration: 0 };
  }

  pourOf(before, run, { tub, ml }) {
    const i = tub - 1;
    const ml0 = [before.v1, before.v2][i];
    const ml1 = [run.v1, run.v2][i];
    return { tub, ml, beforeMl: ml0, afterMl: ml1, start: performance.now(), duration: 0, t: 1 };
  }

  begin(motion) {
    this.motion = motion;
    this.start = motion.arrived || performance.now();
    this.t = motion.duration === 0 ? 1 : 0;
    this.pour = null;
    this.showCaptions(this.placeShown());
  }

  // The tubs' volumes in ml as the picture's levels.
  levels(ml) {
    const g = this.geometry;
    const most = Math.max(1, this.run.max);
    const height = g ? g.liquidHeight : 1;
    const deepest = g ? g.tubBottom - g.tubTop - g.floorGap : Infinity;
    return ml.map((v) => Math.min(deepest, Math.max(0, v) / most * height));
  }

  // Frame by frame until both the phase and a disturbance have come to
  // their end; the page is busy meanwhile.
  animate() {
    if (this.frame) return;
    if (!this.release) this.release = hold();
    this.frame = requestAnimationFrame((now) => this.onFrame(now));
  }

  onFrame(now) {
    this.frame = 0;
    // The phase before has been drawn at its end: the next one goes on
    // from the time it came, so that a late frame does not hold it back.
    if (this.t >= 1 && this.waiting.length) this.begin(this.waiting.shift());
    if (this.t < 1) this.t = Math.min(1, Math.max(0, (now - this.start) / this.motion.duration));
    const pour = this.pour;
    if (pour && pour.t < 1) pour.t = pour.duration > 0 ? Math.min(1, Math.max(0, (now - pour.start) / pour.duration)) : 1;
    this.drawPose();
    if (this.t < 1 || this.waiting.length || (pour && pour.t < 1)) {
      this.frame = requestAnimationFrame((next) => this.onFrame(next));
      return;
    }
    this.done();
  }

  done() {
    if (this.release) this.release();
    this.release = null;
  }

  stop() {
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.waiting = [];
    this.t = 1;
    this.done();
  }

  // Where the pipettes hang for the captions: over the own tubs until they
  // are lifted and swapped.
  placeShown() {
    const run = this.motion ? this.motion.run : this.run;
    return placeOf(run);
  }

  draw(width, height, f) {
    const svg = this.picture.svg;
    clear(svg);
    this.parts = null;
    this.fitted = new Map();
    if (!this.run) return;
    const g = sceneGeometry(width, height, f, [this.run.rs1, this.run.rs2]);
    this.geometry = g;
    const { captions } = g;
    const title = svgText(svg, width / 2, captions.title, '', { 'text-anchor': 'middle', 'font-weight': 700, class: 'scene-phase scene-caption' });
    title.style.setProperty('fill', 'var(--c-phase)');
    // Read again only at another text size: reading a style lays out the
    // page, and the picture is drawn anew at the end of every run.
    if (this.meterSize !== f) {
      this.leastText = parseFloat(getComputedStyle(svg).getPropertyValue('--font-picture-least')) || SMALLEST_TEXT_PX;
      this.meter = textMeter(title);
      this.meterSize = f;
    }
    const tubs = [];
    for (let i = 0; i < 2; i += 1) {
      const left = g.centres[i] - g.innerWidth / 2;
      const liquid = svgElement('rect', { x: left, width: g.innerWidth, y: g.tubBottom, height: 0, fill: LIQUIDS[i], class: 'scene-liquid', 'data-tub': i + 1 }, svg);
      const walls = svgElement('g', { class: 'scene-tub', 'data-tub': i + 1, fill: COLOURS[i] }, svg);
      for (const r of [
        { x: left - g.wall, y: g.tubTop, width: g.wall, height: g.tubBottom - g.tubTop + g.wall },
        { x: left + g.innerWidth, y: g.tubTop, width: g.wall, height: g.tubBottom - g.tubTop + g.wall },
        { x: left, y: g.tubBottom, width: g.innerWidth, height: g.wall },
      ]) svgElement('rect', { ...r, class: 'scene-wall' }, walls);
      const tubLine = svgText(svg, g.centres[i], captions.volumes, '', { 'text-anchor': 'middle', 'font-weight': 700, fill: COLOURS[i], class: 'scene-volume scene-caption' });
      const pipetteLine = svgText(svg, g.centres[i], captions.pipettes, '', { 'text-anchor': 'middle', class: 'scene-pipette-caption scene-caption' });
      const loadLine = captions.pipetteLines > 1
        ? svgText(svg, g.centres[i], captions.pipettes + captions.lineHeight, '', { 'text-anchor': 'middle', class: 'scene-load scene-caption' })
        : null;
      tubs.push({ liquid, tubLine, pipetteLine, loadLine });
    }
    const streams = [0, 1].map((i) => svgElement('rect', { class: 'scene-stream', fill: LIQUIDS[i], 'data-pipette': i + 1, width: 0, height: 0 }, svg));
    const pipettes = [];
    for (let i = 0; i < 2; i += 1) {
      const { width: w, height: h } = g.pipettes[i];
      const outer = svgElement('g', { class: 'scene-pipette', 'data-pipette': i + 1, 'data-width': w.toFixed(2) }, svg);
      const group = svgElement('g', {}, outer);
      const content = svgElement('rect', { x: -w / 2, width: w, y: 0, height: 0, fill: LIQUIDS[i], class: 'scene-pipette-liquid' }, group);
      const stroke = Math.max(2, Math.min(f * 0.14, w / 4));
      svgElement('rect', { x: -w / 2, y: -h, width: w, height: h, fill: 'none', stroke: COLOURS[i], 'stroke-width': stroke, class: 'scene-pipette-tube' }, group);
      svgElement('line', { x1: 0, x2: 0, y1: -h - g.handle * 0.7, y2: -h, stroke: COLOURS[i], 'stroke-width': Math.max(3, f * 0.14) }, group);
      svgElement('circle', { cx: 0, cy: -h - g.handle * 0.7, r: Math.max(4, f * 0.25), fill: COLOURS[i] }, group);
      pipettes.push({ group, content });
    }
    this.parts = { title, tubs, streams, pipettes, beaker: null };
    this.showCaptions(this.placeShown());
    this.drawPose();
  }

  // The scene at the motion's moment t.
  drawPose() {
    if (!this.parts) return;
    const g = this.geometry;
    const m = this.motion;
    // The motion's volumes become levels of the picture as it is now.
    const shot = !m || !m.phase
      ? startPose(g, this.levels([this.run.v1, this.run.v2]))
      : pose(g, { phase: m.phase, first: m.first, before: this.levels(m.beforeMl), after: this.levels(m.afterMl), dipped: this.levels(m.dippedMl) }, this.t);
    const { tubs, pipettes, streams } = this.parts;
    for (let i = 0; i < 2; i += 1) {
      const p = shot.pipettes[i];
      pipettes[i].group.setAttribute('transform', 'translate(' + p.x.toFixed(2) + ' ' + p.tip.toFixed(2) + ')');
      set(pipettes[i].content, { y: -p.liquid, height: p.liquid });
      const level = shot.tubs[i].level;
      set(tubs[i].liquid, { y: g.tubBottom - level, height: level });
      const stream = shot.streams.find((s) => s.from === i + 1);
      if (stream) set(streams[i], { x: stream.x - stream.width / 2, y: stream.top, width: stream.width, height: Math.max(0, stream.bottom - stream.top) });
      else set(streams[i], { width: 0, height: 0 });
    }
    this.drawBeaker();
    // Which phase the picture shows, for the tests that follow it frame by frame.
    this.picture.svg.dataset.phase = m && m.phase ? m.run.step + '.' + m.phase : 'start';
  }

  // The disturbance's beaker, made as it comes and taken away with it; its
  // amount stands beside the tub's volume (showCaptions).
  makeBeaker(pour) {
    const svg = this.picture.svg;
    const f = this.geometry.f;
    const group = svgElement('g', { class: 'scene-pour', 'data-tub': pour.tub }, svg);
    const body = svgElement('g', {}, group);
    const liquid = svgElement('rect', { fill: LIQUIDS[pour.tub - 1], class: 'scene-beaker-liquid' }, body);
    const glass = svgElement('path', { fill: 'none', stroke: 'var(--c-text)', 'stroke-width': Math.max(2, f * 0.12), 'stroke-linejoin': 'round', class: 'scene-beaker' }, body);
    const stream = svgElement('rect', { fill: LIQUIDS[pour.tub - 1], class: 'scene-pour-stream' }, group);
    return { pour, group, body, liquid, glass, stream };
  }

  drawBeaker() {
    const pour = this.pour;
    let b = this.parts.beaker;
    if (b && b.pour !== pour) {
      b.group.remove();
      b = this.parts.beaker = null;
    }
    if (!pour) return;
    if (!b) b = this.parts.beaker = this.makeBeaker(pour);
    const g = this.geometry;
    const [before, after] = this.levels([pour.beforeMl, pour.afterMl]);
    const shot = disturbance(g, { tub: pour.tub, ml: pour.ml, before, after }, pour.t);
    const { x, y, width, height, angle, pivot, fill } = shot.beaker;
    b.body.setAttribute('transform', 'rotate(' + angle.toFixed(2) + ' ' + pivot.x.toFixed(2) + ' ' + pivot.y.toFixed(2) + ')');
    const left = x - width / 2;
    b.glass.setAttribute('d', 'M' + left.toFixed(2) + ' ' + (y - height).toFixed(2) + ' V' + y.toFixed(2) + ' H' + (left + width).toFixed(2) + ' V' + (y - height).toFixed(2));
    const liquid = height * 0.8 * fill;
    set(b.liquid, { x: left, y: y - liquid, width, height: liquid });
    const s = shot.stream;
    if (s) set(b.stream, { x: s.x - s.width / 2, y: s.top, width: s.width, height: Math.max(0, s.bottom - s.top) });
    else set(b.stream, { width: 0, height: 0 });
    // The tub's level follows the beaker.
    set(this.parts.tubs[pour.tub - 1].liquid, { y: g.tubBottom - shot.tub.level, height: shot.tub.level });
  }

  // The title above, over each tub the pipette hanging there with what it
  // carries, under each tub its volume. Where the pipette's caption has one
  // line, its name gives way first, then its radius, to what it carries.
  // A disturbance's amount ("+100 ml", "−300 ml") follows its tub's volume
  // while it is poured, where the tub has room for both (the pipettes hang
  // over the beaker's room). Both tubs' captions of a kind say it alike.
  showCaptions(where) {
    if (!this.parts) return;
    const s = this.run;
    const { title, tubs } = this.parts;
    const phaseTitle = sceneTitle(s.display);
    const carrying = where === 'ownDown' || (s.phase === 2 && where === 'otherUp');
    const kinds = { tub: [], pipette: [], load: [] };
    const pour = this.pour;
    for (let i = 0; i < 2; i += 1) {
      const over = where === 'otherUp' ? 1 - i : i;
      const volume = 'V' + (i + 1) + ' = ' + (i === 0 ? s.v1Text : s.v2Text) + ' ml';
      const radius = TEXTS.radius(over === 0 ? s.rs1 : s.rs2);
      const named = (over === 0 ? TEXTS.pipette1 : TEXTS.pipette2) + ', ' + radius;
      const load = carrying ? 'VS' + (over + 1) + ' = ' + (over === 0 ? s.vs1Text : s.vs2Text) + ' ml' : '';
      const place = this.half(i);
      const { tubLine, pipetteLine, loadLine } = tubs[i];
      const poured = pour && pour.tub === i + 1 ? ' · ' + (pour.ml > 0 ? '+' : '−') + Math.abs(pour.ml) + ' ml' : '';
      const tubName = (i === 0 ? TEXTS.tub1 : TEXTS.tub2) + ': ';
      kinds.tub.push({ element: tubLine, texts: [tubName + volume + poured, volume + poured, volume], place });
      if (loadLine) {
        kinds.pipette.push({ element: pipetteLine, texts: [named, radius], place });
        kinds.load.push({ element: loadLine, texts: [load], place });
        loadLine.style.setProperty('fill', COLOURS[over]);
      } else {
        const texts = load ? [named + ' · ' + load, radius + ' · ' + load, load] : [named, radius];
        kinds.pipette.push({ element: pipetteLine, texts, place });
      }
      pipetteLine.style.setProperty('fill', COLOURS[over]);
    }
    for (const lines of Object.values(kinds)) if (lines.length) this.fit(lines);
    const width = this.picture.size().width;
    const titles = [phaseTitle + ' · ' + TEXTS.stepNo + ': ' + s.step, phaseTitle + ' · ' + s.step, phaseTitle];
    this.fit([{ element: title, texts: titles, place: { centre: width / 2, from: 0, to: width } }]);
  }

  // The picture's half on the side of tub i: its captions stay in it,
  // centred under the tub where they can.
  half(i) {
    const width = this.picture.size().width;
    const centre = this.geometry.centres[i];
    return i === 0 ? { centre, from: 0, to: width / 2 } : { centre, from: width / 2, to: width };
  }

  // Captions each within its part of the picture (`place`: its centre and
  // the range from..to), all with the same of their texts: the first that
  // fits each (the tub's and the pipette's name left out where the colour
  // says it), else the shortest made smaller, never below the picture's
  // least text; moved off the centre where its range ends. Measured by the
  // picture's font (textmeter.js), so that fitting them lays out nothing,
  // and again only when the texts' lengths change.
  fit(lines) {
    const key = lines.map(({ texts }) => texts.map((t) => t.length).join()).join(';');
    const known = this.fitted.get(lines[0].element);
    if (known && known.key === key) {
      for (const { element, texts } of lines) element.textContent = texts[known.index];
      return;
    }
    const f = this.geometry.f;
    const margin = f * 0.3;
    const room = ({ from, to }) => to - from - 2 * margin;
    const width = (element, text) => this.meter(text, element.getAttribute('font-weight') || 'normal');
    let index = 0;
    for (const { element, texts, place } of lines) {
      while (index < texts.length - 1 && width(element, texts[index]) > room(place)) index += 1;
    }
    for (const { element, texts, place } of lines) {
      element.textContent = texts[index];
      element.removeAttribute('font-size');
      const natural = width(element, texts[index]);
      const size = fitText(element, room(place), f, this.leastText, natural);
      const half = natural * size / f / 2;
      element.setAttribute('x', Math.max(place.from + margin + half, Math.min(place.to - margin - half, place.centre)).toFixed(1));
    }
    this.fitted.set(lines[0].element, { key, index });
  }
}

// The least room the scene is laid out at, in px of its picture's text.
function sceneRoom(section) {
  const svg = section.querySelector('svg.picture');
  const f = parseFloat(getComputedStyle(svg || section).fontSize) || SMALLEST_TEXT_PX;
  return { width: SCENE_LEAST.width * f, height: SCENE_LEAST.height * f };
}

export const sceneView = {
  key: 'scene', get title() { return TEXTS.sceneView; }, get heading() { return TEXTS.sceneHeading; }, shortcut: '3',
  least: LEAST_VIEW_EM,
  keeps: sceneRoom,
  create: (section) => new SceneView(section),
};
