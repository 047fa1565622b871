#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson tools of the page in headless Chromium, from file:// with the
network off.

    test_lesson.py PAGE LUMTARIS_TABELLE DISTURBED_DIR AXE_JS OUTPUT_DIR

The disturbance by clicks and by keys against lumtaris-tabelle --stoerung
and the public cases of DISTURBED_DIR, its dialog's bounds, K and Q, the
prediction mode (what it keeps out of the page until the prediction is
entered, and prediction against result), the pipettes' chart, the
comparison of runs, the announcements, the worksheet printed to PDF and
read back with pdftotext, the keyboard, the lines' contrast, and axe-core
over every view and state (reduced motion is test_motion.py's).
"""

import base64
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import test_page as page_test  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

PAGE = TABELLE = DISTURBED = AXE = OUTPUT = None

ENDED = page_test.ENDED

# The check over the views as it stands: its cells, those cut or outside
# the card, the card in the window and in no scroll box, its least type and
# its verdict's lines.
CHECK_CARD = """
const card = document.getElementById('predict-check');
const box = card.getBoundingClientRect();
const inside = (r) => r.left >= box.left - 1 && r.right <= box.right + 1 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
const cells = [...card.querySelectorAll('th, td, h2, h3, li, p, button')];
const verdict = document.getElementById('predict-verdict');
const line = parseFloat(getComputedStyle(verdict).lineHeight) || parseFloat(getComputedStyle(verdict).fontSize) * 1.3;
let scroller = null;
for (let e = card.parentElement; e; e = e.parentElement) {
  const o = getComputedStyle(e).overflowY;
  if ((o === 'auto' || o === 'scroll') && e.scrollHeight > e.clientHeight) scroller = e.tagName;
}
return {
  cells: cells.length,
  cut: cells.filter((c) => !inside(c.getBoundingClientRect()) || c.scrollWidth > c.clientWidth + 1).map((c) => c.textContent),
  inWindow: box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
  overflow: card.scrollHeight > card.clientHeight + 1 || card.scrollWidth > card.clientWidth + 1,
  scroller,
  cellPx: Math.min(...[...card.querySelectorAll('#predict-result td, #predict-result th')]
    .filter((c) => c.textContent).map((c) => parseFloat(getComputedStyle(c).fontSize))),
  leastPx: Math.min(...cells.map((c) => parseFloat(getComputedStyle(c).fontSize))),
  verdictLines: Math.round(verdict.getBoundingClientRect().height / line),
};
"""


def disturbed_cases():
    """The public cases: (arguments, exit code, table file or None)."""
    cases = []
    with open(os.path.join(DISTURBED, "README.md"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\| `([^`]+)` \| (\d) \| (\S+) \|", line)
            if m:
                cases.append((m.group(1).split(), int(m.group(2)),
                              None if m.group(3) == "-" else m.group(3)))
    return cases


def split_arguments(args):
    """'1000 0 50 45 2 --stoerung 1:+100' -> ((1000, 0, 50, 45, 2), [(1, 100)])."""
    numbers = tuple(int(a) for a in args[:5])
    disturbances = [tuple(int(p) for p in args[i + 1].split(":"))
                    for i, a in enumerate(args) if a == "--stoerung"]
    return numbers, disturbances


def native(*args):
    return subprocess.run([TABELLE, *map(str, args)], check=True, capture_output=True).stdout


class LessonTest(unittest.TestCase):
    # The page's own test holds the helpers for the inputs and the run.
    by_id = page_test.PageTest.by_id
    readout = page_test.PageTest.readout
    status = page_test.PageTest.status
    message = page_test.PageTest.message
    close_message = page_test.PageTest.close_message
    enter_parameters = page_test.PageTest.enter_parameters
    run_to_end_quickly = page_test.PageTest.run_to_end_quickly
    downloaded_csv = page_test.PageTest.downloaded_csv
    idle = page_test.PageTest.idle
    click = page_test.PageTest.click

    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix="lumtaris-downloads-")
        self.driver = browser.start(1280, 800, download_dir=self.downloads)
        # The longest disturbed run takes some 2600 phases.
        self.driver.set_script_timeout(180)
        browser.open_page(self.driver, PAGE)

    def tearDown(self):
        self.driver.quit()

    # --- helpers ---------------------------------------------------------

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def show_views(self, *views):
        self.js("for (const b of document.querySelectorAll('button[aria-controls^=\"view-\"]')) {"
                " const want = arguments[0].includes(b.dataset.view);"
                " if ((b.getAttribute('aria-pressed') === 'true') !== want) b.click(); }", list(views))
        # The views just shown draw once their box is measured.
        self.idle()

    body_keys = page_test.PageTest.keys

    def dialog_open(self, element_id):
        return self.js("return document.getElementById(arguments[0]).open", element_id)

    def wait_dialog(self, element_id, open_=True):
        """Until the page is idle, the dialog then open or closed and its
        closing handled."""
        self.idle()
        self.assertEqual(self.dialog_open(element_id), open_)

    def enter_case(self, numbers):
        """A public case's parameters; its radii may lie between the inputs'
        list entries (lumtaris-tabelle takes any from 5 to 50), so the
        fixture adds them to both lists first."""
        self.js("for (const id of ['input-rs1', 'input-rs2']) { const s = document.getElementById(id);"
                " for (const r of arguments[0]) if (![...s.options].some((o) => o.value === r)) {"
                "  const o = document.createElement('option'); o.value = o.textContent = r; s.appendChild(o); } }",
                [str(numbers[2]), str(numbers[3])])
        self.enter_parameters(*numbers)

    def disturb(self, tub, ml, by_keys):
        """"Gleichgewicht stören" as a user does it, by clicks or by keys."""
        if by_keys:
            self.body_keys("s")
        else:
            self.click("lesson-disturb")
        self.wait_dialog("disturb-dialog")
        amount = self.by_id("disturb-amount")
        self.assertEqual(self.driver.switch_to.active_element, amount)
        if by_keys:
            # From the amount back to the tubs, the arrow picks the tub.
            if tub == 2:
                ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
                ActionChains(self.driver).send_keys(Keys.ARROW_RIGHT, Keys.TAB).perform()
            ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL).perform()
            ActionChains(self.driver).send_keys(str(ml), Keys.ENTER).perform()
        else:
            self.click("disturb-tub%d" % tub)
            amount.clear()
            amount.send_keys(str(ml))
            self.by_id("disturb-ok").click()
        self.wait_dialog("disturb-dialog", False)

    def lesson_texts(self):
        return self.js("return [document.getElementById('lesson-k').textContent,"
                       " document.getElementById('lesson-q').textContent]")

    def axe(self, state):
        if not self.js("return typeof axe !== 'undefined'"):
            with open(AXE, encoding="utf-8") as f:
                self.js(f.read())
        result = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
            ".then((r) => done(r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))))"
            ".catch((e) => done(['axe failed: ' + e]));")
        self.assertEqual(result, [], state)

    # --- the disturbance -------------------------------------------------

    def test_disturbed_tables_are_the_calculators(self):
        # Room for the inputs, the lesson's view, the table and the diagram
        # with a plot a class can read.
        browser.set_viewport(self.driver, 1920, 1080)
        for index, (args, code, table) in enumerate(disturbed_cases()):
            if code != 0:
                continue
            numbers, disturbances = split_arguments(args)
            with self.subTest(args=" ".join(args)):
                # Each case from a fresh page: a run of the same parameters
                # would go on from its last disturbance.
                browser.open_page(self.driver, PAGE)
                self.show_views("inputs", "readouts", "lesson", "diagram", "table")
                self.enter_case(numbers)
                self.run_to_end_quickly()
                for i, (tub, ml) in enumerate(disturbances):
                    self.assertIn(self.status(), (page_test.EQUILIBRIUM, page_test.ROUNDED))
                    self.disturb(tub, ml, by_keys=(index + i) % 2 == 1)
                    self.run_to_end_quickly()
                _, data = self.downloaded_csv()
                self.assertEqual(data, native(*args))
                with open(os.path.join(DISTURBED, table), "rb") as f:
                    self.assertEqual(data, f.read())
                # Marked in the table and in the diagram, one mark each.
                marks = self.js("return [document.querySelectorAll('#view-table tr.disturbance').length,"
                                " document.querySelectorAll('#view-diagram .diagram-disturbance').length]")
                self.assertEqual(marks, [len(disturbances), len(disturbances)])

    def test_disturbance_is_shown_in_the_scene_as_it_happens(self):
        # The scene with room for the amount beside its tub's volume.
        self.show_views("lesson", "scene", "diagram")
        self.run_to_end_quickly()
        self.disturb(2, -300, by_keys=True)
        # Poured from its beaker over tub 2, the amount beside that tub's volume.
        pour = self.js("const g = document.querySelector('#view-scene .scene-pour');"
                       " return g && [g.dataset.tub, [...document.querySelectorAll('#view-scene .scene-volume')]"
                       "  .map((t) => t.textContent).find((t) => t.includes('ml ·'))]")
        self.assertEqual(pour[0], "2")
        self.assertRegex(pour[1], r"V2 = [\d,]+ ml · −300 ml$")
        # The next phase takes it away again.
        self.click("run-step")
        self.assertIsNone(self.js("return document.querySelector('#view-scene .scene-pour')"))
        self.assertEqual(self.js("return document.querySelector('#view-diagram .diagram-disturbance-text').textContent"),
                         "−300 ml")

    def test_disturbance_dialog_keeps_the_desktops_bounds(self):
        self.show_views("inputs", "lesson")
        self.assertFalse(self.by_id("lesson-disturb").is_enabled())
        # At no equilibrium the key does nothing.
        self.body_keys("s")
        self.assertFalse(self.dialog_open("disturb-dialog"))
        # The refused public cases: the second tub holds too little.
        refused = [split_arguments(args) for args, code, _ in disturbed_cases() if code != 0]
        self.assertTrue(refused)
        for numbers, disturbances in refused:
            with self.subTest(numbers=numbers):
                browser.open_page(self.driver, PAGE)
                self.show_views("inputs", "readouts", "lesson")
                self.enter_case(numbers)
                self.run_to_end_quickly()
                # The calculator refuses one of them: the dialog does too,
                # by the amount the tub holds.
                refusals = 0
                for tub, ml in disturbances:
                    self.click("lesson-disturb")
                    self.wait_dialog("disturb-dialog")
                    self.click("disturb-tub%d" % tub)
                    amount = self.by_id("disturb-amount")
                    amount.clear()
                    amount.send_keys(str(ml))
                    if self.by_id("disturb-ok").is_enabled():
                        self.by_id("disturb-ok").click()
                        self.wait_dialog("disturb-dialog", False)
                        self.run_to_end_quickly()
                        continue
                    refusals += 1
                    self.assertRegex(self.by_id("disturb-fault").text,
                                     r"^Aus Wanne %d können höchstens \d+ ml entnommen werden\.$" % tub)
                    self.by_id("disturb-cancel").click()
                    self.wait_dialog("disturb-dialog", False)
                    break
                self.assertEqual(refusals, 1)
        for typed, fault in (("0", "Nichts zu gießen ist keine Störung: bitte eine Menge ungleich 0 wählen."),
                             ("1001", "Die Menge muss zwischen −1000 und 1000 ml liegen."),
                             ("12.5", "Nur ganze Milliliter: bitte die Menge ohne Komma eingeben, zum Beispiel"
                                      " 12 statt 12,5.")):
            with self.subTest(typed=typed):
                self.click("lesson-disturb")
                self.wait_dialog("disturb-dialog")
                self.assertEqual(self.by_id("disturb-heading").text, "Störung des Gleichgewichts")
                amount = self.by_id("disturb-amount")
                amount.clear()
                amount.send_keys(typed)
                self.assertFalse(self.by_id("disturb-ok").is_enabled())
                self.assertEqual(self.by_id("disturb-fault").text, fault)
                # Escape is "Abbrechen": the run stays as it was.
                amount.send_keys(Keys.ESCAPE)
                self.wait_dialog("disturb-dialog", False)
                self.assertEqual(self.status(), page_test.EQUILIBRIUM)

    # --- K, Q and the predicted equilibrium -----------------------------

    def test_k_and_q_with_three_significant_digits(self):
        self.show_views("inputs", "lesson", "diagram")
        self.enter_parameters(500, 300, 5, 20, 2)
        self.assertEqual(self.lesson_texts(), ["0,0625", "0,600"])
        # Q follows the run and ends near K.
        self.show_views("inputs", "lesson", "table")
        for _ in range(9):
            self.click("run-step")
        v1, v2 = self.js("return [...document.querySelector('#view-table tbody tr:last-child').children]"
                         ".slice(1, 3).map((c) => Number(c.textContent.replace(',', '.')))")
        self.assertEqual(self.lesson_texts()[1], ("%#.3g" % (v2 / v1)).replace(".", ","))
        self.run_to_end_quickly()
        self.assertEqual(self.lesson_texts(), ["0,0625", "0,0626"])
        self.assertEqual(self.js("return [document.getElementById('lesson-v1-forecast').textContent,"
                                 " document.getElementById('lesson-v2-forecast').textContent]"),
                         ["752,94 ml", "47,06 ml"])
        self.enter_parameters(1000, 0, 50, 45, 2)
        self.assertEqual(self.lesson_texts(), ["1,23", "0,00"])

    # --- predict, then check --------------------------------------------

    def hidden_answer(self, *figures):
        """What would give the answer away, as far as it is in the page:
        `figures` the answer's figures looked for in its text (the
        worksheet's included)."""
        return self.js(
            "return {"
            " planned: document.getElementById('readout-planned') !== null,"
            " lines: document.querySelectorAll('#view-diagram .diagram-forecast').length,"
            " figures: document.getElementById('lesson-v1-forecast') !== null,"
            " text: [...document.querySelectorAll('body *:not(script):not(style)')]"
            "   .some((e) => [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.includes('V1∞ ='))),"
            " found: arguments[0].filter((f) => document.body.textContent.includes(f)),"
            " axis: Math.max(...[...document.querySelectorAll('#view-diagram .diagram-grid text')]"
            "   .filter((t) => t.getAttribute('text-anchor') === 'middle').map((t) => Number(t.textContent))),"
            " ml: Math.max(...[...document.querySelectorAll('#view-diagram .diagram-grid text')]"
            "   .filter((t) => t.getAttribute('text-anchor') === 'end').map((t) => Number(t.textContent)))"
            "}", list(figures))

    def prepare_handout(self):
        """The worksheet as the browser prints it: its text through pdftotext."""
        self.js("window.dispatchEvent(new Event('beforeprint'))")
        return self.js("return document.getElementById('handout').textContent")

    def test_the_answer_stays_out_until_the_run_shows_it(self):
        # 500 / 300 ml, 5 / 20 mm, 0 decimals: the run ends at 748 / 52 ml.
        # The diagram beside the lesson's view and the inputs with a plot a
        # class can read.
        browser.resize(self.driver, 1920, 1080)
        self.show_views("inputs", "readouts", "lesson", "diagram")
        self.enter_parameters(500, 300, 5, 20, 0)
        answer = ("752,94", "47,06")
        hidden = {"planned": False, "lines": 0, "figures": False, "text": False, "found": [], "axis": 10, "ml": 1000}
        self.prepare_handout()
        self.assertEqual(self.hidden_answer(*answer), hidden)
        self.assertEqual(self.js("return document.getElementById('lesson-forecast').textContent"),
                         "Vorhergesagtes Gleichgewicht: erscheint am Ende des Laufs")
        # The x axis grows with the run, the y axis stays.
        for _ in range(3 * 12):
            self.click("run-step")
        self.prepare_handout()
        self.assertEqual(self.hidden_answer(*answer), {**hidden, "axis": 20})
        self.run_to_end_quickly()
        end = int(self.readout("step"))
        self.prepare_handout()
        shown = self.hidden_answer(*answer)
        self.assertEqual(shown, {"planned": True, "lines": 2, "figures": True, "text": True, "found": list(answer),
                                 "axis": shown["axis"], "ml": 1000})
        self.assertEqual(self.readout("planned"), str(end))
        # Started again, the run keeps its answer back again, the worksheet
        # drawn with it included.
        self.click("run-step")
        self.assertEqual(self.hidden_answer(*answer)["found"], [])
        self.run_to_end_quickly()

        # "Lösung zeigen": the answer at once, remembered by the browser.
        self.enter_parameters(1000, 0, 50, 45, 2)
        self.assertEqual(self.hidden_answer()["lines"], 0)
        self.click("solution-toggle")
        self.assertEqual(self.by_id("solution-toggle").get_attribute("aria-pressed"), "true")
        self.assertEqual(self.readout("planned"), "16")
        self.assertEqual(self.hidden_answer()["lines"], 2)
        browser.open_page(self.driver, PAGE)
        self.show_views("inputs", "readouts", "lesson", "diagram")
        self.assertEqual(self.by_id("solution-toggle").get_attribute("aria-pressed"), "true")
        shown = self.hidden_answer("447,51", "552,49")
        self.assertEqual([shown["planned"], shown["lines"], shown["figures"], shown["found"]],
                         [True, 2, True, ["447,51", "552,49"]])

        # "Vorhersage" keeps it back until the end, the prediction entered
        # or not, "Lösung zeigen" on or not.
        self.click("predict-mode")
        hidden = self.hidden_answer("447,51", "552,49")
        self.assertEqual([hidden["planned"], hidden["lines"], hidden["figures"], hidden["text"], hidden["found"]],
                         [False, 0, False, False, []])
        # No step before the prediction.
        self.click("run-step")
        self.assertEqual(self.message(), "Im Modus „Vorhersage“ bitte zuerst die Vorhersage eintragen: "
                                         "die Endvolumen, den Schritt oder beides.")
        self.close_message()
        self.assertEqual(self.readout("step"), "0")
        # A faulty or empty prediction is named and not taken.
        for typed, fault in (({"predict-v1": "abc"}, "Volumen bitte als ganze Zahl zwischen 0 und 2000 ml eintragen."),
                             ({"predict-step": "0"}, "Den Schritt bitte als ganze Zahl zwischen 1 und 999 eintragen."),
                             ({}, "Bitte mindestens einen Wert eintragen: die Endvolumen, den Schritt oder beides.")):
            with self.subTest(typed=typed):
                for field in ("predict-v1", "predict-v2", "predict-step"):
                    self.by_id(field).clear()
                    if field in typed:
                        self.by_id(field).send_keys(typed[field])
                self.click("predict-enter")
                self.assertEqual(self.by_id("predict-fault").text, fault)
        for field in ("predict-v1", "predict-v2", "predict-step"):
            self.by_id(field).clear()
        self.by_id("predict-v1").send_keys("450")
        self.by_id("predict-step").send_keys("14")
        self.click("predict-enter")
        self.assertEqual(self.by_id("prediction-held").text, "Unsere Vorhersage: V1 = 450 ml, Schritt 14")
        self.assertEqual(self.hidden_answer("447,51", "552,49"), hidden)
        for _ in range(3 * 8):
            self.click("run-step")
        self.prepare_handout()
        self.assertEqual(self.hidden_answer("447,51", "552,49")["found"], [])
        self.assertFalse(self.js("return document.getElementById('predict-check').hidden === false"))
        self.run_to_end_quickly()
        shown = self.hidden_answer("447,51", "552,49")
        self.assertEqual([shown["planned"], shown["lines"], shown["figures"], shown["found"]],
                         [True, 2, True, ["447,51", "552,49"]])
        self.assertEqual(self.check_cells(), [["", "Vorhersage", "Ergebnis", "Abweichung"],
                                              ["V1 (ml)", "450", "447,51", "-2,49"],
                                              ["V2 (ml)", "–", "552,49", "–"],
                                              ["Schritt", "14", "16", "+2"]])
        self.assertEqual(self.by_id("predict-verdict").text, "2,49 ml daneben, 2 Schritte zu früh")
        self.assertEqual(self.by_id("predict-truth").text,
                         "Wahres Gleichgewicht: V1∞ = 447,51 ml, V2∞ = 552,49 ml.")

    def check_cells(self):
        """The check's table as it stands over the views."""
        # One minus sign or the other, as the engine writes it.
        return self.js("return [...document.querySelectorAll('#predict-check #predict-result tr')]"
                       ".map((r) => [...r.children].map((c) => c.textContent.replace('\u2212', '-')))")

    def test_prediction_by_keys_and_the_end_short_of_the_truth(self):
        self.show_views("inputs", "readouts", "lesson", "diagram")
        self.enter_parameters(500, 300, 5, 20, 0)
        self.body_keys("v")
        self.assertEqual(self.by_id("predict-mode").get_attribute("aria-pressed"), "true")
        self.assertFalse(self.hidden_answer()["planned"])
        self.click("predict-v1")
        ActionChains(self.driver).send_keys("760", Keys.TAB, "40", Keys.TAB, "50", Keys.ENTER).perform()
        self.idle()
        self.assertEqual(self.by_id("prediction-held").text,
                         "Unsere Vorhersage: V1 = 760 ml, V2 = 40 ml, Schritt 50")
        self.body_keys("e")
        self.assertEqual(self.readout("step"), "1")
        self.run_to_end_quickly()
        result = self.check_cells()[1:]
        self.assertEqual(result, [["V1 (ml)", "760", "748", "-12"], ["V2 (ml)", "40", "52", "+12"],
                                  ["Schritt", "50", result[2][2], result[2][3]]])
        end = int(result[2][2])
        self.assertEqual(self.readout("step"), str(end))
        self.assertEqual(
            self.by_id("predict-explanation").text,
            "Die auf 0 Nachkommastellen gerundeten Volumen änderten sich von Schritt %d zu Schritt %d "
            "nicht mehr, deshalb hält der Versuch bei 748 / 52 ml an, bevor er das wahre Gleichgewicht "
            "752,94 / 47,06 ml erreicht." % (end - 1, end))
        # New parameters ask for a new prediction.
        self.enter_parameters(1000, 0, 50, 45, 2)
        self.assertFalse(self.hidden_answer()["planned"])
        self.assertTrue(self.js("return document.getElementById('predict-form') !== null"))

    def predict(self, **values):
        """The class's prediction typed into its form and entered."""
        for field, value in values.items():
            if field == "direction":
                self.click("predict-" + value)
            else:
                self.by_id("predict-" + field).send_keys(str(value))
        self.click("predict-enter")

    def test_each_part_of_a_disturbed_run_is_predicted_and_checked_against_its_own_end(self):
        args = (1000, 0, 50, 45, 2, "--stoerung", "2:+200")
        rows = [line.split(";") for line in native(*args).decode("utf-8").splitlines()[1:]]
        at = next(i for i, r in enumerate(rows) if r[5])
        first, disturbed, last = rows[at - 1], rows[at], rows[-1]
        self.show_views("inputs", "readouts", "lesson", "diagram")
        self.enter_parameters(*args[:5])
        self.click("predict-mode")
        self.predict(v1=450, step=14)
        self.run_to_end_quickly()
        self.assertEqual(self.by_id("predict-verdict").text, "2,49 ml daneben, 2 Schritte zu früh")
        self.assertEqual(self.check_cells()[1][2], first[1])
        # The check stands over the views; the key disturbs.
        self.disturb(2, 200, by_keys=True)
        # "Was passiert jetzt?": the check makes room for the question, the
        # new end stays out of the page, and no step comes before it.
        self.assertTrue(self.js("return document.getElementById('predict-check').hidden"))
        self.assertEqual(self.js("return document.querySelector('#lesson-predict h3').textContent"), "Was passiert jetzt?")
        self.assertEqual(self.hidden_answer(last[1], last[2])["found"], [])
        self.assertEqual(self.hidden_answer()["planned"], False)
        self.assertEqual(self.by_id("predict-checks").text,
                         "Bis zum Gleichgewicht: 2,49 ml daneben, 2 Schritte zu früh")
        self.click("run-step")
        self.assertEqual(self.message(), "Im Modus „Vorhersage“ bitte zuerst vorhersagen, was die Störung bewirkt: "
                                         "die neuen Endvolumen, den Schritt oder die Richtung von V1.")
        self.close_message()
        self.predict(step=disturbed[0])
        self.assertEqual(self.by_id("predict-fault").text,
                         "Den Schritt bitte als ganze Zahl zwischen %d und 999 eintragen." % (int(disturbed[0]) + 1))
        self.by_id("predict-step").clear()
        # V1 rises after water poured into tub 2; the direction alone is a prediction.
        self.predict(v1=600, direction="up")
        self.assertEqual(self.by_id("prediction-held").text, "Unsere Vorhersage: V1 = 600 ml, V1 steigt ↑")
        self.run_to_end_quickly()
        self.assertEqual(self.readout("step"), last[0])
        deviation = "%.2f" % (float(last[1].replace(",", ".")) - 600)
        self.assertEqual(self.check_cells(), [["", "Vorhersage", "Ergebnis", "Abweichung"],
                                              ["V1 (ml)", "600", last[1], deviation.replace(".", ",")],
                                              ["V2 (ml)", "–", last[2], "–"],
                                              ["Schritt", "–", last[0], "–"],
                                              ["Richtung V1", "steigt ↑", "steigt ↑", "richtig"]])
        verdicts = ["Bis zum Gleichgewicht: 2,49 ml daneben, 2 Schritte zu früh",
                    "Nach der 1. Störung: %s ml daneben, Richtung richtig" % deviation.lstrip("-").replace(".", ",")]
        self.assertEqual(self.by_id("predict-verdict").text, verdicts[1].split(": ", 1)[1])
        self.assertEqual(self.js("return [...document.querySelectorAll('#predict-check .check-earlier li')]"
                                 ".map((li) => li.textContent)"), verdicts[:1])
        self.assertEqual(self.by_id("predict-checks").text.splitlines(), verdicts)
        # Both on the worksheet, each with its own part's end.
        flat = re.sub(r"\s+", " ", self.printed_text())
        for expected in ("Bis zum Gleichgewicht: Unsere Vorhersage: V1 = 450 ml, Schritt 14",
                         "V1 (ml): Vorhersage 450, Ergebnis %s, Abweichung" % first[1],
                         "Nach der 1. Störung: Unsere Vorhersage: V1 = 600 ml, V1 steigt ↑",
                         "V1 (ml): Vorhersage 600, Ergebnis %s, Abweichung" % last[1],
                         "Richtung V1: Vorhersage steigt ↑, Ergebnis steigt ↑, Abweichung richtig",
                         verdicts[0].split(": ", 1)[1], verdicts[1].split(": ", 1)[1]):
            self.assertIn(expected, flat)
        # Closed, the check is opened again from the view.
        self.click("predict-check-close")
        self.assertTrue(self.js("return document.getElementById('predict-check').hidden"))
        self.click("predict-check-show")
        self.assertFalse(self.js("return document.getElementById('predict-check').hidden"))

    def assert_check_whole(self, least_px):
        """The check over the views whole: every cell in its card and uncut,
        the card in the window and in no scroll box, its table's type at
        least `least_px`, no text below 18 px, the verdict one line."""
        card = self.js(CHECK_CARD)
        # Its title, its button, the table of four rows and four columns, the verdict.
        self.assertGreaterEqual(card["cells"], 19)
        self.assertEqual(card["cut"], [])
        self.assertTrue(card["inWindow"])
        self.assertFalse(card["overflow"])
        self.assertIsNone(card["scroller"])
        self.assertEqual(card["verdictLines"], 1)
        self.assertGreaterEqual(card["cellPx"], least_px)
        self.assertGreaterEqual(card["leastPx"], 18)

    def test_the_check_stands_whole_in_large_type_at_every_size(self):
        self.show_views("inputs", "lesson", "diagram")
        self.enter_parameters(1000, 0, 50, 45, 2)
        self.click("predict-mode")
        self.predict(v1=450, v2=550, step=14)
        self.run_to_end_quickly()
        self.disturb(2, -300, by_keys=True)
        self.predict(v1=300, v2=400, step=40, direction="down")
        self.run_to_end_quickly()
        for projector in (False, True):
            for width, height in ((1024, 768), (1280, 800), (1366, 768), (1920, 1080), (3840, 2160), (768, 1024)):
                with self.subTest(projector=projector, size=(width, height)):
                    if self.js("return 'projektor' in document.documentElement.dataset") != projector:
                        self.click("projector")
                    browser.resize(self.driver, width, height)
                    self.driver.save_screenshot(os.path.join(
                        OUTPUT, "lesson-check-%dx%d%s.png" % (width, height, "-projektor" if projector else "")))
                    self.assert_check_whole(28 if projector and (width, height) == (1024, 768) else 18)

    # --- the pipettes' chart and the comparison ---------------------------

    def test_the_pipettes_carry_equal_amounts_at_the_end(self):
        self.show_views("inputs", "flow")
        self.run_to_end_quickly()
        ends = self.js(
            "return ['flow-vs1', 'flow-vs2'].map((c) => {"
            " const p = document.querySelector('#view-flow .' + c).getAttribute('points').trim().split(' ');"
            " return [p.length, Number(p[p.length - 1].split(',')[1])]; })")
        self.assertEqual([ends[0][0], ends[1][0]], [16, 16])
        self.assertAlmostEqual(ends[0][1], ends[1][1], delta=1.0)
        first = self.js("return document.querySelector('#view-flow .flow-vs2').getAttribute('points').split(' ')[0]")
        # In step 1 the empty second tub gives its pipette nothing.
        self.assertGreater(float(first.split(",")[1]), ends[0][1])

    def compare_names(self):
        return self.js("return [...document.querySelectorAll('#view-compare .compare-list li:not(.hint)')]"
                       ".map((li) => li.textContent)")

    def test_comparison_names_each_run_and_keeps_a_continued_one(self):
        self.show_views("inputs", "readouts", "lesson", "compare")
        self.assertEqual(self.compare_names(), ["Noch kein Lauf: jeder gestartete Lauf erscheint hier."])
        self.run_to_end_quickly()
        self.assertEqual(self.compare_names(), ["1000 / 0 ml, 50 / 45 mm"])
        # The same run again: numbered.
        self.click("run-step")
        self.run_to_end_quickly()
        self.assertEqual(self.compare_names(), ["1000 / 0 ml, 50 / 45 mm (1)", "1000 / 0 ml, 50 / 45 mm (2)"])
        # Continued and disturbed, it stays one entry.
        self.click("run-continue")
        for _ in range(15):
            self.click("run-step")
        self.assertEqual(self.readout("step"), "21")
        self.assertEqual(len(self.compare_names()), 2)
        # The inputs are free again once the run is laid out anew.
        if self.by_id("run-abort").is_enabled():
            self.click("run-abort")
            self.wait_dialog("question-dialog")
            self.click("question-yes")
        self.enter_parameters(1000, 0, 20, 25, 2)
        self.run_to_end_quickly()
        self.disturb(1, 100, by_keys=True)
        self.run_to_end_quickly()
        self.assertEqual(self.compare_names(), ["1000 / 0 ml, 50 / 45 mm (1)", "1000 / 0 ml, 50 / 45 mm (2)",
                                                "1000 / 0 ml, 20 / 25 mm + Störung"])
        lines = self.js("return document.querySelectorAll('#view-compare .compare-v1').length")
        self.assertEqual(lines, 3)
        self.driver.save_screenshot(os.path.join(OUTPUT, "lesson-compare.png"))

    # --- what a screen reader hears ---------------------------------------

    def test_each_step_and_the_end_are_announced(self):
        region = self.js("const r = document.getElementById('announcer');"
                         " return [r.getAttribute('role'), r.getAttribute('aria-live')]")
        self.assertEqual(region, ["status", "polite"])
        self.assertEqual(self.js("return document.querySelectorAll('[aria-live=polite]').length"), 1)
        self.show_views("inputs", "readouts", "table")
        for _ in range(9):
            self.click("run-step")
        row = self.js("return [...document.querySelector('#view-table tbody tr:last-child').children]"
                      ".map((c) => c.textContent)")
        self.assertEqual(self.by_id("announcer").get_attribute("textContent"),
                         "Schritt 3: Wanne 1 %s ml, Wanne 2 %s ml" % (row[1], row[2]))
        self.run_to_end_quickly()
        self.assertEqual(self.by_id("announcer").get_attribute("textContent"),
                         "Gleichgewicht erreicht bei Schritt 16: Wanne 1 447,51 ml, Wanne 2 552,49 ml")

    # --- the worksheet ----------------------------------------------------

    def print_pdf(self, name="arbeitsblatt.pdf"):
        """The worksheet printed as the browser prints it: its text through
        pdftotext (with the layout kept) and its pages."""
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})
        path = os.path.join(OUTPUT, name)
        with open(path, "wb") as f:
            f.write(base64.b64decode(pdf["data"]))
        text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                              text=True).stdout
        info = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
        self.assertRegex(info, r"Page size:.*\(A4\)")
        return text, int(re.search(r"Pages:\s+(\d+)", info).group(1))

    def printed_text(self):
        return self.print_pdf()[0]

    def test_handout_prints_as_a_worksheet(self):
        self.show_views("inputs", "readouts", "lesson")
        # Printed before the run, the worksheet leaves the answer to the class.
        answer = ("447,51", "552,49", "V1∞", "Schritt 16", "Ende bei")
        text, pages = self.print_pdf("arbeitsblatt-vorher.pdf")
        flat = re.sub(r"\s+", " ", text)
        self.assertEqual([a for a in answer if a in flat], [])
        self.assertEqual(pages, 1)
        for expected in ("Lumtaris – Arbeitsblatt: Dynamisches Gleichgewicht", "Name:", "Klasse:", "Datum:",
                         "V1 (Wanne 1) am Anfang: 1000 ml, V2 (Wanne 2) am Anfang: 0 ml",
                         "Radius Stechheber 1: 50 mm, Radius Stechheber 2: 45 mm",
                         "K = (RS1/RS2)² = 1,23", "Aufgaben", "Meine Vorhersage: …",
                         "1. Vorhersagen:", "2. Beobachten:", "3. Erklären: Berechne Q = V2 / V1",
                         "4. Störung vorhersagen:", "5. Vergleichen:", "Keine Vorhersage eingetragen.",
                         "V1 (Wanne 1): durchgezogen, schwarz"):
            self.assertIn(expected, flat)
        # Half way: the rows seen so far, nothing of the end.
        self.click("predict-mode")
        self.predict(v1=500, v2=500)
        for _ in range(3 * 8):
            self.click("run-step")
        flat = re.sub(r"\s+", " ", self.printed_text())
        self.assertEqual([a for a in answer if a in flat], [])
        self.assertIn("Unsere Vorhersage: V1 = 500 ml, V2 = 500 ml", flat)
        self.run_to_end_quickly()
        flat = re.sub(r"\s+", " ", self.printed_text())
        self.assertEqual([a for a in answer if a in flat], list(answer))
        for expected in ("Vorhergesagtes Gleichgewicht: V1∞ = 447,51 ml, V2∞ = 552,49 ml",
                         "Ende bei Schritt 16: V1 = 447,51 ml, V2 = 552,49 ml",
                         "Unsere Vorhersage: V1 = 500 ml, V2 = 500 ml",
                         "52,49 ml daneben",
                         "Schritt V1 (ml) V2 (ml) VS1 (ml) VS2 (ml)",
                         "16 447,51 552,49 351,48 351,48"):
            self.assertIn(expected, flat)
        self.assertRegex(flat, r"V1 \(ml\): Vorhersage 500, Ergebnis 447,51, Abweichung [-−]52,49")
        # The page's controls are not printed.
        self.assertNotIn("Einzelschritt", flat)
        # The diagram on paper: white, both curves in grey values, apart by dash.
        curves = self.js("return ['curve-v1', 'curve-v2'].map((c) => { const s = getComputedStyle("
                         " document.querySelector('#handout .' + c)); return [s.stroke, s.strokeDasharray]; })")
        self.assertEqual(curves[0], ["rgb(0, 0, 0)", "none"])
        grey = re.match(r"rgb\((\d+), (\d+), (\d+)\)", curves[1][0]).groups()
        self.assertEqual(len(set(grey)), 1)
        self.assertNotEqual(curves[1][1], "none")
        # A disturbance marked in the worksheet's diagram and told in its facts.
        self.disturb(2, 200, by_keys=True)
        self.predict(direction="up")
        self.run_to_end_quickly()
        text, pages = self.print_pdf()
        self.assertLessEqual(pages, 2)
        flat = re.sub(r"\s+", " ", text)
        self.assertIn("Störung: Wanne 2 +200 ml (Schritt 16)", flat)
        self.assertEqual(self.js("return document.querySelectorAll('#handout .diagram-disturbance').length"), 1)
        self.assertIn("+200 ml", self.js("return document.querySelector('#handout .diagram-disturbance-text').textContent"))

    def test_handout_of_a_long_run_fits_two_pages(self):
        self.show_views("inputs", "readouts", "table")
        self.enter_case((1000, 0, 10, 5, 2))
        self.run_to_end_quickly()
        self.assertEqual(self.readout("step"), "203")
        text, pages = self.print_pdf("arbeitsblatt-203.pdf")
        self.assertEqual(pages, 2)
        # Every row, in three columns that each repeat the head.
        self.assertEqual(len(re.findall(r"Schritt +V1 \(ml\) +V2 \(ml\) +VS1 \(ml\) +VS2 \(ml\)", text)), 3)
        steps = {int(m) for m in re.findall(r"(?<![,\d])(\d+) +\d+,\d\d +\d+,\d\d", text)}
        self.assertEqual(steps, set(range(204)))

    # --- keyboard, motion, contrast ----------------------------------------

    def test_every_control_is_reached_in_order_with_a_visible_focus(self):
        self.show_views("inputs", "readouts", "scene", "diagram", "table", "lesson", "flow", "compare")
        self.click("run-step")
        controls = self.js(
            "return [...document.querySelectorAll('button, input, select, [tabindex=\"0\"]')]"
            ".filter((e) => !e.disabled && e.getClientRects().length && !e.closest('dialog, #handout'))"
            ".map((e) => e.id || e.dataset.view || e.dataset.set || e.className)")
        # From the start of the page: a focused element removed leaves the
        # keyboard's starting point before everything.
        self.js("const t = document.createElement('span'); t.tabIndex = -1; document.body.prepend(t);"
                " t.focus(); t.remove();")
        reached = []
        problems = []
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        for _ in range(len(controls) + 5):
            info = self.js(
                "const e = document.activeElement; const s = getComputedStyle(e);"
                " const r = e.getBoundingClientRect();"
                " return [e.id || e.dataset.view || e.dataset.set || e.className,"
                "  s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2, r.top, r.left]")
            if info[0] in reached or self.js("return document.activeElement === document.body"):
                break
            reached.append(info[0])
            if not info[1]:
                problems.append("no visible focus: " + info[0])
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(problems, [])
        self.assertEqual(sorted(reached), sorted(controls))
        # The run's keys are written on their buttons.
        keys = self.js("return ['run-step', 'run-automatic', 'run-abort'].map((id) =>"
                       " getComputedStyle(document.getElementById(id), '::after').content)")
        self.assertEqual(keys, ['"E" / ""', '"A" / ""', '"Z" / ""'])

    def test_lines_stand_out_three_to_one(self):
        self.show_views("inputs", "diagram", "flow", "compare")
        self.run_to_end_quickly()
        ratios = self.js(
            "const lum = (c) => { const [r, g, b] = c.match(/\\d+/g).map(Number).map((v) => {"
            "  v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });"
            "  return 0.2126 * r + 0.7152 * g + 0.0722 * b; };"
            "const out = [];"
            "for (const p of document.querySelectorAll('.view polyline, .view .diagram-forecast')) {"
            "  const back = getComputedStyle(p.closest('.view')).backgroundColor;"
            "  const a = lum(getComputedStyle(p).stroke), b = lum(back);"
            "  out.push([p.getAttribute('class'), (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)]); }"
            "return out;")
        self.assertGreater(len(ratios), 6)
        for name, ratio in ratios:
            self.assertGreaterEqual(ratio, 3.0, name)

    # --- axe-core -----------------------------------------------------------

    def test_axe_finds_no_violation_in_any_view_or_state(self):
        views = ("inputs", "readouts", "scene", "diagram", "table", "lesson", "flow", "compare")
        # A window with room for all eight views at once.
        browser.resize(self.driver, 1920, 1080)
        self.axe("start")
        self.click("input-v1")
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "x"})
        # The message comes when the field is left.
        self.by_id("input-v1").send_keys(Keys.TAB)
        self.message()
        self.axe("message")
        self.close_message()
        self.by_id("input-v1").send_keys("1000", Keys.TAB)
        self.show_views(*views)
        self.axe("all views at the start")
        for view in views:
            self.show_views(view)
            self.axe("only " + view)
        self.show_views(*views)
        for _ in range(5):
            self.click("run-step")
        self.axe("running")
        self.click("run-abort")
        self.wait_dialog("question-dialog")
        self.axe("abort question")
        self.click("question-no")
        self.run_to_end_quickly()
        self.axe("equilibrium")
        # The top bar's, in sight whichever views the window has room for.
        self.click("tool-disturb")
        self.wait_dialog("disturb-dialog")
        self.axe("disturbance dialog")
        self.by_id("disturb-amount").send_keys("0")
        self.axe("disturbance dialog refusing")
        self.click("disturb-cancel")
        self.disturb(1, 250, by_keys=False)
        self.axe("disturbed")
        self.run_to_end_quickly()
        self.click("predict-mode")
        self.axe("prediction form")
        self.click("predict-enter")
        self.axe("prediction refused")
        self.by_id("predict-step").send_keys("20")
        self.click("predict-enter")
        self.run_to_end_quickly()
        self.axe("prediction against result")
        self.click("run-continue")
        self.axe("continued")
        for width, height in ((1024, 768), (1920, 1080)):
            browser.resize(self.driver, width, height)
            self.axe("%dx%d" % (width, height))

    def test_axe_leaves_nothing_to_review_in_the_readouts(self):
        """axe's "needs review" (its incomplete results), which the run's
        violations leave out: none for the seven readouts, whose captions
        name their numbers."""
        if not self.js("return typeof axe !== 'undefined'"):
            with open(AXE, encoding="utf-8") as f:
                self.js(f.read())
        self.show_views("inputs", "readouts")
        for _ in range(4):
            self.click("run-step")
        review = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run('#view-readouts', {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
            ".then((r) => done(r.incomplete.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))))"
            ".catch((e) => done(['axe failed: ' + e]));")
        self.assertEqual(review, [])
        # Each number the description of its caption.
        unnamed = self.js("return [...document.querySelectorAll('#view-readouts .number')]"
                          ".filter((n) => !n.closest('dd') || !n.closest('dl').querySelector('dt')).map((n) => n.id)")
        self.assertEqual(unnamed, [])

    def test_lesson_layouts_at_projector_and_tablet_sizes(self):
        """The page's own measure over the lesson's usual arrangements;
        screenshots kept for the eye."""
        self.enter_parameters(500, 300, 5, 20, 0)
        self.show_views("inputs", "lesson")
        self.click("predict-mode")
        self.by_id("predict-v1").send_keys("760")
        self.click("predict-enter")
        self.run_to_end_quickly()
        for width, height in ((1024, 768), (1280, 800), (1920, 1080), (768, 1024)):
            browser.resize(self.driver, width, height)
            for views in (("inputs", "readouts", "lesson"), ("inputs", "diagram", "lesson", "flow"),
                          ("compare",), ("flow",), ("lesson",)):
                with self.subTest(size=(width, height), views=views):
                    self.show_views(*views)
                    self.driver.save_screenshot(os.path.join(
                        OUTPUT, "lesson-%dx%d-%s.png" % (width, height, "-".join(views))))
                    result = self.js(page_test.MEASURE)
                    self.assertEqual(result["problems"], [])


if __name__ == "__main__":
    PAGE, TABELLE, DISTURBED, AXE, OUTPUT = sys.argv[1:6]
    page_test.PAGE, page_test.TABELLE = PAGE, TABELLE
    os.makedirs(OUTPUT, exist_ok=True)
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
