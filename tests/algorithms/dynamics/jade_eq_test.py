#!/usr/bin/python3
"""The Jade EQ view's bands and curves, as the editor reads them from its group, against references
typed from the equaliser's description: the cuts against scipy's designs, the bells, notches and
shelves against the numpy reference (tests/sim/eq_oracle.py). 96 kHz, every grid point, within
0.01 dB. Channel c's ids are channel 1's + 32 c; the band rules are eq_band_check.split_bands.

    jade_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
from eq_band_check import check, run, split_bands  # noqa: E402

# Channel 1's bands Lo, Mid1, Mid2, Hi: on, filter, gain, depth, frequency, first width, highest filter.
BANDS = [(84, 85, 86, 87, 88, 89, 3), (93, 94, 95, 96, 97, 98, 1), (100, 101, 102, 103, 104, 105, 1),
         (107, 108, 109, 110, 111, 112, 3)]

# (name, channel, values of channel 1's ids; the case moves them to its channel).
CASES = [
    ("every band off draws 0 dB", 0, {85: 3, 94: 1, 111: 200}),
    ("Lo cut Butterworth draws a high-pass", 0, {84: 1, 85: 3, 88: 60, 92: 1, 89: 16}),
    ("Lo cut Bessel on channel 2", 1, {84: 1, 85: 3, 88: 100, 92: 0}),
    ("Hi shelf slope 2 draws a high shelf of slope code 2", 1, {107: 1, 108: 2, 109: 180, 111: 200, 114: 2}),
    ("a Mid band at 252 is drawn at point 264", 0, {93: 1, 94: 0, 95: 60, 97: 252, 98: 8}),
    ("Mid2 notch and Hi Bessel cut at the top", 1,
     {100: 1, 101: 1, 103: 70, 104: 136, 106: 16, 107: 1, 108: 3, 111: 252, 115: 0}),
    ("a Mid filter past its range draws unity, never reading the next band's ids", 0,
     {93: 1, 94: 2, 95: 200, 97: 120, 100: 1, 101: 0, 102: 150, 104: 150, 105: 4}),
    ("widths outside their tables draw unity", 1, {84: 1, 85: 0, 89: 17, 88: 80, 107: 1, 108: 3, 115: 2, 111: 200}),
]


def main(tool):
    grid = run(tool, ["grid"])[0]
    lines, expected = [], []
    for name, channel, first in CASES:
        values = {k + 32 * channel: v for k, v in first.items()}
        text = " ".join("%d %d" % kv for kv in sorted(values.items()))
        lines += ["jade-bands %d %s" % (channel, text), "jade-eq %d %s" % (channel, text)]
        expected.append((name, split_bands(values, BANDS, 32 * channel)))
    return check(expected, run(tool, lines), grid)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
