#!/usr/bin/python3
"""The Malachite EQ view's bands and curves, as the editor reads them from its group, against
references typed from the down-mix processor's description: the cut filters against scipy's own
designs (bessel(2, norm='phase') for "Cut: Bessel", butter(2) for "Cut: Butterworth"; a high-pass on
the Lo band, a low-pass on Mid and Hi), the bells, notches and shelves against the numpy reference of
the EQ response engine (tests/sim/eq_oracle.py). 96 kHz, every grid point, within 0.01 dB.

Per band (filter type 65/73/77, frequency +1, gain +2, second gain +3, all +16 for the second
channel): parametric (17..33) bell type 1 of width PARAM[i] and gain (gain - 120)/10; notch (0..16)
type 2 of width NOTCH[i] and the framework's gain of (second gain - 100); shelving (34..37) low shelf
3 on Lo, high shelf 4 elsewhere, slope code i; cut (38, 39) high-pass 6 on Lo, low-pass 5 elsewhere.
The frequency value v is grid point v up to 240 and 2v - 240 above.
          malachite_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
from eq_band_check import BESSEL, BUTTERWORTH, check, gain_param_to_db, grid_step, run  # noqa: E402

PARAM = [0.1, 0.12, 0.16, 0.2, 0.25, 0.32, 0.4, 0.5, 0.63, 0.8, 1.0, 1.25, 1.6, 2.0, 2.5, 3.2, 4.0]
NOTCH = [0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1, 0.12, 0.16, 0.2, 0.25, 0.32, 0.4, 0.5, 0.6, 0.8, 1.0]
SLOTS = [("Lo", 65), ("Mid", 73), ("Hi", 77)]


def band_of(slot, values, base):
    """(type, step, width, slope, gain) of one band from the description."""
    v = values.get(base, 0)
    step = grid_step(values.get(base + 1, 0))
    gain = (values.get(base + 2, 0) - 120) / 10.0
    if v >= 38:
        return (6 if slot == 0 else 5, step, BESSEL if v == 38 else BUTTERWORTH, 0, 0.0)
    if v >= 34:
        return (3 if slot == 0 else 4, step, 0.0, v - 34, gain)
    if v >= 17:
        return (1, step, PARAM[v - 17], 0, gain)
    return (2, step, NOTCH[v], 0, gain_param_to_db(values.get(base + 3, 0) - 100))


# (name, first-channel values); each runs on both channels.
CASES = [
    ("Lo Butterworth cut draws a high-pass", {65: 39, 66: 60, 73: 17, 74: 100, 75: 120, 77: 17, 78: 150, 79: 120}),
    ("Hi shelf 9 dB/oct draws a high shelf of slope code 2, Lo bell, Mid notch",
     {65: 22, 66: 80, 67: 60, 73: 3, 74: 245, 76: 70, 77: 36, 78: 200, 79: 180}),
    ("Lo shelf 3 dB/oct, widest Mid bell, Hi Bessel cut at the top",
     {65: 34, 66: 30, 67: 150, 73: 33, 74: 136, 75: 240, 77: 38, 78: 252}),
    ("widest notch at full depth, Hi shelf 12 dB/oct cutting",
     {65: 16, 66: 120, 68: 0, 73: 29, 74: 56, 75: 0, 77: 37, 78: 216, 79: 30}),
    ("Mid Butterworth low-pass, Lo Bessel high-pass, Hi narrowest bell",
     {65: 38, 66: 20, 73: 39, 74: 230, 77: 17, 78: 250, 79: 10}),
]


def main(tool):
    grid = run(tool, ["grid"])[0]
    lines, expected = [], []
    for name, first in CASES:
        for channel in (0, 1):
            values = {k + 16 * channel: v for k, v in first.items()}
            bands = [band_of(slot, values, base + 16 * channel) for slot, (_, base) in enumerate(SLOTS)]
            text = " ".join("%d %d" % kv for kv in sorted(values.items()))
            lines += ["bands %d %s" % (channel, text), "eq %d %s" % (channel, text)]
            expected.append(("%s, channel %d" % (name, channel), bands))
    return check(expected, run(tool, lines), grid)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
