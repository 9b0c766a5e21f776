#!/usr/bin/python3
"""Writes the expected rows, ranges, range warnings and value texts of the Osprey's Spinel up-mix
parameter group, read from the markdown description of that group, for tests/units/osprey to check
the C++ table against:

    tools/spinel_param_expect.py DESCRIPTION.md > tests/units/osprey/spinel_group.expected

The parameter table, the discrete flags and the three scales (level, time, frequency with its
decade table) are parsed from their table and sentences; a form the script does not know stops it
(exit 1). The line format is tests/units/heron/HeronExpectedGroup.h's: G engine base, O the row
order, P id name short discrete, W id (both limits warn and give 0), N id, R - id min max,
T - id value text, D id index dependant|-.
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from heron_param_expect import require

HEADING = "Spinel parameter group"
BASES = (298, 387)
WINDOW = 88


def level_a(v):
    if v == 0:
        return "Off"
    return "%.1f dB" % (v * 0.5 - 120 if v < 120 else (v - 120) * 0.1 - 60)


def time_scale(v):
    return "%d ms" % ((v + 1) * 25) if v <= 38 else "%.1f s" % ((v - 29) * 0.1)


def main():
    if len(sys.argv) != 2:
        fail("usage: spinel_param_expect.py DESCRIPTION.md")
    text = section(open(sys.argv[1], encoding="utf-8").read(), HEADING)
    require(text, "Level scale A (offsets 35 and 61-66): value 0 gives \"Off\"; values 1 to 119 give value × 0.5 - 120 "
                  "as \"%.1f dB\"")
    require(text, "values from 120 give (value - 120) × 0.1 - 60 as \"%.1f dB\"")
    require(text, "Time scale (offset 47): values 0 to 38 give (value + 1) × 25 as \"%d ms\" (25 ms to 975 ms); values 39 "
                  "to 59 give (value - 29) × 0.1 as \"%.1f s\"")
    require(text, "Frequency scale (offset 70): index i = value + 24. For i below 80 the text is T[i] × 0.1 as \"%.2f Hz\"; "
                  "for i of 80 and more it is T[i - 80] as \"%.2f Hz\"")
    m = re.search(r"T is the 80-step decade table ([\d, ]+) \(", text)
    decade = [int(x) for x in m.group(1).split(", ")] if m else []
    if len(decade) != 80:
        fail("decade table %d" % len(decade))

    def frequency(v):
        i = v + 24
        return "%.2f Hz" % (decade[i] * 0.1 if i < 80 else decade[i - 80])

    m = re.search(r"The discrete flag is set for offsets ([\d, ]+) and (\d+) and clear for the others\.", text)
    if not m:
        fail("no discrete flags")
    discrete = {int(x) for x in m.group(1).split(", ")} | {int(m.group(2))}

    rows = []   # (offset, name, short, unit, min, max, text function)
    for cells in table_after(text, "Parameter table (offsets;"):
        if cells[0] == "offset":
            continue
        if len(cells) != 7:
            fail("row %r" % cells)
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", cells[0])
        offsets = range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1)
        name = quoted(cells[1])[0]
        short = None if cells[2] == "-" else quoted(cells[2])[0]
        unit = None if cells[3] == "-" else quoted(cells[3])[0]
        low, high = int(cells[4]), int(cells[5])
        cell = cells[6]
        if cell == "plain number":
            fn = lambda v: "%d" % v
        elif cell.startswith("level scale A"):
            fn = level_a
        elif cell == "time scale (below)":
            fn = time_scale
        elif cell.startswith("frequency scale (below)"):
            fn = frequency
        elif cell.startswith("number and unit"):
            fn = (lambda u: lambda v: "%d %s" % (v, u))(unit)
        elif re.fullmatch(r'value × (0\.\d) as "([^"]*)"(?: \(.*\))?', cell):
            f = re.fullmatch(r'value × (0\.\d) as "([^"]*)"(?: \(.*\))?', cell)
            fn = (lambda k, fmt: lambda v: fmt % (v * k))(float(f.group(1)), f.group(2))
        elif cell.startswith('"'):
            names = quoted(cell)
            if len(names) != high + 1:
                fail("list of %s" % name)
            fn = (lambda ns: lambda v: ns[v] if 0 <= v < len(ns) else "%d" % v)(names)
        else:
            fail("value text %r" % cell)
        for o in offsets:
            rows.append((o, name, short, low, high, fn))

    edges = {35: (0, 1, 119, 120, 720), 47: (38, 39), 70: (55, 56), 61: (840,), 39: (-120,), 67: (-50,), 69: (50,)}
    out = []
    for engine, base in enumerate(BASES):
        out.append("G\t%d\t%d" % (engine, base))
        out.append("O\t" + "\t".join("%d" % (base + r[0]) for r in rows))
        with_row = {r[0] for r in rows}
        for o, name, short, low, high, fn in rows:
            out.append("P\t%d\t%s\t%s\t%d" % (base + o, name, short or "-", 1 if o in discrete else 0))
        for o in [-1] + list(range(0, WINDOW + 2)):
            if o not in with_row:
                out.append("N\t%d" % (base + o))
        for o in [36, 37, 79, 88, -1]:
            out.append("W\t%d" % (base + o))
        other = BASES[1 - engine]
        out.append("N\t%d" % (other + 35))
        for o, name, short, low, high, fn in rows:
            out.append("R\t-\t%d\t%d\t%d" % (base + o, low, high))
            values = {low, high, (low + high) // 2} | set(edges.get(o, ()))
            if o in discrete or high - low <= 10:
                values |= set(range(low, high + 1))
            for v in sorted(values):
                out.append("T\t-\t%d\t%d\t%s" % (base + o, v, fn(v)))
            out.append("D\t%d\t0\t-" % (base + o))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
