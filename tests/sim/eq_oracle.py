#!/usr/bin/python3
"""A numpy reference of the EQ response engine's section designs, written from their description
alone (not from the C++), and a comparison of eq_response's curves against it.

The reference covers what scipy cannot design: the bells (types 1 and 2), the shelves (3 and 4),
the cut sections (5, 6) and every kind of the cascade designer (peaking, first-order shelves, cuts).
Every response must agree within 0.01 dB at every grid point.

    eq_oracle.py PATH/TO/eq_response
"""
import math
import subprocess
import sys

import numpy as np

TOLERANCE_DB = 0.01
FLOOR_DB = -120.0          # both deeper than this: a zero of the response, where dB rounding rules
PI = math.pi
LN2 = math.log(2.0)
UNITY = (1.0, 0.0, 0.0, 0.0, 0.0)

# Expected disagreements between the C++ and this reference: case name -> the reason.
EXPECTED_FAILURES = {}


# ---- the grids ----

def grid():
    return np.array([10.0 ** ((i + 24) * 0.0125 + 1.0) for i in range(265)])


def fine_frequency(n):
    return 10.0 ** (1.19404132462687 + n * 0.00640446484603972 / 2.0)


def fine_grid():
    return np.array([fine_frequency(i - 32) for i in range(1146)])


# ---- EqFilterSection ----

class Section:
    """A section with the setters' acceptance rules; unset fields keep a new section's defaults."""

    def __init__(self):
        self.fs = 0.0
        self.angular = 0.0
        self.type = 0
        self.order = 1
        self.f = 0.0
        self.width = 0.0
        self.slope = 0
        self.gain = 0.0

    def set_sample_rate(self, fs):
        if fs > 0:
            self.fs = fs
            self.angular = 6.2831853071796 / fs

    def set_type(self, t):
        if t <= 6:
            self.type = t

    def set_order(self, n):
        if 1 <= n <= 8:
            self.order = n

    def set_frequency(self, f):
        if f >= 0:
            self.f = f

    def set_width(self, w):
        if w >= 0:
            self.width = w

    def set_slope(self, code):
        if not code & 0x8000:
            self.slope = code

    def set_gain(self, g):
        self.gain = g

    def design(self):
        t, g = self.type, self.gain
        if t == 0 or (1 <= t <= 4 and g == 0):
            return UNITY
        if t == 1:
            return bell_nyquist(self.fs, self.f, self.width, g)
        if t == 2:
            return bell_octave(self.angular, self.f, self.width, g)
        if t in (3, 4):
            return shelf(t == 3, self.fs, self.f, self.slope, g)
        if t == 5:
            if self.f > 0.45 * self.fs:
                return UNITY
            return bilinear(1.0, 0.0, 0.0, 1.0, self.width, 1.0, self.fs, self.f)
        if t == 6:
            f = self.f if self.f < self.fs / 2.0 else 0.48576597057680293 * self.fs
            f = float(np.float32(f))
            return bilinear(0.0, 0.0, 1.0, 1.0, self.width, 1.0, self.fs, f)
        return UNITY


def bell_nyquist(fs, f, W, g):
    G = 10.0 ** (g / 20.0)
    GB2 = G                                # GB = sqrt(G)
    pi2 = 9.869604401089358
    w0 = 6.283185307179586 * f / fs
    dw = 2.0 * w0 * math.sinh(LN2 * W / 2.0)
    F = abs(G * G - GB2)
    G00 = abs(G * G - 1.0)
    F00 = abs(GB2 - 1.0)
    u = (w0 * w0 - pi2) ** 2
    G1 = math.sqrt((u + G * G * F00 * pi2 * dw * dw / F) / (u + F00 * pi2 * dw * dw / F))
    if f / fs >= 0.5:
        W = W * 20.0 * math.log10(G1) / g
        G = G1
        GB2 = G1
        F = abs(G * G - GB2)
        G00 = abs(G * G - 1.0)
        F00 = abs(GB2 - 1.0)
        c = 0.0015554299241764633
        G1 = math.sqrt((c + G * G * F00 * pi2 * dw * dw / F) / (c + F00 * pi2 * dw * dw / F))
        w0 = 3.1353094682826135
    G11 = abs(G * G - G1 * G1)
    F11 = abs(GB2 - G1 * G1)
    G01 = abs(G * G - G1)
    F01 = abs(GB2 - G1)
    t0 = math.tan(w0 / 2.0)
    W2 = t0 * t0 * math.sqrt(G11 / G00)
    w1 = w0 * 2.0 ** (-W / 2.0)
    w2 = 2.0 * math.atan(t0 * t0 * math.sqrt(G11 * F00 / (G00 * F11)) / math.tan(w1 / 2.0))
    DW = (1.0 + math.sqrt(F00 / F11) * W2) * math.tan((w2 - w1) / 2.0)
    C = F11 * DW * DW - 2.0 * W2 * (F01 - math.sqrt(F00 * F11))
    D = 2.0 * W2 * (G01 - math.sqrt(G00 * G11))
    A = math.sqrt((C + D) / F)
    B = math.sqrt((G * G * C + GB2 * D) / F)
    N = 1.0 / (1.0 + W2 + A)
    return (N * (G1 + W2 + B), -2.0 * N * (G1 - W2), N * (G1 + W2 - B),
            -2.0 * N * (1.0 - W2), N * (1.0 + W2 - A))


def bell_octave(angular, f, W, g):
    G = 0.0 if g < -140.0 else 10.0 ** (g / 20.0)
    w0 = f * angular
    if w0 > 2.827433388230814:
        return UNITY
    A = max(math.sqrt(G), 0.707)
    X = w0 / math.sin(w0)
    if A * A > 1.99 and W > 0:            # width 0: the limit is infinite and alpha 0 anyway
        X = min(X, (2.0 / (LN2 * W)) * math.asinh(2.99 * A / (math.sin(w0) * (A * A - 1.99))))
    alpha = math.sin(w0) * math.sinh(LN2 * W / 2.0 * X) / A
    N = 1.0 / (1.0 + alpha)
    c = -2.0 * N * math.cos(w0)
    return (N * (1.0 + alpha * G), c, N * (1.0 - alpha * G), c, N * (1.0 - alpha))


def shelf(low, fs, f, code, g):
    slope, q = {1: (6.0, 1.0), 2: (9.0, 0.707), 3: (12.0, 0.5)}.get(code, (3.0, 1.33))
    d = f / fs
    ratio = 2.0 ** (abs(g) / (2.0 * slope))
    lower = d / ratio
    if lower >= 0.5:
        lower = 0.499
    if d * ratio > 0.5:
        d = math.sqrt(0.5 * lower)
        gp = slope * math.log2(0.5 / lower)
        if g <= 0:
            gp = -gp
        R = 10.0 ** ((g - gp) / 20.0) if low else 1.0
    else:
        gp, R = g, 1.0
    V = 10.0 ** (gp / 20.0)
    T = math.tan(PI * d)
    v4 = V ** 0.25
    if low:
        K = v4 / T
        alpha = K * q * (1.0 / v4 + v4)
        N = 1.0 / (K * K + 1.0 + alpha)
        b = (N * R * (K * K + alpha * math.sqrt(V) + V), -2.0 * N * R * (K * K - V),
             N * R * (K * K + V - alpha * math.sqrt(V)))
    else:
        K = 1.0 / (T * v4)
        alpha = K * q * (v4 + 1.0 / v4)
        N = 1.0 / (K * K + 1.0 + alpha)
        b = (N * (K * K * V + 1.0 + alpha * math.sqrt(V)), -2.0 * N * (K * K * V - 1.0),
             N * (K * K * V + 1.0 - alpha * math.sqrt(V)))
    return b + (-2.0 * N * (K * K - 1.0), N * (K * K + 1.0 - alpha))


def bilinear(a, b, c, d, e, f, fs, f0):
    K = 1.0 / math.tan(3.14159265 * f0 / fs)
    den = d + e * K + f * K * K
    return ((a + b * K + c * K * K) / den, 2.0 * (a - c * K * K) / den, (a - b * K + c * K * K) / den,
            2.0 * (d - f * K * K) / den, (d - e * K + f * K * K) / den)


def cascade(kind, fs, f, W, g, second):
    """The two sections of the cascade designer for a section of that kind (order)."""
    fn = f / (fs / 2.0)
    G = 10.0 ** (g / 20.0)
    w0 = PI * fn
    h = (G - 1.0) / 2.0
    m = min(G, 1.0)
    second = 5 if second == 0 else second
    if kind == 2:
        B = fn / W
        if B > 0.5:
            B = (math.tanh(LN2 * (B - 0.5) * 0.25) + 1.0) / 2.0
        L = math.tan(PI * B / 2.0)
        a = (m - L) / (m + L)
        dd = -math.cos(w0) * (1.0 + a)
        return (1.0 + h * (1.0 - a), dd, a + h * (a - 1.0), dd, a), UNITY
    if kind == 3:
        t = math.tan(w0 / 2.0)
        a = (t - m) / (t + m)
        return (1.0 + h * (1.0 + a), a + h * (1.0 + a), 0.0, a, 0.0), UNITY
    if kind == 4:
        t = math.tan(w0 / 2.0)
        a = (m * t - 1.0) / (m * t + 1.0)
        return (1.0 + h * (1.0 - a), a + h * (a - 1.0), 0.0, a, 0.0), UNITY
    if kind in (5, 6):
        s = math.sin(w0)
        a1 = -4.0 * math.cos(w0) / (2.0 + math.sqrt(2.0) * s)
        a2 = (2.0 - math.sqrt(2.0) * s) / (2.0 + math.sqrt(2.0) * s)
        return cut_section(kind == 5, a1, a2), UNITY
    if kind in (7, 8):
        def damped(z):
            if kind == 7:
                K = 1.0 / math.tan(w0 / 2.0)
                N = 1.0 / (K * K + z * K + 1.0)
                return cut_section(True, N * (2.0 - 2.0 * K * K), N * (K * K - z * K + 1.0))
            T = math.tan(w0 / 2.0)
            N = 1.0 / (T * T + z * T + 1.0)
            return cut_section(False, N * (2.0 * T * T - 2.0), N * (T * T - z * T + 1.0))
        first = damped(0.7653668647301795)
        return first, (damped(1.847759065022573) if second == 5 else UNITY)
    return UNITY, UNITY


def cut_section(lowpass, a1, a2):
    if lowpass:
        b0 = (1.0 + a1 + a2) / 4.0
        return (b0, 2.0 * b0, b0, a1, a2)
    b0 = (1.0 - a1 + a2) / 4.0
    return (b0, -2.0 * b0, b0, a1, a2)


def evaluate(coefficients, freqs, fs):
    b0, b1, b2, a1, a2 = coefficients
    zi = np.exp(-1j * 2.0 * PI * freqs / fs)
    with np.errstate(invalid="ignore", divide="ignore"):
            return (b0 + b1 * zi + b2 * zi * zi) / (1.0 + a1 * zi + a2 * zi * zi)


def db(h):
    with np.errstate(divide="ignore"):
        return 20.0 * np.log10(np.abs(h))


def curve(fs, points, bands):
    """EqCurve: bands are (type, step, width, slope, gain); each band designs on a section of its own."""
    freqs = grid()
    n = min(points, 265)
    h = np.ones(n, dtype=complex)
    for t, step, width, slope, gain in bands:
        if step >= 265:
            continue
        s = Section()
        s.set_sample_rate(fs)
        s.set_type(t)
        s.set_width(width)
        s.set_slope(slope)
        s.set_frequency(freqs[step])
        s.set_gain(gain)
        h *= evaluate(s.design(), freqs[:n], fs)
    return db(h)


def fine(fs, points, multiplier, bands):
    """EqCurveFine: bands are (kind, step, width, gain)."""
    freqs = fine_grid()
    n = min(points, 1146)
    h = np.ones(n, dtype=complex)
    for b, (kind, step, width, gain) in enumerate(bands):
        if step > 1113 or not 2 <= kind <= 8:
            continue
        first, second = cascade(kind, fs, freqs[step + 32], width, gain, b)
        h *= evaluate(first, freqs[:n], fs)
        if b == 0:
            h *= evaluate(second, freqs[:n], fs)
    return multiplier * db(h)


# ---- the comparison ----

def run(tool, lines):
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    rows = []
    for line in out.stdout.splitlines():
        word, *numbers = line.split()
        rows.append((word, np.array([float(v) for v in numbers])))
    return rows


def disagreement(ours, reference):
    """None when both agree within the tolerance at every point, else a description of the worst."""
    if ours.shape != reference.shape:
        return "%d values, reference %d" % (ours.size, reference.size)
    if ours.size == 0:
        return None
    # Both NaN: 0/0 where a section's zero and pole meet on the circle at a grid point (width 0).
    deep = ((ours < FLOOR_DB) & (reference < FLOOR_DB)) | (np.isnan(ours) & np.isnan(reference))
    with np.errstate(invalid="ignore"):
        error = np.where(deep, 0.0, np.abs(ours - reference))
    error = np.where(np.isnan(error), np.inf, error)
    worst = int(np.argmax(error))
    if error[worst] > TOLERANCE_DB:
        return "%.4g dB off at point %d (ours %.6f, reference %.6f)" % (error[worst], worst, ours[worst],
                                                                      reference[worst])
    return None


def bands_text(bands):
    return " ".join(" ".join("%.17g" % v for v in band) for band in bands)


def coarse_cases():
    """(name, fs, points, bands) for EqCurve."""
    s2 = math.sqrt(2.0)
    cases = [
        ("empty band list, no points", 48000.0, 0, []),
        ("empty band list, all points", 48000.0, 265, []),
        ("type 1 bell 0 dB is unity", 48000.0, 265, [(1, 100, 1.0, 0, 0.0)]),
        ("type 2 bell 0 dB is unity", 48000.0, 265, [(2, 100, 1.0, 0, 0.0)]),
        ("type 2 bell just above 0.9 pi is unity", 44100.0, 265, [(2, 240, 1.0, 0, 12.0)]),
        ("type 2 bell just below 0.9 pi", 44100.0, 265, [(2, 239, 1.0, 0, 12.0)]),
        ("type 5 low-pass above 0.45 fs is unity", 44100.0, 265, [(5, 240, s2, 0, 0.0)]),
        ("type 6 high-pass past fs/2", 44100.0, 265, [(6, 250, s2, 0, 0.0)]),
        ("unknown type 7 designs unity", 48000.0, 265, [(7, 100, 1.0, 1, 6.0)]),
        ("bands at grid points 0, 56 and 264", 48000.0, 265,
         [(1, 0, 1.0, 0, 6.0), (2, 56, 0.5, 0, -9.0), (1, 264, 1.0, 0, 4.0)]),
        ("band step 265 lies outside the grid", 48000.0, 265, [(1, 265, 1.0, 0, 6.0), (2, 56, 1.0, 0, 6.0)]),
        ("point count 100 computes 100 points", 48000.0, 100, [(3, 80, 0.0, 1, 6.0)]),
        ("point count above 265", 48000.0, 400, [(4, 150, 0.0, 2, -6.0)]),
        ("five bands", 96000.0, 265,
         [(3, 20, 0.0, 1, 4.0), (1, 70, 0.7, 0, -6.0), (2, 130, 2.0, 0, 3.0), (1, 200, 0.3, 0, 15.0),
          (4, 230, 0.0, 3, -8.0)]),
        ("negative width refused", 48000.0, 265, [(2, 100, -1.0, 0, 6.0)]),
    ]
    for fs in (44100.0, 48000.0, 96000.0):
        for step in (0, 56, 150, 215, 240, 264):
            for width in (0.1, 1.0, 3.0):
                for gain in (-24.0, -6.0, 0.5, 6.0, 15.0):
                    for t in (1, 2):
                        cases.append(("type %d, step %d, width %g, %g dB at %g Hz" % (t, step, width, gain, fs),
                                      fs, 265, [(t, step, width, 0, gain)]))
            for code in (0, 1, 2, 3, 4):
                for gain in (-18.0, -3.0, 3.0, 18.0):
                    for t in (3, 4):
                        cases.append(("type %d, step %d, slope %d, %g dB at %g Hz" % (t, step, code, gain, fs),
                                      fs, 265, [(t, step, 0.0, code, gain)]))
    cases += [
        ("slope 32768 refused in a band after a slope-1 band", 48000.0, 265,
         [(3, 60, 0.0, 1, 6.0), (3, 120, 0.0, 32768, 6.0)]),
        ("rejected width after a band with a width", 48000.0, 265,
         [(2, 60, 2.0, 0, 6.0), (2, 160, -1.0, 0, 6.0)]),
        ("rejected type after a bell", 48000.0, 265, [(1, 60, 1.0, 0, 6.0), (9, 160, 1.0, 0, 6.0)]),
    ]
    return cases


def fine_cases():
    """(name, fs, points, multiplier, bands) for EqCurveFine."""
    cases = [
        ("empty band list, no points", 48000.0, 0, 1.0, []),
        ("empty band list, all points", 48000.0, 1146, 1.0, []),
        ("kind 1 is off", 48000.0, 1146, 1.0, [(1, 300, 1.0, 6.0)]),
        ("kind 7 fourth order in band 0", 48000.0, 1146, 1.0, [(7, 600, 0.0, 0.0)]),
        ("kind 7 second order in band 1", 48000.0, 1146, 1.0, [(1, 0, 0.0, 0.0), (7, 600, 0.0, 0.0)]),
        ("kind 8 second order in band 4", 48000.0, 1146, 1.0, [(1, 0, 0.0, 0.0)] * 4 + [(8, 300, 0.0, 0.0)]),
        ("step 1113 is the last on the grid", 48000.0, 1146, 1.0, [(2, 1113, 1.0, 6.0)]),
        ("step 1114 lies beyond the grid", 48000.0, 1146, 1.0, [(2, 1114, 1.0, 6.0), (3, 200, 1.0, 6.0)]),
        ("multiplier -1", 48000.0, 1146, -1.0, [(2, 400, 2.0, 6.0), (4, 800, 0.0, -6.0)]),
        ("multiplier 0.5, 700 points", 44100.0, 700, 0.5, [(3, 100, 0.0, 9.0), (2, 500, 0.7, -12.0)]),
        ("unknown kind 9 is off", 48000.0, 1146, 1.0, [(9, 300, 1.0, 6.0)]),
    ]
    for fs in (44100.0, 48000.0, 96000.0):
        for step in (0, 200, 500, 800, 1000):
            for gain in (-15.0, -3.0, 0.0, 3.0, 15.0):
                for width in (0.25, 1.0, 4.0):
                    cases.append(("kind 2, step %d, width %g, %g dB at %g Hz" % (step, width, gain, fs),
                                  fs, 1146, 1.0, [(2, step, width, gain)]))
                for kind in (3, 4):
                    cases.append(("kind %d, step %d, %g dB at %g Hz" % (kind, step, gain, fs),
                                  fs, 1146, 1.0, [(kind, step, 0.0, gain)]))
    cases.append(("five bands", 48000.0, 1146, 1.0,
                  [(8, 100, 0.0, 0.0), (3, 250, 0.0, 6.0), (2, 500, 1.5, -9.0), (2, 700, 3.0, 4.0),
                   (4, 950, 0.0, -5.0)]))
    return cases


def main(tool):
    faults, expected = [], []

    def check(name, problem):
        reason = EXPECTED_FAILURES.get(name)
        if problem and reason:
            expected.append("%s: %s (%s)" % (name, problem, reason))
        elif problem:
            faults.append("%s: %s" % (name, problem))
        elif reason:
            faults.append("%s: agrees, but is listed as an expected failure" % name)

    rows = dict(run(tool, ["grid", "finegrid"]))
    for name, reference in (("grid", grid()), ("finegrid", fine_grid())):
        if rows[name].shape != reference.shape or not np.allclose(rows[name], reference, rtol=1e-12, atol=0.0):
            faults.append("%s: the frequencies differ from the reference" % name)
    for i, hz in ((0, 19.95), (56, 100.0), (264, 39810.0)):
        if abs(rows["grid"][i] - hz) > 0.01 * hz / 100.0 + 0.005:
            faults.append("grid point %d is %.4f Hz, not %g" % (i, rows["grid"][i], hz))

    # Sections on their own: the shelf past fs/2 and the slope codes, read at 0 Hz and fs/2.
    fs = 48000.0
    for name, line, low, g, code in (
            ("low shelf past fs/2 keeps V R at 0 Hz", (3, 20000.0, 0.0, 1, 12.0), True, 12.0, 1),
            ("low shelf past fs/2, cut", (3, 21000.0, 0.0, 2, -18.0), True, -18.0, 2),
            ("high shelf past fs/2 reaches only g'", (4, 20000.0, 0.0, 1, 12.0), False, 12.0, 1),
            ("slope 32768 is refused: 3 dB per octave", (3, 20000.0, 0.0, 32768, 12.0), True, 12.0, 0)):
        out = run(tool, ["section 48000 %d %.17g %.17g %d %.17g" % line])[0][1]
        ref = shelf(low, fs, line[1], code, g)
        at = np.array([1e-9, fs / 2.0])
        check("section: " + name, disagreement(db(evaluate(out, at, fs)), db(evaluate(ref, at, fs))))
        edge = db(evaluate(ref, at, fs))
        if low and abs(edge[0] - g) > 1e-6:
            faults.append("reference %s: %.6f dB at 0 Hz" % (name, edge[0]))
        if not low and abs(edge[1] - g) < 0.5:
            faults.append("reference %s: the full gain at fs/2" % name)
    for code in (0, 4):
        a = run(tool, ["section 48000 3 1000 0 %d 9" % code])[0][1]
        check("section: slope %d designs like 3 dB per octave" % code,
              disagreement(db(evaluate(a, grid(), fs)), db(evaluate(shelf(True, fs, 1000.0, 99, 9.0), grid(), fs))))

    cases = coarse_cases()
    lines = ["curve %.17g %d %d %s" % (fs, points, len(bands), bands_text(bands)) for _, fs, points, bands in cases]
    for (name, fs, points, bands), (word, values) in zip(cases, run(tool, lines)):
        reference = curve(fs, points, bands)
        check("EqCurve " + name, disagreement(values, reference))
        if "unity" in name and np.any(values != 0.0):
            faults.append("EqCurve %s: not exactly 0 dB" % name)

    # One fine curve for all lines, as in the editors: its cache carries from line to line.
    fcases = fine_cases()
    lines = ["fine-init"] + ["fine %.17g %d %.17g %d %s" % (fs, points, mult, len(bands), bands_text(bands))
                             for _, fs, points, mult, bands in fcases]
    results = [values for word, values in run(tool, lines) if word == "fine"]
    for (name, fs, points, mult, bands), values in zip(fcases, results):
        check("EqCurveFine " + name, disagreement(values, fine(fs, points, mult, bands)))

    for line in expected:
        print("expected failure:", line)
    for fault in faults:
        print("FAIL:", fault)
    print("%d curves compared, %d failed, %d expected failures"
          % (len(cases) + len(fcases) + 8, len(faults), len(expected)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
