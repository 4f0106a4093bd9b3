"""The module's results against the library's own batch functions, bit for
bit, and the numpy conventions: broadcasting, conversion, strided input,
scalars; the stubs and docstrings."""

import ast
import os

import numpy as np
import pytest

import shadeops
from conftest import assert_same_bits, call_c, coordinates, positions

N = 4096
LATTICE = [(f"{kind}{dims}", dims) for kind in ("noise", "snoise") for dims in range(1, 5)]
PERIODS = [(1, 4), (2, (3, 5)), (3, (2, 3, 256)), (4, (1, 7, 300, 2**31 - 1))]


def axes(count, seed=0):
    return [coordinates(seed + a) for a in range(count)]


@pytest.mark.parametrize("name, dims", LATTICE)
def test_lattice_noises_equal_the_library(clib, name, dims):
    x = axes(dims)
    expected = call_c(clib, f"shadeops_{name}", x, [np.empty(N, np.float32)])[0]
    assert_same_bits(getattr(shadeops, name)(*x), expected)


@pytest.mark.parametrize("dims, period", PERIODS)
def test_periodic_noises_equal_the_library(clib, dims, period):
    x = axes(dims)
    per_axis = (period,) * dims if isinstance(period, int) else period
    expected = call_c(clib, f"shadeops_pnoise{dims}", x, [np.empty(N, np.float32)], per_axis)[0]
    assert_same_bits(getattr(shadeops, f"pnoise{dims}")(*x, period), expected)
    if isinstance(period, int):
        assert_same_bits(getattr(shadeops, f"pnoise{dims}")(*x, per_axis), expected)


def test_worley_gives_what_was_asked(clib):
    p = [positions(a) for a in range(3)]
    f1, f2, ids = (np.empty(N, np.float64), np.empty(N, np.float64), np.empty(N, np.uint32))
    call_c(clib, "shadeops_worley", p, [f1, f2, ids])
    assert_same_bits(shadeops.worley(*p), f1)
    got = shadeops.worley(*p, f2=True, ids=True)
    assert len(got) == 3
    for actual, expected in zip(got, (f1, f2, ids)):
        assert_same_bits(actual, expected)
    for flags, parts in [({"f2": True}, (f1, f2)), ({"ids": True}, (f1, ids))]:
        got = shadeops.worley(*p, **flags)
        assert len(got) == 2
        for actual, expected in zip(got, parts):
            assert_same_bits(actual, expected)


@pytest.mark.parametrize("name, dims", [("srdnoise2", 2), ("srdnoise3", 3)])
def test_rotating_noises_equal_the_library(clib, name, dims):
    args = axes(dims + 1)
    outputs = [np.empty(N, np.float32) for _ in range(dims + 1)]
    call_c(clib, f"shadeops_{name}", args, outputs)
    fn = getattr(shadeops, name)
    assert_same_bits(fn(*args), outputs[0])
    got = fn(*args, derivatives=True)
    assert isinstance(got, tuple) and len(got) == dims + 1
    for actual, expected in zip(got, outputs):
        assert_same_bits(actual, expected)


BROADCASTS = [
    ("scalar with array", [(), (5, 7)]),
    ("row with column", [(1, 7), (5, 1)]),
    ("vector with matrix", [(7,), (5, 7)]),
    ("empty", [(0,), (1,)]),
]


@pytest.mark.parametrize("case, shapes", BROADCASTS)
def test_arguments_broadcast_as_numpy(case, shapes):
    rng = np.random.default_rng(3)
    x, y = (rng.uniform(-20, 20, s).astype(np.float32) for s in shapes)
    full = np.broadcast_arrays(x, y)
    expected_shape = full[0].shape
    for fn, args, full_args in [
        (shadeops.snoise2, (x, y), full),
        (shadeops.pnoise3, (x, y, 0.25, 3), (*full, np.full(expected_shape, 0.25, np.float32), 3)),
        (shadeops.srdnoise2, (x, 1.5, y), (full[0], np.full(expected_shape, 1.5, np.float32), full[1])),
        (shadeops.worley, (x, y, 2.0), (*(a.astype(np.float64) for a in full), np.full(expected_shape, 2.0))),
    ]:
        got = fn(*args)
        assert got.shape == expected_shape
        assert_same_bits(got, fn(*(np.ascontiguousarray(a) if isinstance(a, np.ndarray) else a
                                   for a in full_args)))


def test_other_dtypes_convert_as_a_caller_would():
    rng = np.random.default_rng(4)
    wide = rng.uniform(-100, 100, 3000)
    # Exactly halfway between two singles: the cast rounds to the even one.
    wide[:3] = [1 + 2.0**-24, 1 + 3 * 2.0**-24, -(1 + 2.0**-24)]
    ints = rng.integers(-1000, 1000, 3000)
    cases = [
        (wide, wide.astype(np.float32)),
        (wide.tolist(), wide.astype(np.float32)),
        (ints, ints.astype(np.float32)),
        (ints.astype(np.uint16), ints.astype(np.uint16).astype(np.float32)),
        (wide.astype(np.float16), wide.astype(np.float16).astype(np.float32)),
        (wide > 0, (wide > 0).astype(np.float32)),
        (wide.astype(">f4"), wide.astype(np.float32)),
        ([2**70, -(2**65), 3], np.array([2.0**70, -(2.0**65), 3.0], np.float32)),
    ]
    y = np.float32(0.375)
    for given, as_single in cases:
        assert_same_bits(shadeops.noise2(given, y), shadeops.noise2(as_single, y))
    assert_same_bits(shadeops.worley(wide.astype(np.float32), 0, 0),
                     shadeops.worley(wide.astype(np.float32).astype(np.float64), 0.0, 0.0))


def test_non_contiguous_and_unaligned_views():
    rng = np.random.default_rng(5)
    grid = rng.uniform(-50, 50, (64, 96)).astype(np.float32)
    raw = np.zeros(4 * 3000 + 1, np.uint8)[1:].view(np.float32)
    raw[:] = rng.uniform(-50, 50, 3000)
    assert not raw.flags.aligned
    for view in (grid[::3, 1::2], grid.T, grid[:, ::-1], raw):
        copy = np.ascontiguousarray(view)
        assert_same_bits(shadeops.noise3(view, view, 0.5), shadeops.noise3(copy, copy, 0.5))
        assert_same_bits(shadeops.worley(view, 1.0, view), shadeops.worley(copy, 1.0, copy))


def test_scalars_give_numpy_scalars():
    cases = [
        (shadeops.noise1(0.5), np.float32, np.float32(0.188) * np.float32(1.75)),
        (shadeops.noise3(np.float64(0.5), 0.5, np.array(0.5)), np.float32, np.float32(0.936) * np.float32(0.25)),
        (shadeops.pnoise1(0.5, 4), np.float32, shadeops.noise1(0.5)),
        (shadeops.snoise2(2, 3), np.float32, shadeops.snoise2([2.0], [3.0])[0]),
        (shadeops.worley(0, 0, 0), np.float64, shadeops.worley([0.0], 0, 0)[0]),
        (shadeops.worley(0, 0, 0, ids=True)[1], np.uint32, shadeops.worley([0.0], 0, 0, ids=True)[1][0]),
        (shadeops.srdnoise3(0.1, 0.2, 0.3, 1.0, derivatives=True)[3], np.float32,
         shadeops.srdnoise3([0.1], 0.2, 0.3, 1.0, derivatives=True)[3][0]),
    ]
    for got, kind, expected in cases:
        assert type(got) is kind
        assert_same_bits(got, expected)


def test_non_finite_worley_positions_give_nan_and_id_zero():
    f1, f2, ids = shadeops.worley([np.nan, np.inf, 1.0], [0.0, 0.0, -np.inf], 0.0, f2=True, ids=True)
    assert np.isnan(f1).all() and np.isnan(f2).all()
    assert (ids == 0).all()


def test_versions_come_from_the_library(clib):
    assert shadeops.__version__ == clib.shadeops_version().decode()
    assert shadeops.results_version == clib.shadeops_results_version()
    assert isinstance(shadeops.results_version, int)


def test_every_function_has_its_stub_and_a_docstring_with_range_and_nan():
    stubs = os.path.join(os.path.dirname(shadeops.__file__), "__init__.pyi")
    declared = {node.name for node in ast.walk(ast.parse(open(stubs).read()))
                if isinstance(node, ast.FunctionDef)}
    assert declared == set(shadeops.__all__) - {"results_version"}
    for name in declared:
        doc = getattr(shadeops, name).__doc__
        assert "about" in doc and "NaN" in doc, name
