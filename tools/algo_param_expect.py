#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and fader maps of the frame's effect editors
(Obsidian, Onyx, Lazuli, Selenite), read from the markdown description of those editors, for
tests/algorithms/eq_fx_surround to check the C++ tables against; with --level, those of the level
control editor (Beryl) for tests/algorithms/loudness.

    tools/algo_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/algo_param_groups.expected
    tools/algo_param_expect.py --level DESCRIPTION.md > tests/algorithms/loudness/level_param_groups.expected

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

With --level, R and T lines carry a context instead of "-": a comma list of "dt=TYPE" (the device
type), "o/ID=VALUE" (a parameter of the group itself) and "TYPE/GROUP/ID=VALUE"; unnamed values
read 0 and the device type is 2. Two more kinds:

    D id index dependant         the range dependency `index` of id ("-": there is none)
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


def range_of(cell):
    """The range a cell begins with ("-6..6 dB, ..." -> (-6, 6))."""
    m = re.match(r"(-?\d+)\.\.(-?\d+)", cell)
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


def fader_lines(count, pages):
    """The C and F lines of an editor's fader page count and pages [(page, six ids)]."""
    return ["C\t%d" % count] + ["F\t%d\t%s" % (page, "\t".join(str(i) for i in ids)) for page, ids in pages]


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
    if len(sys.argv) == 3 and sys.argv[1] == "--level":
        with open(sys.argv[2], encoding="utf-8") as f:
            level_main(f.read())
        return
    if len(sys.argv) != 2:
        fail("usage: algo_param_expect.py [--level] DESCRIPTION.md")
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
        out += fader_lines(count, pages)
    sys.stdout.write("\n".join(out) + "\n")


# ---- the level control editor (--level) ----------------------------------------------------------

LEVEL_EDITORS = [("Beryl parameter group and editor", 42)]
DEVICE_TYPES = range(2, 13)
VERSION_CONTEXT = "6/127/64"


def ids_cell(cell):
    """ "0, 22, 23, 24" or "6..11, 32..37" -> the ids."""
    ids = []
    for part in cell.split(","):
        part = part.strip()
        m = re.fullmatch(r"(\d+)\.\.(\d+)", part)
        if m:
            ids += list(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", part):
            ids.append(int(part))
        else:
            fail("ids %r" % cell)
    return ids


def arithmetic(expr):
    """A formula of v in the description's words, as a function; only v, numbers and + - * / ( )."""
    text = expr.replace("\u00b7", "*").strip()
    if not re.fullmatch(r"[v0-9.+\-*/() ]+", text):
        fail("formula %r" % expr)
    code = compile(text, "<formula>", "eval")
    return lambda v: eval(code, {"__builtins__": {}}, {"v": v})


def printed(fmt, x):
    if "%d" in fmt:
        if x != int(x):
            fail("%r of a fraction" % fmt)
        return fmt % int(x)
    return fmt % x


def level_text_rule(cell, rows_default):
    """One text rule of the Algorithms table -> (a function (v, own) -> text, own parameter read or
    None, the values the rule turns on)."""
    if cell.startswith("the framework's default"):
        return rows_default, None, set()
    m = re.fullmatch(r'by parameter (\d+): (.*); otherwise "([^"]*)" of (.+)', cell)
    if m:
        other = int(m.group(1))
        cases = {}
        fmt = None
        for part in m.group(2).split(", "):
            c = re.fullmatch(r'(\d+) (?:gives "([^"]*)" )?of (.+)', part)
            if not c:
                fail("rule %r" % part)
            fmt = c.group(2) or fmt
            cases[int(c.group(1))] = (fmt, arithmetic(c.group(3)))
        rest = (m.group(3), arithmetic(m.group(4)))

        def by_other(v, own):
            f, e = cases.get(own.get(other, 0), rest)
            return printed(f, e(v))
        return by_other, other, set()
    clauses = []   # (test, fmt, expr)
    turns = set()
    fmt = None
    for part in re.split(r"; |, else ", cell):
        part = re.sub(r"^else ", "", part)
        c = re.fullmatch(r'"([^"]*)"(?: of (.+?))?(?: (at|when v equals the parameter\'s minimum|when v is) '
                         r'\(?(-?\d+)\)?( or less)?)?', part)
        if not c:
            c2 = re.fullmatch(r"of (.+)", part)
            if not c2 or fmt is None:
                fail("rule %r" % part)
            clauses.append((None, fmt, arithmetic(c2.group(1))))
            continue
        fmt = c.group(1)
        expr = arithmetic(c.group(2)) if c.group(2) else None
        test = None
        if c.group(3):
            n = int(c.group(4))
            turns |= {n - 1, n, n + 1}
            test = (lambda n: (lambda v: v <= n))(n) if c.group(5) else (lambda n: (lambda v: v == n))(n)
        clauses.append((test, fmt, expr))

    def text(v, own):
        for test, f, e in clauses:
            if test is None or test(v):
                return printed(f, e(v)) if e else f
        fail("no clause of %r for %d" % (cell, v))
    return text, None, turns


def level_main(markdown):
    out = []
    for heading, number in LEVEL_EDITORS:
        text = section(markdown, heading)
        rows = {}
        order = []
        for cells in table_after(text, "| id | name |"):
            if cells[0] == "32..37":
                if cells[1] != "as 6..11" or cells[2] != "as 6..11":
                    fail("the second weight set is not named as the first")
                for k in range(6):
                    first = rows[6 + k]
                    row = Row(32 + k, first.name, first.short)
                    row.minimum, row.maximum = range_cell(cells[3])
                    rows[row.id] = row
                    order.append(row.id)
                continue
            pid = int(cells[0])
            q = quoted(cells[1])
            if len(q) != 1:
                fail("name %r" % cells[1])
            short = quoted(cells[2])
            row = Row(pid, q[0], short[0] if short else None)
            r = re.fullmatch(r"(-?\d+)\.\.(-?\d+)(?:, maximum (\d+)| \((\d+) on older frames\))?", cells[3])
            if not r:
                fail("range %r" % cells[3])
            row.minimum, row.maximum = int(r.group(1)), int(r.group(3) or r.group(2))
            texts = cells[4]
            if texts.startswith("discrete;"):
                row.discrete = 1
                row.names = quoted(texts)
                if len(row.names) != row.maximum - row.minimum + 1 or row.minimum != 0:
                    fail("%s: %d names for %d..%d" % (row.name, len(row.names), row.minimum, row.maximum))
            elif texts not in ("", "none (the number)"):
                fail("texts %r" % texts)
            rows[pid] = row
            order.append(pid)
        m = re.search(r"its two id bytes and (\d+) `Param` pointers indexed by id 0 to (\d+)", text)
        if not m or int(m.group(1)) != len(order) or int(m.group(2)) != max(order):
            fail("%s: the row count" % heading)

        # Limits.
        lim = re.search(r"`GetParamMax`: ([\d and]+) give (\d+); (\d+) gives (\d+) when the frame's software version "
                        r"\(system parameter \(preset type (\d+), group (\d+), id (\d+)\), read through the device "
                        r"ball\) is below (\d+) on DeviceTypes ([\d, and]+), or below (\d+) on DeviceTypes (\d+) to "
                        r"(\d+), and the table maximum \((\d+)\) otherwise", text)
        if not lim:
            fail("the limits")
        for pid in [int(i) for i in re.findall(r"\d+", lim.group(1))]:
            if rows[pid].maximum != int(lim.group(2)):
                fail("%d: maximum %d" % (pid, rows[pid].maximum))
        gated = int(lim.group(3))
        if "/".join(lim.group(i) for i in (5, 6, 7)) != VERSION_CONTEXT or rows[gated].maximum != int(lim.group(13)):
            fail("the version gate")
        first_types = [int(i) for i in re.findall(r"\d+", lim.group(9))]
        thresholds = {t: int(lim.group(8)) for t in first_types}
        thresholds.update({t: int(lim.group(10)) for t in range(int(lim.group(11)), int(lim.group(12)) + 1)})

        # Value texts.
        def framework(v, own, row=None):
            if row.names is not None:
                return row.names[v] if 0 <= v < len(row.names) else "%d" % v
            return "%d" % v
        rules = {}
        # The text table sits indented in the numbered list.
        flat = "\n".join(line.strip() for line in text.split("\n"))
        for cells in table_after(flat, "| ids | text |"):
            for pid in ids_cell(cells[0]):
                rules[pid] = level_text_rule(cells[1].replace("the parameter's minimum (-121)",
                                                              "the parameter's minimum (%d)" % rows[pid].minimum),
                                             lambda v, own, r=rows[pid]: framework(v, own, r))
        if sorted(rules) != sorted(order):
            fail("text rules for %s, rows %s" % (sorted(rules), sorted(order)))

        dep = re.search(r"`GetRangeDependency` gives, for id (\d+) and index 0 only, parameter (\d+) of the group's "
                        r"own group", text)
        if not dep:
            fail("the dependency")

        out.append("G\t%d\t%d" % (ENGINE_TYPE, number))
        out.append("O\t" + "\t".join(str(i) for i in order))
        for pid in order:
            row = rows[pid]
            out.append("P\t%d\t%s\t%s\t%d" % (pid, row.name, row.short or "-", row.discrete))
        for pid in [max(order) + 1, -1]:
            out.append("N\t%d" % pid)
        for pid in order:
            row = rows[pid]
            if pid == gated:
                for dt in DEVICE_TYPES:
                    limit = thresholds.get(dt)
                    for version in ([limit - 1, limit] if limit else [0]):
                        top = int(lim.group(4)) if limit and version < limit else row.maximum
                        out.append("R\tdt=%d,%s=%d\t%d\t%d\t%d" % (dt, VERSION_CONTEXT, version, pid, row.minimum, top))
            else:
                out.append("R\t-\t%d\t%d\t%d" % (pid, row.minimum, row.maximum))
        for pid in order:
            row = rows[pid]
            text_of, other, turns = rules[pid]
            lo, hi = row.minimum, row.maximum
            values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
            values |= {v for v in turns if lo <= v <= hi}
            if row.names is not None:
                values |= {-1, len(row.names), 1000}   # past the list: the number
            contexts = [("-", {})]
            if other is not None:
                contexts = [("o/%d=%d" % (other, k), {other: k}) for k in range(0, 5)]
            for name, own in contexts:
                for v in sorted(values):
                    out.append("T\t%s\t%d\t%d\t%s" % (name, pid, v, text_of(v, own)))
        for pid in order:
            if pid == int(dep.group(1)):
                out.append("D\t%d\t0\t%s" % (pid, dep.group(2)))
                out.append("D\t%d\t1\t-" % pid)
            else:
                out.append("D\t%d\t0\t-" % pid)
        m = re.search(r"and (\w+) fader pages \(0 to (\d+)\)", text)
        if not m:
            fail("no fader page count")
        count = int(m.group(2)) + 1
        out.append("C\t%d" % count)
        pages = [(int(c[0]), [int(i) for i in c[1].split(",")]) for c in table_after(text, "| page | faders")]
        if [p for p, _ in pages] != list(range(1, count)) or any(len(ids) != 6 for _, ids in pages):
            fail("fader map does not give pages 1..%d of six faders" % (count - 1))
        for page, ids in pages:
            out.append("F\t%d\t%s" % (page, "\t".join(str(i) for i in ids)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
