#!/usr/bin/python3
"""Writes the expected rows, ranges and value texts of the frame's up-mixers Dolomite and Emerald,
read from the markdown description of their parameter groups, for tests/algorithms/eq_fx_surround
to check the C++ tables against (the line format of toolbox_param_expect.py: G, O, P, N, R, T):

    tools/upmix_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/upmix_param_groups.expected

Emerald's rows that the description takes from Dolomite are Dolomite's rows (shifted where it says
so). A form the script does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import arithmetic, fail, printed, quoted, section, table_after
from ruby_param_expect import SERVICES, freq_text
import toolbox_param_expect
from toolbox_param_expect import Row, emit, freq_k, gain_db, num, text_values

DOLOMITE = ("Dolomite parameter group", 25)
EMERALD = ("Emerald parameter group", 41)


def words(text):
    return text.replace("\u2212", "-").replace("\u00d7", "*")


def formula_text(cell):
    """ '(value − 120) / 10 as "%.1f dB" (...)' -> v -> text."""
    m = re.match(r'(.*?) as "([^"]+)"', words(cell))
    if not m:
        fail("formula %r" % cell)
    f, fmt = arithmetic(m.group(1).replace("value", "v")), m.group(2)
    return lambda v: printed(fmt, f(v))


def list_text(names, offset):
    """Entry value + offset of names; outside them the number."""
    return lambda v: names[v + offset] if 0 <= v + offset < len(names) else "%d" % v


def output_level_rule(text):
    m = re.search(r'Output level \(ids 2\.\.8\): 0 reads "([^"]+)"; 1\.\.119 read (.*?) as "([^"]+)" .*?; '
                  r'120 and above read (.*?) as "([^"]+)"', words(text))
    if not m:
        fail("no output level rule")
    off, low, lowfmt, high, highfmt = m.groups()
    low, high = arithmetic(low.replace("value", "v")), arithmetic(high.replace("value", "v"))
    return lambda v: off if v == 0 else (printed(lowfmt, low(v)) if v < 120 else printed(highfmt, high(v)))


LEVEL_KNEES = {0, 1, 119, 120, 720, 840}


def set_text(row, cell, ctx, rows):
    cell = cell.strip()
    m = re.fullmatch(r"as (?:id|k =) (\d+)", cell)
    if m:
        src = rows[int(m.group(1)) + ctx.get("base", 0) if "k =" in cell else int(m.group(1))]
        row.format, row.knees, row.names = src.format, src.knees, src.names
        return
    if cell == "base" or cell.startswith('base: "%d"') or cell.startswith("base ("):
        return
    if cell.startswith('base: "%d %s"'):
        if not row.unit:
            fail("%d: unit text without a unit" % row.id)
        return
    if cell.startswith("output level") or cell.startswith("the output level"):
        row.format, row.knees = ctx["level"], LEVEL_KNEES
        return
    if cell == "`ParamGroupBase::FormatFreq`":
        row.format = freq_text(ctx["mantissas"])
        row.knees = {56, 136, 216, 239, 240, 241}
        return
    if cell == "`ParamGroupBase::FormatFreqLow`":
        row.format = lambda v: freq_k(ctx["mantissas"], v)
        row.knees = {79, 80}
        return
    if cell == "`ParamGroupBase::FormatGainDb` of value \u2212 100":
        row.format = lambda v: gain_db(v - 100)
        row.knees = {0, 1, 19, 20, 21, 100}
        return
    if cell == '"%d" ("Off" for 0)':
        row.format, row.knees = (lambda v: "Off" if v == 0 else "%d" % v), {0}
        return
    if cell.startswith("the filter-choice names"):
        row.names = ctx["filters"][: row.maximum + 1]
        return
    m = re.fullmatch(r'((?:"[^"]*", )*"[^"]*") for (\d+)\.\.(\d+)', cell)
    if m:
        names, first = quoted(m.group(1)), int(m.group(2))
        if first + len(names) - 1 != int(m.group(3)):
            fail("list %r" % cell)
        row.format, row.outside = list_text(names, -first), {first - 1, first + len(names)}
        return
    m = re.match(r'((?:"[^"]*", )*"[^"]*") \(the row keeps the value names', cell)
    if m:
        row.names = quoted(m.group(1))
        return
    m = re.match(r"value names ((?:\"[^\"]*\", )*\"[^\"]*\")$", cell)
    if m:
        row.names = quoted(m.group(1))
        return
    m = re.fullmatch(r'0\.\.(\d+): (.*?) \(.*?\); (\d+)\.\.(\d+): (.*?) \(.*?\)', cell)
    if m:
        a, b = formula_text(m.group(2)), formula_text(m.group(5))
        knee = int(m.group(3))
        row.format, row.knees = (lambda v: a(v) if v < knee else b(v)), {knee - 1, knee}
        return
    if " as \"" in cell:
        row.format = formula_text(cell)
        return
    fail("value text %r" % cell)


def set_range(row, cell):
    m = re.fullmatch(r"([-\u2212]?\d+)\.\.([-\u2212]?\d+)", cell.strip())
    if not m:
        fail("range %r" % cell)
    row.minimum, row.maximum = num(m.group(1)), num(m.group(2))


def name_cell(cell, count):
    """-> names, short names (None: none) of `count` ids."""
    if cell.startswith("no name"):
        return [""] * count, [None] * count
    m = re.fullmatch(r'((?:"[^"]*", )*"[^"]*") \(short ((?:"[^"]*", )*"[^"]*")\)', cell)
    if m:
        return quoted(m.group(1)), quoted(m.group(2))
    m = re.fullmatch(r'"([^"]*)" \("([^"]*)"\)', cell)
    if m and count == 1:
        return [m.group(1)], [m.group(2)]
    m = re.fullmatch(r'((?:"[^"]*", )*"[^"]*"),?(?:: output state| of the (?:centre|surround) EQ|)', cell)
    if m and len(quoted(m.group(1))) == count:
        return quoted(m.group(1)), [None] * count
    fail("names %r" % cell)


def parse_eq_block(text, base, ctx, rows):
    ctx = dict(ctx, base=base)
    for cells in table_after(text, "| k | short name | range | meaning | value text |"):
        m = re.fullmatch(r"(\d+)\.\.(\d+)", cells[0])
        if m:
            ks = list(range(int(m.group(1)), int(m.group(2)) + 1))
            src = re.fullmatch(r"as k = (\d+)\.\.(\d+)", cells[2])
            sm = re.fullmatch(r'((?:"[^"]*", )*"[^"]*") for k = (\d+)\.\.(\d+); none for (\d+)', cells[1])
            if not src or not sm or cells[4] != cells[2]:
                fail("EQ row %r" % cells[0])
            shorts = dict(zip(range(int(sm.group(2)), int(sm.group(3)) + 1), quoted(sm.group(1))))
            for k, sk in zip(ks, range(int(src.group(1)), int(src.group(2)) + 1)):
                row = rows[base + sk].copy(base + k)
                row.short = shorts.get(k)
                rows[base + k] = row
            continue
        k = int(cells[0])
        row = Row(base + k)
        row.short = None if cells[1] == "(none)" else quoted(cells[1])[0]
        set_range(row, cells[2])
        set_text(row, cells[4], ctx, rows)
        rows[base + k] = row


def parse_dolomite(text, ctx):
    rows = {}
    m = re.search(r"Filter-choice names \(value names of ids 95\.\.102, (\d+) entries; Mid bands use the first "
                  r"(\d+)\): (.*)", text)
    filters = quoted(m.group(3)) if m else []
    if len(filters) != int(m.group(1)):
        fail("%d filter names" % len(filters))
    ctx = dict(ctx, filters=filters, level=output_level_rule(text))
    for cells in table_after(text, "| id | name (short name) | unit | range | value text |"):
        m = re.fullmatch(r"(\d+)\.\.(\d+)", cells[0])
        ids = list(range(int(m.group(1)), int(m.group(2)) + 1)) if m else [int(cells[0])]
        eq = re.search(r"contour EQ block \(.*b = (\d+)\)", cells[1])
        if eq:
            parse_eq_block(text, int(eq.group(1)), ctx, rows)
            continue
        if cells[1] == "the same six names and short names":
            names = [rows[i - 6].name for i in ids]
            shorts = [rows[i - 6].short for i in ids]
        else:
            names, shorts = name_cell(cells[1], len(ids))
        for k, (pid, name, short) in enumerate(zip(ids, names, shorts)):
            row = Row(pid)
            row.name, row.short = name, short
            row.unit = None if cells[2] == "none" else quoted(cells[2])[0]
            rng = cells[3]
            if rng.startswith("as ids "):
                src = re.fullmatch(r"as ids (\d+)\.\.(\d+)", rng)
                row.minimum, row.maximum = rows[int(src.group(1)) + k].minimum, rows[int(src.group(1)) + k].maximum
            elif rng.startswith("Lo and Hi"):
                mm = re.fullmatch(r"Lo and Hi 0\.\.(\d+), Mid1 and Mid2 0\.\.(\d+)", rng)
                row.maximum = int(mm.group(1)) if k in (0, 3) else int(mm.group(2))
            else:
                set_range(row, rng)
            set_text(row, cells[4], ctx, rows)
            rows[pid] = row
    # One list serves ids 11 (entry value) and 16 (entry value - 1).
    m = re.search(r"id 16 a name list entry value \u2212 1 of ((?:\"[^\"]*\", )*\"[^\"]*\") \(the one list "
                  r"serves ids 11 and 16: id 11 reads entry value, id 16 entry value \u2212 1\)", text)
    if not m:
        fail("no shared list of ids 11 and 16")
    shared = quoted(m.group(1))
    for pid, offset in ((11, 0), (16, -1)):
        rows[pid].format = list_text(shared, offset)
        rows[pid].outside = {-offset - 1, len(shared) - offset, -32768}
    ctx["filters"] = filters
    return rows, ctx


def parse_emerald(text, dolomite, ctx):
    rows = {}
    for cells in table_after(text, "| id | as in "):
        m = re.fullmatch(r"(\d+)\.\.(\d+)", cells[0])
        ids = list(range(int(m.group(1)), int(m.group(2)) + 1)) if m else [int(cells[0])]
        src = re.search(r"\(Dolomite (\d+)(?:\.\.(\d+))?\)", cells[1])
        if cells[1].startswith("Dolomite ids 0..30"):
            src_first = 0
        elif src:
            src_first = int(src.group(1))
        else:
            src_first = None
        if src_first is not None:
            if cells[2] not in ("as there", "0..3", "0..1", "Lo/Hi 0..39, Mid 0..33"):
                fail("Emerald range %r" % cells[2])
            for pid in ids:
                rows[pid] = dolomite[pid - ids[0] + src_first].copy(pid)
            continue
        pid = ids[0]
        row = Row(pid)
        if not cells[1].startswith("no name"):
            row.name = quoted(cells[1])[0]
        row.discrete = 1 if "discrete flag set" in cells[1] else 0
        set_range(row, cells[2])
        set_text(row, cells[3], ctx, rows)
        rows[pid] = row
    m = re.search(r'id 11 \("LFE Hi Cut Slope"\) has the value names ((?:"[^"]*", )*"[^"]*") in its row', text)
    if not m:
        fail("no Emerald id 11")
    rows[11].format, rows[11].names = None, quoted(m.group(1))
    m = re.search(r'id 16 \("Decorrelate"\) has the discrete flag set; its text is entry \(value \u2212 '
                  r'`GetParamMin` of 16\) of ((?:"[^"]*", )*"[^"]*")', text)
    if not m:
        fail("no Emerald id 16")
    rows[16].discrete = 1
    rows[16].format = list_text(quoted(m.group(1)), -rows[16].minimum)
    rows[16].outside = {rows[16].minimum - 1, rows[16].maximum + 1, -32768}
    return rows


def text_values_outside(row):
    """The toolbox's values, and for a list read by an offset the entries just outside it."""
    return sorted(set(text_values(row)) | getattr(row, "outside", set()))


def main():
    if len(sys.argv) != 2:
        fail("usage: upmix_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    m = re.search(r"mantissa table of one decade \(([\d, ]+)\)", section(markdown, SERVICES))
    if not m:
        fail("no mantissa table")
    ctx = {"mantissas": [int(v) for v in m.group(1).split(",")]}
    dolomite_text = section(markdown, DOLOMITE[0])
    emerald_text = section(markdown, EMERALD[0])
    dolomite, ctx = parse_dolomite(dolomite_text, ctx)
    emerald = parse_emerald(emerald_text, dolomite, ctx)
    out = []
    for (heading, algorithm), rows, text in ((DOLOMITE, dolomite, dolomite_text), (EMERALD, emerald, emerald_text)):
        m = re.search(r"The `ParamDef` table has (\d+) rows, ids 0\.\.(\d+) in order", text)
        if not m or int(m.group(1)) != len(rows) or set(rows) != set(range(int(m.group(2)) + 1)):
            fail("%s: %d rows" % (heading, len(rows)))
        emit(out, algorithm, rows, len(rows), [])
    sys.stdout.write("\n".join(out) + "\n")


toolbox_param_expect.text_values = text_values_outside


if __name__ == "__main__":
    main()
