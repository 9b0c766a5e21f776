#!/usr/bin/python3
"""The up-mixers' contour views: their bands and curves, as the views read them from a block of
28 parameters, against references typed from the contour EQ's description: the cuts against
scipy's own designs (bessel(2, norm='phase') for "Bessel", butter(2) for "Butterworth"; a high-pass
on the Lo band, a low-pass on the others), the bells, notches and shelves against the numpy
reference of the EQ response engine (tests/sim/eq_oracle.py). 96 kHz, every grid point, within
0.01 dB.

Every band is always on and reads its type t (0..3 on every band) and the width parameter first
width + t: t = 0 a bell (type 1) of the bell width and gain (gain - 120) / 10; t = 1 a notch
(type 2) of the notch width and the framework's gain of (depth - 100); t = 2 a low shelf (3) on
Lo, a high shelf (4) elsewhere, slope code w; t = 3 a high-pass (6) on Lo, a low-pass (5)
elsewhere. A frequency value v is grid point v up to 240 and 2v - 240 above. A type outside 0..3
or a width outside its table draws the band as unity (type 0), at its frequency.
          upmix_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
from eq_band_check import check, run, split_bands  # noqa: E402

# Per band, block positions: on (none), type, gain, depth, frequency, first width, highest type.
BANDS = [(None, 0, 1, 2, 3, 4, 3), (None, 8, 9, 10, 11, 12, 3), (None, 14, 15, 16, 17, 18, 3),
         (None, 20, 21, 22, 23, 24, 3)]
# Dolomite's centre and surround blocks, Emerald's.
BASES = [33, 61, 39, 67]
FLAT = {1: 120, 9: 120, 15: 120, 21: 120, 3: 40, 11: 100, 17: 150, 23: 200}


def case(**values):
    out = dict(FLAT)
    out.update(values)
    return out


# (name, block base, values by block position).
CASES = [
    ("four flat bells draw the 0 dB line", 33, case()),
    ("Lo cut Bessel draws a high-pass", 61, case(p0=3, p3=60, p7=0)),
    ("Lo cut Butterworth draws a high-pass", 39, case(p0=3, p3=60, p7=1)),
    ("Hi shelf of slope 3 at +12 dB", 67, case(p20=2, p26=3, p21=240, p23=200)),
    ("Mid1 at 252 lies on point 264", 33, case(p9=60, p11=252, p12=8)),
    ("Mid1 at 241 lies on point 242", 61, case(p9=60, p11=241, p12=8)),
    ("Mid1 at 240 lies on point 240", 39, case(p9=60, p11=240, p12=8)),
    ("a Lo notch of depth 0", 67, case(p0=1, p2=0, p5=5)),
    ("a Mid2 notch of depth 70 and a Hi Butterworth cut at the top", 33, case(p14=1, p16=70, p19=16, p20=3, p27=1,
                                                                             p23=252)),
    ("a Mid band of type 2 draws a high shelf", 61, case(p8=2, p10=0, p9=200, p14=3, p15=0)),
    ("types outside 0..3 draw unity", 39, case(p0=4, p1=240, p20=-1, p21=0, p8=32767)),
    ("widths, slopes and cuts outside their tables draw unity", 67,
     case(p4=17, p1=0, p8=1, p13=-1, p14=2, p15=240, p24=2, p20=3, p27=2)),
]


def main(tool):
    grid = run(tool, ["grid"])[0]
    lines, expected = [], []
    for name, base, block in CASES:
        values = {}
        for k, v in block.items():
            values[base + (int(k[1:]) if isinstance(k, str) else k)] = v
        text = " ".join("%d %d" % kv for kv in sorted(values.items()))
        lines += ["upmix-bands %d %s" % (base, text), "upmix-eq %d %s" % (base, text)]
        expected.append((name, split_bands(values, BANDS, base)))
    return check(expected, run(tool, lines), grid)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
