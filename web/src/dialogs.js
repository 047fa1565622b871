// SPDX-License-Identifier: GPL-3.0-or-later
// The page's two modal questions, as the desktop asks them: an information
// with one "OK", and a confirmation with "Ja" and "Nein" (Escape is "Nein").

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

export function showMessage(text) {
  open += 1;
  return inTurn(() => message(text));
}

function message(text) {
  const dialog = byId('message-dialog');
  byId('message-text').textContent = text;
  return new Promise((resolve) => {
    const done = () => {
      byId('message-ok').removeEventListener('click', close);
      dialog.removeEventListener('close', done);
      open -= 1;
      resolve();
    };
    const close = () => dialog.close();
    byId('message-ok').addEventListener('click', close);
    dialog.addEventListener('close', done);
    dialog.showModal();
    byId('message-ok').focus();
  });
}

export function askQuestion(text) {
  open += 1;
  return inTurn(() => question(text));
}

function question(text) {
  const dialog = byId('question-dialog');
  byId('question-text').textContent = text;
  return new Promise((resolve) => {
    let answer = false;
    const yes = () => { answer = true; dialog.close(); };
    const no = () => { answer = false; dialog.close(); };
    const done = () => {
      byId('question-yes').removeEventListener('click', yes);
      byId('question-no').removeEventListener('click', no);
      dialog.removeEventListener('close', done);
      open -= 1;
      resolve(answer);
    };
    byId('question-yes').addEventListener('click', yes);
    byId('question-no').addEventListener('click', no);
    dialog.addEventListener('close', done);
    dialog.showModal();
    byId('question-yes').focus();
  });
}
