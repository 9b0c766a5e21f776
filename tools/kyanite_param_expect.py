#!/usr/bin/python3
"""Writes the expected rows, row order, ranges, value texts and dependants of the Plover's Kyanite
engine group, read from the markdown description of the unit, for tests/units/plover to check the
C++ table against:

    tools/kyanite_param_expect.py DESCRIPTION.md > tests/units/plover/kyanite_group.expected

The parameter table, the row order, the numbered text rules (and the Cobalt rules they refer to)
and the dependency sentence are parsed; a form the script does not know stops it (exit 1). The
lines are those of tools/heron_engine_param_expect.py (G, P, N, R, W, T, D) and one more:

    O id id ...                  the rows of the group in table order
"""
import re
import sys

from algo_param_expect import fail, quoted, section
from heron_engine_param_expect import Row, print_engine
import cobalt_param_expect as cobalt

ENGINES = ((0, 318), (1, 456))
SLOTS = 139
DELAY_UNIT, AUDIO_DELAY, LOOK_AHEAD, LOUDNESS_UNIT = 37, 36, 61, 43


def rows_of(text):
    rows = cobalt.rows_of(text, "| id | name | short name | range | discrete | unit | value text |", unit_column=True)
    by_name = {d["name"]: d for d in rows.values()}
    for d in rows.values():
        m = re.fullmatch(r"as (.+)", d["cell"])
        if m and not m.group(1).startswith("Cobalt"):
            d["cell"] = by_name[m.group(1)]["cell"]
    return rows


def order_of(text):
    m = re.search(r"The template lists its rows in this order: ([\d, to]+)\.", text)
    if not m:
        fail("no row order")
    order = []
    for part in m.group(1).split(", "):
        ends = [int(x) for x in part.split(" to ")]
        order += list(range(ends[0], ends[-1] + 1))
    return order


def delay_text(ms, unit, cobalt_rules):
    return cobalt.text_of(dict(name="Audio Delay", cell=""), ms, {DELAY_UNIT: unit}, cobalt_rules)


def text_of(r, row, v, ctx, rules, cobalt_rules):
    name = row["name"]
    rule = rules.get(name)
    if rule is None or rule.startswith("the `ParamGroupBase` rule") or name == "":
        names = [n for n in quoted(row["cell"]) if "%" not in n]
        if names and 0 <= v < len(names):
            return names[v]
        return "%d %s" % (v, row["unit"]) if row["unit"] else "%d" % v
    if rule.startswith("as the Cobalt rules"):
        if name == "Audio Delay":
            return delay_text(v, ctx.get(DELAY_UNIT, 0), cobalt_rules)
        return cobalt.text_of(dict(name=name, cell=""), v, {}, cobalt_rules)
    if name == "Total Delay":
        short, long_ = cobalt.number(rule, r'value 0 "Low Latency" (\d+) ms, value 1 "300 ms" (\d+) ms')
        look = int(long_) if ctx.get(LOOK_AHEAD, 0) == 1 else int(short)
        return delay_text(max(ctx.get(AUDIO_DELAY, 0), look), ctx.get(DELAY_UNIT, 0), cobalt_rules)
    m = re.fullmatch(r'v x ([\d.]+), formatted "(%[^"]*)" when the engine\'s Loudness Unit is above 0, else "(%[^"]*)".*', rule)
    if m:
        return (m.group(2) if ctx.get(LOUDNESS_UNIT, 0) > 0 else m.group(3)) % (v * float(m.group(1)))
    m = re.fullmatch(r"v x ([\d.]+) with the same unit rule.*", rule)
    if m:
        return ("%.1f LKFS" if ctx.get(LOUDNESS_UNIT, 0) > 0 else "%.1f LUFS") % (v * float(m.group(1)))
    m = re.fullmatch(r'v x ([\d.]+) as "(%[^"]*)"\.?', rule)
    if m:
        return m.group(2) % (v * float(m.group(1)))
    fail("rule %r of %r" % (rule, name))


def main():
    if len(sys.argv) != 2:
        fail("usage: kyanite_param_expect.py DESCRIPTION.md")
    whole = open(sys.argv[1], encoding="utf-8").read()
    text = cobalt.plain(section(whole, "Kyanite parameter group"))
    cobalt_rules = cobalt.rules_of(cobalt.plain(section(whole, "Cobalt parameter group")))
    rows = rows_of(text)
    rules = cobalt.rules_of(text, "Value texts of `PloverParamGroupKyanite::GetValueText`")
    order = order_of(text)
    if sorted(order) != sorted(rows):
        fail("row order %r" % order)
    sentence = ("Audio Delay (36) index 0 gives Total Delay (71); Look-ahead Delay (61) index 0 gives Total Delay; "
                "Delay Unit (37) index 0 gives Audio Delay and index 1 Total Delay; Loudness Unit (43) index 0 gives "
                "Normalized Level (70) and index 1 Loudness Target (50); everything else answers false")
    if sentence not in text:
        fail("dependency sentence changed")
    deps = {36: [71], 61: [71], 37: [36, 71], 43: [70, 50]}
    totals = [{DELAY_UNIT: u, AUDIO_DELAY: d, LOOK_AHEAD: a}
              for u in range(6) for d in (0, 10, 25, 26, 299, 300, 400, 10000) for a in (0, 1)]
    contexts_of = {36: [{DELAY_UNIT: u} for u in range(6)], 71: totals,
                   50: [{LOUDNESS_UNIT: u} for u in (0, 1, 2)], 70: [{LOUDNESS_UNIT: u} for u in (0, 1, 2)]}
    table = {r: Row(r, d["name"], d["short"], d["lo"], d["hi"], d["discrete"], d["cell"], "") for r, d in rows.items()}
    for engine, base in ENGINES:
        print_engine(engine, base, table, SLOTS, deps, contexts_of,
                     lambda r, row, v, ctx: [("T", text_of(r, rows[r], v, ctx, rules, cobalt_rules))],
                     extra_values=(40, 50, 230, -230, -46))
        print("\t".join(["O"] + [str(base + r) for r in order]))


if __name__ == "__main__":
    main()
