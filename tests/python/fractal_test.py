"""shadeops.fractal against the library's shadeops_fractal, bit for bit, for
every sum the header has; its words, keywords and parameters; and the
refusals, in the library's own words, with nothing written."""

import numpy as np
import pytest

import shadeops
from conftest import PAIRS, assert_same_bits, fractal_c, status_words

N = 4096
# Fractional octaves, a lacunarity that is not a whole number, and values
# that only round to float32.
PARAMETERS = [{}, {"octaves": 4.5, "lacunarity": 1.9, "gain": 0.6, "offset": 0.9, "amount": 0.3},
              {"octaves": 2.25, "lacunarity": np.float64(2.1), "gain": 0.45, "offset": 1.1, "amount": 1.0 / 3}]


def points(seed):
    """Coordinates within a few hundred units, as sums are used."""
    return [np.random.default_rng(seed + a).uniform(-40, 40, N).astype(np.float32) for a in range(3)]


@pytest.mark.parametrize("kind, noise", PAIRS)
@pytest.mark.parametrize("parameters", range(len(PARAMETERS)))
def test_every_sum_equals_the_library(clib, kind, noise, parameters):
    x, y, z = points(parameters)
    rng = np.random.default_rng(parameters + 10)
    angle = rng.uniform(-7, 7, N).astype(np.float32)
    width = rng.uniform(0, 0.2, N).astype(np.float32)
    p = PARAMETERS[parameters]
    for extra in ({}, {"width": width}):
        expected = fractal_c(clib, kind, noise, x, y, z, angle=angle, **extra, **p)
        assert_same_bits(shadeops.fractal(kind, noise, x, y, z, angle=angle, **extra, **p), expected)


def test_words_and_coordinates_may_be_keywords_and_z_defaults_to_0(clib):
    x, y, _ = points(3)
    expected = fractal_c(clib, "ridged", "simplexnoise", x, y, np.zeros(N, np.float32), octaves=3)
    for got in (shadeops.fractal("ridged", "simplexnoise", x, y, octaves=3),
                shadeops.fractal(kind="ridged", noise="simplexnoise", x=x, y=y, z=0, octaves=3),
                shadeops.fractal("ridged", "simplexnoise", y=y, x=x, z=None, octaves=np.float32(3))):
        assert_same_bits(got, expected)


def test_parameters_a_sum_does_not_use_are_ignored():
    x, y, z = points(4)
    plain = shadeops.fractal("fbm", "improvednoise", x, y, z)
    assert_same_bits(shadeops.fractal("fbm", "improvednoise", x, y, z, angle=np.arange(N), offset=7, amount=3),
                     plain)
    assert_same_bits(shadeops.fractal("edges", "cellularnoise", x, y, z, angle=2.0, offset=0.1),
                     shadeops.fractal("edges", "cellularnoise", x, y, z))


def test_no_octaves_give_zero():
    x, y, z = points(5)
    for octaves in (0, -1.5, float("nan")):
        assert not shadeops.fractal("turbulence", "improvednoise", x, y, z, octaves=octaves).any()


def test_a_periodic_sum_repeats(clib):
    # Exact coordinates (pixel centres, as swatch samples a tile) and a scale
    # of a power of two: the tile repeats bit for bit.
    step = (np.arange(64, dtype=np.float32) + 0.5) / 16
    x, y = np.meshgrid(step, step)
    x, y = x.ravel(), y.ravel()
    z = np.full(x.size, 0.5, np.float32)
    for kind in ("fbm", "turbulence", "ridged"):
        tile = shadeops.fractal(kind, "improvednoise", x, y, z, period=4, octaves=5)
        assert_same_bits(tile, fractal_c(clib, kind, "improvednoise", x, y, z, period=(4, 4, 4), octaves=5))
        assert_same_bits(shadeops.fractal(kind, "improvednoise", x + 4, y + 8, z, period=(4, 4, 4), octaves=5), tile)
        assert_same_bits(shadeops.fractal(kind, "improvednoise", x, y, z, period=[4, 4, 4], octaves=5), tile)
    assert not np.array_equal(tile, shadeops.fractal("ridged", "improvednoise", x, y, z, period=(4, 5, 4), octaves=5))


# (arguments, the status they refuse with, what else the message names)
REFUSED = [
    ({"kind": "billow"}, -3, "kind 'billow' is not one of fbm, turbulence, ridged, warp, edges"),
    ({"noise": "perlin"}, -3, "noise 'perlin'"),
    ({"kind": "warp", "noise": "cellularnoise"}, -3, "(warp of cellularnoise"),
    ({"kind": "edges", "noise": "improvednoise"}, -3, "(edges of improvednoise"),
    ({"kind": "warp", "noise": "srdnoise"}, -3, "(warp of srdnoise"),
    ({"lacunarity": float("inf")}, -5, "lacunarity inf"),
    ({"gain": float("nan")}, -5, "gain nan"),
    ({"lacunarity": 1e39}, -5, "lacunarity 1e+39"),  # finite, but not as a float32
    ({"period": 0}, -2, "the period of x is 0"),
    ({"period": (4, 4, -1)}, -2, "the period of z is -1"),
    ({"period": 4, "lacunarity": 1.9}, -5, "period (4, 4, 4)"),
    ({"period": 4, "noise": "simplexnoise"}, -3, "(fbm of simplexnoise"),
    ({"period": 4, "kind": "warp"}, -3, "(warp of improvednoise"),
]


@pytest.mark.parametrize("change, status, detail", REFUSED, ids=[str(r[0]) for r in REFUSED])
def test_refusals_speak_the_library_s_words_and_write_nothing(clib, change, status, detail):
    arguments = {"kind": "fbm", "noise": "improvednoise", **change}
    x, y, z = points(6)
    for count in (N, 0):  # refused whatever the element count
        out = np.full(count, 7, np.float32)
        with pytest.raises(ValueError) as raised:
            shadeops.fractal(x=x[:count], y=y[:count], z=z[:count], out=out, **arguments)
        message = str(raised.value)
        assert message.startswith("fractal: " + status_words(clib, status)) and detail in message, message
        assert (out == 7).all()


def test_wrong_types_raise_type_error():
    x, y, z = points(7)
    for change in ({"kind": 0}, {"noise": b"srdnoise"}, {"octaves": "4"}, {"gain": None}, {"period": 2.5},
                   {"period": (4, 4)}, {"angle": "a"}, {"width": [None]}):
        arguments = {"kind": "fbm", "noise": "srdnoise", **change}
        with pytest.raises((TypeError, ValueError) if change.get("period") == (4, 4) else TypeError):
            shadeops.fractal(x=x, y=y, z=z, **arguments)
