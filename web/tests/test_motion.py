#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The scene's animation and the pictures' labels in headless Chromium:
test_motion.py PAGE OUTPUT_DIR

- the automatic run at 350 ms and at 50 ms followed frame by frame through
  the SVG the page draws: in every phase the pipettes reach their place (the
  dipped one near the floor), no pipette goes through a tub's wall, none
  fills above the surface, and the phases come one after the other;
- reduced motion: each phase drawn at once, in one frame;
- no label of the scene or the diagram covers another label or a curve's
  marker, for the default run, a run with ten disturbances and a run of 999
  steps at 0 decimals, at 1024 x 768 and 1280 x 800;
- the scene's captions clear of each other and of what the scene draws in
  every phase and as a disturbance is poured, with the projector on and
  off, down to the scene's least room.
"""

import os
import sys
import unittest

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import test_page as page_test  # noqa: E402

PAGE = OUTPUT = None

# Every animation frame, what the scene has drawn: the pipettes' tubes and
# liquids, the tubs' walls and liquids, in the picture's own units.
SAMPLE = r"""
const svg = document.querySelector('#view-scene svg.picture');
window.sceneFrames = [];
const box = (e) => { const b = e.getBBox(); return { left: b.x, right: b.x + b.width, top: b.y, bottom: b.y + b.height }; };
const at = (e) => { const m = e.getCTM(); const b = e.getBBox(); const p = new DOMPoint(b.x, b.y).matrixTransform(m);
  return { left: p.x, right: p.x + b.width, top: p.y, bottom: p.y + b.height }; };
const sample = () => {
  if (!window.sceneSampling) return;
  window.sceneFrames.push({
    phase: svg.dataset.phase,
    pipettes: [1, 2].map((n) => {
      const g = svg.querySelector('.scene-pipette[data-pipette="' + n + '"]');
      return { tube: at(g.querySelector('.scene-pipette-tube')), liquid: Number(g.querySelector('.scene-pipette-liquid').getAttribute('height')) };
    }),
    tubs: [1, 2].map((n) => ({
      walls: [...svg.querySelectorAll('.scene-tub[data-tub="' + n + '"] .scene-wall')].map(box),
      liquid: box(svg.querySelector('.scene-liquid[data-tub="' + n + '"]')),
    })),
  });
  requestAnimationFrame(sample);
};
window.sceneSampling = true;
requestAnimationFrame(sample);
"""

# The boxes of every text in the scene and the diagram, of the curves'
# markers, and of what the scene draws: the tubs' walls and liquids, the
# pipettes (their knobs too) and the disturbance's beaker.
LABELS = r"""
const out = { texts: [], markers: [], things: [] };
for (const view of ['scene', 'diagram']) {
  const svg = document.querySelector('#view-' + view + ' svg.picture');
  if (!svg || svg.closest('[hidden]')) continue;
  for (const t of svg.querySelectorAll('text')) {
    if (!t.textContent.trim()) continue;
    const r = t.getBoundingClientRect();
    out.texts.push({ view, text: t.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom });
  }
  for (const m of svg.querySelectorAll('.diagram-curves circle, .diagram-curves rect')) {
    const r = m.getBoundingClientRect();
    out.markers.push({ view, text: 'marker', left: r.left, right: r.right, top: r.top, bottom: r.bottom });
  }
  for (const e of svg.querySelectorAll('.scene-wall, .scene-liquid, .scene-pipette, .scene-beaker, .scene-beaker-liquid')) {
    const r = e.getBoundingClientRect();
    if (r.width < 0.5 || r.height < 0.5) continue;
    out.things.push({ view, text: e.getAttribute('class'), left: r.left, right: r.right, top: r.top, bottom: r.bottom });
  }
}
return out;
"""


def overlap(a, b, slack=0.5):
    return (a["left"] < b["right"] - slack and b["left"] < a["right"] - slack
            and a["top"] < b["bottom"] - slack and b["top"] < a["bottom"] - slack)


class MotionTest(unittest.TestCase):
    by_id = page_test.PageTest.by_id
    readout = page_test.PageTest.readout
    status = page_test.PageTest.status
    idle = page_test.PageTest.idle
    click = page_test.PageTest.click
    run_to_end_quickly = page_test.PageTest.run_to_end_quickly

    def setUp(self):
        self.driver = browser.start(1280, 800)
        self.driver.set_script_timeout(120)
        browser.open_page(self.driver, PAGE)

    def tearDown(self):
        self.driver.quit()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def disturb_from_top_bar(self, tub, ml):
        """"Gleichgewicht stören" from the top bar, its amount typed, until
        the page has poured it."""
        self.click("tool-disturb")
        self.click("disturb-tub%d" % tub)
        amount = self.by_id("disturb-amount")
        amount.clear()
        amount.send_keys(str(ml))
        self.by_id("disturb-ok").click()
        self.idle()

    def show_views(self, *views):
        """Exactly these views: the first alone (a shift-click on its
        toggle), then the others added, so that none leaves the others
        less room on the way."""
        self.js("const toggle = (key) => document.querySelector('#view-toggles button[data-view=\"' + key + '\"]');"
                "toggle(arguments[0][0]).dispatchEvent(new MouseEvent('click', { shiftKey: true, bubbles: true }));"
                "for (const key of arguments[0].slice(1)) toggle(key).click();", list(views))
        self.idle()

    def set_interval(self, ms):
        for _ in range(40):
            caption = self.by_id("run-automatic").text
            now = int("".join(c for c in caption if c.isdigit()))
            if now == ms:
                return
            self.click("interval-down" if now > ms else "interval-up")
        self.fail("no interval of %d ms" % ms)

    def follow_automatic_run(self, phases):
        """The automatic run's frames from its start to the end of phase
        `phases` ("3.3": the third step's emptying)."""
        self.js(SAMPLE)
        self.by_id("run-automatic").click()
        WebDriverWait(self.driver, 60, poll_frequency=0.05).until(
            lambda d: d.execute_script("return window.sceneFrames.some((f) => f.phase === arguments[0])", phases))
        self.by_id("run-automatic").click()
        self.idle()
        return self.js("window.sceneSampling = false; return window.sceneFrames")

    def check_frames(self, frames, steps, where):
        order = ["%d.%d" % (s, p) for s in range(1, steps + 1) for p in (1, 2, 3)]
        seen = []
        for frame in frames:
            if frame["phase"] in order and (not seen or seen[-1] != frame["phase"]):
                seen.append(frame["phase"])
        self.assertEqual(seen[:len(order)], order, where + ": the phases out of order")
        dipped = set()
        for k, frame in enumerate(frames):
            for i, p in enumerate(frame["pipettes"]):
                tube = p["tube"]
                for tub in frame["tubs"]:
                    for wall in tub["walls"]:
                        self.assertFalse(overlap(tube, wall), "%s frame %d: pipette %d through a wall (%s, %s)"
                                         % (where, k, i + 1, tube, wall))
                # The tub under the pipette, and its surface.
                under = [t for t in frame["tubs"]
                         if t["walls"][0]["right"] <= tube["left"] and tube["right"] <= t["walls"][1]["left"]]
                if k and p["liquid"] > frames[k - 1]["pipettes"][i]["liquid"] + 0.01:
                    self.assertTrue(under, "%s frame %d: pipette %d fills outside a tub" % (where, k, i + 1))
                    surface = under[0]["liquid"]["top"]
                    self.assertGreater(tube["bottom"], surface - 0.01,
                                       "%s frame %d: pipette %d fills above the surface" % (where, k, i + 1))
            if frame["phase"].endswith(".1"):
                floor = [t["walls"][2]["top"] for t in frame["tubs"]]
                depth = floor[0] - frame["tubs"][0]["walls"][0]["top"]
                if all(floor[i] - depth * 0.05 <= p["tube"]["bottom"] <= floor[i] + 0.5
                       for i, p in enumerate(frame["pipettes"])):
                    dipped.add(frame["phase"])
        for step in range(1, steps + 1):
            self.assertIn("%d.1" % step, dipped, where + ": the pipettes never dipped in step %d" % step)

    def test_the_automatic_run_followed_frame_by_frame(self):
        for interval in (350, 50):
            with self.subTest(interval=interval):
                browser.open_page(self.driver, PAGE)
                self.show_views("inputs", "readouts", "scene")
                self.set_interval(interval)
                frames = self.follow_automatic_run("3.3")
                self.check_frames(frames, 3, "%d ms" % interval)
                # At 350 ms each phase moves through many frames.
                if interval == 350:
                    self.assertGreater(len({str(f["pipettes"]) for f in frames}), 30)

    def test_reduced_motion_draws_each_phase_at_once(self):
        self.show_views("inputs", "scene")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        self.js(SAMPLE)
        for _ in range(3):
            self.click("run-step")
        frames = self.js("window.sceneSampling = false; return window.sceneFrames")
        poses = []
        for frame in frames:
            pose = str(frame["pipettes"])
            if not poses or poses[-1] != pose:
                poses.append(pose)
        # The start and the three phases' ends, nothing in between.
        self.assertLessEqual(len(poses), 4)

    def assert_no_label_overlaps(self, where, least=10):
        found = self.js(LABELS)
        texts, markers = found["texts"], found["markers"]
        self.assertGreater(len(texts), least, where)
        for k, a in enumerate(texts):
            for b in texts[k + 1:] + markers:
                self.assertFalse(overlap(a, b), "%s: %r covers %r" % (where, a, b))
            if a["view"] == "scene":
                for b in found["things"]:
                    self.assertFalse(overlap(a, b), "%s: %r covers %r" % (where, a, b))

    def test_the_scenes_captions_stand_clear_in_every_phase(self):
        """At rest after each phase and after a disturbance poured in and
        one taken out at the run's end, in a scene at its least room (640 x 600 beside the
        readouts), at 1024 x 768 and in portrait, with the projector off and
        on: no caption covers another, a wall, a pipette, a liquid or the
        beaker."""
        for projector in (False, True):
            for width, height in ((1024, 768), (768, 1024), (640, 600)):
                with self.subTest(projector=projector, size=(width, height)):
                    browser.open_page(self.driver, PAGE, views=None)
                    browser.resize(self.driver, width, height)
                    if (self.by_id("projector").get_attribute("aria-pressed") == "true") != projector:
                        self.click("projector")
                    where = "%dx%d%s" % (width, height, ", projector" if projector else "")
                    self.assert_no_label_overlaps(where + ", start", least=4)
                    for phase in range(1, 5):
                        self.click("run-step")
                        self.assert_no_label_overlaps("%s, phase %d" % (where, phase), least=4)
                    # A disturbance is poured into a run at its end.
                    for tub, ml in ((1, 300), (2, -30)):
                        self.run_to_end_quickly()
                        self.disturb_from_top_bar(tub, ml)
                        self.assert_no_label_overlaps("%s, %+d ml poured into tub %d" % (where, ml, tub), least=4)
                    self.driver.save_screenshot(os.path.join(OUTPUT, "scene-%s.png" % where.replace(", ", "-")))

    def test_no_label_covers_another_or_a_marker(self):
        disturbances = [(1, 100), (2, -50), (1, -30), (2, 200), (1, 10), (2, -11), (1, 44), (2, 30), (1, -44), (2, 5)]
        # The scene and the diagram alone: at 1024 x 768 the inputs above
        # them would leave the diagram's plot no 200 px.
        for width, height in ((1280, 800), (1024, 768)):
            browser.resize(self.driver, width, height)
            self.show_views("scene", "diagram")
            with self.subTest(size=(width, height), run="default"):
                for _ in range(4):
                    self.click("run-step")
                self.assert_no_label_overlaps("default run, step 1")
                self.run_to_end_quickly()
                self.assert_no_label_overlaps("default run at its end")
            with self.subTest(size=(width, height), run="ten disturbances"):
                for tub, ml in disturbances:
                    self.disturb_from_top_bar(tub, ml)
                    self.assert_no_label_overlaps("as disturbance %+d ml into tub %d is poured" % (ml, tub))
                    self.run_to_end_quickly()
                self.assertEqual(len(self.js("return document.querySelectorAll('.diagram-disturbance')")), 10)
                self.driver.save_screenshot(os.path.join(OUTPUT, "labels-%dx%d-disturbed.png" % (width, height)))
                self.assert_no_label_overlaps("ten disturbances")
            with self.subTest(size=(width, height), run="999 steps, 0 decimals"):
                self.driver.get(browser.page_url(PAGE) + "#v1=951&v2=0&rs1=50&rs2=50&d=0")
                browser.wait_ready(self.driver)
                self.show_views("scene", "diagram")
                self.run_to_end_quickly()
                self.assert_no_label_overlaps("999 steps")
            browser.open_page(self.driver, PAGE)


if __name__ == "__main__":
    PAGE, OUTPUT = sys.argv[1:3]
    os.makedirs(OUTPUT, exist_ok=True)
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
