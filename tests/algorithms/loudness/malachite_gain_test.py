#!/usr/bin/python3
"""MalachiteFiveBandGain against numpy, from the down-mix processor's band-gain formula:

  {r, o, f} = row k of the table of DXP mode d
  h = (1/r - 1) * b when d is 1, else 0
  result = 8 * 20 * log10(10^(f/20) + 10^((o + a + h)/20))

with the table typed here from the processor's description (single-precision values). The worked
values of the description are among the cases: gain 6.0 dB with DXP off gives 48 whatever the
ratio; DXP on, gain 0, threshold -25 dB gives 2 (2.477 truncated) at ratio 1 and 154 at ratio 22.
          malachite_gain_test.py PATH/TO/multiband_kit
"""
import subprocess
import sys

import numpy as np

MODE0 = [(r, 0.0, -200.0) for r in (1, 1.03, 1.06, 1.12, 1.18, 1.25, 1.32, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2, 2.5,
                                     3.2, 4, 5.6, 8, 16, 32, 64, 128)]
MODE1 = [(1, -200, 0), (1.06, -13.74, -2), (1.18, -13.74, -2), (1.32, -13.74, -2), (1.5, -13.74, -2),
         (1.7, -13.74, -2), (2, -13.74, -2), (2.5, -13.74, -2), (3.2, -13.74, -2), (4, -13.74, -2),
         (4, -12.04, -2.5), (4, -10.69, -3), (4, -9.59, -3.5), (4, -8.66, -4), (4, -7.87, -4.5),
         (4, -7.18, -5), (5.6, -7.18, -5), (8, -7.18, -5), (16, -7.18, -5), (32, -7.18, -5),
         (128, -7.18, -5), (128, -6.57, -5.5), (128, -6.02, -6.02)]
TABLE = {0: MODE0, 1: MODE1}
TOLERANCE = 1e-3   # eighths of a dB; the result is single precision
# (gain value, threshold value) as the editor reads them: gain / 10 dB, threshold * 0.5 - 25 dB.
VALUES = [(0, 0), (60, 0), (60, 90), (0, 50), (180, 0), (95, 33), (1, 89), (120, 20)]
WORKED = [((6.0, -25.0, 9, 0), 48), ((6.0, 0.0, 22, 0), 48), ((0.0, -25.0, 1, 1), 2), ((0.0, -25.0, 22, 1), 154)]


def reference(a, b, k, d):
    r, o, f = (np.float32(x) for x in TABLE[d][k])
    a, b = float(np.float32(a)), float(np.float32(b))
    h = (1.0 / float(r) - 1.0) * b if d == 1 else 0.0
    return 8.0 * 20.0 * np.log10(10.0 ** (float(f) / 20.0) + 10.0 ** ((float(o) + a + h) / 20.0))


def main(tool):
    cases = [(g / 10.0, t * 0.5 - 25.0, k, d) for d in (0, 1) for k in range(23) for g, t in VALUES]
    cases += [c for c, _ in WORKED]
    refused = [(6.0, -25.0, k, d) for d in (0, 1) for k in (-1, 23, 1000)]
    lines = ["malachite-gain %r %r %d %d" % c for c in cases + refused]
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    values = [float(line.split()[1]) for line in out.stdout.splitlines()]
    if len(values) != len(lines):
        print("FAIL: %d answers to %d lines" % (len(values), len(lines)))
        return 1
    faults = []
    for c, ours in zip(cases, values):
        ref = reference(*c)
        if abs(ours - ref) > TOLERANCE:
            faults.append("a %g b %g ratio %d dxp %d: ours %.7g, numpy %.7g" % (c + (ours, ref)))
    worked = dict(zip(cases, values))
    for c, want in WORKED:
        if int(worked[c]) != want:   # the editor truncates toward zero
            faults.append("a %g b %g ratio %d dxp %d: truncates to %d, not %d" % (c + (int(worked[c]), want)))
    for c, ours in zip(refused, values[len(cases):]):
        if ours != 0.0:
            faults.append("ratio %d dxp %d lies outside the table, yet gives %.7g" % (c[2], c[3], ours))
    for fault in faults:
        print("FAIL:", fault)
    failed = len({fault.split(":")[0] for fault in faults})
    print("%d passed, %d failed" % (len(cases) + len(refused) - failed, failed))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
