"""out=: results written into the caller's arrays equal fresh results bit for
bit and come back as those very arrays; every unfit output is refused before
anything is written; an output may be the very same array as an input."""

import ast
import os

import numpy as np
import pytest

import shadeops
from conftest import assert_same_bits, coordinates, positions

F4, F8, U4 = np.float32, np.float64, np.uint32
SHAPE = (48, 64)


def grid(seed, dtype=F4):
    """Coordinates of SHAPE; a row of them and a column, to broadcast."""
    values = (positions if dtype == F8 else coordinates)(seed, SHAPE[0] * SHAPE[1])
    return values.reshape(SHAPE)


def xs(count, dtype=F4):
    return [grid(seed, dtype) for seed in range(count)]


# (function, arguments, flags, dtype of each result)
CALLS = [
    *[(f"{kind}{d}", xs(d), {}, [F4]) for kind in ("noise", "snoise") for d in range(1, 5)],
    ("pnoise1", [*xs(1), 5], {}, [F4]),
    ("pnoise3", [*xs(3), (2, 3, 256)], {}, [F4]),
    ("pnoise4", [*xs(4), 7], {}, [F4]),
    ("snoise2", [grid(0)[:1], grid(1)[:, :1]], {}, [F4]),  # a row with a column
    ("noise3", [0.25, np.float64(1.5), -2], {}, [F4]),  # scalars: a 0-d output
    ("worley", xs(3, F8), {}, [F8]),
    ("worley", xs(3, F8), {"f2": True}, [F8, F8]),
    ("worley", xs(3, F8), {"ids": True}, [F8, U4]),
    ("worley", xs(3, F8), {"f2": True, "ids": True}, [F8, F8, U4]),
    ("worley", [1.5, 2.5, -0.5], {"f2": True, "ids": True}, [F8, F8, U4]),
    ("srdnoise2", xs(3), {}, [F4]),
    ("srdnoise2", xs(3), {"derivatives": True}, [F4] * 3),
    ("srdnoise3", xs(4), {}, [F4]),
    ("srdnoise3", xs(4), {"derivatives": True}, [F4] * 4),
]


def coordinates_of(name, args):
    return args[:-1] if name.startswith("pnoise") else args


def label(call):
    name, args, flags, _ = call
    return f"{name}-{np.broadcast(*coordinates_of(name, args)).shape}-{'-'.join(flags)}"


@pytest.mark.parametrize("call", CALLS, ids=[label(c) for c in CALLS])
def test_results_written_into_out_equal_fresh_results(call):
    name, args, flags, dtypes = call
    fn = getattr(shadeops, name)
    fresh = fn(*args, **flags)
    shape = np.broadcast(*coordinates_of(name, args)).shape
    # Filled with a value no result takes, so that an element left unwritten shows.
    outs = [np.full(shape, 7, d) for d in dtypes]
    given = outs[0] if len(outs) == 1 else tuple(outs)
    got = fn(*args, **flags, out=given)
    if len(outs) == 1:
        assert got is outs[0]
        fresh = (fresh,)
    else:
        assert type(got) is tuple and len(got) == len(outs)
        assert all(g is o for g, o in zip(got, outs))
    for written, expected in zip(outs, fresh):
        assert_same_bits(written, np.asarray(expected))


def readonly(a):
    a.setflags(write=False)
    return a


def unaligned(n, dtype):
    raw = np.zeros(n * np.dtype(dtype).itemsize + 1, np.uint8)[1:].view(dtype)
    assert not raw.flags.aligned
    return raw


N = 16
_buffer = np.zeros(2 * N, F8)
# Each case: the call's arguments (made afresh), the exception and what its
# message names. Every array involved must be left as it was.
ERRORS = [
    ("wrong shape", lambda x: ("noise1", [x], {}, np.zeros(N - 1, F4)), ValueError, "out has shape (15,)"),
    ("broadcast shape needed", lambda x: ("noise2", [x, x[:1]], {}, np.zeros(1, F4)), ValueError, "(16,)"),
    ("wrong dtype", lambda x: ("noise1", [x], {}, np.zeros(N, F8)), TypeError, "float32, not float64"),
    ("byte-swapped", lambda x: ("snoise1", [x], {}, np.zeros(N, ">f4")), TypeError, "float32, not >f4"),
    ("worley f1 as single", lambda x: ("worley", [x, x, x], {}, np.zeros(N, F4)), TypeError, "float64"),
    ("worley ids as double", lambda x: ("worley", [x, x, x], {"ids": True}, (np.zeros(N), np.zeros(N))),
     TypeError, "out[1] (ids) must be uint32"),
    ("strided", lambda x: ("noise1", [x], {}, np.zeros(2 * N, F4)[::2]), ValueError, "not C-contiguous"),
    ("Fortran order", lambda x: ("noise2", [x.reshape(4, 4), 0], {}, np.zeros((4, 4), F4, order="F")),
     ValueError, "not C-contiguous"),
    ("unaligned", lambda x: ("noise1", [x], {}, unaligned(N, F4)), ValueError, "not aligned"),
    ("read-only", lambda x: ("noise1", [x], {}, readonly(np.zeros(N, F4))), ValueError, "read-only"),
    ("a list", lambda x: ("noise1", [x], {}, [0.0] * N), TypeError, "numpy array, not list"),
    ("a tuple for one result", lambda x: ("noise1", [x], {}, (np.zeros(N, F4),)), TypeError, "not tuple"),
    ("one array for a tuple", lambda x: ("srdnoise2", [x, x, x], {"derivatives": True}, np.zeros(N, F4)),
     TypeError, "tuple of 3 arrays (value, dx, dy)"),
    ("a list for a tuple", lambda x: ("worley", [x, x, x], {"f2": True}, [np.zeros(N), np.zeros(N)]),
     TypeError, "tuple of 2 arrays"),
    ("short tuple", lambda x: ("srdnoise3", [x, x, x, x], {"derivatives": True}, tuple(np.zeros((3, N), F4))),
     ValueError, "hold 4 arrays (value, dx, dy, dz), not 3"),
    ("None in the tuple", lambda x: ("worley", [x, x, x], {"f2": True}, (np.zeros(N), None)),
     TypeError, "out[1] (f2) must be a numpy array"),
    ("same array twice", lambda x: ("worley", [x, x, x], {"f2": True}, (_buffer[:N],) * 2),
     ValueError, "out[0] (f1) and out[1] (f2) share memory"),
    ("outputs overlapping", lambda x: ("worley", [x, x, x], {"f2": True}, (_buffer[:N], _buffer[N // 2:N // 2 + N])),
     ValueError, "share memory"),
    ("output shifted on an input", lambda x: ("noise2", [x[:N - 1], x[1:]], {}, x[1:]),
     ValueError, "out shares memory with x"),
    ("output over a converted input", lambda x: ("noise1", [x.astype(F8)], {}, None), ValueError,
     "shares memory with x"),
    ("ids over a double input", lambda x: ("worley", [x.astype(F8), 0, 0], {"ids": True}, None), ValueError,
     "out[1] (ids) shares memory with x"),
]


def make_error_case(build):
    name, args, flags, out = build(coordinates(9, N))
    if out is None:  # the output is the memory of the first argument, seen as the result's dtype
        x = args[0]
        out = x.view(F4)[:N] if name == "noise1" else (np.zeros(N), x.view(U4)[:N])
    return getattr(shadeops, name), args, flags, out


@pytest.mark.parametrize("case, build, error, message", ERRORS, ids=[e[0] for e in ERRORS])
def test_unfit_outputs_are_refused_and_nothing_is_written(case, build, error, message):
    fn, args, flags, out = make_error_case(build)
    arrays = [a for a in (*args, *(out if isinstance(out, tuple) else (out,))) if isinstance(a, np.ndarray)]
    before = [a.tobytes() for a in arrays]
    with pytest.raises(error) as raised:
        fn(*args, **flags, out=out)
    assert fn.__name__ in str(raised.value) and message in str(raised.value), str(raised.value)
    assert [a.tobytes() for a in arrays] == before


def test_out_is_keyword_only():
    with pytest.raises(TypeError):
        shadeops.pnoise1([0.5], 4, np.zeros(1, F4))


ALIASES = [
    # (function, flags, which input each output is)
    ("noise3", {}, [0]),
    ("pnoise2", {}, [1]),
    ("snoise4", {}, [3]),
    ("srdnoise2", {"derivatives": True}, [2, 0, 1]),
    ("srdnoise3", {"derivatives": True}, [0, 1, 2, 3]),
    ("worley", {"f2": True}, [1, 2]),
]


@pytest.mark.parametrize("name, flags, into", ALIASES, ids=[a[0] for a in ALIASES])
def test_an_output_may_be_the_very_same_array_as_an_input(name, flags, into):
    dims = {"noise3": 3, "pnoise2": 2, "snoise4": 4, "srdnoise2": 3, "srdnoise3": 4, "worley": 3}[name]
    dtype = F8 if name == "worley" else F4
    args = xs(dims, dtype)
    extra = [(3, 5)] if name == "pnoise2" else []
    fn = getattr(shadeops, name)
    expected = fn(*[a.copy() for a in args], *extra, **flags)
    expected = expected if isinstance(expected, tuple) else (expected,)
    # A fresh view of the same memory counts as the same array.
    outs = [args[i][...] for i in into]
    got = fn(*args, *extra, **flags, out=outs[0] if len(outs) == 1 else tuple(outs))
    for written, want in zip(outs, expected):
        assert_same_bits(written, want)
    assert (got if isinstance(got, tuple) else (got,))[0] is outs[0]


def test_stubs_and_docstrings_state_out():
    stubs = os.path.join(os.path.dirname(shadeops.__file__), "__init__.pyi")
    for node in ast.walk(ast.parse(open(stubs).read())):
        if isinstance(node, ast.FunctionDef):
            assert "out" in [a.arg for a in node.args.kwonlyargs], node.name
            assert "out=" in getattr(shadeops, node.name).__doc__, node.name
