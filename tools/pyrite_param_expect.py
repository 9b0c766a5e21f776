#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependencies of the Pyrite noise
reducer's parameter group (frame algorithm 23), read from the markdown description of the group,
for tests/algorithms/eq_fx_surround/ParamGroupPyriteTest.cpp to check the C++ table against.

    tools/pyrite_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/pyrite_param_group.expected

The line format is that of tools/malachite_param_expect.py (P, N, R, T, M, D; CTX is "-" or
"ID=VALUE,..."). Names are written for every link x mode context, ranges of the coupled pairs for
ordered, equal and inverted pairs. A form of the description the script does not know stops it.
"""
import re
import sys

from algo_param_expect import fail, quoted, range_of, section, table_after

HEADING = "Pyrite parameter group"
MODE, LINK = 1, 2


class Row:
    def __init__(self, pid, name, short, lo, hi, text, unit):
        self.id, self.name, self.short = pid, name, short
        self.minimum, self.maximum, self.text, self.unit = lo, hi, text, unit
        self.names = None
        self.discrete = 0


def ids(cell):
    out = []
    for part in re.split(r",\s*(?:and\s+)?|\s+and\s+", cell.strip()):
        m = re.fullmatch(r"(\d+)\.\.(\d+)", part)
        if m:
            out += list(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", part):
            out.append(int(part))
        else:
            fail("ids %r" % cell)
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: pyrite_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read(), HEADING)
    m = re.search(r"The `ParamDef` table has (\d+) rows, ids 0\.\.(\d+)", text)
    if not m:
        fail("row count")
    count = int(m.group(1))
    step = int(re.search(r"the channel-1 id \+ (\d+)", text).group(1))
    m = re.search(r"Crossover frequencies \(index 0\.\.(\d+), Hz\): ([\d, ]+)\.", text)
    xover = [int(v) for v in m.group(2).split(",")]
    if len(xover) != int(m.group(1)) + 1:
        fail("crossover list")
    if 'The unit of the percentage rows is "%"' not in text:
        fail("the unit")

    rows = {}
    for cells in table_after(text, "| id | name | range | meaning"):
        pid = int(cells[0])
        q = quoted(cells[1])
        name = q[0] if q and cells[1].startswith('"') else ""
        unit = q[1] if "(unit" in cells[1] else None
        lo, hi = range_of(cells[2])
        row = Row(pid, name, None, lo, hi, cells[3], unit)
        if cells[3].startswith('"'):
            row.names = quoted(cells[3])
        rows[pid] = row
    for cells in table_after(text, "| id | name (short name) |"):
        group = ids(cells[0])
        lo, hi = range_of(cells[2])
        unit = "%" if "%" in cells[2] else None
        if cells[1].startswith("empty"):
            names, shorts = [""] * len(group), [None] * len(group)
        else:
            q = quoted(cells[1])
            names = [q[0]] * len(group)
            shorts = q[1:] if len(q) > 1 else [None] * len(group)
        if len(shorts) != len(group):
            fail("row %r" % cells[0])
        for pid, name, short in zip(group, names, shorts):
            for c in (0, 1):
                rows[pid + step * c] = Row(pid + step * c, name, short, lo, hi, cells[3], unit)
    if sorted(rows) != list(range(count)):
        fail("ids %s" % sorted(set(range(count)) ^ set(rows)))
    # Discrete: every switch and choice; not the percentages, levels, reductions and frequencies.
    for row in rows.values():
        numeric = row.unit or any(w in row.text for w in ("reduction", "crossover", "input trim"))
        row.discrete = 0 if numeric else 1

    interfaces = section_part(text, "**Interfaces**", "**Algorithms**")
    algorithms = section_part(text, "**Algorithms**", "**Edge cases")
    m = re.search(r"`GetParamName` \(device, param\): ids (\d+) and (\d+): .*?ids (\d+) and (\d+): likewise", interfaces)
    named = {int(m.group(1)): 0, int(m.group(2)): 0, int(m.group(3)): 1, int(m.group(4)): 1}
    m = re.search(r"`GetParamShortName`.*?ids ([\d.,and ]+?) give the base short name.*?ids ([\d.,and ]+?) the base short",
                  interfaces)
    short_suffixed = {i: 0 for i in ids(m.group(1))}
    short_suffixed.update({i: 1 for i in ids(m.group(2))})
    m = re.search(r"for i = 0\.\.(\d+): ids ([\d., ]+?) in this order", interfaces)
    renamed = ids(m.group(2))
    if len(renamed) != int(m.group(1)) + 1:
        fail("dependants")
    pairs = [tuple(int(v) for v in p) for p in re.findall(r"(\d+) and (\d+)", re.search(
        r"ids (\d+ and \d+, \d+ and \d+, \d+ and \d+) name each other", interfaces).group(1))]
    lows = [int(v) for v in re.search(r"`GetParamMax` \(device, id\): ids (\d+), (\d+) and (\d+)", interfaces).groups()]
    if sorted(lows) != sorted(p[0] for p in pairs):
        fail("coupled pairs")
    reductions = ids(re.search(r"Ids ([\d, and]+?) \(the maximum reductions\)", algorithms).group(1))
    trims = ids(re.search(r"Ids ([\d, and]+?) \(input trims\)", algorithms).group(1))
    xovers = ids(re.search(r"Ids ([\d, and]+?) \(crossovers\)", algorithms).group(1))
    for needle in ('"%.1f dB" of (value - 120) / 10', 'value up to 80: "%.1f dB" of value × 0.5',
                   'above 80: "%.1f dB" of (value - 80) × 3 + 40', 'below 1000 Hz "%.1f Hz" of f',
                   'from 1000 Hz on "%.2f kHz" of f / 1000', '"<Invalid>"'):
        if needle not in algorithms:
            fail("text rule %r" % needle)

    def text_of(row, v):
        if row.id in trims:
            return "%.1f dB" % ((v - 120) / 10.0)
        if row.id in reductions:
            return "%.1f dB" % (v * 0.5 if v <= 80 else (v - 80) * 3 + 40)
        if row.id in xovers:
            if v < 0 or v >= len(xover):
                return "<Invalid>"
            f = xover[v]
            return "%.1f Hz" % f if f < 1000 else "%.2f kHz" % (f / 1000.0)
        if row.names:
            return row.names[v] if 0 <= v < len(row.names) else "%d" % v
        if row.unit:
            return "%d %s" % (v, row.unit)
        return "%d" % v

    out = []
    for pid in range(count):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name or "", r.short or "-", r.discrete))
    out += ["N\t%d" % count, "N\t-1"]
    partner = {}
    for lo_id, hi_id in pairs:
        partner[lo_id], partner[hi_id] = hi_id, lo_id
    for pid in range(count):
        r = rows[pid]
        if pid not in partner:
            out.append("R\t-\t%d\t%d\t%d" % (pid, r.minimum, r.maximum))
            continue
        low = min(pid, partner[pid])
        for a, b in ((30, 70), (50, 50), (70, 30), (0, 0)) if low == 7 else ((5, 18), (12, 12), (18, 5)):
            # Each end follows its partner's value as it stands, a pair out of order included.
            if pid == low:
                mn, mx = r.minimum, b
            else:
                mn, mx = a, r.maximum
            out.append("R\t%d=%d,%d=%d\t%d\t%d\t%d" % (low, a, low + 1, b, pid, mn, mx))
    for pid in range(count):
        r = rows[pid]
        lo, hi = r.minimum, r.maximum
        values = set(range(lo, hi + 1)) if hi - lo <= 30 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
        if pid in reductions:
            values |= {79, 80, 81}
        if pid in xovers:
            values |= {-1, 25, 1000}
        if r.names:
            values |= {-1, len(r.names)}
        for v in sorted(values):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, text_of(r, v)))
    for link in (0, 1):
        for mode in (0, 1):
            ctx = "%d=%d,%d=%d" % (MODE, mode, LINK, link)
            for pid in range(count):
                r = rows[pid]
                if not r.name:
                    continue   # an empty name has no suffix
                suffix = ""
                if link == 0:
                    suffix = [(" L", " M"), (" R", " S")][pid >= step + 10][mode]
                name = r.name + (suffix if pid in named else "")
                short = r.short or name
                if pid in short_suffixed and pid not in named:
                    short += suffix
                out.append("M\t%s\t%d\t%s\t%s" % (ctx, pid, name, short))
    for pid in range(count):
        deps = renamed if pid in (MODE, LINK) else [partner[pid]] if pid in partner else []
        out.append("D\t%d%s" % (pid, "".join("\t%d" % d for d in deps)))
    sys.stdout.write("\n".join(out) + "\n")


def section_part(text, start, end):
    a = text.find(start)
    b = text.find(end, a)
    if a < 0 or b < 0:
        fail("no part %r" % start)
    return text[a:b]


if __name__ == "__main__":
    main()
