#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and dependencies of the pitch shifters' parameter
groups, Galena (frame algorithm 10) and Gypsum (12), read from the markdown description of those
editors, for tests/algorithms/eq_fx_surround/PitchShifterTest.cpp to check the C++ tables against.

    tools/pitch_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/pitch_param_groups.expected

Each group's parameter table is parsed by the forms below; a form the script does not know stops
it (exit 1). Lines, tab-separated, in the format of tools/malachite_param_expect.py (CTX is "-" or
"ID=VALUE,...", the group's current values, everything else 0), each group's lines after a G line:

    G algorithm                   the group the following lines are about
    P id name short discrete      a row ("-" for no short name)
    N id                          an id without a row
    R CTX id minimum maximum      the range
    T CTX id value text           the value text
    K CTX id value FORMAT arg     the value text is the framework's FORMAT (freq, gain) of arg
    D id dependant ...            the dependants in index order (none: the id alone)
"""
import math
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

GROUPS = [("Galena pitch shifter", 10, 27), ("Gypsum eight-channel pitch shifter", 12, 12)]
FRAME_RATES = [24, 25, 30, 29.97]


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def cents(v):
    return tdiv(v * 1201, 8193)


def ratio(v):
    return math.pow(2.0, (8192 if v == 8191 else v) / 8192)


def pitch_text(v, unit):
    if unit == 0:
        return "%d cent" % cents(v)
    if unit == 1:
        return "%.2f semi" % (cents(v) / 100)
    if unit == 2:
        p = ratio(v) * 100 - 100
        return ("+%.1f %%" if p > 0 else "%.1f %%") % p
    return "%d" % v


def frame_delay_text(v, unit):
    if unit == 0:
        return "%d ms" % v
    if 1 <= unit <= 4:
        return "%.2f fr" % (v * FRAME_RATES[unit - 1] / 1000)
    return "%d" % v


def ids_of(cell):
    return [int(x) for x in re.split(r",\s*", cell)]


def minus(text):
    return text.replace("\u2212", "-")


class Row:
    def __init__(self, pid, name, short, unit, lo, hi):
        self.id, self.name, self.short, self.unit = pid, name, short, unit
        self.minimum, self.maximum = lo, hi
        self.discrete = 0
        self.texts = None   # [(ctx, value, kind, text-or-(format, arg))]
        self.dependants = []


def samples(row):
    lo, hi = row.minimum, row.maximum
    return sorted({lo, lo + 1, (lo + hi) // 2, hi - 1, hi, 0 if lo <= 0 <= hi else lo})


def parse(text, algorithm):
    rows = {}
    for cells in table_after(text, "| id | name"):
        pids = ids_of(cells[0])
        discrete = 1 if "discrete" in cells[1] else 0
        names = quoted(cells[1])
        if "(" in cells[1] and len(pids) == 1 and len(names) == 2:
            shorts = [names[1]]
            names = [names[0]]
        else:
            shorts = [None] * len(pids)
        if len(names) != len(pids):
            fail("names %r" % cells[1])
        unit = quoted(cells[2])[0] if cells[2].startswith('"') else None
        m = re.match(r"(-?\d+)\.\.(-?\d+)", minus(cells[3]))
        if not m:
            fail("range %r" % cells[3])
        lo, hi = int(m.group(1)), int(m.group(2))
        for pid, name, short in zip(pids, names, shorts):
            row = Row(pid, name, short, unit, lo, hi)
            row.discrete = discrete
            row.cell = minus(cells[4])
            rows[pid] = row
    for row in rows.values():
        cell = row.cell
        m = re.match(r"as id (\d+)$", cell)
        if m:
            cell = rows[int(m.group(1))].cell
        values = samples(row)
        if cell in ('"%d %%"', 'base ("%d %s")'):
            if cell == '"%d %%"' and row.unit != "%":
                fail("percent without unit")
            row.texts = [("-", v, "T", "%d %s" % (v, row.unit)) for v in values]
        elif re.fullmatch(r"`(ParamGroupBase::)?FormatGainDb` of value - 100", cell):
            row.texts = [("-", v, "K", ("gain", v - 100)) for v in values]
        elif re.fullmatch(r"`ParamGroupBase::FormatFreq` of value × 240 / 127 \(integer division\)", cell):
            row.texts = [("-", v, "K", ("freq", v * 240 // 127)) for v in values]
        elif cell.startswith("the pitch text"):
            m = re.search(r"unit = value of id (\d+)", cell)
            unit_id = int(m.group(1)) if m else 26
            row.texts = [("%d=%d" % (unit_id, u), v, "T", pitch_text(v, u)) for u in range(4) for v in values]
        elif cell.startswith("value/label pairs"):
            pairs = re.findall(r'(\d+) "([^"]*)"', cell)
            row.texts = [("-", int(v), "T", t) for v, t in pairs]
        elif cell.startswith("value names"):
            names = quoted(cell)
            if len(names) != row.maximum - row.minimum + 1:
                fail("names of %d" % row.id)
            row.texts = [("-", v, "T", names[v]) for v in range(len(names))] + [("-", len(names), "T", str(len(names)))]
        elif cell.startswith('by "Delay Units"'):
            row.texts = [("12=%d" % u, v, "T", frame_delay_text(v, u)) for u in range(6) for v in values]
        else:
            fail("value text %r" % cell)
    return rows


def dependants(text):
    out = {}
    for m in re.finditer(r"for id (\d+) \(\"[^\"]*\"\), i = 0 gives \(the group byte, (\d+)\), i = 1 gives "
                         r"\(the group byte, (\d+)\)", text):
        out[int(m.group(1))] = [int(m.group(2)), int(m.group(3))]
    for m in re.finditer(r"id (\d+) gives \(the group byte, (\d+)\) for i = 0 and \(the group byte, (\d+)\) for i = 1",
                         text):
        out[int(m.group(1))] = [int(m.group(2)), int(m.group(3))]
    for m in re.finditer(r"id (\d+) gives \(the group byte, (\d+)\) for i = 0;", text):
        out[int(m.group(1))] = [int(m.group(2))]
    if not out:
        fail("no dependencies")
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: pitch_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    out = []
    for heading, algorithm, last_id in GROUPS:
        text = section(markdown, heading)
        rows = parse(text, algorithm)
        deps = dependants(text)
        out.append("G\t%d" % algorithm)
        for pid in range(last_id + 2):
            row = rows.get(pid)
            if not row:
                out.append("N\t%d" % pid)
                continue
            out.append("P\t%d\t%s\t%s\t%d" % (pid, row.name, row.short or "-", row.discrete))
            out.append("R\t-\t%d\t%d\t%d" % (pid, row.minimum, row.maximum))
            for ctx, v, kind, t in row.texts:
                if kind == "K":
                    out.append("K\t%s\t%d\t%d\t%s\t%d" % (ctx, pid, v, t[0], t[1]))
                else:
                    out.append("T\t%s\t%d\t%d\t%s" % (ctx, pid, v, t))
            out.append("\t".join(["D", str(pid)] + [str(d) for d in deps.get(pid, [])]))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
