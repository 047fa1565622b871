#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in WebKitGTK, the engine of the iPads' Safari, opened from
file:// with the network off.

    test_webkit.py PAGE LUMTARIS_TABELLE

The run at its defaults to equilibrium by clicks and by keys, each step's
readouts against lumtaris-tabelle's table; a disturbance through the page's
dialog, its table against lumtaris-tabelle --stoerung; the CSV download
byte for byte; the answer kept back until the run's end and the check of a
prediction whole in its card; and the Content-Security-Policy (no eval, no
request).
"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_lesson  # noqa: E402
import test_page  # noqa: E402
import webkit  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PAGE = TABELLE = None

DEFAULTS = (1000, 0, 50, 45, 2)
ENDED = test_page.ENDED


def native_rows(*args):
    """lumtaris-tabelle's table without its head, each row split at ';'."""
    table = subprocess.run([TABELLE, *map(str, args)], check=True, capture_output=True).stdout
    return table, [row.split(";") for row in table.decode().strip().split("\n")[1:]]


class WebKitTest(unittest.TestCase):
    # The Chromium tests' helpers: they drive the page through WebDriver alone.
    by_id = test_page.PageTest.by_id
    readout = test_page.PageTest.readout
    status = test_page.PageTest.status
    idle = test_page.PageTest.idle
    click = test_page.PageTest.click
    keys = test_page.PageTest.keys
    run_to_end_quickly = test_page.PageTest.run_to_end_quickly
    show_views = test_lesson.LessonTest.show_views
    js = test_lesson.LessonTest.js
    dialog_open = test_lesson.LessonTest.dialog_open
    wait_dialog = test_lesson.LessonTest.wait_dialog
    predict = test_lesson.LessonTest.predict
    check_cells = test_lesson.LessonTest.check_cells
    assert_check_whole = test_lesson.LessonTest.assert_check_whole

    def setUp(self):
        # MiniBrowser's home, where its downloads land.
        self.downloads = tempfile.mkdtemp(prefix="lumtaris-webkit-home-")
        self.driver = webkit.start(1280, 800, download_dir=self.downloads)
        self.driver.set_script_timeout(120)
        webkit.open_page(self.driver, PAGE)

    def tearDown(self):
        self.driver.quit()

    # --- helpers ---------------------------------------------------------

    def readouts(self, *kinds):
        return [self.readout(k) for k in kinds]

    def run_checking_each_step(self, phase, rows):
        """Phase by phase to the end, each step's readouts against its row:
        dipped, the pipettes hold what the step carries; emptied, the tubs
        hold what the step leaves."""
        for _ in range(3 * len(rows)):
            phase()
            if self.status() in ENDED:
                break
            step, v1, v2, vs1, vs2 = rows[int(self.readout("step"))]
            if self.status() == "Eintauchen":
                self.assertEqual(self.readouts("step", "vs1", "vs2"), [step, vs1, vs2])
            elif self.status() == "Nach Umfüllen":
                self.assertEqual(self.readouts("step", "v1", "v2"), [step, v1, v2])
        last = rows[-1]
        self.assertEqual(self.readouts("step", "planned", "v1", "v2", "vs1", "vs2", "phase"),
                         [last[0], last[0], last[1], last[2], "0,00", "0,00", test_page.EQUILIBRIUM])

    def downloaded_csv(self):
        """The table saved by "Tabelle als CSV": its file's name and bytes.
        WebKit writes into NAME.wkdownload and gives the file its name once
        it is complete; a file of the same name it overwrites."""
        for name in glob.glob(os.path.join(self.downloads, "*.csv")):
            os.remove(name)
        self.click("save-csv")
        found = WebDriverWait(self.driver, 20, poll_frequency=0.05).until(
            lambda _: glob.glob(os.path.join(self.downloads, "*.csv")), "no download")
        self.assertEqual(len(found), 1, found)
        with open(found[0], "rb") as f:
            return os.path.basename(found[0]), f.read()

    def shown_table(self):
        """The table view's rows, each a list of its cells' texts."""
        return self.js("return [...document.querySelectorAll('#view-table tbody tr')]"
                       ".map((tr) => [...tr.children].map((td) => td.textContent))")

    # --- runs ------------------------------------------------------------

    def test_default_run_by_clicks_and_its_csv(self):
        table, rows = native_rows(*DEFAULTS)
        self.assertEqual(self.status(), "Startsituation")
        self.assertEqual(self.readouts("v1", "v2"), rows[0][1:3])
        self.run_checking_each_step(lambda: self.click("run-step"), rows)
        self.assertTrue(self.by_id("input-v1").is_enabled())
        self.assertFalse(self.by_id("run-abort").is_enabled())
        self.assertEqual(self.downloaded_csv(), ("lumtaris-1000-0-50-45.csv", table))

    def test_default_run_by_keys(self):
        _, rows = native_rows(*DEFAULTS)
        self.run_checking_each_step(lambda: self.keys("e"), rows)
        # Automatik by its key, stopped by it again; its caption says which.
        self.keys("a")
        self.assertEqual(self.by_id("run-automatic").text, "Stopp (T = 350 ms)")
        self.keys("a")
        self.assertEqual(self.by_id("run-automatic").text, "Automatik alle 350 ms")

    def test_disturbance_through_its_dialog(self):
        tub, ml = 2, -300
        table, rows = native_rows(*DEFAULTS, "--stoerung", "%d:%+d" % (tub, ml))
        self.assertEqual(sum(1 for row in rows if row[5]), 1)
        self.show_views("inputs", "readouts", "lesson", "table")
        self.run_to_end_quickly()
        self.click("lesson-disturb")
        self.wait_dialog("disturb-dialog")
        self.assertEqual(self.driver.switch_to.active_element, self.by_id("disturb-amount"))
        self.click("disturb-tub%d" % tub)
        amount = self.by_id("disturb-amount")
        amount.clear()
        amount.send_keys(str(ml))
        self.assertTrue(self.by_id("disturb-ok").is_enabled())
        self.click("disturb-ok")
        self.wait_dialog("disturb-dialog", False)
        self.run_to_end_quickly()
        self.assertEqual(self.status(), test_page.EQUILIBRIUM)
        # The view writes a disturbance's event where a step's pipettes
        # stand, its amount in the page's minus sign.
        self.assertEqual(self.shown_table(),
                         [row[:3] + [row[5].replace("-", "−")] if row[5] else row[:5] for row in rows])
        self.assertEqual(self.downloaded_csv()[1], table)

    def test_the_answer_waits_for_the_end_and_the_check_stands_whole(self):
        self.show_views("inputs", "readouts", "lesson", "diagram")
        kept = "return [document.getElementById('readout-planned') !== null," \
               " document.querySelectorAll('#view-diagram .diagram-forecast').length," \
               " document.body.textContent.includes('447,51')]"
        self.assertEqual(self.js(kept), [False, 0, False])
        self.click("predict-mode")
        self.predict(v1=450, step=14)
        self.run_to_end_quickly()
        self.assertEqual(self.js(kept), [True, 2, True])
        self.assertEqual(self.check_cells()[1:], [["V1 (ml)", "450", "447,51", "-2,49"], ["V2 (ml)", "–", "552,49", "–"],
                                                  ["Schritt", "14", "16", "+2"]])
        self.assertEqual(self.by_id("predict-verdict").text, "2,49 ml daneben, 2 Schritte zu früh")
        for width, height in ((1024, 768), (768, 1024)):
            with self.subTest(size=(width, height)):
                webkit.resize(self.driver, width, height)
                self.assert_check_whole(18)

    # --- keys ------------------------------------------------------------

    def test_no_shortcut_acts_while_a_field_has_the_focus(self):
        self.show_views("inputs", "readouts")
        views = self.js("return [...document.querySelectorAll('.view')].filter((v) => !v.hidden).map((v) => v.id)")
        field = self.by_id("input-v1")
        field.click()
        self.js("arguments[0].select()", field)
        # Digits and a run's key typed into the field: no view, no step; the
        # letter gets the desktop's refusal below the inputs, without a
        # message that would stop the typing.
        field.send_keys("53e")
        self.idle()
        self.assertFalse(self.dialog_open("message-dialog"))
        self.assertEqual(self.by_id("inputs-fault").text, "Nur Zahlenwert zwischen 0 und 1000 als Eingabe erlaubt !")
        self.assertEqual(self.js("return [...document.querySelectorAll('.view')].filter((v) => !v.hidden).map((v) => v.id)"),
                         views)
        self.assertEqual(self.readout("step"), "0")
        self.assertEqual(self.driver.switch_to.active_element, field)
        field.send_keys(Keys.BACKSPACE)
        # Escape leaves the field, and the keys act again.
        field.send_keys(Keys.ESCAPE)
        self.idle()
        self.assertNotEqual(self.driver.switch_to.active_element, field)
        self.driver.find_element(By.TAG_NAME, "body").send_keys("e")
        self.idle()
        self.assertEqual([self.readout("step"), field.get_attribute("value")], ["1", "53"])

    # --- the policy ------------------------------------------------------

    def test_content_security_policy_holds(self):
        # The engine runs (WebAssembly is allowed), eval and its kin are not.
        self.click("run-step")
        self.assertEqual(self.status(), "Eintauchen")
        refused = self.js(
            "return [() => eval('1'), () => new Function('return 1')()].map((f) => {"
            "  try { return 'ran: ' + f(); } catch (e) { return e.name; } });")
        self.assertEqual(refused, ["EvalError", "EvalError"])
        # An inline handler added later and an outside script do not run.
        self.js("const b = document.createElement('button'); b.setAttribute('onclick', 'window.injected = 1');"
                "document.body.appendChild(b); b.click(); b.remove();"
                "const s = document.createElement('script'); s.src = 'https://example.com/x.js';"
                "document.head.appendChild(s);")
        self.idle()
        self.assertIsNone(self.js("return window.injected === undefined ? null : window.injected"))
        self.assertEqual(self.js("return performance.getEntriesByType('resource').map((e) => e.name)"), [])


if __name__ == "__main__":
    PAGE, TABELLE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
