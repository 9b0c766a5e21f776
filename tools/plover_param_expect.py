#!/usr/bin/python3
"""Writes the expected rows, ranges, minimum warnings, value texts and dependants of the Plover's
global system group, read from the markdown description of the Plover's system parameter groups,
for tests/units/plover to check the C++ tables against:

    tools/plover_param_expect.py DESCRIPTION.md > tests/units/plover/plover_sys_global.expected

The base table, both I/O board tables, the rate and video-format lists, the discrete flags, the
minimum and maximum rules and the range dependencies are parsed from their tables and sentences;
the value-text rules are applied, each only while its sentence still reads as this script knows
it (a changed sentence stops it, exit 1). The line format is tools/heron_param_expect.py's.
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from heron_param_expect import require
from unit_group_expect import Row, group_lines

HEADING = "Plover system parameter groups"
INT_MAX = 2147483647
NEWER = 0x010000


def ids_cell(cell):
    """ "12", "24, 25", "16..19", "2000, 2001, 2002" -> the ids."""
    ids = []
    for part in re.split(r", | and ", cell):
        m = re.fullmatch(r"(\d+)\.\.(\d+)", part)
        if m:
            ids += list(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", part):
            ids.append(int(part))
        else:
            fail("ids %r" % cell)
    return ids


def names_cell(cell, count):
    unit = None
    m = re.fullmatch(r'(.*) \(unit "([^"]*)"\)', cell)
    if m:
        cell, unit = m.group(1), m.group(2)
    if cell.startswith("(no name"):
        return [""] * count, unit
    m = re.fullmatch(r'"([^"]*?)(\d+)([^"]*)" \.\. "([^"]*?)(\d+)([^"]*)"(?: \(.*\))?', cell)
    if m and count > 2 and m.group(1) == m.group(4) and m.group(3) == m.group(6):
        first = int(m.group(2))
        return ["%s%d%s" % (m.group(1), first + i, m.group(3)) for i in range(count)], unit
    if m and count > 2:
        # "Dither Out 1/2" .. "Dither Out 15/16": pairs counted up
        a = re.fullmatch(r'"(.*?)(\d+)/(\d+)" \.\. "(.*?)(\d+)/(\d+)"(?: \(.*\))?', cell)
        if a:
            first = int(a.group(2))
            return ["%s%d/%d" % (a.group(1), first + 2 * i, first + 2 * i + 1) for i in range(count)], unit
    q = quoted(cell)
    if len(q) == count:
        return q, unit
    if len(q) == 1 and re.fullmatch(r'"[^"]*"(?: \(each\))?', cell):
        return q * count, unit
    fail("names %r (%d ids)" % (cell, count))


def range_cell(cell, count):
    """[(minimum, maximum, declared, extra ranges)] for each of `count` ids."""
    parts = cell.split(", ")
    if len(parts) == count and count > 1 and all(re.fullmatch(r"none|-?\d+\.\.-?\d+", p) for p in parts):
        out = []
        for p in parts:
            out += range_cell(p, 1)
        return out
    if cell == "none":
        return [(0, 0, False, [])] * count
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", cell)
    if m:
        return [(int(m.group(1)), int(m.group(2)), True, [])] * count
    m = re.fullmatch(r"(\d+)\.\.(\d+), (\d+)\.\.(\d+) while (\d+) is (\d+)", cell)
    if m:
        p, k = m.group(5), int(m.group(6))
        extra = [("o/%s=%d" % (p, k), int(m.group(3)), int(m.group(4)))]
        return [(int(m.group(1)), int(m.group(2)), True, extra)] * count
    m = re.fullmatch(r"(\d+)\.\.(\d+) while the 16-channel condition holds, else (\d+)\.\.(\d+)", cell)
    if m:
        extra = [("o/2004=%d,o/2012=1" % (NEWER + 1), int(m.group(1)), int(m.group(2))),
                 ("o/2004=%d,o/2012=1" % NEWER, int(m.group(3)), int(m.group(4))),
                 ("o/2004=%d" % (NEWER + 1), int(m.group(3)), int(m.group(4)))]
        return [(int(m.group(3)), int(m.group(4)), True, extra)] * count
    fail("range %r" % cell)


def value_cell(row, cell, lists):
    if cell.endswith("; rule"):
        row.rule = True
        cell = cell[: -len("; rule")]
    if cell in ("rule", "rule (voltage)"):
        row.rule = True
        return
    if cell == "":
        return
    if cell == "the rate list":
        row.names = lists["rate"]
        return
    if cell == "the video format list":
        row.names = lists["video"]
        return
    m = re.fullmatch(r'by value 1\.\.9: (.*) \(value 0 would read "([^"]*)"\)', cell)
    if m:
        row.names = [m.group(2)] + quoted(m.group(1))
        return
    if cell.startswith("by value: "):
        row.labels = {int(v): t for v, t in re.findall(r'(\d+) "([^"]*)"', cell)}
        return
    if re.fullmatch(r'"[^"]*"(, "[^"]*")*', cell):
        row.names = quoted(cell)
        return
    fail("texts %r" % cell)


def parse_table(cells_list, lists):
    rows = []
    for cells in cells_list:
        if cells[0] == "id":
            continue
        if len(cells) != 4:
            fail("row %r" % cells)
        ids = ids_cell(cells[0])
        names, unit = names_cell(cells[1], len(ids))
        ranges = range_cell(cells[2], len(ids))
        for pid, name, (low, high, declared, extra) in zip(ids, names, ranges):
            row = Row(pid, name, unit, low, high)
            row.declared = declared
            row.ranges = [("-", low, high)] + extra
            value_cell(row, cells[3], lists)
            rows.append(row)
    return rows


def list_sentence(text, head):
    m = re.search(re.escape(head) + r"[^:]*: (.*)", text)
    if not m:
        fail("no list %r" % head)
    out = []
    for part in re.finditer(r'"([^"]*)"(?: \(two blanks\))?( \.\. "([^"]*)")?', m.group(1).split(". Some names")[0]):
        if part.group(2):
            a = re.fullmatch(r"(.*?)(\d+)", part.group(1))
            b = re.fullmatch(r"(.*?)(\d+)", part.group(3))
            out += ["%s%d" % (a.group(1), i) for i in range(int(a.group(2)), int(b.group(2)) + 1)]
        else:
            out.append(part.group(1))
    return out


def bullet(text, head):
    m = re.search(r"^- " + re.escape(head) + r"(?: \([^)]*\))?: (.*)$", text, re.M)
    if not m:
        fail("no rule %r" % head)
    return m.group(1)


def number_rule(text, head):
    """ "`GetParamMax`: 9 for 12; 3 for 13, 14 ...; every other id" -> {id: value}."""
    m = re.search(re.escape(head) + r": (.*?); every other id", text)
    if not m:
        fail("no rule %r" % head)
    out = {}
    for clause in m.group(1).split("; "):
        c = re.fullmatch(r"(-?\d+) for (.*)", clause)
        if not c:
            fail("clause %r" % clause)
        for i in ids_cell(c.group(2)):
            out[i] = int(c.group(1))
    return out


def io_rule(text, head, kind_name):
    m = re.search(r"`" + re.escape(head) + r"` \(id\):\n- " + kind_name + r" board: (.*)", text)
    if not m:
        m = re.search(r"`" + re.escape(head) + r"`:\n(?:- .*\n)*?- " + kind_name + r" board: (.*)", text)
    if not m:
        fail("no %s rule for %s" % (head, kind_name))
    out = {}
    for clause in m.group(1).rstrip(".").split("; "):
        c = re.fullmatch(r"(-?\d+) for (.*)", clause)
        if not c:
            continue   # the conditional clauses are checked by the ranges of their rows
        for i in ids_cell(c.group(2)):
            out[i] = int(c.group(1))
    return out


def ctx(**values):
    items = ["o/%s=%d" % (k[1:], v) for k, v in sorted(values.items(), key=lambda kv: int(kv[0][1:]))]
    return ",".join(items) if items else "-"


# ---- the value-text rules -----------------------------------------------------------------------

def rule_texts(text, lists):
    out = []   # (context, id, value, text)
    r = bullet(text, "13")
    require(r, '"-" in dual mode, else entry v of ')
    names13 = quoted(r.split("entry v of ")[1])
    for v in range(4):
        out.append(("-", 13, v, names13[v]))
        out.append((ctx(p32=1, p12=6), 13, v, "-"))
        out.append((ctx(p32=1, p12=5), 13, v, names13[v]))
        out.append((ctx(p12=6), 13, v, names13[v]))
    require(bullet(text, "16..23 and 2034..2037"), '"%.3f Vs" of v × 0.001')
    for rid in list(range(16, 24)) + list(range(2034, 2038)):
        for v in (0, 1, 1000, 1250):
            out.append(("-", rid, v, "%.3f Vs" % (v * 0.001)))
    r = bullet(text, "27")
    m = re.search(r"the preset count of function f \(([\d, ]+) for f = 0\.\.9\)", r)
    counts = [int(x) for x in m.group(1).split(", ")]
    require(r, 'f 0 gives "-"; f 2, 4 or 6 give "User %i (idle,2-%i)" with v + 1 and n(f + 1); f 8 gives '
               '"User %i + %i (idle)" with v + 1 and v + 2; f 9 gives "User %i + %i" with v + 1 and v + 2; '
               'f 1, 3, 5 or 7 give "User %i (1-%i)" with v + 1 and n(f).')
    for f in range(10):
        for v in range(7):
            if f == 0:
                t = "-"
            elif f in (2, 4, 6):
                t = "User %i (idle,2-%i)" % (v + 1, counts[f + 1])
            elif f == 8:
                t = "User %i + %i (idle)" % (v + 1, v + 2)
            elif f == 9:
                t = "User %i + %i" % (v + 1, v + 2)
            else:
                t = "User %i (1-%i)" % (v + 1, counts[f])
            out.append((ctx(p12=f), 27, v, t))
    r = bullet(text, "30")
    require(r, '"-" in dual mode or while 13 is 0, else entry v of "E1", "E2", "E1 & E2".')
    for v in range(3):
        out.append(("-", 30, v, "-"))
        out.append((ctx(p13=1), 30, v, ["E1", "E2", "E1 & E2"][v]))
        out.append((ctx(p13=1, p32=1, p12=7), 30, v, "-"))
    r = bullet(text, "31")
    require(r, "entry v + 3 × (value of 14) of the list ")
    l31 = quoted(r.split("of the list ")[1])
    for f in range(4):
        for v in range(3):
            out.append((ctx(p14=f), 31, v, l31[v + 3 * f]))
    r = bullet(text, "598")
    require(r, 'v 0 gives "UTC"; any other value gives "UTC", a blank, the sign of v ("+" or "-"), the whole hours '
               'of |v| / 2, a colon and the minutes as two digits ("00" when |v| is even, "30" when odd)')
    for v in range(-24, 25):
        out.append(("-", 598, v, "UTC" if v == 0 else "UTC %s%d:%02d" % ("-" if v < 0 else "+", abs(v) // 2,
                                                                            30 if v % 2 else 0)))
    require(bullet(text, "599"), '"%i Hour" for 1, "%i Hours" otherwise')
    for v in range(3):
        out.append(("-", 599, v, ("%i Hour" if v == 1 else "%i Hours") % v))
    require(bullet(text, "2003"), "v as an unsigned decimal number.")
    for v in (0, 12345, -1, INT_MAX):
        out.append(("-", 2003, v, "%d" % (v & 0xFFFFFFFF)))
    require(bullet(text, "2052"), '"%.1f%sC" of v × 0.1 with the degree sign')
    for v in (-2000, -5, 0, 412, 2000):
        out.append(("-", 2052, v, "%.1f\u00b0C" % (v * 0.1)))
    r = bullet(text, "2027")
    require(r, '"Error" while system parameter 2010 is 0; else "LED blinking" while 2053 (frame identification) '
               'is set; else "Bypassed" while the bypass switch is set; else v 0 "N/A", v 1 "Normal"; for v 2 and 3: '
               '"Silence" while 2029 is set, else "Loudness Over" while 2030 is set, else "Warning" (2) or "Error" (3).')
    ok = dict(p2010=1)
    for v in range(4):
        out.append(("-", 2027, v, "Error"))
        out.append((ctx(p2010=1, p2053=2, p59=1), 2027, v, "LED blinking"))
        out.append((ctx(p2010=1, p59=1, p2029=1), 2027, v, "Bypassed"))
        plain = ["N/A", "Normal", "Warning", "Error"][v]
        out.append((ctx(**ok), 2027, v, plain))
        out.append((ctx(p2010=1, p2029=1, p2030=1), 2027, v, plain if v < 2 else "Silence"))
        out.append((ctx(p2010=1, p2030=1), 2027, v, plain if v < 2 else "Loudness Over"))
    r = bullet(text, "2042")
    require(r, '"-" unless 32 is set;')
    out.append(("-", 2042, 3, "-"))
    r = bullet(text, "2043")
    require(r, '"-" unless 33 is set; "-" in dual mode or while 13 is 0; else entry v of ')
    l43 = quoted(r.split("else entry v of ")[1])
    if len(l43) != 26:
        fail("2043 list %d" % len(l43))
    for v in range(26):
        out.append((ctx(p13=1), 2043, v, "-"))
        out.append((ctx(p33=1, p13=1), 2043, v, l43[v]))
        out.append((ctx(p33=1, p13=1, p32=1, p12=6), 2043, v, "-"))
        out.append((ctx(p33=1, p13=1, p32=1, p12=5), 2043, v, l43[v]))
        out.append((ctx(p33=1), 2043, v, "-"))
    r = bullet(text, "2044")
    require(r, '"-" unless 34 is set; v below 10 gives "Idle"; v 10..18 give ')
    l44 = quoted(r.split("v 10..18 give ")[1])
    for v in range(19):
        out.append(("-", 2044, v, "-"))
        out.append((ctx(p34=1), 2044, v, "Idle" if v < 10 else l44[v - 10]))
    require(bullet(text, "2045 and 2058"), '"-" unless 35 is set; then 2045 gives "-" and 2058 gives "Idle" for their only value 0.')
    out += [("-", 2045, 0, "-"), (ctx(p35=1), 2045, 0, "-"), ("-", 2058, 0, "-"), (ctx(p35=1), 2058, 0, "Idle")]
    r = bullet(text, "2055")
    require(r, '"-" unless 32 is set; v 1 while 12 is 2, 4, 6 or 8 gives "Idle"; otherwise entry v of "-", "1" .. "16", '
               '"1 (NA)" .. "16 (NA)" (33 entries).')
    l55 = ["-"] + ["%d" % i for i in range(1, 17)] + ["%d (NA)" % i for i in range(1, 17)]
    for f in (0, 2, 3, 8):
        for v in range(33):
            out.append((ctx(p32=1, p12=f), 2055, v, "Idle" if v == 1 and f in (2, 4, 6, 8) else l55[v]))
    out.append(("-", 2055, 5, "-"))
    require(bullet(text, "2056"), '"-" in dual mode, while 13 is 0 or while 33 is clear; else "Idle" (0) or "Active" (1).')
    for v in range(2):
        out.append((ctx(p13=1, p33=1), 2056, v, ["Idle", "Active"][v]))
        out.append((ctx(p13=1), 2056, v, "-"))
        out.append((ctx(p33=1), 2056, v, "-"))
        out.append((ctx(p13=1, p33=1, p32=1, p12=8), 2056, v, "-"))
    require(bullet(text, "2057"), '"-" unless 34 is set; else "Idle" (0) or "Reset" (1).')
    for v in range(2):
        out.append(("-", 2057, v, "-"))
        out.append((ctx(p34=1), 2057, v, ["Idle", "Reset"][v]))
    return out


def board_texts(text, kind, rows):
    by_id = {r.id: r for r in rows}
    out = []
    r2026 = bullet(text, "2026")
    require(r2026, '"Bypassed" while the bypass switch is set; with the AES board and v 2: "AES Error" while system '
                   'parameter 2091 is set, else "Internal"; otherwise the I/O rule.')
    r2028 = bullet(text, "2028")
    require(r2028, '"Bypassed" while the bypass switch is set; else, with the SDI board and 2026 other than 1, "Silence"; '
                   'otherwise the I/O rule.')
    sync = ["N/A", "Normal", "SDI Error", "Error"]
    signal = ["Silence", "Normal", "Warning", "Error"]
    for v in range(4):
        out.append((ctx(p59=1), 2026, v, "Bypassed"))
        out.append((ctx(p59=1), 2028, v, "Bypassed"))
        if kind == 1 and v == 2:
            out.append(("-", 2026, v, "Internal"))
            out.append((ctx(p2091=1), 2026, v, "AES Error"))
        else:
            out.append(("-", 2026, v, sync[v]))
        out.append((ctx(p2026=1), 2028, v, signal[v]))
        out.append(("-", 2028, v, "Silence" if kind == 0 else signal[v]))
    if kind == 0:
        require(text, '- SDI board: 73 gives "Line %i"; 75 while 74 is 3 gives "Off" for 0 and "Osprey" for any other '
                      'value; 2078 gives "Bypassed" while the bypass switch is set, "N/A" while the device\'s '
                      'synchronisation task holds a version conflict')
        out += [("-", 73, v, "Line %d" % v) for v in range(9, 21)]
        for v in range(3):
            out.append((ctx(p74=3), 75, v, "Off" if v == 0 else "Osprey"))
        for v in range(2):
            out.append(("-", 75, v, by_id[75].names[v]))
        for v in range(4):
            out.append(("-", 2078, v, by_id[2078].base(v)))
            out.append((ctx(p59=1), 2078, v, "Bypassed"))
    elif kind == 1:
        require(text, '- AES board: 2075 gives "Bypassed" while the bypass switch is 1, "Internal" while 61 (clock master) '
                      'is 1, for v 4 the name of the pair chosen by 63 ("AES 1/2" .. "AES 15/16"), else its list text; '
                      '2077 gives an empty text for 0 and "%d Hz" otherwise; 2078 gives "Bypassed" while the bypass '
                      'switch is 1, "Internal" while 61 is 1, else its list text.')
        sources = by_id[63].names
        for rid in (2075, 2078):
            row = by_id[rid]
            for v in range(row.minimum, row.maximum + 1):
                out.append((ctx(p59=1), rid, v, "Bypassed"))
                out.append((ctx(p61=1), rid, v, "Internal"))
                out.append(("-", rid, v, sources[0] if rid == 2075 and v == 4 else row.base(v)))
        out += [(ctx(p63=s), 2075, 4, sources[s]) for s in range(8)]
        out += [("-", 2077, v, "" if v == 0 else "%d Hz" % v) for v in (0, 48000, -1, INT_MAX)]
    return out


def dependants(text):
    m = re.search(r"For Plover's ids the dependents are: (.*?); and, only while the I/O board kind is 0 \(SDI\), (.*?)\.\n", text)
    if not m:
        fail("no dependants")

    def parse(words):
        out = {}
        for clause in words.split("; "):
            for pair in clause.split(" and "):
                c = re.fullmatch(r"(\d+) → ([\d, ]+)", pair.strip())
                if not c:
                    fail("dependants %r" % pair)
                out[int(c.group(1))] = [int(x) for x in c.group(2).split(", ")]
        return out

    return parse(m.group(1)), parse(m.group(2))


def discrete_flags(text, base, boards):
    m = re.search(r"The rows whose discrete flag is clear are (.*?); every other base row is discrete\.", text)
    clear = set(ids_cell(m.group(1).replace(" and ", ", ")))
    for r in base:
        r.discrete = 0 if r.id in clear else 1
    require(text, "The discrete flag is clear for 59, 65, 67 (SDI), 2076 and 2077 and set for every other I/O row.")
    for rows in boards.values():
        for r in rows:
            r.discrete = 0 if r.id in (59, 65, 67, 2076, 2077) else 1


def main():
    if len(sys.argv) != 2:
        fail("usage: plover_param_expect.py DESCRIPTION.md")
    text = section(open(sys.argv[1], encoding="utf-8").read(), HEADING)
    lists = {"rate": list_sentence(text, "The rate list (17 entries"),
             "video": list_sentence(text, "The video format list (126 entries")}
    if len(lists["rate"]) != 17 or len(lists["video"]) != 126:
        fail("list lengths %d %d" % (len(lists["rate"]), len(lists["video"])))
    base = parse_table(table_after(text, "Base rows, added at construction"), lists)
    boards = {0: parse_table(table_after(text, "SDI board rows"), lists),
              1: parse_table(table_after(text, "AES board rows"), lists)}
    if (len(base), len(boards[0]), len(boards[1])) != (78, 28, 26):
        fail("row counts %d %d %d" % (len(base), len(boards[0]), len(boards[1])))
    discrete_flags(text, base, boards)
    own_min = number_rule(text, "`GetParamMin`")
    own_max = number_rule(text, "`GetParamMax`")
    io_min = {0: io_rule(text, "PloverParamGroupSysGlobal::GetIOParamMin", "SDI"),
              1: io_rule(text, "PloverParamGroupSysGlobal::GetIOParamMin", "AES")}
    io_max = {0: io_rule(text, "PloverParamGroupSysGlobal::GetIOParamMax", "SDI"),
              1: io_rule(text, "PloverParamGroupSysGlobal::GetIOParamMax", "AES")}
    deps, sdi_deps = dependants(text)
    texts = rule_texts(text, lists)

    def limits(kind, r, board):
        if r.id in own_min and not board:
            minimum, warns = own_min[r.id], 0
        elif board and r.id in io_min[kind]:
            minimum, warns = io_min[kind][r.id], 0
        else:
            minimum, warns = 0, 1
        maximum = own_max.get(r.id) if not board else io_max[kind].get(r.id)
        if r.declared and (minimum != r.minimum or warns):
            fail("id %d: minimum %d/%d against the table's %d" % (r.id, minimum, warns, r.minimum))
        if maximum is not None and maximum != r.maximum:
            fail("id %d: maximum %d against the table's %d" % (r.id, maximum, r.maximum))
        if maximum is None and r.declared and not (r.id in (63, 75) and board):
            fail("id %d: no maximum" % r.id)
        return minimum, warns

    out = group_lines(base, boards, limits,
                      text_rows=lambda r: not (r.rule or r.id in (2026, 2028)),
                      samples=lambda r, top: set(),
                      rule_texts=lambda kind, rows: texts + board_texts(text, kind, rows),
                      deps=deps, sdi_deps=sdi_deps)
    sys.stdout.write("# written by tools/plover_param_expect.py; do not edit\n")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
