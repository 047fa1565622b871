// SPDX-License-Identifier: GPL-3.0-or-later
// Where the scene's tubs stand in a picture of a given size, as the
// choreography (choreography.js) takes them: as large as the picture
// allows, with room above them for the pipettes lifted clear of the walls,
// beside them for the disturbance's beaker as it tips, a line for the
// title above and three lines of captions under each tub.

// The tub's inner width stands for this many mm, so that the widest
// pipette (50 mm radius) takes up 43 % of it.
export const TUB_WIDTH_MM = 230;

const DEPTH_PER_WIDTH = 0.6;
// Of the depth: the pipette's length, how far above the walls it crosses,
// how far above the wall top it pours, the fullest tub's liquid.
const PIPETTE_LENGTH = 1.12;
const MARGIN = 0.12;
const POUR_GAP = 0.04;
const LIQUID = 0.92;
// In text heights: the title's line, the pipette's handle above its tube,
// the captions' three lines under the floor.
const TITLE_LINES = 1.8;
const HANDLE = 1.1;
const CAPTION_LINES = 4.3;
// In inner widths: the room a tub takes across, its walls, the gap between
// the two tubs and the beaker's swing on the outer side included.
const WIDTHS_ACROSS = 2.9;
const GAP = 0.35;

export function sceneGeometry(width, height, f, radii) {
  const byHeight = (height - f * (TITLE_LINES + HANDLE + CAPTION_LINES)) / (PIPETTE_LENGTH + MARGIN + 1.05);
  const byWidth = DEPTH_PER_WIDTH * width / WIDTHS_ACROSS;
  const depth = Math.max(6, Math.min(byHeight, byWidth));
  const innerWidth = depth / DEPTH_PER_WIDTH;
  const wall = Math.max(3, innerWidth / 40);
  // A wide picture spreads the tubs apart a little, never to its edges.
  const gap = innerWidth * GAP + Math.max(0, width - innerWidth * WIDTHS_ACROSS) * 0.25;
  const half = innerWidth / 2 + wall + gap / 2;
  const tubTop = f * (TITLE_LINES + HANDLE) + depth * (PIPETTE_LENGTH + MARGIN);
  const mm = innerWidth / TUB_WIDTH_MM;
  return {
    centres: [width / 2 - half, width / 2 + half],
    tubTop,
    tubBottom: tubTop + depth,
    wall,
    innerWidth,
    pipettes: radii.map((r) => ({ width: 2 * r * mm, height: depth * PIPETTE_LENGTH })),
    margin: depth * MARGIN,
    pourGap: depth * POUR_GAP,
    floorGap: Math.max(1, depth * 0.015),
    beaker: { width: innerWidth * 0.3, height: depth * 0.5 },
    liquidHeight: depth * LIQUID,
    handle: f * HANDLE,
    f,
  };
}
