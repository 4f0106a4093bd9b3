"""Procedural noise over numpy arrays, bit for bit the patterns of the shadeops plug-ins.

Every function takes array-likes or scalars that broadcast together as numpy
does and returns arrays of the broadcast shape (a numpy scalar when every
argument is a scalar), or writes into the caller's own arrays given as
out=. The values come from libshadeops' batch functions, so they equal what
the renderer plug-ins compute, on every machine.
"""

try:
    from . import _shadeops
except ImportError as _error:
    from ._load_failure import explain
    raise ImportError(explain(_error)) from _error

from ._shadeops import (
    __version__,
    noise1,
    noise2,
    noise3,
    noise4,
    pnoise1,
    pnoise2,
    pnoise3,
    pnoise4,
    results_version,
    snoise1,
    snoise2,
    snoise3,
    snoise4,
    srdnoise2,
    srdnoise3,
    worley,
)

__all__ = [
    "noise1", "noise2", "noise3", "noise4",
    "pnoise1", "pnoise2", "pnoise3", "pnoise4",
    "snoise1", "snoise2", "snoise3", "snoise4",
    "srdnoise2", "srdnoise3",
    "worley",
    "results_version",
]
