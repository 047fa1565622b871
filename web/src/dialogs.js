// SPDX-License-Identifier: GPL-3.0-or-later
// The page's two modal questions, as the desktop asks them: an information
// with one "OK", and a confirmation with "Ja" and "Nein" (Escape is "Nein").

import { hold } from './busy.js';

function byId(id) {
  return document.getElementById(id);
}

let open = 0;
// One dialog at a time: a second waits until the first has been answered.
let queue = Promise.resolve();

function inTurn(show) {
  const turn = queue.then(show);
  queue = turn.catch(() => {});
  return turn;
}

// True while a dialog waits for its answer: the run's keys and timer hold.
export function dialogOpen() {
  return open > 0 || document.querySelector('dialog[open]') !== null;
}

// A dialog's `open` turns false a task before its `close` event: from the
// request to close it (a button, Escape) until the page has handled the
// close, the page is busy.
const closing = new WeakMap();

function markClosing(dialog) {
  if (!closing.has(dialog)) closing.set(dialog, hold());
}

export function closeDialog(dialog) {
  markClosing(dialog);
  dialog.close();
}

// Shows `dialog` modally with the focus on `focus`; resolves when it has
// closed. What the caller does then runs before the page counts as idle.
export function openModal(dialog, focus) {
  return new Promise((resolve) => {
    const cancel = () => markClosing(dialog);
    const done = () => {
      dialog.removeEventListener('cancel', cancel);
      dialog.removeEventListener('close', done);
      const release = closing.get(dialog);
      closing.delete(dialog);
      resolve();
      // In the next task, after the caller's continuation.
      if (release) setTimeout(release, 0);
    };
    dialog.addEventListener('cancel', cancel);
    dialog.addEventListener('close', done);
    dialog.showModal();
    focus.focus();
  });
}

export function showMessage(text) {
  open += 1;
  return inTurn(() => message(text));
}

async function message(text) {
  const dialog = byId('message-dialog');
  const ok = byId('message-ok');
  byId('message-text').textContent = text;
  const close = () => closeDialog(dialog);
  ok.addEventListener('click', close);
  await openModal(dialog, ok);
  ok.removeEventListener('click', close);
  open -= 1;
}

export function askQuestion(text) {
  open += 1;
  return inTurn(() => question(text));
}

async function question(text) {
  const dialog = byId('question-dialog');
  const yesButton = byId('question-yes');
  const noButton = byId('question-no');
  byId('question-text').textContent = text;
  let answer = false;
  const yes = () => { answer = true; closeDialog(dialog); };
  const no = () => { answer = false; closeDialog(dialog); };
  yesButton.addEventListener('click', yes);
  noButton.addEventListener('click', no);
  await openModal(dialog, yesButton);
  yesButton.removeEventListener('click', yes);
  noButton.removeEventListener('click', no);
  open -= 1;
  return answer;
}
