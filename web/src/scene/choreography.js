// SPDX-License-Identifier: GPL-3.0-or-later
// Where everything in the scene is at each moment of a phase, as plain
// numbers for the scene to draw: the pipettes (x of the centre, y of the
// tip), the liquid in them, the tubs' levels and the streams. The path is
// the one a careful hand takes, so that a class can follow it: down into
// the own tub, filling only below the surface; up until the tip is clear of
// the walls; across above them; down over the other tub only as far as
// stays above its wall; and the liquid poured out from there while the
// tub's level rises in step. A disturbance comes from a beaker of its own.
//
// Coordinates are the picture's, y growing downwards. Levels are heights of
// a tub's surface above its floor in the same units. A pipette's fill is
// the fraction of what it carries this step; its liquid is the height of
// the column in it, from its tip up.
//
// The geometry, measured once per drawing of the picture:
//   centres: [x1, x2]     the tubs' centres
//   tubTop, tubBottom     y of the walls' top and of the floor's inner face
//   wall                  the walls' thickness (they stand outside innerWidth)
//   innerWidth            between a tub's two walls
//   pipettes: [{ width, height }, { width, height }]
//   margin                how far above the wall tops a tip moves across
//   pourGap               how far above the wall top a tip stays as it pours
//   floorGap              how far above the floor a dipped tip stays
//   beaker: { width, height }   the disturbance's beaker

// The motion of a phase lasts at most this share of the automatic interval,
// so that a phase has come to rest before the next one begins. In per cent:
// 350 × 70 / 100 is exactly 245, while 350 × 0.7 falls a hair short in
// binary and would floor to 244.
export const MOTION_PERCENT = 70;

// How long a phase's motion takes when the interval leaves room for it (and
// for a phase stepped by hand): long enough for the back row to follow it,
// short enough not to drag.
export const MOTION_MS = 1200;

// Of the emptying phase, the share the pouring takes (the rest is the short
// way down from the crossing height).
const POUR_SHARE = 0.6;

// The disturbance's beaker: how far it tips, and the windows of its moves.
const BEAKER_TIP_DEGREES = 110;
const BEAKER_TIPPED = [0, 0.25];
const BEAKER_POURS = [0.25, 0.8];
const BEAKER_BACK = [0.8, 1];
const BEAKER_DOWN = [0, 0.45];
const BEAKER_UP = [0.55, 1];
// The beaker takes at most this share of the room beside the widest pipette,
// and its stream a quarter of its width: neither reaches a pipette or a wall.
const BEAKER_ROOM_SHARE = 0.8;
const BEAKER_STREAM_SHARE = 0.25;

function clamp01(u) {
  if (!(u > 0)) return 0;
  return u < 1 ? u : 1;
}

// From rest to rest with no jump in the acceleration either (a minimum-jerk
// profile): the motion starts and stops softly, and a move joins the next
// without a jolt.
function ease(u) {
  const v = clamp01(u);
  return v * v * v * (v * (v * 6 - 15) + 10);
}

// The eased progress through one window [from, to] of a phase.
function within(t, [from, to]) {
  if (to <= from) return t >= to ? 1 : 0;
  return ease((t - from) / (to - from));
}

// Exactly b at the end, so that a phase ends on the figures the next one
// starts from.
function mix(a, b, u) {
  return u >= 1 ? b : a + (b - a) * u;
}

// Windows for the moves of a phase, each move's time in proportion to the
// square root of its length: as every move is eased from rest to rest, this
// gives each the same peak acceleration, so a short lift is not a flick and
// a long crossing not a crawl.
function windows(lengths, from = 0, to = 1) {
  const weights = lengths.map((length) => Math.sqrt(Math.max(0, length)));
  const total = weights.reduce((a, b) => a + b, 0);
  const result = [];
  let start = from;
  for (const weight of weights) {
    const end = total > 0 ? start + (to - from) * (weight / total) : to;
    result.push([start, end]);
    start = end;
  }
  return result;
}

// A route: points joined by straight moves, each in its own window.
function along(points, spans, t) {
  let at = points[0];
  for (let i = 0; i < spans.length; i += 1) {
    const u = within(t, spans[i]);
    if (u <= 0) break;
    const to = points[i + 1];
    at = { x: mix(at.x, to.x, u), tip: mix(at.tip, to.tip, u) };
    if (u < 1) break;
    at = to;
  }
  return at;
}

function travelTip(g) {
  return g.tubTop - g.margin;
}

function pourTip(g) {
  return g.tubTop - g.pourGap;
}

// A dipped tip keeps its gap to the floor, but stays below a shallow
// surface, so that a pipette dipped into a little liquid still fills.
function dipGap(g, level) {
  return Math.min(g.floorGap, Math.max(0, level) / 2);
}

function dipTip(g, level) {
  return g.tubBottom - dipGap(g, level);
}

function surfaceY(g, level) {
  return g.tubBottom - level;
}

// The column a pipette carries: the height of its tub's surface above its
// dipped tip (reckoned from the same two figures as the dip itself, so
// that the dipped pipette is exactly full).
function column(g, level) {
  return Math.max(0, dipTip(g, level) - surfaceY(g, level));
}

function other(i) {
  return 1 - i;
}

function pipettePose(g, i, at, fill, liquid) {
  const { width, height } = g.pipettes[i];
  return { x: at.x, tip: at.tip, width, height, fill, liquid };
}

// Phase 1: down into the own tub, from above it at the start of a run,
// otherwise from where the last emptying left the pipette, over the other
// tub: up to the crossing height, across, down. The liquid rises in the
// pipette as its tip goes under the surface, up to the surface; the tub's
// level stays.
function dipping(g, motion, t) {
  const levels = motion.before;
  const crossing = travelTip(g);
  const descents = [0, 1].map((i) => dipTip(g, levels[i]) - crossing);
  const pipettes = [0, 1].map((i) => {
    const own = g.centres[i];
    const points = motion.first
      ? [{ x: own, tip: crossing }]
      : [{ x: g.centres[other(i)], tip: pourTip(g) }, { x: g.centres[other(i)], tip: crossing }, { x: own, tip: crossing }];
    points.push({ x: own, tip: dipTip(g, levels[i]) });
    const lengths = motion.first
      ? [Math.max(...descents)]
      : [g.margin - g.pourGap, Math.abs(g.centres[1] - g.centres[0]), Math.max(...descents)];
    const at = along(points, windows(lengths), t);
    const full = column(g, levels[i]);
    const under = at.tip - surfaceY(g, levels[i]);
    const fill = full > 0 ? clamp01(under / full) : 0;
    return pipettePose(g, i, at, fill, fill * full);
  });
  return { pipettes, tubs: levels.map((level) => ({ level })), streams: [] };
}

// Phase 2: up out of the own tub to the crossing height, then across to
// the other tub. The tub's level falls as the column comes out of it and
// has reached its new height as the tip leaves the surface (the column's
// top starts at the surface, so the part of it above the falling surface
// grows in step with the lift).
function lifting(g, motion, t) {
  const dipped = motion.dipped || motion.before;
  const crossing = travelTip(g);
  const rises = [0, 1].map((i) => dipTip(g, dipped[i]) - crossing);
  const spans = windows([Math.max(...rises), Math.abs(g.centres[1] - g.centres[0])]);
  const tubs = [];
  const pipettes = [0, 1].map((i) => {
    const start = { x: g.centres[i], tip: dipTip(g, dipped[i]) };
    const at = along([start, { x: g.centres[i], tip: crossing }, { x: g.centres[other(i)], tip: crossing }], spans, t);
    const before = motion.before[i];
    const after = motion.after[i];
    let out = after - dipGap(g, dipped[i]);
    if (out <= 0) out = before - after;
    const gone = out > 0 ? clamp01((start.tip - at.tip) / out) : 1;
    tubs[i] = { level: mix(before, after, gone) };
    const full = column(g, dipped[i]);
    return pipettePose(g, i, at, full > 0 ? 1 : 0, full);
  });
  return { pipettes, tubs, streams: [] };
}

// Phase 3: down over the other tub to just above its wall, and the column
// poured out from there: what leaves the pipette arrives in the tub, so its
// level rises in step with the pipette's content falling.
function emptying(g, motion, t) {
  if (!motion.dipped) throw new TypeError('emptying needs the levels the pipettes were dipped at');
  const fall = g.margin - g.pourGap;
  const pourFrom = fall > 0 ? 1 - POUR_SHARE : 0;
  const poured = within(t, [pourFrom, 1]);
  const tubs = [];
  const streams = [];
  const pipettes = [0, 1].map((i) => {
    const over = other(i);
    const at = along([{ x: g.centres[over], tip: travelTip(g) }, { x: g.centres[over], tip: pourTip(g) }], [[0, pourFrom]], t);
    const full = column(g, motion.dipped[i]);
    const fill = full > 0 ? 1 - poured : 0;
    tubs[over] = { level: mix(motion.before[over], motion.after[over], poured) };
    if (full > 0 && poured > 0 && poured < 1) {
      streams.push({
        from: i + 1, into: over + 1, x: at.x, top: at.tip,
        bottom: surfaceY(g, tubs[over].level), width: g.pipettes[i].width,
      });
    }
    return pipettePose(g, i, at, fill, fill * full);
  });
  return { pipettes, tubs, streams };
}

const PHASES = { 1: dipping, 2: lifting, 3: emptying };

// The scene at moment t (0 to 1) of a phase.
//   motion: { phase: 1 | 2 | 3,
//             first: true for the dip of a run's first step (from the start),
//             before: [level1, level2], after: [level1, level2] (the tubs'
//               levels as the phase begins and ends),
//             dipped: [level1, level2] (the tubs' levels when the pipettes
//               filled this step; needed for phase 3, before in phase 2) }
// Returns { pipettes: [{ x, tip, width, height, fill, liquid }, …],
//           tubs: [{ level }, { level }],
//           streams: [{ from, into, x, top, bottom, width }] }, the pipettes
// and tubs by number (pipettes[0] is pipette 1 wherever it hangs), a stream
// for each pipette while it pours. The pose at t = 1 of a phase is the pose
// at t = 0 of the next one.
export function pose(geometry, motion, t) {
  const phase = PHASES[motion.phase];
  if (!phase) throw new RangeError('no phase ' + motion.phase);
  return phase(geometry, motion, clamp01(t));
}

// A run laid out and not yet started: each pipette empty above its own tub.
export function startPose(geometry, levels) {
  return pose(geometry, { phase: 1, first: true, before: levels, after: levels }, 0);
}

// How long the motion of a phase lasts, in ms, at an automatic interval
// (Infinity for a phase stepped by hand): the comfortable time where the
// interval leaves room for it, otherwise 70 % of the interval; no motion
// at all where the reader asks for reduced motion.
export function phaseDuration(interval, { reducedMotion = false } = {}) {
  if (reducedMotion || !(interval > 0)) return 0;
  return Math.min(MOTION_MS, Math.floor(interval * MOTION_PERCENT / 100));
}

// The room beside the pipettes in a tub, on its outer side: between the wall
// and the widest pipette that can hang over it (its own or the other).
function roomBeside(g, i) {
  const centre = g.centres[i];
  const outward = Math.sign(centre - g.centres[other(i)]) || -1;
  const widest = Math.max(g.pipettes[0].width, g.pipettes[1].width);
  const width = (g.innerWidth - widest) / 2;
  return { middle: centre + outward * (widest / 2 + width / 2), width, outward };
}

// A disturbance: liquid poured into a tub from a beaker of its own, tipped
// over the tub beside the pipettes (ml > 0), or taken out with it, the
// beaker dipped beside them (ml < 0). Never through a pipette: the beaker
// and its stream keep to the room between the widest pipette and the wall.
//   change: { tub: 1 | 2, ml, before, after } (that tub's levels)
// Returns { beaker: { x, y, width, height, angle, pivot: { x, y }, fill },
//           tub: { number, level }, stream: { x, top, bottom, width } | null }:
// the beaker drawn upright with its bottom's centre at (x, y), then turned
// by angle degrees (clockwise) about pivot; fill the share of the amount in
// it. At t = 0 and t = 1 it stands upright above the tub's wall.
export function disturbance(geometry, change, t) {
  const g = geometry;
  const u = clamp01(t);
  const i = change.tub - 1;
  const room = roomBeside(g, i);
  const width = Math.min(g.beaker.width, room.width * BEAKER_ROOM_SHARE);
  const height = g.beaker.height;
  const above = travelTip(g);
  const tub = { number: change.tub, level: change.before };
  if (change.ml < 0) {
    const bottom = dipTip(g, change.after);
    const surface = surfaceY(g, change.before);
    const down = mix(above, bottom, within(u, BEAKER_DOWN));
    const y = mix(down, above, within(u, BEAKER_UP));
    const fill = bottom > surface ? clamp01((down - surface) / (bottom - surface)) : 0;
    tub.level = mix(change.before, change.after, fill);
    const beaker = { x: room.middle, y, width, height, angle: 0, pivot: { x: room.middle, y }, fill };
    return { beaker, tub, stream: null };
  }
  // Tipped about the lip on the pipettes' side, the beaker's body swings
  // outward and up, never lower than where it stood.
  const inward = -room.outward;
  const pivot = { x: room.middle, y: above - height };
  const tipped = within(u, BEAKER_TIPPED) - within(u, BEAKER_BACK);
  const poured = change.ml > 0 ? within(u, BEAKER_POURS) : 0;
  tub.level = mix(change.before, change.after, poured);
  const beaker = {
    x: room.middle - inward * width / 2, y: above, width, height,
    angle: inward * BEAKER_TIP_DEGREES * tipped, pivot, fill: change.ml > 0 ? 1 - poured : 0,
  };
  const stream = poured > 0 && poured < 1
    ? { x: pivot.x, top: pivot.y, bottom: surfaceY(g, tub.level), width: width * BEAKER_STREAM_SHARE }
    : null;
  return { beaker, tub, stream };
}
