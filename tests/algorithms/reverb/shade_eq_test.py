#!/usr/bin/python3
"""The early-reflection editors' shade EQ view, its bands and curve as the view reads them from its
group, against a reference typed from the view's description: at 96 kHz on 242 grid points a low
shelf (type 3) at point Lo Freq with slope code Lo Shelve and gain Lo Gain x 0.25 dB, a bell (1) at
Mid Freq of the octave width of Mid Q (0.1 .. 3.2 for 0 .. 15) and gain Mid Gain / 4 truncated to
whole dB, a high shelf (4) at Hi Freq with Hi Shelve and Hi Gain x 0.25 dB; the curve against the
numpy reference of the EQ response engine (tests/sim/eq_oracle.py), within 0.01 dB.

          shade_eq_test.py PATH/TO/multiband_kit
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
import eq_oracle  # noqa: E402

FS = 96000.0
POINTS = 242
OCTAVES = [0.1, 0.12, 0.16, 0.2, 0.25, 0.32, 0.4, 0.5, 0.63, 0.8, 1.0, 1.25, 1.6, 2.0, 2.5, 3.2]
# Offsets from Lo Freq: Lo Freq, Lo Shelve, Lo Gain, Mid Freq, Mid Q, Mid Gain, Hi Freq, Hi Shelve, Hi Gain.
NAMES = ["lo_freq", "lo_shelve", "lo_gain", "mid_freq", "mid_q", "mid_gain", "hi_freq", "hi_shelve", "hi_gain"]


def described(v):
    mid_gain = int(v["mid_gain"] / 4)          # towards zero
    return [(3, v["lo_freq"], 0.0, v["lo_shelve"], v["lo_gain"] * 0.25),
            (1, v["mid_freq"], OCTAVES[v["mid_q"]], 0, float(mid_gain)),
            (4, v["hi_freq"], 0.0, v["hi_shelve"], v["hi_gain"] * 0.25)]


CASES = [
    ("the engine's defaults", 9, (40, 1, -12, 136, 10, -16, 200, 1, -24)),
    ("everything flat", 9, (0, 0, 0, 0, 0, 0, 128, 0, 0)),
    ("shelves at -60 are -15 dB, slopes 3 and 9 dB", 9, (112, 0, -60, 120, 0, -60, 128, 2, -60)),
    ("a Mid Gain of -3 is 0 dB, -5 is -1 dB", 9, (20, 2, -1, 56, 15, -3, 240, 0, -7)),
    ("Sunstone's ids from 12", 12, (80, 1, -30, 216, 7, -5, 160, 2, -1)),
    ("the highest frequencies and widest bell", 12, (112, 2, -59, 240, 15, -60, 240, 1, -33)),
]


def main(tool):
    lines, expected = [], []
    for name, first, values in CASES:
        v = dict(zip(NAMES, values))
        text = " ".join("%d %d" % (first + i, x) for i, x in enumerate(values))
        lines += ["shade-bands %d %s" % (first, text), "shade-eq %d %s" % (first, text)]
        expected.append((name, described(v)))
    results = eq_oracle.run(tool, lines)
    faults = []
    for n, (name, bands) in enumerate(expected):
        got_bands, got_curve = results[2 * n][1], results[2 * n + 1][1]
        got = [tuple(got_bands[5 * b:5 * b + 5]) for b in range(len(got_bands) // 5)]
        if len(got) != 3 or any(g[0] != t or g[1] != s or g[3] != sl or abs(g[2] - w) > 1e-12 or abs(g[4] - gain) > 1e-12
                                for g, (t, s, w, sl, gain) in zip(got, bands)):
            faults.append("%s: bands %s, described %s" % (name, got, bands))
        problem = eq_oracle.disagreement(got_curve, eq_oracle.curve(FS, POINTS, bands))
        if problem:
            faults.append("%s: %s" % (name, problem))
    for fault in faults:
        print("FAIL:", fault)
    print("%d cases, %d faults" % (len(CASES), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
