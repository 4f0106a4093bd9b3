"""shadeops.dask on a local distributed cluster of worker processes: lazy
grids and block-wise functions give the eager results bit for bit however
the work is cut, through a Zarr store too and with a worker killed while it
computes; bad input is refused before anything runs."""

import os
import signal
import subprocess
import sys
import time

import dask.array as da
import distributed
import numpy as np
import psutil
import pytest

import shadeops
import shadeops.dask as sd
from conftest import assert_same_bits


@pytest.fixture(scope="module")
def client():
    with sd.local_client(3) as c:
        yield c


def test_the_cluster_listens_on_127_0_0_1_only(client):
    # The scheduler and the nannies run in this process, the workers in their own.
    processes = [psutil.Process(), *(psutil.Process(pid) for pid in client.run(os.getpid).values())]
    listening = [c.laddr for p in processes for c in p.connections("inet") if c.status == psutil.CONN_LISTEN]
    assert len(listening) >= 2 * len(processes)  # a port and an HTTP server each
    assert {address.ip for address in listening} == {"127.0.0.1"}


def axis(n, low, high):
    return np.linspace(low, high, n, endpoint=False, dtype=np.float32)


def as_tuple(result):
    return result if isinstance(result, tuple) else (result,)


FBM = {"kind": "fbm", "noise": "improvednoise", "z": 0.5, "octaves": 4.5}


@pytest.fixture(scope="module")
def terrain():
    """A 4096 x 4096 fbm grid, with the eager call's result."""
    x, y = axis(4096, -37.0, 91.0), axis(4096, -5.5, 60.5)
    return x, y, shadeops.fractal(x=x[None, :], y=y[:, None], **FBM)


@pytest.mark.parametrize("chunks", [(1024, 1024), (1000, 700), ((100, 3000, 996), -1)], ids=str)
def test_an_fbm_grid_equals_the_eager_result_however_it_is_chunked(client, terrain, chunks):
    x, y, eager = terrain
    lazy = sd.grid(shadeops.fractal, x, y, chunks=chunks, **FBM)
    assert lazy.shape == eager.shape and lazy.dtype == np.float32
    assert lazy.numblocks == tuple(len(c) for c in da.core.normalize_chunks(chunks, eager.shape))
    assert_same_bits(lazy.compute(), eager)


@pytest.fixture(scope="module")
def cells():
    x, y, z = axis(256, -3.0, 29.0), axis(256, 100.0, 132.0), axis(256, -70.0, -38.0)
    return (x, y, z), shadeops.cellularnoise(x[None, None, :], y[None, :, None], z[:, None, None])


@pytest.mark.parametrize("chunks", [(128, 128, 128), (100, 256, 50), ((200, 56), 64, -1)], ids=str)
def test_a_cellular_grid_equals_the_eager_result_however_it_is_chunked(client, cells, chunks):
    axes, eager = cells
    lazy = sd.grid(shadeops.cellularnoise, *axes, chunks=chunks)
    assert type(lazy) is tuple and len(lazy) == 3
    for part, whole in zip(client.compute(lazy, sync=True), eager):
        assert_same_bits(part, whole)


def test_a_zarr_store_reads_back_equal(client, tmp_path):
    x, y = axis(1536, 0.0, 12.0), axis(1024, 0.0, 8.0)
    lazy = sd.grid(sd.fractal, x, y, chunks=(256, 512), kind="ridged", noise="simplexnoise", octaves=5)
    lazy.to_zarr(str(tmp_path / "heights.zarr"))
    stored = da.from_zarr(str(tmp_path / "heights.zarr"))
    assert stored.chunks == lazy.chunks
    assert_same_bits(stored.compute(), shadeops.fractal("ridged", "simplexnoise", x[None, :], y[:, None], octaves=5))


# (function, positional coordinates, keywords)
EVERY_FUNCTION = [
    *[(f"{kind}{d}", d, {}) for kind in ("noise", "snoise") for d in range(1, 5)],
    *[(f"pnoise{d}", d, {"period": 3}) for d in range(1, 5)],
    ("worley", 3, {"f2": True, "ids": True}), ("srdnoise2", 2, {"angle": 0.5}),
    ("srdnoise3", 3, {"angle": 1.5, "derivatives": True}),
    ("improvednoise", 3, {"channels": 3}), ("simplexnoise", 2, {}), ("cellularnoise", 2, {}),
    ("fractal", 3, {"kind": "warp", "noise": "improvednoise", "width": 0.02}),
]


@pytest.mark.parametrize("name, count, flags", EVERY_FUNCTION, ids=[f[0] for f in EVERY_FUNCTION])
def test_every_function_works_block_by_block_on_misaligned_chunks(client, name, count, flags):
    rng = np.random.default_rng(len(name) + count)
    # A column, a row and full arrays, each chunked its own way.
    shapes = [(60, 1), (1, 50), (60, 50), (60, 50)][:count]
    values = [rng.uniform(-20, 20, s).astype(np.float32) for s in shapes]
    lazy_inputs = [da.from_array(v, chunks=c) for v, c in zip(values, [(7, 1), (1, 9), (16, 25), (30, 25)])]
    eager = as_tuple(getattr(shadeops, name)(**dict(zip("xyzw", values)), **flags))
    lazy = as_tuple(getattr(sd, name)(**dict(zip("xyzw", lazy_inputs)), **flags))
    assert len(lazy) == len(eager)
    assert all(isinstance(part, da.Array) for part in lazy)
    for part, whole in zip(client.compute(lazy, sync=True), eager):
        assert_same_bits(part, whole)


def test_shadeops_dask_has_every_function_and_the_test_above_every_one():
    functions = set(shadeops.__all__) - {"results_version"}
    assert {f[0] for f in EVERY_FUNCTION} == functions
    assert set(sd.__all__) == functions | {"grid", "local_client", "results_version"}


def test_aligned_inputs_are_not_rechunked(client):
    x = da.from_array(axis(64, 0, 8)[None, :], chunks=(1, 16))
    y = da.from_array(axis(48, 0, 6)[:, None], chunks=(12, 1))
    lazy = sd.pnoise2(x, y, (3, 5))
    assert lazy.chunks == ((12,) * 4, (16,) * 4)
    assert not [name for name in lazy.dask.layers if name.startswith("rechunk")]


@pytest.mark.parametrize("chunks", [0, -2, (0, 64), (64, 0), {0: 0}, ((32, 0, 32), 64), ((32, -32, 64), 64)],
                         ids=str)
def test_a_chunk_size_of_0_or_below_is_refused(chunks):
    with pytest.raises(ValueError, match="chunk size"):
        sd.grid(shadeops.noise2, axis(64, 0, 1), axis(64, 0, 1), chunks=chunks)


def test_refusals_come_before_anything_runs():
    huge = np.zeros(2**16, np.float32)  # 2**64 elements
    with pytest.raises(ValueError, match="more than an array can index"):
        sd.grid(shadeops.noise4, huge, huge, huge, huge, chunks=1024)
    with pytest.raises(ValueError, match="kind 'billow'"):
        sd.grid(shadeops.fractal, huge, huge, kind="billow", noise="srdnoise", chunks=1024)
    with pytest.raises(ValueError, match="1-D"):
        sd.grid(shadeops.noise2, np.zeros((2, 2)), huge, chunks=16)
    for call in (lambda: sd.grid(shadeops.noise2, huge, huge, chunks=1024, out=np.zeros(1)),
                 lambda: sd.noise1(da.zeros(4), out=None),
                 lambda: sd.grid(shadeops.noise2, huge, huge, x=huge, chunks=1024),
                 lambda: sd.grid(shadeops.noise3, huge, huge, chunks=1024),  # no z
                 lambda: sd.worley(1, 2, 3, True, False, 4)):
        with pytest.raises(TypeError):
            call()


def test_a_worker_killed_while_computing_changes_nothing(client):
    x, y = axis(2048, 0.0, 48.0), axis(2048, 0.0, 48.0)
    flags = {"kind": "edges", "noise": "cellularnoise", "octaves": 2}
    lazy = sd.grid(shadeops.fractal, x, y, chunks=(256, 256), **flags)
    pids = client.run(os.getpid)
    persisted = client.persist(lazy)
    futures = distributed.futures_of(persisted)
    while not any(f.done() for f in futures):
        time.sleep(0.002)
    # The worker busiest now, whose finished chunks are lost with it.
    busy = max(client.processing().items(), key=lambda item: len(item[1]))[0]
    assert not all(f.done() for f in futures), "the computation ended before a worker could be killed"
    os.kill(pids[busy], signal.SIGKILL)
    assert_same_bits(persisted.compute(), shadeops.fractal(x=x[None, :], y=y[:, None], **flags))


def test_without_dask_the_import_error_names_the_packages():
    script = "import sys; sys.modules['dask'] = None\ntry:\n import shadeops.dask\nexcept ImportError as e:\n print(e)"
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    for package in ("python3-dask", "python3-distributed", "python3-zarr"):
        assert package in run.stdout
