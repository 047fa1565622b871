// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers the page writes itself (bounds, amounts): a negative one with the
// minus sign U+2212, as the engine's texts for the page have it; the CSV
// keeps the hyphen-minus.

const MINUS = '\u2212';

export function withMinusSign(n) {
  return n < 0 ? MINUS + String(-n) : String(n);
}

// With its sign always written: "+100", "−50", "0".
export function signed(n) {
  return n > 0 ? '+' + String(n) : withMinusSign(n);
}
