// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's choreography sampled frame by frame, 200 frames a phase, over
// the first two steps of runs with the smallest and the largest pipettes,
// full, empty and one-sided tubs, in a large scene and in a thumbnail: the
// dipped position reached, no outline through a wall, no filling above the
// surface, moves across only above the walls, nothing negative, the liquid
// conserved as it is poured, eased moves, and each phase ending where the
// next begins. Then the disturbance's beaker and the timing rule.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { importPageModule } from './page-module.mjs';

const { pose, startPose, phaseDuration, disturbance, MOTION_MS } = await importPageModule('scene/choreography.js');

const FRAMES = 200;
const EPS = 1e-9;

// A scene laid out as the page lays it out: the tub's inner width stands
// for 230 mm, the liquid of the fullest tub stands 92 % of its depth high.
function scene(innerWidth, [rs1, rs2]) {
  const depth = innerWidth * 0.6;
  const mm = innerWidth / 230;
  const tubTop = depth * 1.5;
  return {
    geometry: {
      centres: [innerWidth * 0.7, innerWidth * 2.1],
      tubTop,
      tubBottom: tubTop + depth,
      wall: Math.max(2, innerWidth / 40),
      innerWidth,
      pipettes: [rs1, rs2].map((r) => ({ width: 2 * r * mm, height: depth * 1.12 })),
      margin: depth * 0.12,
      pourGap: depth * 0.04,
      floorGap: Math.max(1, depth * 0.015),
      beaker: { width: innerWidth * 0.3, height: depth * 0.5 },
    },
    liquidHeight: depth * 0.92,
  };
}

// The first steps of a run by the model's rule (a pipette takes π·r²·H of
// a tub with a floor of 10000 mm², H in mm being V ml / 10), as motions with
// the tubs' levels in the picture's units and the amounts in ml.
function runOf({ liquidHeight }, volumes, radii, steps = 2) {
  const phases = [];
  let v = volumes.slice();
  for (let step = 1; step <= steps; step += 1) {
    const carried = v.map((ml, i) => Math.PI * radii[i] * radii[i] * ml / 10000);
    const lifted = v.map((ml, i) => ml - carried[i]);
    const emptied = [lifted[0] + carried[1], lifted[1] + carried[0]];
    phases.push(
      { phase: 1, first: step === 1, before: v, after: v, dipped: v, carried },
      { phase: 2, before: v, after: lifted, dipped: v, carried },
      { phase: 3, before: lifted, after: emptied, dipped: v, carried },
    );
    v = emptied;
  }
  const largest = Math.max(...phases.flatMap((p) => [...p.before, ...p.after]));
  const scale = largest > 0 ? liquidHeight / largest : 1;
  const levels = (ml) => ml.map((x) => x * scale);
  const motions = phases.map((p) => ({
    phase: p.phase, first: p.first, before: levels(p.before), after: levels(p.after), dipped: levels(p.dipped),
  }));
  return { motions, carried: phases.map((p) => p.carried), scale };
}

function frames(geometry, motion) {
  return Array.from({ length: FRAMES + 1 }, (_, k) => pose(geometry, motion, k / FRAMES));
}

function walls(g) {
  return g.centres.flatMap((c) => {
    const inner = [c - g.innerWidth / 2, c + g.innerWidth / 2];
    return [
      { left: inner[0] - g.wall, right: inner[0], top: g.tubTop, bottom: g.tubBottom + g.wall },
      { left: inner[1], right: inner[1] + g.wall, top: g.tubTop, bottom: g.tubBottom + g.wall },
      { left: inner[0] - g.wall, right: inner[1] + g.wall, top: g.tubBottom, bottom: g.tubBottom + g.wall },
    ];
  });
}

function outline(p) {
  return { left: p.x - p.width / 2, right: p.x + p.width / 2, top: p.tip - p.height, bottom: p.tip };
}

function corners(r) {
  return [[r.left, r.top], [r.right, r.top], [r.right, r.bottom], [r.left, r.bottom]];
}

// Two convex outlines overlap unless one axis of their edges separates
// them (touching is no overlap).
function overlap(a, b) {
  for (const polygon of [a, b]) {
    for (let i = 0; i < polygon.length; i += 1) {
      const [x1, y1] = polygon[i];
      const [x2, y2] = polygon[(i + 1) % polygon.length];
      const axis = [y1 - y2, x2 - x1];
      const project = (points) => points.map(([x, y]) => x * axis[0] + y * axis[1]);
      const pa = project(a);
      const pb = project(b);
      const scale = Math.hypot(...axis) || 1;
      if (Math.max(...pa) <= Math.min(...pb) + EPS * scale || Math.max(...pb) <= Math.min(...pa) + EPS * scale) return false;
    }
  }
  return true;
}

function assertClose(actual, expected, where) {
  if (typeof expected === 'number') {
    assert.ok(Math.abs(actual - expected) <= 1e-9 * Math.max(1, Math.abs(expected)), where + ': ' + actual + ' against ' + expected);
    return;
  }
  if (expected === null || typeof expected !== 'object') {
    assert.equal(actual, expected, where);
    return;
  }
  assert.deepEqual(Object.keys(actual).sort(), Object.keys(expected).sort(), where);
  for (const key of Object.keys(expected)) assertClose(actual[key], expected[key], where + '.' + key);
}

const SIZES = [380, 23];
const RADII = [[5, 50], [50, 5], [50, 50], [5, 5], [50, 45]];
const VOLUMES = [[1000, 0], [0, 1000], [1000, 1000], [0, 0], [500, 300]];

function eachRun(body) {
  for (const size of SIZES) {
    for (const radii of RADII) {
      for (const volumes of VOLUMES) body(size + ' px, ' + volumes.join('/') + ' ml, ' + radii.join('/') + ' mm', size, radii, volumes);
    }
  }
}

function checkOutlines(g, shot, where) {
  for (const p of shot.pipettes) {
    for (const wall of walls(g)) assert.ok(!overlap(corners(outline(p)), corners(wall)), where + ': pipette through a wall at ' + JSON.stringify(p));
  }
}

function checkAmounts(shot, where) {
  for (const p of shot.pipettes) {
    assert.ok(p.fill >= 0 && p.fill <= 1, where + ': fill ' + p.fill);
    assert.ok(p.liquid >= 0 && p.liquid <= p.height, where + ': liquid ' + p.liquid);
  }
  for (const tub of shot.tubs) assert.ok(tub.level >= -EPS, where + ': level ' + tub.level);
}

// Anywhere between the tubs' centres a pipette is at the crossing height,
// above every wall and the margin: it moves across nowhere else.
function checkCrossing(g, shot, where) {
  for (const p of shot.pipettes) {
    if (g.centres.some((c) => Math.abs(p.x - c) <= EPS)) continue;
    assert.ok(p.tip <= g.tubTop - g.margin + EPS, where + ': moves across at tip ' + p.tip + ', x ' + p.x);
  }
}

// It moves, starts and stops softly, and never leaps from one frame to the next.
function checkEased(shots, where) {
  for (let i = 0; i < 2; i += 1) {
    const steps = shots.slice(1).map((shot, k) => Math.hypot(shot.pipettes[i].x - shots[k].pipettes[i].x, shot.pipettes[i].tip - shots[k].pipettes[i].tip));
    const path = steps.reduce((a, b) => a + b, 0);
    assert.ok(path > 0, where + ': pipette ' + (i + 1) + ' does not move');
    assert.ok(steps[0] <= path * 1e-3 && steps[steps.length - 1] <= path * 1e-3, where + ': starts or stops with a jerk');
    assert.ok(Math.max(...steps) <= path * 0.05, where + ': leaps ' + Math.max(...steps) + ' of ' + path);
  }
}

function checkDipping(g, motion, shots, where) {
  shots.forEach((shot, k) => {
    for (let i = 0; i < 2; i += 1) {
      const p = shot.pipettes[i];
      const surface = g.tubBottom - motion.before[i];
      assert.ok(p.tip > surface - EPS || p.fill === 0, where + ' frame ' + k + ': pipette ' + (i + 1) + ' fills above the surface');
      if (p.fill > 0) {
        assert.equal(p.x, g.centres[i], where + ': fills outside its tub');
        assertClose(p.tip - p.liquid, surface, where + ' frame ' + k + ': its liquid stands at the surface');
      }
      if (k > 0) assert.ok(p.fill >= shots[k - 1].pipettes[i].fill, where + ': loses liquid while dipping');
      assert.equal(shot.tubs[i].level, motion.before[i], where + ': the dip changes a level');
    }
  });
  const dipped = shots[FRAMES];
  for (let i = 0; i < 2; i += 1) {
    const p = dipped.pipettes[i];
    assert.equal(p.x, g.centres[i], where + ': dipped outside its tub');
    assert.ok(p.tip >= g.tubBottom - g.floorGap - EPS && p.tip <= g.tubBottom, where + ': dipped tip at ' + p.tip + ', not near the floor');
    if (motion.before[i] > 0) {
      assert.ok(p.tip > g.tubBottom - motion.before[i], where + ': dipped tip not under the surface');
      assert.equal(p.fill, 1, where + ': not full when dipped');
    }
  }
}

function checkLifting(motion, shots, where) {
  shots.forEach((shot, k) => {
    for (let i = 0; i < 2; i += 1) {
      assert.equal(shot.pipettes[i].fill, shots[0].pipettes[i].fill, where + ': the content changes while lifted');
      if (k > 0) assert.ok(shot.tubs[i].level <= shots[k - 1].tubs[i].level + EPS, where + ': a level rises as the pipette leaves');
    }
  });
  for (let i = 0; i < 2; i += 1) assert.equal(shots[FRAMES].tubs[i].level, motion.after[i], where + ': level after lifting');
}

function checkEmptying(g, motion, carried, scale, shots, where) {
  const total = (shot) => shot.tubs.reduce((sum, tub) => sum + tub.level / scale, 0)
    + shot.pipettes.reduce((sum, p, i) => sum + carried[i] * p.fill, 0);
  const start = total(shots[0]);
  shots.forEach((shot, k) => {
    assert.ok(Math.abs(total(shot) - start) <= 1e-9 * Math.max(1, start), where + ' frame ' + k + ': ' + total(shot) + ' ml against ' + start);
    for (let i = 0; i < 2; i += 1) {
      const p = shot.pipettes[i];
      const over = 1 - i;
      assert.equal(p.x, g.centres[over], where + ': pours beside the other tub');
      assert.ok(p.tip <= g.tubTop + EPS, where + ': dips into the other tub');
      const stream = shot.streams.find((s) => s.from === i + 1);
      const pouring = carried[i] > 0 && p.fill > 0 && p.fill < 1;
      assert.equal(Boolean(stream), pouring, where + ' frame ' + k + ': a stream ' + (stream ? 'without' : 'missing while') + ' pouring');
      if (!stream) continue;
      assert.equal(stream.into, over + 1, where + ': stream into the wrong tub');
      assert.equal(stream.top, p.tip, where + ': stream not from the tip');
      assertClose(stream.bottom, g.tubBottom - shot.tubs[over].level, where + ': stream not down to the surface');
      const inner = g.centres[over] - g.innerWidth / 2;
      assert.ok(stream.x - stream.width / 2 >= inner && stream.x + stream.width / 2 <= inner + g.innerWidth, where + ': stream beside the tub');
    }
  });
  for (let i = 0; i < 2; i += 1) assertClose(shots[FRAMES].tubs[i].level, motion.after[i], where + ': level after emptying');
}

test('every phase moves on a path a class can follow', () => {
  eachRun((name, size, radii, volumes) => {
    const picture = scene(size, radii);
    const g = picture.geometry;
    const run = runOf(picture, volumes, radii);
    run.motions.forEach((motion, index) => {
      const where = name + ', step ' + (Math.floor(index / 3) + 1) + ' phase ' + motion.phase;
      const shots = frames(g, motion);
      shots.forEach((shot, k) => {
        checkOutlines(g, shot, where + ' frame ' + k);
        checkAmounts(shot, where + ' frame ' + k);
        checkCrossing(g, shot, where + ' frame ' + k);
        if (motion.phase !== 3) assert.equal(shot.streams.length, 0, where + ': a stream outside the emptying');
      });
      checkEased(shots, where);
      if (motion.phase === 1) checkDipping(g, motion, shots, where);
      if (motion.phase === 2) checkLifting(motion, shots, where);
      if (motion.phase === 3) checkEmptying(g, motion, run.carried[index], run.scale, shots, where);
    });
  });
});

test('each phase begins where the one before ended', () => {
  eachRun((name, size, radii, volumes) => {
    const picture = scene(size, radii);
    const g = picture.geometry;
    const { motions } = runOf(picture, volumes, radii);
    assertClose(pose(g, motions[0], 0), startPose(g, motions[0].before), name + ': start of the first dip');
    for (let k = 1; k < motions.length; k += 1) {
      assertClose(pose(g, motions[k], 0), pose(g, motions[k - 1], 1), name + ': phase ' + (k + 1) + ' of the run');
    }
    assertClose(pose(g, motions[0], -1), pose(g, motions[0], 0), name + ': before the phase');
    assertClose(pose(g, motions[0], 2), pose(g, motions[0], 1), name + ': after the phase');
  });
});

test('the start: each pipette empty above its own tub, clear of the walls', () => {
  const { geometry: g } = scene(380, [50, 45]);
  const shot = startPose(g, [200, 0]);
  shot.pipettes.forEach((p, i) => {
    assert.equal(p.x, g.centres[i]);
    assert.equal(p.tip, g.tubTop - g.margin);
    assert.equal(p.fill, 0);
  });
  assert.deepEqual(shot.tubs, [{ level: 200 }, { level: 0 }]);
});

test('a phase the choreography does not know is refused', () => {
  const { geometry: g } = scene(380, [50, 45]);
  assert.throws(() => pose(g, { phase: 4, before: [0, 0], after: [0, 0] }, 0), RangeError);
  assert.throws(() => pose(g, { phase: 3, before: [0, 0], after: [0, 0] }, 0), TypeError);
});

// The pipettes where a disturbance can find them: at the start and at the
// end of each phase.
function restingPipettes(g, levels) {
  const motions = [
    { phase: 1, first: true, before: levels, after: levels },
    { phase: 2, before: levels, after: levels, dipped: levels },
    { phase: 3, before: levels, after: levels, dipped: levels },
  ];
  return [startPose(g, levels), ...motions.map((m) => pose(g, m, 1))].flatMap((shot) => shot.pipettes);
}

function beakerOutline({ x, y, width, height, angle, pivot }) {
  const a = angle * Math.PI / 180;
  const turn = ([px, py]) => {
    const dx = px - pivot.x;
    const dy = py - pivot.y;
    return [pivot.x + dx * Math.cos(a) - dy * Math.sin(a), pivot.y + dx * Math.sin(a) + dy * Math.cos(a)];
  };
  return corners({ left: x - width / 2, right: x + width / 2, top: y - height, bottom: y }).map(turn);
}

const CHANGES = [
  { name: '+300 ml into 500 ml', from: 500, ml: 300 },
  { name: '+1000 ml into an empty tub', from: 0, ml: 1000 },
  { name: '−300 ml out of 500 ml', from: 500, ml: -300 },
  { name: '−990 ml out of 1000 ml', from: 1000, ml: -990 },
];

test('a disturbance comes from a beaker of its own, beside the pipettes', () => {
  for (const size of SIZES) {
    for (const radii of [[5, 50], [50, 50], [50, 5]]) {
      const picture = scene(size, radii);
      const g = picture.geometry;
      const scale = picture.liquidHeight / 2000;
      for (const change of CHANGES) {
        for (const tub of [1, 2]) {
          const where = size + ' px, ' + radii.join('/') + ' mm, tub ' + tub + ', ' + change.name;
          const levels = [500 * scale, 500 * scale];
          levels[tub - 1] = change.from * scale;
          const disturbed = { tub, ml: change.ml, before: change.from * scale, after: (change.from + change.ml) * scale };
          const pipettes = [...restingPipettes(g, levels), ...restingPipettes(g, [disturbed.after, disturbed.after])];
          const shots = Array.from({ length: FRAMES + 1 }, (_, k) => disturbance(g, disturbed, k / FRAMES));
          shots.forEach((shot, k) => {
            const at = where + ' frame ' + k;
            const beaker = beakerOutline(shot.beaker);
            for (const wall of walls(g)) assert.ok(!overlap(beaker, corners(wall)), at + ': beaker through a wall');
            for (const p of pipettes) assert.ok(!overlap(beaker, corners(outline(p))), at + ': beaker through a pipette');
            assert.equal(shot.tub.number, tub);
            assert.ok(shot.beaker.fill >= 0 && shot.beaker.fill <= 1, at + ': beaker fill ' + shot.beaker.fill);
            const moved = change.ml > 0 ? 1 - shot.beaker.fill : shot.beaker.fill;
            assertClose(shot.tub.level, disturbed.before + (disturbed.after - disturbed.before) * moved, at + ': the tub out of step with the beaker');
            if (shot.stream) {
              const stream = corners({ left: shot.stream.x - shot.stream.width / 2, right: shot.stream.x + shot.stream.width / 2, top: shot.stream.top, bottom: shot.stream.bottom });
              for (const p of pipettes) assert.ok(!overlap(stream, corners(outline(p))), at + ': stream through a pipette');
              for (const wall of walls(g)) assert.ok(!overlap(stream, corners(wall)), at + ': stream through a wall');
              assertClose(shot.stream.bottom, g.tubBottom - shot.tub.level, at + ': stream not down to the surface');
              // The stream leaves at the beaker's lowest corner, its lip.
              assertClose(Math.max(...beaker.map(([, y]) => y)), shot.stream.top, at + ': stream not from the lip');
            }
            if (change.ml < 0) {
              assert.equal(shot.stream, null, at + ': a stream while taking out');
              if (k > 0 && shot.beaker.fill > shots[k - 1].beaker.fill) {
                assert.ok(shot.beaker.y > g.tubBottom - shot.tub.level - EPS, at + ': the beaker fills above the surface');
              }
            }
          });
          const pouring = shots.filter((shot) => shot.stream).length;
          assert.equal(pouring > 0, change.ml > 0, where + ': stream ' + (pouring ? 'while taking out' : 'missing'));
          assertClose(shots[FRAMES].tub.level, disturbed.after, where + ': level at the end');
          for (const key of ['x', 'y', 'angle']) assert.equal(shots[FRAMES].beaker[key], shots[0].beaker[key], where + ': the beaker ends elsewhere');
          assert.equal(shots[0].beaker.y, g.tubTop - g.margin, where + ': the beaker starts below the crossing height');
          assert.ok(shots.every((shot) => shot.beaker.x === shots[0].beaker.x), where + ': the beaker moves sideways');
        }
      }
    }
  }
});

test('the motion of a phase at an interval', () => {
  const table = [
    { interval: 50, ms: 35 },
    { interval: 350, ms: 245 },
    { interval: 9000, ms: MOTION_MS },
    { interval: Infinity, ms: MOTION_MS },
  ];
  for (const { interval, ms } of table) {
    assert.equal(phaseDuration(interval), ms, interval + ' ms');
    assert.equal(phaseDuration(interval, { reducedMotion: true }), 0, interval + ' ms, reduced motion');
  }
  let last = 0;
  for (let interval = 50; interval <= 9000; interval += 10) {
    const ms = phaseDuration(interval);
    assert.ok(ms > 0 && ms <= interval * 70 / 100, interval + ' ms: ' + ms);
    assert.ok(ms >= last, interval + ' ms: shorter than at a shorter interval');
    last = ms;
  }
  for (const odd of [0, -50, NaN, undefined]) assert.equal(phaseDuration(odd), 0, String(odd));
});
