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


def page_url(page):
    return pathlib.Path(os.path.abspath(page)).as_uri()


def start(width=1280, height=800, download_dir=None, extra_args=()):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--host-resolver-rules=MAP * ~NOTFOUND", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--hide-scrollbars=false", "--force-device-scale-factor=1",
                "--lang=de-DE", *extra_args):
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


def open_page(driver, page, timeout=10):
    driver.get(page_url(page))
    wait_ready(driver, timeout)


def wait_ready(driver, timeout=10):
    from selenium.webdriver.support.ui import WebDriverWait
    WebDriverWait(driver, timeout).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
