#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's frame in headless Chromium: the screens and what "Versuch"
gives the experiment at each window size, the tools in sight, the key list,
"Alles zurücksetzen", the projector mode and the speed, the links, a window
below the smallest layout, and the page whose engine cannot start.

    test_screens.py PAGE AXE_JS OUTPUT_DIR
"""

import os
import re
import shutil
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PAGE = AXE = OUTPUT = None

# What "Versuch" gives the experiment, measured in the page: the window's
# share of the scene, the tubs' widths, the readouts' digits (Liberation
# Sans's digits are 0.716 of the font size high) and whether they, the run's
# buttons and the diagram are inside the window; the diagram's plot height
# from its grid lines; every pair of the frame's labels that overlap.
MEASURE = """
const inside = (r) => r.width > 0 && r.height > 0 && r.left >= -0.5 && r.top >= -0.5
  && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
const rect = (e) => e.getBoundingClientRect();
const shown = (id) => { const e = document.getElementById(id); return e && !e.hidden && e.offsetParent !== null; };
const scene = rect(document.getElementById('view-scene'));
const tubs = [...document.querySelectorAll('#view-scene .scene-tub')].map((t) => rect(t).width);
const readouts = ['v1', 'v2', 'vs1', 'vs2', 'step', 'phase'].map((k) => {
  const e = document.getElementById('readout-' + k);
  return { key: k, inside: inside(rect(e)), digits: parseFloat(getComputedStyle(e).fontSize) * 0.716 };
});
const buttons = ['run-step', 'run-automatic', 'run-abort', 'run-continue', 'speed']
  .filter((id) => !inside(rect(document.getElementById(id))));
let plot = 0;
if (shown('view-diagram')) {
  const ys = [...document.querySelectorAll('#view-diagram .diagram-grid line')]
    .filter((l) => l.getAttribute('y1') === l.getAttribute('y2')).map((l) => rect(l).top);
  plot = Math.max(...ys) - Math.min(...ys);
}
const labels = [...document.querySelectorAll(
  '.top-bar button, .run-bar button, .run-bar select, #view-readouts .readout-label, #view-readouts .readout-value')]
  .filter((e) => e.offsetParent !== null).map((e) => ({ name: e.id || e.textContent.trim(), r: rect(e) }));
const overlaps = [];
for (let i = 0; i < labels.length; i++) {
  for (let j = i + 1; j < labels.length; j++) {
    const [a, b] = [labels[i].r, labels[j].r];
    if (a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1) {
      overlaps.push(labels[i].name + ' / ' + labels[j].name);
    }
  }
}
return { share: scene.width * scene.height / (innerWidth * innerHeight), tubs, readouts, buttons,
  diagram: shown('view-diagram') && inside(rect(document.getElementById('view-diagram'))), plot, overlaps,
  scrolls: document.scrollingElement.scrollHeight > innerHeight + 1 || document.scrollingElement.scrollWidth > innerWidth + 1 };
"""

# Text sizes and line widths in the pictures and the readouts.
PROJECTOR_MEASURE = """
const size = (e) => parseFloat(getComputedStyle(e).fontSize);
const texts = [...document.querySelectorAll('#view-scene .scene-caption, #view-diagram text, #view-readouts .readout-label, #view-readouts .readout-value')]
  .filter((t) => t.textContent.trim() !== '' && t.getBoundingClientRect().width > 0);
const lines = [...document.querySelectorAll('#view-scene .scene-wall, #view-scene .scene-tub, #view-scene .scene-pipette-tube, #view-diagram .curve-v1, #view-diagram .curve-v2')]
  .filter((l) => l.getBoundingClientRect().width > 0 && getComputedStyle(l).stroke !== 'none')
  .map((l) => parseFloat(getComputedStyle(l).strokeWidth));
return { smallest: Math.min(...texts.map(size)), count: texts.length,
  small: texts.filter((t) => size(t) < 28).map((t) => t.textContent.trim().slice(0, 40)), thinnest: Math.min(...lines), lines: lines.length,
  background: getComputedStyle(document.body).backgroundColor,
  readoutsBackground: getComputedStyle(document.getElementById('view-readouts')).backgroundColor };
"""


# The figures "Versuch" holds at each window size, with the projector on
# and off: the tubs' least width and the readouts' digits' least height at
# 1024 x 768, and from 1280 px wide the diagram beside the scene with the
# least height of its plot. Everywhere the scene takes 40 % of the window,
# and the readouts and the run's buttons are in view.
VERSUCH_FIGURES = (
    ((1024, 768), {"tubs": 200, "digits": 40}),
    ((1280, 800), {"plot": 300}),
    ((1366, 768), {"plot": 200}),
    ((1920, 1080), {"plot": 200}),
    ((3840, 2160), {"plot": 200}),
    ((768, 1024), {}),
)

# Whether the views shown are readable: the lowest plot of the diagram and
# the Vergleich chart (where one is shown), the table's columns cut by its
# box, and the run's buttons outside the window.
VIEWS_MEASURE = """
const inside = (r) => r.width > 0 && r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
const plotOf = (id) => {
  const view = document.getElementById(id);
  const box = view.hidden ? null : view.querySelector('.plot-box');
  return box ? box.getBoundingClientRect().height : null;
};
const plots = [plotOf('view-diagram'), plotOf('view-compare')].filter((p) => p !== null);
const plot = plots.length ? Math.min(...plots) : null;
const table = document.getElementById('view-table');
const box = table.querySelector('.table-scroll').getBoundingClientRect();
const cut = table.hidden ? [] : [...table.querySelectorAll('thead th')]
  .filter((th) => th.getBoundingClientRect().right > box.right + 0.5).map((th) => th.textContent);
return { plot, cut, shown: [...document.querySelectorAll('.view:not([hidden])')].map((v) => v.dataset.view),
  buttons: ['run-step', 'run-automatic', 'run-abort'].filter((id) => !inside(document.getElementById(id).getBoundingClientRect())) };
"""

# The scene's least room in its picture's text heights (scene/geometry.js).
SCENE_LEAST = {"width": 20, "height": 12}

# The scene's box against its least room, whether the run's buttons are in
# the window, and the scene's captions cut by its box or running into one
# another.
LEAST_ROOM_MEASURE = """
const least = arguments[0];
const section = document.getElementById('view-scene');
const svg = section.querySelector('svg.picture');
const f = parseFloat(getComputedStyle(svg).fontSize);
const box = svg.getBoundingClientRect();
const b = document.getElementById('run-step').getBoundingClientRect();
const captions = [...svg.querySelectorAll('.scene-caption')].filter((t) => t.textContent.trim())
  .map((t) => ({ text: t.textContent, r: t.getBoundingClientRect() }));
const cut = captions.filter(({ r }) => r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)
  .map((c) => c.text);
for (let i = 0; i < captions.length; i++) for (let j = i + 1; j < captions.length; j++) {
  const [p, q] = [captions[i].r, captions[j].r];
  if (p.left < q.right - 0.5 && q.left < p.right - 0.5 && p.top < q.bottom - 0.5 && q.top < p.bottom - 0.5) cut.push(captions[i].text + ' / ' + captions[j].text);
}
const r = section.getBoundingClientRect();
return { scene: { width: r.width, height: r.height }, least: { width: least.width * f, height: least.height * f },
  runInView: b.bottom <= innerHeight + 0.5 && b.right <= innerWidth + 0.5, cut };
"""


class ScreensTest(unittest.TestCase):
    # The scene's least share of the window on "Versuch", and the figures
    # held at each size.
    LEAST_SCENE_SHARE = 0.40
    FIGURES = VERSUCH_FIGURES

    def setUp(self):
        self.driver = browser.start(1024, 768)

    def tearDown(self):
        self.driver.quit()

    def open(self, hash_part="", width=1024, height=768):
        browser.set_viewport(self.driver, width, height)
        self.driver.get(browser.page_url(PAGE) + hash_part)
        browser.wait_ready(self.driver)

    def by_id(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def click(self, element_id):
        self.by_id(element_id).click()
        browser.wait_idle(self.driver)

    def pressed(self, element_id):
        return self.by_id(element_id).get_attribute("aria-pressed") == "true"

    def message(self):
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('message-dialog').open"))
        return self.by_id("message-text").text

    def close_message(self):
        self.click("message-ok")

    def inputs(self):
        return self.js("return ['v1', 'v2', 'rs1', 'rs2', 'decimals'].map((k) => document.getElementById('input-' + k).value)")

    def shown_views(self):
        return self.js("return [...document.querySelectorAll('.view:not([hidden])')].map((s) => s.dataset.view)")

    # --- Versuch ---------------------------------------------------------

    def test_versuch_gives_the_experiment_the_window(self):
        self.open()
        self.click("run-step")
        for (width, height), held in self.FIGURES:
            for projector in (False, True):
                with self.subTest(size=(width, height), projector=projector):
                    browser.resize(self.driver, width, height)
                    if self.pressed("projector") != projector:
                        self.click("projector")
                    m = self.js(MEASURE)
                    self.driver.save_screenshot(os.path.join(
                        OUTPUT, "versuch-%dx%d%s.png" % (width, height, "-projektor" if projector else "")))
                    self.assertGreaterEqual(m["share"], self.LEAST_SCENE_SHARE)
                    self.assertEqual([r["key"] for r in m["readouts"] if not r["inside"]], [])
                    self.assertEqual(m["buttons"], [])
                    self.assertEqual(m["overlaps"], [])
                    self.assertFalse(m["scrolls"])
                    self.assertEqual(len(m["tubs"]), 2)
                    self.assertGreaterEqual(min(m["tubs"]), held.get("tubs", 0))
                    # The phase is a word, not digits: it is held to the
                    # texts' size below.
                    self.assertGreaterEqual(min(r["digits"] for r in m["readouts"] if r["key"] != "phase"),
                                            held.get("digits", 0))
                    self.assertEqual(m["diagram"], "plot" in held)
                    self.assertGreaterEqual(m["plot"], held.get("plot", 0))
                    if projector:
                        p = self.js(PROJECTOR_MEASURE)
                        self.assertEqual(p["small"], [])
                        self.assertGreaterEqual(p["thinnest"], 4)

    def test_no_plot_is_low_nor_a_table_cut_on_any_screen(self):
        self.open()
        self.click("run-step")
        for (width, height), _ in VERSUCH_FIGURES:
            for projector in (False, True):
                browser.resize(self.driver, width, height)
                if self.pressed("projector") != projector:
                    self.click("projector")
                for screen in ("versuch", "gleichgewicht", "vergleich"):
                    with self.subTest(size=(width, height), projector=projector, screen=screen):
                        self.click("screen-" + screen)
                        m = self.js(VIEWS_MEASURE)
                        if m["plot"] is not None:
                            self.assertGreaterEqual(m["plot"], 199.5)
                        self.assertEqual(m["cut"], [])
                        self.assertEqual(m["buttons"], [])
        # Five views asked for at 1024 x 768: those given room are readable;
        # the projector's larger text leaves none for the table, which is
        # refused with a note rather than cut.
        browser.resize(self.driver, 1024, 768)
        for projector in (False, True):
            if self.pressed("projector") != projector:
                self.click("projector")
            self.click("screen-versuch")
            for key in ("diagram", "table", "inputs"):
                self.js("document.querySelector('button[aria-controls=\"view-' + arguments[0] + '\"]').click()", key)
                browser.wait_idle(self.driver)
            with self.subTest(views="five", projector=projector):
                m = self.js(VIEWS_MEASURE)
                if not projector:
                    self.assertIn("table", m["shown"])
                if m["plot"] is not None:
                    self.assertGreaterEqual(m["plot"], 199.5)
                self.assertEqual(m["cut"], [])
                self.assertEqual(m["buttons"], [])

    def test_the_scene_keeps_its_least_room_and_the_views_scroll(self):
        self.open()
        self.click("run-step")
        for projector in (False, True):
            if self.pressed("projector") != projector:
                self.click("projector")
            for width, height in ((640, 600), (800, 600)):
                with self.subTest(size=(width, height), projector=projector):
                    browser.resize(self.driver, width, height)
                    m = self.js(LEAST_ROOM_MEASURE, SCENE_LEAST)
                    self.assertGreaterEqual(m["scene"]["width"], m["least"]["width"] - 0.5)
                    self.assertGreaterEqual(m["scene"]["height"], m["least"]["height"] - 0.5)
                    self.assertTrue(m["runInView"])
                    self.assertEqual(m["cut"], [])

    def test_screens_show_their_views_and_the_table_whole(self):
        self.open()
        self.assertTrue(self.pressed("screen-versuch"))
        self.assertEqual(self.shown_views(), ["readouts", "scene"])
        for screen, views in (("gleichgewicht", ["inputs", "diagram", "lesson"]),
                              ("vergleich", ["inputs", "compare"]),
                              ("versuch", ["readouts", "scene"])):
            with self.subTest(screen=screen):
                self.click("screen-" + screen)
                self.assertEqual(self.shown_views(), views)
                self.assertEqual([s for s in ("versuch", "gleichgewicht", "vergleich") if self.pressed("screen-" + s)],
                                 [screen])
        # Every column of the table whole on "Vergleich".
        self.click("screen-vergleich")
        self.click("run-step")
        for _ in (1,):
            with self.subTest(views=self.shown_views()):
                cut = self.js(
                    "const box = document.querySelector('#view-table .table-scroll').getBoundingClientRect();"
                    "return [...document.querySelectorAll('#view-table thead th')]"
                    "  .filter((th) => th.getBoundingClientRect().right > box.right + 0.5).map((th) => th.textContent)")
                self.assertEqual(cut, [])
        # A wider window brings the diagram beside the scene on "Versuch".
        self.click("screen-versuch")
        browser.resize(self.driver, 1280, 800)
        self.assertEqual(self.shown_views(), ["readouts", "scene", "diagram"])

    # --- tools, keys, reset ---------------------------------------------

    def test_the_tools_are_in_sight_and_the_buttons_say_what_they_do(self):
        for width, height in ((1024, 768), (768, 1024), (1920, 1080)):
            with self.subTest(size=(width, height)):
                self.open(width=width, height=height)
                hidden = self.js(
                    "return ['tool-predict', 'tool-disturb', 'tool-print', 'save-csv', 'screen-vergleich', 'show-keys',"
                    " 'projector', 'copy-link', 'reset-all'].concat("
                    " [...document.querySelectorAll('button[aria-controls=\"view-flow\"]')].map(() => 'flow'))"
                    ".map((id) => id === 'flow' ? document.querySelector('button[aria-controls=\"view-flow\"]') : document.getElementById(id))"
                    ".filter((b) => { const r = b.getBoundingClientRect();"
                    "  return !(r.width > 0 && r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth); })"
                    ".map((b) => b.id || b.textContent)")
                self.assertEqual(hidden, [])
                self.assertEqual(self.js("return document.querySelectorAll('button[aria-controls=\"view-flow\"]').length"), 1)
        # Every button's tooltip names what it does, not only its key.
        titles = self.js("return [...document.querySelectorAll('button')].filter((b) => b.offsetParent !== null)"
                         ".map((b) => [b.id || b.textContent.trim(), b.title])")
        for name, title in titles:
            with self.subTest(button=name):
                self.assertRegex(title, r"^[A-ZÄÖÜa-zäöü„]\S* \S")

    def test_key_list_names_every_key(self):
        self.open()
        self.js("document.activeElement.blur()")
        self.driver.find_element(By.TAG_NAME, "body").send_keys("?")
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('keys-dialog').open"))
        keys = self.js("return [...document.querySelectorAll('#keys-list tbody kbd')].map((k) => k.textContent)")
        for key in ("E", "A", "+", "−", "Z", "W", "S", "V", "1–8", "F", "P", "?", "Esc"):
            self.assertIn(key, keys)
        self.click("keys-close")
        self.assertFalse(self.js("return document.getElementById('keys-dialog').open"))
        self.click("show-keys")
        self.assertTrue(self.js("return document.getElementById('keys-dialog').open"))

    def test_reset_all_returns_to_the_start_after_asking(self):
        self.open("#v1=500&v2=300&rs1=5&rs2=20&screen=vergleich&projektor&speed=langsam")
        for _ in range(3):
            self.click("run-step")
        self.click("reset-all")
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('question-dialog').open"))
        self.assertIn("Alles zurücksetzen?", self.by_id("question-text").text)
        self.click("question-no")
        self.assertEqual(self.inputs()[:4], ["500", "300", "5", "20"])
        self.click("reset-all")
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('question-dialog').open"))
        self.click("question-yes")
        self.assertEqual(self.inputs(), ["1000", "0", "50", "45", "2"])
        self.assertTrue(self.pressed("screen-versuch"))
        self.assertEqual(self.shown_views(), ["readouts", "scene"])
        self.assertFalse(self.pressed("projector"))
        self.assertEqual(self.by_id("speed").get_attribute("value"), "normal")
        self.assertEqual(self.by_id("readout-step").text, "0")
        self.assertEqual(self.js("return document.querySelectorAll('#view-compare .compare-run, #view-compare svg polyline').length"), 0)
        # With nothing to lose it does not ask.
        self.click("screen-vergleich")
        self.click("reset-all")
        self.assertFalse(self.js("return document.getElementById('question-dialog').open"))
        self.assertTrue(self.pressed("screen-versuch"))

    # --- settings ----------------------------------------------------------

    def test_speeds_set_the_engines_interval(self):
        self.open()
        for speed, ms in (("langsam", 1000), ("schnell", 100), ("normal", 350)):
            with self.subTest(speed=speed):
                self.js("const s = document.getElementById('speed'); s.value = arguments[0];"
                        "s.dispatchEvent(new Event('change'))", speed)
                browser.wait_idle(self.driver)
                self.assertEqual(self.by_id("run-automatic").text, "Automatik alle %d ms" % ms)
        # The interval's own steps leave the named speeds.
        self.click("interval-up")
        self.assertEqual(self.by_id("speed").get_attribute("value"), "")

    def test_projector_mode_is_light_thick_and_large(self):
        self.open()
        for _ in range(3):
            self.click("run-step")
        self.click("projector")
        m = self.js(PROJECTOR_MEASURE)
        self.driver.save_screenshot(os.path.join(OUTPUT, "versuch-1024x768-projektor.png"))
        # The diagram at this size is on "Gleichgewicht".
        self.click("screen-gleichgewicht")
        diagram = self.js(PROJECTOR_MEASURE)
        self.click("screen-versuch")
        self.assertEqual(diagram["small"], [])
        self.assertGreaterEqual(diagram["thinnest"], 4)
        self.assertGreater(m["count"], 10)
        self.assertEqual(m["small"], [])
        self.assertGreaterEqual(m["smallest"], 28)
        self.assertGreaterEqual(m["lines"], 2)
        self.assertGreaterEqual(m["thinnest"], 4)
        self.assertEqual(m["background"], "rgb(255, 255, 255)")
        self.assertEqual(m["readoutsBackground"], "rgb(255, 255, 255)")
        self.js("document.activeElement.blur()")
        self.driver.find_element(By.TAG_NAME, "body").send_keys("p")
        browser.wait_idle(self.driver)
        self.assertFalse(self.pressed("projector"))
        self.assertEqual(self.js(PROJECTOR_MEASURE)["readoutsBackground"], "rgb(16, 20, 24)")

    def test_axe_finds_no_violation_with_the_projector_on(self):
        self.open()
        with open(AXE, encoding="utf-8") as f:
            self.driver.execute_script(f.read())
        self.click("projector")
        for screen in ("versuch", "gleichgewicht", "vergleich"):
            with self.subTest(screen=screen):
                self.click("screen-" + screen)
                self.click("run-step")
                violations = self.driver.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
                    ".then((r) => done(r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))))"
                    ".catch((e) => done(['axe failed: ' + e]));")
                self.assertEqual(violations, [])

    # --- links -------------------------------------------------------------

    def test_links_open_a_lesson_ready_made(self):
        cases = (
            # hash, inputs, screen, projector, speed, note
            ("#v1=500&v2=300&rs1=5&rs2=20&d=0&screen=gleichgewicht&projektor",
             ["500", "300", "5", "20", "0"], "gleichgewicht", True, "normal", None),
            ("#V1=750&screen=VERGLEICH&speed=langsam", ["750", "0", "50", "45", "2"], "vergleich", False, "langsam", None),
            ("", ["1000", "0", "50", "45", "2"], "versuch", False, "normal", None),
            ("#v1=5000&v2=300", ["1000", "300", "50", "45", "2"], "versuch", False, "normal",
             "Im Link ist „v1=5000“ nicht möglich; stattdessen gilt 1000."),
            ("#rs1=7&screen=labor", ["1000", "0", "50", "45", "2"], "versuch", False, "normal",
             "Im Link ist „rs1=7“ nicht möglich; stattdessen gilt 50.\n"
             "Im Link ist „screen=labor“ nicht möglich; stattdessen gilt versuch."),
            ("#farbe=rot&d=2&d=1", ["1000", "0", "50", "45", "2"], "versuch", False, "normal",
             "Im Link ist „farbe“ unbekannt und wurde übergangen.\nIm Link steht „d“ mehrmals; der erste Wert gilt."),
        )
        for hash_part, inputs, screen, projector, speed, note in cases:
            with self.subTest(link=hash_part):
                self.driver.get("about:blank")
                self.open(hash_part)
                if note is None:
                    self.assertFalse(self.js("return document.getElementById('message-dialog').open"))
                else:
                    self.assertEqual(self.message(), note)
                    self.close_message()
                self.assertEqual(self.inputs(), inputs)
                self.assertTrue(self.pressed("screen-" + screen))
                self.assertEqual(self.pressed("projector"), projector)
                self.assertEqual(self.by_id("speed").get_attribute("value"), speed)

    def test_copied_link_opens_what_is_set(self):
        self.open("#v1=500&v2=300&rs1=5&rs2=20&d=1")
        self.click("screen-gleichgewicht")
        self.click("projector")
        self.js("const s = document.getElementById('speed'); s.value = 'schnell'; s.dispatchEvent(new Event('change'))")
        browser.wait_idle(self.driver)
        self.click("copy-link")
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('link-dialog').open"))
        link = self.by_id("link-field").get_attribute("value")
        self.assertEqual(urllib.parse.urlsplit(link).fragment,
                         "v1=500&v2=300&rs1=5&rs2=20&d=1&screen=gleichgewicht&projektor&speed=schnell")
        self.click("link-ok")
        self.driver.get("about:blank")
        self.driver.get(link)
        browser.wait_ready(self.driver)
        self.assertEqual(self.inputs(), ["500", "300", "5", "20", "1"])
        self.assertTrue(self.pressed("screen-gleichgewicht"))
        self.assertTrue(self.pressed("projector"))
        self.assertEqual(self.by_id("speed").get_attribute("value"), "schnell")

    # --- a small window ---------------------------------------------------

    def test_a_window_below_the_smallest_layout_scrolls(self):
        self.open(width=320, height=240)
        # A view refused for want of room: its note covers nothing.
        for key in ("inputs", "diagram", "table", "lesson"):
            self.js("document.querySelector('button[aria-controls=\"view-' + arguments[0] + '\"]').click()", key)
            browser.wait_idle(self.driver)
        self.driver.save_screenshot(os.path.join(OUTPUT, "page-320x240.png"))
        covered = self.js(
            "const n = document.getElementById('layout-note'); if (n.hidden) return 'no note';"
            "const a = n.getBoundingClientRect();"
            "const room = document.getElementById('views').getBoundingClientRect();"
            "const seen = (e, b) => !e.classList.contains('view') ? b : { left: b.left, right: b.right,"
            "  top: Math.max(b.top, room.top), bottom: Math.min(b.bottom, room.bottom) };"
            "return [...document.querySelectorAll('.top-bar button, .run-bar button, .view:not([hidden])')]"
            "  .filter((e) => { const b = seen(e, e.getBoundingClientRect());"
            "    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; })"
            "  .map((e) => e.id || e.textContent)")
        self.assertEqual(covered, [])
        self.assertTrue(self.js("return document.scrollingElement.scrollHeight > innerHeight"))
        self.js("document.getElementById('run-step').scrollIntoView()")
        self.click("run-step")
        self.assertTrue(self.by_id("run-abort").is_enabled())

    # --- an engine that cannot start ---------------------------------------

    def test_the_page_says_why_when_its_engine_cannot_start(self):
        with open(PAGE, encoding="utf-8") as f:
            page = f.read()
        folder = tempfile.mkdtemp(prefix="lumtaris-no-wasm-")
        try:
            # The policy without 'wasm-unsafe-eval', as a platform that strips it serves the page.
            patched = os.path.join(folder, "lumtaris.html")
            stripped = page.replace(" 'wasm-unsafe-eval'", "")
            self.assertNotEqual(stripped, page)
            with open(patched, "w", encoding="utf-8") as f:
                f.write(stripped)
            for case, prelude in (("csp", None), ("no WebAssembly", "delete window.WebAssembly;")):
                with self.subTest(case=case):
                    if prelude:
                        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": prelude})
                    self.driver.get(browser.page_url(patched if case == "csp" else PAGE))
                    WebDriverWait(self.driver, 10).until(
                        lambda d: d.execute_script("return document.documentElement.dataset.ready === 'failed'"))
                    browser.wait_idle(self.driver)
                    self.assertTrue(self.js("return document.getElementById('app').hidden"))
                    text = self.by_id("start-failure").text
                    self.assertIn("Lumtaris kann in diesem Browser nicht starten", text)
                    self.assertIn("WebAssembly", text)
                    self.assertRegex(text, "aktuellen Browser")
        finally:
            shutil.rmtree(folder)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    PAGE, AXE, OUTPUT = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(OUTPUT, exist_ok=True)
    unittest.main(argv=[sys.argv[0]], verbosity=2)
