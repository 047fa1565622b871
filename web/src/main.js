// SPDX-License-Identifier: GPL-3.0-or-later
// Lumtaris im Browser: loads the engine, makes the views and joins them to
// run control, the keys, the full screen and the CSV download.
/* global createLumtarisEngine -- defined by the engine's script, before the page's own */

import { TEXTS } from './texts.js';
import { choosePageLanguage, onLanguageChange, pageLanguage } from './catalog.js';
import { loadEngine } from './engine.js';
import { hold, untilDrawn } from './busy.js';
import { isShortcut } from './shortcuts.js';
import { Layout } from './layout.js';
import { RunControls } from './controls.js';
import { RunController } from './run.js';
import { PageState } from './state.js';
import { ViewSet } from './viewset.js';
import { VIEWS } from './views/index.js';
import { PredictMode } from './lesson/mode.js';
import { Lesson } from './lesson/setup.js';
import { Frame, screenGrids, readStartLink, linkInputs, showStartFailure } from './frame/frame.js';
import { startLanguage, rememberedLanguage } from './frame/settings.js';

// The engine's defaults as the inputs' texts.
function startValues(defaults) {
  return Object.fromEntries(Object.entries(defaults).map(([key, value]) => [key, String(value)]));
}

function byId(id) {
  return document.getElementById(id);
}

// The table as a file, byte for byte what lumtaris-tabelle writes (UTF-8,
// line ends '\n', no byte order mark); "CSV für Excel" puts the byte order
// mark before it, by which a spreadsheet opened with a double click knows
// UTF-8 (without it German Excel reads "Störung" as Windows-1252), under a
// name of its own, so that neither file replaces the other.
const BYTE_ORDER_MARK = '\uFEFF';

function excelFileName(name) {
  return name.replace(/\.csv$/, '-excel.csv');
}

function download(text, name) {
  untilDrawn();
  const url = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function setUpFullScreen(button) {
  if (!document.fullscreenEnabled) {
    button.hidden = true;
    return () => {};
  }
  const toggle = () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  };
  button.addEventListener('click', toggle);
  document.addEventListener('fullscreenchange', () => {
    button.textContent = document.fullscreenElement ? TEXTS.leaveFullScreen : TEXTS.fullScreen;
    button.setAttribute('aria-pressed', String(Boolean(document.fullscreenElement)));
  });
  return toggle;
}

// Keys for the run and the views, outside fields and dialogs; a view's
// key with Shift shows that view alone.
function setUpKeys(run, layout, toggleFullScreen) {
  document.addEventListener('keydown', (event) => {
    if (!isShortcut(event)) return;
    const key = event.key.toLowerCase();
    const view = VIEWS.find((v) => v.shortcut === event.key || (event.shiftKey && v.shortcut === event.code.replace('Digit', '')));
    let handled = true;
    if (view) {
      if (event.shiftKey) layout.only(view.key);
      else layout.toggle(view.key);
    } else if (key === 'e') run.singleStep();
    else if (key === 'a') run.toggleAutomatic();
    else if (key === 'z') run.abort();
    else if (key === 'w') run.controls.continueButton.click();
    else if (key === 'f') toggleFullScreen();
    else if (key === '+') run.changeInterval(+1);
    else if (key === '-') run.changeInterval(-1);
    else handled = false;
    if (handled) event.preventDefault();
  });
}

// The frame's own texts come from texts.js too, so that every text of the
// page stands in one place.
function labelFrame() {
  document.title = TEXTS.title;
  const texts = {
    'page-heading': TEXTS.heading, 'message-heading': TEXTS.information, 'message-ok': TEXTS.ok,
    'question-heading': TEXTS.confirm, 'question-yes': TEXTS.yes, 'question-no': TEXTS.no,
    'save-csv': TEXTS.saveCsv, 'full-screen': TEXTS.fullScreen,
  };
  for (const [id, text] of Object.entries(texts)) byId(id).textContent = text;
  if (document.fullscreenElement) byId('full-screen').textContent = TEXTS.leaveFullScreen;
  byId('save-csv').title = TEXTS.saveCsvHint;
  document.querySelector('meta[name="description"]').content = TEXTS.description;
  byId('view-toggles').setAttribute('aria-label', TEXTS.views);
  byId('run-bar').setAttribute('aria-label', TEXTS.runBar);
}

// The page's language before the engine has started: the one chosen in the
// settings before, else the browser's; a link's follows once its values
// can be read (they need the engine's lists).
function chooseFirstLanguage() {
  document.documentElement.lang = choosePageLanguage(startLanguage({
    link: { fromLink: [], notes: [] }, remembered: rememberedLanguage(), preferred: navigator.languages,
  }));
  onLanguageChange((code) => {
    document.documentElement.lang = code;
    labelFrame();
  });
}

// A language chosen later: the engine's texts and numbers, then every row
// read again and every view drawn in it. A run not yet under way is laid
// out anew, so that the engine's readouts and captions follow at once; those
// of a run under way follow at its next phase.
function followLanguage(engine, run, views) {
  onLanguageChange(async (code) => {
    engine.setLanguage(code);
    views.get('inputs').nameSets(engine.lists().readyMadeSets);
    if (run.state.current.rows.length <= 1 && !run.run.timerEnabled) await run.prepare();
    run.publish({ redraw: true, texts: true });
  });
}

async function start() {
  const starting = hold();
  chooseFirstLanguage();
  labelFrame();
  let engine;
  try {
    if (typeof WebAssembly !== 'object') throw new Error('no WebAssembly');
    engine = await loadEngine(createLumtarisEngine);
  } catch (error) {
    showStartFailure(error);
    document.documentElement.dataset.ready = 'failed';
    starting();
    return;
  }
  engine.setLanguage(pageLanguage());
  const mode = new PredictMode();
  const lesson = new Lesson(mode);
  const actions = {
    parametersChanged: () => run.prepare({ quiet: true }),
    volumeTypingFault: (text) => engine.volumeTypingFault(text),
    volumeEntry: (text) => engine.volumeEntry(text),
    disturb: () => lesson.disturb(),
    togglePredict: () => lesson.togglePredict(),
    enterPrediction: (prediction) => mode.enter(prediction),
    print: () => lesson.print(),
    saveCsvForExcel: () => download(BYTE_ORDER_MARK + run.csv(), excelFileName(run.run.tableFileName)),
  };
  const lists = engine.lists();
  const viewKeys = VIEWS[0].shortcut + '–' + VIEWS[VIEWS.length - 1].shortcut;
  const views = new ViewSet(byId('views'), VIEWS, { actions, lists, viewKeys });
  const controls = new RunControls(byId('run-bar'), {
    step: () => run.singleStep(),
    automatic: () => run.toggleAutomatic(),
    interval: (direction) => run.changeInterval(direction),
    abort: () => run.abort(),
    continueBy: (steps) => run.continueBy(steps),
  }, lists);
  const run = new RunController(engine, new PageState(engine, mode), views, controls);
  const layout = new Layout(byId('views'), byId('view-toggles'), VIEWS, (shown) => views.show(shown),
    { grids: screenGrids, note: byId('layout-notes') });
  lesson.attach(run, layout, views);
  const inputs = views.get('inputs');
  // A link may set the inputs, the screen and the settings.
  const link = readStartLink(lists);
  const language = startLanguage({ link, remembered: rememberedLanguage(), preferred: navigator.languages });
  if (language !== pageLanguage()) {
    choosePageLanguage(language);
    engine.setLanguage(language);
    inputs.nameSets(engine.lists().readyMadeSets);
  }
  inputs.setValues(startValues(linkInputs(link.values)));
  await run.prepare();
  const frame = new Frame({ run, layout, lesson, inputs, lists, link });
  followLanguage(engine, run, views);
  // The table's name is the engine's, made from the run that is in it.
  byId('save-csv').addEventListener('click', () => download(run.csv(), run.run.tableFileName));
  setUpKeys(run, layout, setUpFullScreen(byId('full-screen')));
  document.documentElement.dataset.ready = 'true';
  // The page's first interactive frame, for the benchmark.
  requestAnimationFrame(() => performance.mark('lumtaris-interactive'));
  untilDrawn();
  starting();
  frame.tellLinkNotes(link.notes);
}

start();
