#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in another language, in headless Chromium from file:// with the
network off.

    test_language.py PAGE LUMTARIS_TABELLE AXE_JS OUTPUT_DIR

English chosen by the browser's language, by the link (#lang=en) and by the
setting "Sprache / Language" (remembered, and live: every text follows);
no German left in the English page (its text, its attributes and its live
announcements) after a run, a disturbance and with the lesson views open;
the English CSV against the German one; axe-core over the English page;
the layout checks of web-screens at every size in English and in the
pseudo-language (every text about 40 % longer); the German page as it was.
"""

import os
import re
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import test_lesson as lesson_test  # noqa: E402
import test_page as page_test  # noqa: E402
import test_screens as screens_test  # noqa: E402

from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PAGE = TABELLE = AXE = OUTPUT = None

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGS = ("page", "engine")


def catalog_texts(language):
    """Every msgstr of the page's and the engine's catalogs of a language."""
    texts = []
    for folder in CATALOGS:
        with open(os.path.join(TOP, "texts", folder, language + ".po"), encoding="utf-8") as f:
            po = f.read()
        for entry in re.findall(r'^msgstr(?:\[\d\])? ((?:"(?:[^"\\]|\\.)*"\n?)+)', po, re.M):
            texts.append("".join(re.findall(r'"((?:[^"\\]|\\.)*)"', entry)))
    return texts


def words(texts):
    return {w for t in texts for w in re.findall(r"[^\W\d_]{2,}", re.sub(r"\{[a-z0-9_]+\}", "", t))}


# German: its letters and opening quotation mark, and every word of the German
# catalogs that no English text uses ("Wanne", "Schritt", "und"; not "Start"
# or "normal", which English has too).
GERMAN_WORDS = sorted(words(catalog_texts("de")) - {w.lower() for w in words(catalog_texts("en"))}
                      - words(catalog_texts("en")))
GERMAN = re.compile(r"[äöüÄÖÜß„]|\b(" + "|".join(map(re.escape, GERMAN_WORDS)) + r")\b")

# What the page shows and says: its text, with that of its dialogs, the
# live region and the pictures, and the attributes read out or shown
# (tooltips, accessible names, descriptions, placeholders, a field's value).
PAGE_TEXTS = """
const read = ['title', 'aria-label', 'aria-description', 'aria-roledescription', 'aria-valuetext', 'placeholder', 'alt', 'label'];
const found = [document.title];
// A text marked as another language's (the setting's "Deutsch") is no
// fault, nor one out of sight and out of the accessibility tree: a hidden
// view (drawn anew when it is shown), the worksheet beside the page (when
// it is printed).
const own = (e) => e.closest('[lang]').lang === document.documentElement.lang
  && !(e.closest('[hidden], [aria-hidden="true"]') && e.getClientRects().length === 0);
const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
while (walk.nextNode()) {
  const t = walk.currentNode;
  if (t.parentElement.closest('script, style') || !own(t.parentElement)) continue;
  if (t.textContent.trim()) found.push(t.textContent.trim());
}
for (const e of [...document.body.querySelectorAll('*')].filter(own)) {
  for (const name of read) if (e.hasAttribute(name) && e.getAttribute(name).trim()) found.push(e.getAttribute(name));
  if (e.matches('input[type=text]') && e.value) found.push(e.value);
}
return found;
"""


class LanguageTest(unittest.TestCase):
    js = lesson_test.LessonTest.js
    idle = page_test.PageTest.idle
    click = page_test.PageTest.click
    by_id = page_test.PageTest.by_id
    downloaded_csv = page_test.PageTest.downloaded_csv
    run_to_end_quickly = page_test.PageTest.run_to_end_quickly
    readout = page_test.PageTest.readout
    status = page_test.PageTest.status
    show_views = lesson_test.LessonTest.show_views
    dialog_open = lesson_test.LessonTest.dialog_open
    wait_dialog = lesson_test.LessonTest.wait_dialog
    body_keys = page_test.PageTest.keys
    disturb = lesson_test.LessonTest.disturb
    axe = lesson_test.LessonTest.axe

    def start(self, languages="de-DE,de", hash_part=""):
        self.downloads = os.path.join(OUTPUT, "downloads-" + self.id().rsplit(".", 1)[-1])
        os.makedirs(self.downloads, exist_ok=True)
        # Room for four views at once.
        self.driver = browser.start(1920, 1080, download_dir=self.downloads, languages=languages)
        self.addCleanup(self.driver.quit)
        self.open(hash_part)

    def open(self, hash_part=""):
        self.driver.get("about:blank")
        self.driver.get(browser.page_url(PAGE) + hash_part)
        browser.wait_ready(self.driver)

    def show(self, *views):
        """Exactly these views, none refused for want of room."""
        self.show_views(*views)
        self.assertEqual(sorted(self.js("return [...document.querySelectorAll('.view:not([hidden])')].map((s) => s.dataset.view)")),
                         sorted(views))

    def language(self):
        return self.js("return document.documentElement.lang")

    def choose(self, code):
        self.js("const s = document.getElementById('language'); s.value = arguments[0];"
                "s.dispatchEvent(new Event('change'))", code)
        self.idle()

    def german_texts(self):
        return sorted({t for t in self.js(PAGE_TEXTS) if GERMAN.search(t)})

    def assert_no_german(self, where):
        self.assertEqual(self.german_texts(), [], where)

    def announced(self):
        return self.by_id("announcer").get_attribute("textContent")

    def test_the_english_page_holds_no_german_text(self):
        self.start(languages="en-GB,en")
        self.assertEqual(self.language(), "en")
        self.assertEqual(self.by_id("run-step").text, "Single step")
        self.assert_no_german("at the start")
        self.show("readouts", "scene", "diagram", "table")
        self.click("run-step")
        self.click("run-step")
        self.assert_no_german("after a phase")
        # Run to its end with the German ends' check left out.
        self.show("inputs", "scene", "diagram", "table")
        self.run_to_end_quickly()
        self.show("readouts", "scene", "diagram", "table")
        self.assertEqual(self.status().strip(), "Equilibrium !")
        self.assertRegex(self.announced(), r"^Equilibrium reached at step \d+: tub 1 \d+\.\d\d ml, tub 2 \d+\.\d\d ml$")
        self.assert_no_german("at the run's end")
        self.show("inputs", "diagram", "lesson", "flow")
        self.disturb(2, 150, by_keys=False)
        self.assertRegex(self.announced(), r"^Disturbance: tub 2 \+150 ml\. Tub 1 ")
        self.assert_no_german("after a disturbance")
        self.click("tool-predict")
        self.assert_no_german("in the prediction mode")
        self.click("tool-predict")
        self.run_to_end_quickly()
        for views in (("lesson", "flow", "compare"), ("inputs", "scene", "table")):
            with self.subTest(views=views):
                self.show(*views)
                self.assert_no_german("with %s shown" % ", ".join(views))
        for dialog, opener, closer in (("keys-dialog", "show-keys", "keys-close"),
                                       ("disturb-dialog", "tool-disturb", "disturb-cancel")):
            with self.subTest(dialog=dialog):
                self.click(opener)
                self.wait_dialog(dialog)
                self.assert_no_german("with %s open" % dialog)
                self.click(closer)
                self.wait_dialog(dialog, False)

    def test_the_english_csv_is_the_german_one_in_english_spreadsheets_format(self):
        self.start()
        self.click("run-step")
        self.run_to_end_quickly()
        german_name, german = self.downloaded_csv()
        self.choose("en")
        name, english = self.downloaded_csv()
        self.assertEqual(german, page_test.native_table(1000, 0, 50, 45, 2), "the German CSV as it was")
        self.assertEqual(name, german_name)
        german_lines, english_lines = german.decode().splitlines(), english.decode().splitlines()
        self.assertEqual(english_lines[0], "Step,V1 (ml),V2 (ml),VS1 (ml),VS2 (ml)")
        self.assertEqual(english_lines[1:], [line.replace(",", ".").replace(";", ",") for line in german_lines[1:]])

    def test_a_link_chooses_the_language_and_copy_link_keeps_it(self):
        self.start(hash_part="#v1=500&lang=en")
        self.assertEqual(self.language(), "en")
        self.assertEqual(self.by_id("screen-versuch").text, "Experiment")
        self.assertEqual(self.by_id("language").get_attribute("value"), "en")
        self.click("copy-link")
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return document.getElementById('link-dialog').open"))
        self.assertEqual(self.by_id("link-heading").text, "Copy link")
        link = self.by_id("link-field").get_attribute("value")
        self.assertEqual(urllib.parse.urlsplit(link).fragment, "v1=500&lang=en")
        self.click("link-ok")
        # A code the page has no catalog of: German, with the links' note.
        self.open("#lang=fr")
        self.assertEqual(self.language(), "de")
        self.assertEqual(page_test.PageTest.message(self), "Im Link ist „lang=fr“ nicht möglich; stattdessen gilt de.")
        self.click("message-ok")
        self.assertEqual(self.by_id("run-step").text, "Einzelschritt")
        # German is no part of a link.
        self.click("copy-link")
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return document.getElementById('link-dialog').open"))
        self.assertEqual(urllib.parse.urlsplit(self.by_id("link-field").get_attribute("value")).fragment, "")

    def test_the_setting_switches_every_text_live_and_is_remembered(self):
        self.start()
        self.assertEqual(self.language(), "de")
        self.assertEqual(self.js("return [...document.getElementById('language').options].map((o) => o.textContent)"),
                         ["Deutsch", "English"])
        self.assertEqual(self.by_id("language").get_attribute("aria-label"), "Sprache / Language")
        self.show("inputs", "readouts", "scene", "lesson")
        self.choose("en")
        self.assertEqual(self.language(), "en")
        self.assertEqual(self.by_id("run-automatic").text, "Automatic every 350 ms")
        self.assertEqual(self.readout("v1"), "1000.00")
        self.assert_no_german("switched before the run")
        for _ in range(4):
            self.click("run-step")
        self.assertRegex(self.readout("v1"), r"^\d+\.\d\d$")
        self.assertRegex(self.announced(), r"^Step 1: tub 1 \d+\.\d\d ml")
        self.choose("de")
        self.assertEqual(self.announced(), "")
        self.assertEqual(self.by_id("run-step").text, "Einzelschritt")
        self.click("run-step")
        self.assertRegex(self.readout("v1"), r"^\d+,\d\d$")
        self.choose("en")
        # The engine's readouts of a run under way follow at its next phase.
        self.click("run-step")
        self.assert_no_german("switched during the run")
        self.show("inputs", "table", "compare", "flow")
        self.assert_no_german("views shown after the switch")
        self.open()
        self.assertEqual(self.language(), "en", "the setting remembered")
        self.open("#lang=de")
        self.assertEqual(self.language(), "de", "a link before the setting")

    def test_axe_finds_no_violation_in_the_english_page(self):
        self.start(hash_part="#lang=en")
        self.assertEqual(self.language(), "en")
        for screen in ("versuch", "gleichgewicht", "vergleich"):
            with self.subTest(screen=screen):
                self.click("screen-" + screen)
                self.click("run-step")
                self.axe("screen %s in English" % screen)


# The layout checks of web-screens, with the page in another language.
LAYOUT_CHECKS = {
    "en": ("test_versuch_gives_the_experiment_the_window", "test_the_scene_keeps_its_least_room_and_the_views_scroll",
           "test_screens_show_their_views_and_the_table_whole",
           "test_the_tools_are_in_sight_and_the_buttons_say_what_they_do",
           "test_a_window_below_the_smallest_layout_scrolls"),
    # Its tooltips begin with its mark, not a letter.
    "qps": ("test_versuch_gives_the_experiment_the_window", "test_the_scene_keeps_its_least_room_and_the_views_scroll",
            "test_screens_show_their_views_and_the_table_whole", "test_a_window_below_the_smallest_layout_scrolls"),
}

# A language 40 % longer takes a line more in the bars above and below the
# views, and that line from the scene: every readout, button and the diagram
# stay in sight, no caption is cut, nothing covers another and nothing
# scrolls, but the German page's figures (the scene's 40 % of the window,
# the tubs' and digits' sizes, the plot's height) are not held; the scene
# keeps 30 %.
LONGER = {
    "qps": (0.30, tuple((size, {"plot": 0} if "plot" in held else {}) for size, held in screens_test.VERSUCH_FIGURES)),
}


def screens_in(code):
    class ScreensInLanguage(screens_test.ScreensTest):
        if code in LONGER:
            LEAST_SCENE_SHARE, FIGURES = LONGER[code]

        def open(self, hash_part="", width=1024, height=768):
            super().open(hash_part + ("&" if hash_part else "#") + "lang=" + code, width, height)
            self.assertEqual(self.js("return document.documentElement.lang"), code)

    ScreensInLanguage.__name__ = ScreensInLanguage.__qualname__ = "ScreensIn_" + code
    return ScreensInLanguage


def load_tests(loader, tests, pattern):
    suite = unittest.TestSuite(loader.loadTestsFromTestCase(LanguageTest))
    for code, names in LAYOUT_CHECKS.items():
        case = screens_in(code)
        suite.addTests(case(name) for name in names)
    return suite


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    PAGE, TABELLE, AXE, OUTPUT = sys.argv[1:5]
    page_test.PAGE, page_test.TABELLE = PAGE, TABELLE
    lesson_test.AXE = AXE
    screens_test.PAGE, screens_test.AXE, screens_test.OUTPUT = PAGE, AXE, os.path.join(OUTPUT, "screens")
    os.makedirs(screens_test.OUTPUT, exist_ok=True)
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
