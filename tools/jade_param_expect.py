#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependencies of the Jade dynamics
processor's parameter group (frame algorithm 6), read from the markdown description of the group,
for tests/algorithms/dynamics/ParamGroupJadeTest.cpp to check the C++ table against.

    tools/jade_param_expect.py DESCRIPTION.md > tests/algorithms/dynamics/jade_param_group.expected

The line format is that of tools/malachite_param_expect.py (P, N, R, T, K, M, D; CTX is "-" or
"ID=VALUE,..."). A form of the description the script does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

HEADING = "Jade parameter group"
LAST_ID = 181
INPUT_MODE = 2


class Row:
    def __init__(self, pid, name, short, lo, hi, discrete, text):
        self.id, self.name, self.short = pid, name, short
        self.minimum, self.maximum, self.discrete, self.text = lo, hi, discrete, text
        self.suffix = None


def value_lists(text):
    lists = {}
    block = text[text.find("- Value-name arrays"):text.find("- No row has")]
    for line in block.split("\n")[1:]:
        line = line.strip()
        if not line.startswith("- "):
            continue
        for part in re.split(r";\s+(?=[a-z/ ]+ \(\d+)", line[2:]):
            m = re.match(r"([a-z/ ]+) \((\d+)[^)]*\): (.*)", part)
            if not m:
                fail("value list %r" % part)
            names = quoted(m.group(3))
            key = m.group(1).strip()
            if key == "combined filter list":
                continue
            if len(names) != int(m.group(2)):
                fail("list %r has %d names" % (key, len(names)))
            lists[key] = names
    m = re.search(r"- combined filter list \(40[^)]*\): (.*)", text)
    combined = quoted(m.group(1)) if m else []
    if len(combined) != 40:
        fail("%d combined filter texts" % len(combined))
    lists["the combined filter list"] = combined
    return lists


def range_of(cell):
    m = re.match(r"(\d+)\.\.(\d+)(, d)?", cell)
    if not m:
        fail("range %r" % cell)
    return int(m.group(1)), int(m.group(2)), 1 if m.group(3) else 0


def ids_of(cell):
    ids = []
    for part in re.split(r",\s*", re.sub(r"\s*\(.*?\)", "", cell)):
        m = re.fullmatch(r"(\d+)(?:\.\.(\d+))?", part.strip())
        if not m:
            fail("ids %r" % cell)
        ids += list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
    return ids


def list_text(names):
    return lambda v: ("T", names[v]) if 0 <= v < len(names) else ("T", "%d" % v)


def plain(v):
    return ("T", "%d" % v)


def rows_of(text, lists):
    rows = {}

    def add(row):
        if row.id in rows:
            fail("id %d twice" % row.id)
        rows[row.id] = row

    def texts(cell):
        if cell.startswith("fmt"):
            return None
        if cell == '"%d"':
            return plain
        if cell not in lists:
            fail("value text %r" % cell)
        return list_text(lists[cell])

    # The general, "All" and limiter tables share their heading.
    heads = [m.start() for m in re.finditer(r"^\| id[^|]*\| name \[short name\] \| range \| value text \|$", text, re.M)]
    if len(heads) != 3:
        fail("%d id tables" % len(heads))
    for at in heads:
        for cells in table_after(text[at:], "| id"):
            ids = [int(v) for v in re.findall(r"\d+", cells[0])]
            names = quoted(re.sub(r"\[.*?\]", "", cells[1]))
            short = re.search(r'\["([^"]*)"\]', cells[1])
            lo, hi, d = range_of(cells[2])
            if len(names) == len(ids):
                for pid, name in zip(ids, names):
                    add(Row(pid, name, short.group(1) if short else None, lo, hi, d, texts(cells[3])))
            elif len(names) == 1:
                for pid in ids:
                    add(Row(pid, names[0], short.group(1) if short else None, lo, hi, d, texts(cells[3])))
            else:
                fail("row %r" % cells[0])

    m = re.search(r"The name is the band word \(([^)]*)\)", text)
    bands = quoted(m.group(1)) if m else fail("band words")
    for cells in table_after(text, "| base (ch 1 / ch 2) |"):
        m = re.fullmatch(r"(expander|compressor) (\d+) / (\d+)", cells[0])
        if not m:
            fail("block %r" % cells[0])
        word, short = quoted(cells[1])
        lo, hi, d = range_of(cells[2])
        prefix = "Exp. " if m.group(1) == "expander" else "Comp. "
        for base in (int(m.group(2)), int(m.group(3))):
            for band, bword in enumerate(bands):
                add(Row(base + band, bword + " " + word, prefix + bword + " " + short, lo, hi, d, texts(cells[3])))

    m = re.search(r'Band words ("[^.]*")', text)
    eq_words = quoted(m.group(1)) if m else fail("EQ band words")
    for cells in table_after(text, "| ch 1 ids (Lo, Mid1, Mid2, Hi) |"):
        ids = [int(v) for v in re.findall(r"\d+", re.sub(r"\(.*?\)", "", cells[0]))]
        words = ["Lo", "Hi"] if len(ids) == 2 else eq_words
        name = cells[2]
        for pid, bword in zip(ids, words):
            rng = cells[3]
            if rng.startswith("Lo, Hi"):
                rng = re.search(r"Lo, Hi ([^;]*); Mid (.*)", rng).group(1 if bword in ("Lo", "Hi") else 2)
            elif rng.startswith("Lo "):
                rng = re.search(r"Lo ([^;]*); others (.*)", rng).group(1 if bword == "Lo" else 2)
            lo, hi, d = range_of(rng)
            if name.startswith("the band word"):
                full = bword
            else:
                full = bword + quoted(name)[-1]
            for channel in (0, 1):
                text_rule = texts(cells[4])
                if cells[4] == "filter types" and bword.startswith("Mid"):
                    text_rule = list_text(lists["filter types"][:2])
                add(Row(pid + 32 * channel, full, None, lo, hi, d, text_rule))

    m = re.search(r"Combined filters .*?ids (\d+)\.\.(\d+) for channel 1 and (\d+)\.\.(\d+) for channel 2.*?names ([^;]*);"
                  r" d; ranges Lo and Hi (\d+)\.\.(\d+), Mid1 and Mid2 (\d+)\.\.(\d+)", text)
    if not m:
        fail("combined filters")
    names = quoted(m.group(5))
    for first in (int(m.group(1)), int(m.group(3))):
        for band, name in enumerate(names):
            mid = band in (1, 2)
            hi = int(m.group(9)) if mid else int(m.group(7))
            add(Row(first + band, name, None, 0, hi, 1, list_text(lists["the combined filter list"][:hi + 1])))
    return rows


def suffixes(text, rows):
    for cells in table_after(text, "| ids | mode 0 |"):
        marks = [quoted(c)[0] if quoted(c) else "" for c in cells[1:5]]
        for pid in ids_of(cells[0]):
            rows[pid].suffix = marks


def formulas(text):
    """The value-text rules, by id: a function of v giving ("T", text) or ("K", format, arg)."""
    rules = {}
    known = {
        "`ParamGroupBase::FormatGainDb` (v - 100)": lambda v: ("K", "gain", v - 100),
        'v < 20: v / 10, else (v - 20) × 0.5 + 2; "%.1f ms"':
            lambda v: ("T", "%.1f ms" % (v / 10.0 if v < 20 else (v - 20) * 0.5 + 2)),
        'v × 0.5 - 24; "%.1f dBFS"': lambda v: ("T", "%.1f dBFS" % (v * 0.5 - 24)),
        'v × 0.5 - 50; "%.1f dB"': lambda v: ("T", "%.1f dB" % (v * 0.5 - 50)),
        'v × 0.5 - 40; "%.1f dB"': lambda v: ("T", "%.1f dB" % (v * 0.5 - 40)),
        'v × 0.5 - 25; "%.1f dB"': lambda v: ("T", "%.1f dB" % (v * 0.5 - 25)),
        'v = 0: "Off"; else (v - 1) × 0.5 - 18; "%.1f dB"':
            lambda v: ("T", "Off" if v == 0 else "%.1f dB" % ((v - 1) * 0.5 - 18)),
        'v > 72: "Off"; 12 <= v <= 72: (v - 12) / 10 - 6; v < 12: v × 0.5 - 12; "%.1f dB"':
            lambda v: ("T", "Off" if v > 72 else "%.1f dB" % ((v - 12) / 10.0 - 6 if v >= 12 else v * 0.5 - 12)),
        '(v + 1) / 100; "%.2f s"': lambda v: ("T", "%.2f s" % ((v + 1) / 100.0)),
        '(v - 10) / 100; "%.2f dB"': lambda v: ("T", "%.2f dB" % ((v - 10) / 100.0)),
        'v / 10 - 12; "%.1f dB"': lambda v: ("T", "%.1f dB" % (v / 10.0 - 12)),
        'v = 60: "Center"; v < 60: (60 - v) / -10 with "%.1f dB L"; v > 60: (v - 60) / -10 with "%.1f dB R"':
            lambda v: ("T", "Center" if v == 60 else
                       ("%.1f dB L" % ((60 - v) / -10.0) if v < 60 else "%.1f dB R" % ((v - 60) / -10.0))),
        'v / 10 - 6; "%.1f dB"': lambda v: ("T", "%.1f dB" % (v / 10.0 - 6)),
        '(v - 120) / 10; "%.1f dB"': lambda v: ("T", "%.1f dB" % ((v - 120) / 10.0)),
        "`ParamGroupBase::FormatFreq` (v)": lambda v: ("K", "freq", v),
        '(v - 200) / 10; "%.1f dB"': lambda v: ("T", "%.1f dB" % ((v - 200) / 10.0)),
    }
    for cells in table_after(text, "| ids | text |"):
        if cells[1] not in known:
            fail("text rule %r" % cells[1])
        for pid in ids_of(cells[0]):
            rules[pid] = known[cells[1]]
    return rules


def signed16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def coupled(pid, values, row):
    """The range of a coupled id under `values` (absent ids read 0); None for an uncoupled id."""
    def value(n):
        return signed16(values.get(n, 0))
    lo, hi = row.minimum, row.maximum
    if pid == 5:
        hi = value(6)
    elif pid == 6:
        lo = value(5)
    elif pid in (12, 13, 14, 42, 43, 44, 154, 164):
        w = value(pid + (5 if pid >= 154 else 15))
        if w < 50:
            hi = w + 50
    elif pid in (27, 28, 29, 57, 58, 59, 159, 169):
        v = value(pid - (5 if pid >= 154 else 15))
        if v > 50:
            lo = v - 50
    else:
        return None
    # An inconsistent recall can invert the range: it is answered as it stands.
    return lo, hi


def ctx(values):
    return ",".join("%d=%d" % kv for kv in sorted(values.items())) or "-"


def main():
    if len(sys.argv) != 2:
        fail("usage: jade_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read(), HEADING)
    lists = value_lists(text)
    rows = rows_of(text, lists)
    suffixes(text, rows)
    rules = formulas(text)
    if len(rows) != 180:
        fail("%d rows" % len(rows))
    out = []
    for pid in sorted(rows):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", r.discrete))
    for pid in range(0, LAST_ID + 2):
        if pid not in rows:
            out.append("N\t%d" % pid)

    # Ranges: the table's, then the coupled ones over values around their bends.
    for pid in sorted(rows):
        bounds = coupled(pid, {}, rows[pid]) or (rows[pid].minimum, rows[pid].maximum)
        out.append("R\t-\t%d\t%d\t%d" % ((pid,) + bounds))
    for values in ({5: 12}, {6: 0}, {5: 12, 6: 20}, {5: 29}, {5: 25, 6: 10}, {6: 65535}):
        for pid in (5, 6):
            out.append("R\t%s\t%d\t%d\t%d" % ((ctx(values), pid) + coupled(pid, values, rows[pid])))
    pairs = [(12 + k, 27 + k) for k in range(3)] + [(42 + k, 57 + k) for k in range(3)] + [(154, 159), (164, 169)]
    for exp, comp in pairs:
        for ev in (0, 50, 51, 60, 100, 65535, 65000):
            for cv in (0, 30, 49, 50, 90, 65486, 65436):
                values = {exp: ev, comp: cv}
                for pid in (exp, comp):
                    out.append("R\t%s\t%d\t%d\t%d" % ((ctx(values), pid) + coupled(pid, values, rows[pid])))

    # Names and short names in every input mode.
    for mode in range(4):
        values = {INPUT_MODE: mode}
        for pid in sorted(rows):
            r = rows[pid]
            mark = r.suffix[mode] if r.suffix else ""
            name = r.name + mark
            if pid in (80, 81) or 12 <= pid <= 71 or 154 <= pid <= 173:
                short = r.short + mark
            else:
                short = r.short if r.short else name
            out.append("M\t%s\t%d\t%s\t%s" % (ctx(values), pid, name, short))

    # Value texts: every value of every row, one past the end of every list.
    for pid in sorted(rows):
        r = rows[pid]
        rule = rules.get(pid) if pid <= 170 else None
        for v in range(r.minimum, r.maximum + 2 if rule is None else r.maximum + 1):
            t = (rule or r.text or plain)(v)
            if t[0] == "T":
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, t[1]))
            else:
                out.append("K\t-\t%d\t%d\t%s\t%d" % (pid, v, t[1], t[2]))

    # Dependencies.
    m = re.search(r"Mode list `JadeModeDependents` \((\d+) int16 ids[^)]*\), in this order: (.*?)\. The two", text)
    if not m:
        fail("mode list")
    mode_list = ids_of(m.group(2).replace(";", ","))
    if len(mode_list) != int(m.group(1)):
        fail("%d mode dependants" % len(mode_list))
    out.append("D\t2\t" + "\t".join(str(v) for v in mode_list))
    couples = {5: 6, 6: 5}
    for exp, comp in pairs:
        couples[exp], couples[comp] = comp, exp
    for pid in sorted(rows):
        if pid != INPUT_MODE:
            out.append("D\t%d" % pid + ("\t%d" % couples[pid] if pid in couples else ""))
    m = re.search(r"Band id table `JadeEqBandIds`.*?\n\n(\|.*?)\n\n", text, re.S)
    if not m:
        fail("band id table")
    for cells in table_after(m.group(1), "| row | ids |"):
        out.append("B\t%s\t%s" % (cells[0], "\t".join(re.findall(r"\d+", cells[1]))))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
