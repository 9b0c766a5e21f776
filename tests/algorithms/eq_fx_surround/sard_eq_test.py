#!/usr/bin/python3
"""The Sard EQ view's bands and curves, as the editor reads them from its group, against references
typed from the equaliser's description: the cut filters against scipy's own designs
(bessel(2, norm='phase') for "Bessel", butter(2) for "Butterworth"; a high-pass on the Lo band, a
low-pass on the others), the bells, notches and shelves against the numpy reference of the EQ
response engine (tests/sim/eq_oracle.py). 96 kHz, every grid point, within 0.01 dB.

Channel c's band k (Lo, Mid1, Mid2, Hi) has the ids filter 11 + 4k + 21c, frequency + 1, gain + 2
and notch depth + 3. Every band is drawn (there is no band switch). The combined filter v is a
notch for v < 17 (notch width v, the framework's gain of the depth), a bell for v < 34 (bell width
v - 17, gain / 10 dB), a shelf for v < 38 (low on Lo, high elsewhere, slope code v - 34, gain / 10)
and a cut up to 39 (high-pass on Lo, low-pass elsewhere, Bessel for 38, Butterworth for 39); a
value outside 0..39 draws the band as unity at its frequency. The frequency value f is grid point
f up to 240 and 2f - 240 above.
          sard_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
from eq_band_check import BELL, BESSEL, BUTTERWORTH, NOTCH, check, gain_param_to_db, grid_step, run  # noqa: E402


def described(values, c):
    out = []
    for k in range(4):
        base = 11 + 4 * k + 21 * c
        v = values.get(base, 0)
        step = grid_step(values.get(base + 1, 0))
        gain = values.get(base + 2, 0) / 10.0
        if not 0 <= v <= 39:
            out.append((0, step, 0.0, 0, 0.0))
        elif v < 17:
            out.append((2, step, NOTCH[v], 0, gain_param_to_db(values.get(base + 3, 0))))
        elif v < 34:
            out.append((1, step, BELL[v - 17], 0, gain))
        elif v < 38:
            out.append((3 if k == 0 else 4, step, 0.0, v - 34, gain))
        else:
            out.append((6 if k == 0 else 5, step, BESSEL if v == 38 else BUTTERWORTH, 0, 0.0))
    return out


def band(c, k, filt, freq, gain=0, depth=0):
    base = 11 + 4 * k + 21 * c
    return {base: filt, base + 1: freq, base + 2: gain, base + 3: depth}


def case(name, c, *bands):
    values = {}
    for b in bands:
        values.update(b)
    return name, c, values


# Bands left out are notches of width 0.02 octave and depth 0 dB at 20 Hz: flat.
CASES = [
    case("Lo Bessel cut (38) and Hi 6 dB/oct shelf (35)", 0, band(0, 0, 38, 60), band(0, 3, 35, 200, 80)),
    case("Lo Butterworth cut, Hi Butterworth cut on channel 5", 5, band(5, 0, 39, 100), band(5, 3, 39, 230)),
    case("Mid bells and a Mid notch, channel 7", 7, band(7, 1, 27, 120, -90), band(7, 2, 10, 252, 0, -20)),
    case("Lo 12 dB/oct shelf cutting, Mid1 bell at 240", 3, band(3, 0, 37, 40, -60), band(3, 1, 33, 240, 120)),
    case("filters outside 0..39 draw unity", 2, band(2, 0, 40, 80, 100), band(2, 1, -1, 120, 100),
         band(2, 3, 17, 200, -50)),
    case("a notch of the deepest steps", 4, band(4, 2, 16, 136, 0, -99), band(4, 1, 0, 56, 0, -100)),
]


def main(tool):
    grid = run(tool, ["grid"])[0]
    lines, expected = [], []
    for name, c, values in CASES:
        text = " ".join("%d %d" % kv for kv in sorted(values.items()))
        lines += ["sard-bands %d %s" % (c, text), "sard-eq %d %s" % (c, text)]
        expected.append((name, described(values, c)))
    return check(expected, run(tool, lines), grid)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
