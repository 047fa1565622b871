#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a careless or hostile user does to the page, in headless Chromium
from file:// with the network off.

    test_misuse.py PAGE LUMTARIS_TABELLE

Pasted texts the inputs refuse against the CSV's name and content, a
5,000-digit paste's message, the disturbance amount's texts, the eleventh
disturbance, a run that never settles, and keys typed into a field.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import test_lesson  # noqa: E402
import test_page  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

NOT_WHOLE = "' ist kein gültiger Integerwert"

# The message's text within its dialog, and the dialog within the window.
MESSAGE_INSIDE = """
const d = document.getElementById('message-dialog').getBoundingClientRect();
const t = document.getElementById('message-text');
const r = t.getBoundingClientRect();
return d.left >= 0 && d.right <= innerWidth && r.left >= d.left && r.right <= d.right
  && t.scrollWidth <= t.clientWidth;
"""


class MisuseTest(unittest.TestCase):
    by_id = test_page.PageTest.by_id
    readout = test_page.PageTest.readout
    status = test_page.PageTest.status
    message = test_page.PageTest.message
    close_message = test_page.PageTest.close_message
    enter_parameters = test_page.PageTest.enter_parameters
    run_to_end_quickly = test_page.PageTest.run_to_end_quickly
    downloaded_csv = test_page.PageTest.downloaded_csv
    idle = test_page.PageTest.idle
    click = test_page.PageTest.click
    keys = test_page.PageTest.keys
    setUp = test_lesson.LessonTest.setUp
    tearDown = test_lesson.LessonTest.tearDown
    js = test_lesson.LessonTest.js
    show_views = test_lesson.LessonTest.show_views
    wait_dialog = test_lesson.LessonTest.wait_dialog
    dialog_open = test_lesson.LessonTest.dialog_open
    disturb = test_lesson.LessonTest.disturb
    body_keys = test_lesson.LessonTest.body_keys

    # --- helpers ---------------------------------------------------------

    def paste(self, element_id, text):
        """A text pasted into a field at once (one input event, as a paste
        makes it), then the field left by Tab."""
        field = self.by_id(element_id)
        field.click()
        self.js("arguments[0].select()", field)
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        self.idle()
        field.send_keys(Keys.TAB)
        self.idle()

    def run_until_continuable(self):
        """The page's own clicks on "Einzelschritt" until "Weiterführen" is
        offered again: a continued run ends at its last step without an
        equilibrium of its own."""
        self.js("const b = document.getElementById('run-step');"
                "return new Promise((resolve) => { const go = () => {"
                "  if (!document.getElementById('run-continue').disabled) resolve(); else { b.click(); setTimeout(go, 0); } };"
                "  go(); });")
        self.idle()

    def type_keys(self, *keys):
        """Keys typed wherever the focus is."""
        ActionChains(self.driver).send_keys(*keys).perform()
        self.idle()

    def focused(self):
        return self.js("return document.activeElement.id || document.activeElement.tagName")

    def shown_views(self):
        return self.js("return [...document.querySelectorAll('.view')].filter((v) => !v.hidden).map((v) => v.id)")

    # --- the readouts ----------------------------------------------------

    def test_a_run_that_never_settles_shows_no_step_of_equilibrium(self):
        self.show_views("inputs", "readouts")
        self.enter_parameters(1000, 1, 45, 45, 0)
        # The steps to equilibrium are kept back until the run's end.
        self.run_to_end_quickly()
        self.assertEqual([self.status(), self.readout("step"), self.readout("planned")],
                         [test_page.NO_EQUILIBRIUM, "999", "---"])

    # --- the CSV's name --------------------------------------------------

    def test_the_csvs_name_is_made_from_the_run_in_the_table(self):
        digits230 = "7" * 230
        cases = [
            # what is pasted into V1, the message, the name, the table's run
            ("1.5e3", "'1.5e3" + NOT_WHOLE, "lumtaris-1000-0-50-45.csv", (1000, 0, 50, 45, 2)),
            (digits230, "'" + "7" * 32 + "…" + NOT_WHOLE, "lumtaris-1000-0-50-45.csv", (1000, 0, 50, 45, 2)),
            ("0500", None, "lumtaris-500-0-50-45.csv", (500, 0, 50, 45, 2)),
            # Taken as 0 ml, the run it lays out is refused, said below the
            # inputs (a message would stop the typing): the table stays.
            ("-0", None, "lumtaris-1000-0-50-45.csv", (1000, 0, 50, 45, 2)),
        ]
        for text, fault, name, run in cases:
            with self.subTest(text=text[:20]):
                browser.open_page(self.driver, test_page.PAGE)
                self.show_views("inputs", "readouts")
                self.run_to_end_quickly()
                self.paste("input-v1", text)
                if text == "-0":
                    self.assertFalse(self.dialog_open("message-dialog"))
                    self.assertEqual(self.by_id("inputs-fault").text,
                                     "Keine Flüssigkeit zum Umfüllen vorhanden. Beide Wannen sind leer."
                                     " Ändern Sie mindestens einen Parameter!")
                elif fault:
                    self.assertEqual(self.message(), fault)
                    self.close_message()
                    # The desktop leaves a text it cannot read to be mended;
                    # the table is still the last run's, and so is its name.
                    self.assertEqual(self.by_id("input-v1").get_attribute("value"), text)
                else:
                    self.run_to_end_quickly()
                self.assertEqual(self.downloaded_csv(), (name, test_page.native_table(*run)))

    def test_a_disturbed_or_continued_run_saves_under_a_name_of_its_own(self):
        self.show_views("inputs", "readouts", "lesson")
        self.run_to_end_quickly()
        names = [self.downloaded_csv()[0]]
        self.disturb(1, 100, by_keys=False)
        self.run_to_end_quickly()
        name, data = self.downloaded_csv()
        names.append(name)
        self.assertEqual(data, test_page.native_table(1000, 0, 50, 45, 2, "--stoerung", "1:+100"))
        self.disturb(2, -50, by_keys=False)
        self.run_to_end_quickly()
        names.append(self.downloaded_csv()[0])
        self.click("run-continue")
        self.run_until_continuable()
        names.append(self.downloaded_csv()[0])
        self.assertEqual(names[:3], ["lumtaris-1000-0-50-45.csv", "lumtaris-1000-0-50-45-w1+100.csv",
                                     "lumtaris-1000-0-50-45-w1+100-w2-50.csv"])
        self.assertRegex(names[3], r"^lumtaris-1000-0-50-45-w1\+100-w2-50-bis\d+\.csv$")
        # "CSV für Excel" of the same run under a name of its own: no
        # browser replaces one with the other.
        self.show_views("inputs", "readouts", "table")
        self.assertEqual(self.downloaded_csv("save-csv-excel")[0], names[3][:-len(".csv")] + "-excel.csv")

    # --- messages --------------------------------------------------------

    def test_a_long_paste_is_quoted_by_its_start_and_the_message_stays_in_its_dialog(self):
        cases = [
            ("5" * 5000, "'" + "5" * 32 + "…" + NOT_WHOLE),
            ("12.5", "'12.5" + NOT_WHOLE),
            ("9" * 40, "'" + "9" * 40 + NOT_WHOLE),
        ]
        self.show_views("inputs", "readouts")
        for text, fault in cases:
            with self.subTest(text=text[:20]):
                self.paste("input-v1", text)
                self.assertEqual(self.message(), fault)
                self.assertTrue(self.js(MESSAGE_INSIDE))
                self.close_message()
        # In a phone's width the whole 40 digits break inside the dialog.
        self.paste("input-v1", "8" * 40)
        browser.resize(self.driver, 360, 640)
        self.assertEqual(self.message(), "'" + "8" * 40 + NOT_WHOLE)
        self.assertTrue(self.js(MESSAGE_INSIDE))
        self.close_message()

    # --- the disturbance -------------------------------------------------

    def test_the_disturbance_amount_takes_what_the_desktop_takes(self):
        self.show_views("inputs", "readouts", "lesson", "table")
        self.run_to_end_quickly()
        decimals = "Nur ganze Milliliter: bitte die Menge ohne Komma eingeben, zum Beispiel 12 statt 12,5."
        not_whole = "Die Menge bitte als ganze Zahl eingeben: +100 gießt 100 ml hinzu, −50 entnimmt 50 ml."
        cases = [
            # typed, the fault shown ('' where OK takes it): each names
            # what is wrong with the amount
            ("1,5", decimals),
            ("12.5", decimals),
            ("0x10", not_whole),
            ("1e2", not_whole),
            ("", "Bitte eine Menge in ml eingeben: +100 gießt 100 ml hinzu, −50 entnimmt 50 ml."),
            ("+-5", not_whole),
            ("0", "Nichts zu gießen ist keine Störung: bitte eine Menge ungleich 0 wählen."),
            ("1001", "Die Menge muss zwischen −1000 und 1000 ml liegen."),
            ("-1000", "Aus Wanne 1 können höchstens 447 ml entnommen werden."),
            ("−1000", "Aus Wanne 1 können höchstens 447 ml entnommen werden."),
            ("+50", ""),
            (" -50 ", ""),
        ]
        self.click("lesson-disturb")
        self.wait_dialog("disturb-dialog")
        amount = self.by_id("disturb-amount")
        self.assertEqual(amount.get_attribute("value"), "+100")
        # The arrows step by 10 ml, as the desktop's spin box does.
        amount.send_keys(Keys.ARROW_UP)
        self.assertEqual(amount.get_attribute("value"), "+110")
        # Below 0 in the page's minus sign, which the amount takes as well.
        amount.send_keys(Keys.CONTROL, "a")
        amount.send_keys(Keys.BACKSPACE, "5", Keys.ARROW_DOWN)
        self.assertEqual(amount.get_attribute("value"), "−5")
        self.assertEqual(self.by_id("disturb-fault").text, "")
        for typed, fault in cases:
            with self.subTest(typed=typed):
                amount.send_keys(Keys.CONTROL, "a")
                amount.send_keys(Keys.BACKSPACE)
                amount.send_keys(typed)
                self.assertEqual(self.by_id("disturb-fault").text, fault)
                self.assertEqual(self.by_id("disturb-ok").is_enabled(), fault == "")
        amount.send_keys(Keys.ENTER)
        self.wait_dialog("disturb-dialog", False)
        self.run_to_end_quickly()
        self.assertEqual(self.downloaded_csv(),
                         ("lumtaris-1000-0-50-45-w1-50.csv",
                          test_page.native_table(1000, 0, 50, 45, 2, "--stoerung", "1:-50")))

    def test_after_ten_disturbances_the_page_says_why_there_is_no_eleventh(self):
        self.show_views("inputs", "readouts", "lesson")
        self.run_to_end_quickly()
        used_up = ("Höchstens 10 Störungen je Versuch: dieser Versuch hat sie alle."
                   " Für eine weitere Störung den Versuch neu starten.")
        note = self.by_id("lesson-disturb-note")
        for i in range(10):
            self.assertFalse(note.is_displayed())
            self.disturb(1 + i % 2, 50, by_keys=False)
            self.run_to_end_quickly()
        button = self.by_id("lesson-disturb")
        self.assertFalse(button.is_enabled())
        self.assertEqual(button.get_attribute("title"), used_up)
        self.assertEqual(note.text, used_up)
        self.body_keys("s")
        self.assertEqual(self.message(), used_up)
        self.close_message()
        # A new run may be disturbed again.
        self.enter_parameters(1000, 0, 50, 40, 2)
        self.assertFalse(note.is_displayed())
        self.assertFalse(self.js("return arguments[0].hasAttribute('title')", button))

    # --- keys ------------------------------------------------------------

    def test_no_shortcut_acts_while_a_field_has_the_focus(self):
        typing = "Nur Zahlenwert zwischen 0 und 1000 als Eingabe erlaubt !"
        self.show_views("inputs", "readouts")
        views = self.shown_views()
        for element_id in ("input-v1", "input-v2"):
            with self.subTest(field=element_id):
                field = self.by_id(element_id)
                field.click()
                field.send_keys(Keys.CONTROL, "a")
                self.type_keys("500", "3", "a")
                # Typed into the field, where the desktop's check refuses
                # the letter: said below the inputs, without a message that
                # would stop the typing; no step, no view.
                self.assertFalse(self.dialog_open("message-dialog"))
                self.assertEqual(self.by_id("inputs-fault").text, typing)
                self.assertEqual(self.focused(), element_id)
                self.assertEqual([self.readout("step"), self.shown_views()], ["0", views])
                field.send_keys(Keys.CONTROL, "a")
                self.type_keys("400", "e")
                self.assertEqual([self.by_id("inputs-fault").text, self.readout("step")], [typing, "0"])
                self.type_keys(Keys.BACKSPACE)
                self.assertEqual(self.by_id("inputs-fault").text, "")
                # Escape leaves the field (its exit check takes the text),
                # and the keys act again.
                self.type_keys(Keys.ESCAPE)
                self.assertNotEqual(self.focused(), element_id)
                self.type_keys("e")
                self.assertEqual(self.readout("step"), "1")
                self.click("run-abort")
                self.click("question-yes")
        self.assertEqual([self.by_id(i).get_attribute("value") for i in ("input-v1", "input-v2")], ["400", "400"])
        # Shift+Tab leaves the field as well.
        self.by_id("input-v1").click()
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.js("return document.activeElement.tagName"), "BUTTON")
        self.type_keys("3")
        self.assertIn("view-scene", self.shown_views())

    def test_a_field_locked_by_the_run_holds_the_keys_until_it_is_left(self):
        self.show_views("inputs", "readouts")
        views = self.shown_views()
        field = self.by_id("input-v1")
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        self.type_keys("500")
        # A tap that leaves the focus where it is, as Safari's, starts the
        # run: of the volume typed, as if the field had been left.
        self.js("document.getElementById('run-step').click()")
        self.idle()
        self.assertFalse(field.is_enabled())
        self.type_keys("3", "4", "e")
        self.assertEqual([self.readout("step"), self.status(), self.shown_views()], ["1", "Eintauchen", views])
        self.type_keys(Keys.ESCAPE, "3")
        self.assertIn("view-scene", self.shown_views())
        self.run_to_end_quickly()
        self.assertEqual(self.downloaded_csv(), ("lumtaris-500-0-50-45.csv", test_page.native_table(500, 0, 50, 45, 2)))


if __name__ == "__main__":
    test_page.PAGE, test_page.TABELLE = sys.argv[1:3]
    test_lesson.PAGE, test_lesson.TABELLE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
