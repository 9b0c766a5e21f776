#!/usr/bin/python3
"""A reference of the meter scale functions and of the sections' tick tables, written from their
description alone (not from the C++), and a comparison of meter_scale's answers against it.

Scale functions: every function over a dense sweep of values, at 8 and other units per dB, with
range shifts and inverted strips. Sections: the ticks of the vertical scales (the tick tables through
the strips' own scale functions), as sorted rectangles, and the numbers' texts and heights.

    meter_oracle.py PATH/TO/meter_scale
"""
import itertools
import math
import subprocess
import sys

# Expected disagreements between the C++ and this reference: case name -> the reason.
# Odd lengths: the description's "x = L / 2 as a floating-point number" reads here as L / 2.0; the C++
# takes the integer half, as its rule for divisions of integers allows.
EXPECTED_FAILURES = dict(
    [("CenterValueToPixels20 u %d L 181" % u, "x is the integer half of an odd length") for u in (8, 4, 10, 16)]
    + [("CenterValueToSteps u %d W 61" % u, "x is the integer half of an odd width") for u in (8, 16)])


def idiv(a, b):
    """Integer division truncating towards zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def trunc(x):
    return int(math.trunc(x))


# ---- scale functions (v in units, u units per dB) ----

def value_to_pixels(t, u, L, inverted, v):
    if t in (0, 19):
        if v >= 0:
            return 0
        if v < -60 * u:
            return L
        s = 1.0 - v / (-60.0 * u)
        return trunc((L - 1) - (L - 1) * s * s)
    if t == 1 and inverted:
        if v >= 0:
            return 0
        if v < -40 * u:
            return L
        if v >= -20 * u:
            return -idiv(v, 2)
        return idiv(20 * u, 2) - idiv(v + 20 * u, 4)
    if t == 1:
        if v >= 0:
            return 0
        if v <= -60 * u:
            return L
        q1 = idiv(idiv(2 * L, 3), 24)
        p1 = trunc(idiv(min(-v, 24 * u), u) * float(q1))
        if v >= -24 * u:
            return p1
        q2 = idiv(idiv(2 * (L - p1), 3), 16)
        p2 = trunc(idiv(min(-v, 40 * u) - 24 * u, u) * float(q2) + p1)
        if v >= -40 * u:
            return p2
        return idiv((-v - 40 * u) * (L - p2), 20 * u) + p2
    if t == 2:
        if v > 3 * u:
            return 0
        if v < -60 * u:
            return L
        e = v - 3 * u
        q1 = idiv(idiv(2 * L, 3), 27)
        p1 = trunc(idiv(min(-e, 27 * u), u) * float(q1))
        if e >= -27 * u:
            return p1
        q2 = idiv(idiv(2 * (L - p1), 3), 16)
        p2 = trunc(idiv(min(-e, 43 * u) - 27 * u, u) * float(q2) + p1)
        if e >= -43 * u:
            return p2
        return idiv((-v - 40 * u) * (L - p2), 20 * u) + p2
    return L


def center_value_to_pixels(u, L, shift, v):
    R = u * (18 >> shift)
    if v >= R:
        return 0
    if v <= -R:
        return L - 1
    if v < 0:
        s = 1.0 - v / float(-R)
        return trunc((L - 1) - s * s * (L - idiv(L, 4) - 1))
    s = 1.0 - v / float(R)
    return trunc(s * s * idiv(L, 4))


def gain_reduction_to_pixels(u, L, v):
    a = -v - 15 * u
    if a <= 0:
        return 0
    if a < 45 * u:
        return idiv(idiv(a * 8, u), 2)
    return L


def balance_to_pixels(u, L, v):
    if v <= -20 * u:
        return 0
    if v < 20 * u:
        return trunc(v * 8.0 / u * 0.5 + idiv(L, 2))
    return L - 1


def level_to_pixels12(t, u, W, H, v):
    vertical = H > W
    if t == 12:
        if vertical:
            if v < -12 * u:
                return H
            if v >= 0:
                return 0
            return idiv(idiv(-v * 8, u), 4)
        if v < -8 * u:
            return 0
        if v >= 0:
            return W
        return trunc(W + v * 8.0 / u * 0.5)
    if not vertical:
        return 0
    if v < -8 * u:
        return H
    if v >= 0:
        return 0
    return trunc(-v * 0.3)


def loudness_to_pixels(u, W, H, v):
    if H > W:
        if v > 12 * u:
            return H
        if v <= 0:
            return 0
        if v >= 8 * u:
            return trunc((v * 11.4 / u - 91.2) * 0.5 + 159.6)
        if v >= 6 * u:
            return trunc(v * 11.4 / u - 68.4 + 136.8)
        return trunc(2 * v * 11.4 / u)
    if v > 12 * u:
        return 0
    if v <= 0:
        return W
    if v >= 8 * u:
        return trunc(W - 120 - 20 - (idiv(10 * v, u) - 80) * 0.5)
    if v >= 6 * u:
        return W - 120 - (idiv(10 * v, u) - 60)
    return W - idiv(2 * v * 10, u)


def center_value_to_pixels20(u, L, v):
    if v <= -20 * u:
        return 0
    if v >= 20 * u:
        return L - 1
    x = L / 2.0
    return trunc(x + v * x / u / 20)


def center_value_to_steps(u, W, v):
    if v <= -u:
        return 0
    if v >= u:
        return W - 1
    x = W / 2.0
    a = trunc(x + v * x / u)
    return idiv(a, 3) * 3 - 1 if a > idiv(W, 2) else idiv(a, 3) * 3


# ---- tick tables ----

TABLE = {
    "A": [0, -2, -4, -6, -8, -10, -12, -14, -16, -18, -20, -24, -28, -32, -36, -40, -44, -48, -52, -56, -60],
    "B": [0, -1, -2, -3, -4, -5, -6, -7, -8, -10, -12, -14, -16, -20, -24, -28, -32, -36, -40, -44, -48, -52,
          -56, -60],
    "C": [0, -1, -2, -3, -4, -5, -6, -8, -10, -12, -14, -16, -18, -20, -24, -30, -35, -40, -50, -60],
    "E": [18, 9, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -9, -18],
    "G": [0, -2, -4, -6, -8, -10, -12],
    "H": [0, -2, -4, -6, -8],
    "I": [-15, -20, -25, -30, -35, -40, -45],
    "K": [-20, -16, -12, -8, -4, 0, 4, 8, 12, 16, 20],
}
TABLE["D"] = [3, 2, 1] + TABLE["C"]


def section_ticks(kind, t, height, u, shift, strips):
    """The expected tick rectangles (left, top, right, bottom, opacity) of a section with vertical strips."""
    first, last = strips[0], strips[-1]
    fl, ft = first[0], first[1]
    L = max(first[2] - first[0], first[3] - first[1])
    W, H = first[2] - first[0], first[3] - first[1]
    ticks = []

    def tick(x0, x1, y, rows=1, opacity=96):
        ticks.append((x0, y, x1, y + rows, opacity))

    if kind == "center":
        a, b = strips[len(strips) // 2 - 1], strips[len(strips) // 2]
        places = [(fl - 6, fl - 4), (a[2] + 2, a[2] + 4), (b[0] - 6, b[0] - 4), (last[2] + 2, last[2] + 4)]
        wide = [(fl - 8, fl - 4), (a[2] + 2, a[2] + 6), (b[0] - 8, b[0] - 4), (last[2] + 2, last[2] + 6)]
        if t in (0, 19, 1, 2):
            values = {0: "B", 19: "B", 1: "C", 2: "D"}[t]
            for d in TABLE[values]:
                y = ft + value_to_pixels(t, u, L, 0, d * u)
                for x0, x1 in places:
                    tick(x0, x1, y)
                if (t == 1 and d in (0, -3, -18, -20)) or (t == 2 and d in (-18, -20)):
                    for x0, x1 in wide:
                        tick(x0, x1, y, 2)
        elif t == 8:
            R = 18 >> shift
            for d in TABLE["E"]:
                if -R <= d <= R:
                    y = ft + center_value_to_pixels(u, L, shift, d * u)
                    for x0, x1 in places[1:3]:
                        tick(x0, x1, y)
        return ticks

    if t in (0, 19):
        for d in TABLE["A" if height < 170 else "B"]:
            tick(fl - 6, fl - 4, ft + value_to_pixels(t, u, L, 0, d * u))
    elif t == 1:
        for d in TABLE["C"]:
            y = ft + value_to_pixels(1, u, L, 0, d * u)
            tick(fl - 6, fl - 4, y)
            if d in (0, -3, -18, -20):
                tick(fl - 8, fl - 4, y, 2)
    elif t == 2:
        extra = [-22, -26, -28] if height > 130 else []
        for d in TABLE["D"] + extra:
            tick(fl - 6, fl - 4, ft + value_to_pixels(2, u, L, 0, d * u), 2 if d in (-18, -20) else 1)
    elif t == 8:
        R = 18 >> shift
        for d in TABLE["E"]:
            if -R <= d <= R:
                tick(fl - 6, fl - 4, ft + center_value_to_pixels(u, L, shift, d * u))
    elif t == 9:
        for d in TABLE["I"]:
            tick(fl - 6, fl - 4, ft + gain_reduction_to_pixels(u, L, d * u))
    elif t == 12:
        for d in TABLE["G"]:
            tick(fl - 8 if d in (0, -6, -12) else fl - 6, fl - 4, ft + level_to_pixels12(12, u, W, H, d * u))
    elif t == 14:
        for d in TABLE["H"]:
            tick(fl - 8 if d in (-2, -8) else fl - 6, fl - 4, ft + level_to_pixels12(14, u, W, H, d * u))
    elif t == 13:
        for d in TABLE["H"]:
            tick(last[2] + 5, last[2] + 8, ft + level_to_pixels12(13, u, W, H, d * u))
    elif t == 16:
        fr = first[2]
        for d in TABLE["K"]:
            y = ft + center_value_to_pixels20(u, L, d * u)
            if d == 0:
                tick(fl - 7, fl - 3, y, 1, 160)
                tick(fr + 3, fr + 7, y, 1, 160)
            else:
                tick(fl - 7, fl - 4, y)
                tick(fr + 4, fr + 7, y)
    return ticks


def section_numbers(kind, t, height, u, shift, strips):
    """The expected numbers (text, top) of a plain section's left column, or None where not checked."""
    if kind != "plain":
        return None
    first = strips[0]
    ft, L = first[1], max(first[2] - first[0], first[3] - first[1])

    def at(texts, pos):
        return [(text, ft + pos(d) - 5) for text, d in texts]

    def level(d):
        return value_to_pixels(t, u, L, 0, d * u)

    if t in (0, 19):
        texts = [("0", 0), ("-8", -8), ("-60", -60)]
        texts += [("-3", -3), ("-16", -16), ("-28", -28)] if height >= 170 else [("-20", -20)]
        return at(texts, level)
    if t == 1:
        values = ([0, -3, -6, -10, -14, -18, -20, -24, -30, -40, -60] if height >= 180
                  else [0, -6, -12, -18, -24, -40, -60])
        return at([(str(d), d) for d in values], level)
    if t == 2:
        values = ([3, 0, -3, -6, -10, -14, -18, -20, -24, -30, -40, -60] if height >= 130
                  else [0, -6, -12, -18, -24, -40, -60])
        out = at([("+3" if d == 3 else str(d), d) for d in values], level)
        return [(text, y - 1 if text == "-18" else y) for text, y in out]
    if t == 8:
        R = 18 >> shift
        texts = [("%d" % -R, R), ("%d" % -R, -R), ("0", 0)]
        if R > 17:
            texts.append(("-6", -6))
        elif 9 <= R <= 17:
            texts.append(("-3", -3))
        return at(texts, lambda d: center_value_to_pixels(u, L, shift, d * u))
    if t == 9:
        texts = list(zip(["15", "10", "+5", "0", "-5", "10", "15"], TABLE["I"]))
        return at(texts, lambda d: gain_reduction_to_pixels(u, L, d * u))
    return None


# ---- the comparison ----

def run(tool, lines):
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    return out.stdout.splitlines()


def scale_cases():
    """(name, command line words before the values, reference function of v)."""
    cases = []
    for u in (8, 4, 10, 16):
        values = list(range(-66 * u, 26 * u))
        for t, L, inv in itertools.product((0, 1, 2, 19, 5), (40, 100, 180, 201, 300), (0, 1)):
            cases.append(("ValueToPixels type %d u %d L %d inverted %d" % (t, u, L, inv),
                          "ValueToPixels %d %d %d %d" % (t, u, L, inv), values,
                          lambda v, t=t, u=u, L=L, inv=inv: value_to_pixels(t, u, L, inv, v)))
        for L, shift in itertools.product((61, 100, 163, 200), (0, 1, 2, 3, 4)):
            cases.append(("CenterValueToPixels u %d L %d shift %d" % (u, L, shift),
                          "CenterValueToPixels %d %d %d" % (u, L, shift), values,
                          lambda v, u=u, L=L, s=shift: center_value_to_pixels(u, L, s, v)))
        for L in (100, 181, 250):
            cases.append(("GainReductionToPixels u %d L %d" % (u, L), "GainReductionToPixels %d %d" % (u, L),
                          values, lambda v, u=u, L=L: gain_reduction_to_pixels(u, L, v)))
            cases.append(("BalanceToPixels u %d L %d" % (u, L), "BalanceToPixels %d %d" % (u, L),
                          values, lambda v, u=u, L=L: balance_to_pixels(u, L, v)))
            cases.append(("CenterValueToPixels20 u %d L %d" % (u, L), "CenterValueToPixels20 %d %d" % (u, L),
                          values, lambda v, u=u, L=L: center_value_to_pixels20(u, L, v)))
        for t, (W, H) in itertools.product((12, 13, 14), ((10, 100), (100, 10), (11, 57))):
            cases.append(("LevelToPixels12 type %d u %d %dx%d" % (t, u, W, H),
                          "LevelToPixels12 %d %d %d %d" % (t, u, W, H), values,
                          lambda v, t=t, u=u, W=W, H=H: level_to_pixels12(t, u, W, H, v)))
        for W, H in ((10, 200), (300, 10), (250, 12)):
            cases.append(("LoudnessToPixels u %d %dx%d" % (u, W, H), "LoudnessToPixels %d %d %d" % (u, W, H),
                          values, lambda v, u=u, W=W, H=H: loudness_to_pixels(u, W, H, v)))
        for W in (40, 61, 100):
            cases.append(("CenterValueToSteps u %d W %d" % (u, W), "CenterValueToSteps %d %d" % (u, W),
                          values, lambda v, u=u, W=W: center_value_to_steps(u, W, v)))
    return cases


def section_cases():
    """(name, kind, type, width, height, units, shift, strip count)."""
    cases = []
    for height in (120, 169, 170, 250):
        for u in (8, 4):
            cases.append(("plain type 0, %d high, u %d" % (height, u), "plain", 0, 160, height, u, 0, 2))
    cases.append(("plain type 19, 200 high", "plain", 19, 160, 200, 8, 0, 2))
    for height in (150, 179, 180, 260):
        cases.append(("plain type 1, %d high" % height, "plain", 1, 160, height, 8, 0, 2))
    for height in (120, 130, 131, 200):
        cases.append(("plain type 2, %d high" % height, "plain", 2, 160, height, 8, 0, 2))
    for shift in (0, 1, 2, 3, 4):
        for u in (8, 10):
            cases.append(("plain type 8, shift %d, u %d" % (shift, u), "plain", 8, 160, 220, u, shift, 2))
    for u in (8, 4):
        cases.append(("plain type 9, u %d" % u, "plain", 9, 160, 260, u, 0, 2))
    for t in (12, 13, 14, 16):
        cases.append(("plain type %d" % t, "plain", t, 160, 180, 8, 0, 2))
    for t in (0, 1, 2):
        cases.append(("center type %d" % t, "center", t, 200, 220, 8, 0, 4))
    cases.append(("center type 8, shift 1", "center", 8, 200, 220, 8, 1, 4))
    return cases


def parse_section(out):
    strips, ticks, texts = [], [], []
    for line in out:
        word, *rest = line.split()
        if word == "strip":
            strips.append(tuple(int(x) for x in rest[1:5]))
        elif word == "tick":
            ticks.append(tuple(int(x) for x in rest))
        elif word == "text":
            texts.append((" ".join(rest[5:]), int(rest[1])))
    return strips, ticks, texts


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

    cases = scale_cases()
    lines = ["%s %s" % (head, " ".join(str(v) for v in values)) for _, head, values, _ in cases]
    for (name, head, values, reference), line in zip(cases, run(tool, lines)):
        words = line.split()
        ours = [int(x) for x in words[1:]]
        ref = [reference(v) for v in values]
        wrong = [(v, o, r) for v, o, r in zip(values, ours, ref) if o != r]
        if words[0] != head.split()[0] or len(ours) != len(ref):
            check(name, "answer %r" % line[:80])
        elif wrong:
            v, o, r = wrong[0]
            check(name, "%d values differ, first at v = %d: %d, reference %d" % (len(wrong), v, o, r))
        else:
            check(name, None)

    scases = section_cases()
    lines = []
    for name, kind, t, width, height, u, shift, count in scases:
        lines += ["section %s %d %d %d T" % (kind, t, width, height), "units %d" % u, "shift %d" % shift]
        lines += ["meter M%d %d 12 30 6" % (i, i + 1) for i in range(count)]
        lines.append("aroundscale" if kind == "center" else "centermeters")
        lines.append("marks")
    printed, block = [], []
    for line in run(tool, lines):
        if line == "end":
            printed.append(block)
            block = []
        else:
            block.append(line)
    if len(printed) != len(scases):
        faults.append("%d sections printed for %d" % (len(printed), len(scases)))
    for (name, kind, t, width, height, u, shift, count), out in zip(scases, printed):
        strips, ticks, texts = parse_section(out)
        if len(strips) != count:
            check(name, "%d strips" % len(strips))
            continue
        reference = section_ticks(kind, t, height, u, shift, strips)
        if not reference:
            faults.append("%s: the reference draws no ticks" % name)
        if sorted(ticks) != sorted(reference):
            extra = sorted(set(ticks) - set(reference))[:3]
            missing = sorted(set(reference) - set(ticks))[:3]
            check(name + " ticks", "%d ticks, reference %d; extra %s, missing %s"
                  % (len(ticks), len(reference), extra, missing))
        else:
            check(name + " ticks", None)
        numbers = section_numbers(kind, t, height, u, shift, strips)
        if numbers is not None:
            ours = [text for text in texts if not text[0].startswith("M") and text[0] != "T"]
            if sorted(ours) != sorted(numbers):
                check(name + " numbers", "%s, reference %s" % (sorted(ours), sorted(numbers)))
            else:
                check(name + " numbers", None)

    for line in expected:
        print("expected failure:", line)
    for fault in faults:
        print("FAIL:", fault)
    print("%d scale functions and %d sections compared, %d failed, %d expected failures"
          % (len(cases), len(section_cases()), len(faults), len(expected)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
