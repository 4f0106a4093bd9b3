#!/usr/bin/env python3
"""How the terrain bake of examples/bake_terrain.py scales over local Dask
worker processes, and what the Dask layer costs per chunk.

Scaling: the example's bake, 6-octave fbm heights written to a Zarr store,
timed on local clusters of each worker count (one thread each), beside the
first count's time, with the CPU seconds the workers spent (which other
jobs on the same cores lengthen far less than the wall time). Layer cost:
a grid held in the worker's memory (persist) on one worker, beside the bare
grid calls of its chunks one after another in that worker's process, their
results held too; both the median of --repeats. Holding the results matters:
Dask's workers run with MALLOC_TRIM_THRESHOLD_=65536, so each fresh chunk
of output is memory new to the process, whose first touch costs page faults
that a loop reusing one output would not pay. stb_perlin_noise3 over
2^20 points, timed in this process between the runs, is the yardstick.
Run it pinned to the cores it may use, one per worker of the largest count:

    PYTHONPATH=build/bench/python taskset -c 8-11 python3 bench/dask_scaling.py \\
        --stb build/bench/bench/libstb_perlin_batch.so
"""

import argparse
import ctypes
import os
import shutil
import statistics
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "examples"))
import bake_terrain  # noqa: E402  (the example itself, with its cluster and its grid)
import distributed  # noqa: E402

from bake_terrain import shadeops  # noqa: E402
import shadeops.dask  # noqa: E402


def stb_ns(library):
    """stb_perlin_noise3's ns per point over 2^20 points, median of 5."""
    n = 1 << 20
    rng = np.random.default_rng(1)
    x, y, z = (rng.uniform(-100, 100, n).astype(np.float32) for _ in range(3))
    out = np.empty(n, np.float32)
    fn = ctypes.CDLL(library).stb_perlin_batch
    pointers = [ctypes.c_void_p(a.ctypes.data) for a in (x, y, z, out)]
    times = []
    for _ in range(5):
        start = time.perf_counter_ns()
        fn(*pointers, ctypes.c_size_t(n))
        times.append((time.perf_counter_ns() - start) / n)
    return statistics.median(times)


def settle(client):
    """Waits until the scheduler has forgotten every task, so that a repeat
    of the same graph computes it again instead of finding it held."""
    while client.run_on_scheduler(lambda dask_scheduler: len(dask_scheduler.tasks)):
        time.sleep(0.01)


def worker_cpu(client):
    """The CPU seconds the workers' processes have spent."""
    return sum(client.run(lambda: sum(os.times()[:2])).values())


def median_seconds(call, repeats, before=lambda: None):
    times = []
    for _ in range(repeats):
        before()
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--size", type=int, default=16384, help="samples along each side of the bake (16384)")
    parser.add_argument("--chunk", type=int, default=2048, help="samples along each side of a chunk (2048: 2^22)")
    parser.add_argument("--workers", default="1,2,4", help="worker counts (1,2,4)")
    parser.add_argument("--layer-chunks", type=int, default=16, help="chunks of the layer-cost grid (16)")
    parser.add_argument("--repeats", type=int, default=3, help="timed runs of each (3)")
    parser.add_argument("--stb", help="the stb_perlin_batch module, for the x stb figures")
    args = parser.parse_args()
    cores = sorted(os.sched_getaffinity(0))
    print(f"cores {cores}; bake {args.size} x {args.size} in chunks of {args.chunk} x {args.chunk} "
          f"({(args.size // args.chunk) ** 2} chunks), {bake_terrain.PARAMETERS}")
    stb = [stb_ns(args.stb)] if args.stb else []

    x = bake_terrain.axis(args.size, 64.0)
    samples = args.chunk * args.chunk
    # The layer-cost grid, and its chunks' bare calls: tiles of the grid form.
    side = args.chunk * int(args.layer_chunks ** 0.5)
    tiles = [x[i:i + args.chunk] for i in range(0, side, args.chunk)]

    def bare_calls():
        held = [shadeops.fractal(x=tx[None, :], y=ty[:, None], **bake_terrain.PARAMETERS)
                for ty in tiles for tx in tiles]
        return len(held)

    here = median_seconds(bare_calls, args.repeats) / len(tiles) ** 2
    print(f"bare call of a chunk here: {here * 1e3:.1f} ms, {here / samples * 1e9:.2f} ns per sample")

    scratch = tempfile.mkdtemp(prefix="dask_scaling.")
    baked = {}
    cpu_seconds = {}
    per_chunk = in_worker = None
    try:
        for workers in (int(w) for w in args.workers.split(",")):
            with shadeops.dask.local_client(workers) as client:
                client.wait_for_workers(workers)
                store = os.path.join(scratch, "terrain.zarr")
                bake_terrain.bake(client, store, args.chunk, args.chunk, 64.0, progress=False)  # warm-up
                cpu = []

                def timed_bake():
                    before = worker_cpu(client)
                    bake_terrain.bake(client, store, args.size, args.chunk, 64.0, progress=False)
                    cpu.append(worker_cpu(client) - before)

                baked[workers] = median_seconds(timed_bake, args.repeats, lambda: settle(client))
                cpu_seconds[workers] = statistics.median(cpu)
                if workers == 1:
                    lazy = bake_terrain.heights(x[:side], x[:side], args.chunk)

                    def held():
                        distributed.wait(client.persist(lazy))

                    per_chunk = median_seconds(held, args.repeats, lambda: settle(client)) / lazy.npartitions
                    in_worker = statistics.median(
                        next(iter(client.run(lambda: median_seconds(bare_calls, 1)).values()))
                        for _ in range(args.repeats)) / len(tiles) ** 2
            if args.stb:
                stb.append(stb_ns(args.stb))
    finally:
        shutil.rmtree(scratch)

    stb_median = statistics.median(stb) if stb else None
    total = args.size * args.size
    first = min(baked)
    print(f"\n{'workers':>7} {'seconds':>8} {'speed-up':>8} {'Msamples/s':>10} {'per worker':>10} "
          f"{'worker CPU s':>12} {'CPU ns/sample':>13}" + (f" {'x stb':>6}" if stb else ""))
    for workers, seconds in baked.items():
        rate = total / seconds
        cpu_ns = cpu_seconds[workers] / total * 1e9
        line = (f"{workers:7d} {seconds:8.2f} {baked[first] / seconds:8.2f} {rate / 1e6:10.1f} "
                f"{rate / workers / 1e6:10.1f} {cpu_seconds[workers]:12.1f} {cpu_ns:13.2f}")
        if stb:
            line += f" {cpu_ns / stb_median:6.2f}"
        print(line)
    if per_chunk is not None:
        print(f"\nlayer cost per chunk of {samples} samples on 1 worker: {per_chunk * 1e3:.1f} ms held in memory, "
              f"against {in_worker * 1e3:.1f} ms for its bare call in the worker, results held too: "
              f"{100 * (per_chunk / in_worker - 1):+.1f}%")
    if stb:
        print(f"bare call here {here / samples * 1e9 / stb_median:.2f} x stb per sample; "
              f"stb_perlin_noise3 {stb_median:.2f} ns per point (median of {len(stb)} runs)")


if __name__ == "__main__":
    main()
