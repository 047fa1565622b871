#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition's benchmarks: bench_page.py BUILD_DIR

- the engine's 999-step run in WebAssembly under node against the same run
  natively, in this one run of the benchmark: at most 2 x;
- the page from navigation to its first interactive frame, opened from
  file:// in headless Chromium, median of 10: at most 200 ms;
- an automatic run at 50 ms with every view shown: no frame longer than
  20 ms and no long task;
- with the CPU slowed 4 x (a cheap Chromebook), the automatic run at 50 ms
  over all 999 steps with the first screen's views, at 1024 x 768 and at
  1920 x 1080: no frame over 50 ms, no long task, the last 100 steps
  costing the page's script at most 1.2 x the first 100, and the run's pace
  (unslowed too) within 1 % of three phases at 50 ms a step.
Prints each figure against its goal; exits 1 when one is missed.
"""

import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

RUN_999 = ["951", "0", "50", "50", "0"]
REPEATS = "15"


def engine_times(build):
    """Native and WebAssembly in turn, seven times each: the fastest of each
    one's median runs. This machine's processors change their pace for
    seconds at a time (the same program's median run takes 0.55 or 0.8 ms),
    and a turn caught at the slow pace says nothing of the engine."""
    web = os.path.join(build, "web")
    native_times, wasm_times = [], []
    for _ in range(7):
        native = subprocess.run([os.path.join(web, "lumtaris-web-native-bench"), *RUN_999, REPEATS],
                                check=True, capture_output=True, text=True).stdout.split()
        wasm = subprocess.run(["node", os.path.join(os.path.dirname(__file__), "engine.bench.mjs"),
                               os.path.join(web, "lumtaris-engine.js"), *RUN_999, REPEATS],
                              check=True, capture_output=True, text=True).stdout.split()
        assert native[1] == wasm[1] == "999", (native, wasm)
        native_times.append(float(native[0]))
        wasm_times.append(float(wasm[0]))
    return min(native_times), min(wasm_times)


def first_frames(page):
    driver = browser.start(1280, 800)
    try:
        times = []
        for _ in range(10):
            driver.get(browser.page_url(page))
            # Ready and idle: the frame that marks itself has been drawn.
            browser.wait_ready(driver)
            times.append(driver.execute_script(
                "return performance.getEntriesByName('lumtaris-interactive')[0].startTime"))
        return times
    finally:
        driver.quit()


# Every view shown and the interval at its shortest, before the run.
SHOW_ALL = r"""
for (const b of document.querySelectorAll('button[aria-controls^="view-"]'))
  if (b.getAttribute('aria-pressed') !== 'true') b.click();
const down = document.getElementById('interval-down');
for (let i = 0; i < 20; i++) down.click();
"""

AUTOMATIC = r"""
const done = arguments[arguments.length - 1];
const duration = arguments[0];
const longTasks = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries().map((e) => e.duration)))
  .observe({ type: 'longtask' });
const frames = [];
let last = 0;
let running = true;
const frame = (t) => { if (last) frames.push(t - last); last = t; if (running) requestAnimationFrame(frame); };
requestAnimationFrame(frame);
document.getElementById('run-automatic').click();
setTimeout(() => {
  running = false;
  document.getElementById('run-automatic').click();
  const caption = document.getElementById('run-automatic').textContent;
  done({ frames, longTasks, step: document.getElementById('readout-step').textContent, caption });
}, duration);
"""


SET_999 = ("const v = (id, x) => { const e = document.getElementById(id); e.value = x;"
           " e.dispatchEvent(new Event(e.tagName === 'SELECT' ? 'change' : 'input'));"
           " e.dispatchEvent(new Event('change')); };"
           "v('input-decimals', '0'); v('input-rs1', '50'); v('input-rs2', '50'); v('input-v1', '951');")


def automatic_run(page):
    driver = browser.start(1920, 1080)
    try:
        browser.open_page(driver, page)
        driver.execute_script(SET_999)
        driver.execute_script(SHOW_ALL)
        # The views just shown lay themselves out and draw first.
        browser.wait_idle(driver)
        driver.set_script_timeout(60)
        return driver.execute_async_script(AUTOMATIC, 8000)
    finally:
        driver.quit()


# Before the page's own script: every timer's and frame's callback timed,
# what the page's script costs; the step readout's changes with their times.
TIME_WORK = r"""
window.benchWork = [];
const timed = (callback) => function (...args) {
  const start = performance.now();
  try { return callback.apply(this, args); } finally { window.benchWork.push([start, performance.now() - start]); }
};
const timeout = window.setTimeout.bind(window);
window.setTimeout = (callback, ...rest) => timeout(typeof callback === 'function' ? timed(callback) : callback, ...rest);
const frame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) => frame(timed(callback));
"""

INTERVAL_50 = r"""
const down = document.getElementById('interval-down');
for (let i = 0; i < 20; i++) down.click();
"""

WHOLE_RUN = r"""
const done = arguments[arguments.length - 1];
const longTasks = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries().map((e) => e.duration)))
  .observe({ type: 'longtask' });
const steps = [];
const readout = document.getElementById('readout-step');
new MutationObserver(() => steps.push([performance.now(), Number(readout.textContent)]))
  .observe(readout, { childList: true, characterData: true, subtree: true });
const frames = [];
let last = 0;
let running = true;
const tick = (t) => { if (last) frames.push(t - last); last = t; if (running) requestAnimationFrame(tick); };
requestAnimationFrame(tick);
const button = document.getElementById('run-automatic');
const go = performance.now();
button.click();
const watch = setInterval(() => {
  if (document.getElementById('run-continue').disabled) return;
  clearInterval(watch);
  running = false;
  done({ frames, longTasks, steps, go, work: window.benchWork.filter(([t]) => t >= go) });
}, 250);
"""


def whole_run(page, width, height, slowdown):
    """The 999-step automatic run at 50 ms with the views the page opens
    with, at `slowdown` times the CPU's time."""
    driver = browser.start(width, height)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TIME_WORK})
        # The first screen as it opens ("Versuch": the scene and the
        # readouts, from 1280 px the diagram too), not the tests' views.
        browser.open_page(driver, page, views=None)
        driver.execute_script(SET_999)
        driver.execute_script(INTERVAL_50)
        browser.wait_idle(driver)
        if slowdown > 1:
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": slowdown})
        driver.set_script_timeout(900)
        result = driver.execute_async_script(WHOLE_RUN)
    finally:
        driver.quit()
    # A step's cost: the script's work from its first phase to the next
    # step's first.
    starts = {}
    for t, step in result["steps"]:
        starts.setdefault(step, t)
    numbers = sorted(starts)
    cost = {}
    for a, b in zip(numbers, numbers[1:]):
        cost[a] = sum(d for t, d in result["work"] if starts[a] <= t < starts[b])
    first = [cost[k] for k in numbers if k in cost and 1 <= k <= 100]
    last = [cost[k] for k in numbers if k in cost and 899 <= k <= 998]
    # The pace: from the first step's start to the last's, against three
    # phases a step at 50 ms.
    span = starts[numbers[-1]] - starts[numbers[0]]
    phases = 3 * (numbers[-1] - numbers[0])
    return {
        "steps": numbers[-1], "frames": result["frames"], "longTasks": result["longTasks"],
        "first": sum(first) / max(1, len(first)), "last": sum(last) / max(1, len(last)),
        "pace": span / phases if phases else 0,
    }


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    page = os.path.join(build, "web", "lumtaris.html")
    missed = []

    native, wasm = engine_times(build)
    ratio = wasm / native
    print("web engine, 999 steps: WebAssembly %.0f us, native %.0f us, %.2f x (goal at most 2 x)"
          % (wasm, native, ratio))
    if ratio > 2:
        missed.append("engine ratio")

    times = first_frames(page)
    median = statistics.median(times)
    print("web page, first interactive frame from file://: median %.0f ms of 10 (%s) (goal at most 200 ms)"
          % (median, ", ".join("%.0f" % t for t in times)))
    if median > 200:
        missed.append("first frame")

    result = automatic_run(page)
    frames = result["frames"]
    longest = max(frames) if frames else 0
    print("web page, automatic run at 50 ms for 8 s (%s, step %s): %d frames, longest %.1f ms, "
          "%d long tasks (goal: no frame over 20 ms, no long task)"
          % (result["caption"], result["step"], len(frames), longest, len(result["longTasks"])))
    if longest > 20 or result["longTasks"]:
        missed.append("automatic run")

    for width, height, slowdown in ((1024, 768, 4), (1920, 1080, 4), (1920, 1080, 1)):
        run = whole_run(page, width, height, slowdown)
        longest = max(run["frames"]) if run["frames"] else 0
        ratio = run["last"] / run["first"] if run["first"] else 0
        slow = abs(run["pace"] / 50 - 1)
        # The machine's load beside the figures: a loaded machine's frames
        # say little of the page.
        print("web page, CPU slowed %d x, %dx%d, automatic run at 50 ms over %d steps with the first "
              "screen's views: longest frame %.1f ms, %d long tasks%s, script %.2f ms a step over the "
              "first 100 and %.2f ms over the last 100 (%.2f x), %.2f ms a phase (%.2f %% off 50 ms), "
              "load average %.1f on %d cores "
              "(goal: no frame over 50 ms, no long task, at most 1.2 x, within 1 %%)"
              % (slowdown, width, height, run["steps"], longest, len(run["longTasks"]),
                 " (%s ms)" % ", ".join("%.0f" % t for t in run["longTasks"]) if run["longTasks"] else "",
                 run["first"], run["last"], ratio, run["pace"], slow * 100, os.getloadavg()[0],
                 os.cpu_count()))
        if run["steps"] != 999 or longest > 50 or run["longTasks"] or ratio > 1.2 or slow > 0.01:
            missed.append("%d x slowed run at %dx%d" % (slowdown, width, height))

    if missed:
        print("web benchmarks missed their goals: " + ", ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
