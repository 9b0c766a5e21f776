#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and fader maps of the frame's room reverb editors
(Amber, Azurite, Thulite), read from the markdown description of those editors, for
tests/algorithms/reverb to check the C++ tables against:

    tools/reverb_param_expect.py DESCRIPTION.md > tests/algorithms/reverb/reverb_param_groups.expected

Each editor's section is found by its heading; its parameter table (id, name, second name, unit,
range, value text, discrete), the ranges of the ids without a row, the value lists, the fader map and
the fader page count are parsed by the forms below, and a form the script does not know stops it
(exit 1) rather than being skipped. The lists and the gain text that the later sections take "as in"
the first are read from the first. Output lines, tab-separated (algo_param_expect.py's format, with
the unit added to P lines):

    G type group                      the group the following lines are about (engine 1: type 1)
    O id id ...                       the order of the rows
    P id name short discrete unit     a row ("-" for no short name, no unit)
    N id                              an id without a row (GetParam gives none)
    R - id minimum maximum            the range, also of an id without a row where one is given
    T - id value text                 the value text; values past a value list read as the number
    C count                           the editor's fader page count, page 0 included
    F page id id id id id id          the parameters of fader page `page` (-1: none)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import algo_param_expect as base  # noqa: E402  (the shared parsing helpers)

EDITORS = [
    # (heading, algorithm number)
    ("Amber editor", 13),
    ("Azurite editor", 14),
    ("Thulite editor", 15),
]
ENGINE_TYPE = 1
NONE_CELLS = ("\u2013", "-", "")


def number(text):
    return int(text.replace("\u2212", "-"))


def range_cell(cell):
    m = re.fullmatch(r"([-\u2212]?\d+)\.\.([-\u2212]?\d+)", cell)
    if not m:
        base.fail("range %r" % cell)
    return number(m.group(1)), number(m.group(2))


def optional_quoted(cell, what):
    if cell in NONE_CELLS:
        return None
    q = base.quoted(cell)
    if len(q) != 1:
        base.fail("%s %r" % (what, cell))
    return q[0]


def arithmetic(op, operand):
    k = float(operand)
    return {"/": lambda v: v / k, "\u2212": lambda v: v - k, "-": lambda v: v - k, "+": lambda v: v + k,
            "\u00d7": lambda v: v * k}[op]


def lists_of(first):
    """The value lists of the first section: the size list and the frequency list."""
    return {"size list": base.list_after(first, r"- Size \(21 entries\)"),
            "frequency list": base.list_after(first, r"- Frequency list \(31 entries")}


def value_text(row, cell, lists):
    """Sets the row's formatter or value names from its value-text cell."""
    if cell == "gain text of value \u2212 100":
        row.format = lambda v: base.gain_db(v - 100)
        row.gain_offset = 100
        return
    m = re.fullmatch(r'default: "%d( %s)?"(?: with the unit)?', cell)
    if m:
        if bool(m.group(1)) != bool(row.unit):
            base.fail("%s: %r with unit %r" % (row.name, cell, row.unit))
        return
    m = re.fullmatch(r'"([^"]*)" of value ([/\u2212+\u00d7-]) (\d+)', cell)
    if m:
        fmt, op = m.group(1), arithmetic(m.group(2), m.group(3))
        row.format = lambda v: fmt % op(v)
        return
    for key, names in lists.items():
        if cell.startswith(key):
            row.names = names
            # "frequency list ("20 Hz" to "4.00 kHz")" names the texts at the range's ends.
            ends = base.quoted(cell[len(key):])
            if ends and ends != [names[row.minimum], names[row.maximum]]:
                base.fail("%s: the list reads %r..%r" % (row.name, names[row.minimum], names[row.maximum]))
            break
    else:
        q = base.quoted(cell)
        if not q or row.minimum != 0:
            base.fail("value text %r" % cell)
        row.names = q
    if len(row.names) <= row.maximum:
        base.fail("%s: the names end before %d" % (row.name, row.maximum))


def parse_rows(text, lists):
    rows, order = {}, []
    for cells in base.table_after(text, "| id | name | second name |"):
        row = base.Row(int(cells[0]), base.quoted(cells[1])[0], optional_quoted(cells[2], "second name"))
        row.unit = optional_quoted(cells[3], "unit")
        row.minimum, row.maximum = range_cell(cells[4])
        row.gain_offset = None
        value_text(row, cells[5], lists)
        row.discrete = base.discrete_cell(cells[6])
        rows[row.id] = row
        order.append(row.id)
    return rows, order


def unlisted_ranges(text):
    """{id: (minimum, maximum)} of the ids without a row."""
    m = re.search(r"The range table (?:also )?holds (.*?), which have no row", text, re.S)
    if not m:
        base.fail("no ranges of the ids without a row")
    out = {}
    for lo, hi, ids in re.findall(r"(\d+)\.\.(\d+) for ids? ((?:\d+(?!\d|\.\.)(?:, | and )?)+)", m.group(1)):
        for pid in re.findall(r"\d+", ids):
            out[int(pid)] = (int(lo), int(hi))
    if not out:
        base.fail("ranges %r" % m.group(1))
    return out


def parse_faders(text):
    m = re.search(r"fader page count (?:is|to) (\d+)", text)
    if not m:
        base.fail("no fader page count")
    count = int(m.group(1))
    pages = []
    if "| fader page |" in text:
        for cells in base.table_after(text, "| fader page |"):
            pages.append((int(cells[0]), [int(c.split()[0]) for c in cells[1:]]))
    else:
        m = re.search(r"Fader map \(`\w+`, fader page (\d+);[^)]*\): ([^\n]*)", text)
        if not m:
            base.fail("no fader map")
        pages.append((int(m.group(1)), [int(i) for i in re.findall(r"\((\d+)\)", m.group(2))]))
    if [p for p, _ in pages] != list(range(1, count)) or any(len(ids) != 6 for _, ids in pages):
        base.fail("fader map does not give pages 1..%d of six faders" % (count - 1))
    return count, pages


def text_values(row):
    lo, hi = row.minimum, row.maximum
    values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
    if row.gain_offset is not None:
        # The gain text's zones: off, the first and last 3 dB steps, the first half-dB step.
        values |= {v + row.gain_offset for v in (-100, -99, -81, -80, -79, 0) if lo <= v + row.gain_offset <= hi}
    if row.names is not None:
        values |= {-1, len(row.names), 1000}   # past the list: the number
    return sorted(values)


def main():
    if len(sys.argv) != 2:
        base.fail("usage: reverb_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    lists = lists_of(base.section(markdown, EDITORS[0][0]))
    out = []
    for heading, algorithm in EDITORS:
        text = base.section(markdown, heading)
        rows, order = parse_rows(text, lists)
        m = re.search(r"table of (\d+) (?:`Param` )?entries indexed by (?:parameter )?id \(ids 0 to (\d+)\)", text)
        if not m or int(m.group(2)) != int(m.group(1)) - 1 or max(order) != int(m.group(2)):
            base.fail("%s: the entry count" % heading)
        entries = int(m.group(1))
        unlisted = unlisted_ranges(text)
        if set(unlisted) & set(rows) or set(unlisted) | set(rows) != set(range(entries)):
            base.fail("%s: the ids without a row are %s" % (heading, sorted(unlisted)))

        out.append("G\t%d\t%d" % (ENGINE_TYPE, algorithm))
        out.append("O\t" + "\t".join(str(i) for i in order))
        for pid in order:
            row = rows[pid]
            out.append("P\t%d\t%s\t%s\t%d\t%s" % (pid, row.name, row.short or "-", row.discrete, row.unit or "-"))
        for pid in sorted(unlisted) + [entries, entries + 1, -1, -32768]:
            out.append("N\t%d" % pid)
        for pid in sorted(unlisted):
            out.append("R\t-\t%d\t%d\t%d" % (pid, unlisted[pid][0], unlisted[pid][1]))
        for pid in order:
            row = rows[pid]
            out.append("R\t-\t%d\t%d\t%d" % (pid, row.minimum, row.maximum))
            for v in text_values(row):
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, row.text(v)))
        count, pages = parse_faders(text)
        out += base.fader_lines(count, pages)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
