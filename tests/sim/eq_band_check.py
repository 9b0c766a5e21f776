"""The comparison the EQ views' band tests share: an editor's band lists and curves, as the
multiband_kit tool prints them, against described band lists, the cut filters against scipy's own
designs (bessel(2, norm='phase') for the Bessel damping, butter(2) otherwise; type 6 a high-pass,
5 a low-pass) and every other band against the numpy reference of eq_oracle.py. 96 kHz, every
grid point, within its tolerance.
"""
import subprocess

import numpy as np
from scipy import signal

import eq_oracle

FS = 96000.0
BESSEL, BUTTERWORTH = 1.7320508, 1.4142135   # single-precision sqrt 3 and sqrt 2, as the views have them


def gain_param_to_db(step):
    if step == -100:
        return -100.0
    return (step + 80) * 3.0 - 40.0 if step < -80 else step * 0.5


def grid_step(v):
    return v if v <= 240 else 2 * v - 240


def cut_reference(band, grid):
    t, step, width, _, _ = band
    wn = grid[step] / (FS / 2.0)
    btype = "highpass" if t == 6 else "lowpass"
    if width == BESSEL:
        b, a = signal.bessel(2, wn, btype=btype, norm="phase")
    else:
        b, a = signal.butter(2, wn, btype=btype)
    return 20.0 * np.log10(np.abs(signal.freqz(b, a, worN=grid, fs=FS)[1]))


def run(tool, lines):
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    return [np.array([float(v) for v in line.split()[1:]]) for line in out.stdout.splitlines()]


def check(expected, results, grid):
    """expected: (name, described bands) per case; results: the tool's band list, then its curve,
    per case. Prints the faults and a summary; the exit status."""
    faults = []
    for n, (name, bands) in enumerate(expected):
        ours_bands, ours_curve = results[2 * n], results[2 * n + 1]
        got = [tuple(ours_bands[5 * b:5 * b + 5]) for b in range(len(ours_bands) // 5)]
        if len(got) != len(bands):
            faults.append("%s: %d bands, %d described" % (name, len(got), len(bands)))
            continue
        reference = np.zeros(len(grid))
        for (t, step, width, slope, gain), g in zip(bands, got):
            if g[0] != t or g[1] != step or g[3] != slope or abs(g[4] - gain) > 1e-9 or \
                    (t in (1, 2, 5, 6) and abs(g[2] - width) > 1e-6):
                faults.append("%s: band %s, described %s" % (name, g, (t, step, width, slope, gain)))
            if t in (5, 6):
                reference += cut_reference((t, step, width, slope, gain), grid)
            else:
                reference += eq_oracle.curve(FS, 265, [(t, step, g[2], slope, gain)])
        problem = eq_oracle.disagreement(ours_curve, reference)
        if problem:
            faults.append("%s: %s" % (name, problem))
    for fault in faults:
        print("FAIL:", fault)
    failed = len({fault.split(":")[0] for fault in faults})
    print("%d passed, %d failed" % (len(expected) - failed, failed))
    return 1 if faults else 0
