#!/usr/bin/python3
"""The early-reflection editors' hyper view, computed with numpy from its formulas alone, as the
expectation file its test reads (hyper_view.expected; run with no arguments to rewrite it, with
--check to compare).

Handle from a point of the square of side S at (left, top): cx = px - left and cy = py - top, each
held to 0..S - 1; X = cx * 16383 / (S - 1) - 8192, Y = (S - cy - 1) * 16383 / (S - 1) - 8192
(integers, quotients of non-negative numbers).
Release of (X, Y): azimuth = atan2(X, Y) - pi / 40; r = sqrt(X^2 + Y^2) in single precision; r
above 6963.2 or below 1228.8 becomes that bound (single precision) and the handle
(trunc(sin(azimuth) r), trunc(cos(azimuth) r)); l = (X / 8192) / sin(azimuth) when |X| > 4096, else
(Y / 8192) / cos(azimuth); elevation = asin(((l - 0.5) 2 - 0.15) / 0.85, held to -1..1) - 0.0138...
Tick: elevation += 0.013839615214051953, azimuth += 0.07853981633974483; q = (sin(elevation) 0.85 +
0.15) 0.5 + 0.5; X = trunc(sin(azimuth) q 8192), Y = trunc(q cos(azimuth) 8192).
Model and projection as the view's description gives them; a tap's angle is 180 - degrees(pan) for
a pan above 0, else 180 + degrees(|pan|), degrees the value itself or Sunstone's angle table.

Lines:  H px py left top side X Y
        L X Y X' Y' azimuth elevation
        S elevation azimuth elevation' azimuth' X Y
        V pattern tap level delay pan              the tap values of a pattern (unnamed taps: Off)
        M pattern table X Y side segment ax ay az bx by bz     table 0: the pan itself, 1: the angle table
        P X Y side px py pz sx sy
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, "hyper_view.expected")
E_STEP, A_STEP = 0.013839615214051953, 0.07853981633974483


def trunc_div(a, b):
    return a // b   # non-negative here


def handle_from_point(px, py, left, top, side):
    cx = min(max(px - left, 0), side - 1)
    cy = min(max(py - top, 0), side - 1)
    return cx * 16383 // (side - 1) - 8192, (side - cy - 1) * 16383 // (side - 1) - 8192


def release(x, y):
    az = np.arctan2(float(x), float(y)) - np.pi / 40
    r = np.sqrt(np.float32(x) * np.float32(x) + np.float32(y) * np.float32(y), dtype=np.float32)
    if r > 6963.2 or r < 1228.8:
        r = np.float32(6963.2 if r > 6963.2 else 1228.8)
        x, y = int(np.trunc(np.sin(az) * np.float64(r))), int(np.trunc(np.cos(az) * np.float64(r)))
    l = (x / 8192.0) / np.sin(az) if abs(x) > 4096 else (y / 8192.0) / np.cos(az)
    s = ((l - 0.5) * 2 - 0.15) / 0.85
    s = min(max(s, -1.0), 1.0)
    return x, y, az, np.arcsin(s) - E_STEP


def step(elevation, azimuth):
    e, a = elevation + E_STEP, azimuth + A_STEP
    q = (np.sin(e) * 0.85 + 0.15) * 0.5 + 0.5
    return e, a, int(np.trunc(np.sin(a) * q * 8192)), int(np.trunc(q * np.cos(a) * 8192))


def delay_ms(v):
    return 0.02 * v if v < 2000 else 0.00504444096428198 * np.exp(0.00351419509755121 * v) + 34.3087964047595


def angle_table():
    return list(range(0, 31)) + list(range(32, 61, 2)) + list(range(65, 121, 5)) + list(range(130, 181, 10))


def model(taps, table, x, y, side):
    level = {k: taps.get(k, (-61, 0, 0))[0] for k in range(24)}
    active = {k: level[k] > -61 for k in range(24)}
    delay = {k: taps[k][1] if active[k] and k in taps else 0 for k in range(24)}
    pan = {k: taps[k][2] if active[k] and k in taps else 0 for k in range(24)}
    longest = max([1] + [delay[k] for k in range(24) if active[k]])
    mmax = delay_ms(longest)
    hx, hy = x / 8192.0, y / 8192.0
    if hx * hx + hy * hy > 1:
        n = np.sqrt(hx * hx + hy * hy)
        hx, hy = hx / n, hy / n
    half = side // 2
    segments = [((0.0, 0.0, 0.0), (hx * half, -(hy * half), 1.0))]
    degrees = angle_table() if table else list(range(64))
    for k in range(24):
        z = (mmax - delay_ms(delay[k])) / mmax
        d = degrees[min(abs(pan[k]), 63)]
        a = (180 - d if pan[k] > 0 else 180 + d) / 360.0 * 2 * np.pi
        rho = (level[k] + 61) / 62.0
        segments.append(((0.0, 0.0, z), (np.sin(a) * rho, np.cos(a) * rho, z)))
    return segments


def project(x, y, side, p):
    c, b = x / 8192.0, -y / 8192.0
    d = np.sqrt(c * c + b * b)
    if d > 1:
        c, b, d = c / d, b / d, 1.0
    n = np.sqrt(1 - d * d)
    m, o = (1.0, 0.0) if d == 0 else (-(b / d), -(c / d))
    r = side // 2
    px, py, pz = p
    return (r * ((o * o * n + m * m) * px + (o * m * n - m * o) * py - d * o * pz),
            r * ((m * o * n - m * o) * px + (m * m * n + o * o) * py - d * m * pz))


PATTERNS = {
    # Sodalite-like: a Center tap at delay 0, both ends of the pan, a tap at the longest delay.
    "sodalite": {0: (0, 0, 0), 1: (-10, 500, 30), 2: (-30, 1999, -30), 3: (-60, 2500, 7), 5: (-5, 4095, -12)},
    # Sunstone's pans over the circle: both "Back"s, the table's joints.
    "sunstone": {0: (-2, 100, 63), 1: (-4, 190, -63), 2: (-6, 280, 45), 3: (-8, 370, 46), 4: (-10, 460, -58),
                 6: (0, 3000, 30), 7: (-61, 4000, 10)},
    "all off": {},
}
HANDLES = [(0, 0), (8191, 0), (-8192, 8191), (3000, -2000), (6000, 6000), (-1, 1), (0, -8192), (8191, 8191)]


def lines():
    out = []
    for side in (2, 37, 261, 300):
        for px, py in [(0, 0), (5, 5), (10, 10), (10 + side - 1, 10), (10 + side, 10 + side), (10 + side // 2, 10 + side // 2),
                       (-50, 400), (400, -50), (13, 10 + side - 2)]:
            out.append("H %d %d 10 10 %d %d %d" % ((px, py, side) + handle_from_point(px, py, 10, 10, side)))
    for x, y in [(0, 0), (1, 0), (0, 1), (-3, -3), (100, -50), (1228, 0), (1229, 0), (0, 1229), (5000, 0), (0, 5000),
                 (4096, 3000), (4097, 3000), (-4097, 100), (6963, 0), (6964, 0), (8191, 8191), (-8192, -8192),
                 (8191, -8192), (-5000, 5000), (2000, -6000), (3000, 3000)]:
        nx, ny, az, el = release(x, y)
        out.append("L %d %d %d %d %.17g %.17g" % (x, y, nx, ny, az, el))
    starts = [(0.0, 0.0)] + [release(x, y)[3:1:-1] for x, y in [(0, 0), (5000, 2000), (-8192, 8191)]]
    for e, a in starts:
        for _ in range(81):
            ne, na, x, y = step(e, a)
            out.append("S %.17g %.17g %.17g %.17g %d %d" % (e, a, ne, na, x, y))
            e, a = ne, na
    for name, taps in PATTERNS.items():
        key = name.replace(" ", "_")
        for k, (level, delay, pan) in sorted(taps.items()):
            out.append("V %s %d %d %d %d" % (key, k, level, delay, pan))
        for table in (0, 1):
            for x, y in HANDLES:
                for side in (261, 300):
                    for i, (a, b) in enumerate(model(taps, table, x, y, side)):
                        out.append("M %s %d %d %d %d %d %s" % (key, table, x, y, side, i,
                                                               " ".join("%.17g" % v for v in a + b)))
    points = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0), (-0.5, 0.25, 0.75),
              (np.sin(1.0), np.cos(1.0), 0.0), (0.3, -0.9, 0.4)]
    for x, y in HANDLES:
        for side in (261, 300):
            for p in points:
                sx, sy = project(x, y, side, p)
                out.append("P %d %d %d %.17g %.17g %.17g %.17g %.17g" % ((x, y, side) + tuple(p) + (sx, sy)))
    return "# Written by hyper_view_ref.py from the formulas in its comment; regenerate it, do not edit.\n" + \
        "".join(line + "\n" for line in out)


def same_line(stored, computed):
    """Words equal, or both decimals within 1e-9 of each other: numpy's sine and arc sine take the
    processor's vector paths, which differ between processors in the last bits of a double."""
    a, b = stored.split(), computed.split()
    if len(a) != len(b):
        return False
    for u, v in zip(a, b):
        if u == v:
            continue
        if not any(c in u + v for c in ".eE"):
            return False
        try:
            fu, fv = float(u), float(v)
        except ValueError:
            return False
        if abs(fu - fv) > 1e-9 * max(abs(fu), abs(fv), 1e-300):
            return False
    return True


def main():
    text = lines()
    if sys.argv[1:] == ["--check"]:
        with open(EXPECTED, encoding="utf-8") as f:
            stored = f.read().split("\n")
        computed = text.split("\n")
        if len(stored) != len(computed) or not all(same_line(s, c) for s, c in zip(stored, computed)):
            print("hyper_view.expected differs from the reference: rewrite it with hyper_view_ref.py")
            return 1
        print("hyper_view.expected matches the reference")
        return 0
    with open(EXPECTED, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
