#!/usr/bin/python3
"""IoliteFiveBandGain over both halves of its table (2 x 23 rows) against numpy, from its formula:

  h = (1 / ratio - 1) * b when DXP is on, else 0
  value = 8 * 20 * log10(10^(floor * 0.05) + 10^((h + a + offset) * 0.05))

with the table's single-precision values; with DXP off the value must be 8 * a. Ratio values
outside 0..22 give 0.          five_band_gain_test.py PATH/TO/multiband_kit
"""
import subprocess
import sys

import numpy as np

OFF_RATIO = [1.0, 1.03, 1.06, 1.12, 1.18, 1.25, 1.32, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0, 2.5, 3.2, 4.0,
             5.6, 8.0, 16.0, 32.0, 64.0, 128.0]
ON_RATIO = [1.0, 1.06, 1.18, 1.32, 1.5, 1.7, 2.0, 2.5, 3.2, 4.0, 4.0, 4.0, 4.0, 4.0, 4.0, 4.0, 5.6,
            8.0, 16.0, 32.0, 128.0, 128.0, 128.0]
ON_OFFSET = [-200.0] + [-13.74] * 9 + [-12.04, -10.69, -9.59, -8.66, -7.87] + [-7.18] * 6 + [-6.57, -6.02]
ON_FLOOR = [0.0] + [-2.0] * 9 + [-2.5, -3.0, -3.5, -4.0, -4.5] + [-5.0] * 6 + [-5.5, -6.02]
TABLE = {
    0: (np.float32(OFF_RATIO), np.zeros(23, np.float32), np.full(23, -200.0, np.float32)),
    1: (np.float32(ON_RATIO), np.float32(ON_OFFSET), np.float32(ON_FLOOR)),
}
# (gain dB, threshold dB) as the editor passes them: value / 10 and value * 0.5 - 25.
INPUTS = [(0.0, -25.0), (0.0, 0.0), (-12.0, -40.0), (6.5, -10.5), (24.0, -50.0), (-24.0, 5.0), (3.2, -25.0)]
TOLERANCE = 1e-3   # eighths of a dB; the results are single precision


def reference(a, b, r, d):
    ratio, offset, floor = (float(col[r]) for col in TABLE[d])
    a, b = float(np.float32(a)), float(np.float32(b))
    h = (1.0 / ratio - 1.0) * b if d else 0.0
    return 8.0 * 20.0 * np.log10(10.0 ** (floor * 0.05) + 10.0 ** ((h + a + offset) * 0.05))


def main(tool):
    cases = [(a, b, r, d) for d in (0, 1) for r in range(23) for a, b in INPUTS]
    refused = [(6.0, -20.0, r, d) for d in (0, 1) for r in (-1, -22, 23, 200)]
    lines = ["gain %r %r %d %d" % c for c in cases + refused]
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    values = [float(line.split()[1]) for line in out.stdout.splitlines()]
    faults = []
    for (a, b, r, d), ours in zip(cases, values):
        ref = reference(a, b, r, d)
        if abs(ours - ref) > TOLERANCE:
            faults.append("a %g b %g ratio %d dxp %d: ours %.7g, reference %.7g" % (a, b, r, d, ours, ref))
        if d == 0 and abs(ours - 8.0 * a) > TOLERANCE:
            faults.append("a %g ratio %d, DXP off: ours %.7g, not 8a = %g" % (a, r, ours, 8.0 * a))
    for (a, b, r, d), ours in zip(refused, values[len(cases):]):
        if ours != 0.0:
            faults.append("ratio %d dxp %d is outside the table, yet gives %.7g" % (r, d, ours))
    for fault in faults:
        print("FAIL:", fault)
    print("%d cases compared, %d failed" % (len(cases) + len(refused), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
