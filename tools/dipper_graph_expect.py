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
    W set direction count                    a filled wing's segment count for history set `set`
    E set direction first last x0 y0 x1 y1 band   one segment, from point `first` up to `last`

The filled wings' segments (W, E) follow the joining rule for near-vertical stretches: a segment
from point i normally ends at i + 1; from points 1..98 it may end at i + 2 or i + 3 when the
wing's pixel offsets step by one and then stay (or stay and then step), its neighbours move at
most two pixels and the colour band does not change; a joined segment's end row is truncated.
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


def histories():
    """History sets (meter words, 100 points) that walk the joins of a filled wing."""
    sets = []
    sets.append([0] * 100)
    sets.append([int(k * 35) for k in range(100)])                    # a slow ramp: steps of 0 and 1
    sets.append([(j * 37 % 100) * 60 for j in range(100)])             # jumps everywhere
    stairs = []
    for k in range(100):
        stairs.append((k // 3) * 90 + (200 if k in (19, 20, 40) else 0))  # plateaus, a bump at a band edge
    sets.append(stairs)
    sets.append([10000 - 80 * k for k in range(100)])                 # from the outer edge inwards
    sets.append([k * 43 if k < 97 else 9000 for k in range(100)])      # a jump in the last points
    return sets


def segments(w, h, direction, words):
    cw, ch, left, right, sx, sy, q = geometry(w, h)
    v = [F(-m) * F(0.01) for m in words]
    v.append(v[99])
    off = [rnd(float(F(sx * x))) for x in v]
    origin = left if direction < 0 else right

    def d(a, b):
        return abs(off[min(a, 100)] - off[min(b, 100)])

    def band(k):
        return min(3, int(F(0.05) * F(k)))

    def px(j):
        return origin + direction * off[j]

    out = []
    i = 0
    x0, y0 = px(0), (h - 1) - rnd(float(F(sy * F(0))))
    while i < 100:
        end = i + 1
        three = i + 3 if i + 3 <= 100 else i + 2
        if 1 <= i <= 98 and d(i, i - 1) <= 2 and d(three, i + 2) <= 2 and band(i + 1) == band(i):
            if d(i + 1, i) == 1 and d(i + 2, i + 1) == 0:
                end = i + 2
            elif d(i + 1, i) == 0 and d(i + 2, i + 1) == 1:
                end = i + 2
                four = i + 4 if i + 4 <= 100 else i + 3
                if i + 1 < 99 and d(i + 3, i + 2) == 0 and d(four, i + 3) <= 2 and band(i + 2) == band(i):
                    end = i + 3
        if end == i + 1:
            y1 = (h - 1) - rnd(float(F(sy * F(end))))
        else:
            y1 = (h - 1) - int(F(F(end) * sy))
        out.append((i, end, x0, y0, px(end), y1, band(i)))
        x0, y0 = px(end), y1
        i = end
    return out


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
    for n, words in enumerate(histories()):
        for direction in (-1, 1):
            segs = segments(291, 301, direction, words)
            print("W\t%d\t%d\t%d" % (n, direction, len(segs)))
            for seg in segs:
                print("\t".join(["E", str(n), str(direction)] + [str(c) for c in seg]))


if __name__ == "__main__":
    main()
