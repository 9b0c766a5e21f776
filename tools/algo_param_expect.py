#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and fader maps of the frame's effect editors
(Obsidian, Onyx, Lazuli, Selenite), read from the markdown description of those editors, for
tests/algorithms/eq_fx_surround to check the C++ tables against.

    tools/algo_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/algo_param_groups.expected

Each editor's section is found by its heading; its parameter table, value-name lists, text rules
and fader map are parsed by the forms below, and a form the script does not know stops it (exit 1)
rather than being skipped. Output lines, tab-separated (the frame groups' format, plus F and C):

    G type group                 the group the following lines are about (engine 1: type 1)
    O id id ...                  the order of the rows
    P id name short discrete     a row ("-" for no short name)
    N id                         an id without a row (GetParam gives none)
    R - id minimum maximum       the range
    T - id value text            the value text; values past a value-name list read as the number
    C count                      the editor's fader page count, page 0 included
    F page id id id id id id     the parameters of fader page `page` (-1: none)
"""
import re
import sys

EDITORS = [
    # (heading, algorithm number)
    ("Obsidian delay editor", 17),
    ("Onyx dual delay editor", 18),
    ("Lazuli chorus editor", 16),
    ("Selenite phaser", 19),
]
ENGINE_TYPE = 1


def fail(message):
    sys.stderr.write("algo_param_expect: %s\n" % message)
    sys.exit(1)


def quoted(text):
    return re.findall(r'"([^"]*)"', text)


def section(markdown, heading):
    m = re.search(r"^# Part [0-9.]+: " + re.escape(heading) + r"\n(.*?)(?=^# )", markdown, re.S | re.M)
    if not m:
        fail("no section %r" % heading)
    return m.group(1)


def table_after(text, marker):
    """The rows of the markdown table whose heading begins with `marker`, without the heading."""
    start = text.find(marker)
    if start < 0:
        fail("no table after %r" % marker)
    rows = []
    for line in text[start:].split("\n")[1:]:
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    return rows


def list_after(text, pattern):
    """The quoted texts of the sentence that `pattern` begins."""
    m = re.search(pattern + r"[^:]*:(.*?)(?:\(|\n)", text, re.S)
    if not m:
        fail("no list %r" % pattern)
    return quoted(m.group(1))


# ---- formatters, from the description's words ---------------------------------------------------

def gain_db(v):
    # "Off" at -100, 3 dB steps for -99..-81 ending at -43.0 dB, 0.5 dB steps for -80..0.
    if v == -100:
        return "Off"
    db = (v + 80) * 3.0 - 40.0 if v < -80 else v * 0.5
    return "%.1f dB" % db


def pan(v):
    if v == 0:
        return "Center"
    return ("R %d" if v > 0 else "L %d") % abs(v)


class Row:
    def __init__(self, pid, name, short):
        self.id = pid
        self.name = name
        self.short = short
        self.unit = None
        self.minimum = 0
        self.maximum = 0
        self.names = None      # the whole list, indexed by value
        self.format = None
        self.discrete = 0

    def text(self, v):
        if self.format:
            return self.format(v)
        if self.names is not None:
            return self.names[v] if 0 <= v < len(self.names) else "%d" % v
        if self.unit:
            return "%d %s" % (v, self.unit)
        return "%d" % v


def name_cell(cell):
    q = quoted(cell)
    if len(q) == 1:
        return q[0], None
    if len(q) == 2 and re.fullmatch(r'"[^"]*" \("[^"]*"\)', cell):
        return q[0], q[1]
    fail("name %r" % cell)


def range_cell(cell):
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", cell)
    if not m:
        fail("range %r" % cell)
    return int(m.group(1)), int(m.group(2))


def discrete_cell(cell):
    return {"0": 0, "1": 1, "no": 0, "yes": 1}.get(cell) if cell in ("0", "1", "no", "yes") else fail(
        "discrete %r" % cell)


def value_text(row, cell, lists, rows):
    """Sets the row's formatter from its value-text cell."""
    if cell.startswith('"%d %s"'):
        if not row.unit:
            fail("%s: a unit text without a unit" % row.name)
        return
    if cell == "`ParamGroupBase::FormatGainDb`":
        row.format = gain_db
        return
    if cell.startswith("pan text"):
        row.format = pan
        return
    m = re.fullmatch(r"as id (\d+)", cell)
    if m:
        other = rows[int(m.group(1))]
        row.names, row.format = other.names, other.format
        return
    for key, names in lists.items():
        if key in cell:
            row.names = names
            break
    else:
        q = quoted(cell)
        if not q:
            fail("value text %r" % cell)
        # Listed from the minimum on.
        row.names = [None] * row.minimum + q
    # "from value 7 ("100 Hz")" and the like must name what the list holds there.
    for value, text in re.findall(r'value (\d+) \("([^"]*)"\)', cell):
        if row.names[int(value)] != text:
            fail("%s: value %s is %r in the list" % (row.name, value, row.names[int(value)]))
    if len(row.names) <= row.maximum:
        fail("%s: the names end before %d" % (row.name, row.maximum))


def parse_editor(text, heading):
    lists = {}
    freq = [t for t in list_after(text, r"Frequency list")] if "Frequency list (" in text else None
    if freq:
        lists["frequency list"] = freq
    if "Speed list (" in text:
        lists["speed list"] = list_after(text, r"Speed list")
    if 'Value names of "Hi Cut Freq"' in text:
        names = list_after(text, r'Value names of "Hi Cut Freq", value 14 to 30')
        lists["(see below)"] = [None] * 14 + names
    if "Speed value names" in text:
        lists["value names (below)"] = list_after(text, r"Speed value names")
    # Lists the other Parts give: the frequency and speed lists of the dual delay's description.
    return lists


def parse_rows(text, lists, all_discrete_zero):
    table = table_after(text, "| id |")
    rows = {}
    order = []
    for cells in table:
        pid = int(cells[0])
        name, short = name_cell(cells[1])
        row = Row(pid, name, short)
        row.unit = None if cells[2] == "none" else quoted(cells[2])[0]
        row.minimum, row.maximum = range_cell(cells[3])
        value_text(row, cells[4], lists, rows)
        row.discrete = 0 if all_discrete_zero else discrete_cell(cells[5])
        rows[pid] = row
        order.append(pid)
    return rows, order


def parse_faders(text):
    m = re.search(r"`m_FaderPageCount` (?:= |to )(\d+)", text)
    if not m:
        fail("no fader page count")
    count = int(m.group(1))
    pages = []
    if "| fader page |" in text:
        for cells in table_after(text, "| fader page |"):
            ids = [int(c.split()[0]) for c in cells[1:]]
            pages.append((int(cells[0]), ids))
    else:
        for page, ids in re.findall(r"page (\d+): ([-\d, ]+?) \(", text):
            pages.append((int(page), [int(i) for i in ids.split(",")]))
    if [p for p, _ in pages] != list(range(1, count)) or any(len(ids) != 6 for _, ids in pages):
        fail("fader map does not give pages 1..%d of six faders" % (count - 1))
    return count, pages


def main():
    if len(sys.argv) != 2:
        fail("usage: algo_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    shared = parse_editor(section(markdown, "Onyx dual delay editor"), "Onyx dual delay editor")
    out = []
    for heading, number in EDITORS:
        text = section(markdown, heading)
        lists = dict(shared)
        lists.update(parse_editor(text, heading))
        if heading == "Obsidian delay editor":
            if "none has the discrete flag set" not in text:
                fail("the Obsidian rule on discrete rows changed")
            rows, order = parse_rows(text, lists, True)
        else:
            rows, order = parse_rows(text, lists, False)
        if heading == "Selenite phaser":
            m = re.search(r"stored in the order ([\d, ]+) and ended", text)
            if not m:
                fail("Selenite's row order")
            stored = [int(i) for i in m.group(1).split(",")]
            if sorted(stored) != sorted(order):
                fail("Selenite's row order names other ids")
            order = stored
        m = re.search(r"(?:`m_Params` has|array of) (\d+) entries", text)
        if not m:
            fail("%s: no entry count" % heading)
        entries = int(m.group(1))
        if max(order) + 1 != entries:
            fail("%s: %d entries, highest id %d" % (heading, entries, max(order)))

        out.append("G\t%d\t%d" % (ENGINE_TYPE, number))
        out.append("O\t" + "\t".join(str(i) for i in order))
        for pid in order:
            row = rows[pid]
            out.append("P\t%d\t%s\t%s\t%d" % (pid, row.name, row.short or "-", row.discrete))
        for pid in [i for i in range(entries + 1) if i not in rows] + [-1]:
            out.append("N\t%d" % pid)
        for pid in order:
            row = rows[pid]
            lo, hi = row.minimum, row.maximum
            out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
            values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
            if row.format is gain_db:
                values |= {v for v in (-99, -81, -80, -79) if lo <= v <= hi}
            if row.names is not None:
                values |= {-1, len(row.names), 1000}   # past the list: the number
            for v in sorted(values):
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, row.text(v)))
        count, pages = parse_faders(text)
        out.append("C\t%d" % count)
        for page, ids in pages:
            out.append("F\t%d\t%s" % (page, "\t".join(str(i) for i in ids)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
