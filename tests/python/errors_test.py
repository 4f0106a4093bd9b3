"""Bad arguments raise the exceptions Python users expect, with messages that
name what was wrong; nothing passed crashes the interpreter."""

import subprocess
import sys

import numpy as np
import pytest

import shadeops

SHAPE_CASES = [
    (shadeops.noise2, ([1.0, 2.0, 3.0], [1.0, 2.0, 3.0, 4.0]), ["(3,)", "(4,)"]),
    (shadeops.snoise3, (np.zeros((2, 3)), np.zeros((3, 2)), 0.0), ["(2, 3)", "(3, 2)", "()"]),
    (shadeops.pnoise2, (np.zeros(5), np.zeros((2, 4)), 4), ["(5,)", "(2, 4)"]),
    (shadeops.worley, (np.zeros(2), np.zeros(3), np.zeros(1)), ["(2,)", "(3,)", "(1,)"]),
    (shadeops.srdnoise2, (np.zeros(2), 0.0, np.zeros(3)), ["(2,)", "(3,)"]),
]


@pytest.mark.parametrize("fn, args, shapes", SHAPE_CASES)
def test_shapes_that_do_not_broadcast_raise_value_error_naming_them(fn, args, shapes):
    with pytest.raises(ValueError) as raised:
        fn(*args)
    message = str(raised.value)
    assert fn.__name__ in message
    for shape in shapes:
        assert shape in message


class Opaque:
    pass


NON_NUMERIC = ["1.5", b"1", None, {"x": 1}, Opaque(), [1.0, "a"], 1 + 2j,
               np.array([1 + 1j]), np.array(["2001-01-01"], dtype="datetime64[D]"),
               np.zeros(3, dtype=[("a", "f4")]), np.array([1.0, None], dtype=object)]


@pytest.mark.parametrize("value", NON_NUMERIC, ids=lambda v: type(v).__name__)
def test_non_numeric_input_raises_type_error(value):
    for call in (lambda v: shadeops.noise1(v), lambda v: shadeops.snoise4(0.0, v, 0.0, 0.0),
                 lambda v: shadeops.worley(0.0, 0.0, v), lambda v: shadeops.srdnoise3(0, 0, 0, v)):
        with pytest.raises(TypeError):
            call(value)


BAD_PERIODS = [
    (0, ValueError), (-4, ValueError), (2**31, ValueError), (10**30, ValueError),
    ((3, 0), ValueError), ((3,), ValueError), ((1, 2, 3), ValueError),
    (2.5, TypeError), ("4", TypeError), (None, TypeError), ((3, 1.0), TypeError),
]


@pytest.mark.parametrize("period, error", BAD_PERIODS, ids=repr)
def test_bad_periods(period, error):
    with pytest.raises(error, match="pnoise2: .*period"):
        shadeops.pnoise2([0.5], [0.5], period)


def test_periods_accept_numpy_integers_and_lists():
    expected = shadeops.pnoise2([0.5, 4.5], [1.5, 6.5], (4, 5))
    np.testing.assert_array_equal(shadeops.pnoise2([0.5, 4.5], [1.5, 6.5], [np.int64(4), np.uint8(5)]), expected)
    assert expected[0] == expected[1]


def test_wrong_arguments_raise_type_error():
    for call in (lambda: shadeops.noise2(1.0), lambda: shadeops.noise1(1.0, 2.0),
                 lambda: shadeops.worley(0, 0, 0, f2="yes"), lambda: shadeops.srdnoise2(0, 0, 0, q=1)):
        with pytest.raises(TypeError):
            call()


def test_odd_inputs_never_crash():
    # Run in a child, so that a crash shows as a failure instead of ending pytest.
    script = """
import numpy as np, shadeops
odd = [[], [[]], np.zeros((0, 3)), np.zeros((2, 0, 4)), [[1.0, 2.0], [3.0]], object(), lambda: 0,
       np.broadcast_to(np.float32(1), (3, 4)), memoryview(b"abcd"), np.ones(3, ">f8"), np.ma.masked_array([1.0, 2.0]),
       np.float32("nan"), float("inf"), -0.0, 2**80, True, np.longdouble(1.5), range(5),
       np.broadcast_to(0.0, (2**40,))]
fns = [lambda v: shadeops.noise4(v, v, v, v), lambda v: shadeops.pnoise1(v, 3),
       lambda v: shadeops.worley(v, 0, 0, True, True), lambda v: shadeops.srdnoise2(v, v, v, True),
       lambda v: shadeops.noise1(0.0, out=v), lambda v: shadeops.worley([0.0], 0, 0, True, True, out=(v, v, v))]
for v in odd:
    for fn in fns:
        try:
            fn(v)
        except (TypeError, ValueError, MemoryError):
            pass
print("survived")
"""
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "survived"
