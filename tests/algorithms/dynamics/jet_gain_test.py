#!/usr/bin/python3
"""The Jet editor's ten band-gain strip values against the numpy reference of the five-band gain
(tests/device/multiband/five_band_gain_test.py) with Jet's own terms: band n of channel A reads
threshold 21 + 5n, gain 22 + 5n and ratio 23 + 5n (channel B 25 higher); a = (gain - 181) / 10 dB,
b = threshold * 0.5 - 25 dB; the DXP half of the table exactly when the compressor mode (20) is 2;
a ratio outside 0..22 gives 0. Each strip is the channel's trim (104, 105) in eighths of a dB
(8 * trim / 10 toward zero, channel B's 0 in configuration 0) plus the band's value toward zero;
configurations 0, 4 and 5 copy channel A's strips to channel B's.

    jet_gain_test.py PATH/TO/multiband_kit
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "device", "multiband"))
from five_band_gain_test import reference  # noqa: E402


def toward_zero(x):
    return int(math.trunc(x))


def band(values, first, dxp):
    t, g, r = values.get(first, 0), values.get(first + 1, 0), values.get(first + 2, 0)
    if not 0 <= r <= 22:
        return 0.0
    return reference((g - 181) / 10.0, t * 0.5 - 25.0, r, 1 if dxp else 0)


def described(values):
    m = min(max(values.get(2, 0), 0), 5)
    dxp = values.get(20, 0) == 2
    t_a = toward_zero(8 * values.get(104, 0) / 10)
    t_b = toward_zero(8 * values.get(105, 0) / 10) if m != 0 else 0
    a = [(t_a, band(values, 21 + 5 * n, dxp)) for n in range(5)]
    b = a if m in (0, 4, 5) else [(t_b, band(values, 46 + 5 * n, dxp)) for n in range(5)]
    return a + b


CASES = [
    ("unity gains, stereo", {2: 0, 22: 181, 27: 181, 32: 181, 37: 181, 42: 181}),
    ("gains of both channels in Dual Mono", {2: 1, 22: 241, 27: 121, 32: 361, 37: 0, 42: 200, 47: 100, 52: 181,
                                              57: 300, 62: 1, 67: 190, 104: 25, 105: -37}),
    ("DXP steering with thresholds and ratios", {2: 3, 20: 2, 21: 0, 22: 181, 23: 12, 26: 90, 27: 200, 28: 22,
                                                  31: 45, 32: 150, 33: 1, 46: 10, 47: 181, 48: 5, 71: 0}),
    ("Parallel is not DXP", {2: 1, 20: 1, 22: 201, 23: 12, 47: 161, 48: 22}),
    ("Left Mono copies channel A, trims included", {2: 4, 22: 231, 23: 7, 47: 100, 104: -180, 105: 180}),
    ("ratios outside the table", {2: 1, 20: 2, 22: 181, 23: 23, 47: 181, 48: -3}),
]


def main(tool):
    lines = ["jet-strip " + " ".join("%d %d" % kv for kv in sorted(v.items())) for _, v in CASES]
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    results = [[int(float(x)) for x in line.split()[1:]] for line in out.stdout.splitlines()]
    faults = []
    for (name, values), ours in zip(CASES, results):
        for n, ((trim, ref), got) in enumerate(zip(described(values), ours)):
            want = trim + toward_zero(ref)
            # Single precision may land a value that is a whole number either side of it.
            near = abs(ref - round(ref)) < 1e-3 and abs(got - (trim + round(ref))) <= 1
            if got != want and not near:
                faults.append("%s: strip %d is %d, reference %d (%.6f)" % (name, n, got, want, ref))
    if len(results) != len(CASES):
        faults.append("%d answers to %d cases" % (len(results), len(CASES)))
    for fault in faults:
        print("FAIL:", fault)
    print("%d cases, %d faults" % (len(CASES), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
