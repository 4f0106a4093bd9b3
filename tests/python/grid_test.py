"""Coordinates that broadcast as an open grid take the library's grid forms:
every layout of the grid's axes among the array's gives the broadcast shape
and exactly the bits of the same coordinates made dense."""

import numpy as np
import pytest

import shadeops
from conftest import assert_same_bits, coordinates

LENGTHS = (7, 5, 3, 2)  # x, y, z, w
# (function, coordinates it takes, keywords)
CALLS = [
    *[(f"{kind}{d}", d, {}) for kind in ("noise", "snoise") for d in (2, 3, 4)],
    ("pnoise2", 2, {"period": (3, 5)}), ("pnoise3", 3, {"period": 4}), ("pnoise4", 4, {"period": (2, 3, 4, 5)}),
    ("worley", 3, {}), ("worley", 3, {"f2": True, "ids": True}),
    ("srdnoise2", 2, {"angle": 0.7, "derivatives": True}), ("srdnoise3", 3, {"angle": np.float64(-2.1)}),
    ("srdnoise3", 3, {"angle": [[[1.0]]], "derivatives": True}),
    ("improvednoise", 2, {}), ("improvednoise", 3, {"channels": 3}), ("improvednoise", 4, {"channels": 3}),
    ("simplexnoise", 2, {"channels": 3}), ("simplexnoise", 3, {}), ("simplexnoise", 4, {}),
    ("cellularnoise", 2, {}), ("cellularnoise", 3, {}),
    ("fractal", 2, {"kind": "fbm", "noise": "improvednoise", "octaves": 3}),
    ("fractal", 3, {"kind": "ridged", "noise": "srdnoise", "angle": 0.5, "width": 0.05}),
    ("fractal", 3, {"kind": "edges", "noise": "cellularnoise", "octaves": 2.5}),
    ("fractal", 3, {"kind": "warp", "noise": "simplexnoise", "width": np.float32(0.01)}),
    ("fractal", 3, {"kind": "fbm", "noise": "improvednoise", "period": (2, 3, 4)}),
]


def values(axis, seed=0):
    """An axis's coordinates, specials among them; every fourth a plain value."""
    v = coordinates(seed + axis, LENGTHS[axis])
    v[::4] = np.linspace(-3, 3, len(v[::4]))
    return v


def placed(v, axis, ndim):
    shape = [1] * ndim
    shape[axis] = v.size
    return v.reshape(shape)


def in_order(count):  # as numpy.ogrid: x along the last axis
    return [placed(values(a), count - 1 - a, count) for a in range(count)]


def reversed_axes(count):  # as meshgrid(indexing="ij", sparse=True): x along the first
    return [placed(values(a), a, count) for a in range(count)]


def shuffled(count):  # y last, x in the middle, and an axis no coordinate owns
    axes = [2, 3, 0, 1][:count] if count > 2 else [0, 2]
    return [placed(values(a), axes[a], max(axes) + 1 + (count == 2)) for a in range(count)]


def one_constant(count):  # y a Python float, z a one-element array
    c = in_order(count)
    c[1] = 0.375
    if count > 2:
        c[2] = np.full((1, 1), -1.25)
    return c


def converted(count):  # float64 views with a stride, converted to float32
    return [np.expand_dims(np.repeat(values(a).astype(np.float64), 2)[::2],
                           tuple(d for d in range(count) if d != count - 1 - a)) for a in range(count)]


LAYOUTS = {"in order": in_order, "reversed": reversed_axes, "shuffled": shuffled, "one constant": one_constant,
           "converted": converted}


def call(name, coords, flags, **out):
    return getattr(shadeops, name)(**dict(zip("xyzw", coords)), **flags, **out)


def as_tuple(result):
    return result if isinstance(result, tuple) else (result,)


@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("name, count, flags", CALLS, ids=[f"{c[0]}-{c[1]}-{'-'.join(c[2])}" for c in CALLS])
def test_an_open_grid_gives_the_bits_of_the_dense_arrays(name, count, flags, layout):
    coords = LAYOUTS[layout](count)
    dense = [np.ascontiguousarray(a) for a in np.broadcast_arrays(*coords)]
    expected = as_tuple(call(name, dense, flags))
    got = as_tuple(call(name, coords, flags))
    assert len(got) == len(expected)
    for actual, want in zip(got, expected):
        assert actual.shape == want.shape == np.broadcast(*coords).shape + (want.shape[-1:] if "channels" in flags
                                                                              else ())
        assert_same_bits(actual, want)


@pytest.mark.parametrize("layout", ["in order", "reversed"])
def test_out_on_the_grid_path(layout):
    for name, count, flags in (("snoise3", 3, {}), ("improvednoise", 2, {"channels": 3}),
                               ("worley", 3, {"f2": True, "ids": True})):
        coords = LAYOUTS[layout](count)
        fresh = as_tuple(call(name, coords, flags))
        outs = tuple(np.full(f.shape, 7, f.dtype) for f in fresh)
        got = as_tuple(call(name, coords, flags, out=outs if len(outs) > 1 else outs[0]))
        assert all(g is o for g, o in zip(got, outs))
        for written, want in zip(outs, fresh):
            assert_same_bits(written, want)


def test_an_output_that_is_an_input_is_computed_in_place():
    x = values(0)
    expected = shadeops.noise2(x.copy(), 0.5)
    assert shadeops.noise2(x, 0.5, out=x) is x
    assert_same_bits(x, expected)


def test_a_tile_is_the_slice_of_the_whole_grid():
    x, y, z = (values(a, seed=30) for a in range(3))
    for name, flags in (("fractal", {"kind": "fbm", "noise": "simplexnoise"}), ("worley", {"f2": True})):
        whole = as_tuple(call(name, [x[None, None, :], y[None, :, None], z[:, None, None]], flags))
        tile = as_tuple(call(name, [x[None, None, 2:6], y[None, 1:4, None], z[1:, None, None]], flags))
        for part, full in zip(tile, whole):
            assert_same_bits(part, full[1:, 1:4, 2:6])


def test_empty_grids_give_empty_results():
    assert shadeops.noise3(x=np.zeros((1, 0)), y=np.zeros((4, 1)), z=0).shape == (4, 0)
    f1, f2, ident = shadeops.cellularnoise(np.zeros(0)[None, :], np.zeros(3)[:, None])
    assert f1.shape == f2.shape == ident.shape == (3, 0)
