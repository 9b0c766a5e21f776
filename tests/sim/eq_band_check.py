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



BELL = [0.1, 0.12, 0.16, 0.2, 0.25, 0.32, 0.4, 0.5, 0.63, 0.8, 1.0, 1.25, 1.6, 2.0, 2.5, 3.2, 4.0]
NOTCH = [0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1, 0.12, 0.16, 0.2, 0.25, 0.32, 0.4, 0.5, 0.6, 0.8, 1.0]
WIDTHS = [len(BELL), len(NOTCH), 4, 2]


def split_bands(values, bands, offset):
    """The band list, (type, step, width, slope, gain) per band switched on, of split-filter bands
    given as (on, filter, gain, depth, frequency, first width, highest filter) with their ids moved
    by `offset` (on None: a band that is always on); the first band is the low one (low shelf, high-pass). A band switched on reads its
    filter t and the width parameter first width + t: t = 0 a bell of the bell width and gain
    (gain - 120) / 10; t = 1 a notch of the notch width and the framework's gain of (depth - 100);
    t = 2 a shelf of slope code w; t = 3 a cut, damping sqrt 3 (w = 0) or sqrt 2 (w = 1). A filter
    outside the band's range or a width outside its table draws the band as unity, at its frequency."""
    out = []
    for b, (on, filt, gain, depth, freq, first, top) in enumerate(bands):
        if on is not None and values.get(on + offset, 0) == 0:
            continue
        step = grid_step(values.get(freq + offset, 0))
        t = values.get(filt + offset, 0)
        if not 0 <= t <= top:
            out.append((0, step, 0.0, 0, 0.0))
            continue
        w = values.get(first + offset + t, 0)
        if not 0 <= w < WIDTHS[t]:
            out.append((0, step, 0.0, 0, 0.0))
            continue
        low = b == 0
        g_db = (values.get(gain + offset, 0) - 120) / 10.0
        if t == 0:
            out.append((1, step, BELL[w], 0, g_db))
        elif t == 1:
            out.append((2, step, NOTCH[w], 0, gain_param_to_db(values.get(depth + offset, 0) - 100)))
        elif t == 2:
            out.append((3 if low else 4, step, 0.0, w, g_db))
        else:
            out.append((6 if low else 5, step, BESSEL if w == 0 else BUTTERWORTH, 0, 0.0))
    return out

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
