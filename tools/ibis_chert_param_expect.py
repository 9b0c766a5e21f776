#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and dependants of an Ibis engine's reverb
parameters, read from the markdown description of the Ibis engine parameter group, and the texts of
the frequency scale from its mantissa table, for tests/units/ibis to check the C++ group against:

    tools/ibis_chert_param_expect.py UNIT.md SCALE.md > tests/units/ibis/ibis_chert_group.expected

UNIT.md holds the Ibis engine group's section, SCALE.md the frequency step text section with its
table of 80 mantissas, which must be the R80 series (each within 1.3 % of 10^(k/80) and rising).
Lines (tab-separated; ids are the second engine's, module base 375, so every id is shifted):

    G type base                       the group: preset type and module base
    P id name discrete unit           a row ("-" for no unit)
    N id                              an id without a row
    R context id minimum maximum      the range while the context's values stand ("-": none)
    T context id value text           a value's text
    D id index dependant|-            the range dependants in order, "-" after the last
    F step text                       the frequency text of a step (with the unit)
"""
import itertools
import math
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

GROUP_HEADING = "Ibis engine parameter group"
SCALE_HEADING = "Frequency step text and EQ filter-kind helpers"
TYPE, BASE = 4, 375


def number(text):
    return int(text.replace("\u2212", "-"))


# ---- the frequency scale -----------------------------------------------------------------------

def mantissas(markdown):
    text = section(markdown, SCALE_HEADING)
    m = re.search(r"in this order:\s*\n\s*\n([0-9, ]+)\.", text)
    if not m:
        fail("no mantissa table")
    table = [int(x) for x in m.group(1).split(", ")]
    if len(table) != 80:
        fail("%d mantissas" % len(table))
    for k, v in enumerate(table):
        r80 = 100 * 10 ** (k / 80.0)
        if abs(v - r80) / r80 > 0.013 or (k and v <= table[k - 1]):
            fail("mantissa %d (%d) is not the R80 number %.2f" % (k, v, r80))
    return table


def frequency_text(table):
    def text(n):
        if n < 0:
            return "%d" % n
        if n >= 240:
            return "%.1f kHz" % (table[(2 * n - 216) % 80] * 0.1)
        m = table[(n + 24) % 80]
        if n <= 55:
            return "%.1f Hz" % (m * 0.1)
        if n <= 135:
            return "%.0f Hz" % m
        if n <= 215:
            return "%.2f kHz" % (m * 0.01)
        return "%.1f kHz" % (m * 0.1)
    return text


# ---- the value-text rules ----------------------------------------------------------------------

def level_text(v):
    step = v - 720
    if step == -720:
        return "Off"
    return "%.1f dB" % ((step + 600) * 0.5 - 60 if step < -600 else step / 10.0)


def decay_text(v):
    return "%.2f s" % (v * 0.01) if v <= 99 else "%.1f s" % ((v - 100) * 0.1 + 1)


def check_rule_words(text, freq):
    """The sentences' own examples, through the rules above."""
    checks = [
        (r"\"Off\" at 0", lambda: level_text(0) == "Off"),
        (r"\(-60\.0 dB\)", lambda: level_text(120) == "-60.0 dB" and level_text(1) == "-119.5 dB"),
        (r"v <= 99 gives", lambda: decay_text(99) == "0.99 s" and decay_text(100) == "1.0 s"),
        (r"\(1\.0 s to 20\.0 s\)", lambda: decay_text(290) == "20.0 s"),
        (r"0 is 20\.0 Hz, 80 is 200 Hz, 112 is 500 Hz, 160 is 2\.00 kHz, 240 is 20\.0 kHz",
         lambda: [freq(n) for n in (0, 80, 112, 160, 240)] == ["20.0 Hz", "200 Hz", "500 Hz", "2.00 kHz", "20.0 kHz"]),
        (r"\(-18\.0 to 0\.0 dB\)", lambda: "%.1f dB" % (-36 * 0.5) == "-18.0 dB"),
        (r"\(x 0\.01 to x 2\.50\)", lambda: "x %.2f" % (250 * 0.01) == "x 2.50"),
    ]
    for pattern, holds in checks:
        if not re.search(pattern, text):
            fail("the rule sentence %r reads otherwise" % pattern)
        if not holds():
            fail("the rule of %r gives another text" % pattern)


class Row:
    def __init__(self, rel, name, lo, hi, discrete, text, unit=None, edges=()):
        self.rel, self.name, self.minimum, self.maximum = rel, name, lo, hi
        self.discrete, self.text, self.unit, self.edges = discrete, text, unit, set(edges)


def ids_of(cell):
    out = []
    for part in cell.split(", "):
        m = re.fullmatch(r"(\d+)-(\d+)", part)
        out += list(range(int(m.group(1)), int(m.group(2)) + 1)) if m else [int(part)]
    return out


def names_of(cell, n):
    if cell.startswith("-"):
        return [""] * n
    m = re.fullmatch(r'"(.*?)(\d+)" \.\. "(.*?)(\d+)"', cell)
    if m and m.group(1) == m.group(3):
        return ["%s%d" % (m.group(1), int(m.group(2)) + k) for k in range(n)]
    names = quoted(cell)
    if len(names) == 1 and n > 1:
        fail("one name for %d ids: %r" % (n, cell))
    if len(names) != n and not (n == 1 and names):
        fail("names %r" % cell)
    return names[:n]


def parse_rows(text, freq, assignment_list):
    rules = {
        "level rule": (level_text, {0, 1, 119, 120, 121, 719, 720}),
        "decay rule": (decay_text, {10, 99, 100, 101, 290}),
        "factor rule": (lambda v: "%.2f" % (v * 0.01), {50, 100, 200}),
        "frequency rule": (freq, {0, 55, 56, 80, 112, 135, 136, 160, 215, 216, 239, 240}),
        "gain rule": (lambda v: "%.1f dB" % (v * 0.5), {-36, -35, -1, 0}),
        "multiplier rule": (lambda v: "x %.2f" % (v * 0.01), {1, 100, 250}),
        "the number": (lambda v: "%d" % v, set()),
        '"Default" for 0, else the number': (lambda v: "Default" if v == 0 else "%d" % v, {-1, 0, 1}),
    }
    rows = []
    for cells in table_after(text, "| ids | name(s) | range |"):
        ids = ids_of(cells[0])
        names = names_of(cells[1], len(ids))
        discrete = {"yes": 1, "no": 0}[cells[3]]
        m = re.fullmatch(r"([-\u2212]?\d+)\.\.([-\u2212]?\d+)", cells[2])
        lo, hi = (number(m.group(1)), number(m.group(2))) if m else (None, None)
        cell = cells[4]
        unit = None
        u = re.fullmatch(r'the number with the unit "([^"]*)"', cell)
        if u:
            unit = u.group(1)
            text_rule, edges = (lambda v, unit=unit: "%d %s" % (v, unit)), set()
        elif cell in rules:
            text_rule, edges = rules[cell]
        elif names[0] == "Assignment":
            text_rule = lambda v: assignment_list[v] if 0 <= v < len(assignment_list) else "%d" % v
            edges = {-1, 15}
        else:
            listed = quoted(cell)
            if not listed or lo != 0 or hi != len(listed) - 1:
                fail("value text %r" % cell)
            text_rule = lambda v, listed=listed: listed[v] if 0 <= v < len(listed) else "%d" % v
            edges = {-1, len(listed)}
        for rel, name in zip(ids, names):
            rows.append(Row(rel, name, lo, hi, discrete, text_rule, unit, edges))
    return rows


def main():
    if len(sys.argv) != 3:
        fail("usage: ibis_chert_param_expect.py UNIT.md SCALE.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        unit_md = f.read()
    with open(sys.argv[2], encoding="utf-8") as f:
        scale_md = f.read()
    freq = frequency_text(mantissas(scale_md))
    text = section(unit_md, GROUP_HEADING)
    check_rule_words(text[text.index("**Algorithms**"):], freq)

    assignment_rows = [c for c in table_after(text, "| ids | name(s) | range |") if c[1].startswith('"Assignment"')]
    assignment_list = [n for c in assignment_rows for n in quoted(c[4])]
    if len(assignment_list) != 15 or "fifteen texts" not in text:
        fail("the Assignment list has %d texts" % len(assignment_list))
    rows = parse_rows(text, freq, assignment_list)
    by_rel = {r.rel: r for r in rows}
    if sorted(by_rel) != list(range(34, 104)):
        fail("the rows are not relative ids 34..103")
    stretches = {66: (0, 5), 67: (6, 8), 68: (9, 14)}
    for rel, (lo, hi) in stretches.items():
        if (by_rel[rel].minimum, by_rel[rel].maximum) != (lo, hi):
            fail("the stretch of %d" % rel)

    # Crossovers: Lo 0..min(Mid, 112), Mid max(Lo, 80)..min(Hi, 160), Hi max(Mid, 112)..240.
    want = {77: "0..min(Mid X Over, 112)", 78: "max(Lo X Over, 80)..min(Hi X Over, 160)", 79: "max(Mid X Over, 112)..240"}
    for cells in table_after(text, "| ids | name(s) | range |"):
        if cells[0] in ("77", "78", "79") and cells[2] != want[int(cells[0])]:
            fail("crossover range %r" % cells[2])

    def crossover(rel, v):
        lo, mid, hi = v[77], v[78], v[79]
        return {77: (0, min(mid, 112)), 78: (max(lo, 80), min(hi, 160)), 79: (max(mid, 112), 240)}[rel]

    m = re.search(r'With "Lo X Over" at (\d+) and "Hi X Over" at (\d+), "Mid X Over" may range from (\d+) to (\d+); '
                  r'with "Lo X Over" at (\d+) its lower limit is (\d+)\.', text)
    if not m:
        fail("no crossover cases")
    a, b, lo, hi, c, floor = (int(g) for g in m.groups())
    if crossover(78, {77: a, 78: 0, 79: b}) != (lo, hi) or crossover(78, {77: c, 78: 0, 79: 240})[0] != floor:
        fail("the crossover cases")
    deps = {77: [78], 78: [77, 79], 79: [78]}
    if not re.search(r'"Mid X Over" has two, "Lo X Over" \(index 0\) and "Hi X Over" \(index 1\)', text):
        fail("the dependency sentence")

    out = ["# Written by tools/ibis_chert_param_expect.py (the line format is in the script); regenerate it, do not edit.",
           "G\t%d\t%d" % (TYPE, BASE)]
    for r in rows:
        out.append("P\t%d\t%s\t%d\t%s" % (BASE + r.rel, r.name, r.discrete, r.unit or "-"))
    for pid in (261 + 34, 261 + 103, 489 + 45, BASE + 104, BASE + 114, -1):
        out.append("N\t%d" % pid)
    for r in rows:
        if r.rel not in want:
            out.append("R\t-\t%d\t%d\t%d" % (BASE + r.rel, r.minimum, r.maximum))
            lo, hi = r.minimum, r.maximum
        else:
            lo, hi = {77: (0, 112), 78: (80, 160), 79: (112, 240)}[r.rel]
        values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
        for v in sorted(values | r.edges):
            out.append("T\t-\t%d\t%d\t%s" % (BASE + r.rel, v, r.text(v)))
    grid = {77: (0, 60, 80, 100, 112, 150), 78: (80, 100, 112, 120, 160), 79: (112, 150, 160, 240)}
    for values in itertools.product(*(grid[i] for i in (77, 78, 79))):
        current = dict(zip((77, 78, 79), values))
        context = ",".join("o/%d=%d" % (BASE + i, v) for i, v in current.items())
        for rel in (77, 78, 79):
            lo, hi = crossover(rel, current)
            out.append("R\t%s\t%d\t%d\t%d" % (context, BASE + rel, lo, hi))
    for r in rows:
        d = deps.get(r.rel, [])
        for i, dep in enumerate(d):
            out.append("D\t%d\t%d\t%d" % (BASE + r.rel, i, BASE + dep))
        out.append("D\t%d\t%d\t-" % (BASE + r.rel, len(d)))
    for n in range(0, 241):
        out.append("F\t%d\t%s" % (n, freq(n)))
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
