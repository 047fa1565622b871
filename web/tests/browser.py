# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium for the page's tests, benchmarks and screenshots.

Debian's chromium and chromium-driver through Debian's python3-selenium;
every address outside the machine fails, so that a request the page should
not make cannot succeed either.
"""

import os
import pathlib
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait


def page_url(page):
    return pathlib.Path(os.path.abspath(page)).as_uri()


def start(width=1280, height=800, download_dir=None, extra_args=(), languages="de-DE,de"):
    """Chromium whose page sees `languages` as the browser's
    (navigator.languages), German unless a test asks for another."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--host-resolver-rules=MAP * ~NOTFOUND", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--hide-scrollbars=false", "--force-device-scale-factor=1",
                "--lang=" + languages.split(",")[0], "--accept-lang=" + languages, *extra_args):
        options.add_argument(arg)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="lumtaris-chromium-"))
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    set_viewport(driver, width, height)
    # The browser's own start page loads from chrome://; its requests are
    # not the page's.
    driver.get("about:blank")
    driver.get_log("performance")
    if download_dir:
        driver.execute_cdp_cmd("Page.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": download_dir})
    return driver


def set_viewport(driver, width, height):
    # The viewport itself, whatever the window's decorations take.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": False})


# The views the tests of a run start from, the inputs and the readouts,
# rather than the first screen "Versuch".
RUN_VIEWS = ("inputs", "readouts")

SHOW_VIEWS = """
const toggles = [...document.querySelectorAll('button[aria-controls^="view-"]')];
const wanted = (b) => arguments[0].includes(b.getAttribute('aria-controls').slice(5));
const pressed = (b) => b.getAttribute('aria-pressed') === 'true';
for (const b of toggles) if (pressed(b) && !wanted(b)) b.click();
for (const b of toggles) if (!pressed(b) && wanted(b)) b.click();
"""


def show_views(driver, views):
    """Exactly these views shown (by their toggles), once drawn."""
    driver.execute_script(SHOW_VIEWS, list(views))
    wait_idle(driver)


def open_page(driver, page, timeout=10, views=RUN_VIEWS):
    """The page opened and ready, with `views` shown (None: the first
    screen as it opens)."""
    driver.get(page_url(page))
    wait_ready(driver, timeout)
    if views is not None:
        show_views(driver, views)


def wait_ready(driver, timeout=10):
    WebDriverWait(driver, timeout).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
    wait_idle(driver)


# The page marks <html data-busy> while an engine call is not yet drawn, the
# scene moves, a dialog is closing or a download is handed over.
IDLE = """
const done = arguments[arguments.length - 1];
const root = document.documentElement;
if (!('busy' in root.dataset)) { done(true); return; }
const watch = new MutationObserver(() => {
  if ('busy' in root.dataset) return;
  watch.disconnect();
  done(true);
});
watch.observe(root, { attributes: true, attributeFilter: ['data-busy'] });
"""


def wait_idle(driver):
    """Until the page has done and drawn all it started (within the
    driver's script timeout)."""
    driver.execute_async_script(IDLE)


def resize(driver, width, height, timeout=10, set_size=None):
    """A new viewport for the open page, once the page has fitted its views
    to it and drawn them; `set_size` sets it in another browser."""
    (set_size or set_viewport)(driver, width, height)
    size = "%dx%d" % (width, height)
    WebDriverWait(driver, timeout, poll_frequency=0.02).until(
        lambda d: d.execute_script("return document.documentElement.dataset.fitted") == size)
    wait_idle(driver)
