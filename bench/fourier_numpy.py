#!/usr/bin/python3
"""The work of a Fourier run done by numpy in doubles, for comparison with tablix_bench's
BM_FourierWholeRun: the coefficients of terms 0..n by the trapezoid sums over an uneven table,
the series at every point and at the 4 * points + 1 nodes of the series area, and 200 samples
of the curve. Prints the seconds each part takes, and the processor time of all threads.

Usage: fourier_numpy.py [points terms] ...   (default: 16384 500 and 65535 1000)
"""

import sys
import time

import numpy as np

# Terms or abscissas handled at once: bounds the size of the intermediate matrices.
CHUNK = 64


def make_table(count, start, end, seed=12345):
    """An uneven sorted table on [start, end]: a wave with noise, like the benchmark's."""
    rng = np.random.default_rng(seed)
    gaps = 0.5 + rng.random(count - 1)
    x = start + np.concatenate(([0.0], np.cumsum(gaps))) / gaps.sum() * (end - start)
    x[-1] = end
    y = np.sin(3 * x) + 0.2 * rng.random(count)
    return x, y


def coefficients(x, y, terms):
    period = x[-1] - x[0]
    w = 2 * np.pi / period
    h = np.diff(x)
    a = np.zeros(terms + 1)
    b = np.zeros(terms + 1)
    b[0] = np.sum((y[:-1] + y[1:]) * h / 2) / period
    for first in range(1, terms + 1, CHUNK):
        k = np.arange(first, min(first + CHUNK, terms + 1))
        angle = np.outer(k * w, x)
        fs = np.sin(angle) * y
        fc = np.cos(angle) * y
        a[k] = 2 * np.sum((fs[:, :-1] + fs[:, 1:]) * h / 2, axis=1) / period
        b[k] = 2 * np.sum((fc[:, :-1] + fc[:, 1:]) * h / 2, axis=1) / period
    return w, a, b


def series(w, a, b, xs):
    k = np.arange(1, len(a))
    values = np.empty(len(xs))
    for first in range(0, len(xs), CHUNK * 16):
        chunk = xs[first:first + CHUNK * 16]
        angle = np.outer(chunk, k * w)
        values[first:first + len(chunk)] = b[0] + np.sin(angle) @ a[1:] + np.cos(angle) @ b[1:]
    return values


def run(points, terms):
    x, y = make_table(points, -2.0, 7.0)
    cpu = time.process_time()
    start = time.perf_counter()
    w, a, b = coefficients(x, y, terms)
    middle = time.perf_counter()
    steps = 4 * points
    nodes = x[-1] + np.arange(steps + 1) * ((x[0] - x[-1]) / steps)
    curve = x[0] + np.arange(200) * ((x[-1] - x[0]) / 200)
    at_points = series(w, a, b, x)
    at_nodes = series(w, a, b, nodes)
    sampled = series(w, a, b, curve)
    end = time.perf_counter()
    cpu = time.process_time() - cpu
    assert np.isfinite(at_points).all() and np.isfinite(at_nodes).all() and np.isfinite(sampled).all()
    print(f"{points} points x {terms} terms: coefficients {middle - start:.2f} s, "
          f"series {end - middle:.2f} s, whole {end - start:.2f} s (processor time {cpu:.2f} s)")


def main():
    args = [int(a) for a in sys.argv[1:]] or [16384, 500, 65535, 1000]
    for points, terms in zip(args[0::2], args[1::2]):
        run(points, terms)


if __name__ == "__main__":
    main()
