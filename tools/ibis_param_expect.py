#!/usr/bin/python3
"""Writes the expected rows, ranges, range warnings, value texts and dependants of the Ibis's
global system group and its router group, read from the markdown description of the Ibis's system
and router parameter groups, for tests/units/ibis to check the C++ tables against:

    tools/ibis_param_expect.py DESCRIPTION.md > tests/units/ibis/ibis_groups.expected

Lines (tab-separated):
    G  system|router            the group the lines after it check
    P  ID NAME DISCRETE         a row
    N  ID                       an id the group does not hold
    R  CONTEXT ID MIN MAX       the range in a context ("-" for none)
    W  ID WARNS                 1 when asking the range warns (a row without a declared range)
    T  CONTEXT ID VALUE TEXT    a value's text
    D  ID INDEX DEPENDANT|-     the dependants in order, "-" after the last
The rows and plain texts come from the tables; the rule texts are the sentences' own cases, each
applied only while its sentence still reads as this script knows it (a changed sentence: exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from heron_param_expect import require
from plover_param_expect import ids_cell

HEADING = "Ibis system and router parameter groups"
INT_MAX = 2147483647


def names_of(cell, ids):
    n = len(ids)
    if cell.startswith("(no name"):
        return [""] * n, None
    unit = None
    m = re.fullmatch(r'(.*) \(unit "([^"]*)"\)', cell)
    if m:
        cell, unit = m.group(1), m.group(2)
    cell = re.sub(r" \(as Plover\)$", "", cell)
    q = quoted(cell)
    if len(q) == n:
        return q, unit
    if len(q) == 1:
        return q * n, unit
    a = re.fullmatch(r'"(.*?)(\d+)/(\d+)" \.\. "(.*?)(\d+)/(\d+)"', cell)
    if a:   # "AES 1/2" .. "AES 15/16": pairs counted up
        first = int(a.group(2))
        return ["%s%d/%d" % (a.group(1), first + 2 * i, first + 2 * i + 1) for i in range(n)], unit
    a = re.fullmatch(r'"GPI 1 Lo Threshold" \.\. "GPI 4 Hi Threshold"', cell)
    if a and n == 8:
        return ["GPI %d %s Threshold" % (i % 4 + 1, "Lo" if i < 4 else "Hi") for i in range(n)], unit
    a = re.fullmatch(r'"(.*?)(\d+)(.*)" \.\. "(.*?)(\d+)(.*)"', cell)
    if a and a.group(1) == a.group(4) and a.group(3) == a.group(6):
        return ["%s%d%s" % (a.group(1), int(a.group(2)) + i, a.group(3)) for i in range(n)], unit
    fail("names %r" % cell)


def ranges_of(cell, n):
    """[(minimum, maximum, declared, [(context, minimum, maximum)])] per id."""
    parts = cell.split(", ")
    if n > 1 and len(parts) == n:
        return [ranges_of(p, 1)[0] for p in parts]
    if cell == "none":
        return [(0, 0, False, [])] * n
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)(?:, (\d+)\.\.(\d+) while (\d+) is set)?", cell)
    if not m:
        fail("range %r" % cell)
    extra = [("o/%s=1" % m.group(5), int(m.group(3)), int(m.group(4)))] if m.group(3) else []
    return [(int(m.group(1)), int(m.group(2)), True, extra)] * n


def texts_of(cell):
    """(value -> text, or None) of a texts cell; rules give none here."""
    cell = re.sub(r"; rule$", "", cell)
    if cell in ("", "rule", "rule (voltage)") or cell.startswith("as Plover"):
        return None
    m = re.fullmatch(r"by value (\d+)\.\.(\d+): (.*)", cell)
    if m:
        return dict(zip(range(int(m.group(1)), int(m.group(2)) + 1), quoted(m.group(3))))
    q = quoted(cell)
    if re.fullmatch(r'"[^"]*"(, "[^"]*")*', cell):
        return dict(enumerate(q))
    m = re.fullmatch(r'"None", "32 kHz", .*"User 1" \.\. "User 8", "Any"', cell)
    if m:
        head = quoted(cell.split(', "User 1"')[0])
        return dict(enumerate(head + ["User %d" % i for i in range(1, 9)] + ["Any"]))
    fail("texts %r" % cell)


def flag_ids(text, head):
    m = re.search(re.escape(head) + r" ([0-9., and]+?),? and set for", text)
    if not m:
        fail("no flags %r" % head)
    return set(ids_cell(m.group(1).replace(", and ", ", ").replace(" and ", ", ")))


def parse(rows_cells):
    rows = []
    for cells in rows_cells:
        if cells[0] == "id":
            continue
        ids = ids_cell(cells[0])
        names, unit = names_of(cells[1], ids)
        ranges = ranges_of(cells[2], len(ids))
        texts = texts_of(cells[3])
        for pid, name, (low, high, declared, extra) in zip(ids, names, ranges):
            rows.append({"id": pid, "name": name, "unit": unit, "min": low, "max": high, "declared": declared,
                         "extra": extra, "texts": texts, "rule": "rule" in cells[3] or "as Plover" in cells[3]})
    return rows


def plain_text(row, v):
    if row["texts"] is not None and v in row["texts"]:
        return row["texts"][v]
    return "%d %s" % (v, row["unit"]) if row["unit"] else "%d" % v


def dependants(text):
    m = re.search(r"`GetRangeDependency` is the group's own: (.*?)\.\n", text)
    if not m:
        fail("no dependants")
    deps = {}
    for part in m.group(1).split("; "):
        src, _, targets = part.partition(" → ")
        deps[int(src)] = [int(t) for t in targets.split(", ")]
    return deps


def level(v):
    """The level text of v - 720 as the sentence words it."""
    if v == 0:
        return "Off"
    return "%.1f dB" % ((v - 120) / 2 - 60 if v < 120 else (v - 720) / 10)


def rule_texts(text):
    """(context, id, value, text) of the rules' own cases."""
    require(text, '(`ParamGroupBase::FormatLevelDb`) of v - 720: "Off" for v 0; '
                  'v below 120 gives (v - 120) / 2 - 60 dB; otherwise (v - 720) / 10 dB; each as "%.1f dB"')
    out = [("-", 85, v, level(v)) for v in (0, 1, 119, 120, 121, 600, 720)]
    require(text, '10026: "LED blinking" while 10054 (frame identification) is set; else for v 1: "This Helm" while '
                  'system value 10254 is 1, else "%i Helms/Apps" with that value; otherwise the clock rule.')
    out += [("o/10254=1", 10026, 1, "This Helm"), ("o/10254=3", 10026, 1, "3 Helms/Apps"),
            ("o/10254=1,o/10054=2", 10026, 1, "LED blinking"), ("o/10254=1", 10026, 2, "Warning")]
    require(text, '10107 gives "1-%i" of the smaller of v and system value 10106, or "N/A" when that is 0')
    out += [("o/10106=56", 10107, 64, "1-56"), ("o/10106=0", 10107, 64, "N/A"), ("o/10106=64", 10107, 8, "1-8")]
    require(text, '10059: "-" unless 35 is set; else "Idle" (0) or "Active" (1).')
    out += [("-", 10059, 0, "-"), ("o/35=1", 10059, 0, "Idle")]
    require(text, '10058: "-" unless 34 is set; else "Idle" (0) or "Reset" (1).')
    out += [("-", 10058, 1, "-"), ("o/34=1", 10058, 1, "Reset"), ("o/34=1", 10058, 0, "Idle")]
    require(text, '10084 gives "Internal" while "Clock Master" (156) is 1, for v 4 the name of the pair chosen by '
                  '"Sync Source" (158, "AES 1/2" .. "MADI"), else its list text; 10086 gives an empty text for 0 and '
                  '"%d Hz" otherwise; 10087 gives "Internal" while 156 is 1, else its list text')
    out += [("o/156=1", 10084, 4, "Internal"), ("o/158=9", 10084, 4, "MADI"), ("-", 10084, 3, "SPDIF"),
            ("-", 10086, 0, ""), ("-", 10086, 48000, "48000 Hz"), ("o/156=1", 10087, 2, "Internal"),
            ("-", 10087, 2, "Lock")]
    require(text, '10045: "-" unless 34 is set; v below 10 gives "Idle"; v 10..18 give "Reset M1", "Reset M2", '
                  '"Reset M1 & M2", "Reset E1", "Reset E2", "Reset E1 & E2", "Reset E1 & M1", "Reset E2 & M2", '
                  '"Reset E1, E2, M1, & M2".')
    out += [("-", 10045, 12, "-"), ("o/34=1", 10045, 3, "Idle"), ("o/34=1", 10045, 18, "Reset E1, E2, M1, & M2")]
    require(text, '608: "%i Hour" for 1, else "%i Hours".')
    out += [("-", 608, 1, "1 Hour"), ("-", 608, 2, "2 Hours")]
    require(text, '3: "%.1f dBV" of v × 0.1.')
    out += [("-", 3, -105, "-10.5 dBV")]
    require(text, '10003: v as an unsigned decimal number.')
    out += [("-", 10003, -1, "4294967295")]
    require(text, '30: "-" in dual mode or while 13 is 0, else "E1", "E2", "E1 & E2".')
    out += [("-", 30, 1, "-"), ("o/13=1", 30, 2, "E1 & E2"), ("o/13=1,o/32=1,o/12=6", 30, 2, "-")]
    require(text, '13: "-" in dual mode, else entry v of "Off", "Not Norm./Norm.", "Profile A/B", "Bypass Loudn.", '
                  '"Bypass Format", "Bypass All".')
    out += [("o/32=1,o/12=6", 13, 1, "-"), ("o/32=1,o/12=5", 13, 5, "Bypass All")]
    require(text, '10043: always "-".')
    out += [("-", 10043, 5, "-")]
    return out


def router_rows(text):
    require(text, '210..217, 218..225 and 226..233: "MADI In Ch. 1" .. "MADI In Ch. 8" for engines 1, 2 and 3')
    require(text, '234..241, 242..249 and 250..257: "MADI Out Ch. 1" .. "MADI Out Ch. 8" for engines 1, 2 and 3')
    require(text, '258, 259, 260: "Eng. 1 Ch.", "Eng. 2 Ch.", "Eng. 3 Ch.".')
    require(text, '`GetParamMax` (7 for 258..260, 64 for every other id)')
    require(text, 'Router `GetValueText`: for 258..260 "%i" of v + 1 (the channel 1..8); for every other id "Off" '
                  'for 0, else "%i" of v.')
    rows = [(210 + 8 * e + c, "MADI In Ch. %d" % (c + 1)) for e in range(3) for c in range(8)]
    rows += [(234 + 8 * e + c, "MADI Out Ch. %d" % (c + 1)) for e in range(3) for c in range(8)]
    rows += [(258 + e, "Eng. %d Ch." % (e + 1)) for e in range(3)]
    out = ["G\trouter"]
    for pid, name in rows:
        out.append("P\t%d\t%s\t0" % (pid, name))
    for pid, _ in rows:
        top = 7 if pid >= 258 else 64
        out.append("R\t-\t%d\t0\t%d" % (pid, top))
        for v in sorted({0, 1, top}):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, str(v + 1) if pid >= 258 else ("Off" if v == 0 else str(v))))
        out.append("D\t%d\t0\t-" % pid)
    for absent in (209, 261, 12345):
        out.append("N\t%d" % absent)
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: ibis_param_expect.py DESCRIPTION.md")
    text = section(open(sys.argv[1], encoding="utf-8").read(), HEADING)
    base = parse(table_after(text, "Base rows (89"))
    clock = parse(table_after(text, "Clock rows (36"))
    if len(base) != 89 or len(clock) != 36:
        fail("%d base and %d clock rows" % (len(base), len(clock)))
    clear = flag_ids(text, "The discrete flag is clear for")
    clock_clear = flag_ids(text.split("Clock rows (36")[1], "The discrete flag is clear for")
    deps = dependants(text)
    out = ["# written by tools/ibis_param_expect.py; do not edit", "G\tsystem"]
    rows = base + clock
    for r in rows:
        discrete = 0 if r["id"] in (clock_clear if r in clock else clear) else 1
        out.append("P\t%d\t%s\t%d" % (r["id"], r["name"], discrete))
    for r in rows:
        out.append("R\t-\t%d\t%d\t%d" % (r["id"], r["min"], r["max"]))
        for context, low, high in r["extra"]:
            out.append("R\t%s\t%d\t%d\t%d" % (context, r["id"], low, high))
        out.append("W\t%d\t%d" % (r["id"], 0 if r["declared"] else 1))
    for absent in (5, 11, 40, 10027, 10254, 12345):
        out.append("N\t%d" % absent)
        out.append("W\t%d\t1" % absent)
    for r in rows:
        if r["rule"] or r["texts"] is None or r["id"] == 2:
            continue
        top = max(r["texts"]) if r["texts"] else r["max"]
        for v in range(r["min"], max(top, r["max"]) + 1):
            out.append("T\t-\t%d\t%d\t%s" % (r["id"], v, plain_text(r, v)))
    for context, rid, v, t in rule_texts(text):
        out.append("T\t%s\t%d\t%d\t%s" % (context, rid, v, t))
    for rid in sorted({r["id"] for r in rows} | set(deps)):
        listed = deps.get(rid, [])
        for i, d in enumerate(listed):
            out.append("D\t%d\t%d\t%d" % (rid, i, d))
        out.append("D\t%d\t%d\t-" % (rid, len(listed)))
    out += router_rows(text)
    print("\n".join(out))


if __name__ == "__main__":
    main()
