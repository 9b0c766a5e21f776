#!/usr/bin/python3
"""A reference of the filled anti-aliased segment (a Wu line with a 16-bit accumulator and the area
between it and a baseline column), written from its description alone (not from the C++), and a
comparison of loudness_kit's pixels against it within 1/255.

The reference works out one weight per pixel and blends white over black once per pixel, so a pixel
that the C++ blends twice shows as a difference. Its readings where the description leaves a choice:
- a pixel is blended at most once (the segment exists so that a chain blends every row once);
- inside the box, P1's row and P1's column take the end weight, except the column's pixels that a
  fill run covers (a run starts on P1's column when that column is the box's edge on the fill side);
  the pixel of P0 takes the start weight;
- a horizontal segment: its row at weight 1, P0's pixel at the start weight, P1's at the end weight,
  and the fill beyond the row's end on the fill side;
- a vertical segment: every pixel but the lower end at the start weight, the lower end at the end
  weight, the fill one step beside the column.
Side 1 is side 0 mirrored in x (the walk's weights do not depend on the direction of x).

    aa_line_oracle.py PATH/TO/loudness_kit
"""
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np

# Expected disagreements between the C++ and this reference: case name -> the reason. Each listed case
# must match the reference read the other way (P1's column keeping the walk's own weights).
P1_COLUMN = ("the line's far pixel on P1's column above P1's row keeps its Wu weight; the description has "
             "'pixels on P1's row or column inside the box take the end weight'")
EXPECTED_FAILURES = {name: P1_COLUMN for name in (
    "steep right side 0", "steep right solid", "steep right end weight 1", "steep right reversed",
    "steep left side 1", "steep one over side 0", "steep one over solid", "steep one over end weight 1",
    "steep one over reversed", "steep right baseline inside", "steep right opacity 240",
    "steep left start weight 0.5", "random 6", "random 37")}

F = np.float32


def side0_weights(x0, y0, x1, y1, baseline, ws, we, solid, column_rule=True):
    """{(x, y): weight} of a segment filled towards smaller x, before the baseline is applied."""
    if y1 < y0:
        sx, sy, ex, ey = x1, y1, x0, y0
    else:
        sx, sy, ex, ey = x0, y0, x1, y1
    dy, dx = ey - sy, abs(ex - sx)
    d = 1 if ex >= sx else -1
    min_x, max_x = min(sx, ex), max(sx, ex)
    w = {}
    fill = set()

    def fill_row(y, start):
        for x in range(start, baseline, -1):
            fill.add((x, y))

    if dy == 0:
        for x in range(min_x, max_x + 1):
            w[(x, sy)] = F(1)
        w[(x1, y1)] = F(we)
        w[(x0, y0)] = F(ws)
        for x in range(min_x - 1, baseline, -1):
            w.setdefault((x, sy), F(1))
        return w
    if dx == 0:
        for y in range(sy, ey):
            w[(sx, y)] = F(ws)
            for x in range(sx - 1, baseline, -1):
                w[(x, y)] = F(1)
        w[(sx, ey)] = F(we)
        return w

    def row_left_of(y, left):
        # step 3: the box pixels between the line and the fill side
        for x in range(min_x, left):
            w[(x, y)] = F(1)

    one = F(1)
    if dx == dy:
        for k in range(dy + 1):
            x, y = sx + d * k, sy + k
            w[(x, y)] = one
            row_left_of(y, x)
    elif dy > dx:
        step = ((dx << 16) // dy) & 0xFFFF
        acc, x = 0, sx
        w[(sx, sy)] = one
        row_left_of(sy, sx)
        for k in range(1, dy):
            new = (acc + step) & 0xFFFF
            if new <= acc:
                x += d
            acc = new
            y = sy + k
            b = acc >> 8
            wa, wb = one - F(b) / F(255), one - F(b ^ 255) / F(255)
            left = x if d == 1 else x + d
            if d == 1:
                w[(x, y)], w[(x + 1, y)] = one, (one if solid else wb)
            else:
                w[(x, y)], w[(x - 1, y)] = (one if solid else wa), one
            row_left_of(y, left)
        w[(ex, ey)] = one
        row_left_of(ey, ex)
    else:
        step = ((dy << 16) // dx) & 0xFFFF
        acc, y, x = 0, sy, sx

        def column(x, y):
            # the rest of the column inside the box, on the fill side of the pair at (x, y), (x, y + 1)
            rows = range(y + 2, ey + 1) if d == 1 else range(sy, y)
            for r in rows:
                w[(x, r)] = one

        w[(sx, sy)] = one
        if d == 1:
            for r in range(sy + 1, ey + 1):
                w[(sx, r)] = one
        for _ in range(1, dx):
            new = (acc + step) & 0xFFFF
            if new <= acc:
                y += 1
            acc = new
            x += d
            b = acc >> 8
            wa, wb = one - F(b) / F(255), one - F(b ^ 255) / F(255)
            if d == 1:
                w[(x, y)], w[(x, y + 1)] = (one if solid else wa), one
            else:
                w[(x, y)], w[(x, y + 1)] = one, (one if solid else wb)
            column(x, y)
        w[(ex, ey)] = one
        if d == -1:
            for r in range(sy, ey):
                w[(ex, r)] = one
    start = min_x - 1 if min_x == x0 else min_x
    for y in range(sy, ey):
        fill_row(y, start)
    for (x, y), _ in list(w.items()):
        if min_x <= x <= max_x and sy <= y <= ey and (y == y1 or (column_rule and x == x1)) and (x, y) not in fill:
            w[(x, y)] = F(we)
    for p in fill:
        w[p] = one
    w[(x0, y0)] = F(ws)
    return w


def reference(x0, y0, x1, y1, width, height, side, baseline, ws, we, solid, opacity, column_rule=True):
    img = np.zeros((height, width), dtype=np.int64)
    if side not in (0, 1):
        return img
    if side == 0:
        weights = side0_weights(x0, y0, x1, y1, baseline, ws, we, solid, column_rule)
    else:
        mirrored = side0_weights(-x0, y0, -x1, y1, -baseline, ws, we, solid, column_rule)
        weights = {(-x, y): v for (x, y), v in mirrored.items()}
    for (x, y), v in weights.items():
        if (side == 0 and x <= baseline) or (side == 1 and x >= baseline):
            continue
        if not (0 <= x < width and 0 <= y < height):
            continue
        a = int(np.trunc(F(v) * F(opacity))) & 0xFF
        if a:
            img[y, x] = (img[y, x] * (255 - a) + 255 * a) // 255
    return img


def cases():
    out = []
    W, H = 24, 20
    shapes = [("steep right", 4, 2, 9, 16), ("steep left", 12, 1, 6, 15), ("flat right", 3, 3, 18, 8),
              ("flat left", 19, 2, 5, 9), ("diagonal right", 4, 2, 12, 10), ("diagonal left", 14, 3, 7, 10),
              ("horizontal right", 5, 6, 15, 6), ("horizontal left", 16, 6, 6, 6), ("vertical", 9, 2, 9, 12),
              ("steep one over", 8, 1, 9, 17), ("flat one down", 2, 9, 21, 10), ("point", 8, 8, 8, 8)]
    for name, x0, y0, x1, y1 in shapes:
        out.append((name + " side 0", (x0, y0, x1, y1, W, H, 0, 0, 1.0, 0.0, 0, 255)))
        out.append((name + " side 1", (x0, y0, x1, y1, W, H, 1, W - 1, 1.0, 0.0, 0, 255)))
        out.append((name + " solid", (x0, y0, x1, y1, W, H, 0, 1, 1.0, 0.0, 1, 255)))
        out.append((name + " end weight 1", (x0, y0, x1, y1, W, H, 0, 1, 1.0, 1.0, 0, 255)))
        out.append((name + " reversed", (x1, y1, x0, y0, W, H, 1, W - 2, 1.0, 1.0, 0, 255)))
    for name, x0, y0, x1, y1 in shapes[:5]:
        out.append((name + " baseline inside", (x0, y0, x1, y1, W, H, 0, (x0 + x1) // 2, 1.0, 0.0, 0, 255)))
        out.append((name + " baseline beyond", (x0, y0, x1, y1, W, H, 1, min(x0, x1), 1.0, 0.0, 0, 255)))
        out.append((name + " opacity 240", (x0, y0, x1, y1, W, H, 0, 0, 1.0, 0.0, 0, 240)))
        out.append((name + " start weight 0.5", (x0, y0, x1, y1, W, H, 1, W - 1, 0.5, 0.0, 0, 128)))
    out.append(("fill side 2", (4, 2, 9, 16, W, H, 2, 0, 1.0, 0.0, 0, 255)))
    out.append(("fill side -1", (4, 2, 9, 16, W, H, -1, 0, 1.0, 0.0, 0, 255)))
    out.append(("off the canvas", (-5, -3, 30, 25, W, H, 0, -10, 1.0, 0.0, 0, 255)))
    rng = np.random.default_rng(11)
    for n in range(40):
        x0, x1 = (int(v) for v in rng.integers(2, W - 2, 2))
        y0, y1 = sorted(int(v) for v in rng.integers(0, H, 2))
        side = int(rng.integers(0, 2))
        baseline = int(rng.integers(-1, 4)) if side == 0 else int(rng.integers(W - 4, W + 1))
        out.append(("random %d" % n, (x0, y0, x1, y1, W, H, side, baseline, 1.0, 0.0, 0, 255)))
    return out


def run(tool, args):
    done = subprocess.run([tool, "aaline"] + [str(a) for a in args], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit("loudness_kit aaline %s failed (%d): %s" % (args, done.returncode, done.stderr.strip()))
    rows = [[int(v) for v in line.split()] for line in done.stdout.splitlines() if line.strip()]
    return np.array(rows, dtype=np.int64)


def main(tool):
    faults, expected = [], []

    def check(name, problem):
        reason = EXPECTED_FAILURES.get(name)
        if problem and reason:
            expected.append("%s: %s (%s)" % (name, problem, reason))
        elif problem:
            faults.append("%s: %s" % (name, problem))
        elif reason:
            faults.append("%s: agrees, but is listed as an expected failure" % name)

    runs = ThreadPoolExecutor(4).map(lambda c: run(tool, c[1]), cases())
    for (name, args), got in zip(cases(), runs):
        ref = reference(*args)
        if got.shape != ref.shape:
            check(name, "canvas %s, reference %s" % (got.shape, ref.shape))
            continue
        bad = np.argwhere(np.abs(got - ref) > 1)
        if len(bad) and name in EXPECTED_FAILURES:
            # a listed disagreement must be that one alone: the C++ then matches the other reading
            other = reference(*args, column_rule=False)
            if np.any(np.abs(got - other) > 1):
                faults.append("%s: differs from both readings of P1's column" % name)
                continue
        if len(bad):
            y, x = bad[0]
            check(name, "%d pixels differ, first (%d, %d): %d, reference %d"
                  % (len(bad), x, y, got[y, x], ref[y, x]))
        else:
            check(name, None)

    for line in expected:
        print("expected failure:", line)
    for fault in faults:
        print("FAIL:", fault)
    print("%d segments compared, %d failed, %d expected failures" % (len(cases()), len(faults), len(expected)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
