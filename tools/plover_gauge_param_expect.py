#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts, long value texts and dependants of the Plover's
loudness-meter group (both meter engines), read from the markdown description of the unit, for
tests/units/plover to check the C++ table against:

    tools/plover_gauge_param_expect.py DESCRIPTION.md > tests/units/plover/plover_gauge_group.expected

The row table, the numbered value-text rules, the table of alternative texts and the dependency
sentence are parsed; a form the script does not know stops it (exit 1). The lines are those of
tools/heron_engine_param_expect.py (G, P, N, R, W, T, A, D); besides each engine's 64 slots, the
id just below the fourth engine's base is checked to have no row and to warn.
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from heron_engine_param_expect import plain, print_engine

HEADING = "Plover loudness-meter parameter group"
ENGINES = ((2, 192), (3, 255))
SLOTS = 64
UNIT = 34


class Row:
    def __init__(self, r, name, short, lo, hi, discrete, names):
        self.row, self.name, self.short, self.lo, self.hi = r, name, short, lo, hi
        self.discrete, self.names = discrete, names
        self.rule, self.alt = None, None


def rows_of(text):
    rows = {}
    for cells in table_after(text, "| id | name | short name | range | discrete | value texts |"):
        cells = [plain(c) for c in cells]
        if len(cells) != 6:
            fail("row %r" % cells)
        r = int(cells[0])
        m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", cells[3])
        if not m or cells[4] not in ("yes", "no"):
            fail("row %r" % cells)
        name = quoted(cells[1])[0]
        short = None if cells[2] == "-" else quoted(cells[2])[0]
        cell = cells[5]
        if cell.startswith("as "):
            cell = next(x for x in rows.values() if x.name == cell[3:]).names_cell
        if cell.startswith("computed"):
            names = []
        elif cell.startswith("the number"):
            names = []
        else:
            names = quoted(cell)
            if not names:
                fail("value texts %r" % cell)
        row = Row(r, name, short, int(m.group(1)), int(m.group(2)), cells[4] == "yes", names)
        row.names_cell = cell
        rows[r] = row
    return rows


def rules_of(text, rows):
    """The numbered rules of GetValueText, as functions (v, unit) -> text, by row id."""
    by_name = {row.name: r for r, row in rows.items()}
    block = text[text.index("Value texts of `GetValueText`"):text.index("`GetValueTextAlt` differs")]
    rules = {}
    for m in re.finditer(r"^\d+\. ([^:]+): (.*)$", block, re.M):
        name, rule = m.group(1), m.group(2)
        if name == "Every other row":
            if "value-name list entry by v, else the number" not in rule:
                fail("default rule %r" % rule)
            continue
        r = by_name.get(name)
        if r is None:
            fail("rule for %r" % name)
        hi = rows[r].hi
        k = re.fullmatch(r'\(v - max\(' + re.escape(name) + r'\) - (\d+)\) x ([\d.]+), formatted "(%[^"]*)" when u is (\d), else "(%[^"]*)"\..*', rule)
        if k:
            off, f, fmt_u, u_val, fmt = int(k.group(1)), float(k.group(2)), k.group(3), int(k.group(4)), k.group(5)
            rules[r] = lambda v, u, off=off, f=f, a=fmt_u, uv=u_val, b=fmt, hi=hi: (a if u == uv else b) % ((v - hi - off) * f)
            continue
        k = re.fullmatch(r'"(%[^"]*)" of v - max\(' + re.escape(name) + r'\) - (\d+),.*', rule)
        if k:
            rules[r] = lambda v, u, fmt=k.group(1), off=int(k.group(2)), hi=hi: fmt % (v - hi - off)
            continue
        k = re.fullmatch(r'x = v x ([\d.]+) - (\d+); "([^"]*)" when x is exactly 0, else "(%[^"]*)" .*', rule)
        if k:
            rules[r] = lambda v, u, f=float(k.group(1)), off=int(k.group(2)), zero=k.group(3), fmt=k.group(4): \
                zero if v * f - off == 0 else fmt % (v * f - off)
            continue
        k = re.fullmatch(r'"%s" of (.*) by v\.', rule)
        if k:
            rules[r] = lambda v, u, names=quoted(k.group(1)): names[v] if 0 <= v < len(names) else "%d" % v
            continue
        k = re.fullmatch(r'"([^"]*)" when v is (-?\d+); otherwise v x ([\d.]+) as "(%[^"]*)" when u is (\d), else "(%[^"]*)" .*', rule)
        if k:
            rules[r] = lambda v, u, off=k.group(1), ov=int(k.group(2)), f=float(k.group(3)), a=k.group(4), \
                uv=int(k.group(5)), b=k.group(6): off if v == ov else (a if u == uv else b) % (v * f)
            continue
        fail("rule %r: %r" % (name, rule))
    return rules


def alts_of(text, rows):
    by_name = {row.name: r for r, row in rows.items()}
    alts = {}
    for cells in table_after(text, "| row | alternative texts by value |"):
        for name in cells[0].split(", "):
            if name not in by_name:
                fail("alternative row %r" % name)
            alts[by_name[name]] = quoted(cells[1])
    return alts


def main():
    if len(sys.argv) != 2:
        fail("usage: plover_gauge_param_expect.py DESCRIPTION.md")
    text = plain(section(open(sys.argv[1], encoding="utf-8").read(), HEADING))
    rows = rows_of(text)
    rules = rules_of(text, rows)
    alts = alts_of(text, rows)
    if "only Loudness Unit has dependants: index 0 gives LU Reference, index 1 gives M Threshold" not in text:
        fail("dependency sentence changed")
    deps = {UNIT: [35, 50]}
    contexts_of = {r: [{UNIT: u} for u in range(3)] for r in rules if r in (35, 50)}

    def short_text(r, row, v, ctx):
        if r in rules:
            return rules[r](v, ctx.get(UNIT, 0))
        return row.names[v] if 0 <= v < len(row.names) else "%d" % v

    def texts(r, row, v, ctx):
        short = short_text(r, row, v, ctx)
        names = alts.get(r)
        return [("T", short), ("A", names[v] if names and 0 <= v < len(names) else short)]

    for engine, base in ENGINES:
        print_engine(engine, base, rows, SLOTS, deps, contexts_of, texts)
    # Below the fourth engine's base: no row, and its limits warn.
    print("N\t254")
    print("W\t254")


if __name__ == "__main__":
    main()
