"""The build pip runs for pyproject.toml: CMake configures the library and the
Python module alone (no plug-ins, tools or tests) for the interpreter that
runs pip and builds the target shadeops_python, whose package folder (the
extension, the wrapper, the stubs) goes into the wheel.
The version is the one of CMakeLists.txt's project(VERSION).

The CMake tree and setuptools' files go into build/pip of the source tree,
or into $SHADEOPS_PIP_BUILD_DIR when that is set.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent
WORK = Path(os.environ.get("SHADEOPS_PIP_BUILD_DIR") or SOURCE / "build" / "pip").resolve()


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"^project\(shadeops VERSION ([0-9.]+)", text, re.M).group(1)


def run(what, command):
    """Runs a command, its output shown only when it fails, as one closing line."""
    done = subprocess.run([str(word) for word in command], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stdout)
        sys.exit(f"shadeops: {what} failed (status {done.returncode}); its output is above")
    return done.stdout


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        tree = WORK / "cmake"
        configured = run("configuring with CMake", [
            "cmake", "-S", SOURCE, "-B", tree, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
            "-DSHADEOPS_BUILD_PLUGINS=OFF", "-DSHADEOPS_BUILD_TOOLS=OFF", "-DSHADEOPS_BUILD_TESTS=OFF",
            "-DSHADEOPS_BUILD_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}"])
        off = re.search(r"^-- (Python module: off.*)$", configured, re.M)
        if off:
            sys.exit(f"shadeops: {off.group(1)}")
        run("building the module", ["cmake", "--build", tree, "--target", "shadeops_python"])
        built = tree / "python" / "shadeops"
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(next(built.glob("_shadeops.*.so")), target)
        shutil.copyfile(built / "_built_for.py", target.parent / "_built_for.py")


(WORK / "egg-info").mkdir(parents=True, exist_ok=True)
setup(
    version=project_version(),
    packages=["shadeops"],
    package_dir={"": "python"},
    package_data={"shadeops": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("shadeops._shadeops", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": str(WORK / "setuptools")}, "egg_info": {"egg_base": str(WORK / "egg-info")}},
    zip_safe=False,
)
