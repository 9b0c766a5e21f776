#!/usr/bin/python3
"""The Nephrite editor's reduction zero offsets, every strip record, against numpy: for a strip of
gain value g, threshold value t and steer value e, with the normaliser value n of its channel
(main, or the LFE's for the LFE strip),

  a = (g - 181) / 10, b = (t - 40) * 0.5  (single precision, as the editor hands them on)
  s = trunc(8 * 20 * log10(10^(floor * 0.05) + 10^((h + a + offset) * 0.05))), h = (1 / ratio - 1) * b
      from row e of the band-gain table's DXP-on half, when 0 <= e <= 22; else 0
  zero = s + trunc((n - 180) * 8 / 10)

The strip records (threshold, gain, steer ids) are written here from the editor's description.
        nephrite_zero_test.py PATH/TO/multiband_kit
"""
import itertools
import math
import subprocess
import sys

import numpy as np

ON_RATIO = [1.0, 1.06, 1.18, 1.32, 1.5, 1.7, 2.0, 2.5, 3.2, 4.0, 4.0, 4.0, 4.0, 4.0, 4.0, 4.0, 5.6,
            8.0, 16.0, 32.0, 128.0, 128.0, 128.0]
ON_OFFSET = [-200.0] + [-13.74] * 9 + [-12.04, -10.69, -9.59, -8.66, -7.87] + [-7.18] * 6 + [-6.57, -6.02]
ON_FLOOR = [0.0] + [-2.0] * 9 + [-2.5, -3.0, -3.5, -4.0, -4.5] + [-5.0] * 6 + [-5.5, -6.02]

# (threshold, gain, steer) of side chains 1..3 (L, M, H) and the LFE.
STRIPS = [(27 + 9 * s + b, 30 + 9 * s + b, 33 + 9 * s + b) for s in range(3) for b in range(3)] + [(60, 61, 62)]
NORM_MAIN, NORM_LFE = 0, 1


def static_gain(g, t, e):
    if not 0 <= e <= 22:
        return 0
    a = float(np.float32((g - 181.0) / 10.0))
    b = float(np.float32((t - 40.0) * 0.5))
    ratio, offset, floor = (float(np.float32(col[e])) for col in (ON_RATIO, ON_OFFSET, ON_FLOOR))
    h = (1.0 / ratio - 1.0) * b
    value = np.float32(8.0 * 20.0 * np.log10(10.0 ** (floor * 0.05) + 10.0 ** ((h + a + offset) * 0.05)))
    return math.trunc(float(value))


def norm(n):
    return math.trunc((n - 180) * 8 / 10)


def expected(values):
    out = []
    for threshold, gain, steer in STRIPS:
        get = lambda i: values.get(i, 0)  # noqa: E731
        n = get(NORM_LFE) if threshold == 60 else get(NORM_MAIN)
        out.append(static_gain(get(gain), get(threshold), get(steer)) + norm(n))
    return out


def cases():
    neutral = {NORM_MAIN: 180, NORM_LFE: 180}
    for t, g, e in STRIPS:
        neutral.update({t: 40, g: 181, e: 0})
    yield "neutral", dict(neutral)
    # Every strip record on its own, over a grid of its inputs, the others neutral.
    for k, (t, g, e) in enumerate(STRIPS):
        for gv, tv, ev in itertools.product((0, 1, 121, 181, 241, 301), (0, 20, 40, 80), (0, 1, 9, 15, 22, 23, 200, -1)):
            v = dict(neutral)
            v.update({g: gv, t: tv, e: ev})
            yield "strip %d g %d t %d e %d" % (k, gv, tv, ev), v
    for main, lfe in ((0, 360), (179, 181), (360, 0), (185, 175)):
        v = dict(neutral)
        v.update({NORM_MAIN: main, NORM_LFE: lfe})
        yield "normalisers %d %d" % (main, lfe), v


def main(tool):
    named = list(cases())
    lines = ["nephrite-zero " + " ".join("%d %d" % kv for kv in sorted(v.items())) for _, v in named]
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    results = [[int(float(x)) for x in line.split()[1:]] for line in out.stdout.splitlines()]
    faults = []
    if len(results) != len(named):
        faults.append("%d answers to %d lines" % (len(results), len(named)))
    for (name, values), ours in zip(named, results):
        ref = expected(values)
        if ours != ref:
            faults.append("%s: ours %s, reference %s" % (name, ours, ref))
    if results and results[0] != [0] * 10:
        faults.append("the neutral setting is not zero: %s" % results[0])
    for fault in faults[:20]:
        print("FAIL:", fault)
    print("%d settings compared, %d failed" % (len(named), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
