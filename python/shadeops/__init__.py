"""Procedural noise over numpy arrays, bit for bit the patterns of the shadeops plug-ins.

Every function takes array-likes or scalars that broadcast together as numpy
does and returns arrays of the broadcast shape (a numpy scalar when every
argument is a scalar), or writes into the caller's own arrays given as
out=. Coordinates that form an open grid (numpy.ogrid) take the library's
grid form. The values come from libshadeops, so they equal what the
renderer plug-ins compute, on every machine.

shadeops.dask (where Dask is installed) has the same functions over dask
arrays, and shadeops.dask.grid bakes a whole grid chunk by chunk.
"""

try:
    from . import _shadeops
except ImportError as _error:
    from ._load_failure import explain
    raise ImportError(explain(_error)) from _error

from ._shadeops import (
    __version__,
    cellularnoise,
    fractal,
    improvednoise,
    noise1,
    noise2,
    noise3,
    noise4,
    pnoise1,
    pnoise2,
    pnoise3,
    pnoise4,
    results_version,
    simplexnoise,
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
    "improvednoise", "simplexnoise", "cellularnoise",
    "fractal",
    "results_version",
]
