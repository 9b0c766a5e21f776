#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and dependants of two Heron engine groups, read
from the markdown description of the unit, for tests/units/heron to check the C++ tables against:

    tools/heron_engine_param_expect.py hematite DESCRIPTION.md > tests/units/heron/hematite_group.expected
    tools/heron_engine_param_expect.py gauge DESCRIPTION.md > tests/units/heron/heron_gauge_group.expected

The parameter table and the text rules of its cells are parsed; a cell form the script does not
know stops it (exit 1). Output lines, tab-separated:

    G engine base                the group of an engine (0..3), its id base
    P id name short discrete     a row ("-" for no short name)
    N id                         an id without a row
    R - id minimum maximum       the range
    W id                         asking the id's limits writes the warning line
    T context id value text      the value text; context "-" or "o/ID=VALUE,..." (same group)
    A context id value text      the long value text
    D id index dependant         the range dependency `index` of id ("-": there is none)
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

GROUPS = {
    "hematite": ("Hematite parameter group", ((0, 318), (1, 456)), "| row | name | short name | range | D | value text |"),
    "gauge": ("Heron loudness-meter engine", ((2, 192), (3, 255)), "| row | name | short name | range | D | short text |"),
}


def plain(text):
    return text.replace("\u2212", "-").replace("\u2013", "-").strip()


class Row:
    def __init__(self, row, name, short, lo, hi, discrete, rule, long_rule):
        self.row, self.name, self.short, self.lo, self.hi = row, name, short, lo, hi
        self.discrete, self.rule, self.long_rule = discrete, rule, long_rule


def rows_of(text, marker, long_column):
    rows = {}
    for cells in table_after(text, marker):
        cells = [plain(c) for c in cells]
        if len(cells) != (7 if long_column else 6):
            fail("row %r" % cells)
        m = re.fullmatch(r"(\d+)(?:\.\.(\d+))?", cells[0])
        if not m:
            fail("row id %r" % cells[0])
        ids = list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
        m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", cells[3])
        if not m:
            fail("range %r" % cells[3])
        lo, hi = int(m.group(1)), int(m.group(2))
        rule = cells[5]
        long_rule = cells[6] if long_column else ""
        m = re.fullmatch(r"as row (\d+)", rule)
        if m:
            rule = rows[int(m.group(1))].rule
        for k, r in enumerate(ids):
            if cells[1].startswith("the same six names"):
                name, short = rows[r - 6].name, rows[r - 6].short
            elif cells[1].startswith("(empty name"):
                name, short = "", None
            else:
                q = quoted(cells[1])
                if len(q) != 1:
                    fail("name %r" % cells[1])
                name = q[0]
                short = None if cells[2] in ("-", "") else quoted(cells[2])[0]
            rows[r] = Row(r, name, short, lo, hi, cells[4] == "D", rule, long_rule)
    return rows


def frequency_table(text):
    m = re.search(r"\(`FrequencyStepTable`, [^)]*\): ([\d, ]+)\.", text)
    if not m:
        fail("no frequency steps")
    steps = [int(x) for x in m.group(1).replace(" ", "").split(",")]
    if len(steps) != 80:
        fail("%d frequency steps" % len(steps))
    return steps


def hematite_text(row, v, ctx, text):
    rule = row.rule
    get = lambda r: ctx.get(r, 0)
    if rule.startswith('"%d"'):
        return "%d" % v
    if rule.startswith("ladder A"):
        if v == 0:
            return "Off"
        return "%.1f dB" % (v * 0.5 - 120 if v < 120 else (v - 120) * 0.1 - 60)
    if rule == "weight text":
        return "Off" if v == row.lo else "%.1f dB" % (v * 0.1)
    if rule == "delay text":
        rates = [int(x) for x in re.findall(r"\d+", re.search(r"value × 0.001 × ([\d, or]+) \(frames", text).group(1))]
        unit = get(37)
        if 1 <= unit <= 5:
            # As the shared delay text divides: 119 ms at 50 frames reads 5.9, not 6.0.
            return "%.1f Frms" % (v / 1000 * rates[unit - 1])
        return "%.0f ms" % v
    if rule == "frequency text (below)":
        steps = frequency_table(text)
        s = v + 24
        return "%.2f Hz" % (steps[s] / 10 if s < 80 else steps[s - 80])
    m = re.fullmatch(r'value × ([\d.]+) with "(%[^"]*)", or "(%[^"]*)" when Loudness Unit \(row (\d+)\) reads 1', rule)
    if m:
        return (m.group(3) if get(int(m.group(4))) == 1 else m.group(2)) % (v * float(m.group(1)))
    m = re.fullmatch(r'up to (\d+): value × ([\d.]+); from \d+: \(value - (\d+)\) × ([\d.]+) \+ (\d+); "(%[^"]*)"', rule)
    if m:
        edge = int(m.group(1))
        x = v * float(m.group(2)) if v <= edge else (v - int(m.group(3))) * float(m.group(4)) + int(m.group(5))
        return m.group(6) % x
    m = re.fullmatch(r'value × (\d+) \+ (\d+) with "%d %%" .*', rule)
    if m:
        return "%d %%" % (v * int(m.group(1)) + int(m.group(2)))
    m = re.fullmatch(r'-value × ([\d.]+) with "([^"]*)"', rule)
    if m:
        return m.group(2) % (-v * float(m.group(1)))
    m = re.fullmatch(r'0 gives 0.0 LU \(format "%.1f LU"\); else value × ([\d.]+) with "(%[^"]*)"', rule)
    if m:
        return "0.0 LU" if v == 0 else m.group(2) % (v * float(m.group(1)))
    m = re.fullmatch(r'below (\d+): \(value \+ 1\) × (\d+) with "%d ms".*from \d+: \(value - (\d+)\) × ([\d.]+) with "%.1f s".*', rule)
    if m:
        return "%d ms" % ((v + 1) * int(m.group(2))) if v < int(m.group(1)) else "%.1f s" % ((v - int(m.group(3))) * float(m.group(4)))
    m = re.fullmatch(r'unit text "([^"]*)": "%d %s".*', rule)
    if m:
        return "%d %s" % (v, m.group(1))
    m = re.fullmatch(r'value × ([\d.]+), "(%[^"]*)"', rule)
    if m:
        return m.group(2) % (v * float(m.group(1)))
    names = quoted(rule)
    if len(names) > 1 and "%" not in rule:
        return names[v] if 0 <= v < len(names) else "%d" % v
    fail("rule %r" % rule)


def gauge_text(row, v, ctx, long):
    rule = row.rule
    if long and row.long_rule not in ("", "the same list"):
        names = quoted(row.long_rule)
        return names[v] if 0 <= v < len(names) else "%d" % v
    unit = lambda x: ("%.1f LKFS" if ctx.get(34, 0) == 2 else "%.1f LUFS") % x
    m = re.fullmatch(r"value × ([\d.]+) with the unit format.*", rule)
    if m:
        return unit(v * float(m.group(1)))
    m = re.fullmatch(r'(\d+) gives "([^"]*)"; else value × ([\d.]+) with the unit format', rule)
    if m:
        return m.group(2) if v == int(m.group(1)) else unit(v * float(m.group(3)))
    m = re.fullmatch(r'"(%[^"]*)" of the value', rule)
    if m:
        return m.group(1) % v
    m = re.fullmatch(r'value × ([\d.]+) - (\d+): 0 gives "([^"]*)", else "(%[^"]*)"', rule)
    if m:
        x = v * float(m.group(1)) - int(m.group(2))
        return m.group(3) if x == 0 else m.group(4) % x
    if rule == '"%d"':
        return "%d" % v
    names = quoted(rule)
    if len(names) > 1 and "%" not in rule:
        return names[v] if 0 <= v < len(names) else "%d" % v
    fail("rule %r" % rule)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in GROUPS:
        fail("usage: heron_engine_param_expect.py hematite|gauge DESCRIPTION.md")
    kind = sys.argv[1]
    heading, engines, marker = GROUPS[kind]
    text = plain(section(open(sys.argv[2], encoding="utf-8").read(), heading))
    gauge = kind == "gauge"
    rows = rows_of(text, marker, gauge)
    if gauge:
        deps = {34: [35, 50]}
        if "Loudness Unit (row 34) names LU Reference (i = 0) and M Threshold (i = 1)" not in text:
            fail("dependency sentence changed")
        contexts_of = {35: [{34: u} for u in range(3)], 50: [{34: u} for u in range(3)]}
        slots = 64
    else:
        deps = {37: [36, 74], 73: [52]}
        if "Delay Unit (row 37): i = 0 gives Audio Delay (row 36), i = 1 gives Max Look-ahead (row 74)" not in text \
                or "Loudness Unit (row 73): i = 0 gives Target Level (row 52)" not in text:
            fail("dependency sentences changed")
        contexts_of = {36: [{37: u} for u in range(6)], 74: [{37: u} for u in range(6)], 52: [{73: 0}, {73: 1}]}
        slots = 139
    def texts(r, row, v, ctx):
        if gauge:
            return [("T", gauge_text(row, v, ctx, False)), ("A", gauge_text(row, v, ctx, True))]
        return [("T", hematite_text(row, v, ctx, text))]
    for engine, base in engines:
        print_engine(engine, base, rows, slots, deps, contexts_of, texts)


def print_engine(engine, base, rows, slots, deps, contexts_of, texts, extra_values=()):
    """The lines of one engine's group: rows by relative id (objects with name, short, lo, hi,
    discrete), `texts(r, row, v, ctx)` the (kind, text) pairs of a value."""
    print("G\t%d\t%d" % (engine, base))
    for r in range(slots):
        if r not in rows:
            print("N\t%d" % (base + r))
            continue
        row = rows[r]
        print("P\t%d\t%s\t%s\t%d" % (base + r, row.name, row.short or "-", 1 if row.discrete else 0))
        print("R\t-\t%d\t%d\t%d" % (base + r, row.lo, row.hi))
    for r in (0, 33, max(rows) + 1, slots - 1):
        print("W\t%d" % (base + r))
    for r in sorted(rows):
        row = rows[r]
        values = list(range(row.lo, row.hi + 1)) if row.hi - row.lo <= 130 else sorted(
            {row.lo, row.hi, row.lo + 1, row.hi - 1, (row.lo + row.hi) // 2, 119, 120, 121, 1000, 100, 300, 25,
             *extra_values})
        values = [v for v in values if row.lo <= v <= row.hi]
        for ctx in contexts_of.get(r, [{}]):
            label = ",".join("o/%d=%d" % (base + k, v) for k, v in sorted(ctx.items())) or "-"
            for v in values:
                for kind, value_text in texts(r, row, v, ctx):
                    print("%s\t%s\t%d\t%d\t%s" % (kind, label, base + r, v, value_text))
    for r in sorted(rows):
        dl = deps.get(r, [])
        for k, dep in enumerate(dl):
            print("D\t%d\t%d\t%d" % (base + r, k, base + dep))
        print("D\t%d\t%d\t-" % (base + r, len(dl)))

if __name__ == "__main__":
    main()
