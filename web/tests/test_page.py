#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in headless Chromium, opened from file:// with the network off.

    test_page.py PAGE LUMTARIS_TABELLE OUTPUT_DIR

Runs to equilibrium by clicks and by keys, the readouts at the end, the CSV
download against lumtaris-tabelle, the desktop's messages for bad inputs, the
layout at four window sizes (screenshots in OUTPUT_DIR) and the requests the
page makes.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PAGE = TABELLE = OUTPUT = None

# The phase readout at a run's end, without the desktop's padding blanks: an
# equilibrium, one the rounded volumes reached short of the true one, none.
EQUILIBRIUM = "GG erreicht !"
ROUNDED = "GG erreicht (gerundet)"
NO_EQUILIBRIUM = "kein GG !"
ENDED = (EQUILIBRIUM, ROUNDED, NO_EQUILIBRIUM)

# What the page measures of itself: the document's scroll bars, text
# smaller than 18 px, text outside its element or its view, controls smaller
# than a fingertip, and the height of the readouts' digits.
MEASURE = r"""
const problems = [];
const root = document.documentElement;
if (root.scrollWidth > root.clientWidth) problems.push('horizontal scroll bar: ' + root.scrollWidth);
if (root.scrollHeight > root.clientHeight) problems.push('vertical scroll bar: ' + root.scrollHeight);
const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
const inside = (r, box) => r.left >= box.left - 1 && r.right <= box.right + 1 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
let count = 0;
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (!node.textContent.trim()) continue;
  const el = node.parentElement;
  if (!visible(el) || el.closest('.visually-hidden, dialog:not([open]), option, select, script, style')) continue;
  // Rows scrolled out of the table's box, or out of a view that scrolls, are meant to be there.
  const scroller = el.closest('.table-scroll, .scroll-box');
  const range = document.createRange();
  range.selectNodeContents(node);
  const r = range.getBoundingClientRect();
  if (scroller && !inside(r, scroller.getBoundingClientRect())) continue;
  count += 1;
  const size = parseFloat(getComputedStyle(el).fontSize);
  const name = JSON.stringify(node.textContent.trim().slice(0, 30));
  if (size < 17.9) problems.push('text below 18 px: ' + name + ' ' + size);
  const box = el.closest('.view, .bar, dialog');
  if (box && !inside(r, box.getBoundingClientRect())) problems.push('text outside its view: ' + name);
  if (!(el instanceof SVGElement) && el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).display !== 'inline')
    problems.push('text overflows its element: ' + name);
  if (el instanceof SVGElement) {
    const svg = el.ownerSVGElement;
    if (svg && !inside(r, svg.getBoundingClientRect())) problems.push('text outside its picture: ' + name);
  }
}
for (const el of document.querySelectorAll('button, select, input')) {
  if (!visible(el) || el.closest('dialog:not([open])')) continue;
  const r = el.getBoundingClientRect();
  if (r.width < 44 || r.height < 44) problems.push('control smaller than 44 px: ' + (el.id || el.textContent) + ' ' + r.width + 'x' + r.height);
}
let digits = null;
const value = document.querySelector('#readout-v1');
if (value && visible(value)) {
  const style = getComputedStyle(value);
  const context = document.createElement('canvas').getContext('2d');
  context.font = style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
  const m = context.measureText('0123456789');
  digits = m.actualBoundingBoxAscent + m.actualBoundingBoxDescent;
}
return { problems, count, digits, base: parseFloat(getComputedStyle(root).fontSize) };
"""


def native_table(*args):
    return subprocess.run([TABELLE, *map(str, args)], check=True, capture_output=True).stdout


def engine_text(key):
    """A text of the engine's German catalog (texts/engine/de.po), by its key."""
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with open(os.path.join(top, "texts", "engine", "de.po"), encoding="utf-8") as f:
        return re.search(r'msgctxt "' + re.escape(key) + r'"\nmsgid "[^\n]*"\nmsgstr "([^\n]*)"', f.read()).group(1)


def native_refusal(*args):
    result = subprocess.run([TABELLE, *map(str, args)], capture_output=True, text=True)
    return result.stderr.strip().removeprefix("lumtaris-tabelle: ")


class PageTest(unittest.TestCase):
    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix="lumtaris-downloads-")
        self.driver = browser.start(1280, 800, download_dir=self.downloads)
        browser.open_page(self.driver, PAGE)

    def tearDown(self):
        self.driver.quit()

    # --- helpers ---------------------------------------------------------

    def by_id(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def readout(self, kind):
        """A readout's text; the readouts are brought up to date only while
        they are shown."""
        text = self.driver.execute_script(
            "return document.getElementById('view-readouts').hidden ? null"
            " : document.getElementById('readout-' + arguments[0]).textContent", kind)
        self.assertIsNotNone(text, "the readouts are hidden")
        return text

    def status(self):
        return self.readout("phase")

    def idle(self):
        browser.wait_idle(self.driver)

    def click(self, element_id):
        self.by_id(element_id).click()
        self.idle()

    def keys(self, *keys):
        """Keys for the page as a whole, outside every input."""
        self.driver.execute_script("document.activeElement && document.activeElement.blur()")
        # The keys of one call, a modifier with them, go as one typing.
        self.driver.find_element(By.TAG_NAME, "body").send_keys(*keys)
        self.idle()

    def message(self):
        """The text of the information the page shows once it is idle."""
        self.idle()
        self.assertTrue(self.driver.execute_script("return document.getElementById('message-dialog').open"),
                        "no message shown")
        return self.by_id("message-text").text

    def close_message(self):
        self.click("message-ok")
        self.assertFalse(self.driver.execute_script("return document.getElementById('message-dialog').open"))

    def enter_parameters(self, v1, v2, rs1, rs2, decimals):
        """As a user would: pick radii and decimals, then type both volumes."""
        for element_id, value in (("input-rs1", rs1), ("input-rs2", rs2), ("input-decimals", decimals)):
            self.driver.execute_script(
                "const s = document.getElementById(arguments[0]);"
                "if (s.value !== arguments[1]) { s.value = arguments[1];"
                " s.dispatchEvent(new Event('change')); }", element_id, str(value))
        for element_id, value in (("input-v1", v1), ("input-v2", v2)):
            field = self.by_id(element_id)
            field.click()
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(Keys.BACKSPACE)
            # The emptied field is no refusal while typing.
            field.send_keys(str(value))
            field.send_keys(Keys.TAB)
        self.idle()

    def run_to_end_by_clicks(self, limit):
        for _ in range(limit):
            self.click("run-step")
            if self.status() in ENDED:
                return
        self.fail("no end after %d clicks" % limit)

    def run_to_end_quickly(self):
        """Clicks made by the page's own script, for runs of thousands of
        phases, until "Weiterführen" is offered: the run has ended (the run's
        buttons are there with every view)."""
        self.driver.execute_script(
            "const b = document.getElementById('run-step');"
            "const end = () => !document.getElementById('run-continue').disabled;"
            "return new Promise((resolve) => { const go = async () => {"
            "  for (let i = 0; i < 200 && !end(); i++) { b.click(); await null; }"
            "  if (end()) resolve(); else setTimeout(go, 0); }; go(); });")
        self.idle()
        if self.driver.execute_script("return !document.getElementById('view-readouts').hidden"):
            self.assertIn(self.status(), ENDED)

    def downloaded_csv(self, button="save-csv"):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.click(button)

        def written(_):
            # The browser writes into a file of another name and gives it
            # its own once it is complete.
            names = [n for n in os.listdir(self.downloads) if n.endswith(".csv")]
            return names[0] if names and os.path.getsize(os.path.join(self.downloads, names[0])) > 0 else None

        name = WebDriverWait(self.driver, 10, poll_frequency=0.05).until(written, "no download")
        with open(os.path.join(self.downloads, name), "rb") as f:
            return name, f.read()

    # --- runs ------------------------------------------------------------

    def test_run_to_equilibrium_by_clicks(self):
        self.assertEqual(self.status(), "Startsituation")
        self.run_to_end_by_clicks(60)
        self.assertEqual(
            [self.readout(k) for k in ("v1", "v2", "vs1", "vs2", "step", "planned", "phase")],
            ["447,51", "552,49", "0,00", "0,00", "16", "16", EQUILIBRIUM])
        # The inputs are free again, the abort is not.
        self.assertTrue(self.by_id("input-v1").is_enabled())
        self.assertFalse(self.by_id("run-abort").is_enabled())
        # The table, hidden through the run, shows all of it once shown.
        self.keys("5")
        rows = self.driver.execute_script("return document.querySelectorAll('#view-table tbody tr').length")
        self.assertEqual(rows, 17)
        name, data = self.downloaded_csv()
        self.assertEqual(name, "lumtaris-1000-0-50-45.csv")
        self.assertEqual(data, native_table(1000, 0, 50, 45, 2))

    def test_run_to_equilibrium_by_keys(self):
        # A ready-made set reached and chosen by the keyboard, then the run by its key.
        self.driver.execute_script("document.querySelector('[data-set=\"kreuzend\"]').focus()")
        ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        self.idle()
        self.assertEqual(self.by_id("input-rs2").get_attribute("value"), "10")
        for _ in range(400):
            self.keys("e")
            if self.status() in ENDED:
                break
        # Its rounded volumes stop at 200,03 ml, short of 200,00.
        self.assertEqual(self.status(), ROUNDED)
        last = native_table(1000, 0, 20, 10, 2).decode().strip().split("\n")[-1].split(";")
        self.assertEqual([self.readout("step"), self.readout("v1"), self.readout("v2")], last[:3])
        # Automatik by its key, stopped by it again; its caption says which.
        self.keys("a")
        self.assertEqual(self.by_id("run-automatic").text, "Stopp (T = 350 ms)")
        self.keys("a")
        self.assertEqual(self.by_id("run-automatic").text, "Automatik alle 350 ms")

    def test_taps_on_a_touch_screen_step_and_show_views(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

        def tap(element):
            r = self.driver.execute_script(
                "const r = arguments[0].getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];", element)
            point = [{"x": r[0], "y": r[1]}]
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

        for _ in range(3):
            tap(self.by_id("run-step"))
        # The browser makes the taps' clicks in its own time.
        WebDriverWait(self.driver, 5, poll_frequency=0.05).until(lambda d: self.status() == "Nach Umfüllen")
        self.assertEqual(self.readout("step"), "1")
        tap(self.by_id("view-toggles").find_element(By.CSS_SELECTOR, "[data-view=diagram]"))
        WebDriverWait(self.driver, 5).until(
            lambda d: d.execute_script("return !document.getElementById('view-diagram').hidden"))

    def test_an_end_the_rounded_volumes_reach_short_of_the_truth_is_told_as_it_is(self):
        # Room for the lesson's view beside the table and a diagram whose plot
        # a class can read.
        browser.resize(self.driver, 1920, 1080)
        browser.show_views(self.driver, ("inputs", "readouts", "diagram", "table", "lesson"))
        cases = [
            # parameters, V1 and V2 at the end, the sentence beside "Q = K"
            ((500, 300, 5, 20, 0), ("748", "52"),
             "Hier endet der Lauf, weil sich die auf 0 Nachkommastellen gerundeten Volumen nicht mehr ändern,"
             " vor dem wahren Gleichgewicht V1∞ = 752,94 ml, V2∞ = 47,06 ml: deshalb ist Q = 0,0690 nur"
             " ungefähr K = 0,0625."),
            ((1000, 0, 10, 5, 0), ("219", "781"),
             "Hier endet der Lauf, weil sich die auf 0 Nachkommastellen gerundeten Volumen nicht mehr ändern,"
             " vor dem wahren Gleichgewicht V1∞ = 200,00 ml, V2∞ = 800,00 ml: deshalb ist Q = 3,58 nur"
             " ungefähr K = 4,00."),
            # Two decimals reach the rounded truth: the desktop's words.
            ((1000, 0, 50, 45, 2), ("447,51", "552,49"), ""),
        ]
        shown = ("return [document.getElementById('lesson-rounded-end').hidden,"
                 " document.getElementById('lesson-rounded-end').textContent,"
                 " document.querySelector('#view-diagram .diagram-banner').textContent,"
                 " document.getElementById('table-rounded').textContent]")
        for parameters, end, sentence in cases:
            with self.subTest(parameters=parameters):
                self.enter_parameters(*parameters)
                self.assertTrue(self.driver.execute_script("return document.getElementById('lesson-rounded-end').hidden"))
                self.run_to_end_quickly()
                self.assertEqual((self.readout("v1"), self.readout("v2")), end)
                hidden, text, banner, note = self.driver.execute_script(shown)
                self.assertEqual(self.status(), ROUNDED if sentence else EQUILIBRIUM)
                self.assertEqual([hidden, text], [not sentence, sentence])
                self.assertIn(banner, ("Gleichgewicht erreicht (gerundet)", ROUNDED) if sentence
                              else ("Gleichgewicht erreicht",))
                decimals = parameters[4]
                self.assertEqual(note, "Auf %d Nachkommastellen gerundet: V1(n) = V1(n−1) − VS1 + VS2 kann"
                                 " deshalb in der letzten Stelle um 1 abweichen." % decimals)
                # What the note says holds for every row of the table, and
                # at no decimals it is needed.
                def cells(line):
                    return [float(c.replace(",", ".")) if c else None for c in line.split(";")[:5]]

                start, *rows = [cells(line) for line in native_table(*parameters).decode().strip().split("\n")[1:]]
                last_place = 10 ** -decimals
                off = []
                for before, row in zip([start] + rows, rows):
                    off.append(round((row[1] - (before[1] - row[3] + row[4])) / last_place))
                self.assertLessEqual(max(abs(o) for o in off), 1)
                if decimals == 0:
                    self.assertIn(1, [abs(o) for o in off])

    def test_csv_for_excel_is_the_calculators_with_a_byte_order_mark(self):
        """Opened as a spreadsheet opens a CSV by a double click: the
        encoding told by the bytes alone, a byte-order mark's, else the
        Windows code page German Excel takes."""
        def as_spreadsheet_reads(data):
            for mark, encoding in ((b"\xef\xbb\xbf", "utf-8"), (b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")):
                if data.startswith(mark):
                    return data[len(mark):].decode(encoding)
            return data.decode("cp1252")

        browser.show_views(self.driver, ("inputs", "readouts", "lesson", "table"))
        self.run_to_end_quickly()
        self.driver.execute_script("document.getElementById('lesson-disturb').click()")
        self.idle()
        amount = self.by_id("disturb-amount")
        amount.send_keys(Keys.CONTROL, "a", Keys.BACKSPACE)
        amount.send_keys("-50", Keys.ENTER)
        self.idle()
        self.run_to_end_quickly()
        plain = self.downloaded_csv()
        excel = self.downloaded_csv("save-csv-excel")
        arguments = (1000, 0, 50, 45, 2, "--stoerung", "1:-50")
        self.assertEqual(plain, ("lumtaris-1000-0-50-45-w1-50.csv", native_table(*arguments)))
        self.assertEqual(excel, ("lumtaris-1000-0-50-45-w1-50-excel.csv", native_table(*arguments, "--excel")))
        self.assertEqual(excel[1], b"\xef\xbb\xbf" + plain[1])
        cells = [line.split(";") for line in as_spreadsheet_reads(excel[1]).split("\n")]
        self.assertEqual(cells[0][:5], ["Schritt", "V1 (ml)", "V2 (ml)", "VS1 (ml)", "VS2 (ml)"])
        self.assertIn("Störung: Wanne 1 -50 ml", [c for row in cells for c in row])
        # Without the mark the umlaut is lost, which is why there are two.
        self.assertNotIn("Störung", as_spreadsheet_reads(plain[1]))

    def test_table_keeps_its_columns_and_follows_the_run(self):
        # A run of 999 steps with the table shown: every row's cells stand
        # under their heads, and the last row is in sight.
        browser.resize(self.driver, 1024, 768)
        self.keys("5")
        self.enter_parameters(951, 0, 50, 50, 0)
        self.run_to_end_quickly()
        layout = self.driver.execute_script(
            "const edges = (row) => [...row.children].map((c) => { const r = c.getBoundingClientRect();"
            "  return [Math.round(r.left), Math.round(r.right)]; });"
            "const rows = document.querySelectorAll('#view-table tbody tr');"
            "const box = document.querySelector('#view-table .table-scroll').getBoundingClientRect();"
            "const last = rows[rows.length - 1].getBoundingClientRect();"
            "return { count: rows.length, head: edges(document.querySelector('#view-table thead tr')),"
            "  first: edges(rows[0]), middle: edges(rows[500]), last: edges(rows[rows.length - 1]),"
            "  inSight: last.top >= box.top && last.bottom <= box.bottom + 1,"
            "  lastText: rows[rows.length - 1].children[0].textContent };")
        self.assertEqual(layout["count"], 1000)
        self.assertEqual(layout["lastText"], "999")
        self.assertTrue(layout["inSight"])
        self.assertEqual(layout["middle"], layout["head"])
        self.assertEqual(layout["last"], layout["head"])
        # The start row has no pipette amounts, but its cells stand where the others do.
        self.assertEqual(layout["first"], layout["head"][:len(layout["first"])])
        self.assertEqual(self.driver.execute_script(MEASURE)["problems"], [])

    def test_csv_of_several_sets_is_the_calculators(self):
        for parameters in ((1000, 0, 20, 25, 2), (500, 300, 5, 20, 1), (0, 1000, 20, 45, 1),
                           (951, 0, 50, 50, 0)):
            with self.subTest(parameters=parameters):
                self.enter_parameters(*parameters)
                self.run_to_end_quickly()
                _, data = self.downloaded_csv()
                self.assertEqual(data, native_table(*parameters))
        # The 999-step run ends without equilibrium and cannot be continued.
        self.assertEqual(self.status(), NO_EQUILIBRIUM)
        self.assertEqual(self.readout("step"), "999")
        self.click("run-continue")
        self.assertEqual(self.message(),
                         engine_text("run.step-limit"))
        self.close_message()

    def test_continued_run_goes_on_by_the_chosen_steps(self):
        self.run_to_end_quickly()
        self.driver.execute_script(
            "const s = document.getElementById('continue-steps'); s.value = '10';")
        self.click("run-continue")
        for _ in range(30):
            self.click("run-step")
        self.assertEqual(self.readout("step"), "26")
        self.assertFalse(self.by_id("run-step").get_attribute("disabled"))
        _, data = self.downloaded_csv()
        self.assertEqual(len(data.decode().strip().split("\n")), 28)

    def test_abort_asks_and_lays_the_run_out_anew(self):
        for _ in range(4):
            self.click("run-step")
        self.click("run-abort")
        self.assertEqual(self.by_id("question-text").text, "Simulationsdurchlauf wirklich abbrechen ?")
        self.click("question-no")
        self.assertEqual(self.readout("step"), "2")
        self.click("run-abort")
        self.click("question-yes")
        self.assertEqual([self.readout("step"), self.status()], ["0", "Startsituation"])

    # --- inputs ----------------------------------------------------------

    def dialog_open(self):
        self.idle()
        return self.driver.execute_script("return document.getElementById('message-dialog').open")

    def inputs_fault(self):
        return self.by_id("inputs-fault").text

    def test_bad_inputs_get_the_desktops_messages_once_the_field_is_left(self):
        v1 = self.by_id("input-v1")
        typing = "Nur Zahlenwert zwischen 0 und 1000 als Eingabe erlaubt !"
        cases = [
            # typed, the message, what the field holds after it
            ("1a", typing, ""),
            ("1001", "Wannenvolumen nur zwischen 0 und 1000 ml!", ""),
            # A point typed at the end is a fault of typing; inserted in
            # one piece, 12.5 is a number that is no whole number.
            ("12.", typing, ""),
            ("paste 12.5", "'12.5' ist kein gültiger Integerwert", "12.5"),
            ("", "Bitte Wannenvolumen zwischen 0 und 1000 ml eingeben!", ""),
        ]
        for typed, text, left in cases:
            with self.subTest(typed=typed):
                v1.click()
                v1.send_keys(Keys.CONTROL, "a")
                v1.send_keys(Keys.BACKSPACE)
                if typed.startswith("paste "):
                    self.driver.execute_cdp_cmd("Input.insertText", {"text": typed[6:]})
                else:
                    v1.send_keys(typed)
                # No message while the field is typed in: a fault of typing
                # stands below the inputs.
                self.assertFalse(self.dialog_open())
                self.assertEqual(self.driver.switch_to.active_element, v1)
                self.assertEqual(self.inputs_fault(), text if text == typing else "")
                self.assertEqual(v1.get_attribute("aria-invalid") == "true", text == typing)
                v1.send_keys(Keys.TAB)
                self.assertEqual(self.message(), text)
                self.close_message()
                self.assertEqual(v1.get_attribute("value"), left)
                self.assertEqual(self.driver.switch_to.active_element, v1)
                self.assertEqual(self.inputs_fault(), "")
        # Parameters the run refuses, typed from one field to the next: no
        # message until a step is asked for, the reason below the inputs,
        # "Parameter ?".
        for parameters in ((500, 500, 20, 20, 2), (0, 0, 20, 25, 2)):
            with self.subTest(parameters=parameters):
                # The calculator refuses them with the desktop's text.
                text = native_refusal(*parameters)
                self.enter_parameters(*parameters)
                self.assertFalse(self.dialog_open())
                self.assertEqual(self.inputs_fault(), text)
                self.assertEqual(self.status(), "Parameter ?")
                self.click("run-step")
                self.assertEqual(self.message(), text)
                self.close_message()
                self.assertEqual(self.readout("step"), "0")
        # Mended, the reason goes.
        self.enter_parameters(1000, 0, 20, 25, 2)
        self.assertEqual([self.inputs_fault(), self.status()], ["", "Startsituation"])

    def test_typing_the_first_volume_of_two_asks_nothing_before_the_second(self):
        # 0 ml in tub 1 while tub 2 still holds 0: both are empty until the
        # second is typed, which is no reason to stop the typing.
        for element_id, value in (("input-v1", "0"), ("input-v2", "700")):
            field = self.by_id(element_id)
            field.click()
            field.send_keys(Keys.CONTROL, "a", Keys.BACKSPACE)
            field.send_keys(value, Keys.TAB)
            self.assertFalse(self.dialog_open())
        self.assertEqual(self.inputs_fault(), "")
        self.run_to_end_quickly()
        self.assertEqual(self.downloaded_csv(), ("lumtaris-0-700-50-45.csv", native_table(0, 700, 50, 45, 2)))

    # --- diagram ---------------------------------------------------------

    # Each curve's points as (step, ml), read back through the diagram's own
    # axes: every grid line's value stands beside it, so the two scales are
    # what the class reads off them.
    CURVES = r"""
    const svg = document.querySelector('#view-diagram svg.picture');
    const grid = [...svg.querySelector('.diagram-grid').children];
    const xs = [], ys = [];
    for (let i = 0; i + 1 < grid.length; i++) {
      const [line, text] = [grid[i], grid[i + 1]];
      if (line.tagName !== 'line' || text.tagName !== 'text') continue;
      const value = Number(text.textContent.replace(',', '.'));
      if (line.getAttribute('y1') === line.getAttribute('y2')) ys.push([value, Number(line.getAttribute('y1'))]);
      else xs.push([value, Number(line.getAttribute('x1'))]);
    }
    const fit = (pairs) => {
      const [[v0, p0], [v1, p1]] = [pairs[0], pairs[pairs.length - 1]];
      return (p) => v0 + (p - p0) * (v1 - v0) / (p1 - p0);
    };
    const [step, ml] = [fit(xs), fit(ys)];
    const curve = (name) => [...svg.querySelector('.' + name).points].map(({ x, y }) => [step(x), ml(y)]);
    return { v1: curve('curve-v1'), v2: curve('curve-v2'),
      stepsPerPixel: Math.abs(step(1) - step(0)), mlPerPixel: Math.abs(ml(1) - ml(0)) };
    """

    def assert_curves_are_rows(self, rows):
        """The diagram's V1 and V2 curves: one point per row of the table
        (step, V1, V2 as its texts say), in order."""
        curves = self.driver.execute_script(self.CURVES)
        for key, column in (("v1", 1), ("v2", 2)):
            points = curves[key]
            self.assertEqual(len(points), len(rows), key + ": a point for each row")
            for (step, ml), row in zip(points, rows):
                text = row[column]
                decimals = len(text.partition(",")[2])
                # A point is written to a tenth of a pixel, a row's volume
                # rounded to its decimals.
                tolerance = curves["mlPerPixel"] * 0.06 + 0.5 * 10 ** -decimals
                self.assertAlmostEqual(step, int(row[0]), delta=curves["stepsPerPixel"] * 0.06,
                                       msg="%s at row %s" % (key, row))
                self.assertAlmostEqual(ml, float(text.replace(",", ".")), delta=tolerance,
                                       msg="%s at row %s" % (key, row))

    def test_diagram_curves_are_the_tables_rows(self):
        self.keys("4")
        # In an order whose inputs, typed one by one, are never refused.
        for parameters in ((1000, 0, 50, 45, 2), (500, 300, 5, 20, 1), (1000, 0, 50, 50, 2),
                           (951, 0, 50, 50, 0), (100, 900, 20, 45, 0)):
            with self.subTest(parameters=parameters):
                self.enter_parameters(*parameters)
                # Half way through a step, then at the end.
                for _ in range(5):
                    self.click("run-step")
                table = [line.split(";") for line in native_table(*parameters).decode().strip().split("\n")[1:]]
                self.assert_curves_are_rows(table[:2])
                self.run_to_end_quickly()
                self.assert_curves_are_rows(table)

    # The chart of "Vergleich": its plot's edges and the x axis's last
    # label, and each line of V1 by the x of its last point, in the order
    # of the runs shown.
    COMPARE = r"""
    const svg = document.querySelector('#view-compare svg.picture');
    const plot = svg.querySelector(':scope > rect');
    const left = Number(plot.getAttribute('x')), right = left + Number(plot.getAttribute('width'));
    const labels = [...svg.querySelectorAll('.chart-grid text[text-anchor=middle]')].map((t) => Number(t.textContent));
    const lines = [...svg.querySelectorAll('.compare-v1')].map((l) => { const p = l.points; return p[p.length - 1].x; });
    return { left, right, lastLabel: Math.max(...labels), lines };
    """

    def compare_chart(self):
        return self.driver.execute_script(self.COMPARE)

    def choose(self, element_id, value):
        self.driver.execute_script(
            "const s = document.getElementById(arguments[0]); s.value = arguments[1];"
            "s.dispatchEvent(new Event('change'))", element_id, str(value))
        self.idle()

    def test_comparison_shows_the_runs_chosen_on_an_axis_that_fits_them(self):
        # The catalyst's picture: the same K, pipettes 10 / 5, 20 / 10 and
        # 40 / 20 mm, runs of very different lengths.
        catalyst = ((1000, 0, 10, 5, 2), (1000, 0, 20, 10, 2), (1000, 0, 40, 20, 2))
        ends = []
        for parameters in catalyst:
            self.enter_parameters(*parameters)
            self.run_to_end_quickly()
            ends.append(int(self.readout("step")))
        self.assertGreater(ends[0], 5 * ends[2])
        browser.resize(self.driver, 1024, 768)
        self.click("screen-vergleich")
        self.driver.save_screenshot(os.path.join(OUTPUT, "compare-catalyst-1024x768.png"))
        self.assertEqual(self.driver.execute_script(MEASURE)["problems"], [])
        toggles = self.driver.find_elements(By.CSS_SELECTOR, "#view-compare .compare-run")
        self.assertEqual([t.text for t in toggles], ["1000 / 0 ml, 10 / 5 mm", "1000 / 0 ml, 20 / 10 mm",
                                                     "1000 / 0 ml, 40 / 20 mm"])
        # The axis ends with the longest run shown.
        chart = self.compare_chart()
        self.assertAlmostEqual(max(chart["lines"]), chart["right"], delta=0.5)
        self.assertLessEqual(chart["lastLabel"], ends[0])
        # Without it, with the longest of the others.
        toggles[0].click()
        self.idle()
        self.assertEqual([t.get_attribute("aria-pressed") for t in toggles], ["false", "true", "true"])
        chart = self.compare_chart()
        self.assertEqual(len(chart["lines"]), 2)
        self.assertAlmostEqual(chart["lines"][0], chart["right"], delta=0.5)
        self.assertLessEqual(chart["lastLabel"], ends[1])
        # Zoomed into the first 20 steps, the shortest run fills most of the plot.
        toggles[0].click()
        self.choose("compare-zoom", 20)
        chart = self.compare_chart()
        self.assertEqual(chart["lastLabel"], 20)
        self.assertEqual(len(chart["lines"]), 3)
        self.assertTrue(all(x <= chart["right"] + 0.5 for x in chart["lines"]))
        self.assertGreater(chart["lines"][2], chart["left"] + (chart["right"] - chart["left"]) * ends[2] / 20 - 1)
        self.driver.save_screenshot(os.path.join(OUTPUT, "compare-catalyst-first-20-steps.png"))
        self.assertEqual(self.driver.execute_script(MEASURE)["problems"], [])

    def test_diagram_zooms_into_the_first_steps(self):
        self.keys("4")
        self.enter_parameters(1000, 0, 10, 5, 2)
        self.run_to_end_quickly()
        table = [line.split(";") for line in native_table(1000, 0, 10, 5, 2).decode().strip().split("\n")[1:]]
        self.choose("diagram-zoom", 10)
        self.assert_curves_are_rows(table[:11])
        self.choose("diagram-zoom", 0)
        self.assert_curves_are_rows(table)

    # --- scene -----------------------------------------------------------

    def test_pipettes_are_drawn_to_scale(self):
        self.keys("3")
        widths = {}
        for radii in ((20, 10), (40, 20)):
            self.driver.execute_script(
                "for (const [id, v] of [['input-rs1', arguments[0]], ['input-rs2', arguments[1]]]) {"
                " const s = document.getElementById(id); s.value = String(v); s.dispatchEvent(new Event('change')); }",
                *radii)
            self.idle()
            widths[radii] = self.driver.execute_script(
                "return [...document.querySelectorAll('.scene-pipette')].map((g) => g.getBoundingClientRect().width)")
        small, large = widths[(20, 10)], widths[(40, 20)]
        self.assertAlmostEqual(small[0] / small[1], 2, delta=0.25)
        self.assertAlmostEqual(large[0] / small[0], 2, delta=0.25)
        self.assertAlmostEqual(large[1] / small[1], 2, delta=0.35)

    # --- layout ----------------------------------------------------------

    def test_layout_at_projector_and_tablet_sizes(self):
        self.click("run-step")
        for width, height in ((1024, 768), (1280, 800), (1920, 1080), (768, 1024)):
            for views in ("default", "all"):
                # "all": the run's five views; the lesson tools' layouts are
                # measured in test_lesson.py.
                with self.subTest(size=(width, height), views=views):
                    browser.resize(self.driver, width, height)
                    self.driver.execute_script(
                        "for (const b of document.querySelectorAll('#view-toggles button')) {"
                        " const want = (arguments[0] === 'all' && b.dataset.view !== 'lesson') || ['inputs', 'readouts'].includes(b.dataset.view);"
                        " if ((b.getAttribute('aria-pressed') === 'true') !== want) b.click(); }", views)
                    self.idle()
                    result = self.driver.execute_script(MEASURE)
                    self.driver.save_screenshot(os.path.join(OUTPUT, "page-%dx%d-%s.png" % (width, height, views)))
                    self.assertEqual(result["problems"], [])
                    self.assertGreater(result["count"], 20)
                    # The inputs and the readouts below the page's bars: the
                    # first screen "Versuch" gives them 40 px (test_screens.py).
                    if views == "default" and (width, height) == (1024, 768):
                        self.assertGreaterEqual(result["digits"], 36)
        # Text grows with the window.
        browser.resize(self.driver, 3840, 2160)
        self.assertGreater(self.driver.execute_script(MEASURE)["base"], 36)

    def shown_views(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('.view:not([hidden])')].map((s) => s.dataset.view)")

    def layout_note(self):
        """The layout's note while it is shown, which covers no view."""
        note, covered = self.driver.execute_script(
            "const n = document.getElementById('layout-note'); if (n.hidden) return [null, []];"
            "const r = n.getBoundingClientRect();"
            "return [n.textContent, [...document.querySelectorAll('.view:not([hidden])')].filter((v) => {"
            "  const b = v.getBoundingClientRect();"
            "  return r.left < b.right && b.left < r.right && r.top < b.bottom && b.top < r.bottom; }).map((v) => v.id)]")
        self.assertEqual(covered, [], "the layout's note covers views")
        return note

    def forecast_labels_overlap(self):
        return self.driver.execute_script(
            "const labels = [...document.querySelectorAll('#view-diagram .diagram-forecast-text')]"
            "  .map((t) => t.getBoundingClientRect());"
            # A diagram too small for both labels leaves one or both out.
            "if (labels.length < 2) return false;"
            "const [a, b] = labels;"
            "return !(a.bottom <= b.top || b.bottom <= a.top || a.right <= b.left || b.right <= a.left)")

    def test_views_get_only_the_room_there_is(self):
        # Every view asked for by its key, at each size: what does not fit is
        # refused with a word why, nothing shown overflows, and no chart shown
        # has a plot too low to be read (all eight views have room for theirs
        # from 3840 x 2160).
        # At the run's end, with the predicted lines and their labels.
        self.run_to_end_quickly()
        for (width, height), refused in (((1920, 1080), "Vergleich"), ((1280, 800), "Vergleich"),
                                         ((1024, 768), "Vergleich"), ((768, 1024), "Vergleich"), ((3840, 2160), None)):
            with self.subTest(size=(width, height)):
                browser.resize(self.driver, width, height)
                self.keys(Keys.SHIFT + "1")
                self.keys("2345678")
                self.driver.save_screenshot(os.path.join(OUTPUT, "page-%dx%d-every-view.png" % (width, height)))
                self.assertEqual(self.driver.execute_script(MEASURE)["problems"], [])
                self.assertFalse(self.forecast_labels_overlap())
                plots = self.driver.execute_script(
                    "return [...document.querySelectorAll('.view:not([hidden]) .plot-box')]"
                    ".map((box) => box.getBoundingClientRect().height)")
                self.assertGreaterEqual(min(plots, default=200), 199.5)
                shown = self.shown_views()
                if refused is None:
                    self.assertEqual(len(shown), 8)
                    self.assertIsNone(self.layout_note())
                else:
                    self.assertNotIn("compare", shown)
                    self.assertEqual(self.by_id("view-toggles").find_element(
                        By.CSS_SELECTOR, "[data-view=table]").get_attribute("aria-pressed"),
                        str("table" in shown).lower())
                    # At 1920 x 1080 the refusal's note takes a line that
                    # views shown before had: the note then names those.
                    if (width, height) == (1920, 1080):
                        self.assertIsNotNone(self.layout_note())
                    else:
                        self.assertEqual(self.layout_note(), "Kein Platz für „" + refused + "“: das Fenster ist zu klein. "
                                         "Zuerst eine andere Ansicht schließen oder das Fenster vergrößern.")

        # A window made smaller hides the views shown last, and gives them
        # back when it grows again.
        browser.resize(self.driver, 3840, 2160)
        self.keys(Keys.SHIFT + "1")
        self.keys("2345678")
        self.assertEqual(len(self.shown_views()), 8)
        browser.resize(self.driver, 1024, 768)
        self.assertLess(len(self.shown_views()), 8)
        self.assertEqual(self.driver.execute_script(MEASURE)["problems"], [])
        self.assertRegex(self.layout_note(), "^Das Fenster ist zu klein für alle Ansichten: „Vergleich“(, „[^“]*“)* "
                         "ausgeblendet, bis wieder Platz ist.$")
        browser.resize(self.driver, 3840, 2160)
        self.assertEqual(len(self.shown_views()), 8)

        # The prediction needs its view: the view shown last gives way.
        browser.resize(self.driver, 1024, 768)
        self.keys(Keys.SHIFT + "1")
        self.keys("234578")
        self.assertNotIn("lesson", self.shown_views())
        self.keys("v")
        self.assertIn("lesson", self.shown_views())
        self.assertEqual(self.driver.execute_script(MEASURE)["problems"], [])
        self.assertRegex(self.layout_note(), "^„.*“ ausgeblendet, damit „Gleichgewicht“ Platz hat.$")

        # Equal pipettes: both predicted lines in one place, their labels one
        # above the other.
        browser.open_page(self.driver, PAGE)
        self.keys("4")
        self.enter_parameters(1000, 0, 30, 30, 2)
        # The predicted lines are drawn once the run has shown its end.
        self.run_to_end_quickly()
        self.assertFalse(self.forecast_labels_overlap())

    # --- requests --------------------------------------------------------

    def test_the_page_describes_itself_before_its_script_runs(self):
        # Search engines and link previews read the file, not the page drawn.
        with open(PAGE, encoding="utf-8") as f:
            written = re.search(r'<meta name="description" content="([^"]+)">', f.read())
        self.assertIsNotNone(written)
        self.assertGreater(len(written.group(1)), 50)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('meta[name=description]').content"), written.group(1))

    def test_no_request_leaves_the_page(self):
        self.run_to_end_quickly()
        self.downloaded_csv()
        resources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((e) => e.name)")
        self.assertEqual(resources, [])
        requested = set()
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requested.add(message["params"]["request"]["url"])
        # The page itself, and the table handed to the download as a blob.
        self.assertEqual({u for u in requested if not u.startswith("blob:file://")},
                         {browser.page_url(PAGE)})
        severe = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(severe, [])


if __name__ == "__main__":
    PAGE, TABELLE, OUTPUT = sys.argv[1:4]
    os.makedirs(OUTPUT, exist_ok=True)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
