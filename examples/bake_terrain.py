#!/usr/bin/env python3
"""Bakes a terrain heightmap on a Dask cluster: 6 octaves of fbm over
improvednoise, SIZE x SIZE float32 heights written chunk by chunk to a Zarr
store, with a downsampled 16-bit PNG preview beside it.

    PYTHONPATH=build/release/python python3 examples/bake_terrain.py terrain.zarr --size=16384

It runs on the cluster whose scheduler is --scheduler=ADDRESS (for example
tcp://10.0.0.5:8786, started with `dask scheduler` and `dask worker`, every
worker able to import shadeops), or else on a local cluster of --workers
processes that listens on 127.0.0.1 only, without a dashboard. Each chunk is
a tile of the library's grid form, so the store's bits do not depend on the
chunking or on the machines.
"""

import argparse
import math
import os
import sys
import time

from heightmap import scaled16, shadeops, write_png16  # the module found as heightmap.py finds it

try:
    import dask.array as da
    import distributed
    import shadeops.dask
except ImportError as error:
    sys.exit(f"bake_terrain.py: {error}")

import numpy as np

PARAMETERS = {"kind": "fbm", "noise": "improvednoise", "octaves": 6}


class Parser(argparse.ArgumentParser):
    def error(self, message):
        sys.stderr.write(f"bake_terrain.py: {message}\n")
        sys.exit(2)


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"{text} is not a count of at least 1")
    return value


def arguments(argv):
    parser = Parser(description=__doc__.split("\n\n")[0])
    parser.add_argument("store", help="the Zarr store to write (replaced if it exists)")
    parser.add_argument("--size", type=positive, default=8192, help="samples along each side (default 8192)")
    parser.add_argument("--chunk", type=positive, default=2048, help="samples along each side of a chunk (default 2048)")
    parser.add_argument("--extent", type=float, default=64.0, help="noise units along each side (default 64)")
    parser.add_argument("--preview", help="the PNG preview (default: the store's name with .png)")
    parser.add_argument("--preview-size", type=positive, default=1024,
                        help="at most this many pixels along each side of the preview (default 1024)")
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler (default: a local cluster)")
    parser.add_argument("--workers", type=positive, help="local worker processes (default: one per usable core)")
    return parser.parse_args(argv)


def axis(size, extent):
    """The sample positions along one side: size steps over [0, extent)."""
    return (np.arange(size, dtype=np.float64) * (extent / size)).astype(np.float32)


def heights(x, y, chunk):
    return shadeops.dask.grid(shadeops.fractal, x, y, chunks=(chunk, chunk), **PARAMETERS)


def bake(client, store, size, chunk, extent, progress=True):
    """Writes the heightmap to the Zarr store; the seconds it took."""
    x = axis(size, extent)
    lazy = heights(x, x, chunk)
    start = time.perf_counter()
    written = client.compute(lazy.to_zarr(store, overwrite=True, compute=False))
    if progress:
        distributed.progress(written)
    written.result()
    return time.perf_counter() - start


def preview(client, size, extent, pixels):
    """Every step-th sample of the heightmap, in 16 bits: the same bits as
    the store's samples at those places, computed on their own."""
    step = math.ceil(size / pixels)
    x = axis(size, extent)[::step]
    return scaled16(client.compute(heights(x, x, 1024), sync=True))


def main(argv=None):
    args = arguments(argv)
    png = args.preview or os.path.splitext(args.store.rstrip("/"))[0] + ".png"
    try:
        client = (distributed.Client(args.scheduler, timeout=10) if args.scheduler
                  else shadeops.dask.local_client(args.workers or len(os.sched_getaffinity(0))))
    except (OSError, ValueError, TimeoutError) as error:
        sys.stderr.write(f"bake_terrain.py: no cluster at {args.scheduler}: {error}\n")
        return 2
    with client:
        workers = len(client.scheduler_info()["workers"])
        seconds = bake(client, args.store, args.size, args.chunk, args.extent)
        write_png16(png, preview(client, args.size, args.extent, args.preview_size))
    samples = args.size * args.size
    print(f"\n{args.store}: {args.size} x {args.size} float32 heights in chunks of {args.chunk} x {args.chunk}, "
          f"{seconds:.1f} s on {workers} workers ({samples / seconds / 1e6:.1f} million samples/s); preview {png}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
