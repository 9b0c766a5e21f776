#!/usr/bin/python3
"""The Finch's category match, written apart from the program: each input line "PRESET FILTER"
(hexadecimal words) gets the line "M P": M 1 when both words are valid and every group matches,
P 1 when the search lets the preset through (a preset without search information only passes a
filter without category bits)."""
import sys

GROUPS = (0x3FF, 0xFC00, 0x3F0000)
VALID = 1 << 31


def group_matches(a, b, mask):
    a &= mask
    b &= mask
    return ((a or mask) & (b or mask)) != 0


def matches(preset, wanted):
    if not (preset & VALID and wanted & VALID):
        return False
    return all(group_matches(preset, wanted, m) for m in GROUPS)


def passes(preset, wanted):
    if preset & VALID:
        return matches(preset, wanted | VALID)
    return wanted & ~VALID == 0


for line in sys.stdin:
    parts = line.split()
    if len(parts) != 2:
        continue
    p, f = (int(x, 16) for x in parts)
    print("%d %d" % (matches(p, f), passes(p, f)))
