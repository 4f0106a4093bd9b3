"""The one line that says why the extension did not load, and what to run."""

import os
import sys

from ._built_for import PYTHON


def explain(error):
    # The first failure says why: numpy missing, another Python's extension.
    why = error
    while why.__cause__ or why.__context__:
        why = why.__cause__ or why.__context__
    if os.path.realpath(PYTHON) == os.path.realpath(sys.executable):
        return f"shadeops does not load in {sys.executable}, the Python it was built for ({why})"
    return (f"shadeops was built for {PYTHON} and does not load in {sys.executable} ({why}); run it with "
            f"{PYTHON}, or build the module for this Python with cmake -DPython3_EXECUTABLE={sys.executable}")
