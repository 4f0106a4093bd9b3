"""cmake --install puts the package where the Python it was built for finds
it, and the installed module runs without any libshadeops.so: the library is
linked into it."""

import os
import subprocess
import sys

import pytest

import shadeops

BUILD_DIR = os.environ["SHADEOPS_BUILD_DIR"]
PREFIX = os.environ["SHADEOPS_INSTALL_PREFIX"]
PACKAGE_DIR = os.environ["SHADEOPS_PYTHON_INSTALL_DIR"]

PROBE = """
import shadeops
maps = open("/proc/self/maps").read().split()
print(shadeops.__file__)
print(sum("libshadeops.so" in p for p in maps))
print(shadeops.snoise3(0.25, 0.5, 0.75).view("u4"))
"""


def test_the_configured_prefix_puts_it_on_the_path():
    if not any(p.startswith(PREFIX + os.sep) for p in sys.path):
        pytest.skip(f"this Python looks in no folder under {PREFIX}: the package goes on PYTHONPATH")
    assert os.path.join(PREFIX, PACKAGE_DIR) in sys.path


def test_the_installed_module_needs_no_shared_library(tmp_path):
    prefix = tmp_path / "prefix"
    install = subprocess.run([os.environ["CMAKE_COMMAND"], "--install", BUILD_DIR, "--prefix", str(prefix)],
                             capture_output=True, text=True, timeout=300)
    assert install.returncode == 0, install.stdout + install.stderr
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PYTHONPATH"] = str(prefix / PACKAGE_DIR)
    probe = subprocess.run([sys.executable, "-c", PROBE], capture_output=True, text=True, env=env,
                           cwd=tmp_path, timeout=60)
    assert probe.returncode == 0, probe.stderr
    module, shared_libraries, value = probe.stdout.split()
    assert module.startswith(str(prefix / PACKAGE_DIR / "shadeops"))
    assert shared_libraries == "0"
    assert int(value) == int(shadeops.snoise3(0.25, 0.5, 0.75).view("u4"))
