#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts, dependants and fader map of the Chert eight-channel
reverb (frame algorithm 49), read from the markdown description of its parameter group and editor,
for tests/algorithms/reverb to check the C++ table against:

    tools/chert_param_expect.py DESCRIPTION.md > tests/algorithms/reverb/chert_param_group.expected

DESCRIPTION.md holds the group's and the editor's sections and the frequency ladder's mantissa
table (among the device framework's services). The parameter table, the value lists, the
value-text rules, the crossover rules of the minimum and maximum operations, the dependency list
and the fader map are parsed by the forms below; a form the script does not know stops it (exit 1).
The crossover ranges are written for a grid of the other crossovers' values, consistent ones and
recalls that broke the order (whose ranges come out inverted and stay so). Output lines,
tab-separated (algo_param_expect.py's --level format, with the unit added to P lines):

    G type group                      the group the following lines are about (engine 1: type 1)
    O id id ...                       the order of the rows
    P id name short discrete unit     a row ("-" for no short name, no unit)
    N id                              an id without a row
    R context id minimum maximum      the range while the context's values stand ("-": none)
    T context id value text           the value text
    D id index dependant              the range dependency `index` of id ("-": there is none)
    C count                           the editor's fader page count, page 0 included
    F page id id id id id id          the parameters of fader page `page` (-1: none)
"""
import itertools
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from ruby_param_expect import described_freq_text

GROUP_HEADING = "Chert parameter group"
EDITOR_HEADING = "Chert editor"
ENGINE_TYPE = 1
ALGORITHM = 49
NONE_CELLS = ("\u2013", "-", "")


def number(text):
    return int(text.replace("\u2212", "-"))


# ---- the value-text rules, from the description's words -------------------------------------------

def level_text(v):
    if v == -720:
        return "Off"
    return "%.1f dB" % ((v + 600) * 0.5 - 60 if v < -600 else v / 10.0)


def decay_text(v):
    return "%.2f s" % (v / 100.0) if v < 100 else "%.1f s" % ((v - 100) / 10.0 + 1)


def gain_text(v):
    return "%.1f dB" % (v * 0.5)


class Row:
    def __init__(self, pid, name, unit, lo, hi, discrete):
        self.id, self.name, self.unit = pid, name, unit
        self.minimum, self.maximum, self.discrete = lo, hi, discrete
        self.text = None
        self.edges = set()


def check_rule_words(rules, freq):
    """The rule paragraphs name values and texts; the formulas above must give them."""
    checks = [
        ("level text", level_text, {-720: "Off", -600: "-60.0 dB", -601: "-60.5 dB", 0: "0.0 dB"}),
        ("decay text", decay_text, {10: "0.10 s", 99: "0.99 s", 100: "1.0 s", 290: "20.0 s"}),
        ("frequency text", freq, {0: "20.00 Hz", 56: "100.0 Hz", 136: "1.00 kHz", 216: "10.0 kHz", 240: "20.0 kHz"}),
        ("gain text", gain_text, {-36: "-18.0 dB", 0: "0.0 dB"}),
    ]
    for name, rule, cases in checks:
        if "- %s:" % name not in rules:
            fail("no rule %r" % name)
        for v, want in cases.items():
            if rule(v) != want:
                fail("%s of %d reads %r, not %r" % (name, v, rule(v), want))


TEXT_EDGES = {
    "level text": {-720, -719, -601, -600, -599, -1, 0},
    "decay text": {10, 99, 100, 101, 290},
    "frequency text": {0, 55, 56, 79, 80, 111, 112, 135, 136, 160, 215, 216, 239, 240},
    "gain text": {-36, -35, -1, 0},
}


def value_text(row, cell, lists, freq):
    """Sets the row's text rule and the values worth checking from its value-text cell."""
    rules = {"level text": level_text, "decay text": decay_text, "frequency text": freq, "gain text": gain_text}
    if cell in rules:
        row.text = rules[cell]
        row.edges = TEXT_EDGES[cell]
        return
    if cell == '"%d"':
        row.text = lambda v: "%d" % v
        return
    if cell == '"%d %s" with the unit':
        if not row.unit:
            fail("%s: a unit text without a unit" % row.name)
        row.text = lambda v: "%d %s" % (v, row.unit)
        return
    m = re.fullmatch(r'"([^"]*)" of value / (\d+)', cell)
    if m:
        fmt, k = m.group(1), float(m.group(2))
        row.text = lambda v: fmt % (v / k)
        return
    m = re.fullmatch(r'"([^"]*)" for 0, else "%d"', cell)
    if m:
        zero = m.group(1)
        row.text = lambda v: zero if v == 0 else "%d" % v
        row.edges = {-1, 0, 1}
        return
    m = re.fullmatch(r'"([^"]*)" for 0', cell)
    if m:
        # The one-entry list: every value above it reads as the number.
        zero = m.group(1)
        row.text = lambda v: zero if v == 0 else "%d" % v
        return
    names = lists.get(cell) or quoted(cell)
    if not names or len(names) != row.maximum + 1 or row.minimum != 0:
        fail("%s: value text %r" % (row.name, cell))
    row.text = lambda v: names[v] if 0 <= v < len(names) else "%d" % v
    row.edges = {-1, len(names), 1000}


def ids_cell(cell):
    m = re.fullmatch(r"(\d+)\.\.(\d+)", cell)
    if m:
        return list(range(int(m.group(1)), int(m.group(2)) + 1))
    if re.fullmatch(r"\d+(, \d+)*", cell):
        return [int(i) for i in cell.split(", ")]
    fail("ids %r" % cell)


def names_cell(cell, count):
    cell = re.sub(r" \([^\"]*(\"[^\"]*\"[^\"]*)*\)$", "", cell)   # a trailing remark
    if cell == "empty name":
        return [""] * count
    m = re.fullmatch(r'"(.*?)(\d+)" \.\. "(.*?)(\d+)"', cell)
    if m and m.group(1) == m.group(3) and int(m.group(4)) - int(m.group(2)) + 1 == count:
        return ["%s%d" % (m.group(1), int(m.group(2)) + k) for k in range(count)]
    names = quoted(cell)
    if len(names) == 1:
        return names * count
    if len(names) != count:
        fail("names %r for %d ids" % (cell, count))
    return names


def parse_rows(text, freq):
    lists = {}
    for key in ("resolution list", "focus list"):
        m = re.search(r"^- %s \((\d+) entries\): (.*)$" % key, text, re.M)
        if not m or len(quoted(m.group(2))) != int(m.group(1)):
            fail("no %s" % key)
        lists[key] = quoted(m.group(2))
    rows = []
    for cells in table_after(text, "| ids | name | unit |"):
        ids = ids_cell(cells[0])
        names = names_cell(cells[1], len(ids))
        unit = None if cells[2] in NONE_CELLS else quoted(cells[2])[0]
        m = re.match(r"([-\u2212]?\d+)\.\.([-\u2212]?\d+)(, and .*)?$", cells[3])
        if not m:
            fail("range %r" % cells[3])
        discrete = {"yes": 1, "no": 0}.get(cells[5])
        if discrete is None:
            fail("discrete %r" % cells[5])
        for pid, name in zip(ids, names):
            row = Row(pid, name, unit, number(m.group(1)), number(m.group(2)), discrete)
            value_text(row, cells[4], lists, freq)
            rows.append(row)
    rows.sort(key=lambda r: r.id)
    return rows


# ---- the ranges that read other parameters ---------------------------------------------------------

def parse_crossover_rules(text, by_name):
    """{id: (min rule, max rule)}, each rule None or (other id, bound, 'above' | 'smaller')."""
    minimum = text[text.index("Minimum (`ParamGroupChert::GetParamMin`)"):text.index("Maximum (`")]
    maximum = text[text.index("Maximum (`ParamGroupChert::GetParamMax`)"):text.index("Range dependency")]
    rules = {}
    for pid, other, above, floor in re.findall(
            r"\d\. [^(\n]*\((\d+)\): read [^(\n]*\((\d+)\); when it is above (\d+), that value; else the table's (\d+)\.",
            minimum):
        if above != floor:
            fail("minimum of %s" % pid)
        rules.setdefault(int(pid), [None, None])[0] = (int(other), int(floor))
    for pid, other_name, ceiling in re.findall(
            r"\d\. [^(\n]*\((\d+)\): the smaller of (.+?)'s current value and the table's (\d+)\.", maximum):
        if other_name not in by_name:
            fail("maximum of %s reads %r" % (pid, other_name))
        rules.setdefault(int(pid), [None, None])[1] = (by_name[other_name], int(ceiling))
    if sorted(rules) != [56, 57, 58]:
        fail("crossover rules of %s" % sorted(rules))
    return rules


def crossover_range(rules, rows, pid, values):
    lo_rule, hi_rule = rules[pid]
    lo, hi = rows[pid].minimum, rows[pid].maximum
    if lo_rule:
        lo = max(values[lo_rule[0]], lo_rule[1])
    if hi_rule:
        hi = min(values[hi_rule[0]], hi_rule[1])
    return lo, hi


def check_crossover_words(text, rules, rows):
    m = re.search(r"With Lo X Over at (\d+) and Hi XOver at (\d+), Mid X Over may range over (\d+)\.\.(\d+); "
                  r"with Lo X Over at (\d+) its minimum is (\d+)\.", text)
    if not m:
        fail("no crossover cases")
    a, b, lo, hi, c, floor = (int(g) for g in m.groups())
    if crossover_range(rules, rows, 57, {56: a, 58: b}) != (lo, hi):
        fail("Mid X Over between %d and %d" % (a, b))
    if crossover_range(rules, rows, 57, {56: c, 58: 240})[0] != floor:
        fail("Mid X Over above %d" % c)


def check_maxima(text, rows):
    """Step 1 of the maximum names the narrowed ends; the table's range column must agree."""
    m = re.search(r"1\. No of Channels \(31\) and Assignment 33: (\d+)\. Assignments 32 and 34: (\d+)\. "
                  r"Diffuse \(48\): (\d+)\.", text)
    n = re.search(r"1\. Diffuse \(48\): ([-\u2212]\d+)\.", text)
    if not m or not n:
        fail("no narrowed maxima")
    wanted = {31: (0, int(m.group(1))), 33: (0, int(m.group(1))), 32: (0, int(m.group(2))),
              34: (0, int(m.group(2))), 48: (number(n.group(1)), int(m.group(3)))}
    for pid, want in wanted.items():
        if (rows[pid].minimum, rows[pid].maximum) != want:
            fail("the range of %d" % pid)


def parse_dependencies(text):
    part = text[text.index("Range dependency (`"):]
    part = part[:part.index("**Edge cases")]
    out = {}
    for line in part.split("\n"):
        m = re.match(r"- [^(]*\((\d+)\): (.*?);?$", line)
        if m:
            pairs = re.findall(r"(?:index )?(\d+) \u2192 (\d+)", m.group(2))
            if [int(i) for i, _ in pairs] != list(range(len(pairs))):
                fail("dependency indices of %s" % m.group(1))
            out[int(m.group(1))] = [int(d) for _, d in pairs]
    if sorted(out) != [31, 56, 57, 58]:
        fail("dependencies of %s" % sorted(out))
    return out


def parse_faders(text):
    m = re.search(r"sets the fader page count to (\d+)", text)
    if not m:
        fail("no fader page count")
    count = int(m.group(1))
    pages = [(int(c[0]), [number(x.split()[0]) for x in c[1:]]) for c in table_after(text, "| fader page |")]
    if [p for p, _ in pages] != list(range(1, count)) or any(len(ids) != 6 for _, ids in pages):
        fail("fader map does not give pages 1..%d of six faders" % (count - 1))
    return count, pages


def main():
    if len(sys.argv) != 2:
        fail("usage: chert_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    freq = described_freq_text(markdown)

    text = section(markdown, GROUP_HEADING)
    check_rule_words(text[text.index("Value-text rules:"):], freq)
    rows = parse_rows(text, freq)
    m = re.search(r"a table of (\d+) `Param` entries indexed by parameter id \(0 to (\d+)\)", text)
    if not m or [r.id for r in rows] != list(range(int(m.group(1)))):
        fail("the rows are not ids 0 to %s" % (m and m.group(2)))
    by_id = {r.id: r for r in rows}
    by_name = {r.name: r.id for r in rows if r.name}
    check_maxima(text, by_id)
    rules = parse_crossover_rules(text, by_name)
    check_crossover_words(text, rules, by_id)
    dependencies = parse_dependencies(text)

    out = ["G\t%d\t%d" % (ENGINE_TYPE, ALGORITHM), "O\t" + "\t".join(str(r.id) for r in rows)]
    for r in rows:
        out.append("P\t%d\t%s\t-\t%d\t%s" % (r.id, r.name, r.discrete, r.unit or "-"))
    for pid in (len(rows), len(rows) + 1, -1, -32768):
        out.append("N\t%d" % pid)
    for r in rows:
        if r.id not in rules:
            out.append("R\t-\t%d\t%d\t%d" % (r.id, r.minimum, r.maximum))
        lo, hi = r.minimum, r.maximum
        values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
        for v in sorted(values | r.edges):
            out.append("T\t-\t%d\t%d\t%s" % (r.id, v, r.text(v)))
    # The crossovers by the others' values: inside, at and past each other's ends and their own.
    grid = {56: (0, 40, 80, 81, 100, 112, 150), 57: (80, 100, 112, 113, 150, 160), 58: (112, 120, 150, 160, 240)}
    for values in itertools.product(*(grid[i] for i in (56, 57, 58))):
        current = dict(zip((56, 57, 58), values))
        context = ",".join("o/%d=%d" % (i, v) for i, v in current.items())
        for pid in (56, 57, 58):
            lo, hi = crossover_range(rules, by_id, pid, current)
            out.append("R\t%s\t%d\t%d\t%d" % (context, pid, lo, hi))
    for r in rows:
        deps = dependencies.get(r.id, [])
        for i, d in enumerate(deps):
            out.append("D\t%d\t%d\t%d" % (r.id, i, d))
        out.append("D\t%d\t%d\t-" % (r.id, len(deps)))
    count, pages = parse_faders(section(markdown, EDITOR_HEADING))
    out.append("C\t%d" % count)
    out += ["F\t%d\t%s" % (page, "\t".join(str(i) for i in ids)) for page, ids in pages]
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
