"""The noises of shadeops over Dask arrays, and whole grids baked chunk by chunk.

Every function of shadeops is here under the same name. It takes dask arrays
(or anything dask.array.asarray takes) where shadeops takes coordinates, an
angle or a width, and returns a dask array, or a tuple of them where
shadeops returns a tuple, computed lazily block by block with the eager
function. Inputs whose chunks align are not rechunked; others are aligned by
Dask's own rules. Every other argument goes to each block unchanged. out=
raises TypeError: a lazy result is stored with dask.array.store or to_zarr.

grid(func, *axes, chunks, **params) is the outer product of 1-D coordinate
arrays, x first, as one lazily chunked dask array whose axes are the
reverse, (ny, nx) for two axes:

    heights = shadeops.dask.grid(shadeops.fractal, x, y, kind="fbm", noise="improvednoise",
                                 z=0.5, octaves=6, chunks=(512, 1024))

Each chunk calls func with its slices of the axes as the keywords x, y, z, w,
shaped as numpy.ogrid shapes them, plus params unchanged, so each chunk is a
tile of the library's grid form: any chunking gives the bits of one call on
one machine.

On a distributed cluster every worker must import shadeops. Dask's protocol
runs pickled code: a scheduler must be reachable from trusted hosts only, or
use Dask's TLS security.
"""

import functools
import numbers
import operator
import warnings
from typing import Any, Callable

import numpy as np

try:
    import dask.array as da
    from dask.array.core import PerformanceWarning, normalize_chunks
except ImportError as error:
    raise ImportError(
        "shadeops.dask needs Dask's arrays: install Debian's python3-dask (with python3-distributed for a "
        "cluster and python3-zarr for Zarr stores), or pip's dask[array] distributed zarr") from error

import shadeops
from shadeops import __version__, results_version  # noqa: F401  (as shadeops has them)

# Each function's parameters that may come by position, in order.
_POSITIONAL = {
    **{f"{kind}{d}": tuple("xyzw"[:d]) for kind in ("noise", "snoise") for d in range(1, 5)},
    **{f"pnoise{d}": tuple("xyzw"[:d]) + ("period",) for d in range(1, 5)},
    "worley": ("x", "y", "z", "f2", "ids"),
    "srdnoise2": ("x", "y", "angle", "derivatives"),
    "srdnoise3": ("x", "y", "z", "angle", "derivatives"),
    "improvednoise": ("x", "y", "z", "w"),
    "simplexnoise": ("x", "y", "z", "w"),
    "cellularnoise": ("x", "y", "z"),
    "fractal": ("kind", "noise", "x", "y", "z"),
}
# The parameters that are arrays, taken block by block.
_ARRAYS = ("x", "y", "z", "w", "angle", "width")
_AXES = "xyzw"
_LARGEST_COUNT = 2**63 - 1

__all__ = [*_POSITIONAL, "grid", "local_client", "results_version"]


def _eager(func):
    """What a block task refers to func by: a function of shadeops by its
    name, since the module's functions do not pickle; any other callable as
    it is."""
    name = getattr(func, "__name__", None)
    if name in _POSITIONAL and func in (getattr(shadeops, name), globals().get(name)):
        return name
    return func


def _block(func, names, params, *blocks):
    fn = getattr(shadeops, func) if isinstance(func, str) else func
    return fn(**dict(zip(names, blocks)), **params)


def _lazy(where, func, arrays, params, outer=False):
    """func over the dask arrays `arrays` (name: array), block by block,
    broadcast as numpy broadcasts and aligned by Dask's own rules. outer: the
    arrays are a grid's axes, whose outer product has many more blocks than
    any of them, which Dask would warn of."""
    if "out" in params:
        raise TypeError(f"{where}: out= cannot take a lazy result; store it with dask.array.store or to_zarr")
    names = list(arrays)
    values = [da.asarray(v) for v in arrays.values()]
    # One call on a single sample of each input's dtype: the results' count,
    # dtypes and channel axes, and any refusal of the parameters, at once.
    ref = _eager(func)
    sample = _block(ref, names, params, *(np.zeros((), v.dtype) for v in values))
    results = sample if isinstance(sample, tuple) else (sample,)
    ndim = max([v.ndim for v in values], default=0)
    loop = tuple(range(ndim))
    pairs = [p for v in values for p in (v, loop[ndim - v.ndim:])]
    block = functools.partial(_block, ref, names, params)

    def channels(trailing):
        return dict(zip(range(ndim, ndim + len(trailing)), trailing))

    def blockwise(index, dtype, new_axes):
        with warnings.catch_warnings():
            if outer:
                warnings.simplefilter("ignore", PerformanceWarning)
            return da.blockwise(block, index, *pairs, new_axes=new_axes, dtype=dtype,
                                meta=np.empty((0,) * len(index), dtype))

    if len(results) == 1:
        trailing = np.shape(results[0])
        return blockwise(loop + tuple(channels(trailing)), np.asarray(results[0]).dtype, channels(trailing))
    # Each block's tuple once, then each result a view of it.
    tuples = blockwise(loop, np.dtype(object), {})
    parts = []
    for k, r in enumerate(results):
        trailing = np.shape(r)
        dtype = np.asarray(r).dtype
        parts.append(tuples.map_blocks(operator.getitem, k, dtype=dtype, meta=np.empty((0,) * (ndim + len(trailing)),
                                                                                      dtype),
                                       new_axis=list(channels(trailing)) or None,
                                       chunks=tuples.chunks + tuple((t,) for t in trailing)))
    return tuple(parts)


def _wrapped(name: str) -> Callable[..., Any]:
    positional = _POSITIONAL[name]
    eager = getattr(shadeops, name)

    def function(*args, **kwargs):
        where = f"shadeops.dask.{name}"
        if len(args) > len(positional):
            raise TypeError(f"{where}() takes at most {len(positional)} positional arguments ({len(args)} given)")
        bound = dict(zip(positional, args))
        for key in kwargs:
            if key in bound:
                raise TypeError(f"{where}() got multiple values for argument '{key}'")
        bound.update(kwargs)
        arrays = {k: v for k, v in bound.items() if k in _ARRAYS and v is not None}
        params = {k: v for k, v in bound.items() if k not in arrays}
        return _lazy(where, eager, arrays, params)

    function.__name__ = function.__qualname__ = name
    function.__doc__ = (f"shadeops.{name} over dask arrays, lazily and block by block; a dask array, or a tuple "
                        f"of them where shadeops.{name} returns a tuple. out= raises TypeError.\n\n"
                        + (eager.__doc__ or ""))
    return function


# Named one by one, so that readers and type checkers see them.
noise1 = _wrapped("noise1")
noise2 = _wrapped("noise2")
noise3 = _wrapped("noise3")
noise4 = _wrapped("noise4")
pnoise1 = _wrapped("pnoise1")
pnoise2 = _wrapped("pnoise2")
pnoise3 = _wrapped("pnoise3")
pnoise4 = _wrapped("pnoise4")
snoise1 = _wrapped("snoise1")
snoise2 = _wrapped("snoise2")
snoise3 = _wrapped("snoise3")
snoise4 = _wrapped("snoise4")
worley = _wrapped("worley")
srdnoise2 = _wrapped("srdnoise2")
srdnoise3 = _wrapped("srdnoise3")
improvednoise = _wrapped("improvednoise")
simplexnoise = _wrapped("simplexnoise")
cellularnoise = _wrapped("cellularnoise")
fractal = _wrapped("fractal")


def _checked_chunks(chunks):
    """ValueError for an explicit chunk size of 0 or below other than -1."""
    def integer(size):
        return isinstance(size, numbers.Integral) and not isinstance(size, bool)

    per_axis = (chunks.values() if isinstance(chunks, dict) else chunks if isinstance(chunks, (tuple, list))
                else [chunks])
    for c in per_axis:
        if isinstance(c, (tuple, list)):  # an axis's chunk sizes spelled out; (0,) for an empty axis
            bad = [size for size in c if integer(size) and size < 1]
            if bad and tuple(c) != (0,):
                raise ValueError(f"shadeops.dask.grid: a chunk size of {bad[0]} in {tuple(c)}; spelled-out "
                                 "sizes are at least 1")
        elif integer(c) and c < 1 and c != -1:
            raise ValueError(f"shadeops.dask.grid: a chunk size of {c}; sizes are at least 1, or -1 for a "
                             "whole axis")


def grid(func, *axes, chunks, **params):
    """The grid of func over the outer product of 1-D axes, x first, as one
    lazily chunked dask array (a tuple of them where func returns a tuple)
    whose axes are the reverse of the axes given: (ny, nx) for x and y.

    func is a function of shadeops (shadeops.noise3, shadeops.fractal, ...;
    its shadeops.dask twin stands for it). chunks, in the output's axis order,
    takes what dask.array takes; an explicit size of 0 or below other than -1
    raises ValueError, as does a grid of more than 2**63 - 1 elements. Each
    chunk calls func with its slices of the axes as the keywords x, y, z, w,
    shaped as numpy.ogrid shapes them, plus params unchanged, and takes the
    library's grid form: any chunking, on any cluster, gives the bits of one
    call of func over the whole grid. A channel axis (channels=3) comes last,
    whole in every chunk. out= raises TypeError.
    """
    if not 1 <= len(axes) <= 4:
        raise TypeError(f"shadeops.dask.grid: 1 to 4 axes (x, y, z, w), not {len(axes)}")
    names = _AXES[:len(axes)]
    for name in names:
        if name in params:
            raise TypeError(f"shadeops.dask.grid: {name} is an axis of the grid and cannot be a keyword too")
    axes = [a if isinstance(a, da.Array) else np.asarray(a) for a in axes]
    for name, a in zip(names, axes):
        if a.ndim != 1:
            raise ValueError(f"shadeops.dask.grid: the axis {name} must be 1-D, not of shape {a.shape}")
    shape = tuple(int(a.shape[0]) for a in reversed(axes))
    count = 1
    for length in shape:
        count *= length
    if count > _LARGEST_COUNT:
        raise ValueError(f"shadeops.dask.grid: a grid of shape {shape} has {count} elements, more than an array "
                         f"can index (2**63 - 1)")
    _checked_chunks(chunks)
    chunks = normalize_chunks(chunks, shape, dtype=np.float32)
    ndim = len(axes)
    placed = {}
    for i, (name, a) in enumerate(zip(names, axes)):
        along = ndim - 1 - i  # x is the last output axis
        a = a.rechunk((chunks[along],)) if isinstance(a, da.Array) else da.from_array(a, chunks=(chunks[along],))
        placed[name] = a[tuple(slice(None) if d == along else None for d in range(ndim))]
    return _lazy("shadeops.dask.grid", func, placed, params, outer=True)


def local_client(workers):
    """A distributed.Client of its own cluster of `workers` worker processes
    on this machine, one thread each, every server of it listening on
    127.0.0.1 only and no dashboard; closing the client ends the cluster.

    The scheduler and each worker run an HTTP server (health, metrics) even
    without a dashboard, on every interface unless told otherwise; here they
    are told 127.0.0.1 too.
    """
    import distributed

    class Nanny(distributed.Nanny):
        # The cluster turns a worker's dashboard on with its HTTP address.
        def __init__(self, *args, **kwargs):
            super().__init__(*args, **{**kwargs, "dashboard": False})

    return distributed.Client(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                              dashboard_address=None, scheduler_kwargs={"dashboard_address": "127.0.0.1:0"},
                              worker_dashboard_address="127.0.0.1:0", worker_class=Nanny)
