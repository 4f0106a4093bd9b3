"""The plug-in rows' own forms against the library's own functions, bit for
bit: improvednoise and simplexnoise remapped in one or three channels, and
the cellular singles."""

import numpy as np
import pytest

import shadeops
from conftest import assert_same_bits, call_c, coordinates, status_words

N = 4096
REMAPPED = [(family, dims, channels) for family in ("improvednoise", "simplexnoise")
            for dims in range(1, 5) for channels in (1, 3)]


@pytest.mark.parametrize("family, dims, channels", REMAPPED)
def test_remapped_rows_equal_the_library(clib, family, dims, channels):
    x = [coordinates(10 + a) for a in range(dims)]
    # The channel count sits where call_c puts periods: between the inputs and the output.
    out = call_c(clib, f"shadeops_{family}{dims}", x, [np.empty(N * channels, np.float32)], (channels,))[0]
    expected = out.reshape(N, channels) if channels == 3 else out
    fn = getattr(shadeops, family)
    assert_same_bits(fn(*x, channels=channels), expected)
    assert_same_bits(fn(**dict(zip("xyzw", x)), channels=channels), expected)


def test_cellular_rows_equal_the_library(clib):
    x, y, z = (coordinates(20 + a) for a in range(3))
    for given, z_read in [((x, y, z), z), ((x, y), np.zeros(N, np.float32))]:
        expected = call_c(clib, "shadeops_cellularnoise", [x, y, z_read], [np.empty(N, np.float32) for _ in range(3)])
        got = shadeops.cellularnoise(*given)
        assert type(got) is tuple and len(got) == 3
        for actual, want in zip(got, expected):
            assert_same_bits(actual, want)


def test_scalars_and_channels():
    value = shadeops.improvednoise(0.25, 0.5, 0.75)
    assert type(value) is np.float32
    assert value == np.float32((shadeops.noise3(0.25, 0.5, 0.75) + np.float32(1)) * np.float32(0.5))
    three = shadeops.simplexnoise(0.25, 0.5, channels=3)
    assert three.shape == (3,) and three.dtype == np.float32
    assert three[0] == shadeops.simplexnoise(0.25, 0.5)
    f1, f2, ident = shadeops.cellularnoise(0.5, 1.5)
    assert all(type(v) is np.float32 for v in (f1, f2, ident))
    assert 0 <= f1 <= f2 and ident == np.float32(shadeops.worley(0.5, 1.5, 0.0, ids=True)[1])


def test_bad_arguments(clib):
    with pytest.raises(ValueError, match="improvednoise: " + status_words(clib, -3) + ": channels is 2"):
        shadeops.improvednoise([0.5], channels=2)
    for call in (lambda: shadeops.simplexnoise([0.5], channels=3.0),
                 lambda: shadeops.improvednoise([0.5], z=[1.0]),
                 lambda: shadeops.simplexnoise(0.5, None, 0.5),
                 lambda: shadeops.cellularnoise(0.5),
                 lambda: shadeops.improvednoise(["a"])):
        with pytest.raises(TypeError):
            call()
