#!/usr/bin/env python3
"""What the Python module adds to the library's batch functions: ns per
sample of each function called from Python, both into fresh outputs and
with out= into outputs allocated once, and of the same C function called
directly (through ctypes, into those same outputs) on the same arrays, with
stb_perlin_noise3 over the same points as the yardstick.

Each function's Python and C calls alternate, repeated in one block, as a
loop over one function runs; --interleave goes round all functions instead,
so that each Python call's output lands in memory another function's larger
outputs left behind, which the allocator may have handed back to the
system: the first touch of those pages (the faults column) is then part of
the Python call. Each figure is the median of the repetitions.

    PYTHONPATH=build/bench/python python3 bench/python_overhead.py \\
        --library build/bench/lib/libshadeops.so --stb build/bench/bench/stb_perlin_batch.so --cpu 2
"""

import argparse
import ctypes
import os
import resource
import statistics
import time

import numpy as np

import shadeops


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--library", required=True, help="libshadeops.so")
    parser.add_argument("--stb", help="the stb_perlin_batch module, for the x stb column")
    parser.add_argument("--cpu", type=int, help="pin to this CPU")
    parser.add_argument("--log2n", type=int, default=20, help="2^K points per call (default 20)")
    parser.add_argument("--repeats", type=int, default=15, help="timed calls of each (default 15)")
    parser.add_argument("--interleave", action="store_true", help="go round all functions in each repetition")
    args = parser.parse_args()
    if args.cpu is not None:
        os.sched_setaffinity(0, {args.cpu})

    lib = ctypes.CDLL(args.library)
    n = 1 << args.log2n
    rng = np.random.default_rng(1)
    f = [rng.uniform(-100, 100, n).astype(np.float32) for _ in range(4)]
    d = [a.astype(np.float64) for a in f[:3]]
    out = [np.empty(n, np.float32) for _ in range(4)]
    f1, f2, ids = np.empty(n), np.empty(n), np.empty(n, np.uint32)

    def address(a):
        return None if a is None else ctypes.c_void_p(a.ctypes.data)

    def case(label, py_call, name, inputs, outputs, periods=(), first=(), c_args=None):
        """A function's Python calls, fresh and with out=, and its C call with
        the pointers made once; all three write into the same outputs. first:
        the C arguments before the inputs; c_args: all of them, for a form
        whose arguments are not laid out so."""
        fn = getattr(lib, name)
        pointers = [address(a) for a in (*inputs, *outputs)]
        if c_args is None:
            c_args = (*first, *pointers[:len(inputs)], *map(ctypes.c_int, periods), *pointers[len(inputs):],
                      ctypes.c_size_t(n))
        given = [a for a in outputs if a is not None]
        given = given[0] if len(given) == 1 else tuple(given)
        return label, py_call, lambda: py_call(out=given), lambda: fn(*c_args)

    cases = [
        *(case(f"noise{k}", lambda k=k, **kw: getattr(shadeops, f"noise{k}")(*f[:k], **kw), f"shadeops_noise{k}",
               f[:k], out[:1]) for k in range(1, 5)),
        case("pnoise3", lambda **kw: shadeops.pnoise3(*f[:3], (4, 5, 6), **kw), "shadeops_pnoise3", f[:3], out[:1],
             (4, 5, 6)),
        *(case(f"snoise{k}", lambda k=k, **kw: getattr(shadeops, f"snoise{k}")(*f[:k], **kw), f"shadeops_snoise{k}",
               f[:k], out[:1]) for k in range(1, 5)),
        case("worley F1", lambda **kw: shadeops.worley(*d, **kw), "shadeops_worley", d, [f1, None, None]),
        case("worley F1 F2 ids", lambda **kw: shadeops.worley(*d, f2=True, ids=True, **kw), "shadeops_worley", d,
             [f1, f2, ids]),
        case("srdnoise2", lambda **kw: shadeops.srdnoise2(*f[:3], **kw), "shadeops_srdnoise2", f[:3],
             [out[0], None, None]),
        case("srdnoise2 derivatives", lambda **kw: shadeops.srdnoise2(*f[:3], derivatives=True, **kw),
             "shadeops_srdnoise2", f[:3], out[:3]),
        case("srdnoise3", lambda **kw: shadeops.srdnoise3(*f, **kw), "shadeops_srdnoise3", f,
             [out[0], None, None, None]),
        case("srdnoise3 derivatives", lambda **kw: shadeops.srdnoise3(*f, derivatives=True, **kw),
             "shadeops_srdnoise3", f, out),
    ]
    # The fractal sums and the rows' forms over the same points, and over an
    # open grid of 2^K points (a row of x and a column of y, z one value)
    # beside the C grid form.
    class Params(ctypes.Structure):
        _fields_ = [("size", ctypes.c_size_t), ("kind", ctypes.c_int), ("noise", ctypes.c_int),
                    *[(name, ctypes.c_float) for name in ("octaves", "lacunarity", "gain", "offset", "amount")],
                    ("period", ctypes.c_int * 3)]

    fbm = Params(ctypes.sizeof(Params), 0, 0, 6, 2, 0.5, 1, 0.5)
    three = np.empty((n, 3), np.float32)
    gx = rng.uniform(-100, 100, 1 << (args.log2n // 2)).astype(np.float32)
    gy = rng.uniform(-100, 100, n // gx.size).astype(np.float32)
    gz = np.full(1, 0.5, np.float32)
    grid_args = (address(gx), ctypes.c_size_t(gx.size), address(gy), ctypes.c_size_t(gy.size), address(gz),
                 ctypes.c_size_t(1))
    cases += [
        case("fractal fbm 6 octaves", lambda **kw: shadeops.fractal("fbm", "improvednoise", *f[:3], octaves=6, **kw),
             "shadeops_fractal", f[:3], [None, None, out[0]], first=(ctypes.byref(fbm),)),
        case("improvednoise3", lambda **kw: shadeops.improvednoise(*f[:3], **kw), "shadeops_improvednoise3", f[:3],
             out[:1], (1,)),
        case("improvednoise3 3 channels", lambda **kw: shadeops.improvednoise(*f[:3], channels=3, **kw),
             "shadeops_improvednoise3", f[:3], [three], (3,)),
        case("cellularnoise", lambda **kw: shadeops.cellularnoise(*f[:3], **kw), "shadeops_cellularnoise", f[:3],
             out[:3]),
        case("grid fractal fbm 6 octaves",
             lambda **kw: shadeops.fractal("fbm", "improvednoise", gx[None, :], gy[:, None], 0.5, octaves=6,
                                           **{k: v.reshape(gy.size, gx.size) for k, v in kw.items()}),
             "shadeops_fractal_grid", [], [out[0]],
             c_args=(ctypes.byref(fbm), *grid_args, ctypes.c_float(0), None, address(out[0]))),
        case("grid noise3", lambda **kw: shadeops.noise3(gx[None, :], gy[:, None], 0.5,
                                                         **{k: v.reshape(gy.size, gx.size) for k, v in kw.items()}),
             "shadeops_noise3_grid", [], [out[0]], c_args=(*grid_args, address(out[0]))),
    ]
    stb = None
    if args.stb:
        stb_fn = ctypes.CDLL(args.stb).stb_perlin_batch
        stb_args = [ctypes.c_void_p(a.ctypes.data) for a in (*f[:3], out[3])]
        stb = lambda: stb_fn(*stb_args, ctypes.c_size_t(n))

    def timed(call, faults=None):
        before = resource.getrusage(resource.RUSAGE_SELF).ru_minflt
        start = time.perf_counter_ns()
        call()
        ns = (time.perf_counter_ns() - start) / n
        if faults is not None:
            faults.append(resource.getrusage(resource.RUSAGE_SELF).ru_minflt - before)
        return ns

    for _, py_call, py_out_call, c_call in cases:  # warm-up: page in the outputs, load the code
        py_call()
        py_out_call()
        assert c_call() == 0
    # Per function: Python ns, Python out= ns, C ns, and the faults of each Python call.
    times = {label: ([], [], [], [], []) for label, _, _, _ in cases}
    stb_times = []

    def measure(label, py_call, py_out_call, c_call):
        t = times[label]
        t[0].append(timed(py_call, t[3]))
        t[1].append(timed(py_out_call, t[4]))
        t[2].append(timed(c_call))
        if stb:
            stb_times.append(timed(stb))

    if args.interleave:
        for _ in range(args.repeats):
            for case_ in cases:
                measure(*case_)
    else:
        for case_ in cases:
            for _ in range(args.repeats):
                measure(*case_)

    stb_ns = statistics.median(stb_times) if stb else None
    print(f"2^{args.log2n} points per call, median of {args.repeats}"
          + (", round all functions" if args.interleave else ", one function at a time")
          + (f"; stb_perlin_noise3 {stb_ns:.2f} ns per point" if stb else ""))
    # faults: the page faults of a Python call, the first touch of output
    # memory that the allocator had handed back to the system.
    print(f"{'function':24} {'C ns':>8} {'Py ns':>8} {'out= ns':>8} {'C x stb':>8} {'Py x stb':>9} {'out= x stb':>10}"
          f" {'added':>7} {'out=':>7} {'faults':>6} {'out=':>5}")
    for label, (py_t, py_out_t, c_t, faults, out_faults) in times.items():
        py_ns, out_ns, c_ns = (statistics.median(t) for t in (py_t, py_out_t, c_t))
        ratio = (f"{c_ns / stb_ns:8.3f} {py_ns / stb_ns:9.3f} {out_ns / stb_ns:10.3f}" if stb
                 else f"{'':8} {'':9} {'':10}")
        print(f"{label:24} {c_ns:8.2f} {py_ns:8.2f} {out_ns:8.2f} {ratio} {100 * (py_ns / c_ns - 1):+6.1f}%"
              f" {100 * (out_ns / c_ns - 1):+6.1f}% {statistics.median(faults):6.0f} {statistics.median(out_faults):5.0f}")


if __name__ == "__main__":
    main()
