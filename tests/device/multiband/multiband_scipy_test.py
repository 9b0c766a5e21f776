#!/usr/bin/python3
"""The multiband EQ view's cut bands against scipy's own designs, at every grid point (96 kHz):

  filter value 38 "Cut: Bessel"        bessel(2, norm='phase')
  filter value 39 "Cut: Butterworth"   butter(2)
  slot 0 (Lo) a high-pass, slots 2 and 3 (Mid, Hi) low-passes, both channels, frequency indices
  below and above 240 (one grid point a step up to 240, two above), and two cuts together.

The other slots hold a flat bell (parametric, gain 0 dB). Responses must agree within 0.01 dB.
   multiband_scipy_test.py PATH/TO/multiband_kit
"""
import subprocess
import sys

import numpy as np
from scipy import signal

TOLERANCE_DB = 0.01
FS = 96000.0
FLAT_BELL = 17
GAIN_ZERO = 120
FAULTS = []


def run(tool, lines):
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    return [np.array([float(v) for v in line.split()[1:]]) for line in out.stdout.splitlines()]


def grid_step(index):
    return index if index <= 240 else 2 * index - 240


def reference(design, btype, f, grid):
    wn = f / (FS / 2.0)
    if design == "bessel":
        b, a = signal.bessel(2, wn, btype=btype, norm="phase")
    else:
        b, a = signal.butter(2, wn, btype=btype)
    return 20.0 * np.log10(np.abs(signal.freqz(b, a, worN=grid, fs=FS)[1]))


def group(channel, cuts):
    """Parameter pairs: every slot a flat bell, then the cuts (slot, filter value, frequency index)."""
    values = {}
    for slot in (0, 2, 3):
        base = 65 + 16 * channel + 4 * slot
        values[base] = FLAT_BELL
        values[base + 1] = 100
        values[base + 2] = GAIN_ZERO
    for slot, filter_value, index in cuts:
        base = 65 + 16 * channel + 4 * slot
        values[base] = filter_value
        values[base + 1] = index
    return " ".join("%d %d" % kv for kv in sorted(values.items()))


def main(tool):
    grid = run(tool, ["grid"])[0]
    cases = []
    for channel in (0, 1):
        for slot, btype, indices in ((0, "highpass", (0, 40, 120, 200, 240)),
                                     (2, "lowpass", (40, 136, 241, 246)),
                                     (3, "lowpass", (100, 216, 240, 241, 250, 252))):
            for filter_value, design in ((38, "bessel"), (39, "butter")):
                for index in indices:
                    step = grid_step(index)
                    name = "channel %d slot %d %s index %d" % (channel, slot, design, index)
                    cases.append((name, channel, [(slot, filter_value, index)],
                                  reference(design, btype, grid[step], grid)))
    # A high-pass on Lo and a low-pass on Hi together.
    cases.append(("Lo Bessel 60 with Hi Butterworth 244", 1, [(0, 38, 60), (3, 39, 244)],
                  reference("bessel", "highpass", grid[60], grid) + reference("butter", "lowpass", grid[248], grid)))

    results = run(tool, ["eq %d %s" % (channel, group(channel, cuts)) for _, channel, cuts, _ in cases])
    for (name, _, _, ref), ours in zip(cases, results):
        error = np.abs(ours - ref)
        worst = int(np.argmax(error))
        if not np.all(np.isfinite(ours)) or error[worst] > TOLERANCE_DB:
            FAULTS.append("%s: %.4g dB off at %.1f Hz (ours %.6f, reference %.6f)"
                          % (name, error[worst], grid[worst], ours[worst], ref[worst]))
    for fault in FAULTS:
        print("FAIL:", fault)
    print("%d cases compared, %d failed" % (len(cases), len(FAULTS)))
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
