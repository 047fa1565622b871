// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own mark of work in hand: <html data-busy> while an engine
// call is not yet drawn, the scene moves, a dialog is closing or a download
// is being handed to the browser. The tests and tools wait for the mark to
// go instead of guessing a time; a dialog's `open`, for one, turns false a
// task before the page has handled its closing.

let pending = 0;

// Marks the page busy until the returned function is called.
export function hold() {
  pending += 1;
  document.documentElement.dataset.busy = 'true';
  let held = true;
  return () => {
    if (!held) return;
    held = false;
    pending -= 1;
    if (pending === 0) delete document.documentElement.dataset.busy;
  };
}

// Busy until the next frame has been drawn: its animation callbacks, its
// layout and its resize observers, where the pictures redraw, come first.
export function untilDrawn() {
  const release = hold();
  requestAnimationFrame(() => setTimeout(release, 0));
}
