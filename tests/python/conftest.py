"""What the Python module's tests share: the library itself through ctypes,
as the reference every result must equal bit for bit, and inputs of every
kind."""

import ctypes
import os

import numpy as np
import pytest

import shadeops

_F = ctypes.POINTER(ctypes.c_float)
_D = ctypes.POINTER(ctypes.c_double)
_U = ctypes.POINTER(ctypes.c_uint32)
_N = ctypes.c_size_t
_I = ctypes.c_int


class FractalParams(ctypes.Structure):
    """shadeops_fractal_params."""
    _fields_ = [("size", ctypes.c_size_t), ("kind", ctypes.c_int), ("noise", ctypes.c_int),
                ("octaves", ctypes.c_float), ("lacunarity", ctypes.c_float), ("gain", ctypes.c_float),
                ("offset", ctypes.c_float), ("amount", ctypes.c_float), ("period", ctypes.c_int * 3)]


KINDS = ["fbm", "turbulence", "ridged", "warp", "edges"]
NOISES = ["improvednoise", "simplexnoise", "srdnoise", "cellularnoise"]
# The sums the fractal header has, (kind, noise).
PAIRS = ([(k, n) for n in ("improvednoise", "simplexnoise") for k in ("fbm", "turbulence", "ridged", "warp")]
         + [(k, "srdnoise") for k in ("fbm", "turbulence", "ridged")]
         + [("fbm", "cellularnoise"), ("edges", "cellularnoise")])


@pytest.fixture(scope="session")
def clib():
    lib = ctypes.CDLL(os.environ["SHADEOPS_LIBRARY"])
    for dims in range(1, 5):
        for name in (f"shadeops_noise{dims}", f"shadeops_snoise{dims}"):
            getattr(lib, name).argtypes = [_F] * (dims + 1) + [_N]
        getattr(lib, f"shadeops_pnoise{dims}").argtypes = [_F] * dims + [_I] * dims + [_F, _N]
    lib.shadeops_worley.argtypes = [_D, _D, _D, _D, _D, _U, _N]
    lib.shadeops_srdnoise2.argtypes = [_F] * 6 + [_N]
    lib.shadeops_srdnoise3.argtypes = [_F] * 8 + [_N]
    for family in ("improvednoise", "simplexnoise"):
        for dims in range(1, 5):
            getattr(lib, f"shadeops_{family}{dims}").argtypes = [_F] * dims + [_I, _F, _N]
    lib.shadeops_cellularnoise.argtypes = [_F] * 6 + [_N]
    lib.shadeops_fractal.argtypes = [ctypes.POINTER(FractalParams)] + [_F] * 6 + [_N]
    lib.shadeops_version.restype = ctypes.c_char_p
    lib.shadeops_status_string.restype = ctypes.c_char_p
    return lib


def status_words(lib, status):
    """The library's sentence for a status."""
    return lib.shadeops_status_string(status).decode()


def fractal_c(lib, kind, noise, x, y, z, angle=None, width=None, octaves=4, lacunarity=2, gain=0.5, offset=1,
              amount=0.5, period=(0, 0, 0)):
    """shadeops_fractal over float32 arrays of one length; the sum's values."""
    params = FractalParams(ctypes.sizeof(FractalParams), KINDS.index(kind), NOISES.index(noise), octaves,
                           lacunarity, gain, offset, amount, (ctypes.c_int * 3)(*period))
    out = np.empty(x.size, np.float32)
    status = lib.shadeops_fractal(ctypes.byref(params), pointer(x), pointer(y), pointer(z), pointer(angle),
                                  pointer(width), pointer(out), x.size)
    assert status == 0, status_words(lib, status)
    return out


def pointer(array):
    if array is None:
        return None
    assert array.flags.c_contiguous
    return array.ctypes.data_as({np.float32: _F, np.float64: _D, np.uint32: _U}[array.dtype.type])


def call_c(lib, name, inputs, outputs, periods=()):
    """Calls the batch function name of the library directly; returns its outputs."""
    n = inputs[0].size
    status = getattr(lib, name)(*[pointer(a) for a in inputs], *periods,
                                *[pointer(o) for o in outputs], n)
    assert status == 0
    return outputs


def assert_same_bits(actual, expected):
    """Equal dtype, shape and bits, any NaN equal to any other."""
    actual = np.asarray(actual)
    expected = np.asarray(expected)
    assert actual.dtype == expected.dtype and actual.shape == expected.shape
    if actual.dtype.kind == "f":
        nan = np.isnan(expected)
        assert np.array_equal(np.isnan(actual), nan)
        words = {4: np.uint32, 8: np.uint64}[actual.dtype.itemsize]
        actual, expected = actual[~nan].view(words), expected[~nan].view(words)
    mismatched = np.flatnonzero(actual.ravel() != expected.ravel())
    assert mismatched.size == 0, f"{mismatched.size} elements differ, first at {mismatched[:5]}"


SPECIALS = np.array([
    0.0, -0.0, 0.5, -0.5, 1.0, -1.0, -2.0, 255.5, 256.25, -256.25, 1e-45, -1e-45, 1e-38,
    -1e-30, 0.99999994, 1.0000001, 1e10, -1e10, 2.0**31, -(2.0**31), 3e9, 3.4028235e38,
    -3.4028235e38, np.inf, -np.inf, np.nan,
], dtype=np.float32)


def coordinates(seed, n=4096):
    """n singles of every kind: over many cells, integers, halves, small
    negatives, large magnitudes, and the values above strewn among them."""
    rng = np.random.default_rng(seed)
    kinds = [
        rng.uniform(-10, 10, n),
        rng.uniform(-300, 300, n),
        rng.integers(-300, 300, n).astype(np.float64),
        rng.integers(-300, 300, n) + 0.5,
        -rng.uniform(0, 1e-6, n),
        rng.uniform(-1e7, 1e7, n),
    ]
    pick = rng.integers(0, len(kinds), n)
    values = np.choose(pick, kinds).astype(np.float32)
    values[rng.integers(0, n, n // 16)] = rng.choice(SPECIALS, n // 16)
    return values


def positions(seed, n=4096):
    """Cellular positions as doubles, with magnitudes beyond the cubes' range too."""
    values = coordinates(seed, n).astype(np.float64)
    rng = np.random.default_rng(seed + 100)
    values[rng.integers(0, n, n // 32)] = rng.choice([1e10, -6e9, 5.3e9, 1e300, -0.0], n // 32)
    return values
