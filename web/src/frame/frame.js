// SPDX-License-Identifier: GPL-3.0-or-later
// The page's frame around its views: the bar of screens, the lesson tools
// in the top bar, the settings for the room ("Projektor", the speed, "Link
// kopieren", "Alles zurücksetzen", the language), the key list, and what
// the page says when its engine cannot start.

import { FRAME } from './texts.js';
import { TEXTS } from '../texts.js';
import { label, offeredLanguages, pageLanguage, choosePageLanguage, onLanguageChange } from '../catalog.js';
import { LESSON } from '../lesson/texts.js';
import { SCREENS, FIRST_SCREEN, screenOf, versuchGrids } from './screens.js';
import { SPEEDS, FIRST_SPEED, makeLinkSchema, linkNoteText, speedInterval, speedOf, setProjector, projectorOn, rememberLanguage } from './settings.js';
import { parseLink, buildLink } from '../links.js';
import { showMessage, askQuestion, dialogOpen, openModal, closeDialog } from '../dialogs.js';
import { RunHistory } from '../lesson/history.js';
import { untilDrawn } from '../busy.js';
import { isShortcut } from '../shortcuts.js';

function byId(id) {
  return document.getElementById(id);
}

// `text` and `title` are looked up again in a language chosen later.
function button(id, text, title) {
  const b = document.createElement('button');
  b.type = 'button';
  b.id = id;
  label(b, 'text', text);
  label(b, 'title', title);
  return b;
}

// The grids made for a screen's views, tried before the views' grid.
export function screenGrids(cells, size) {
  return versuchGrids(cells, size);
}

// The link's values read from the page's location before the page starts:
// { values, notes } (links.js), and the inputs' start values from them.
export function readStartLink(lists) {
  const schema = makeLinkSchema(lists);
  const read = parseLink(location.hash, schema);
  return { schema, ...read };
}

// The inputs' values among a link's.
export function linkInputs({ v1, v2, rs1, rs2, decimals }) {
  return { v1, v2, rs1, rs2, decimals };
}

function asTexts(values) {
  return Object.fromEntries(Object.entries(values).map(([key, value]) => [key, String(value)]));
}

export class Frame {
  // page: { run, layout, lesson, inputs, lists, link } as main.js has made them.
  constructor({ run, layout, lesson, inputs, lists, link }) {
    this.run = run;
    this.layout = layout;
    this.lesson = lesson;
    this.inputs = inputs;
    this.lists = lists;
    this.schema = link.schema;
    this.startInterval = run.run.interval;
    this.screen = null;
    this.makeScreenBar();
    this.makeTools();
    this.makeSettings();
    this.keysDialog = this.makeKeysDialog();
    this.linkDialog = byId('link-dialog');
    label(byId('link-heading'), 'text', () => FRAME.copyLink);
    label(byId('link-ok'), 'text', () => TEXTS.ok);
    // The screen's views follow the window (the diagram beside the scene
    // from 1280 px) as long as the teacher has not changed them.
    window.addEventListener('resize', () => this.followWindow());
    setProjector(link.values.projektor);
    this.showScreen(link.values.screen);
    this.setSpeed(link.values.speed);
    this.markProjector();
    document.addEventListener('keydown', (event) => this.handleKey(event));
    run.listeners.push((page) => this.follow(page));
  }

  // Notes on what a link could not set, once the page stands.
  async tellLinkNotes(notes) {
    if (notes.length) await showMessage(notes.map(linkNoteText).join('\n'));
  }

  makeScreenBar() {
    const bar = byId('screen-bar');
    label(bar, 'aria-label', () => FRAME.screens);
    this.screenButtons = new Map();
    for (const s of SCREENS) {
      const b = button('screen-' + s.key, () => s.title, () => FRAME.screenHint(s.title));
      b.dataset.screen = s.key;
      b.addEventListener('click', () => this.showScreen(s.key));
      bar.appendChild(b);
      this.screenButtons.set(s.key, b);
    }
  }

  // The screen's views for this window, in place of what was shown.
  showScreen(key) {
    const screen = screenOf(key) ?? screenOf(FIRST_SCREEN);
    this.screen = screen;
    this.screenViews = screen.views({ width: window.innerWidth, height: window.innerHeight });
    this.layout.showOnly(this.screenViews);
    document.getElementById('app').dataset.screen = screen.key;
    for (const [k, b] of this.screenButtons) b.setAttribute('aria-pressed', String(k === screen.key));
  }

  followWindow() {
    if (!this.screen || !this.screenIntact()) return;
    const now = this.screen.views({ width: window.innerWidth, height: window.innerHeight });
    if (now.join() !== this.screenViews.join()) this.showScreen(this.screen.key);
  }

  screenIntact() {
    const shown = this.layout.shown;
    return shown.size === this.screenViews.length && this.screenViews.every((k) => shown.has(k));
  }

  // The lesson tools, each one click from every screen.
  makeTools() {
    const tools = byId('tools');
    label(tools, 'aria-label', () => FRAME.tools);
    const { lesson } = this;
    this.predict = button('tool-predict', () => LESSON.predictMode, () => FRAME.predictHint);
    this.predict.setAttribute('aria-keyshortcuts', 'V');
    this.predict.setAttribute('aria-pressed', 'false');
    this.predict.addEventListener('click', () => lesson.togglePredict());
    this.disturb = button('tool-disturb', () => LESSON.disturb + ' …', () => FRAME.disturbHint);
    this.disturb.setAttribute('aria-keyshortcuts', 'S');
    this.disturb.addEventListener('click', () => lesson.disturb());
    // "Hin und zurück" is its view's own toggle, moved here from the views' bar.
    const flow = document.querySelector('button[aria-controls="view-flow"]');
    const print = button('tool-print', () => LESSON.print, () => LESSON.printHint);
    print.addEventListener('click', () => lesson.print());
    tools.append(this.predict, this.disturb, flow, print, byId('save-csv'));
    // "Gleichgewicht" is a screen's button already; its view's toggle (key
    // 6) leaves the bar its room, so that the bar keeps to two lines at
    // 1280 px and the views get the height.
    const lessonToggle = document.querySelector('#view-toggles button[aria-controls="view-lesson"]');
    if (lessonToggle) lessonToggle.hidden = true;
    this.modeWatch = () => this.predict.setAttribute('aria-pressed', String(lesson.mode.on));
    lesson.mode.onChange(this.modeWatch);
  }

  makeSettings() {
    const end = byId('settings');
    label(end, 'aria-label', () => FRAME.settings);
    this.projector = button('projector', () => FRAME.projector, () => FRAME.withKey(FRAME.projectorHint, 'P'));
    this.projector.setAttribute('aria-keyshortcuts', 'P');
    this.projector.addEventListener('click', () => this.toggleProjector());
    const copy = button('copy-link', () => FRAME.copyLink, () => FRAME.copyLinkHint);
    copy.addEventListener('click', () => this.copyLink());
    const reset = button('reset-all', () => FRAME.resetAll, () => FRAME.resetAllHint);
    reset.addEventListener('click', () => this.resetAll());
    const keys = button('show-keys', () => '?', () => FRAME.keysHint);
    label(keys, 'aria-label', () => FRAME.keys);
    keys.setAttribute('aria-keyshortcuts', '?');
    keys.addEventListener('click', () => this.showKeys());
    end.prepend(this.projector, copy, reset, keys);
    label(byId('full-screen'), 'title', () => FRAME.fullScreenHint);
    // The speed by name, beside the interval's − and +.
    const speed = document.createElement('select');
    speed.id = 'speed';
    label(speed, 'title', () => FRAME.speedHint);
    label(speed, 'aria-label', () => FRAME.speed);
    for (const s of SPEEDS) speed.appendChild(label(new Option('', s.key), 'text', () => FRAME.speedNames[s.key]));
    this.speedOther = label(new Option('', ''), 'text', () => FRAME.speedOther);
    this.speedOther.disabled = true;
    speed.appendChild(this.speedOther);
    speed.addEventListener('change', () => this.setSpeed(speed.value));
    byId('interval-up').after(speed);
    this.speed = speed;
    this.makeLanguageSetting();
  }

  // "Sprache / Language": each language the page has a catalog of, named in
  // itself; the choice is remembered in the browser.
  makeLanguageSetting() {
    const select = document.createElement('select');
    select.id = 'language';
    label(select, 'title', () => FRAME.language);
    label(select, 'aria-label', () => FRAME.language);
    for (const { code, name } of offeredLanguages()) {
      const option = new Option(name, code);
      option.lang = code;
      select.appendChild(option);
    }
    // A language not offered (the tests' pseudo-language) shows by its code.
    const show = (code) => {
      if (![...select.options].some((o) => o.value === code)) select.appendChild(new Option(code, code));
      select.value = code;
    };
    show(pageLanguage());
    select.addEventListener('change', () => {
      rememberLanguage(select.value);
      choosePageLanguage(select.value);
    });
    onLanguageChange(show);
    byId('full-screen').after(select);
    this.language = select;
  }

  toggleProjector() {
    setProjector(!projectorOn());
    this.markProjector();
  }

  markProjector() {
    this.projector.setAttribute('aria-pressed', String(projectorOn()));
    // The pictures read their text size when their box changes; the scene's
    // least room grows with its text.
    untilDrawn();
    this.layout.refit();
  }

  // The interval is the engine's, changed by its own steps until it stands
  // at the speed's.
  setSpeed(key) {
    const target = speedInterval(key, this.startInterval);
    let last = -1;
    while (this.run.run.interval !== target && this.run.run.interval !== last) {
      last = this.run.run.interval;
      this.run.changeInterval(this.run.run.interval < target ? +1 : -1);
    }
    this.speed.value = speedOf(this.run.run.interval, this.startInterval);
  }

  follow({ run }) {
    if (!this.speed) return;
    const now = speedOf(run.interval, this.startInterval);
    if (this.speed.value !== now) this.speed.value = now;
    const canDisturb = this.run.state.current.lesson.canDisturb;
    if (this.disturb.disabled !== !canDisturb) this.disturb.disabled = !canDisturb;
  }

  // What is set now, as the link that opens it.
  currentValues() {
    const p = this.inputs.parameters();
    return {
      v1: p.v1, v2: p.v2, rs1: p.rs1, rs2: p.rs2, decimals: this.inputs.decimalPlaces(),
      screen: this.screen.key, projektor: projectorOn(), speed: this.speed.value || FIRST_SPEED, lang: pageLanguage(),
    };
  }

  currentLink() {
    const base = location.href.replace(/#.*$/, '');
    return base + buildLink(this.currentValues(), this.schema);
  }

  // To the clipboard where the browser allows it; the field shows the link
  // either way, to be copied by hand where it does not.
  async copyLink() {
    if (dialogOpen()) return;
    const link = this.currentLink();
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch {
      copied = false;
    }
    const field = byId('link-field');
    field.value = link;
    byId('link-text').textContent = copied ? FRAME.linkCopied : FRAME.linkToCopy;
    const ok = byId('link-ok');
    const close = () => closeDialog(this.linkDialog);
    ok.addEventListener('click', close);
    const shown = openModal(this.linkDialog, field);
    field.select();
    await shown;
    ok.removeEventListener('click', close);
  }

  // Every input, view and setting as the page starts; asks first where a
  // run or the runs kept for "Vergleich" would be lost.
  async resetAll() {
    if (dialogOpen()) return;
    const page = this.run.state.current;
    const losing = page.rows.length > 1 || page.history.runs.length > 0;
    if (losing && !(await askQuestion(FRAME.resetAllQuestion))) return;
    const run = this.run;
    if (run.run.timerEnabled) run.engine.automatic();
    if (run.run.display.buttons.abortEnabled) run.engine.abort(true);
    this.lesson.mode.setOn(false);
    this.lesson.mode.forget();
    run.state.history = new RunHistory();
    this.inputs.setValues(asTexts(linkInputs(Object.fromEntries(this.schema.map((e) => [e.key, e.fallback])))));
    await run.prepare();
    setProjector(false);
    this.markProjector();
    this.setSpeed(FIRST_SPEED);
    this.showScreen(FIRST_SCREEN);
    run.publish({ redraw: true });
  }

  makeKeysDialog() {
    const dialog = byId('keys-dialog');
    label(byId('keys-heading'), 'text', () => FRAME.keysTitle);
    label(byId('keys-close'), 'text', () => FRAME.keysClose);
    this.fillKeyList();
    onLanguageChange(() => this.fillKeyList());
    byId('keys-close').addEventListener('click', () => closeDialog(dialog));
    return dialog;
  }

  fillKeyList() {
    const body = byId('keys-list');
    body.textContent = '';
    const views = this.layout.table[0].shortcut + '–' + this.layout.table[this.layout.table.length - 1].shortcut;
    const head = document.createElement('tr');
    for (const h of [FRAME.keysKey, FRAME.keysWhat]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = h;
      head.appendChild(th);
    }
    body.appendChild(document.createElement('thead')).appendChild(head);
    const rows = document.createElement('tbody');
    for (const [key, what] of FRAME.keyList(views)) {
      const tr = document.createElement('tr');
      const k = document.createElement('td');
      k.appendChild(document.createElement('kbd')).textContent = key;
      const w = document.createElement('td');
      w.textContent = what;
      tr.append(k, w);
      rows.appendChild(tr);
    }
    body.appendChild(rows);
  }

  async showKeys() {
    if (dialogOpen()) return;
    await openModal(this.keysDialog, byId('keys-close'));
  }

  // "?" and "P", under the page's rules for keys (shortcuts.js).
  handleKey(event) {
    if (!isShortcut(event)) return;
    if (event.key === '?') this.showKeys();
    else if (event.key.toLowerCase() === 'p') this.toggleProjector();
    else return;
    event.preventDefault();
  }
}

// The engine could not start: said in plain words where the views would
// be, instead of empty panels.
export function showStartFailure(error) {
  const app = byId('app');
  app.hidden = true;
  const box = byId('start-failure');
  byId('start-failure-heading').textContent = FRAME.failTitle;
  byId('start-failure-text').textContent = FRAME.failText;
  byId('start-failure-help').textContent = FRAME.failHelp;
  box.dataset.error = String(error && error.message ? error.message : error).slice(0, 200);
  box.hidden = false;
}
