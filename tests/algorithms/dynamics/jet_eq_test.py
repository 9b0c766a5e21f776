#!/usr/bin/python3
"""The Jet EQ view's bands and curves, as the editor reads them from its group, against references
typed from the equaliser's description: the cuts against scipy's designs, the bells, notches and
shelves against the numpy reference (tests/sim/eq_oracle.py). 96 kHz, every grid point, within
0.01 dB. All four bands of both channels; channel c's ids are channel A's + 16 c.

Each band b = 0..3 (Lo, Mid1, Mid2, Hi) has its combined filter c at 72 + 4 b, its frequency, gain
and notch depth after it. c 38..39: a cut (a high-pass on Lo, else a low-pass) of damping sqrt 3
(38, Bessel) or sqrt 2 (39); 34..37: a shelf (low on Lo, else high) of slope code c - 34; 17..33: a
bell of bell width c - 17 and gain (gain - 120) / 10; below 17: a notch of notch width c and the
framework's gain of (depth - 100). A value outside 0..39 draws the band as unity at its frequency.

    jet_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
from eq_band_check import BELL, BESSEL, BUTTERWORTH, NOTCH, check, gain_param_to_db, grid_step, run  # noqa: E402

FIRST = 72


def combined_bands(values, offset):
    out = []
    for b in range(4):
        base = FIRST + 4 * b + offset
        c = values.get(base, 0)
        step = grid_step(values.get(base + 1, 0))
        g_db = (values.get(base + 2, 0) - 120) / 10.0
        low = b == 0
        if not 0 <= c <= 39:
            out.append((0, step, 0.0, 0, 0.0))
        elif c >= 38:
            out.append((6 if low else 5, step, BESSEL if c == 38 else BUTTERWORTH, 0, 0.0))
        elif c >= 34:
            out.append((3 if low else 4, step, 0.0, c - 34, g_db))
        elif c >= 17:
            out.append((1, step, BELL[c - 17], 0, g_db))
        else:
            out.append((2, step, NOTCH[c], 0, gain_param_to_db(values.get(base + 3, 0) - 100)))
    return out


# (name, channel, values of channel A's ids; the case moves them to its channel).
CASES = [
    ("four flat bells lie on 0 dB", 0, {72: 17, 73: 40, 74: 120, 76: 20, 77: 100, 78: 120, 80: 25, 81: 160,
                                         82: 120, 84: 30, 85: 220, 86: 120}),
    ("a Mid1 bell is drawn", 0, {72: 17, 74: 120, 76: 22, 77: 120, 78: 180, 80: 17, 82: 120, 84: 17, 86: 120}),
    ("Lo Bessel high-pass and Hi Butterworth low-pass", 1, {72: 38, 73: 40, 76: 17, 78: 120, 80: 17, 82: 120,
                                                             84: 39, 85: 230}),
    ("Lo Butterworth and Hi Bessel", 0, {72: 39, 73: 80, 76: 17, 78: 120, 80: 17, 82: 120, 84: 38, 85: 250}),
    ("shelves of every slope", 1, {72: 34, 73: 30, 74: 200, 76: 35, 77: 100, 78: 60, 80: 36, 81: 140, 82: 170,
                                   84: 37, 85: 241, 86: 40}),
    ("notches with their depths", 0, {72: 0, 73: 60, 75: 40, 76: 16, 77: 120, 79: 0, 80: 8, 81: 200, 83: 90,
                                      84: 5, 85: 252, 87: 100}),
    ("Mid2 bell at the top of the grid", 1, {72: 17, 74: 120, 76: 17, 78: 120, 80: 33, 81: 252, 82: 0, 84: 17,
                                             86: 120}),
    ("values outside 0..39 draw unity", 0, {72: 40, 73: 50, 74: 200, 76: -1, 77: 90, 78: 200, 80: 17, 81: 150,
                                            82: 160, 84: 200, 85: 240}),
]


def main(tool):
    grid = run(tool, ["grid"])[0]
    lines, expected = [], []
    for name, channel, first in CASES:
        values = {k + 16 * channel: v for k, v in first.items()}
        text = " ".join("%d %d" % kv for kv in sorted(values.items()))
        lines += ["jet-bands %d %s" % (channel, text), "jet-eq %d %s" % (channel, text)]
        expected.append((name, combined_bands(values, 16 * channel)))
    return check(expected, run(tool, lines), grid)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
