// SPDX-License-Identifier: GPL-3.0-or-later
// Where the scene's tubs stand in a picture of a given size, as the
// choreography (choreography.js) takes them: as large as the picture
// allows, with room above them for the pipettes lifted clear of the walls
// and beside them for the disturbance's beaker as it tips; and where its
// captions stand, each beside what it names: the phase across the top, each
// pipette's caption just above it (a pipette never rises higher, so none
// crosses a caption), each tub's volume right under its floor.

// The tub's inner width stands for this many mm, so that the widest
// pipette (50 mm radius) takes up 43 % of it.
export const TUB_WIDTH_MM = 230;

// The least room the scene is laid out at, in the picture's text heights:
// as wide as the longest title ("Nach Anheben und Vertauschen", 18.6 text
// heights in bold; the step stands in the readouts) and as two tubs'
// volumes side by side ("V1 = 1000,00 ml", 9.3 in bold, each in its half);
// as high as the title, a pipette's caption,
// the pipette, a tub about three text heights deep and its volume. In a
// smaller cell the captions would run into each other or be cut; below it
// the views scroll (layout.js) rather than shrink the scene further.
export const SCENE_LEAST = { width: 20, height: 12 };

const DEPTH_PER_WIDTH = 0.6;
// Of the depth: the pipette's length, how far above the walls it crosses,
// how far above the wall top it pours, the fullest tub's liquid.
const PIPETTE_LENGTH = 1.12;
const MARGIN = 0.12;
const POUR_GAP = 0.04;
const LIQUID = 0.92;
// In text heights: the title's line, each line of a pipette's caption, the
// pipette's handle above its tube, the volume's line under the floor.
const TITLE_LINES = 1.7;
const CAPTION_LINE = 1.25;
const HANDLE = 1.1;
const VOLUME_LINES = 1.45;
// In inner widths: the room a tub takes across, its walls, the gap between
// the two tubs and the beaker's swing on the outer side included.
const WIDTHS_ACROSS = 2.9;
const GAP = 0.35;
// The depth's share below the floor (the floor's wall and its caption).
const BELOW = 1.05;

function depthFor(width, height, f, captionLines) {
  const byHeight = (height - f * (TITLE_LINES + captionLines * CAPTION_LINE + HANDLE + VOLUME_LINES)) / (PIPETTE_LENGTH + MARGIN + BELOW);
  const byWidth = DEPTH_PER_WIDTH * width / WIDTHS_ACROSS;
  return { byHeight, byWidth, depth: Math.max(6, Math.min(byHeight, byWidth)) };
}

// A pipette's caption takes two lines (its name and radius, what it
// carries) where the picture's height leaves the tubs as large as its width
// does, else one line, so that the captions never take from the tubs.
function captionLinesFor(width, height, f) {
  const twoLines = depthFor(width, height, f, 2);
  return twoLines.byHeight >= twoLines.byWidth ? 2 : 1;
}

export function sceneGeometry(width, height, f, radii) {
  const captionLines = captionLinesFor(width, height, f);
  const { depth } = depthFor(width, height, f, captionLines);
  const innerWidth = depth / DEPTH_PER_WIDTH;
  const wall = Math.max(3, innerWidth / 40);
  // A wide picture spreads the tubs apart a little, never to its edges.
  const gap = innerWidth * GAP + Math.max(0, width - innerWidth * WIDTHS_ACROSS) * 0.25;
  const half = innerWidth / 2 + wall + gap / 2;
  const captionsHeight = f * (TITLE_LINES + captionLines * CAPTION_LINE + HANDLE + VOLUME_LINES);
  const used = captionsHeight + depth * (PIPETTE_LENGTH + MARGIN + BELOW);
  // A picture higher than the tubs need keeps them in its middle.
  const top = Math.max(0, (height - used) / 2);
  const captionTop = top + f * TITLE_LINES;
  const tubTop = captionTop + f * (captionLines * CAPTION_LINE + HANDLE) + depth * (PIPETTE_LENGTH + MARGIN);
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
    // The captions' baselines: the title's; the first line of the
    // pipettes' captions and how many lines they take; the tubs' volumes.
    captions: {
      title: top + f * 1.25,
      pipettes: captionTop + f,
      pipetteLines: captionLines,
      lineHeight: f * CAPTION_LINE,
      volumes: tubTop + depth + wall + f * 1.1,
    },
  };
}
