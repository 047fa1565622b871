// SPDX-License-Identifier: GPL-3.0-or-later
// How wide a line of a picture's text is, worked out from its font rather
// than read from the drawn SVG. getComputedTextLength lays the page out
// first, and a picture whose captions change at every phase of a run (the
// scene) would lay out the whole window several times a step; a slow
// machine then drops frames. The canvas's measure uses the same font and
// shaping and comes out a tenth of a pixel wider at most, never narrower.

let context = null;

// A meter for texts in the font and size of `sample`, an SVG text of the
// picture: meter(text, weight) gives the width in px at that size. The font
// is read once, when the meter is made.
export function textMeter(sample) {
  const style = getComputedStyle(sample);
  const font = 'px ' + style.fontFamily;
  const size = parseFloat(style.fontSize);
  if (!context) context = document.createElement('canvas').getContext('2d');
  return (text, weight = 'normal') => {
    context.font = weight + ' ' + size + font;
    return context.measureText(text).width;
  };
}
