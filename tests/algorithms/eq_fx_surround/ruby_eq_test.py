#!/usr/bin/python3
"""The Ruby EQ view's bands and curves, as the editor reads them from its group, against references
typed from the equaliser's description: the cut filters against scipy's own designs
(bessel(2, norm='phase') for "Bessel", butter(2) for "Butterworth"; a high-pass on the Lo band, a
low-pass on the others), the bells, notches and shelves against the numpy reference of the EQ
response engine (tests/sim/eq_oracle.py). 96 kHz, every grid point, within 0.01 dB.

A band of channel group g (ids + 32 g) that is switched on reads its filter t and the width
parameter first width + t: t = 0 a bell (type 1) of the bell width and gain (gain - 120) / 10;
t = 1 a notch (type 2) of the notch width and the framework's gain of (depth - 100); t = 2 a low
shelf (3) on Lo, a high shelf (4) elsewhere, slope code w; t = 3 a high-pass (6) on Lo, a low-pass
(5) elsewhere, damping sqrt 3 (w = 0) or sqrt 2 (w = 1). The frequency value v is grid point v up
to 240 and 2v - 240 above. A filter outside the band's range or a width outside its table draws the
band as unity (type 0), at its frequency.
          ruby_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
from eq_band_check import check, run, split_bands  # noqa: E402

# Per band of the Front block: band on, filter, gain, depth, frequency, first width, highest filter.
BANDS = [(19, 20, 21, 22, 23, 24, 3), (28, 29, 30, 31, 32, 33, 1), (35, 36, 37, 38, 39, 40, 1), (42, 43, 44, 45, 46, 47, 3)]


def described(values, g):
    """The band list of group g: (type, step, width, slope, gain) per band switched on."""
    return split_bands(values, BANDS, 32 * g)


# (name, channel group, values of the Front block's ids; the case moves them to its group).
CASES = [
    ("every band off draws 0 dB", 1, {20: 3, 29: 1, 46: 200}),
    ("Lo cut Butterworth draws a high-pass", 0, {19: 1, 20: 3, 23: 60, 27: 1, 24: 16}),
    ("Lo cut Bessel draws a high-pass", 2, {19: 1, 20: 3, 23: 100, 27: 0}),
    ("Hi cut Butterworth draws a low-pass, Mid2 at 240 on point 240", 3,
     {42: 1, 43: 3, 46: 230, 50: 1, 35: 1, 36: 0, 37: 200, 39: 240, 40: 10}),
    ("Hi shelf slope 2 draws a high shelf of slope code 2", 1, {42: 1, 43: 2, 44: 180, 46: 200, 49: 2, 47: 3}),
    ("Lo shelf 3 dB/oct cutting", 0, {19: 1, 20: 2, 21: 30, 23: 40, 26: 0}),
    ("a Mid band at 252 is drawn at point 264", 3, {28: 1, 29: 0, 30: 60, 32: 252, 33: 8}),
    ("a Lo notch of depth 0", 2, {19: 1, 20: 1, 22: 0, 23: 100, 25: 5}),
    ("notch and bell of Mid1 and Mid2 with a Hi Bessel cut at the top", 0,
     {28: 1, 29: 1, 31: 70, 32: 136, 34: 16, 35: 1, 36: 0, 37: 0, 39: 56, 40: 0, 42: 1, 43: 3, 46: 252, 50: 0}),
    ("a Mid filter past its range draws unity, never reading the next band's ids", 1,
     {28: 1, 29: 2, 30: 200, 32: 120, 35: 1, 36: 0, 37: 150, 39: 150, 40: 4}),
    ("a Lo filter of 5 and a negative Hi filter draw unity", 0, {19: 1, 20: 5, 23: 50, 42: 1, 43: -1, 46: 180}),
    ("widths outside their tables draw unity", 3,
     {19: 1, 20: 0, 24: 17, 23: 80, 28: 1, 29: 1, 34: -1, 32: 120, 42: 1, 43: 3, 50: 2, 46: 200}),
    ("a slope past its table draws unity", 2, {42: 1, 43: 2, 49: 4, 44: 200, 46: 210}),
]


def main(tool):
    grid = run(tool, ["grid"])[0]
    lines, expected = [], []
    for name, g, front in CASES:
        values = {k + 32 * g: v for k, v in front.items()}
        text = " ".join("%d %d" % kv for kv in sorted(values.items()))
        lines += ["ruby-bands %d %s" % (g, text), "ruby-eq %d %s" % (g, text)]
        expected.append((name, described(values, g)))
    return check(expected, run(tool, lines), grid)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
