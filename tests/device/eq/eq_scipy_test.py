#!/usr/bin/python3
"""The EQ curves' cut filters against scipy's own designs, at every grid point below fs/2:

  EqCurve types 5 and 6, damping sqrt 2          butter(2)
  EqCurve types 5 and 6, damping sqrt 3          bessel(2, norm='phase')
  EqCurveFine kinds 5 and 6, any band            butter(2)
  EqCurveFine kinds 7 and 8, band 0              butter(4) as second-order sections (sosfreqz)
  EqCurveFine kinds 7 and 8, bands 1 to 4        the section of butter(4) whose poles lie nearest the
                                                 unit circle, scaled to unity in its pass band
  several bands together                         the sum of the references in dB

Responses must agree within 0.01 dB.   eq_scipy_test.py PATH/TO/eq_response
"""
import math
import subprocess
import sys

import numpy as np
from scipy import signal

TOLERANCE_DB = 0.01
FLOOR_DB = -200.0          # deeper than this both sides are "nothing"; double rounding rules there
SAMPLE_RATES = (44100.0, 48000.0, 96000.0)
FAULTS = []


def run(tool, lines):
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    rows = []
    for line in out.stdout.splitlines():
        word, *numbers = line.split()
        rows.append((word, np.array([float(v) for v in numbers])))
    return rows


def db(h):
    with np.errstate(divide="ignore"):
        return 20.0 * np.log10(np.abs(h))


def compare(name, freqs, fs, ours, reference):
    below = freqs < fs / 2.0
    ours, reference, f = ours[below], reference[below], freqs[below]
    deep = (ours < FLOOR_DB) & (reference < FLOOR_DB)
    error = np.where(deep, 0.0, np.abs(ours - reference))
    worst = int(np.argmax(error))
    if not np.all(np.isfinite(ours[~deep])) or error[worst] > TOLERANCE_DB:
        FAULTS.append("%s: %.4g dB off at %.1f Hz (ours %.6f, reference %.6f)"
                      % (name, error[worst], f[worst], ours[worst], reference[worst]))


def response_ba(ba, freqs, fs):
    return db(signal.freqz(ba[0], ba[1], worN=freqs, fs=fs)[1])


def response_sos(sos, freqs, fs):
    return db(signal.sosfreqz(sos, worN=freqs, fs=fs)[1])


def nearest_section(kind, f, fs):
    """The butter(4) section with the poles nearest the unit circle, unity at its pass end."""
    sos = signal.butter(4, f / (fs / 2.0), btype=kind, output="sos")
    radius = [max(abs(np.roots(s[3:]))) for s in sos]
    s = np.array(sos[int(np.argmax(radius))], dtype=float)
    z = 1.0 if kind == "lowpass" else -1.0
    gain = np.polyval(s[:3][::-1], 1.0 / z) / np.polyval(s[3:][::-1], 1.0 / z)
    s[:3] /= gain
    return s[np.newaxis, :]


def main(tool):
    rows = run(tool, ["grid", "finegrid"])
    grid, finegrid = rows[0][1], rows[1][1]

    # EqCurve: one band per line (type, damping, reference), then pairs of bands.
    coarse_cases = []
    for fs in SAMPLE_RATES:
        for step in (0, 40, 56, 100, 136, 180, 216, 236):
            f = grid[step]
            for kind, btype in ((5, "lowpass"), (6, "highpass")):
                if f >= 0.45 * fs:
                    continue
                wn = f / (fs / 2.0)
                coarse_cases.append(("type %d, sqrt 2, %g Hz at %g" % (kind, f, fs), fs,
                                     "%d %d %.17g 0 0" % (kind, step, math.sqrt(2.0)),
                                     signal.butter(2, wn, btype=btype)))
                coarse_cases.append(("type %d, sqrt 3, %g Hz at %g" % (kind, f, fs), fs,
                                     "%d %d %.17g 0 0" % (kind, step, math.sqrt(3.0)),
                                     signal.bessel(2, wn, btype=btype, norm="phase")))
    lines = ["curve %.17g 265 1 %s" % (fs, band) for _, fs, band, _ in coarse_cases]
    for (name, fs, _, ba), (_, values) in zip(coarse_cases, run(tool, lines)):
        compare("EqCurve " + name, grid, fs, values, response_ba(ba, grid, fs))

    # Two cut bands together on the coarse curve.
    fs = 48000.0
    lines = ["curve 48000 265 2 6 40 %.17g 0 0 5 200 %.17g 0 0" % (math.sqrt(2.0), math.sqrt(3.0))]
    reference = (response_ba(signal.butter(2, grid[40] / 24000.0, btype="highpass"), grid, fs)
                 + response_ba(signal.bessel(2, grid[200] / 24000.0, btype="lowpass", norm="phase"), grid, fs))
    compare("EqCurve high-pass and low-pass together", grid, fs, run(tool, lines)[0][1], reference)

    # EqCurveFine: kinds 5 to 8 in band 0 and in another band.
    fine_cases = []
    for fs in SAMPLE_RATES:
        for step in (0, 200, 470, 700, 900):
            f = finegrid[step + 32]
            if f >= 0.45 * fs:
                continue
            wn = f / (fs / 2.0)
            for kind, btype in ((5, "lowpass"), (6, "highpass")):
                for band in (0, 3):
                    fine_cases.append(("kind %d band %d, %g Hz at %g" % (kind, band, f, fs), fs, kind, band, step,
                                       lambda fr, fs=fs, wn=wn, btype=btype:
                                       response_ba(signal.butter(2, wn, btype=btype), fr, fs)))
            for kind, btype in ((7, "lowpass"), (8, "highpass")):
                fine_cases.append(("kind %d band 0, %g Hz at %g" % (kind, f, fs), fs, kind, 0, step,
                                   lambda fr, fs=fs, wn=wn, btype=btype:
                                   response_sos(signal.butter(4, wn, btype=btype, output="sos"), fr, fs)))
                for band in (1, 4):
                    fine_cases.append(("kind %d band %d, %g Hz at %g" % (kind, band, f, fs), fs, kind, band, step,
                                       lambda fr, fs=fs, f=f, btype=btype:
                                       response_sos(nearest_section(btype, f, fs), fr, fs)))
    lines = []
    for _, fs, kind, band, step, _ in fine_cases:
        bands = ["1 0 0 0"] * 5
        bands[band] = "%d %d 0 0" % (kind, step)
        lines.append("fine-init")
        lines.append("fine %.17g 1146 1 5 %s" % (fs, " ".join(bands)))
    results = [values for word, values in run(tool, lines) if word == "fine"]
    for (name, fs, _, _, _, reference), values in zip(fine_cases, results):
        compare("EqCurveFine " + name, finegrid, fs, values, reference(finegrid))

    # Several fine bands, through the cache, and the multiplier.
    fs = 48000.0
    f0, f1 = finegrid[300 + 32], finegrid[800 + 32]
    reference = (response_sos(signal.butter(4, f0 / 24000.0, btype="highpass", output="sos"), finegrid, fs)
                 + response_ba(signal.butter(2, f1 / 24000.0, btype="lowpass"), finegrid, fs))
    lines = ["fine-init",
             "fine 48000 1146 1 2 8 300 0 0 6 800 0 0",
             "fine 48000 1146 1 2 8 300 0 0 5 800 0 0",
             "fine 48000 1146 -1 2 8 300 0 0 5 800 0 0"]
    results = [values for word, values in run(tool, lines) if word == "fine"]
    compare("EqCurveFine band 0 fourth-order high-pass with band 1 low-pass", finegrid, fs, results[1], reference)
    compare("EqCurveFine the same, multiplier -1", finegrid, fs, results[2], -reference)

    for fault in FAULTS:
        print("FAIL:", fault)
    print("%d cases compared, %d failed" % (len(coarse_cases) + len(fine_cases) + 3, len(FAULTS)))
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
