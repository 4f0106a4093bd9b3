"""Debian's Chromium, headless, driven through its chromedriver by Selenium."""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait


def find(name, setting):
    """The program named by the environment variable setting, or found on PATH."""
    path = os.environ.get(setting) or shutil.which(name)
    if not path:
        raise RuntimeError(f"{name} not found: put it on PATH or name it in {setting}")
    return path


class Browser:
    """A fresh headless Chromium with its own profile, which reaches nothing
    outside the machine and keeps the console log."""

    def __init__(self, width=1200, height=900):
        self.profile = tempfile.mkdtemp(prefix="explorer-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = find("chromium", "CHROMIUM")
        for flag in ["--headless=new", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
                     f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]:
            options.add_argument(flag)
        # Chromium refuses to start as root with its sandbox.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(find("chromedriver", "CHROMEDRIVER")), options=options)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.driver.get(url)

    def wait_for(self, script, timeout=60):
        """Waits until the script returns something true, and returns it."""
        return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(lambda d: d.execute_script(script))

    def console_errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
