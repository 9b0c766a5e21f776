#!/usr/bin/python3
"""The pitch shifters' pitch texts and pitch steps against a reference of their formulas, through
the command-line tool:

  cents c = trunc(v * 1201 / 8193); the ratio r = 2^(v / 8192), v = 8192 for 8191;
  texts: "%d cent" of c, "%.2f semi" of c / 100, "+%.1f %%" / "%.1f %%" of r * 100 - 100;
  a step in cents: q = trunc((c + d) * 8193 / 1201), one further from zero when its cents miss;
  a step in percent (d in tenths): t = max(d + trunc(1000 r), 1), q = trunc(log2(t / 1000) * 8192),
  one further from zero when trunc(1000 r(q)) misses t; q held to the parameter's range.

Every value of both ranges (Galena -8192..8191, Gypsum -1365..1365), every unit, the steps 1, 10
and 100 both ways; and every cent of the octave reachable by steps of one cent, in order. The
additional delay of Gypsum in each delay unit, 0..310.

        pitch_test.py PATH/TO/pitch_kit

The texts' reference is tools/pitch_param_expect.py's, which writes the groups' expectation file.
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from pitch_param_expect import cents, ratio, tdiv, frame_delay_text as delay_text, pitch_text as text  # noqa: E402

GALENA, GYPSUM = 10, 12
RANGES = {GALENA: (-8192, 8191), GYPSUM: (-1365, 1365)}
PITCH_IDS = {GALENA: (14, 26), GYPSUM: (4, 11)}


def away(q):
    return q + 1 if q > 0 else q - 1


def adjust(p, d, unit, lo, hi):
    if unit in (0, 1):
        c = cents(p) + d
        q = tdiv(c * 8193, 1201)
        if cents(q) != c:
            q = away(q)
    elif unit == 2:
        t = max(d + math.trunc(1000 * ratio(p)), 1)
        q = math.trunc(math.log(t / 1000) / math.log(2) * 8192)
        if math.trunc(1000 * ratio(q)) != t:
            q = away(q)
    else:
        q = p
    return min(max(q, lo), hi)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pitch_test.py PATH/TO/pitch_kit")
    commands, checks = [], []
    for alg, (lo, hi) in RANGES.items():
        pid, uid = PITCH_IDS[alg]
        for unit in range(4):
            commands.append("texts %d %d %d %d" % (alg, pid, uid, unit))
            checks.append(("%s texts in unit %d" % (alg, unit), [text(v, unit) for v in range(lo, hi + 1)]))
        for unit in range(4):
            for d in (1, 10, 100, -1, -10, -100):
                commands.append("adjust %d %d %d %d" % (lo, hi, unit, d))
                checks.append(("%s adjust unit %d by %d" % (alg, unit, d),
                               [str(adjust(p, d, unit, lo, hi)) for p in range(lo, hi + 1)]))
    for unit in range(6):
        commands.append("texts %d 10 12 %d" % (GYPSUM, unit))
        checks.append(("additional delay in unit %d" % unit, [delay_text(v, unit) for v in range(311)]))
    done = subprocess.run([sys.argv[1]], input="\n".join(commands) + "\n", capture_output=True, text=True,
                          check=True)
    lines = done.stdout.split("\n")
    failures = 0
    answers = {}
    for k, (name, expected) in enumerate(checks):
        got = lines[k].split("\t")[1:] if k < len(lines) else []
        answers[commands[k]] = got
        if got != expected:
            failures += 1
            bad = next((i for i in range(max(len(got), len(expected)))
                        if i >= len(got) or i >= len(expected) or got[i] != expected[i]), None)
            print("FAIL %s: item %s: got %r, expected %r" % (
                name, bad, got[bad] if bad is not None and bad < len(got) else None,
                expected[bad] if bad is not None and bad < len(expected) else None))

    # Every cent of the octave, one press at a time from 0, and steps that never go backwards.
    lo, hi = RANGES[GALENA]
    up = [int(q) for q in answers["adjust %d %d 0 1" % (lo, hi)]]
    p, reached = 0, []
    for _ in range(1200):
        p = up[p - lo]
        reached.append(cents(p))
    if reached != list(range(1, 1201)):
        failures += 1
        print("FAIL the cents 1..1200 one press at a time")
    for alg, (lo, hi) in RANGES.items():
        for unit in range(3):
            for d in (1, 10, 100):
                ups = [int(q) for q in answers["adjust %d %d %d %d" % (lo, hi, unit, d)]]
                downs = [int(q) for q in answers["adjust %d %d %d %d" % (lo, hi, unit, -d)]]
                if ups != sorted(ups) or downs != sorted(downs):
                    failures += 1
                    print("FAIL %s unit %d step %d: not monotonic" % (alg, unit, d))
                if any(q < p for p, q in zip(range(lo, hi + 1), ups)) or any(q > p for p, q in
                                                                            zip(range(lo, hi + 1), downs)):
                    failures += 1
                    print("FAIL %s unit %d step %d: a step went the wrong way" % (alg, unit, d))
    total = len(checks) + 1 + 2 * 2 * 3 * 3
    print("%d passed, %d failed" % (total - failures, failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
