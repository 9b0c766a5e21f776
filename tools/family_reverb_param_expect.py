#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts, dependants and fader maps of the reverbs
whose parameters differ by device family (Serpentine, Realgar, Quartz, Talc), on a frame and on
the Finch unit, read from the markdown description of those editors, for tests/algorithms/reverb:

    tools/family_reverb_param_expect.py DESCRIPTION.md > tests/algorithms/reverb/family_reverb_param_groups.expected

Each editor's section is found by its heading; its parameter table, value lists, family names and
fader map are parsed by the forms below, and a form the script does not know stops it (exit 1)
rather than being skipped. Output lines, tab-separated; a context is "-" or "ID=VALUE,..." (the
group's current values; the rest read 0):

    # ...                            a comment (the first line names this script)
    G type group name family         the group the following lines are about, as `family` (frame
                                     or finch, device type 2 or 10) builds and asks it
    P id name short discrete         a row ("-" for no short name)
    U id unit                        the row's unit ("-" for none)
    N id                             an id without a row
    M context id name short          the names the family's device is answered
    R context id minimum maximum     the range under the context
    T context id value text          the value text under the context
    K context id value freq step     the text is FormatFreq(step)
    D id dependant ...               the range dependants of id, in order (none: just the id)
    C count                          the editor's fader page count, page 0 included
    F page id id id id id id         the parameters of fader page `page` (-1: none)
    E enable page id id id id id id  Quartz's faders of `page` under Enable (-1: none)

Values of a level below the Finch unit's -100 read as the number there: its gain steps give them
no text.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import algo_param_expect as base  # noqa: E402  (the shared parsing helpers)
from typed_reverb_param_expect import decay, number, optional_quoted as quoted_or_none  # noqa: E402

TYPE = 1            # a frame's engine 1 and the Finch unit's engine both use preset type 1
FRAME, FINCH = "frame", "finch"
MINUS = "\u2212"
TIMES = "\u00d7"


def ranges(cell):
    """(minimum, maximum, Finch minimum or None) of a range cell."""
    m = re.match(r"([-\u2212]?\d+)\.\.([-\u2212]?\d+)", cell)
    if not m:
        base.fail("range %r" % cell)
    finch = re.search(r"\(Finch ([-\u2212]?\d+)\.\.", cell)
    return number(m.group(1)), number(m.group(2)), number(finch.group(1)) if finch else None


# ---- texts, from the description's words ---------------------------------------------------------

def level_db(v):
    if v == -720:
        return "Off"
    return "%.1f dB" % ((v + 600) * 0.5 - 60 if v < -600 else v / 10)


def finch_level(v):
    return "%d" % v if v < -100 else base.gain_db(v)


class Row(base.Row):
    def __init__(self, pid, name, short=None):
        super().__init__(pid, name, short)
        self.freq = False
        self.level = False          # the level text, which differs by family
        self.finch_min = None
        self.finch_name = None
        self.finch_short = None

    def text_on(self, family, v):
        if self.level:
            return (level_db if family == FRAME else finch_level)(v)
        return self.text(v)


def scaled(cell):
    """A '"FORMAT" of value × k' or '/ k' cell as a function, else None."""
    m = re.fullmatch(r'"([^"]*)" of value (\u00d7|/) ([\d.]+)', cell)
    if not m:
        return None
    fmt, k = m.group(1), float(m.group(3))
    return (lambda v: fmt % (v * k)) if m.group(2) == TIMES else (lambda v: fmt % (v / k))


def value_text(row, cell, lists):
    cell = cell.replace(MINUS, "-")
    f = scaled(cell)
    if f:
        row.format = f
        return
    if cell in ('"%d %s" with the unit',):
        if not row.unit:
            base.fail("%s: a unit text without a unit" % row.name)
        return
    if cell == '"%d"':
        return
    if cell == '"%d ms"':
        row.format = lambda v: "%d ms" % v
        return
    simple = {"gain text": base.gain_db, "decay text": decay}
    if cell in simple:
        row.format = simple[cell]
        return
    if cell == "frequency text":
        row.freq = True
        return
    if cell == "level text":
        row.level = True
        return
    if cell == '"Default" for 0, else "%d"':
        row.format = lambda v: "Default" if v == 0 else "%d" % v
        return
    if cell.startswith('x = value'):
        if not re.fullmatch(r'x = value \u00d7 100 / 30 \(floating point\); "0" when x is 0, else "%\+\.0f" of x',
                            cell.replace("-", MINUS).replace(MINUS, "-").replace("x = value \u00d7", "x = value \u00d7")):
            base.fail("shade text %r" % cell)
        row.format = lambda v: "0" if v * 100 / 30 == 0 else "%+.0f" % (v * 100 / 30)
        return
    if cell.startswith('"Center" for 0'):
        if '"L %0.2f" of -value / 63' not in cell or '"R %0.2f" of value / 63' not in cell:
            base.fail("position text %r" % cell)
        row.format = lambda v: "Center" if v == 0 else ("L %0.2f" % (-v / 63) if v < 0 else "R %0.2f" % (v / 63))
        return
    m = re.fullmatch(r'"([^"]*)" at (\d+), else "([^"]*)" of value / (\d+)', cell)
    if m:
        top, at, fmt, k = m.group(1), int(m.group(2)), m.group(3), float(m.group(4))
        row.format = lambda v: top if v == at else fmt % (v / k)
        return
    for key, names in lists.items():
        if cell == key:
            row.names = names
            break
    else:
        q = base.quoted(cell)
        if not q or re.sub(r'"[^"]*"', "", cell).strip(", ") != "":
            base.fail("value text %r" % cell)
        row.names = q
    if len(row.names) != row.maximum + 1:
        base.fail("%s: %d names for 0..%d" % (row.name, len(row.names), row.maximum))


# ---- the four editors ------------------------------------------------------------------------------

def serpentine(text):
    rows = {}
    for pid, name, rng, vt, disc in base.table_after(text, "| id | name | min..max |"):
        row = Row(int(pid), quoted_or_none(name))
        row.minimum, row.maximum, _ = ranges(rng)
        value_text(row, vt, {})
        row.discrete = base.discrete_cell(disc)
        rows[row.id] = row
    if "id 8 holds 0..1" not in text:
        base.fail("Serpentine's id 8")
    return rows, {8: (0, 1)}


def realgar(text):
    lists = {}
    for key, pattern in (("style list", r"- style list"), ("twist list", r"- twist list")):
        lists[key] = base.list_after(text, pattern)
    rows = {}
    for pid, name, short, unit, rng, vt, disc in base.table_after(text, "| id | name | second name |"):
        row = Row(int(pid), quoted_or_none(name), quoted_or_none(short))
        row.unit = quoted_or_none(unit)
        row.minimum, row.maximum, row.finch_min = ranges(rng)
        value_text(row, vt, lists)
        row.discrete = base.discrete_cell(disc)
        rows[row.id] = row
    return rows, {}


def quartz(text):
    rows = {}
    for pid_cell, name_cell, unit, rng, vt in base.table_after(text, "| id | name (name on the Finch unit) |"):
        ids = [int(i) for i in pid_cell.split(",")]
        if name_cell.startswith("no name"):
            names = [("", None)]
        else:
            q = base.quoted(re.sub(r"\((simple|advanced|the advanced switch)\)", "", name_cell))
            if len(ids) > 1:
                names = [(n, None) for n in q]
            else:
                names = [(q[0], q[1] if len(q) > 1 else None)]
        if len(names) != len(ids):
            base.fail("names of %r" % pid_cell)
        for pid, (name, finch_name) in zip(ids, names):
            row = Row(pid, name)
            row.finch_name = finch_name
            row.unit = quoted_or_none(unit)
            row.minimum, row.maximum, row.finch_min = ranges(rng)
            value_text(row, vt, {})
            rows[pid] = row
    if "every row's discrete flag is 0, lists included" not in text:
        base.fail("Quartz's discrete flags")
    return rows, {}


def talc(text):
    per = {}
    for k, name, unit, rng, vt, disc in base.table_after(text, "| k | name | unit |"):
        row = Row(int(k), quoted_or_none(name))
        row.unit = quoted_or_none(unit)
        row.minimum, row.maximum, row.finch_min = ranges(rng)
        if row.finch_min is not None and "for reverbs 1 and 2" not in rng:
            base.fail("Talc's Finch range %r" % rng)
        value_text(row, vt, {})
        row.discrete = base.discrete_cell(disc)
        per[row.id] = row
    if len(per) != 20:
        base.fail("Talc has %d rows per reverb" % len(per))
    if 'except k = 4, whose second name ends in "Diffuse"' not in text:
        base.fail("Talc's second names")
    m = re.search(r'answers "([^"]+)" for 2 and 22 and "([^"]+)" for 18 and 38', text)
    shorts = dict((int(i), s) for s, i in re.findall(r'"(Rev\.\d [^"]+)" \((\d+)\)', text))
    if not m or sorted(shorts) != [2, 18, 22, 38]:
        base.fail("Talc's Finch names")
    rows = {}
    for r in range(1, 5):
        for k, p in per.items():
            pid = 20 * (r - 1) + k
            row = Row(pid, p.name, "Rev.%d %s" % (r, "Diffuse" if k == 4 else p.name))
            for attr in ("unit", "minimum", "maximum", "names", "format", "discrete", "freq", "level"):
                setattr(row, attr, getattr(p, attr))
            if r <= 2:
                row.finch_min = p.finch_min
            if pid in shorts:
                row.finch_name = m.group(1) if k == 2 else m.group(2)
                row.finch_short = shorts[pid]
            rows[pid] = row
    if "Id 80, the link mode: empty name and empty second name, no unit, range 0..3, text \"%d\"" not in text:
        base.fail("Talc's link mode")
    link = Row(80, "")
    link.maximum = 3
    rows[80] = link
    return rows, {}


EDITORS = [
    # (heading, name, frame algorithm or None, Finch id, parser)
    ("Serpentine editor", "Serpentine", None, 9, serpentine),
    ("Realgar editor", "Realgar", 31, 8, realgar),
    ("Quartz editor", "Quartz", 33, 7, quartz),
    ("Talc editor", "Talc", 36, 3, talc),
]


def check_ids(text, heading, rows):
    """The Part's count of entries and the rows' highest id agree."""
    m = re.search(r"a table of (\d+) `Param` entries", text)
    if not m:
        base.fail("%s: no entry count" % heading)
    if max(rows) >= int(m.group(1)):
        base.fail("%s: id %d past %s entries" % (heading, max(rows), m.group(1)))
    return int(m.group(1))


def sample(row):
    lo, hi = row.minimum, row.maximum
    if hi - lo <= 60 or row.freq:
        return list(range(lo, hi + 1))
    values = {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
    values |= {v for v in (-720, -719, -601, -600, -101, -100, -99, -81, -80, -79, -1, 0, 99, 100, 101)
               if lo <= v <= hi}
    return sorted(values)


def group_lines(name, group, family, rows, entries, unlisted, out):
    out.append("G\t%d\t%d\t%s\t%s" % (TYPE, group, name, family))
    finch = family == FINCH
    for pid in sorted(rows):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", r.discrete))
        out.append("U\t%d\t%s" % (pid, r.unit or "-"))
        shown = r.finch_name if finch and r.finch_name else r.name
        short = (r.finch_short if finch and r.finch_short else None) or r.short or shown
        if shown:
            out.append("M\t-\t%d\t%s\t%s" % (pid, shown, short))
        lo = r.finch_min if finch and r.finch_min is not None else r.minimum
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, r.maximum))
        for v in sample(r):
            if r.freq:
                out.append("K\t-\t%d\t%d\tfreq\t%d" % (pid, v, v))
            else:
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, r.text_on(family, v)))
    for pid in [i for i in range(entries) if i not in rows] + [entries, -1]:
        out.append("N\t%d" % pid)
    for pid, (lo, hi) in sorted(unlisted.items()):
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))


def realgar_envelope(text, out):
    """Each envelope part's maximum under the other two, and the dependants without empty entries."""
    if "Attack (5): 500 − Hold − Release; Hold (6): 500 − Attack − Release; Release (7): 500 − Attack − Hold" \
            not in text:
        base.fail("Realgar's envelope rule")
    minimum = {5: 0, 6: 10, 7: 0}
    for a, h, r in ((0, 100, 150), (0, 10, 0), (250, 100, 150), (0, 0, 0), (300, 300, 0), (490, 10, 0),
                    (100, 200, 300)):
        ctx = "5=%d,6=%d,7=%d" % (a, h, r)
        values = {5: a, 6: h, 7: r}
        for pid in (5, 6, 7):
            rest = 500 - sum(v for k, v in values.items() if k != pid)
            # A total the device already exceeds leaves the part an inverted range.
            out.append("R\t%s\t%d\t%d\t%d" % (ctx, pid, minimum[pid], min(500, rest)))
    for pid in (5, 6, 7):
        out.append("D\t%d\t%s" % (pid, "\t".join(str(o) for o in (5, 6, 7) if o != pid)))
    for pid in list(range(0, 5)) + list(range(8, 15)):
        out.append("D\t%d" % pid)


def faders(text):
    m = re.search(r"[Ff]ader page count (\d+)", text)
    if not m:
        base.fail("no fader page count")
    count = int(m.group(1))
    pages = []
    for cells in base.table_after(text, "| fader page |"):
        page = cells[0]
        ids = [c.split()[0].replace(MINUS, "-") for c in cells[1:]]
        pages.append((page, ids))
    return count, pages


def fader_lines(text, out, reverbs=4):
    """With fewer reverbs (the Finch unit's two), the fader pages of the others are not offered."""
    count, pages = faders(text)
    out.append("C\t%d" % (count if reverbs == 4 else 1 + 4 * reverbs))
    if pages and pages[0][0].startswith("4r"):
        # One row per reverb r with b = 20 × (r − 1).
        for r in range(1, reverbs + 1):
            b = 20 * (r - 1)
            for page, ids in pages:
                m = re.fullmatch(r"4r(?: \u2212 (\d))?", page)
                if not m:
                    base.fail("fader page %r" % page)
                n = 4 * r - int(m.group(1) or 0)
                out.append("F\t%d\t%s" % (n, "\t".join(str(b + int(i[2:])) if i.startswith("b+") else i for i in ids)))
        return
    for page, ids in pages:
        out.append("F\t%s\t%s" % (page, "\t".join(ids)))


def quartz_faders(text, out):
    """Fader pages 1 and 2 under Enable 0 and 1: the simple set's twins, Modulation off the faders."""
    if "Ids 7 to 10: when Enable is not 0, add 4" not in text or "Id 15 (Modulation): when Enable is 0" not in text:
        base.fail("Quartz's fader rule")
    _, pages = faders(text)
    for enable in (0, 1):
        for page, ids in pages:
            moved = []
            for i in (int(x) for x in ids):
                if 7 <= i <= 10 and enable:
                    i += 4
                elif 11 <= i <= 14 and not enable:
                    i -= 4
                moved.append(i)
            out.append("E\t%d\t%s\t%s" % (enable, page, "\t".join(str(i) for i in moved)))


def main():
    if len(sys.argv) != 2:
        base.fail("usage: family_reverb_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    out = ["# written by tools/family_reverb_param_expect.py from the editors' description; do not edit"]
    for heading, name, frame, finch, parse in EDITORS:
        text = base.section(markdown, heading)
        rows, unlisted = parse(text)
        entries = check_ids(text, heading, rows)
        for family, group in ((FRAME, frame), (FINCH, finch)):
            if group is None:
                continue
            group_lines(name, group, family, rows, entries, unlisted, out)
            if name == "Realgar":
                realgar_envelope(text, out)
            if name == "Talc" and family == FINCH:
                if "on the Finch unit the editor shows only reverbs 1 and 2" not in text:
                    base.fail("Talc's reverbs on the Finch unit")
                fader_lines(text, out, 2)
            else:
                fader_lines(text, out)
            if name == "Quartz":
                quartz_faders(text, out)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
