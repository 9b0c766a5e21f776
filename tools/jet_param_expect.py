#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependencies of the Jet dynamics
processor's parameter group (frame algorithm 38), read from the markdown description of the group
(and of the Jade group, whose expander ratios and combined filter list it names),
for tests/algorithms/dynamics/ParamGroupJetTest.cpp to check the C++ table against.

    tools/jet_param_expect.py DESCRIPTION.md > tests/algorithms/dynamics/jet_param_group.expected

The line format is that of tools/malachite_param_expect.py (P, N, R, T, K, M, D; CTX is "-" or
"ID=VALUE,..."). Names are written for every configuration 0..6, link 0..1 and compressor mode
0..2. A crossover whose neighbours cross gets the inverted range the description computes, which
the widgets and the task neither clamp into nor send from. A form of the description the script
does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

HEADING = "Jet parameter group"
LAST_ID = 124
BANDS = ["Lo", "LoMid", "Mid", "HiMid", "Hi"]


def lists_of(text, jade):
    lists = {}
    block = text[text.find("- Value-name arrays"):text.find("- No row has")]
    for line in block.split("\n")[1:]:
        if not line.startswith("  - "):
            continue
        for part in re.split(r";\s+(?=[a-z/ -]+ \(\d+)", line[4:]):
            m = re.match(r"([a-z/ -]+?) \((\d+)[^)]*\)[^:]*: (.*)", part)
            if not m:
                m = re.match(r"(profile texts), by value (-3)\.\.3: (.*)", part)
                if m:
                    lists[m.group(1)] = quoted(m.group(3))
                    continue
                fail("value list %r" % part)
            key, count, body = m.group(1).strip(), int(m.group(2)), m.group(3)
            names = quoted(body)
            # A list that points at another section for some of its names is not counted here.
            refers = re.search(r"\b[A-Z][a-z]+ \d+\.\d+\b", body)
            if not refers and len(names) != count:
                fail("list %r has %d names" % (key, len(names)))
            lists[key] = names
    exp = re.search(r"- expander ratios \(23\): (.*)", jade)
    lists["expander ratios"] = quoted(exp.group(1))
    comb = re.search(r"- combined filter list \(40[^)]*\): (.*)", jade)
    lists["combined filter list"] = quoted(comb.group(1))
    for key, count in (("expander ratios", 23), ("combined filter list", 40)):
        if len(lists[key]) != count:
            fail("%s: %d" % (key, len(lists[key])))
    return lists


def ids_of(cell):
    ids = []
    cell = re.sub(r"\(.*?\)", "", cell)
    for part in re.split(r",\s*", cell):
        m = re.fullmatch(r"\s*(\d+)(?:\.\.(\d+))?\s*", part)
        if not m:
            fail("ids %r" % cell)
        ids += list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
    return ids


class Row:
    def __init__(self, pid, name, short, lo, hi, discrete, text):
        self.id, self.name, self.short = pid, name, short
        self.minimum, self.maximum, self.discrete, self.text = lo, hi, discrete, text


def text_rule(cell, lists):
    if cell.startswith("fmt"):
        return ("fmt", cell)
    if "FormatLevelDb" in cell:
        return ("K", "level", lambda v: v)
    if "FormatFreq" in cell:
        return ("K", "freq", lambda v: v)
    if "FormatGainDb" in cell:
        return ("K", "gain", lambda v: v - 100)
    key = cell.strip()
    if key not in lists:
        fail("value text %r" % cell)
    return ("list", lists[key])


def rows_of(text, lists):
    rows = {}

    def add(row):
        if row.id in rows:
            fail("id %d twice" % row.id)
        rows[row.id] = row

    general = table_after(text, "| id | name [short name] | range | value text |")
    for cells in general:
        ids = ids_of(cells[0])
        name = quoted(re.sub(r"\[.*?\]", "", cells[1]))[0]
        short = re.search(r'\["([^"]*)"\]', cells[1])
        m = re.match(r"(-?\d+)\.\.(-?\d+)(, d)?", cells[2])
        if not m:
            fail("range %r" % cells[2])
        for pid in ids:
            add(Row(pid, name, short.group(1) if short else None, int(m.group(1)), int(m.group(2)),
                    1 if m.group(3) else 0, text_rule(cells[3], lists)))
    for cells in table_after(text, "| k | name | range | value text |"):
        k = int(cells[0])
        m = re.match(r"(\d+)\.\.(\d+)", cells[2])
        for channel_first, all_first in ((21, 115), (46, 120)):
            for b, word in enumerate(BANDS + ["All"]):
                pid = channel_first + 5 * b + k if word != "All" else all_first + k
                tail = re.search(r'band word \+ "([^"]*)"', cells[1])
                add(Row(pid, word + tail.group(1) if tail else word, None, int(m.group(1)), int(m.group(2)), 0,
                        text_rule(cells[3], lists)))
    eq = table_after(text, "| id | name [short name] | range | value text |\n|---|---|---|---|\n| 71")
    for cells in eq:
        if "·b" not in cells[0].replace(" ", ""):
            ids = ids_of(cells[0])
            name = quoted(re.sub(r"\[.*?\]", "", cells[1]))[0]
            short = re.search(r'\["([^"]*)"\]', cells[1])
            m = re.match(r"(-?\d+)\.\.(-?\d+)(, d)?", cells[2])
            for pid in ids:
                add(Row(pid, name, short.group(1) if short else None, int(m.group(1)), int(m.group(2)),
                        1 if m.group(3) else 0, text_rule(cells[3], lists)))
            continue
        firsts = [int(v) for v in re.findall(r"(\d+) \+ 4·b", cells[0])]
        words = quoted(re.search(r"\((.*)\)", cells[1]).group(1)) if "(" in cells[1] and "b = 0..3" in cells[1] else None
        words = words or ["Lo", "Mid1", "Mid2", "Hi"]
        tail = re.search(r'band word \+ "([^"]*)"', cells[1]).group(1)
        discrete = 1 if re.search(r";\s*d$", cells[2]) else 0
        for first in firsts:
            for b, word in enumerate(words):
                rng = cells[2]
                if rng.startswith("Lo, Hi"):
                    rng = re.search(r"Lo, Hi ([^;]*); Mid ([^;]*)", rng).group(1 if b in (0, 3) else 2)
                elif rng.startswith("Lo "):
                    rng = re.search(r"Lo ([^;]*); others (.*)", rng).group(1 if b == 0 else 2)
                m = re.match(r"(\d+)\.\.(\d+)", rng)
                rule = text_rule(cells[3], lists)
                if rule[0] == "list" and b in (1, 2):
                    rule = ("list", rule[1][:34])
                add(Row(first + 4 * b, word + tail, None, int(m.group(1)), int(m.group(2)), discrete, rule))
    return rows


def printed(fmt, x):
    return fmt % x


def texts_for(rows, lists, text):
    """Every row's text at a few values in a few contexts: (ctx, id, v, kind, text or (format, arg))."""
    ratio_texts = lists["ratio texts"]
    steer_texts = lists["steering texts"]
    profile = lists["profile texts"]
    xovers = lists["crossover list"]
    out = []

    def look_ahead(L):
        return L / 10 if L < 20 else (L - 20) * 0.5 + 2

    def fmt_text(pid, v, ctx):
        row = rows[pid]
        if pid in (7, 8):
            return "Off" if v == 30 else (xovers[v] if 0 <= v < len(xovers) else "%d" % v)
        if pid in (9, 10):
            t = v + look_ahead(ctx.get(12, 0))
            unit = ctx.get(11, 0)
            per = {1: 24, 2: 25, 3: 30}.get(unit)
            return printed("%.1f Frms", t * per / 1000) if per else printed("%.1f ms", t)
        if pid == 12:
            return printed("%.1f ms", look_ahead(v))
        if pid == 15:
            return printed("%.1f dB", v * 0.5 - 50)
        if pid == 18:
            return printed("%.1f dBFS", v * 0.5 - 24)
        k = (pid - 21) % 5 if 21 <= pid <= 70 else ((pid - 115) % 5 if pid >= 115 else None)
        if k == 0:
            return printed("%.1f dB", v * 0.5 - 25)
        if k == 1:
            return "Off" if v == row.minimum else printed("%.1f dB", (v - 181) / 10)
        if k == 2:
            texts = steer_texts if ctx.get(20, 0) >= 2 else ratio_texts
            return texts[v] if 0 <= v < len(texts) else "%d" % v
        if pid in range(74, 104, 4):
            return printed("%.1f dB", (v - 120) / 10)
        if pid in (104, 105):
            return printed("%.1f dB", v / 10)
        if pid == 106:
            return profile[v + 3] if -3 <= v <= 3 else "%d" % v
        if pid in (107, 108):
            return "Off" if v == row.maximum else printed("%.1f dBFS", v / 10 - 12)
        fail("no text rule for %d" % pid)

    contexts = [{}]
    for pid in sorted(rows):
        row = rows[pid]
        values = sorted({row.minimum, row.maximum, (row.minimum + row.maximum) // 2, min(row.maximum, row.minimum + 1)})
        ctxs = [{}]
        if pid in (9, 10):
            values = [0, 100, 1000, 2000]
            ctxs = [{11: u, 12: L} for u in range(4) for L in (0, 19, 25, 46)]
        if row.text[0] == "fmt" and (pid - 21) % 5 == 2:
            ctxs = [{20: m} for m in range(3)]
            values = list(range(23)) + [23, -1]
        if pid in (107, 108) or ((21 <= pid <= 70 or pid >= 115) and (pid - 21) % 5 == 1):
            values += [120, 181, 182, 360]
            values = sorted(v for v in set(values) if row.minimum <= v <= row.maximum)
        if pid == 106:
            values = list(range(-5, 6))
        for ctx in ctxs:
            for v in values:
                if row.text[0] == "fmt":
                    out.append((ctx, pid, v, "T", fmt_text(pid, v, ctx)))
                elif row.text[0] == "K":
                    out.append((ctx, pid, v, "K", (row.text[1], row.text[2](v))))
                else:
                    names = row.text[1]
                    out.append((ctx, pid, v, "T", names[v] if 0 <= v < len(names) else "%d" % v))
    return out


def suffix_rules(text):
    rules = []
    for cells in table_after(text, "| ids | mode 0 | mode 1 | mode 2 | mode 3 | modes 4, 5 |"):
        ids = []
        for m in re.finditer(r"(\d+)(?:\s*\.\.\s*(\d+))?", re.sub(r"\(.*?\)", lambda g: g.group(0) if "..." in g.group(0) or "," in g.group(0) else "", cells[0])):
            ids += list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
        if "compressor" in cells[0]:
            channel = "A" if "channel-A" in cells[0] else "B"
            first, all_first = (21, 115) if channel == "A" else (46, 120)
            ids = [first + i for i in range(25) if i % 5 != 2] + [all_first + k for k in (0, 1, 3, 4)]
        sfx = [None if c == "none" else quoted(c)[0] for c in cells[1:]]
        rules.append((ids, sfx[:4] + [sfx[4], sfx[4]]))
    return rules


def name_of(row, ctx, rules):
    m = ctx.get(2, 0)
    link = ctx.get(112, 0)
    dxp = ctx.get(20, 0) >= 2
    pid = row.id
    k = (pid - 21) % 5 if 21 <= pid <= 70 else ((pid - 115) % 5 if pid >= 115 else None)
    if k == 2:
        if not 0 <= m <= 5:
            return row.name
        r = " Steer" if dxp else " Ratio"
        second = 46 <= pid <= 70 or pid == 122
        letters = ["R", "B", "S", "B", "B", "B"] if second else [None, "A", "M", "A", "A", "A"]
        return row.name + r + (" " + letters[m] if letters[m] else "")
    if not 0 <= m <= 5:
        return row.name
    if pid in (107, 108, 109, 110) and link != 0:
        return row.name
    for ids, sfx in rules:
        if pid in ids:
            return row.name + (sfx[m] or "")
    return row.name


def short_of(row, ctx, name):
    m = ctx.get(2, 0)
    if row.id in (107, 108) and 0 <= m <= 5:
        if row.id == 107 and ctx.get(112, 0) != 0:
            return row.short
        letter = ("L" if row.id == 107 else "R") if m in (0, 2) else ("A" if row.id == 107 else "B")
        return row.short + " " + letter
    return row.short if row.short else name


def dependencies(text):
    deps = {}
    for cells in table_after(text, "| id | i | dependants |"):
        if "JetModeDependents" in cells[2]:
            continue
        for pid in ids_of(cells[0]):
            deps[pid] = [int(v) for v in re.findall(r"\d+", cells[2])]
    m = re.search(r"`JetModeDependents` \((\d+) int32 ids, in this order\): (.*)", text)
    if not m:
        fail("mode dependants")
    body = m.group(2)
    ids = [0, 1, 9, 10]
    for first in (21, 46):
        for k in range(5):
            ids += [first + 5 * b + k for b in range(5)]
    eq = re.search(r"the gain, notch depth and frequency: ([\d, ]+);", body)
    ids += [int(v) for v in eq.group(1).split(",")]
    tail = body[body.find("the All rows"):]
    for part in re.split(r";\s*", tail.rstrip(".")):
        part = part.replace("the All rows", "").strip()
        ids += ids_of(part)
    if len(ids) != int(m.group(1)):
        fail("%d mode dependants" % len(ids))
    deps[2] = ids
    return deps


def ctx_text(ctx):
    return ",".join("%d=%d" % (k, v) for k, v in sorted(ctx.items())) or "-"


def main():
    if len(sys.argv) != 2:
        fail("usage: jet_param_expect.py DESCRIPTION.md")
    markdown = open(sys.argv[1], encoding="utf-8").read()
    text = section(markdown, HEADING)
    jade = section(markdown, "Jade parameter group")
    lists = lists_of(text, jade)
    rows = rows_of(text, lists)
    if len(rows) != 123:
        fail("%d rows" % len(rows))
    out = []
    for pid in range(LAST_ID + 2):
        if pid in rows:
            r = rows[pid]
            out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", r.discrete))
        else:
            out.append("N\t%d" % pid)

    def static(pid, i):
        return rows[pid].minimum if i == 0 else rows[pid].maximum

    def xover_range(pid, ctx):
        lo, hi = static(pid, 0), static(pid, 1)
        if pid in (6, 7, 8):
            lo = max(ctx.get(pid - 1, 0), lo)
        if pid in (5, 6, 7):
            hi = min(ctx.get(pid + 1, 0), hi)
        return lo, hi

    for pid in sorted(rows):
        lo, hi = xover_range(pid, {}) if pid in (5, 6, 7, 8) else (rows[pid].minimum, rows[pid].maximum)
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))

    for ctx in ({6: 10}, {6: 10, 8: 30}, {6: 0}, {6: 23}, {5: 3, 7: 30}, {7: 20}, {5: 12, 7: 9},
                {7: 5}, {5: 19, 6: 23, 7: 30, 8: 30}):
        for pid in (5, 6, 7, 8):
            lo, hi = xover_range(pid, ctx)
            out.append("R\t%s\t%d\t%d\t%d" % (ctx_text(ctx), pid, lo, hi))
    for ctx, pid, v, kind, t in texts_for(rows, lists, text):
        if kind == "T":
            out.append("T\t%s\t%d\t%d\t%s" % (ctx_text(ctx), pid, v, t))
        else:
            out.append("K\t%s\t%d\t%d\t%s\t%d" % (ctx_text(ctx), pid, v, t[0], t[1]))
    rules = suffix_rules(text)
    for mode in range(7):
        for link in (0, 1):
            for dxp in (0, 1, 2):
                ctx = {2: mode, 112: link, 20: dxp}
                for pid in sorted(rows):
                    name = name_of(rows[pid], ctx, rules)
                    out.append("M\t%s\t%d\t%s\t%s" % (ctx_text(ctx), pid, name, short_of(rows[pid], ctx, name)))
    deps = dependencies(text)
    for pid in sorted(rows):
        out.append("D\t%d%s" % (pid, "".join("\t%d" % d for d in deps.get(pid, []))))
    sys.stdout.write("\n".join(out) + "\n")


main()
