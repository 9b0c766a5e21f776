#!/usr/bin/python3
"""Writes the expected rows, ranges and value texts of the frame's Citrine 5.1 toolbox and its
eight-channel twin Coral, read from the markdown description of their parameter groups, for
tests/algorithms/eq_fx_surround to check the C++ tables against (the line format of
reverb_param_expect.py: G, O, P with the unit, N, R, T):

    tools/toolbox_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/toolbox_param_groups.expected

Coral's rows that the description takes "as" Citrine's are Citrine's rows 24 ids higher, with the
names and ranges the Coral row itself gives. A form the script does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from ruby_param_expect import SERVICES

ENGINE_TYPE = 1
CITRINE = ("Citrine parameter group", 8)
CORAL = ("Coral parameter group", 28)
SHIFT = 24


def num(text):
    return int(text.replace("\u2212", "-"))


def ids_cell(cell):
    """ "0, 2, .., 22", "35..40", "49, 50, 51", "17, 19, .., 31" -> the ids."""
    cell = cell.strip()
    m = re.fullmatch(r"(\d+), (\d+), \.\., (\d+)", cell)
    if m:
        a, b, c = (int(g) for g in m.groups())
        return list(range(a, c + 1, b - a))
    m = re.fullmatch(r"(\d+)\.\.(\d+)", cell)
    if m:
        return list(range(int(m.group(1)), int(m.group(2)) + 1))
    if re.fullmatch(r"\d+(, \d+)*", cell):
        return [int(x) for x in cell.split(", ")]
    fail("ids %r" % cell)


def gain_db(v):
    if v == -100:
        return "Off"
    return "%.1f dB" % ((v + 80) * 3.0 - 40.0 if v < -80 else v * 0.5)


def level_db(v):
    if v == -720:
        return "Off"
    return "%.1f dB" % ((v + 600) * 0.5 - 60 if v < -600 else v / 10.0)


def freq_k(mantissas, k):
    t = mantissas[k % 80]
    if k < 80:
        return "%.2f Hz" % (t / 10.0)
    if k < 160:
        return "%.1f Hz" % t
    if k < 240:
        return "%.2f kHz" % (t / 100.0)
    return "%.1f kHz" % (t / 10.0)


class Row:
    def __init__(self, pid):
        self.id = pid
        self.name = ""
        self.short = None
        self.unit = None
        self.minimum = self.maximum = 0
        self.discrete = 0
        self.names = None
        self.format = None
        self.knees = set()

    def text(self, v):
        if self.format:
            return self.format(v)
        if self.names is not None:
            return self.names[v] if 0 <= v < len(self.names) else "%d" % v
        if self.unit:
            return "%d %s" % (v, self.unit)
        return "%d" % v

    def copy(self, pid):
        r = Row(pid)
        r.__dict__.update({k: v for k, v in self.__dict__.items() if k != "id"})
        return r


def names_of(cell, count):
    if re.match(r"(empty|no) name", cell):
        return [""] * count
    q = quoted(cell)
    if len(q) != count:
        fail("names %r for %d ids" % (cell, count))
    return q


def set_range(row, cell):
    m = re.fullmatch(r'([-\u2212]?\d+)\.\.([-\u2212]?\d+)(, discrete)?(?:, unit "([^"]+)")?', cell)
    if not m:
        fail("range %r" % cell)
    row.minimum, row.maximum = num(m.group(1)), num(m.group(2))
    row.discrete = 1 if m.group(3) else 0
    row.unit = m.group(4)


def set_text(row, cell, ctx):
    if cell.startswith('"%d" (base)') or cell == '"%d"':
        return
    if cell.startswith('"%d %s" with the unit'):
        if not row.unit:
            fail("%d: unit text without a unit" % row.id)
        return
    m = re.fullmatch(r'"([^"]*)" of value / (\d+)', cell)
    if m:
        fmt, k = m.group(1), int(m.group(2))
        row.format = lambda v: fmt % (v / k)
        return
    if cell == '"%.1f ms" of the value itself (whole milliseconds)':
        row.format = lambda v: "%.1f ms" % v
        return
    if cell.startswith("`ParamGroupBase::FormatGainDb`"):
        row.format = gain_db
        row.knees = {-100, -99, -81, -80, -79}
        return
    if cell.startswith("level rule") or cell == "level rule":
        row.format = level_db
        row.knees = {-720, -719, -601, -600, -599}
        return
    if cell == "`ParamGroupBase::FormatFreq`":
        row.format = lambda v: freq_k(ctx["mantissas"], v + 24)
        row.knees = {56, 136, 216, 239}
        return
    if cell == "`ParamGroupBase::FormatFreqLow`":
        row.format = lambda v: freq_k(ctx["mantissas"], v)
        row.knees = {79, 80}
        return
    if cell == "generator level text (below)":
        row.format = ctx["generator"]
        row.knees = {-59, -60, -61}
        return
    if cell.startswith("the release texts") or cell.startswith("the 41 release texts"):
        row.names = ctx["release"]
        return
    q = quoted(cell)
    if q and "%" not in cell:
        row.names = q
        return
    fail("value text %r" % cell)


def short_names(cell, ids, names, rows):
    if cell in ("none", ""):
        return [None] * len(ids)
    m = re.fullmatch(r"as (\d+)\.\.(\d+)", cell)
    if m:
        return [rows[i].short for i in range(int(m.group(1)), int(m.group(2)) + 1)]
    m = re.fullmatch(r'"([^"]*)" \.\. "([^"]*)" \(same channel suffixes\)', cell)
    if m:
        prefix = m.group(1)[:-len("L")]
        first = rows[ids[0] - 12].short
        lead = first[:-len("L")]
        return [prefix + rows[i - 12].short[len(lead):] for i in ids]
    q = quoted(cell)
    if len(q) != len(ids):
        fail("short names %r" % cell)
    return q


def parse_generator(text):
    m = re.search(r'value >= (-?\d+) gives "([^"]+)" of value / (\d+) - (\d+); value < (-?\d+) gives "([^"]+)" '
                  r"of value \+ (\d+)", text)
    if not m:
        fail("no generator level rule")
    knee, f1, d, off, f2, add = int(m.group(1)), m.group(2), int(m.group(3)), int(m.group(4)), m.group(6), int(m.group(7))
    return lambda v: f1 % (v / d - off) if v >= knee else f2 % (v + add)


def parse_citrine(text, ctx):
    rows = {}
    for cells in table_after(text, "| id | name | short name | range | value text |"):
        ids = ids_cell(cells[0])
        if cells[1] == "the same six names":
            names = [rows[i - 12].name for i in ids]
        else:
            names = names_of(cells[1], len(ids))
        shorts = short_names(cells[2], ids, names, rows)
        for pid, name, short in zip(ids, names, shorts):
            row = Row(pid)
            row.name, row.short = name, short
            set_range(row, cells[3])
            set_text(row, cells[4], ctx)
            rows[pid] = row
    return rows


def parse_coral(text, citrine, ctx):
    rows = {}
    for cells in table_after(text, "| id | name | short name | range | value text |"):
        ids = ids_cell(cells[0])
        m = re.match(r"as Citrine (\d+)\.\.(\d+)", cells[1])
        if m:
            first = int(m.group(1))
            if first + SHIFT != ids[0]:
                fail("row %s is not Citrine's shifted by %d" % (cells[0], SHIFT))
            given = quoted(cells[1].split(";")[0])
            bass = re.search(r"the bass-level short names are (.*)", cells[1])
            bass = quoted(bass.group(1)) if bass else []
            for k, pid in enumerate(ids):
                row = citrine[pid - SHIFT].copy(pid)
                if given:
                    row.name = given[k]
                rows[pid] = row
            if bass:
                levels = [pid for pid in ids if citrine[pid - SHIFT].format is gain_db]
                if len(levels) != len(bass):
                    fail("bass levels %r" % cells[1])
                for pid, short in zip(levels, bass):
                    rows[pid].short = short
                    if not cells[3].startswith("bass levels -720..0") or "level rule" not in cells[4]:
                        fail("bass-level range %r" % cells[3])
                    rows[pid].minimum, rows[pid].maximum = -720, 0
                    rows[pid].format, rows[pid].knees = level_db, {-720, -719, -601, -600, -599}
            elif cells[3] != "as there" or cells[4] != "as there":
                fail("Coral row %r" % cells[0])
            continue
        if cells[1] == "the same names as 32..39":
            names = [rows[i - 8].name for i in ids]
        else:
            names = names_of(cells[1], len(ids))
        if cells[2] == "the same short names as 32..39":
            shorts = [rows[i - 8].short for i in ids]
        else:
            shorts = short_names(cells[2], ids, names, rows)
        for pid, name, short in zip(ids, names, shorts):
            row = Row(pid)
            row.name, row.short = name, short
            set_range(row, cells[3])
            set_text(row, cells[4], ctx)
            rows[pid] = row
    return rows


def text_values(row):
    lo, hi = row.minimum, row.maximum
    values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
    values |= {v for v in row.knees if lo <= v <= hi}
    if row.names is not None:
        values |= {-1, len(row.names)}
    return sorted(values)


def emit(out, algorithm, rows, entries, unlisted):
    order = sorted(rows)
    out.append("G\t%d\t%d" % (ENGINE_TYPE, algorithm))
    out.append("O\t" + "\t".join(str(i) for i in order))
    for pid in order:
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d\t%s" % (pid, r.name, r.short if r.short is not None else "-", r.discrete,
                                              r.unit or "-"))
    for pid in unlisted + [entries, entries + 1, -1, -32768]:
        out.append("N\t%d" % pid)
    for pid in order:
        r = rows[pid]
        out.append("R\t-\t%d\t%d\t%d" % (pid, r.minimum, r.maximum))
        for v in text_values(r):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, r.text(v)))


def main():
    if len(sys.argv) != 2:
        fail("usage: toolbox_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    m = re.search(r"mantissa table of one decade \(([\d, ]+)\)", section(markdown, SERVICES))
    if not m:
        fail("no mantissa table")
    mantissas = [int(v) for v in m.group(1).split(",")]
    citrine_text = section(markdown, CITRINE[0])
    coral_text = section(markdown, CORAL[0])
    release = quoted(re.search(r"The release texts of id 48 \(41 values, 0\.\.40\): ([^\n]*)", citrine_text).group(1))
    if len(release) != 41:
        fail("%d release texts" % len(release))
    ctx = {"mantissas": mantissas, "release": release, "generator": parse_generator(citrine_text)}
    citrine = parse_citrine(citrine_text, ctx)
    coral = parse_coral(coral_text, citrine, ctx)
    out = []
    for (heading, algorithm), rows, text in ((CITRINE, citrine, citrine_text), (CORAL, coral, coral_text)):
        m = re.search(r"The `ParamDef` table has (\d+) rows with ids 0\.\.(\d+) and (\d+)\.\.(\d+)", text)
        if not m or int(m.group(1)) != len(rows):
            fail("%s: %d rows" % (heading, len(rows)))
        gap = list(range(int(m.group(2)) + 1, int(m.group(3))))
        entries = int(m.group(4)) + 1
        if set(rows) | set(gap) != set(range(entries)):
            fail("%s: ids" % heading)
        emit(out, algorithm, rows, entries, gap)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
