#!/usr/bin/python3
"""A reference of the short-term meter's value-to-lamp mapping, written from its description alone (not
from the C++), and a comparison of loudness_kit's answers against it.

100 lamps over 270 degrees from 6 o'clock clockwise (lamp i at 90 + 2.73 i degrees), lit while their
angle lies below the lit angle A = value x 0.001 x 99.9011 x 2.73 + 90 (single precision, at most
362.73); a lit lamp's colour by the two thresholds (270 + x, x from "Low Level Below" and "Momentary
Range", and 270); and the conversion of a newer unit's loudness reading (tenths) against "LU
Reference" into thousandths of the arc on the "+9 Scale" and the "+18 Scale".

    short_term_oracle.py PATH/TO/loudness_kit
"""
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np

# Expected disagreements between the C++ and this reference: case name -> the reason.
EXPECTED_FAILURES = {}

F = np.float32
LAMPS = 100


def lamp_angle(i):
    return F(90) + F(2.73) * F(i)


def lit_angle(value):
    value = ((int(value) + 0x8000) & 0xFFFF) - 0x8000          # the value is a 16-bit number
    a = F(value) * F(0.001) * F(99.9011) * F(2.73) + F(90)
    return min(a, F(362.73))


def thresholds(low, momentary_range, newer):
    m = 1 if momentary_range == -1 else momentary_range
    x = low if newer else low - 30
    x *= 5 if m != 0 else 10
    return 270.0 + x, 270.0


def lamps(value, low, momentary_range, newer):
    """(lit count, (t1, t2), [(angle, state)]) with state -1 for an unlit lamp."""
    a = lit_angle(value)
    t1, t2 = thresholds(low, momentary_range, newer)
    out = []
    for i in range(LAMPS):
        f = lamp_angle(i)
        if a > F(90) and f < a:
            out.append((float(f), 2 if f > t2 else 1 if f > t1 else 0))
        else:
            out.append((float(f), -1))
    return sum(1 for _, s in out if s >= 0), (t1, t2), out


def convert(reading, momentary_range, reference):
    r = ((int(reading) + 0x8000) & 0xFFFF) - 0x8000
    x = F(r) * F(0.1) - F(reference) * F(0.5)
    if momentary_range == 0:
        v = (x + F(18)) * F(1000) / F(27)
    else:
        v = (x + F(36)) * F(1000) / F(54)
    return int(np.trunc(v))


def run(tool, args):
    done = subprocess.run([tool] + [str(a) for a in args], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit("loudness_kit %s failed (%d): %s" % (args, done.returncode, done.stderr.strip()))
    return done.stdout.split("\n")


def parse_lamps(lines):
    lit, thr, out = None, None, []
    for line in lines:
        w = line.split()
        if not w:
            continue
        if w[0] == "lit":
            lit = int(w[1])
        elif w[0] == "thresholds":
            thr = (float(w[1]), float(w[2]))
        elif w[0] == "lamp":
            out.append((int(w[1]), float(w[2]), int(w[3])))
    return lit, thr, out


def lamp_cases():
    values = [-1200, -1, 0, 1, 9, 10, 11, 500, 666, 700, 990, 991, 999, 1000, 1001, 1200, 32767, -32768]
    # values on both sides of every lamp's switching point
    values += [int(np.floor(i / 0.0999011)) + d for i in range(1, LAMPS, 7) for d in (0, 1)]
    cases = [("value %d" % v, v, 30, -1, 0) for v in values]
    for low, rng, newer in ((20, 1, 0), (20, 0, 0), (35, 1, 0), (-10, 0, 1), (-4, 1, 1), (0, -1, 1)):
        cases.append(("thresholds low %d range %d newer %d" % (low, rng, newer), 1000, low, rng, newer))
    return cases


def convert_cases():
    cases = []
    for rng in (0, 1):
        for ref in (-46, 0, -70):
            for reading in (-1200, -460, -231, -230, -229, -1, 90, 300):
                cases.append(("convert %d %d %d" % (reading, rng, ref), reading, rng, ref))
    cases.append(("convert reference equal", 5 * -46, 0, -46))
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

    if convert(5 * -46, 0, -46) != 666:
        faults.append("reference: a reading equal to the reference is not 666 on the +9 Scale")
    if lamps(1000, 30, -1, 0)[0] != LAMPS or lamps(0, 30, -1, 0)[0] != 0 or lamps(5000, 30, -1, 0)[0] != LAMPS:
        faults.append("reference: 1000 must light every lamp, 0 none")

    pool = ThreadPoolExecutor(4)
    lamp_runs = pool.map(lambda c: run(tool, ["lamps"] + list(c[1:])), lamp_cases())
    convert_runs = pool.map(lambda c: run(tool, ["convert"] + list(c[1:])), convert_cases())
    for (name, value, low, rng, newer), lines in zip(lamp_cases(), lamp_runs):
        lit, thr, got = parse_lamps(lines)
        ref_lit, ref_thr, ref = lamps(value, low, rng, newer)
        problem = None
        if len(got) != LAMPS:
            problem = "%d lamps printed" % len(got)
        elif lit != ref_lit:
            problem = "%s lit, reference %d" % (lit, ref_lit)
        elif thr is None or any(abs(a - b) > 1e-3 for a, b in zip(thr, ref_thr)):
            problem = "thresholds %s, reference %s" % (thr, ref_thr)
        else:
            for (i, angle, state), (ref_angle, ref_state) in zip(got, ref):
                if abs(angle - ref_angle) > 1e-3 or state != ref_state:
                    problem = "lamp %d at %.4f state %d, reference %.4f state %d" % (i, angle, state, ref_angle,
                                                                                     ref_state)
                    break
        check(name, problem)

    for (name, reading, rng, ref), lines in zip(convert_cases(), convert_runs):
        words = " ".join(lines).split()
        want = convert(reading, rng, ref)
        have = int(words[-1]) if words else None
        check(name, have != want and "%s, reference %d" % (have, want))

    for line in expected:
        print("expected failure:", line)
    for fault in faults:
        print("FAIL:", fault)
    print("%d lamp cases and %d conversions compared, %d failed, %d expected failures"
          % (len(lamp_cases()), len(convert_cases()), len(faults), len(expected)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
