#!/usr/bin/python3
"""Writes the numbers of the loudness-control stage's butterfly graph and short-term meter (cell
sizes, points, band colours, arrowheads, bars and range brackets), computed with numpy in single
precision where the display does, for tests/device/loudness to check DipperGraph and
DipperShortTermMeter against:

    tools/dipper_graph_expect.py > tests/device/loudness/dipper_graph.expected

Output lines, tab-separated:

    G w h cw ch leftOrigin rightOrigin q     a graph's geometry (q: the third-cell step)
    X w h direction value x                  a history value's column in a wing
    Y w h j y                                point j's row
    B k band                                 the colour band of segment k
    A h division target meter y              an arrowhead's row (target in half LU)
    R startX step y s left top right bottom  arrowhead rectangle s
    S h division target meter y              a short-term level's row
    K side w ya yb l t r b l t r b l t r b   the three rectangles of a range bracket (side 0 left)
"""
import math

import numpy as np

F = np.float32
CELLS = 5


def rnd(v):
    return int(math.floor(float(v) + 0.5))


def geometry(w, h):
    cw = rnd(w / 5)
    ch = rnd((h - 1) / 5)
    sx = F(-0.02) * F(cw)
    sy = F(F(0.01) * F(5)) * F(ch)
    q = rnd(0.666 * cw)
    return cw, ch, 2 * cw, 3 * cw, sx, sy, q


def main():
    sizes = [(291, 301), (200, 150), (97, 61), (5, 6)]
    values = [0, 10000, 5000, 2500, 123, 1, 9999, -3000, -10000, 32767, -32768]
    for w, h in sizes:
        cw, ch, left, right, sx, sy, q = geometry(w, h)
        print("G\t%d\t%d\t%d\t%d\t%d\t%d\t%d" % (w, h, cw, ch, left, right, q))
        for direction in (-1, 1):
            origin = left if direction < 0 else right
            for meter in values:
                v = F(-meter) * F(0.01)
                x = origin + direction * rnd(float(F(sx * v)))
                print("X\t%d\t%d\t%d\t%d\t%d" % (w, h, direction, meter, x))
        for j in (0, 1, 19, 50, 99, 100):
            print("Y\t%d\t%d\t%d\t%d" % (w, h, j, (h - 1) - rnd(float(F(sy * F(j))))))
    for k in (0, 19, 20, 39, 40, 59, 60, 98):
        print("B\t%d\t%d" % (k, min(3, int(F(0.05) * F(k)))))
    for h in (301, 150):
        for d in (6, 8, 10, 12):
            for target in (-46, -45, -24):
                top = 2 * d + target / 2
                p = F(h - 1) / F(CELLS * d)
                ps = F(h) / F(CELLS * d)
                for m in (-230, -225, 0, -600, 100, -1200):
                    print("A\t%d\t%d\t%d\t%d\t%d" % (h, d, target, m, rnd((top - 0.1 * m) * float(p))))
                    print("S\t%d\t%d\t%d\t%d\t%d" % (h, d, target, m, rnd((top - 0.1 * m) * float(ps))))
    for start, step in ((5, -1), (285, 1)):
        for y in (0, 100, 300):
            for s in range(6):
                x = start + s * step
                print("R\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d" % (start, step, y, s, x, y - 1 - s, x + 1, y + s))
    for w in (40, 41, 12):
        for ya, yb in ((100, 160), (50, 51), (200, 100)):
            xl = int(w / 2 - 6)
            xr = int(w / 2 + 2)
            lrects = [(xl, ya, xl + 4, ya + 1), (xl + 3, ya + 1, xl + 4, yb - 2), (xl, yb - 2, xl + 4, yb - 1)]
            rrects = [(xr, ya, xr + 4, ya + 1), (xr, ya + 1, xr + 1, yb - 2), (xr, yb - 2, xr + 4, yb - 1)]
            for side, rects in ((0, lrects), (1, rrects)):
                cells = [side, w, ya, yb] + [c for r in rects for c in r]
                print("\t".join(["K"] + [str(c) for c in cells]))


if __name__ == "__main__":
    main()
