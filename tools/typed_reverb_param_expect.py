#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts, value lists, dependants, type records and fader
maps of the type-driven reverb editors (Halite, Howlite, Calcite), read from the markdown
description of those editors, for tests/algorithms/reverb to check the C++ groups and editors against:

    tools/typed_reverb_param_expect.py DESCRIPTION.md > tests/algorithms/reverb/typed_reverb_param_groups.expected

Each editor's section is found by its heading; its parameter table, value/label pairs, selectability
or type table, value texts and fader map are parsed by the forms below, and a form the script does
not know stops it (exit 1) rather than being skipped. Howlite is Halite's rows with its own table of
the rows that differ. Output lines, tab-separated; a context is "-" or "ID=VALUE,..." (the group's
current values; the rest read 0):

    # ...                              a comment (the first line names this script)
    G type group name                  the group the following lines are about
    P id name short discrete           a row ("-" for no short name)
    U id unit                          the row's unit ("-" for none)
    N id                               an id without a row
    R context id minimum maximum       the range under the context
    T context id value text            the value text under the context
    K context id value freq step       the text is FormatFreq(step) (the framework's frequency steps)
    D id dependant ...                 the range dependants of id, in order (none: just the id)
    L id count                         GetValueCount
    I id value index                   ValueToIndex
    X id index value                   IndexToValue
    A type early-level mod-type speed depth   1 where the Calcite field is enabled under that Reverb
                                       Type (a type without a record disables none)
    Q type page id id id id id id      Calcite's fader lookup under that Reverb Type (-1: unassigned); on
                                       page 0 the device's defaults are STAND_IN_DEFAULTS
    C count                            the editor's fader page count, page 0 included
    F page id id id id id id           the parameters of fader page `page` (-1: none)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import algo_param_expect as base  # noqa: E402  (the shared parsing helpers)

TYPE = 1            # a frame's engine 1 and the Finch unit's reverb both use preset type 1
HALITE, HOWLITE = 1, 2
CALCITE_FINCH = 6
MINUS = "\u2212"
# The fader defaults (page 0) that the test's Finch stand-in gives Calcite: the test's own choice,
# every field that a type can take away among them.
STAND_IN_DEFAULTS = [10, 7, 8, 9, 11, 12]


def number(text):
    return int(text.replace(MINUS, "-"))


def range_cell(cell):
    m = re.match(r"([-\u2212]?\d+)\.\.([-\u2212]?\d+)", cell)
    if not m:
        base.fail("range %r" % cell)
    return number(m.group(1)), number(m.group(2))


def optional_quoted(cell):
    if cell in ("\u2013", "-", ""):
        return None
    q = base.quoted(cell)
    if len(q) != 1:
        base.fail("cell %r" % cell)
    return q[0]


# ---- texts, from the description's words ---------------------------------------------------------

def decay(v):
    return "%.2f s" % (v / 100) if v < 100 else "%.1f s" % ((v - 100) / 10 + 1)


def offset(v):
    return "Default" if v == 0 else "%d" % v


def balance(v):
    if v == 0:
        return "Center"
    side = "R" if v < 0 else "L"
    if -29 <= v <= -1:
        return "%.1f dB %s" % (v / 10, side)
    if 1 <= v <= 29:
        return "%.1f dB %s" % (-v / 10, side)
    return "%d dB %s" % (-abs(v + 27) if v < 0 else -abs(v - 27), side)


class Row(base.Row):
    def __init__(self, pid, name, short):
        super().__init__(pid, name, short)
        self.pairs = None       # [(value, label)] in list order
        self.freq = False
        self.special = None     # the fixed text, for Early Size, Early Pos and the width at id 50

    def text(self, v):
        if self.pairs is not None:
            return dict(reversed(self.pairs)).get(v, "")
        return super().text(v)


def value_text(row, cell, pairs):
    m = re.fullmatch(r'default: "%d %s"', cell)
    if m:
        if not row.unit:
            base.fail("%s: a unit text without a unit" % row.name)
        return
    simple = {"gain text": base.gain_db, "gain text of the value": base.gain_db, "decay text": decay,
              "offset text": offset, "balance text": balance}
    if cell in simple:
        row.format = simple[cell]
        return
    if cell == "frequency text":
        row.freq = True
        return
    m = re.fullmatch(r'"([^"]*)" of value (\u00d7|/) ([\d.]+)', cell)
    if m:
        fmt, k = m.group(1), float(m.group(3))
        row.format = (lambda v: fmt % (v * k)) if m.group(2) == "\u00d7" else (lambda v: fmt % (v / k))
        return
    for key in pairs:
        if cell.startswith(key):
            row.pairs = pairs[key]
            return
    q = base.quoted(cell)
    if not q:
        base.fail("value text %r" % cell)
    if re.search(r', or "<[^"]*>"$', cell):
        row.special = q.pop()
    row.names = q
    if len(row.names) <= row.maximum:
        base.fail("%s: the names end before %d" % (row.name, row.maximum))


def parse_rows(text, marker, pairs, has_short):
    rows = {}
    for cells in base.table_after(text, marker):
        if has_short:
            pid, name, short, unit, rng, vt, disc = cells
        else:
            (pid, name, unit, rng, vt, disc), short = cells, "\u2013"
        row = Row(int(pid), base.quoted(name)[0], optional_quoted(short))
        row.unit = optional_quoted(unit)
        row.minimum, row.maximum = range_cell(rng)
        value_text(row, vt, pairs)
        row.discrete = base.discrete_cell(disc)
        rows[row.id] = row
    return rows


def halite_pairs(text):
    m = re.search(r"- Early Type \((\d+) pairs, values (\d+) to (\d+) in order\): (.*)", text)
    if not m:
        base.fail("no Early Type pairs")
    names = base.quoted(m.group(4))
    first, last = int(m.group(2)), int(m.group(3))
    if len(names) != int(m.group(1)) or last - first + 1 != len(names):
        base.fail("Early Type pairs")
    early = list(zip(range(first, last + 1), names))
    m = re.search(r"- Rev\. Type \((\d+) pairs\): (.*)", text)
    if not m:
        base.fail("no Rev. Type pairs")
    rev = [(int(v), t) for v, t in re.findall(r'(\d+) "([^"]*)"', m.group(2))]
    if len(rev) != int(m.group(1)):
        base.fail("Rev. Type pairs")
    return early, rev


def selectability(text, early):
    names = [n for _, n in early]
    size, pos = {}, {}
    for cells in base.table_after(text, "| Early Type | size selectable |"):
        for name in [n.strip() for n in cells[0].split(",")]:
            if name not in names or name in size:
                base.fail("selectability of %r" % name)
            size[name], pos[name] = base.discrete_cell(cells[1]), base.discrete_cell(cells[2])
    if set(size) != set(names):
        base.fail("selectability misses %s" % sorted(set(names) - set(size)))
    return {v: size[n] for v, n in early}, {v: pos[n] for v, n in early}


def unlisted_ranges(text):
    m = re.search(r"holds pairs for the ids without a row \(([^)]*)\)", text)
    if not m:
        base.fail("no ranges of the ids without a row")
    out = {}
    for ids, lo, hi in re.findall(r"(\d+(?: to \d+)?): (\d+)\.\.(\d+)", m.group(1)):
        a, _, b = ids.partition(" to ")
        for pid in range(int(a), int(b or a) + 1):
            out[pid] = (int(lo), int(hi))
    return out


def fader_table(text):
    m = re.search(r"the fader page count is (\d+)", text)
    if not m:
        base.fail("no fader page count")
    count = int(m.group(1))
    pages = [(int(c[0]), [number(x.split()[0]) for x in c[1:]]) for c in base.table_after(text, "| fader page |")]
    if [p for p, _ in pages] != list(range(1, count)) or any(len(ids) != 6 for _, ids in pages):
        base.fail("fader map does not give pages 1..%d of six faders" % (count - 1))
    return count, pages


def sample_values(row):
    lo, hi = row.minimum, row.maximum
    if row.format in (decay, balance) or row.freq or hi - lo <= 60:
        return list(range(lo, hi + 1))
    values = {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
    if row.format is base.gain_db:
        values |= {v for v in (-100, -99, -81, -80, -79, -1, 0) if lo <= v <= hi}
    return sorted(values)


def row_lines(name, group, rows, entries, unlisted, out):
    """P, U, N, R and the context-free T/K lines of one group."""
    out.append("G\t%d\t%d\t%s" % (TYPE, group, name))
    for pid in sorted(rows):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", r.discrete))
        out.append("U\t%d\t%s" % (pid, r.unit or "-"))
    for pid in sorted(unlisted) + [entries, -1]:
        out.append("N\t%d" % pid)
    for pid in sorted(unlisted):
        out.append("R\t-\t%d\t%d\t%d" % (pid, unlisted[pid][0], unlisted[pid][1]))


def text_lines(rows, skip, out, ctx="-"):
    for pid in sorted(rows):
        r = rows[pid]
        if pid in skip:
            continue
        for v in sample_values(r):
            if r.freq:
                out.append("K\t%s\t%d\t%d\tfreq\t%d" % (ctx, pid, v, v))
            else:
                out.append("T\t%s\t%d\t%d\t%s" % (ctx, pid, v, r.text(v)))
        if r.names is not None and r.pairs is None:
            out.append("T\t%s\t%d\t%d\t%d" % (ctx, pid, len(r.names), len(r.names)))   # past the names


def halite_like(name, group, rows, entries, unlisted, early, rev, size, pos, out):
    """Every line of Halite or Howlite."""
    row_lines(name, group, rows, entries, unlisted, out)
    special = {pid for pid, r in rows.items() if r.special}
    for pid in sorted(rows):
        out.append("R\t-\t%d\t%d\t%d" % (pid, rows[pid].minimum, rows[pid].maximum))
    text_lines(rows, special, out)
    # The frequency texts the description names.
    for pid, r in sorted(rows.items()):
        if r.freq:
            for v, t in ((0, "20.00 Hz"), (80, "200.0 Hz"), (112, "500.0 Hz"), (160, "2.00 kHz"), (240, "20.0 kHz")):
                if r.minimum <= v <= r.maximum:
                    out.append("T\t-\t%d\t%d\t%s" % (pid, v, t))
    early_id, rev_id = [pid for pid, r in rows.items() if r.pairs is not None]
    size_id = next(pid for pid, r in rows.items() if r.special == "<Fixed Size>")
    pos_id = next(pid for pid, r in rows.items() if r.special == "<Fixed Pos>")
    wide_id = next(pid for pid, r in rows.items() if r.special == "<Xtra Wide>")
    # Early Size and Early Pos under every Early Type, and under values that no pair holds.
    strays = [early[0][0] - 1, early[-1][0] + 1, 0, -1, 5, 1000]
    for ev in [v for v, _ in early] + strays:
        for pid, table in ((size_id, size), (pos_id, pos)):
            r = rows[pid]
            for v in range(r.minimum, r.maximum + 1):
                fixed = table.get(ev, 1) == 0
                out.append("T\t%d=%d\t%d\t%d\t%s" % (early_id, ev, pid, v, r.special if fixed else r.text(v)))
    for tv in [v for v, _ in rev] + [-1, 6]:
        r = rows[wide_id]
        for v in range(r.minimum, r.maximum + 1):
            out.append("T\t%d=%d\t%d\t%d\t%s" % (rev_id, tv, wide_id, v, r.special if tv > 3 else r.text(v)))
    # Lists: counts, positions and values.
    for pid, pairs in ((early_id, early), (rev_id, rev)):
        out.append("L\t%d\t%d" % (pid, len(pairs)))
        for k, (v, _) in enumerate(pairs):
            out.append("I\t%d\t%d\t%d" % (pid, v, k))
            out.append("X\t%d\t%d\t%d" % (pid, k, v))
        held = {v for v, _ in pairs}
        for v in (-1, 54, 6, 1000):
            if v not in held:
                out.append("I\t%d\t%d\t%d" % (pid, v, v))   # no pair: the value itself
        for k in (len(pairs), len(pairs) + 1, -1):
            out.append("X\t%d\t%d\t0" % (pid, k))
    for pid in sorted(rows):
        if pid not in (early_id, rev_id):
            out.append("L\t%d\t-1" % pid)
    out.append("D\t%d\t%d\t%d" % (early_id, size_id, pos_id))
    out.append("D\t%d\t%d" % (rev_id, wide_id))
    for pid in sorted(rows):
        if pid not in (early_id, rev_id):
            out.append("D\t%d" % pid)


def halite(markdown, out):
    text = base.section(markdown, "Halite editor")
    early, rev = halite_pairs(text)
    pairs = {"early pattern names": early, "reverb type names": rev}
    rows = parse_rows(text, "| id | name | unit |", pairs, False)
    m = re.search(r"a table of (\d+) `Param` entries indexed by id \(ids 0 to (\d+)\)", text)
    if not m or int(m.group(2)) != int(m.group(1)) - 1:
        base.fail("Halite: the entry count")
    entries = int(m.group(1))
    unlisted = unlisted_ranges(text)
    if set(unlisted) & set(rows) or set(unlisted) | set(rows) != set(range(entries)):
        base.fail("Halite: the ids without a row")
    size, pos = selectability(text, early)
    halite_like("Halite", HALITE, rows, entries, unlisted, early, rev, size, pos, out)
    out += base.fader_lines(*fader_table(text))
    return rows, entries, unlisted, early, rev, size, pos


def howlite(markdown, halite_parts, out):
    rows_h, entries, unlisted_h, early, rev, size, pos = halite_parts
    text = base.section(markdown, "Howlite editor")
    m = re.search(r"all other rows, ids ([^)]*?), are Halite's", text)
    if not m:
        base.fail("Howlite: no list of Halite's rows")
    kept = set()
    for a, b in re.findall(r"(\d+)(?: to (\d+))?", m.group(1)):
        kept |= set(range(int(a), int(b or a) + 1))
    # "4 to 27" spans 18, which has no row in either group.
    kept &= set(rows_h)
    pairs = {"reverb type names (the six Halite pairs)": rev}
    own = parse_rows(text, "| id | name | unit |", pairs, False)
    if own.keys() & kept or own.keys() | kept != (own.keys() | kept):
        base.fail("Howlite: a row both kept and own")
    rows = {pid: rows_h[pid] for pid in kept}
    rows.update(own)
    m = re.search(r"`ParamGroupHowlite` \(base `ParamGroupBase`\): (\d+) rows", text)
    if not m or int(m.group(1)) != len(rows):
        base.fail("Howlite: %d rows" % len(rows))
    unlisted = {pid: r for pid, r in unlisted_h.items() if pid not in rows}
    halite_like("Howlite", HOWLITE, rows, entries, unlisted, early, rev, size, pos, out)
    out += base.fader_lines(*fader_table(text))


def calcite(markdown, out):
    text = base.section(markdown, "Calcite editor")
    names = base.list_after(text, r"- Reverb Type names \(index = value\)")
    rows = parse_rows(text, "| id | name | second name |", {"type names below": [(i, n) for i, n in enumerate(names)]},
                      True)
    types = []
    for cells in base.table_after(text, "| type | Decay | Pre Delay |"):
        t, tname = cells[0].split(" ", 1)
        if int(t) != len(types) or names[int(t)] != tname:
            base.fail("type %r" % cells[0])
        types.append({"decay": range_cell(cells[1]), "pre": range_cell(cells[2]), "mod": range_cell(cells[3]),
                      "early": base.discrete_cell(cells[4]), "speed": base.discrete_cell(cells[5]),
                      "depth": base.discrete_cell(cells[6])})
    if len(types) != 14:
        base.fail("%d types" % len(types))
    by_type = {0: "decay", 1: "pre", 7: "mod"}
    m = re.search(r"it gives \(the group's parameter group, (\d+)\), \(\u2026, (\d+)\) and \(\u2026, (\d+)\)", text)
    if not m:
        base.fail("Calcite: no dependants of the Reverb Type")
    dependants = [int(g) for g in m.groups()]
    if set(dependants) != set(by_type):
        base.fail("Calcite: dependants %s" % dependants)
    type_id = next(pid for pid, r in rows.items() if r.name == "Reverb Type")
    # The type names read as the row's value names.
    rows[type_id].names, rows[type_id].pairs = names, None

    out.append("G\t%d\t%d\tCalcite" % (TYPE, CALCITE_FINCH))
    for pid in sorted(rows):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", r.discrete))
        out.append("U\t%d\t%s" % (pid, r.unit or "-"))
    for pid in (len(rows), len(rows) + 1, -1):
        out.append("N\t%d" % pid)
    # Ranges under every type, and under types without a record (the static ranges).
    for t in list(range(-1, 16)) + [1000]:
        ctx = "%d=%d" % (type_id, t)
        for pid in sorted(rows):
            lo, hi = rows[pid].minimum, rows[pid].maximum
            if pid in by_type and 0 <= t < 14:
                lo, hi = types[t][by_type[pid]]
            out.append("R\t%s\t%d\t%d\t%d" % (ctx, pid, lo, hi))
    text_lines(rows, set(), out)
    for v, t in ((20, "0.20 s"), (99, "0.99 s"), (100, "1.0 s"), (150, "6.0 s"), (290, "20.0 s")):
        out.append("T\t-\t0\t%d\t%s" % (v, t))
    out.append("D\t%d\t%s" % (type_id, "\t".join(str(d) for d in dependants)))
    for pid in sorted(rows):
        if pid != type_id:
            out.append("D\t%d" % pid)
    # Availability and the fader check, each type and a few without a record.
    count, pages = calcite_faders(text)
    for t in list(range(-1, 16)) + [1000]:
        rec = types[t] if 0 <= t < 14 else None
        avail = {10: rec["early"], 7: int(rec["mod"][0] != rec["mod"][1]), 8: rec["speed"],
                 9: rec["depth"]} if rec else {10: 1, 7: 1, 8: 1, 9: 1}
        out.append("A\t%d\t%d\t%d\t%d\t%d" % (t, avail[10], avail[7], avail[8], avail[9]))
        for page, ids in [(0, STAND_IN_DEFAULTS)] + pages + [(3, [-1] * 6)]:
            checked = [i if (i < 0 or t <= 0 or avail.get(i, 1)) else -1 for i in ids]
            out.append("Q\t%d\t%d\t%s" % (t, page, "\t".join(str(i) for i in checked)))
    out += base.fader_lines(count, pages)


def calcite_faders(text):
    m = re.search(r"the fader page count is (\d+)", text)
    if not m:
        base.fail("Calcite: no fader page count")
    count = int(m.group(1))
    m = re.search(r"Fader map \(`CalciteFaderMap`[^)]*\): page 1: (.*?); page 2: six unassigned faders\.", text)
    if not m:
        base.fail("Calcite: no fader map")
    first = [int(i) for i in re.findall(r"\((\d+)\)", m.group(1))]
    if "then four unassigned faders" not in m.group(1) or len(first) != 2:
        base.fail("Calcite: fader page 1 %r" % m.group(1))
    pages = [(1, first + [-1] * 4), (2, [-1] * 6)]
    if count != len(pages) + 1:
        base.fail("Calcite: the page count")
    return count, pages


def main():
    if len(sys.argv) != 2:
        base.fail("usage: typed_reverb_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    out = ["# written by tools/typed_reverb_param_expect.py from the editors' description; do not edit"]
    parts = halite(markdown, out)
    howlite(markdown, parts, out)
    calcite(markdown, out)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
