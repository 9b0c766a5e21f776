#!/usr/bin/python3
"""Magnesite's trim maxima and source position texts, computed here on their own from the editor's
rules and the rooms and nearest-position search of tools/scape_table.py, for
tests/algorithms/reverb to hold ParamGroupMagnesite against:

    tools/magnesite_table.py > tests/algorithms/reverb/magnesite_table.expected
    tools/magnesite_table.py --check      # exit 1 when the file is not what the rules give (ctest)

Rules. A trim's maximum is -5 times the loudest of its four source levels (half decibels), that
level counted no lower than -24, so a trim lifts the loudest source to 0 dB and never by more than
+12.0 dB (120). A position text is the name of the nearest position the room's map has, in the
surround column for Output Mode 0 and 1 and the front column for 2; "Invalid" for an Output Mode
outside 0..2, a Location Type outside 0..10, a position outside 0..46 or a map without positions.

Lines, tab-separated:

    M trim level1 level2 level3 level4 maximum     a trim id (4, 5, 6) with its sources' levels
    P mode room listening position text           a source position's text
"""
import itertools
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scape_table as scape  # noqa: E402  (the rooms, position names and nearest-position search)

# trim id -> the level id of source 1 it follows; source k (0..3) at + 10 k
TRIMS = {4: 21, 5: 22, 6: 23}
SOURCES = 4
SOURCE_STRIDE = 10
LEVEL_RANGE = range(-100, 1)
FLOOR = -24
# Output Mode -> map column (0 surround, 1 front)
COLUMNS = {0: 0, 1: 0, 2: 1}
MIXED_LEVELS = (-100, -30, -25, -24, -23, -6, 0)


def trim_maximum(levels):
    return -5 * max(max(levels), FLOOR)


def position_text(mode, room, listening, position):
    if mode not in COLUMNS or not 0 <= room < len(scape.ROOMS) or not 0 <= position < scape.POSITIONS:
        return "Invalid"
    found = scape.nearest(position, scape.room_map(room, listening, COLUMNS[mode]))
    return "Invalid" if found < 0 else scape.POS[found][1]


def trim_cases():
    """Every level of one source with the others off, for every trim and source; then every mix of
    a few levels across the four sources for the first trim."""
    for trim in TRIMS:
        for loud in range(SOURCES):
            for level in LEVEL_RANGE:
                yield trim, [level if s == loud else LEVEL_RANGE[0] for s in range(SOURCES)]
    for levels in itertools.product(MIXED_LEVELS, repeat=SOURCES):
        yield min(TRIMS), list(levels)


def position_cases():
    """Every position (and one either side of the table) in every room and listening position (one
    past the largest room's count) under each Output Mode; Output Modes and rooms outside the
    table with the first listening position."""
    rooms = range(len(scape.ROOMS))
    positions = range(-1, scape.POSITIONS + 1)
    for mode, room, listening in itertools.product(COLUMNS, rooms, range(3)):
        for p in positions:
            yield mode, room, listening, p
    for mode, room in itertools.chain(itertools.product((-1, 3), rooms), itertools.product(range(-1, 4), (-1, 11))):
        for p in positions:
            yield mode, room, 0, p


EXPECTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "algorithms", "reverb",
                        "magnesite_table.expected")


def lines():
    for trim, levels in trim_cases():
        yield "M\t%d\t%s\t%d" % (trim, "\t".join(map(str, levels)), trim_maximum(levels))
    for mode, room, listening, p in position_cases():
        yield "P\t%d\t%d\t%d\t%d\t%s" % (mode, room, listening, p, position_text(mode, room, listening, p))


def main(argv):
    """No argument: the lines on stdout; --check: exit 1 unless the expected file holds them."""
    if argv == ["--check"]:
        with open(EXPECTED, encoding="utf-8") as f:
            same = f.read().splitlines() == list(lines())
        if not same:
            print("magnesite_table: %s is not what the rules give; write it anew" % EXPECTED, file=sys.stderr)
        return 0 if same else 1
    sys.stdout.reconfigure(encoding="utf-8")
    for line in lines():
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
