# SPDX-License-Identifier: GPL-3.0-or-later
"""WebKitGTK, the engine of the iPads' Safari, for the page's tests.

Debian's WebKitWebDriver (webkit2gtk-driver) drives its MiniBrowser through
Debian's python3-selenium, in an Xvfb of its own. MiniBrowser saves every
download into its home, so each browser gets a fresh home that is the test's
download folder. Every address outside the page goes through a proxy that
refuses all connections: WebKit has no switch that fails a name's lookup as
Chromium's host resolver rules do, but it sends every request, the
loopback's too, to the proxy it is given.
"""

import glob
import os
import socket
import subprocess
import tempfile

from selenium.webdriver.remote.webdriver import WebDriver
from selenium.webdriver.support.ui import WebDriverWait
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

import browser
from browser import open_page, wait_idle  # noqa: F401  (the same waits as for Chromium)

DRIVER = "/usr/bin/WebKitWebDriver"


def minibrowser():
    # In the multiarch folder of libwebkit2gtk-4.1-0, which the driver depends on.
    found = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")
    if not found:
        raise RuntimeError("MiniBrowser not found: the package webkit2gtk-driver is missing")
    return found[0]


class Xvfb:
    """An X server on the first free display, gone with the browser."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "3840x2160x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes the display's number once it accepts clients.
        with os.fdopen(read_end, "rb") as announced:
            number = announced.readline().strip()
        if not number:
            self.process.wait()
            raise RuntimeError("Xvfb did not start (exit %s)" % self.process.returncode)
        self.display = ":" + number.decode()

    def stop(self):
        self.process.terminate()
        self.process.wait()


class BrowserOptions(Options):
    """MiniBrowser's options, without the capability "platform" that
    Selenium's defaults still carry and then warn of."""

    @property
    def default_capabilities(self):
        capabilities = super().default_capabilities
        capabilities.pop("platform", None)
        return capabilities


class WebKit(WebDriver):
    """MiniBrowser under WebKitWebDriver; quit() ends the driver and the X
    server as well. `home` is where the browser's downloads land."""

    def __init__(self, home):
        self._display = Xvfb()
        # Bound but never listening: every connection to it is refused.
        self._refusing = socket.socket()
        self._service = None
        try:
            self._refusing.bind(("127.0.0.1", 0))
            self._service = Service(DRIVER, env=self.browser_environment(home))
            self._service.start()
            super().__init__(command_executor=self._service.service_url, options=self.browser_options())
        except BaseException:
            self._stop_helpers()
            raise

    def browser_environment(self, home):
        environment = dict(os.environ, DISPLAY=self._display.display, HOME=home,
                           XDG_RUNTIME_DIR=tempfile.mkdtemp(prefix="lumtaris-webkit-runtime-"))
        # Its settings, data and cache in that home too, and no download
        # folder named by the user's settings.
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            environment.pop(name, None)
        return environment

    def browser_options(self):
        options = BrowserOptions()
        options.binary_location = minibrowser()
        proxy = "http://127.0.0.1:%d" % self._refusing.getsockname()[1]
        # Driven by WebKitWebDriver; nothing the page stores outlives it.
        for arg in ("--automation", "--private", "--proxy=" + proxy):
            options.add_argument(arg)
        return options

    def _stop_helpers(self):
        if self._service:
            self._service.stop()
        self._display.stop()
        self._refusing.close()

    def quit(self):
        try:
            super().quit()
        finally:
            self._stop_helpers()


def set_viewport(driver, width, height, timeout=10):
    """The page's viewport, whatever MiniBrowser's toolbar takes of its
    window: the window is resized once, straight to its size, so that the
    page sees no size on the way; the page hears of it a little later."""
    def inner(d):
        return d.execute_script("return [innerWidth, innerHeight]")

    now = inner(driver)
    if now == [width, height]:
        return
    window = driver.get_window_size()
    driver.set_window_size(width + window["width"] - now[0], height + window["height"] - now[1])
    WebDriverWait(driver, timeout, poll_frequency=0.02).until(
        lambda d: inner(d) == [width, height], "viewport not %dx%d" % (width, height))


def start(width=1280, height=800, download_dir=None):
    driver = WebKit(download_dir or tempfile.mkdtemp(prefix="lumtaris-webkit-home-"))
    driver.get("about:blank")
    set_viewport(driver, width, height)
    return driver


def resize(driver, width, height, timeout=10):
    """As browser.resize, with WebKit's own way to size the viewport."""
    browser.resize(driver, width, height, timeout, set_size=set_viewport)
