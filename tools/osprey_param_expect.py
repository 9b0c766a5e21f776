#!/usr/bin/python3
"""Writes the expected rows, ranges, minimum warnings, value texts and dependants of the Osprey's
global system group, read from the markdown description of the Osprey's system parameter groups
and of its system value texts, for tests/units/osprey to check the C++ tables against:

    tools/osprey_param_expect.py DESCRIPTION.md > tests/units/osprey/osprey_sys_global.expected

The main table, both I/O board tables, the format list, the minimum and maximum rules, the range
rules R1 to R3 and the range dependencies are parsed from their tables and sentences; the text
tables and the value-text rules are applied, each only while its sentence still reads as this
script knows it (a changed sentence stops it, exit 1). The line format is tools/unit_group_expect.py's.
A unit value that indexes a text table (a text list or the scene bank counts) reads as its number
outside it: the lines past a table's end say so.
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from heron_param_expect import require
from unit_group_expect import Row, group_lines

GROUPS = "Osprey system parameter groups"
TEXTS = "Osprey system value texts"
BALL = "Osprey device ball"
INT_MAX = 2147483647
NEWER = 0x010700


def ids_of(cell):
    """ "12-34, 481, 482 and 2053" -> the ids."""
    ids = []
    for part in re.split(r", | and ", cell.strip()):
        m = re.fullmatch(r"(\d+)-(\d+)", part)
        if m:
            ids += list(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", part):
            ids.append(int(part))
        else:
            fail("ids %r" % cell)
    return ids


def texts_cell(row, cell, formats):
    if cell == "-":
        return
    if cell == "the 126 format names listed below the table":
        row.names = formats
        return
    m = re.fullmatch(r'value 0 "([^"]*)"; values 1-9 the empty text; values 10-18 have no list entry of their own', cell)
    if m:
        row.names = [m.group(1)] + [""] * 9
        return
    m = re.fullmatch(r'value 0 "([^"]*)"; values 2-18: (.*)', cell)
    if m:
        texts = quoted(m.group(2))
        if len(texts) != 17:
            fail("input status %d" % len(texts))
        row.labels = {0: m.group(1)}
        row.labels.update({2 + i: t for i, t in enumerate(texts)})
        return
    if re.fullmatch(r'"[^"]*"(, "[^"]*")*', cell):
        # texts from the minimum value up
        row.names = [""] * max(row.minimum, 0) + quoted(cell)
        return
    fail("texts %r" % cell)


def bound(cell):
    m = re.fullmatch(r"(-?\d+)", cell)
    if m:
        return int(m.group(1)), True
    m = re.fullmatch(r"0 \(logged\)", cell)
    if m:
        return 0, False
    m = re.fullmatch(r"(\d+) or (\d+) \(rule (R\d)\)", cell)
    if m:
        return int(m.group(1)), True
    if cell == "(I/O rule)":
        return 0, False
    fail("bound %r" % cell)


def parse_table(cells_list, formats):
    rows = []
    for cells in cells_list:
        if cells[0] == "id":
            continue
        if len(cells) != 6:
            fail("row %r" % cells)
        unit = None
        m = re.fullmatch(r'"([^"]*)" unit "([^"]*)"', cells[1])
        if m:
            name, unit = m.group(1), m.group(2)
        else:
            m = re.fullmatch(r'"([^"]*)"', cells[1])
            if not m:
                fail("name %r" % cells[1])
            name = m.group(1)
        low, _ = bound(cells[2])
        high, declared = bound(cells[3])
        discrete = {"yes": 1, "no": 0}.get(cells[4])
        if discrete is None:
            fail("discrete %r" % cells[4])
        row = Row(int(cells[0]), name, unit, low, high, discrete)
        row.declared = declared
        row.ranges = [("-", low, high)]
        texts_cell(row, cells[5], formats)
        rows.append(row)
    return rows


def number_rule(text, head, tail):
    """ "HEAD: 12 by rule R1; 13, 28: 1; ...; TAIL" -> {id: value} (rule ids left out)."""
    m = re.search(re.escape(head) + r" (.*?); " + re.escape(tail), text)
    if not m:
        fail("no rule %r" % head)
    out = {}
    for clause in m.group(1).split("; "):
        if re.fullmatch(r"[\d, -]+(?: and [\d-]+)? by rule R\d", clause):
            continue
        c = re.fullmatch(r"(?:ids )?([\d, -]+(?: and [\d-]+)?)(?::| have minimum| has) (-?\d+)", clause)
        if not c:
            fail("clause %r" % clause)
        for i in ids_of(c.group(1)):
            out[i] = int(c.group(2))
    return out


def io_rule(text, head, kind):
    """The clauses of one board in an I/O rule sentence -> {id: value}."""
    m = re.search(re.escape(head) + r".*?: with board type 0: (.*?)\. With board type 1: (.*?)\. Any other", text)
    if not m:
        fail("no rule %r" % head)
    out = {}
    for clause in m.group(1 + kind).split("; "):
        if " by rule " in clause:
            continue
        c = re.fullmatch(r"(?:ids )?([\d, -]+(?: and [\d-]+)?)(?::| have| has) (-?\d+)", clause)
        if not c:
            fail("clause %r" % clause)
        for i in ids_of(c.group(1)):
            out[i] = int(c.group(2))
    return out


def dependants(text):
    rows = table_after(text, "`ParamGroupBase::GetRangeDependency` (id, i)")
    deps, sdi = {}, {}
    for cells in rows:
        if cells[0] == "id":
            continue
        m = re.fullmatch(r"(\d+)( \(SDI board only\))?", cells[0])
        if not m:
            fail("dependency %r" % cells)
        listed = [int(c) for c in cells[1:] if c != "-"]
        (sdi if m.group(2) else deps)[int(m.group(1))] = listed
    return deps, sdi


def ctx(**values):
    items = ["o/%s=%d" % (k[1:], v) for k, v in sorted(values.items(), key=lambda kv: int(kv[0][1:]))]
    return ",".join(items) if items else "-"


def fixed_tables(text):
    out = {}
    for cells in table_after(text, "- Fixed text tables:"):
        if cells[0] == "table":
            continue
        out[cells[0]] = cells[1]
    return out


def pick(texts, v):
    return texts[v] if 0 <= v < len(texts) else "%d" % v


def rule(text, head):
    m = re.search(r"^\| " + re.escape(head) + r" \| (.*) \|$", text, re.M)
    if not m:
        fail("no rule %r" % head)
    return m.group(1)


def main_texts(text):
    tables = fixed_tables(text)
    fmt = quoted(tables["format control"])
    alert = quoted(tables["alert"])
    processing = quoted(tables["processing"])
    engine = quoted(tables["engine state"])
    require(tables["GPI state"], '"-", "1" to "16", then "1 (NA)" to "16 (NA)" (33 texts, values 0 to 32)')
    gpi = ["-"] + ["%d" % i for i in range(1, 17)] + ["%d (NA)" % i for i in range(1, 17)]
    counts = [int(x) for x in tables["scene bank count"].split(" (")[0].split(", ")]
    if (len(fmt), len(alert), len(processing), len(engine), len(counts)) != (5, 4, 26, 4, 10):
        fail("text tables")
    require(text, "The unit counts as bypassed when parameter 39 is not 0")
    out = []
    dual = "parameter 32 is not 0 and parameter 12 is 6 or more"
    require(rule(text, '13 ("Function")'), '"-" when %s; else the format-control text of the value' % dual)
    for v in range(2):
        out += [("-", 13, v, fmt[v]), (ctx(p32=1, p12=6), 13, v, "-"), (ctx(p32=1, p12=5), 13, v, fmt[v]),
                (ctx(p12=9), 13, v, fmt[v])]
    require(rule(text, "16 to 23 (GPI thresholds) and 2034 to 2037 (GPI voltages)"), '"%.3f Vs" of the value / 1000')
    for rid in list(range(16, 24)) + list(range(2034, 2038)):
        for v in (0, 1, 999, 1000, 2500, 6000):
            out.append(("-", rid, v, "%.3f Vs" % (v / 1000)))
    require(rule(text, '27 ("Scene Bank")'),
            'by parameter 12 (f): f = 0: "-"; f = 2, 4 or 6: "User %i (idle,2-%i)" with value + 1 and the scene bank '
            'count of f + 1; f = 8: "User %i + %i (idle)" with value + 1 and value + 2; f = 9: "User %i + %i" with '
            'value + 1 and value + 2; any other f: "User %i (1-%i)" with value + 1 and the scene bank count of f')
    for f in list(range(10)) + [10, 12]:
        for v in (0, 3, 6):
            if f == 0:
                t = "-"
            elif f in (2, 4, 6):
                t = "User %i (idle,2-%i)" % (v + 1, counts[f + 1])
            elif f == 8:
                t = "User %i + %i (idle)" % (v + 1, v + 2)
            elif f == 9:
                t = "User %i + %i" % (v + 1, v + 2)
            else:
                t = "User %i (1-%s)" % (v + 1, pick(counts, f))
            out.append((ctx(p12=f) if f else "-", 27, v, t))
    require(rule(text, '30 ("Engine")'), '"-" when %s, or when parameter 13 is 0; else the format-control text of '
                                         'value + 2' % dual)
    for v in range(3):
        out += [("-", 30, v, "-"), (ctx(p13=1), 30, v, fmt[v + 2]), (ctx(p13=1, p32=1, p12=6), 30, v, "-"),
                (ctx(p13=1, p32=1, p12=5), 30, v, fmt[v + 2])]
    require(rule(text, '480 ("Time Zone"), in half hours'),
            '0: "UTC"; otherwise "UTC %+i:%02i" with the hours = value / 2 (rounded toward zero) and the minutes = 30 '
            'for an odd value, 0 for an even one; the sign shown is always that of the value')
    for v in range(-24, 25):
        hours = abs(int(v / 2))
        out.append(("-", 480, v, "UTC" if v == 0 else "UTC %s%d:%02d" % ("-" if v < 0 else "+", hours,
                                                                        30 if v % 2 else 0)))
    require(rule(text, '481 ("Daylight Saving")'), '"%i Hour" for 1, else "%i Hours"')
    out += [("-", 481, v, ("%i Hour" if v == 1 else "%i Hours") % v) for v in range(3)]
    require(rule(text, '2003 ("Serial Number")'), "the value as an unsigned decimal number")
    out += [("-", 2003, v, "%d" % (v & 0xFFFFFFFF)) for v in (0, 1234567, INT_MAX, -1)]
    require(rule(text, '2027 ("Alert")'),
            '"Error" when parameter 2010 is 0; else "LED blinking" when parameter 2053 is not 0; else "Bypassed" when '
            'the unit counts as bypassed; else for values 0 and 1 the alert text ("N/A", "Normal"); for higher values '
            '"Silence" when parameter 2029 is not 0, else "Loudness Over" when parameter 2030 is not 0, else the alert '
            'text ("Warning", "Error")')
    for v in range(4):
        out += [("-", 2027, v, "Error"), (ctx(p2010=1, p2053=1, p39=1), 2027, v, "LED blinking"),
                (ctx(p2010=1, p39=1, p2029=1), 2027, v, "Bypassed"), (ctx(p2010=1), 2027, v, alert[v]),
                (ctx(p2010=1, p2029=1, p2030=1), 2027, v, alert[v] if v < 2 else "Silence"),
                (ctx(p2010=1, p2030=1), 2027, v, alert[v] if v < 2 else "Loudness Over")]
    require(rule(text, '2042 ("Current Scene")'), 'when parameter 32 is not 0, "%s" with the name of the current '
                                                  'scene: the text of the character parameters 59 to 66')
    out += [("-", 2042, v, "-") for v in (0, 7, 16)]
    require(rule(text, '2043 ("Current Processing")'),
            '"-" when parameter 33 is 0, or when %s, or when parameter 13 is 0; else "%%s" with the processing text '
            'of the value' % dual)
    for v in list(range(26)) + [26]:
        out += [(ctx(p13=1), 2043, v, "-"), (ctx(p33=1), 2043, v, "-"), (ctx(p33=1, p13=1), 2043, v, pick(processing, v)),
                (ctx(p33=1, p13=1, p32=1, p12=6), 2043, v, "-"), (ctx(p33=1, p13=1, p32=1, p12=5), 2043, v,
                                                                 pick(processing, v))]
    require(rule(text, '2052 ("Temperature"), in tenths of a degree'), '"%.1f%sC" with the value / 10 and the degree sign')
    out += [("-", 2052, v, "%.1f\u00b0C" % (v / 10)) for v in (-2000, -5, 0, 415, 2000)]
    require(rule(text, '2055 ("Status")'), '"-" when parameter 32 is 0; "Idle" for the value 1 when parameter 12 is 2, '
                                           '4, 6 or 8; else "%s" with the GPI state text of the value')
    for f in (0, 2, 3, 6, 8, 9):
        for v in list(range(33)) + [33]:
            out.append((ctx(p32=1, p12=f), 2055, v, "Idle" if v == 1 and f in (2, 4, 6, 8) else pick(gpi, v)))
    out += [("-", 2055, v, "-") for v in (0, 5, 32)]
    require(rule(text, '2056 ("Status")'), '"%s" with the engine state text of the value when parameters 33 and 13 are '
                                           'both not 0 and not (parameter 32 not 0 with parameter 12 at 6 or more); else "-"')
    for v in range(5):
        out += [(ctx(p13=1, p33=1), 2056, v, pick(engine, v)), (ctx(p13=1), 2056, v, "-"), (ctx(p33=1), 2056, v, "-"),
                (ctx(p13=1, p33=1, p32=1, p12=6), 2056, v, "-"), (ctx(p13=1, p33=1, p32=1, p12=5), 2056, v, pick(engine, v))]
    return out


def board_texts(text, kind, rows):
    by_id = {r.id: r for r in rows}
    tables = fixed_tables(text)
    sync_sources = quoted(tables["AES sync source"])
    out = []
    require(rule(text, '2026 ("Sync")'), '"Bypassed" when the unit counts as bypassed; on the AES board with the value 2: '
                                         '"AES Error" when parameter 2081 is not 0, else "Internal"; otherwise passed on')
    require(rule(text, '2028 ("Signal")'), '"Bypassed" when the unit counts as bypassed; on the SDI board, "Silence" when '
                                           'parameter 2026 is not 1; otherwise passed on')
    for v in range(4):
        out += [(ctx(p39=1), 2026, v, "Bypassed"), (ctx(p39=2), 2028, v, "Bypassed"),
                (ctx(p2026=1), 2028, v, by_id[2028].base(v))]
        if kind == 1 and v == 2:
            out += [("-", 2026, v, "Internal"), (ctx(p2081=1), 2026, v, "AES Error")]
        else:
            out += [("-", 2026, v, by_id[2026].base(v)), (ctx(p2081=1), 2026, v, by_id[2026].base(v))]
        out.append(("-", 2028, v, "Silence" if kind == 0 else by_id[2028].base(v)))
        out.append((ctx(p2026=3), 2028, v, "Silence" if kind == 0 else by_id[2028].base(v)))
    if kind == 0:
        require(text, '| SDI (0) | 53 ("Extraction Line") | "Line %i" of the value |')
        out += [("-", 53, v, "Line %d" % v) for v in range(9, 21)]
        require(text, '| SDI (0) | 55 ("Processing Control") | when parameter 54 is 2: "Osprey" for a value other than '
                      '0, "Off" for 0; else the value list |')
        for v in range(2):
            out += [(ctx(p54=2), 55, v, "Osprey" if v else "Off"), (ctx(p54=1), 55, v, by_id[55].base(v))]
        require(text, '| SDI (0) | 2068 ("Lock") | "Bypassed" when parameter 39 is not 0; else "N/A" while the Osprey '
                      'synchronisation task reports a version conflict')
        for v in range(4):
            out += [(ctx(p39=1), 2068, v, "Bypassed"), (ctx(p41=1), 2068, v, by_id[2068].base(v))]
    elif kind == 1:
        require(text, '| AES (1) | 2065 ("Source") | "Bypassed" when parameter 39 is 1; else "Internal" when parameter '
                      '41 is 1; else for the value 4 "%s" with the AES sync source text of parameter 43; else the value list |')
        require(text, '| AES (1) | 2068 ("Lock") | "Bypassed" when parameter 39 is 1; else "Internal" when parameter 41 '
                      'is 1; else the value list |')
        for rid in (2065, 2068):
            row = by_id[rid]
            for v in range(row.minimum, row.maximum + 1):
                out += [(ctx(p39=1), rid, v, "Bypassed"), (ctx(p39=2), rid, v, sync_sources[0] if rid == 2065 and v == 4
                                                            else row.base(v)),
                        (ctx(p41=1), rid, v, "Internal"),
                        ("-", rid, v, sync_sources[0] if rid == 2065 and v == 4 else row.base(v))]
        out += [(ctx(p43=s), 2065, 4, pick(sync_sources, s)) for s in range(11)]
        require(text, '| AES (1) | 2067 ("Sample Rate") | "%d Hz" of the value; the empty text for 0 |')
        out += [("-", 2067, v, "" if v == 0 else "%d Hz" % v) for v in (0, 48000, -1, INT_MAX, -INT_MAX)]
    return out


def ranges(groups, rows_by_kind):
    """The value-dependent limits R1 to R3, as contexts on their rows."""
    require(groups, "- R1: the maximum of 12 (\"Function\" of GPI 1) is 5 when parameter 11 is below 2, else 9")
    require(groups, "- R2: on the SDI board the maximum of 43 (\"Audio Groups\") is 1 and of 44 (\"Audio Out Groups\") 2 "
                    "while parameter 38 is below 3; from 3 on they are 5 and 6")
    require(groups, "- R3: on the AES board the maximum of 43 (\"Sync Source\") is 7 (\"AES 1/2\" to \"AES 15/16\") when "
                    "the unit has the AES board (parameter 2012 is 1) and newer software")
    for r in rows_by_kind["-"]:
        if r.id == 12:
            r.ranges += [(ctx(p11=1), 0, 5), (ctx(p11=2), 0, 9), (ctx(p11=7), 0, 9)]
    for r in rows_by_kind[0]:
        if r.id in (43, 44):
            low, high = {43: (1, 5), 44: (2, 6)}[r.id]
            r.ranges += [(ctx(p38=2), 0, low), (ctx(p38=3), 0, high), (ctx(p38=9), 0, high)]
    for r in rows_by_kind[1]:
        if r.id == 43:
            r.ranges += [("o/2004=%d,o/2012=1" % (NEWER + 1), 0, 7), ("o/2004=%d,o/2012=1" % NEWER, 0, 3),
                         ("o/2004=%d" % (NEWER + 1), 0, 3), ("o/2004=%d,o/2012=0" % INT_MAX, 0, 3)]


def main():
    if len(sys.argv) != 2:
        fail("usage: osprey_param_expect.py DESCRIPTION.md")
    markdown = open(sys.argv[1], encoding="utf-8").read()
    groups = section(markdown, GROUPS)
    require(section(markdown, BALL), "`OspreyBall::HasNewerSoftware` | status id 2004 above 0x010700")
    texts = section(markdown, TEXTS)
    m = re.search(r'SDI "Format" names, values 0 to 125 in order: (.*)', groups)
    if not m:
        fail("no format names")
    formats = quoted(m.group(1))
    if len(formats) != 126:
        fail("format names %d" % len(formats))
    base = parse_table(table_after(groups, "Main table of `OspreyParamGroupSysGlobal`"), formats)
    boards = {0: parse_table(table_after(groups, "SDI rows (board type 0)"), formats),
              1: parse_table(table_after(groups, "AES rows (board type 1)"), formats)}
    if (len(base), len(boards[0]), len(boards[1])) != (73, 28, 26):
        fail("row counts %d %d %d" % (len(base), len(boards[0]), len(boards[1])))
    ranges(groups, {"-": base, 0: boards[0], 1: boards[1]})
    own_min = number_rule(groups, "Main minimum rule:", "any other id takes the I/O minimum rule")
    own_max = number_rule(groups, "Main maximum rule:", "any other id takes the I/O maximum rule")
    io_min = {k: io_rule(groups, "I/O minimum rule", k) for k in (0, 1)}
    io_max = {k: io_rule(groups, "I/O maximum rule", k) for k in (0, 1)}
    deps, sdi_deps = dependants(groups)
    rule_ids = {13, 27, 30, 480, 481, 2003, 2026, 2027, 2028, 2042, 2043, 2052, 2055, 2056}
    rule_ids |= set(range(16, 24)) | set(range(2034, 2038))
    board_rule_ids = {0: {53, 55, 2068}, 1: {2065, 2067, 2068}}
    main_rules = main_texts(texts)
    for r in base:
        r.rule = r.id in rule_ids
    for kind, rows in boards.items():
        for r in rows:
            r.rule = r.id in rule_ids or r.id in board_rule_ids[kind]

    def limits(kind, r, board):
        if not board and r.id in own_min:
            minimum, warns = own_min[r.id], 0
        elif kind != "-" and r.id in io_min[kind] and board:
            minimum, warns = io_min[kind][r.id], 0
        else:
            minimum, warns = 0, 1
        maximum = own_max.get(r.id) if not board else io_max[kind].get(r.id)
        if r.declared and maximum is not None and maximum != r.maximum:
            fail("id %d: maximum %d against the table's %d" % (r.id, maximum, r.maximum))
        if not r.declared:
            # an I/O-rule maximum: that board's value, else 0
            high = io_max[kind].get(r.id, 0) if kind != "-" else 0
            r.ranges = [("-", 0, high)]
        if r.minimum != minimum:
            fail("id %d: minimum %d against the table's %d" % (r.id, minimum, r.minimum))
        return minimum, warns

    out = group_lines(base, boards, limits, text_rows=lambda r: not r.rule,
                      samples=lambda r, top: {top + 1} if (r.names or r.labels) else set(),
                      rule_texts=lambda kind, rows: main_rules + board_texts(texts, kind, rows),
                      deps=deps, sdi_deps=sdi_deps)
    sys.stdout.write("# written by tools/osprey_param_expect.py; do not edit\n")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
