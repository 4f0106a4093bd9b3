"""The terrain bake writes its heights to a Zarr store, bit for bit the
eager call's over the same grid, with a preview of every step-th sample;
bad options are refused in one line with exit status 2."""

import importlib.util
import os
import subprocess
import sys

import dask.array as da
import numpy as np

import shadeops
from conftest import assert_same_bits
from heightmap_test import read_png16

EXAMPLE = os.path.join(os.path.dirname(__file__), os.pardir, os.pardir, "examples", "bake_terrain.py")


def example():
    sys.path.insert(0, os.path.dirname(EXAMPLE))  # where it finds heightmap.py
    spec = importlib.util.spec_from_file_location("bake_terrain", EXAMPLE)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run(*options, cwd):
    return subprocess.run([sys.executable, EXAMPLE, *options], capture_output=True, text=True, timeout=300, cwd=cwd)


def test_the_store_holds_the_heights_and_the_preview_their_samples(tmp_path):
    baked = run("terrain.zarr", "--size=1000", "--chunk=384", "--extent=20", "--preview-size=300", "--workers=2",
                cwd=tmp_path)
    assert baked.returncode == 0, baked.stderr
    assert "terrain.zarr: 1000 x 1000 float32 heights" in baked.stdout and "100% Completed" in baked.stdout
    bake = example()
    x = bake.axis(1000, 20.0)
    expected = shadeops.fractal(x=x[None, :], y=x[:, None], **bake.PARAMETERS)
    stored = da.from_zarr(str(tmp_path / "terrain.zarr"))
    assert stored.chunks == ((384, 384, 232),) * 2
    assert_same_bits(stored.compute(scheduler="sync"), expected)
    assert (read_png16(tmp_path / "terrain.png") == bake.scaled16(expected[::4, ::4])).all()
    assert not os.path.exists(tmp_path / "dask-worker-space")


def test_bad_options_are_refused_in_one_line(tmp_path):
    for options, words in [(["--size=0"], "--size: 0 is not a count"), (["--chunk=x"], "--chunk: invalid"),
                           ([], "the following arguments are required: store")]:
        refused = run(*options, cwd=tmp_path)
        assert refused.returncode == 2
        assert refused.stderr.count("\n") == 1 and words in refused.stderr, refused.stderr
