#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependencies of the Malachite down-mix
processor's parameter group (frame algorithm 47), read from the markdown description of the group,
for tests/algorithms/loudness/ParamGroupMalachiteTest.cpp to check the C++ table against.

    tools/malachite_param_expect.py DESCRIPTION.md > tests/algorithms/loudness/malachite_param_group.expected

The tables and lists of the group's section are parsed; a form the script does not know stops it
(exit 1) rather than being skipped. Output lines, tab-separated; CTX is "-" or "ID=VALUE,...", the
group's current values (everything else 0):

    P id name short discrete      a row ("-" for no short name)
    N id                          an id without a row
    R CTX id minimum maximum      the range
    T CTX id value text           the value text
    K CTX id value FORMAT arg     the value text is the framework's FORMAT (level, freq, gain) of arg
    M CTX id name short           the name and short name (the name where the row has none)
    D id dependant ...            the dependants in index order (none: the id alone)
"""
import re
import sys

from algo_param_expect import range_of

ALGORITHM = 47
HEADING = "Malachite parameter group"
BANDS = ["Lo", "LoMid", "Mid", "HiMid", "Hi"]
EQ_BANDS = [("Lo", 65), ("Mid", 73), ("Hi", 77)]
LAST_ID = 140


def fail(message):
    sys.stderr.write("malachite_param_expect: %s\n" % message)
    sys.exit(1)


def quoted(text):
    return re.findall(r'"([^"]*)"', text)


def section(markdown):
    m = re.search(r"^# Part [0-9.]+: " + re.escape(HEADING) + r"\n(.*?)(?=^# )", markdown, re.S | re.M)
    if not m:
        fail("no section %r" % HEADING)
    return m.group(1)


def table_after(text, marker):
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


def line_starting(text, start):
    for line in text.split("\n"):
        if line.startswith(start):
            return line
    fail("no line %r" % start)


def ids_of(text):
    """'0, 1', '14..38', '65..68, 73..80' -> ids."""
    out = []
    for part in text.split(","):
        part = part.strip()
        m = re.fullmatch(r"(\d+)\.\.(\d+)", part)
        if m:
            out += list(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", part):
            out.append(int(part))
        else:
            return None
    return out


class Row:
    def __init__(self, pid, name):
        self.id, self.name, self.short = pid, name, None
        self.minimum = self.maximum = 0
        self.discrete = 0
        self.names = None     # indexed by value
        self.text = None      # (kind, function) from the value-text table
        self.suffix = None    # [six suffixes] or a callable


def lists(text):
    out = {}
    out["configuration"] = quoted(re.search(r'The channel configuration is parameter 2.*?: (0 "Stereo".*?)\. ', text).group(1))
    out["filter"] = quoted(line_starting(text, "Filter type list"))
    xo = line_starting(text, "Crossover list")
    out["crossover"] = quoted(xo.split("; position 30")[0])
    out["ratio0"] = quoted(line_starting(text, "- DXP Mode 0:").split(":", 1)[1])
    out["ratio1"] = quoted(line_starting(text, "- DXP Mode 1:").split(":", 1)[1])
    out["defeat"] = quoted(line_starting(text, '- "Defeat Ratio" (119)').split("list:", 1)[1])
    if len(out["filter"]) != 40 or len(out["crossover"]) != 30 or len(out["configuration"]) != 6:
        fail("list lengths %d %d %d" % (len(out["filter"]), len(out["crossover"]), len(out["configuration"])))
    for key in ("ratio0", "ratio1", "defeat"):
        if len(out[key]) != 23:
            fail("%s has %d entries" % (key, len(out[key])))
    return out


def parse_rows(text, L):
    rows = {}
    band_table = table_after(text, "| k | name | range | texts |")
    for base in (14, 39):
        for b, band in enumerate(BANDS):
            for k, cells in enumerate(band_table):
                pid = base + 5 * b + k
                name = band if k == 2 else band + cells[1].split('band name + "')[1].split('"')[0]
                row = Row(pid, name)
                row.minimum, row.maximum = range_of(cells[2])
                q = quoted(cells[3])
                if q:
                    row.names = q
                rows[pid] = row
    for cells in table_after(text, "| ids | name(s) | range | texts and notes |"):
        ids = ids_of(cells[0])
        if ids is None:
            fail("ids %r" % cells[0])
        if "see below" in cells[2]:
            continue
        names = quoted(cells[1])
        if "the same five names" in cells[1]:
            for k, pid in enumerate(ids):
                ref = rows[ids[0] - 5 + k]
                row = Row(pid, ref.name)
                row.minimum, row.maximum, row.names = ref.minimum, ref.maximum, ref.names
                rows[pid] = row
            continue
        if "as band positions 0..4" in cells[2]:
            if len(names) != 5 or len(ids) != 5:
                fail("all-band row %r" % cells[0])
            for k, pid in enumerate(ids):
                ref = rows[14 + k]
                row = Row(pid, names[k])
                row.minimum, row.maximum, row.names = ref.minimum, ref.maximum, ref.names
                rows[pid] = row
            continue
        short = None
        if "short name" in cells[1]:
            names, short = [names[0]], names[1]
        if len(names) != 1:
            fail("names %r" % cells[1])
        lo, hi = range_of(cells[2])
        notes = cells[3]
        for pid in ids:
            row = Row(pid, names[0])
            row.short = short
            row.minimum, row.maximum = lo, hi
            row.discrete = 1 if notes.startswith("discrete") else 0
            if "configuration names" in notes:
                row.names = L["configuration"]
            elif notes.startswith("crossover list entries"):
                n = int(re.search(r"0\.\.(\d+)", notes).group(1))
                row.names = L["crossover"][:n + 1]
            elif "its own list" in notes:
                row.names = L["defeat"]
            elif "no texts" in notes or "crossover list, 30" in notes:
                pass
            elif quoted(notes):
                row.names = quoted(notes)
            rows[pid] = row
    eq_table = table_after(text, "| position | name | range (Lo / Mid / Hi) | meaning |")
    for c, shift in ((0, 0), (1, 16)):
        for e, (band, first) in enumerate(EQ_BANDS):
            for pos, cells in enumerate(eq_table):
                pid = first + shift + pos
                word = cells[1].split('band + "')[1].split('"')[0]
                row = Row(pid, band + word)
                ranges = [r.strip() for r in cells[2].split("/")]
                row.minimum, row.maximum = range_of(ranges[e] if len(ranges) == 3 else ranges[0])
                if "filter type list" in cells[3]:
                    row.discrete = 1
                    row.names = L["filter"][:row.maximum + 1]
                rows[pid] = row
    for row in rows.values():
        if row.names is not None and len(row.names) < row.maximum - row.minimum + 1:
            fail("%d: %d names for %d..%d" % (row.id, len(row.names), row.minimum, row.maximum))
        if row.names is not None:
            row.names = row.names[:row.maximum - row.minimum + 1]
    return rows


# ---- value texts by the words of the text table ---------------------------------------------------

def look_ahead(a):
    return a / 10.0 if a < 20 else (a - 20) * 0.5 + 2.0


def delay_text(v, ctx):
    t = v + look_ahead(ctx.get(11, 0))
    unit = ctx.get(120, 0)
    return "%.1f Frms" % (t * {1: 24, 2: 25, 3: 30}[unit] / 1000.0) if unit in (1, 2, 3) else "%.1f ms" % t


def text_rules(text, rows, L):
    def crossover(v, ctx):
        return "Off" if v == 30 else L["crossover"][v]

    def ratio(v, ctx):
        names = L["ratio1"] if ctx.get(122, 0) else L["ratio0"]
        return names[v] if 0 <= v < len(names) else "%d" % v

    forms = [
        ("the framework's level text", ("K", "level", lambda v: v)),
        ("the crossover list entry v", ("T", crossover)),
        ("look-ahead L (ms)", ("T", delay_text)),
        ('"%.1f ms" of v/10 when v < 20', ("T", lambda v, c: "%.1f ms" % look_ahead(v))),
        ('"%.1f dBFS" of v·0.5 - 24', ("T", lambda v, c: "%.1f dBFS" % (v * 0.5 - 24))),
        ('"%.1f dB" of v·0.5 - 50', ("T", lambda v, c: "%.1f dB" % (v * 0.5 - 50))),
        ('"%.1f dB" of v·0.5 - 25', ("T", lambda v, c: "%.1f dB" % (v * 0.5 - 25))),
        ('"%.1f dB" of v/10', ("T", lambda v, c: "%.1f dB" % (v / 10.0))),
        ("the ratio list of the current DXP Mode", ("T", ratio)),
        ("the framework's frequency text", ("K", "freq", lambda v: v)),
        ('"%.1f dB" of (v - 120)/10', ("T", lambda v, c: "%.1f dB" % ((v - 120) / 10.0))),
        ("the framework's gain text of v - 100", ("K", "gain", lambda v: v - 100)),
        ('"%.1f dB" of v/5', ("T", lambda v, c: "%.1f dB" % (v / 5.0))),
        ('"%.1f dB" of v·0.5', ("T", lambda v, c: "%.1f dB" % (v * 0.5))),
        ('"%.2f s" of v/10', ("T", lambda v, c: "%.2f s" % (v / 10.0))),
        ('"%.1f dB/s"', ("T", lambda v, c: "%.1f dB/s" % look_ahead(v))),
        ('"%.1f dBFS" of v/10 - 12', ("T", lambda v, c: "%.1f dBFS" % (v / 10.0 - 12))),
    ]
    for cells in table_after(text, "| parameters | text |"):
        who, what = cells
        if who == "every other parameter":
            continue
        ids = []
        for part in [p.strip() for p in who.split(",")]:
            if part.startswith("band thresholds"):
                ids += [b + 5 * n for b in (14, 39) for n in range(5)]
            elif part.startswith("band gains"):
                ids += [b + 1 + 5 * n for b in (14, 39) for n in range(5)]
            elif part.startswith("band ratios"):
                ids += [b + 2 + 5 * n for b in (14, 39) for n in range(5)]
            else:
                part = re.sub(r"^EQ (frequencies|gains|second gains) ", "", part)
                found = ids_of(part)
                if found is None:
                    fail("text ids %r" % part)
                ids += found
        # The longest matching form wins ("v·0.5 - 50" over "v·0.5").
        for key, rule in sorted(forms, key=lambda f: -len(f[0])):
            if key in what:
                break
        else:
            fail("value text %r" % what)
        for pid in ids:
            rows[pid].text = rule


# ---- names ------------------------------------------------------------------------------------------

def suffix_rules(text, rows):
    table = table_after(text, "| parameters | m = 0 |")
    rules = {}
    for cells in table:
        who = cells[0]
        if who == "all others":
            continue
        ratio = who.startswith("ratios ")
        who = who.replace("ratios ", "").replace(" except ratios", "")
        ids = ids_of(who)
        if ids is None:
            fail("suffix ids %r" % who)
        words = []
        for cell in cells[1:7]:
            if cell == "none":
                words.append("")
            elif cell == "R":
                words.append("R")
            elif re.fullmatch(r'(R \+ )?"[^"]*"', cell):
                words.append(("R" if cell.startswith("R") else "") + quoted(cell)[0])
            else:
                fail("suffix cell %r" % cell)
        for pid in ids:
            if ratio or (pid - 14) % 5 != 2 or not 14 <= pid <= 63:
                rules[pid] = words
    if "R is \" Steer\" while parameter 122" not in text or "left out altogether while parameter 113" not in text:
        fail("the ratio or link rule changed")
    return rules


def name_in(row, rules, ctx):
    m = ctx.get(2, 0)
    words = rules.get(row.id)
    if words is None or not 0 <= m <= 5:
        return row.name
    if 108 <= row.id <= 111 and ctx.get(113, 0):
        return row.name
    word = words[m]
    if word.startswith("R"):
        word = (" Steer" if ctx.get(122, 0) else " Ratio") + word[1:]
    return row.name + word


def short_in(row, ctx):
    m = ctx.get(2, 0)
    if row.id not in (108, 109) or not 0 <= m <= 5:
        return None
    if row.id == 108 and ctx.get(113, 0):
        return row.short
    left = m in (0, 2)
    return row.short + ((" L" if left else " A") if row.id == 108 else (" R" if left else " B"))


# ---- ranges and dependencies -------------------------------------------------------------------------

def order_rules(text):
    rules = re.findall(r"(minimum|maximum) of (\d+) = (max|min)\((?:static (?:minimum|maximum) )?(\d+), value of (\d+)\)", text)
    if len(rules) != 6:
        fail("%d crossover rules" % len(rules))
    return [(kind, int(pid), int(limit), int(other)) for kind, pid, _, limit, other in rules]


def dependencies(text):
    out = {}
    for cells in table_after(text, "| id | dependents in index order |"):
        if cells[0] == "any other":
            continue
        deps = [int(d) for d in re.sub(r"\(.*?\)", "", cells[1]).split(",")]
        for pid in ids_of(cells[0]):
            out[pid] = deps
    return out


def ctx_text(ctx):
    return ",".join("%d=%d" % kv for kv in sorted(ctx.items())) or "-"


def main():
    if len(sys.argv) != 2:
        fail("usage: malachite_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read())
    L = lists(text)
    rows = parse_rows(text, L)
    if len(rows) != 132:
        fail("%d rows" % len(rows))
    text_rules(text, rows, L)
    rules = suffix_rules(text, rows)
    out = []
    for pid in sorted(rows):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", r.discrete))
    for pid in [i for i in range(LAST_ID + 2) if i not in rows] + [-1]:
        out.append("N\t%d" % pid)
    order = order_rules(text)
    ordered = {pid for _, pid, _, _ in order}
    for pid in sorted(rows):
        r = rows[pid]
        if pid not in ordered:
            out.append("R\t-\t%d\t%d\t%d" % (pid, r.minimum, r.maximum))
            continue
        neighbours = sorted({o for _, p, _, o in order if p == pid})
        samples = (0, 5, 10, 19, 23, 30)
        for values in ([(a,) for a in samples] if len(neighbours) == 1 else [(a, b) for a in samples for b in samples]):
            ctx = dict(zip(neighbours, values))
            lo, hi = r.minimum, r.maximum
            for kind, p, limit, o in order:
                if p != pid:
                    continue
                if kind == "minimum":
                    lo = max(limit, ctx[o])
                else:
                    hi = min(limit, ctx[o])
            if lo > hi:
                continue   # neighbours crossed: the group's own choice
            out.append("R\t%s\t%d\t%d\t%d" % (ctx_text(ctx), pid, lo, hi))
    for pid in sorted(rows):
        r = rows[pid]
        contexts = [{}]
        if pid in (9, 10):
            contexts = [{11: a, 120: u} for a in (0, 5, 25, 46) for u in (0, 1, 2, 3)]
        elif r.text and r.text[0] == "T" and r.text[1].__name__ == "ratio":
            contexts = [{}, {122: 1}]
        span = r.maximum - r.minimum
        values = set(range(r.minimum, r.maximum + 1)) if span <= 60 else \
            {r.minimum, r.minimum + 1, (r.minimum + r.maximum) // 2, r.maximum - 1, r.maximum, 100, 241}
        values = {v for v in values if r.minimum <= v <= r.maximum}
        for ctx in contexts:
            for v in sorted(values):
                if r.text and r.text[0] == "K":
                    out.append("K\t%s\t%d\t%d\t%s\t%d" % (ctx_text(ctx), pid, v, r.text[1], r.text[2](v)))
                elif r.text:
                    out.append("T\t%s\t%d\t%d\t%s" % (ctx_text(ctx), pid, v, r.text[1](v, ctx)))
                elif r.names is not None:
                    out.append("T\t%s\t%d\t%d\t%s" % (ctx_text(ctx), pid, v, r.names[v]))
                else:
                    out.append("T\t%s\t%d\t%d\t%d" % (ctx_text(ctx), pid, v, v))
            if r.names is not None and not r.text:
                out.append("T\t%s\t%d\t%d\t%d" % (ctx_text(ctx), pid, len(r.names), len(r.names)))
                out.append("T\t%s\t%d\t%d\t%d" % (ctx_text(ctx), pid, -1, -1))
    for pid in sorted(rows):
        r = rows[pid]
        for m in range(7):
            for dxp in (0, 1):
                for link in (0, 1):
                    ctx = {2: m, 122: dxp, 113: link}
                    name = name_in(r, rules, ctx)
                    short = short_in(r, ctx)
                    if short is None:
                        short = r.short or name   # the framework's short name falls back to the name
                    out.append("M\t%s\t%d\t%s\t%s" % (ctx_text(ctx), pid, name, short))
    deps = dependencies(text)
    for pid in sorted(rows):
        out.append("D\t%d%s" % (pid, "".join("\t%d" % d for d in deps.get(pid, []))))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
