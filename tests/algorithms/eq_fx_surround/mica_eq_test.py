#!/usr/bin/python3
"""The high-resolution EQ graph's band record and response, as the Mica editor reads them from its
group, against references typed from the graph's description: the 12 dB/octave filters against
scipy's butter(2), band 1's 24 dB/octave filters against butter(4), the shelves and bells against
the numpy reference of the EQ response engine (tests/sim/eq_oracle.py); 96 kHz, every point of the
1146-point grid, within 0.01 dB after the response is multiplied by the zoom factor (1, 2, 4).

Band k of channel c: switch 5 + 22c + 4k, curve + 1, frequency step + 2, gain + 3. Off: kind 1. On,
by the curve v: 0 low shelf (3), 1 high shelf (4), 2..17 a bell (2) of Q 0.18 .. 32, gain v / 5 dB;
band 1: 18 high-pass 12 (6), 19 high-pass 24 (8), 20 low-pass 12 (5), 21 low-pass 24 (7); bands
2..5: 18 high-pass (6), 19 low-pass (5); filters have gain 0; width 1.0 except a bell's Q. A curve
outside its band's range draws the band flat (kind 1). The frequency step is read on or off.

    mica_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
import eq_oracle  # noqa: E402

FS = 96000.0
Q = [0.18, 0.25, 0.35, 0.5, 0.71, 1.0, 1.41, 2.0, 2.83, 4.0, 5.66, 8.0, 11.32, 16.0, 22.63, 32.0]
FACTORS = {0: 1, 1: 2, 2: 4}


def described(values, c):
    """(kind, step, width, gain) of the five bands of channel c."""
    out = []
    for k in range(5):
        sw, curve, freq, gain = (5 + 22 * c + 4 * k + i for i in range(4))
        step, v, g = values.get(freq, 0), values.get(curve, 0), values.get(gain, 0)
        top = 21 if k == 0 else 19
        if values.get(sw, 0) == 0 or not 0 <= v <= top:
            out.append((1, step, 1.0, 0.0))
        elif v <= 1:
            out.append((3 + v, step, 1.0, g / 5.0))
        elif v <= 17:
            out.append((2, step, Q[v - 2], g / 5.0))
        elif k == 0:
            out.append(({18: 6, 19: 8, 20: 5, 21: 7}[v], step, 1.0, 0.0))
        else:
            out.append((6 if v == 18 else 5, step, 1.0, 0.0))
    return out


def reference(bands, grid):
    total = np.zeros(len(grid))
    for b, (kind, step, width, gain) in enumerate(bands):
        if kind == 1:
            continue
        if kind in (5, 6, 7, 8):
            sos = signal.butter(4 if kind in (7, 8) else 2, grid[step + 32] / (FS / 2.0),
                                btype="lowpass" if kind in (5, 7) else "highpass", output="sos")
            total += 20.0 * np.log10(np.abs(signal.sosfreqz(sos, worN=grid, fs=FS)[1]))
        else:
            single = [(1, 0, 0.0, 0.0)] * 5
            single[b] = (kind, step, width, gain)
            total += eq_oracle.fine(FS, 1146, 1, single)
    return total


def band(k, curve, step, gain, c=0):
    first = 5 + 22 * c + 4 * k
    return {first: 1, first + 1: curve, first + 2: step, first + 3: gain}


def merged(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


# (name, zoom, channel, values)
CASES = [
    ("every band off is flat, frequencies read", 0, 0, {7: 300, 11: 500, 9: 0, 10: 5}),
    ("low and high shelves with gains", 0, 0, merged(band(0, 0, 150, 40), band(4, 1, 900, -60))),
    ("bells of every Q across the bands", 1, 1,
     merged(*(band(k, 2 + 3 * k + (k > 3), 200 + 150 * k, 25 - 12 * k, c=1) for k in range(5)))),
    ("bells Q 0.25, 1.41, 32 at the grid's ends", 2, 0,
     merged(band(1, 3, 0, 128), band(2, 8, 1023, -127), band(3, 17, 600, 50))),
    ("band 1 12 dB high-pass, band 2 12 dB low-pass", 0, 0, merged(band(0, 18, 200, 99), band(1, 19, 800, 10))),
    ("band 1 curve 19 is a 24 dB high-pass, band 2 curve 19 a 12 dB low-pass", 1, 0,
     merged(band(0, 19, 250, 0), band(1, 19, 700, 0))),
    ("band 1 24 dB low-pass with band 5 12 dB high-pass", 2, 1,
     merged(band(0, 21, 750, 0, c=1), band(4, 18, 100, 0, c=1))),
    ("band 1 12 dB low-pass with bells", 0, 1,
     merged(band(0, 20, 900, 0, c=1), band(2, 7, 400, -40, c=1), band(3, 12, 500, 30, c=1))),
    ("curves outside their bands' ranges draw flat bands", 1, 0,
     merged(band(0, 22, 300, 40), band(1, 20, 400, 40), band(2, -1, 500, 40), band(3, 7, 600, 30))),
    ("the left channel's values leave the right channel flat", 0, 1, merged(band(0, 7, 300, 60))),
]


def main(tool):
    grid = eq_oracle.fine_grid()
    lines = []
    for _, zoom, c, values in CASES:
        text = " ".join("%d %d" % kv for kv in sorted(values.items()))
        lines += ["mica-bands %d %s" % (c, text), "mica-eq %d %d %s" % (zoom, c, text)]
    rows = eq_oracle.run(tool, lines)
    faults = []
    for n, (name, zoom, c, values) in enumerate(CASES):
        got_bands, got_curve = rows[2 * n][1], rows[2 * n + 1][1]
        bands = described(values, c)
        got = [tuple(got_bands[4 * b:4 * b + 4]) for b in range(5)]
        for b, (g, d) in enumerate(zip(got, bands)):
            if g[0] != d[0] or g[1] != d[1] or abs(g[2] - d[2]) > 1e-12 or abs(g[3] - d[3]) > 1e-12:
                faults.append("%s: band %d %s, described %s" % (name, b, g, d))
        problem = eq_oracle.disagreement(got_curve, FACTORS[zoom] * reference(bands, grid))
        if problem:
            faults.append("%s: %s" % (name, problem))
    for fault in faults:
        print("FAIL:", fault)
    print("%d cases, %d faults" % (len(CASES), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
