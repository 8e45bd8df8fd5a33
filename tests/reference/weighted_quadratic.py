#!/usr/bin/env python3
"""Reference figures of a weighted quadratic fit for tests/FitReport01Test.cpp, computed apart
from the program: exact rational arithmetic on the exact binary values of the table (fractions),
square roots and logarithms to 40 digits (decimal), and Student's quantile t0.975(4) from its
closed form for 4 degrees of freedom (W. T. Shaw, Sampling Student's T distribution, 2006):
a = 4u(1 - u), q = cos(arccos(sqrt(a)) / 3) / sqrt(a), t = 2 sqrt(q - 1) for u = 0.975."""
from decimal import Decimal, getcontext
from fractions import Fraction as F
import math

getcontext().prec = 40
xs = [0, 1, 2, 3, 4, 5, 6]
ys = [2.1, 2.9, 4.2, 6.1, 8.8, 12.3, 16.2]
n, p = len(xs), 3
w = [F(1, 2)] + [F(1)] * (n - 2) + [F(1, 2)]
phi = lambda x: [F(1), F(x), F(x) ** 2]
y = [F(v) for v in ys]

def solve(m, b):
    m = [row[:] + [bb] for row, bb in zip(m, b)]
    k = len(m)
    for i in range(k):
        piv = next(r for r in range(i, k) if m[r][i] != 0)
        m[i], m[piv] = m[piv], m[i]
        for r in range(k):
            if r != i and m[r][i] != 0:
                f = m[r][i] / m[i][i]
                m[r] = [a - f * c for a, c in zip(m[r], m[i])]
    return [m[i][k] / m[i][i] for i in range(k)]

ata = [[sum(w[i] * phi(xs[i])[a] * phi(xs[i])[b] for i in range(n)) for b in range(p)] for a in range(p)]
aty = [sum(w[i] * phi(xs[i])[a] * y[i] for i in range(n)) for a in range(p)]
c = solve(ata, aty)
inv = [solve(ata, [F(int(a == b)) for a in range(p)]) for b in range(p)]  # columns = rows (symmetric)
r = [y[i] - sum(c[k] * phi(xs[i])[k] for k in range(p)) for i in range(n)]
rss = sum(w[i] * r[i] ** 2 for i in range(n))
mean = sum(w[i] * y[i] for i in range(n)) / sum(w)
tss = sum(w[i] * (y[i] - mean) ** 2 for i in range(n))
D = lambda q: Decimal(q.numerator) / Decimal(q.denominator)
s2 = rss / (n - p)
s = D(s2).sqrt()

a = 4 * 0.975 * 0.025
t = Decimal(2 * math.sqrt(math.cos(math.acos(math.sqrt(a)) / 3) / math.sqrt(a) - 1))
print("coefficients", [f"{D(v):.17g}" for v in c])
print("standard errors", [f"{(D(s2 * inv[k][k])).sqrt():.17g}" for k in range(p)])
print("intervals", [(f"{D(c[k]) - t * D(s2 * inv[k][k]).sqrt():.17g}",
                     f"{D(c[k]) + t * D(s2 * inv[k][k]).sqrt():.17g}") for k in range(p)])
print("correlation 01 02 12", [f"{D(inv[a][b]) / (D(inv[a][a]) * D(inv[b][b])).sqrt():.17g}"
                               for a, b in ((0, 1), (0, 2), (1, 2))])
print("rss", f"{D(rss):.17g}", "tss", f"{D(tss):.17g}", "s", f"{s:.17g}", "t", f"{t:.17g}")
r2 = 1 - rss / tss
print("r2", f"{D(r2):.17g}", "adjusted", f"{D(1 - (1 - r2) * (n - 1) / (n - p)):.17g}")
ln = D(rss / n).ln()
print("aic", f"{n * ln + 2 * p:.17g}", "bic", f"{n * ln + p * Decimal(n).ln():.17g}")
for x in (0.5, 3, 7):
    q = sum(phi(x)[a] * inv[a][b] * phi(x)[b] for a in range(p) for b in range(p))
    print("bands at", x, f"{t * s * D(q).sqrt():.17g}", f"{t * s * D(1 + q).sqrt():.17g}")
h = [w[i] * sum(phi(xs[i])[a] * inv[a][b] * phi(xs[i])[b] for a in range(p) for b in range(p))
     for i in range(n)]
loo = sum(w[i] * (r[i] / (1 - h[i])) ** 2 for i in range(n))
print("loo rms", f"{D(loo / n).sqrt():.17g}", "rms", f"{D(rss / n).sqrt():.17g}")
