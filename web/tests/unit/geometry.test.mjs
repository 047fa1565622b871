// SPDX-License-Identifier: GPL-3.0-or-later
// The scene laid out in pictures from its least room to a wall projection,
// wide and tall, with the page's and the projector's text: every caption
// beside what it names and clear of the rest (the title above the pipettes'
// captions, those above the highest a pipette's knob rises, each tub's
// volume under its floor), all inside the picture, and the tubs as large as
// the picture's width or height allows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { importPageModule } from './page-module.mjs';

const { sceneGeometry, SCENE_LEAST } = await importPageModule('scene/geometry.js');
const { startPose } = await importPageModule('scene/choreography.js');

// A line of text of f px around its baseline y, as the page's fonts draw it.
function line(y, f) {
  return { top: y - f * 0.95, bottom: y + f * 0.3 };
}

const PICTURES = [];
for (const f of [18, 30]) {
  PICTURES.push(
    ['the least room, ' + f + ' px', SCENE_LEAST.width * f, SCENE_LEAST.height * f, f],
    ['wide and low, ' + f + ' px', 1400, 420, f],
    ['narrow and tall, ' + f + ' px', 760, 1000, f],
    ['1024 x 768 beside the readouts, ' + f + ' px', 650, 480, f],
    ['a wall projection, ' + f + ' px', 2600, 1700, f],
  );
}

test('every caption stands beside what it names, clear of the rest, inside the picture', () => {
  for (const [name, width, height, f] of PICTURES) {
    const g = sceneGeometry(width, height, f, [50, 45]);
    const c = g.captions;
    const title = line(c.title, f);
    const pipettes = { top: line(c.pipettes, f).top, bottom: line(c.pipettes + (c.pipetteLines - 1) * c.lineHeight, f).bottom };
    // The pipettes are never higher than at the start; each knob's circle
    // stands 0.7 handles over the tube, a quarter text height round.
    const knob = Math.min(...startPose(g, [0, 0]).pipettes.map((p) => p.tip - p.height - g.handle * 0.7 - Math.max(4, f * 0.25)));
    const volumes = line(c.volumes, f);
    assert.ok(title.top >= 0, name + ': title cut at the top');
    assert.ok(title.bottom <= pipettes.top, name + ': title over the pipettes\' captions');
    assert.ok(pipettes.bottom <= knob, name + ': pipettes\' captions over a pipette');
    assert.ok(volumes.top >= g.tubBottom + g.wall, name + ': volume over the floor');
    assert.ok(volumes.bottom <= height, name + ': volume cut at the foot');
    assert.ok(volumes.bottom - volumes.top < f * 1.5, name + ': more than a line under a tub');
    assert.ok(g.centres[0] - g.innerWidth / 2 - g.wall >= 0 && g.centres[1] + g.innerWidth / 2 + g.wall <= width, name + ': a tub outside');
  }
});

test('the tubs take what the picture\'s width or height leaves them', () => {
  for (const [name, width, height, f] of PICTURES) {
    const g = sceneGeometry(width, height, f, [50, 45]);
    const across = (g.centres[1] - g.centres[0]) + g.innerWidth + 2 * g.wall;
    const used = line(g.captions.volumes, f).bottom - line(g.captions.title, f).top;
    assert.ok(across > width * 0.6 || used > height * 0.9, name + ': the tubs smaller than the picture allows');
  }
  // The least room leaves tubs a class can see.
  assert.ok(sceneGeometry(SCENE_LEAST.width * 18, SCENE_LEAST.height * 18, 18, [50, 45]).innerWidth >= 80);
});
