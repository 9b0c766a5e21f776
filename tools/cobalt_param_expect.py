#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and dependants of the Plover's Cobalt engine
group, read from the markdown description of the unit, for tests/units/plover to check the C++
table against:

    tools/cobalt_param_expect.py DESCRIPTION.md > tests/units/plover/cobalt_group.expected

The parameter table and the numbered text rules are parsed; a rule the script does not know stops
it (exit 1). The lines are those of tools/heron_engine_param_expect.py (G, P, N, R, W, T, D).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from heron_engine_param_expect import Row, print_engine

ENGINES = ((0, 318), (1, 456))
SLOTS = 139


def plain(text):
    return text.replace("\u2212", "-").replace("\u2013", "-").replace("\u00d7", "x").strip()


def rows_of(text, marker="| id | name | short name | range | discrete | value text |", unit_column=False):
    """Rows by id; with `unit_column` the table has a unit column before the value text."""
    rows = {}
    for cells in table_after(text, marker):
        cells = [plain(c) for c in cells]
        if len(cells) != (7 if unit_column else 6):
            fail("row %r" % cells)
        rid = int(cells[0])
        name = quoted(cells[1])[0] if cells[1] != "-" else ""
        short = quoted(cells[2])[0] if cells[2] != "-" else None
        m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", cells[3])
        if not m:
            fail("range %r" % cells[3])
        unit = quoted(cells[5])[0] if unit_column and cells[5] != "-" else ""
        rows[rid] = dict(name=name, short=short, lo=int(m.group(1)), hi=int(m.group(2)),
                         discrete=cells[4] == "yes", unit=unit, cell=cells[-1])
    return rows


def rules_of(text, heading="Value texts of `GetValueText`"):
    """Rule text by row name, from the numbered list of value texts after `heading`."""
    body = text[text.find(heading):]
    body = body[:body.find("**Failure handling**")]
    rules = {}
    for m in re.finditer(r"^\d+\. ([^:]+): (.*)$", body, re.M):
        for name in re.split(r", | and ", m.group(1)):
            rules[name.strip()] = m.group(2)
    return rules


def number(rule, pattern):
    m = re.search(pattern, rule)
    if not m:
        fail("rule %r lacks %r" % (rule, pattern))
    return m.groups()


def text_of(row, v, ctx, rules):
    name = row["name"]
    rule = rules.get(name)
    if rule is None or name in ("", "Bypass") or rule.startswith("the `ParamGroupBase` rule"):
        names = [n for n in quoted(row["cell"]) if "%" not in n]
        return names[v] if names and 0 <= v < len(names) else "%d" % v
    if name == "Fader":
        lo_step, lo_off, hi_step, hi_off = number(rule, r"v below 120: v x ([\d.]+) - (\d+); v from 120: \(v - 120\) x ([\d.]+) - (\d+)")
        if v == 0:
            return "Off"
        return "%.1f dB" % (v * float(lo_step) - int(lo_off) if v < 120 else (v - 120) * float(hi_step) - int(hi_off))
    if name in ("Audio Delay", "Max Look-ahead"):
        rates = [int(x) for x in number(rule, r"v x 0\.001 x (\d+), (\d+), (\d+), (\d+) or (\d+)")]
        d = ctx.get(37, 0)
        return "%.1f Frms" % (v / 1000 * rates[d - 1]) if 1 <= d <= 5 else "%.0f ms" % v
    if name == "Target Level":
        (step,) = number(rule, r"v x ([\d.]+) as")
        return ("%.1f LKFS" if ctx.get(53, 0) == 1 else "%.1f LUFS") % (v * float(step))
    if name == "Avg. Rate":
        edge, a, base, b = number(rule, r"v up to (\d+): v x ([\d.]+); above \d+: (\d+) \+ \(v - \d+\) x ([\d.]+)")
        return "%.1f dB/s" % (v * float(a) if v <= int(edge) else int(base) + (v - int(edge)) * float(b))
    if name == "Correction":
        base, step = number(rule, r"of (\d+) \+ (\d+) x v")
        return "%d %%" % (int(base) + int(step) * v)
    if name == "Freeze Level":
        (step,) = number(rule, r"-v x ([\d.]+)")
        return "T - %.1f dB" % (-v * float(step))
    if name == "Dissolve":
        edge, step, off, tenth = number(rule, r"v below (\d+): \"%d ms\" of (\d+) x \(v \+ 1\).*from \d+: \(v - (\d+)\) x ([\d.]+)")
        return "%d ms" % (int(step) * (v + 1)) if v < int(edge) else "%.1f s" % ((v - int(off)) * float(tenth))
    m = re.fullmatch(r'v x ([\d.]+) as "(%[^"]*)".*', rule)
    if m:
        return m.group(2).replace("%%", "%") % (v * float(m.group(1))) if "%%" not in m.group(2) else fail(rule)
    fail("rule %r of %r" % (rule, name))


def main():
    if len(sys.argv) != 2:
        fail("usage: cobalt_param_expect.py DESCRIPTION.md")
    text = plain(section(open(sys.argv[1], encoding="utf-8").read(), "Cobalt parameter group"))
    rows = rows_of(text)
    rules = rules_of(text)
    if "Delay Unit has two dependants, index 0 Audio Delay and index 1 Max Look-ahead; Loudness Unit has one, index 0 Target Level" not in text:
        fail("dependency sentence changed")
    deps = {37: [36, 54], 53: [38]}
    contexts_of = {36: [{37: u} for u in range(6)], 54: [{37: u} for u in range(6)], 38: [{53: 0}, {53: 1}]}
    table = {r: Row(r, d["name"], d["short"], d["lo"], d["hi"], d["discrete"], d["cell"], "") for r, d in rows.items()}
    for engine, base in ENGINES:
        print_engine(engine, base, table, SLOTS, deps, contexts_of,
                     lambda r, row, v, ctx: [("T", text_of(rows[r], v, ctx, rules))], extra_values=(40,))

if __name__ == "__main__":
    main()
