#!/usr/bin/python3
"""The Kestrel speaker-set EQ graph against scipy.signal biquads, at the 240 grid points it draws
(96 kHz, five bands from a channel's 20 band parameters):

  bells at several widths              the peaking section of the reference formulas, through freqz
  each shelf slope (low on band 1,     the shelf section of the reference formulas, through freqz
  high on band 5)
  both cut values on band 1            bilinear() of the analog high-pass s^2 / (s^2 + s + 1)
  both cut values on band 5            bilinear() of the analog low-pass 1 / (s^2 + s + 1)
  an off band with gain                nothing (0 dB)
  several bands together               the sum of the references in dB

Responses must agree within 0.01 dB.   kestrel_eq_scipy_test.py PATH/TO/eq_response
"""
import math
import os
import subprocess
import sys

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
import eq_oracle  # noqa: E402  the section formulas, written from the description alone

FS = 96000.0
POINTS = 240
TOLERANCE_DB = 0.01
WIDTHS = (0.10, 0.12, 0.16, 0.20, 0.25, 0.32, 0.40, 0.50, 0.63, 0.80, 1.00, 1.25, 1.60, 2.00, 2.50, 3.20, 4.00)
OFF = (10, 100, 0, 0)       # a band switched off: no filter


def run(tool, lines):
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    return [np.array([float(v) for v in line.split()[1:]]) for line in out.stdout.splitlines()]


def db(h):
    return 20.0 * np.log10(np.abs(h))


def biquad_db(c, freqs):
    b0, b1, b2, a1, a2 = c
    return db(signal.freqz([b0, b1, b2], [1.0, a1, a2], worN=freqs, fs=FS)[1])


def section(kind, f, width, slope, gain):
    s = eq_oracle.Section()
    s.set_sample_rate(FS)
    s.set_type(kind)
    s.set_frequency(f)
    s.set_width(width)
    s.set_slope(slope)
    s.set_gain(gain)
    return s.design()


def cut_db(highpass, f, freqs):
    wc = 2.0 * FS * math.tan(math.pi * f / FS)
    b = [1.0, 0.0, 0.0] if highpass else [wc * wc]
    b, a = signal.bilinear(b, [1.0, wc, wc * wc], fs=FS)
    return db(signal.freqz(b, a, worN=freqs, fs=FS)[1])


def band_reference(band, values, freqs):
    filt, step, gain, on = values
    f = eq_oracle.grid()[step]
    if on == 0:
        return np.zeros(len(freqs))
    if filt <= 16:
        return biquad_db(section(1, f, WIDTHS[filt], 0, gain / 10.0), freqs)
    if filt <= 20:
        return biquad_db(section(3 if band == 0 else 4, f, 1.0, filt - 17, gain / 10.0), freqs)
    return cut_db(band == 0, f, freqs)


def main(tool):
    freqs = np.array(eq_oracle.grid()[:POINTS])
    cases = []
    for filt in (0, 3, 7, 10, 13, 16):
        for band, step, gain in ((0, 60, 90), (2, 130, -120), (4, 200, 60)):
            cases.append(("bell %d on band %d" % (filt, band + 1), {band: (filt, step, gain, 1)}))
    for filt in (17, 18, 19, 20):
        cases.append(("shelf %d low on band 1" % filt, {0: (filt, 70, 80, 1)}))
        cases.append(("shelf %d high on band 5" % filt, {4: (filt, 190, -60, 1)}))
        cases.append(("shelf %d high on band 2" % filt, {1: (filt, 150, 45, 1)}))
    for filt in (21, 22):
        for step in (20, 90):
            cases.append(("cut %d on band 1 at step %d" % (filt, step), {0: (filt, step, 50, 1)}))
        for step in (150, 220):
            cases.append(("cut %d on band 5 at step %d" % (filt, step), {4: (filt, step, -50, 1)}))
    cases.append(("off band with gain", {2: (10, 120, 150, 0)}))
    cases.append(("all five together", {0: (21, 30, 0, 1), 1: (4, 80, -60, 1), 2: (12, 120, 100, 1),
                                        3: (18, 170, 30, 0), 4: (20, 200, -45, 1)}))
    lines = []
    for _, bands in cases:
        values = []
        for b in range(5):
            values.extend(bands.get(b, OFF))
        lines.append("kestrel " + " ".join(str(v) for v in values))
    faults = []
    for (name, bands), ours in zip(cases, run(tool, lines)):
        reference = np.zeros(POINTS)
        for b in range(5):
            reference += band_reference(b, bands.get(b, OFF), freqs)
        if len(ours) != POINTS:
            faults.append("%s: %d points drawn, not %d" % (name, len(ours), POINTS))
            continue
        error = np.abs(ours - reference)
        worst = int(np.argmax(error))
        if not np.all(np.isfinite(ours)) or error[worst] > TOLERANCE_DB:
            faults.append("%s: %.4g dB off at %.1f Hz (ours %.6f, reference %.6f)"
                          % (name, error[worst], freqs[worst], ours[worst], reference[worst]))
    for fault in faults:
        print("FAIL:", fault)
    print("%d cases compared, %d failed" % (len(cases), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
