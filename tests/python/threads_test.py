"""Several Python threads compute at once: the module releases the
interpreter's lock while the library works."""

import sys
import threading
import time

import numpy as np
import pytest

import shadeops

M = 1 << 21


def test_four_threads_on_large_arrays_get_the_results_of_one_thread():
    rng = np.random.default_rng(7)
    x, y, z, w = (rng.uniform(-500, 500, M).astype(np.float32) for _ in range(4))
    jobs = [
        lambda: shadeops.noise4(x, y, z, w),
        lambda: shadeops.snoise3(x, y, z),
        lambda: shadeops.worley(x, y, z, f2=True, ids=True),
        lambda: shadeops.srdnoise3(x, y, z, w, derivatives=True),
        lambda: shadeops.fractal("ridged", "simplexnoise", x, y, z, octaves=3),
        lambda: shadeops.cellularnoise(x, y),
        lambda: shadeops.improvednoise(x[None, :1024], y[:1024, None], z[:4, None, None], channels=3),
    ]
    expected = [job() for job in jobs]
    got = [None] * len(jobs)

    def run(i):
        got[i] = jobs[i]()

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for actual, wanted in zip(got, expected):
        for a, b in zip(actual if isinstance(actual, tuple) else (actual,),
                        wanted if isinstance(wanted, tuple) else (wanted,)):
            np.testing.assert_array_equal(a, b)


X = np.linspace(-300, 300, 4 * M, dtype=np.float32)


@pytest.mark.parametrize("call", [lambda: shadeops.noise4(X, X, X, X),
                                  lambda: shadeops.fractal("fbm", "improvednoise", X[None, :2048], X[:2048, None])],
                         ids=["dense", "open grid"])
def test_other_threads_run_python_while_the_library_computes(call):
    # With a switch interval far longer than the test, a thread gives up the
    # lock only where it waits, or where the module releases it: the
    # counting thread can count during the call only if the module does.
    ticks = [0]
    stop = threading.Event()

    def count():
        while not stop.is_set():
            ticks[0] += 1
            time.sleep(0.0005)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    counter = threading.Thread(target=count)
    try:
        counter.start()
        before = ticks[0]
        call()
        during = ticks[0] - before
    finally:
        stop.set()
        counter.join()
        sys.setswitchinterval(interval)
    assert during > 0
