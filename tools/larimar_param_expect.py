#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and dependants of the Larimar 5.1 dynamics
processor (frame algorithm 7) or of the Nephrite 5.1 dynamics processor (algorithm 40), read from
the markdown description of their parameter groups, for tests/algorithms/dynamics to check the C++
tables against:

    tools/larimar_param_expect.py DESCRIPTION.md larimar > tests/algorithms/dynamics/larimar_param_group.expected
    tools/larimar_param_expect.py DESCRIPTION.md nephrite > tests/algorithms/dynamics/nephrite_param_group.expected

Nephrite's description names value lists of Larimar's; both sections are read. The line format is
that of tools/jade_param_expect.py (P, N, R, T, K, D; CTX is "-" or "ID=VALUE,..."), read by
tests/algorithms/ContextGroupExpectations.h. Coupled ranges are written for a grid of the other
parameter's values, recalls that break the coupling included: such a range comes out inverted and
stays so (nothing may clamp into it). A form of the description the script does not know stops it
(exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from jade_param_expect import list_text, plain, range_of

HEADINGS = {"larimar": "Larimar parameter group", "nephrite": "Nephrite parameter group"}
LAST_ID = {"larimar": 105, "nephrite": 101}
ROWS = {"larimar": 105, "nephrite": 100}
BANDS = ["Lo", "Mid", "Hi"]


class Row:
    def __init__(self, pid, name, short, lo, hi, discrete, text):
        self.id, self.name, self.short = pid, name, short
        self.minimum, self.maximum, self.discrete, self.text = lo, hi, discrete, text


def value_lists(block):
    """The value-name lists of a bulleted block: "name (n ...): "a", "b"; other (m): ..."."""
    lists = {}
    for line in block.split("\n")[1:]:
        line = line.strip()
        if not line.startswith("- "):
            continue
        for part in re.split(r";\s+(?=[A-Za-z/ -]+ \(\d+)", line[2:]):
            m = re.match(r"([A-Za-z/ -]+?) \((\d+)[^)]*\): (.*)", part)
            if not m:
                fail("value list %r" % part)
            names = quoted(m.group(3))
            if len(names) != int(m.group(2)):
                fail("list %r has %d names" % (m.group(1), len(names)))
            lists[m.group(1).strip()] = names
    return lists


def larimar_lists(text):
    return value_lists(text[text.find("- Value-name arrays used by the table"):text.find("- No row has")])


def nephrite_lists(text, shared):
    lists = value_lists(text[text.find("- Value-name arrays of its own"):text.find("- Shared with")])
    m = re.search(r"- Shared with Part [0-9.]+ \(same texts\): (.*)\.", text)
    if not m:
        fail("shared lists")
    for name in re.split(r",\s*", m.group(1)):
        if name not in shared:
            fail("shared list %r" % name)
        lists[name] = shared[name]
    return lists


def text_rule(cell, lists):
    """A row's value text from its cell; None for a text the group's formula table gives."""
    if cell.startswith("fmt"):
        return None
    if cell.startswith('"%d"'):
        return plain
    cell = re.sub(r"\s*\(.*\)$", "", cell)
    if cell not in lists:
        fail("value text %r" % cell)
    return list_text(lists[cell])


def ids_of(cell):
    ids = []
    for part in re.split(r",\s*", cell):
        m = re.fullmatch(r"(\d+)(?:\.\.(\d+))?", part.strip())
        if not m:
            fail("ids %r" % cell)
        ids += list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
    return ids


def side_chain_names(pid_cell, name_cell):
    """Ids and names of the per-side-chain forms "27 + 9s + b" and "91 + 3s"."""
    m = re.fullmatch(r"(\d+) \+ 9s \+ b", pid_cell)
    if m:
        first = int(m.group(1))
        word = re.match(r'"SC1 Lo ([^"]*)"', name_cell)
        if not word:
            fail("names %r" % name_cell)
        return [(first + 9 * s + b, "SC%d %s %s" % (s + 1, BANDS[b], word.group(1)))
                for s in range(3) for b in range(3)]
    m = re.fullmatch(r"(\d+) \+ 3s", pid_cell)
    if m:
        names = quoted(name_cell)
        if len(names) != 3:
            fail("names %r" % name_cell)
        return [(int(m.group(1)) + 3 * s, names[s]) for s in range(3)]
    return None


def rows_of(text, lists):
    rows = {}

    def add(row):
        if row.id in rows:
            fail("id %d twice" % row.id)
        rows[row.id] = row

    m = re.search(r'The name is the band word \(([^)]*)\)', text)
    if m:
        bands = quoted(m.group(1))
        at = [x.start() for x in re.finditer(r"^\| base \| word \[short word\] \| range \| value text \|$", text, re.M)]
        if len(at) != 2:
            fail("%d band blocks" % len(at))
        for prefix, start in zip(("Exp. ", "Comp. "), at):
            for cells in table_after(text[start:], "| base"):
                base = int(cells[0])
                word, short = quoted(cells[1])
                lo, hi, d = range_of(cells[2])
                for band, bword in enumerate(bands):
                    add(Row(base + band, bword + " " + word, prefix + bword + " " + short, lo, hi, d,
                            text_rule(cells[3], lists)))
    heads = [m.start() for m in re.finditer(r"^\| id \| name \[short name\] \| range \| value text \|$", text, re.M)]
    if not heads:
        fail("no id table")
    for at in heads:
        for cells in table_after(text[at:], "| id"):
            generated = side_chain_names(cells[0], cells[1])
            if generated:
                lo, hi, d = range_of(cells[2])
                for pid, name in generated:
                    add(Row(pid, name, None, lo, hi, d, text_rule(cells[3], lists)))
                continue
            ids = ids_of(cells[0])
            name_part = re.sub(r"\s*\[.*?\]\s*$", "", cells[1])
            names = quoted(name_part)
            short = re.search(r"\[(.*)\]\s*$", cells[1])
            shorts = [None] * len(ids)
            if short and short.group(1) == 'same with " Trim" appended':
                shorts = [n + " Trim" for n in names]
            elif short and re.fullmatch(r'"[^"]*"', short.group(1)):
                shorts = quoted(short.group(1)) * len(ids)
            elif short and re.fullmatch(r'"(Exp|Comp)\. All [^"]*" \.\.\.', short.group(1)):
                prefix = quoted(short.group(1))[0].split(" All ")[0] + " "
                shorts = [prefix + n for n in names]
            elif short:
                fail("short name %r" % cells[1])
            if len(names) != len(ids):
                fail("row %r" % cells[0])
            m = re.fullmatch(r"as the (expander|compressor) rows ([\d, ]+)", cells[2])
            for k, (pid, name) in enumerate(zip(ids, names)):
                if m:
                    base = rows[int(m.group(2).split(",")[k].strip())]
                    add(Row(pid, name, shorts[k], base.minimum, base.maximum, base.discrete, base.text))
                    continue
                rng, text_cell = cells[2], cells[3]
                lfe = re.search(r"\(LFE ([^)]*)\)", rng)
                if lfe and name == "LFE":
                    rng = lfe.group(1)
                    text_cell = re.search(r"\(LFE: ([^)]*)\)", text_cell).group(1)
                lo, hi, d = range_of(rng)
                add(Row(pid, name, shorts[k], lo, hi, d, text_rule(text_cell, lists)))

    return rows


def p1(fmt, x):
    return ("T", fmt % x)


KNOWN = {
    'v < 20: v / 10 as "%.1f ms"; else (v - 20) × 0.5 + 2 as "%.1f ms"':
        lambda v: p1("%.1f ms", v / 10.0 if v < 20 else (v - 20) * 0.5 + 2),
    'v × 0.5 - 24 as "%.1f dBFS"': lambda v: p1("%.1f dBFS", v * 0.5 - 24),
    'v × 0.5 - 50 as "%.1f dB"': lambda v: p1("%.1f dB", v * 0.5 - 50),
    'v × 0.5 - 40 as "%.1f dB"': lambda v: p1("%.1f dB", v * 0.5 - 40),
    'v × 0.5 - 25 as "%.1f dB"': lambda v: p1("%.1f dB", v * 0.5 - 25),
    'v = 0: "Off"; else (v - 1) × 0.5 - 18 as "%.1f dB"':
        lambda v: ("T", "Off") if v == 0 else p1("%.1f dB", (v - 1) * 0.5 - 18),
    'v < 12: v × 0.5 - 12 as "%.1f dB"; else (v - 12) / 10 - 6 as "%.1f dB"':
        lambda v: p1("%.1f dB", v * 0.5 - 12 if v < 12 else (v - 12) / 10.0 - 6),
    '(v + 1) / 100 as "%.2f s"': lambda v: p1("%.2f s", (v + 1) / 100.0),
    '(v - 10) / 100 as "%.2f dB"': lambda v: p1("%.2f dB", (v - 10) / 100.0),
    "`ParamGroupBase::FormatGainDb` (v - 100)": lambda v: ("K", "gain", v - 100),
    'v / 10 - 12 as "%.1f dB"': lambda v: p1("%.1f dB", v / 10.0 - 12),
    '(v - 200) / 10 as "%.1f dB"': lambda v: p1("%.1f dB", (v - 200) / 10.0),
    '(v - 180) / 10 as "%.1f dB"': lambda v: p1("%.1f dB", (v - 180) / 10.0),
    'v = 0: "Off"; else (v - 61) × 0.5 as "%.1f dB"':
        lambda v: ("T", "Off") if v == 0 else p1("%.1f dB", (v - 61) * 0.5),
    '(v - 40) × 0.5 as "%.1f dB"': lambda v: p1("%.1f dB", (v - 40) * 0.5),
    'v = 0: "Off"; else (v - 181) / 10 as "%.1f dB"':
        lambda v: ("T", "Off") if v == 0 else p1("%.1f dB", (v - 181) / 10.0),
    'v < 12: v × 0.5 - 12 as "%.1f dB"; 12 <= v <= 72: (v - 12) / 10 - 6 as "%.1f dB"; '
    'v > 72: (v - 12) / 10 - 6 as "%.1f dB!"':
        lambda v: p1("%.1f dB", v * 0.5 - 12) if v < 12 else p1("%.1f dB" if v <= 72 else "%.1f dB!",
                                                                (v - 12) / 10.0 - 6),
    '(v - 120) / 10 as "%.1f dB"': lambda v: p1("%.1f dB", (v - 120) / 10.0),
}


def formulas(text):
    rules = {}
    for cells in table_after(text, "| ids | text |"):
        if cells[0] == "all others":
            continue
        rule = cells[1] if cells[1] in KNOWN else re.sub(r"\s*\([^()]*\)$", "", cells[1])
        m = re.fullmatch(r'v > 72: "Off"; else as id (\d+)', rule)
        if m:
            later = int(m.group(1))
            for pid in ids_of(cells[0]):
                rules[pid] = ("after", later)
            continue
        if rule not in KNOWN:
            fail("text rule %r" % cells[1])
        for pid in ids_of(cells[0]):
            rules[pid] = KNOWN[rule]
    for pid, rule in list(rules.items()):
        if isinstance(rule, tuple):
            other = rules[rule[1]]
            rules[pid] = lambda v, other=other: ("T", "Off") if v > 72 else other(v)
    return rules


def signed16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


class Coupling:
    """The ranges that follow other parameters, as the description words them."""

    def __init__(self, text):
        self.follows = {}       # id -> ("min" | "max", other id)
        self.exp_comp = None    # (first expander threshold, last, offset to its compressor threshold)
        for m in re.finditer(r"`(?:ParamGroupBase::)?GetParamMin` \((\d+)\) = the current value of id (\d+)", text):
            self.follows[int(m.group(1))] = ("min", int(m.group(2)))
        for m in re.finditer(r"`(?:ParamGroupBase::)?GetParamMax` \((\d+)\) = the current value of id (\d+)", text):
            self.follows[int(m.group(1))] = ("max", int(m.group(2)))
        if len(self.follows) != 2:
            fail("%d crossover couplings" % len(self.follows))
        m = re.search(r"expander threshold id (\d+)\.\.(\d+): c = current value of id \+ (\d+)", text)
        if m:
            self.exp_comp = (int(m.group(1)), int(m.group(2)), int(m.group(3)))
            if "when c < 50 the maximum is c + 50" not in text or "when e > 50 the minimum is e - 50" not in text:
                fail("threshold coupling words")

    def coupled_ids(self):
        ids = list(self.follows)
        if self.exp_comp:
            first, last, off = self.exp_comp
            ids += [pid for e in range(first, last + 1) for pid in (e, e + off)]
        return ids

    def range(self, pid, row, values):
        def value(n):
            return signed16(values.get(n, 0))
        lo, hi = row.minimum, row.maximum
        if pid in self.follows:
            end, other = self.follows[pid]
            if end == "min":
                lo = value(other)
            else:
                hi = value(other)
        elif self.exp_comp and self.exp_comp[0] <= pid <= self.exp_comp[1]:
            c = value(pid + self.exp_comp[2])
            if c < 50:
                hi = c + 50
        elif self.exp_comp and self.exp_comp[0] + self.exp_comp[2] <= pid <= self.exp_comp[1] + self.exp_comp[2]:
            e = value(pid - self.exp_comp[2])
            if e > 50:
                lo = e - 50
        # Left inverted where a recall broke the coupling: nothing may clamp into such a range.
        return lo, hi


def dependencies(text):
    deps = {}
    table = table_after(text, "| id | coupled id |") if "| id | coupled id |" in text else []
    for cells in table:
        m = re.fullmatch(r"id ([+-]) (\d+)", cells[1])
        for pid in ids_of(cells[0]):
            if m:
                deps[pid] = pid + int(m.group(2)) * (1 if m.group(1) == "+" else -1)
            else:
                deps[pid] = int(cells[1])
    m = re.search(r"`ParamGroupBase::GetRangeDependency`: for i = 0 only, id (\d+) gives \(own group, (\d+)\) "
                  r"and id (\d+) gives \(own group, (\d+)\)", text)
    if m:
        deps[int(m.group(1))] = int(m.group(2))
        deps[int(m.group(3))] = int(m.group(4))
    if not deps:
        fail("no dependencies")
    return deps


def ctx(values):
    return ",".join("%d=%d" % kv for kv in sorted(values.items())) or "-"


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in HEADINGS:
        fail("usage: larimar_param_expect.py DESCRIPTION.md larimar|nephrite")
    which = sys.argv[2]
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    larimar = section(markdown, HEADINGS["larimar"])
    text = section(markdown, HEADINGS[which])
    lists = larimar_lists(larimar)
    if which == "nephrite":
        lists = nephrite_lists(text, lists)
    rows = rows_of(text, lists)
    if len(rows) != ROWS[which]:
        fail("%d rows" % len(rows))
    rules = formulas(text)
    for pid, row in rows.items():
        if row.text is None and pid not in rules:
            fail("id %d: no text rule" % pid)
    coupling = Coupling(text)

    out = []
    for pid in sorted(rows):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", r.discrete))
    for pid in range(0, LAST_ID[which] + 2):
        if pid not in rows:
            out.append("N\t%d" % pid)

    # Ranges: the table's without values, then the coupled ones over values around their bends and
    # recalls that break the coupling (an id's partner out of its own range, a negative word).
    for pid in sorted(rows):
        out.append("R\t-\t%d\t%d\t%d" % ((pid,) + coupling.range(pid, rows[pid], {})))
    for pid, (end, other) in sorted(coupling.follows.items()):
        for v in (0, 12, 29, 35, 65535, 65500):
            values = {other: v}
            out.append("R\t%s\t%d\t%d\t%d" % ((ctx(values), pid) + coupling.range(pid, rows[pid], values)))
    if coupling.exp_comp:
        first, last, off = coupling.exp_comp
        for exp in range(first, last + 1):
            comp = exp + off
            for ev in (0, 50, 51, 90, 100, 160, 65535):
                for cv in (0, 20, 49, 50, 90, 65486, 65436):
                    values = {exp: ev, comp: cv}
                    for pid in (exp, comp):
                        out.append("R\t%s\t%d\t%d\t%d" % ((ctx(values), pid) + coupling.range(pid, rows[pid], values)))

    # Value texts: every value of every row; one past the end of a list-read row.
    for pid in sorted(rows):
        r = rows[pid]
        rule = rules.get(pid)
        for v in range(r.minimum, r.maximum + (1 if rule else 2)):
            t = (rule or r.text)(v)
            if t[0] == "T":
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, t[1]))
            else:
                out.append("K\t-\t%d\t%d\t%s\t%d" % (pid, v, t[1], t[2]))

    deps = dependencies(text)
    for pid in sorted(rows):
        out.append("D\t%d" % pid + ("\t%d" % deps[pid] if pid in deps else ""))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
