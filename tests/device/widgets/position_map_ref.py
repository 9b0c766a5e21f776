#!/usr/bin/python3
"""The position square's maps, computed from their formulas alone, as the expectation file the
position view's test reads (position_map.expected; run with no arguments to rewrite it).

The square is 261 pixels on a side. A pixel offset d (0..260) from the left edge is the value
d * 16383 / 260 - 8192; from the bottom edge the same. A value v lies at offset
(v + 8192) * 261 / 16384. A joystick position j (-32767..32767) lies at offset
(j + 32767) * 261 / 65535. Integer arithmetic, truncating towards zero (Python's // floors, so
the quotients here are of non-negative numbers only). A scale of step s divides the value by s,
truncating towards zero, and holds it to its range.

Lines:  P offset value offsetOfValue      every offset of an axis
        S step min max offset value       the offset read on a coarser scale
        J position offset                 joystick positions
"""
import os
import sys

EDGE = 261


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def value_of(d, step=1, lo=-8192, hi=8191):
    d = min(max(d, 0), EDGE - 1)
    v = d * 16383 // (EDGE - 1) - 8192
    return min(max(trunc_div(v, step), lo), hi)


def offset_of(v, step=1):
    return (v * step + 8192) * EDGE // 16384


def joystick_offset(j):
    return (j + 32767) * EDGE // 65535


def lines():
    out = []
    for d in range(EDGE):
        v = value_of(d)
        out.append("P %d %d %d" % (d, v, offset_of(v)))
    for d in (0, 1, 129, 130, 131, 259, 260):
        out.append("S 127 -63 63 %d %d" % (d, value_of(d, 127, -63, 63)))
    for j in (-32767, -16384, -1, 0, 1, 16384, 32767):
        out.append("J %d %d" % (j, joystick_offset(j)))
    return out


if __name__ == "__main__":
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "position_map.expected")
    text = "\n".join(lines()) + "\n"
    if sys.argv[1:] == ["--check"]:
        with open(path) as f:
            sys.exit(0 if f.read() == text else 1)
    with open(path, "w") as f:
        f.write(text)
