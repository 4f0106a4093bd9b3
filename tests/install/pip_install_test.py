"""pip install . as the README gives it: in a venv that this Python makes
with its system site packages (numpy), offline, without build isolation.
The module installed into the venv imports there without any libshadeops.so,
gives the bits of the build's own module, and every part of the project
reports the one version of CMakeLists.txt. A module that cannot load names
the Python it was built for."""

import ctypes
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import shadeops

WORK = Path(os.environ["SHADEOPS_PIP_WORK"])
VENV_PYTHON = WORK / "venv" / "bin" / "python"

PROBE = """
import importlib.metadata, sys
import shadeops
maps = open("/proc/self/maps").read().split()
print(shadeops.__file__)
print(sum("libshadeops.so" in p for p in maps))
print(shadeops.__version__, importlib.metadata.version("shadeops"))
print(shadeops.snoise3(0.25, 0.5, 0.75).view("u4"), shadeops.worley(0.3, 0.2, 0.1, ids=True)[1])
"""


def run(command, **kwargs):
    done = subprocess.run([str(word) for word in command], capture_output=True, text=True, timeout=600, **kwargs)
    assert done.returncode == 0, f"{command[:4]} failed:\n{done.stdout}{done.stderr}"
    return done.stdout


@pytest.fixture(scope="module")
def probe(tmp_path_factory):
    """Makes the venv afresh, pip-installs the source tree into it (the CMake
    tree under WORK kept from the last run) and runs PROBE there."""
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env.update(SHADEOPS_PIP_BUILD_DIR=str(WORK / "build"), PIP_DISABLE_PIP_VERSION_CHECK="1", PIP_NO_CACHE_DIR="1")
    run([sys.executable, "-m", "venv", "--system-site-packages", "--clear", WORK / "venv"], env=env)
    # --no-index: nothing may come from a package index.
    run([VENV_PYTHON, "-m", "pip", "install", "--no-build-isolation", "--no-index", "."],
        cwd=os.environ["SHADEOPS_SOURCE_DIR"], env=env)
    return run([VENV_PYTHON, "-c", PROBE], cwd=tmp_path_factory.mktemp("elsewhere"), env=env).splitlines()


def test_the_venv_module_runs_alone_with_the_bits_of_the_build(probe):
    module, shared_libraries, _, values = probe
    assert module.startswith(str(WORK / "venv" / "lib"))
    assert shared_libraries == "0"
    snoise, ids = values.split()
    assert int(snoise) == int(shadeops.snoise3(0.25, 0.5, 0.75).view("u4"))
    assert int(ids) == int(shadeops.worley(0.3, 0.2, 0.1, ids=True)[1])


def test_every_part_reports_the_one_version(probe):
    library = ctypes.CDLL(os.environ["SHADEOPS_LIBRARY"])
    library.shadeops_version.restype = ctypes.c_char_p
    swatch = run([os.environ["SWATCH"], "--version"])
    pc = Path(os.environ["SHADEOPS_PC"]).read_text()
    module, metadata = probe[2].split()
    versions = {
        "swatch --version": re.match(r"swatch \(shadeops\) (\S+),", swatch).group(1),
        "shadeops_version()": library.shadeops_version().decode(),
        "shadeops.pc": re.search(r"^Version: (\S+)$", pc, re.M).group(1),
        "shadeops.__version__ of the build": shadeops.__version__,
        "shadeops.__version__ pip installed": module,
        "pip metadata": metadata,
    }
    assert versions == dict.fromkeys(versions, os.environ["SHADEOPS_VERSION"])


@pytest.mark.parametrize("executable, says", [
    (None, "does not load in {python}, the Python it was built for (import of numpy halted"),
    ("/elsewhere/python3", "was built for {python} and does not load in /elsewhere/python3 (import of numpy halted; "
                           "None in sys.modules); run it with {python}, or build the module for this Python with "
                           "cmake -DPython3_EXECUTABLE=/elsewhere/python3"),
])
def test_a_module_that_cannot_load_names_its_python(executable, says):
    """As in a Python without numpy, first on the path."""
    setup = f"sys.executable = {executable!r}; " if executable else ""
    done = subprocess.run([sys.executable, "-c", f"import sys; {setup}sys.modules['numpy'] = None; import shadeops"],
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 1
    assert done.stderr.splitlines()[-1].startswith("ImportError: shadeops ")
    assert says.format(python=sys.executable) in done.stderr.splitlines()[-1]
