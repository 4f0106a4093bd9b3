"""Sixteen Python threads calling every function of the module at once, the
interpreter's lock released while the library works: each result, whether
returned or written into the thread's own out= arrays, is the result of one
thread calling alone."""

import threading

import numpy as np

import shadeops

THREADS = 16
ROUNDS = 3
# Whole vector groups and a remainder.
N = (1 << 16) + 5


def _inputs():
    rng = np.random.default_rng(27)
    return [rng.uniform(-300, 300, N).astype(np.float32) for _ in range(4)]


X, Y, Z, W = _inputs()
CX, CY, CZ = (a.astype(np.float64) for a in (X, Y, Z))
WIDTH = (np.arange(N, dtype=np.float32) % 17 + 1) / 256

# Every function of the module by name, called with or without out=.
JOBS = {
    "noise1": lambda out=None: shadeops.noise1(X, out=out),
    "noise2": lambda out=None: shadeops.noise2(X, Y, out=out),
    "noise3": lambda out=None: shadeops.noise3(X, Y, Z, out=out),
    "noise4": lambda out=None: shadeops.noise4(X, Y, Z, W, out=out),
    "pnoise1": lambda out=None: shadeops.pnoise1(X, 5, out=out),
    "pnoise2": lambda out=None: shadeops.pnoise2(X, Y, (5, 7), out=out),
    "pnoise3": lambda out=None: shadeops.pnoise3(X, Y, Z, (5, 7, 3), out=out),
    "pnoise4": lambda out=None: shadeops.pnoise4(X, Y, Z, W, (5, 7, 3, 4), out=out),
    "snoise1": lambda out=None: shadeops.snoise1(X, out=out),
    "snoise2": lambda out=None: shadeops.snoise2(X, Y, out=out),
    "snoise3": lambda out=None: shadeops.snoise3(X, Y, Z, out=out),
    "snoise4": lambda out=None: shadeops.snoise4(X, Y, Z, W, out=out),
    "worley": lambda out=None: shadeops.worley(CX, CY, CZ, f2=True, ids=True, out=out),
    "srdnoise2": lambda out=None: shadeops.srdnoise2(X, Y, W, derivatives=True, out=out),
    "srdnoise3": lambda out=None: shadeops.srdnoise3(X, Y, Z, W, derivatives=True, out=out),
    "improvednoise": lambda out=None: shadeops.improvednoise(X, Y, Z, channels=3, out=out),
    "simplexnoise": lambda out=None: shadeops.simplexnoise(X, Y, Z, W, out=out),
    "cellularnoise": lambda out=None: shadeops.cellularnoise(X, Y, Z, out=out),
    "fractal ridged simplexnoise": lambda out=None: shadeops.fractal(
        "ridged", "simplexnoise", X, Y, Z, width=WIDTH, out=out),
    "fractal turbulence srdnoise": lambda out=None: shadeops.fractal(
        "turbulence", "srdnoise", X, Y, Z, angle=W, out=out),
    "fractal edges cellularnoise": lambda out=None: shadeops.fractal("edges", "cellularnoise", X, Y, Z, out=out),
    "fractal fbm improvednoise periodic": lambda out=None: shadeops.fractal(
        "fbm", "improvednoise", X, Y, Z, period=(3, 4, 5), out=out),
}


def _as_tuple(result):
    return result if isinstance(result, tuple) else (result,)


def test_sixteen_threads_calling_every_function_get_the_results_of_one_thread():
    names = list(JOBS)
    expected = {name: _as_tuple(JOBS[name]()) for name in names}
    start = threading.Barrier(THREADS)
    failures = []

    def run(t):
        # Each thread its own order, so that different functions run at once,
        # and every other call into arrays of its own.
        start.wait()
        for k in range(ROUNDS * len(names)):
            name = names[(t + k) % len(names)]
            if k % 2:
                out = tuple(np.empty_like(a) for a in expected[name])
                got = _as_tuple(JOBS[name](out if len(out) > 1 else out[0]))
                if any(g is not o for g, o in zip(got, out)):
                    failures.append(f"thread {t}: {name} did not return its out= arrays")
            else:
                got = _as_tuple(JOBS[name]())
            for g, e in zip(got, expected[name]):
                if g.dtype != e.dtype or g.tobytes() != e.tobytes():
                    failures.append(f"thread {t}: {name} differs from one thread's result")

    threads = [threading.Thread(target=run, args=(t,)) for t in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
