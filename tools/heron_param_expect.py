#!/usr/bin/python3
"""Writes the expected rows, ranges, minimum warnings, value texts and dependants of the Heron's
global system group, read from the markdown description of the Heron's system parameter groups,
for tests/units/heron to check the C++ tables against:

    tools/heron_param_expect.py DESCRIPTION.md > tests/units/heron/heron_sys_global.expected

The system table, both I/O board tables, the rate and video-format names, the minimum rule and the
range dependencies are parsed from their tables and sentences; of the value-text rules, those
whose wording this script recognises below (time zone, daylight saving, scene bank, GPI 3 engines,
current processing with its twins, resetting, temperature, voltages, the I/O rule) are applied to
every value of their range in the contexts that tell their cases apart. A form or a rule sentence
the script does not know stops it (exit 1) rather than being skipped. Output lines, tab-separated:

    B kind                       a fresh group for the following lines; kind "-" (no board yet),
                                 0 (SDI rows added) or 1 (AES rows added)
    P id name discrete           a row
    N id                         an id without a row
    R context id minimum maximum the range
    W id warns                   1 when asking id's minimum writes the GetIOParamMin warning
    T context id value text      the value text
    D id index dependant         the range dependency `index` of id ("-": there is none)

A context is "-" or a comma list of "o/ID=VALUE" (a system parameter) and "TYPE/GROUP/ID=VALUE";
values it does not name read 0.
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from unit_group_expect import Row, group_lines

HEADING = "Heron system parameter groups"
BALL_HEADING = "Heron device ball"
INT_MAX = 2147483647


def ids_cell(cell):
    """ "12", "24, 25", "16-19", "2034-2037" -> the ids."""
    ids = []
    for part in cell.split(", "):
        m = re.fullmatch(r"(\d+)-(\d+)", part)
        if m:
            ids += list(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", part):
            ids.append(int(part))
        else:
            fail("ids %r" % cell)
    return ids


def names_cell(cell, count):
    """The row names for `count` ids: "(empty)", one name per id, one name for all, or
    "NAME 1 .." "NAME n" with the number counted up. The second result is the unit, if any."""
    unit = None
    m = re.fullmatch(r'(.*) \(unit "([^"]*)"\)', cell)
    if m:
        cell, unit = m.group(1), m.group(2)
    if cell == "(empty)":
        return [""] * count, unit
    m = re.fullmatch(r'"([^"]*?)(\d+)([^"]*)" \.\. "([^"]*?)(\d+)([^"]*)"', cell)
    if m:
        first, last = int(m.group(2)), int(m.group(5))
        if last - first + 1 != count or m.group(1) != m.group(4) or m.group(3) != m.group(6):
            fail("name range %r" % cell)
        return ["%s%d%s" % (m.group(1), first + i, m.group(3)) for i in range(count)], unit
    q = quoted(cell)
    if len(q) == count and re.fullmatch(r'"[^"]*"(, "[^"]*")*', cell):
        return q, unit
    if len(q) == 1 and cell == '"%s"' % q[0]:
        return q * count, unit
    fail("names %r" % cell)


def condition(words, newer):
    """[(context, holds)]: a context on each side of the condition; "-" (every value 0) first."""
    m = re.fullmatch(r"(?:while|when) (?:system )?parameter (\d+) is below (\d+)", words)
    if m:
        p, k = m.group(1), int(m.group(2))
        return [("-", 0 < k), ("o/%s=%d" % (p, k - 1), True), ("o/%s=%d" % (p, k), False)]
    m = re.fullmatch(r"when (?:system )?parameter (\d+) is (\d+) or more", words)
    if m:
        p, k = m.group(1), int(m.group(2))
        return [("-", 0 >= k), ("o/%s=%d" % (p, k), True), ("o/%s=%d" % (p, k - 1), False)]
    m = re.fullmatch(r"when (?:system )?parameter (\d+) is (\d+)", words)
    if m:
        p, k = m.group(1), int(m.group(2))
        return [("-", k == 0), ("o/%s=%d" % (p, k), True), ("o/%s=%d" % (p, k + 1), False)]
    if words.startswith("when the unit reports newer software"):
        return [("-", False), ("o/2004=%d" % (newer + 1), True), ("o/2004=%d" % newer, False)]
    fail("condition %r" % words)


def range_cell(cell, row_rule, newer):
    """[(context, minimum, maximum)] of a range cell, "-" first; `row_rule` is the sentence before
    the table that gives a row's range by a condition."""
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", cell)
    if m:
        return [("-", int(m.group(1)), int(m.group(2)))]
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+), or (-?\d+)\.\.(-?\d+) (when .*)", cell)
    if m:
        held, other = (int(m.group(3)), int(m.group(4))), (int(m.group(1)), int(m.group(2)))
        words = m.group(5)
    else:
        m = re.fullmatch(r"(-?\d+)\.\.(-?\d+) (when .*), else (-?\d+)\.\.(-?\d+)", cell)
        if m:
            held, other = (int(m.group(1)), int(m.group(2))), (int(m.group(4)), int(m.group(5)))
            words = m.group(3)
        else:
            m = re.fullmatch(r"(-?\d+)\.\.(-?\d+) or (-?\d+)\.\.(-?\d+)", cell)
            if not m or not row_rule:
                fail("range %r" % cell)
            low, high, words = row_rule
            if (int(m.group(2)), int(m.group(4))) != (low, high):
                fail("range %r against %r" % (cell, row_rule))
            held, other = (int(m.group(1)), low), (int(m.group(3)), high)
    return [(c, *(held if holds else other)) for c, holds in condition(words, newer)]


def parse_table(rows_cells, lists, row_rules, newer):
    rows = []
    for cells in rows_cells:
        if cells[0] == "id":
            continue
        if len(cells) != 5:
            fail("row %r" % cells)
        ids = ids_cell(cells[0])
        names, unit = names_cell(cells[1], len(ids))
        ranges = range_cell(cells[2], row_rules.get(cells[0]), newer)
        _, minimum, maximum = ranges[0]
        discrete = {"yes": 1, "no": 0}.get(cells[3])
        if discrete is None:
            fail("discrete %r" % cells[3])
        for pid, name in zip(ids, names):
            row = Row(pid, name, unit, minimum, maximum, discrete)
            row.ranges = ranges
            value_cell(row, cells[4], lists)
            rows.append(row)
    return rows


def value_cell(row, cell, lists):
    if cell.endswith("; text rule"):
        row.rule = True
        cell = cell[: -len("; text rule")]
    if cell == "text":
        row.rule = True
        return
    if cell.startswith("numbers"):
        return
    if cell in ("rate names (below)", "rate names"):
        row.names = lists["rate"]
        return
    if cell == "video format names (below)":
        row.names = lists["video"]
        return
    pairs = re.findall(r'(\d+) "([^"]*)"', cell)
    if pairs and re.fullmatch(r'\d+ "[^"]*"(, \d+ "[^"]*")*', cell):
        row.labels = {int(v): t for v, t in pairs}
        return
    if re.fullmatch(r'"Line %i" with the value', cell) or re.fullmatch(r'"%d Hz" with the value, empty text for 0', cell):
        row.rule = True
        return
    m = re.fullmatch(r'("[^"]*"(?:, "[^"]*")*)(?: \(indexed by value\)|; while parameter 74 is 2 the texts are "Off" \(0\) and "Osprey" \(other values\))?', cell)
    if m:
        row.names = quoted(m.group(1))
        if "Osprey" in cell:
            row.rule = True
        return
    fail("values %r" % cell)


def name_list(text, heading):
    m = re.search(re.escape(heading) + r"[^:]*: (.*)", text)
    if not m:
        fail("no list %r" % heading)
    line = m.group(1)
    out = []
    for part in re.finditer(r'"([^"]*)"(?: \(two blanks\))?( to "([^"]*)")?', line):
        if part.group(2):
            a = re.fullmatch(r"(.*?)(\d+)", part.group(1))
            b = re.fullmatch(r"(.*?)(\d+)", part.group(3))
            if not a or not b or a.group(1) != b.group(1):
                fail("list range %r" % part.group(0))
            out += ["%s%d" % (a.group(1), i) for i in range(int(a.group(2)), int(b.group(2)) + 1)]
        else:
            out.append(part.group(1))
    return out


def require(text, sentence):
    """The rule the script applies is only right while the description still says it so."""
    if sentence not in text:
        fail("rule changed: %r" % sentence)


def rule_bullet(text, head):
    m = re.search(r"^- " + re.escape(head) + r": (.*)$", text, re.M)
    if not m:
        fail("no rule %r" % head)
    return m.group(1)


def int_list(words):
    """ "2, 4 or 6", "1, 3, 5 and 7", "0" -> [2, 4, 6] ..."""
    return [int(x) for x in re.split(r", | or | and ", words)]


def ctx(**values):
    items = []
    for key, v in values.items():
        m = re.fullmatch(r"p(\d+)", key)
        items.append("o/%s=%d" % (m.group(1), v) if m else "%s=%d" % (key.replace("_", "/"), v))
    return ",".join(items) if items else "-"


def ctx_of(d):
    return ",".join("o/%d=%d" % (k, v) for k, v in sorted(d.items())) or "-"


# ---- the value-text rules the script knows -------------------------------------------------------

def time_zone_texts(text):
    rule = rule_bullet(text, "598")
    require(rule, '0 gives "UTC"; else "UTC %+i:%02i" with the value divided by 2 (truncated towards zero) '
                  'and 30 when the value is odd, else 0.')
    out = []
    for v in range(-24, 25):
        if v == 0:
            out.append(("-", v, "UTC"))
            continue
        # The sign is the value's: -1 is half an hour west, which the quotient 0 alone would print "+0".
        hours = abs(int(v / 2))
        out.append(("-", v, "UTC %s%d:%02d" % ("-" if v < 0 else "+", hours, 30 if v % 2 else 0)))
    return out


def daylight_texts(text):
    require(rule_bullet(text, "599"), '"%i Hour" for 1, else "%i Hours".')
    return [("-", v, ("%i Hour" if v == 1 else "%i Hours") % v) for v in range(0, 3)]


def scene_bank_texts(text):
    rule = rule_bullet(text, "27")
    m = re.search(r"Preset counts by function value 0 to 9: ([\d, ]+)\.", rule)
    if not m:
        fail("no preset counts")
    counts = [int(x) for x in m.group(1).split(", ")]
    if len(counts) != 10:
        fail("preset counts %r" % counts)
    by_function = {}
    body = rule[: m.start()]
    if not body.startswith("by p12: "):
        fail("scene bank %r" % body)
    for clause in body[len("by p12: "):].rstrip(". ").split("; "):
        c = re.fullmatch(r'([\d, ]+(?:(?: or | and )\d+)?) gives? "([^"]*)"(?: with (.*))?', clause)
        if not c:
            fail("scene bank clause %r" % clause)
        args = c.group(3).split(" and ") if c.group(3) else []
        for f in int_list(c.group(1)):
            by_function[f] = (c.group(2), args)
    out = []
    for f in range(10):
        if f not in by_function:
            fail("scene bank function %d" % f)
        fmt, args = by_function[f]
        for v in range(0, 7):
            values = []
            for a in args:
                if a == "value+1":
                    values.append(v + 1)
                elif a == "value+2":
                    values.append(v + 2)
                elif a == "the preset count of p12":
                    values.append(counts[f])
                elif a == "the preset count of p12+1":
                    values.append(counts[f + 1])
                else:
                    fail("scene bank argument %r" % a)
            out.append((ctx(p12=f), v, fmt % tuple(values)))
    return out


def gpi3_engine_texts(text):
    rule = rule_bullet(text, "31")
    if not rule.startswith("by p14 and the value, three texts per function: "):
        fail("GPI 3 engines %r" % rule)
    out = []
    for part in re.finditer(r'(\d+): ((?:"[^"]*"(?:, )?){3})', rule):
        for v, t in enumerate(quoted(part.group(2))):
            out.append((ctx(p14=int(part.group(1))), v, t))
    if len(out) != 12:
        fail("GPI 3 engines %r" % rule)
    return out


def processing_texts(text):
    rule = rule_bullet(text, "2043")
    require(rule, '"-" unless p33 is set; "-" also while (p32 is set and p12 is above 5) or p13 is 0.')
    lists = re.findall(r'from (?:its twin list for the case that the function is not available |the list )((?:"[^"]*"(?:, )?)+)', rule)
    if len(lists) != 2:
        fail("processing lists")
    first, twin = quoted(lists[0]), quoted(lists[1])
    if len(first) != 26 or len(twin) != 26:
        fail("processing list lengths %d %d" % (len(first), len(twin)))
    m = re.search(r"With a1 the algorithm type of engine 1 \(parameter (\d+) of PRESET_ENGINE_1, group (\d+)\) "
                  r"and a2 that of engine 2 \((\d+) of PRESET_ENGINE_2\)", rule)
    if not m:
        fail("processing engines")
    a1_ref = "3/%s/%s" % (m.group(2), m.group(1))
    a2_ref = "4/%s/%s" % (m.group(2), m.group(3))
    when = {}
    for c in re.finditer(r"values ([\d, ]+ and \d+) take the twin when (a1 is not 3|a2 is not 3|neither a1 nor a2 is 3)", rule):
        for v in int_list(c.group(1)):
            when[v] = c.group(2)
    if len(when) != 12:
        fail("processing twins %r" % when)
    require(rule, "all other cases take the first list.")

    def twin_taken(v, a1, a2):
        w = when.get(v)
        if w == "a1 is not 3":
            return a1 != 3
        if w == "a2 is not 3":
            return a2 != 3
        if w == "neither a1 nor a2 is 3":
            return a1 != 3 and a2 != 3
        return False

    out = []
    for a1, a2 in ((3, 3), (3, 0), (0, 3), (1, 1), (2, 3)):
        context = "o/13=1,o/33=1,%s=%d,%s=%d" % (a1_ref, a1, a2_ref, a2)
        for v in range(26):
            out.append((context, v, (twin if twin_taken(v, a1, a2) else first)[v]))
    for context in ("o/13=1", "o/12=6,o/13=1,o/32=1,o/33=1", "o/33=1", "o/12=5,o/13=1,o/32=1,o/33=1"):
        for v in (0, 4, 25):
            shown = context.endswith("o/33=1") and "o/13=1" in context and "o/12=6" not in context
            out.append((context, v, (twin if twin_taken(v, 0, 0) else first)[v] if shown else "-"))
    return out


def resetting_texts(text):
    rule = rule_bullet(text, "2044")
    require(rule, '"-" unless p34 is set; else values 10 to 18 give ')
    require(rule, ', and values below 10 give "Idle".')
    names = quoted(rule[rule.index("values 10 to 18 give"): rule.index(", and values below")])
    if len(names) != 9:
        fail("resetting %r" % names)
    out = [("-", v, "-") for v in (0, 12)]
    out += [(ctx(p34=1), v, "Idle" if v < 10 else names[v - 10]) for v in range(19)]
    return out


def temperature_texts(text):
    require(rule_bullet(text, "2052"), 'the value times 0.1 with one decimal, followed by a degree sign and "C".')
    return [("-", v, "%.1f\u00b0C" % (v * 0.1)) for v in (-2000, -5, 0, 415, 2000)]


def voltage_texts(text):
    require(rule_bullet(text, "16-23 and 2034-2037"), 'the value times 0.001 as "%.3f Vs".')
    return [("-", v, "%.3f Vs" % (v * 0.001)) for v in (0, 1, 1250, 6000)]


def require_io_rule(text):
    """The I/O rule as sdi_rule_texts and aes_rule_texts apply it."""
    rule = rule_bullet(text, "I/O rule (all other ids), AES kind")
    require(rule, '2075 gives "Bypassed" when p59 is 1, else "Internal" when p61 is 1, else for value 4 the name '
                  'of the selected sync source (the AES 63 list at p63), else the base text; 2077 as in its table '
                  'row; 2078 gives "Bypassed" when p59 is 1, else "Internal" when p61 is 1, else the base text.')
    require(rule, 'SDI kind: 73 gives "Line %i"; 75 as in its table row; 2078 gives "Bypassed" when bypassed, '
                  'else "N/A" while the synchronisation task reports a software version conflict')


def sdi_rule_texts(rows):
    by_id = {r.id: r for r in rows}
    out = [("-", 73, v, "Line %d" % v) for v in range(9, 21)]
    pc = by_id[75]
    for v in range(0, 4):
        out.append(("-", 75, v, pc.names[v]))
        out.append(("o/74=2", 75, v, "Off" if v == 0 else "Osprey"))
    lock = by_id[2078]
    for v in range(0, 4):
        out.append(("-", 2078, v, lock.base(v)))
        out.append(("o/59=1", 2078, v, "Bypassed"))
    return out


def aes_rule_texts(rows):
    by_id = {r.id: r for r in rows}
    sources = by_id[63].names
    out = []
    for rid in (2075, 2078):
        r = by_id[rid]
        for v in range(r.minimum, r.maximum + 1):
            out.append(("o/59=1", rid, v, "Bypassed"))
            out.append(("o/61=1", rid, v, "Internal"))
            out.append(("-", rid, v, sources[0] if rid == 2075 and v == 4 else r.base(v)))
    out += [("o/63=%d" % s, 2075, 4, sources[s]) for s in range(len(sources))]
    out += [("-", 2077, v, "" if v == 0 else "%d Hz" % v) for v in (0, 48000, -1, INT_MAX)]
    return out


# ---- minimum rule and dependants ----------------------------------------------------------------

def minimum_rule(text):
    m = re.search(r"Minimum rule for the system table: ids (.*?) have minimum 0; (\d+) has (-\d+); (\d+) has (-\d+); "
                  r"every other id goes to `GetIOParamMin`", text)
    if not m:
        fail("no minimum rule")
    own = {i: 0 for i in ids_cell(m.group(1).replace(" and ", ", ").rstrip(", "))}
    own[int(m.group(2))] = int(m.group(3))
    own[int(m.group(4))] = int(m.group(5))
    io = {}
    for kind, name in ((0, "SDI"), (1, "AES")):
        s = re.search(r"(?:`GetIOParamMin` for the|For the) " + name + r" kind: (.*?)\.(?= [A-Z`])", text)
        if not s:
            fail("no I/O minimum for %s" % name)
        io[kind] = {}
        for clause in s.group(1).split("; "):
            c = re.fullmatch(r"(-?\d+) for (.*)", clause)
            if not c:
                fail("I/O minimum %r" % clause)
            for i in ids_cell(c.group(2).replace(" and ", ", ")):
                io[kind][i] = int(c.group(1))
    return own, io


def dependants(text):
    m = re.search(r"Range dependencies \([^)]*\): (.*?)\. On the SDI kind also (.*?)\. No other parameter has dependants\.", text)
    if not m:
        fail("no range dependencies")

    def parse(words):
        out = {}
        for clause in words.split("; "):
            for pair in re.split(r" and ", clause):
                c = re.fullmatch(r"(\d+): ([\d, ]+)", pair)
                if not c:
                    fail("dependants %r" % pair)
                out[int(c.group(1))] = [int(x) for x in c.group(2).split(", ")]
        return out

    return parse(m.group(1)), parse(m.group(2))


def main():
    if len(sys.argv) != 2:
        fail("usage: heron_param_expect.py DESCRIPTION.md")
    markdown = open(sys.argv[1], encoding="utf-8").read()
    text = section(markdown, HEADING)
    ball = section(markdown, BALL_HEADING)
    m = re.search(r"A unit with status 2004 equal to (\d+) does not report newer software; one above it does\.", ball)
    if not m:
        fail("no newer-software threshold")
    newer = int(m.group(1))

    lists = {"rate": name_list(text, "Rate names (values 0..16)"),
             "video": name_list(text, "Video format names (values 0..125)")}
    if len(lists["rate"]) != 17 or len(lists["video"]) != 126:
        fail("list lengths %d %d" % (len(lists["rate"]), len(lists["video"])))
    m = re.search(r"for id (\d+) the maximum is (\d+) while (system parameter \d+ is below \d+), else (\d+)", text)
    if not m:
        fail("no range sentence")
    row_rules = {m.group(1): (int(m.group(2)), int(m.group(4)), "while " + m.group(3))}

    system = parse_table(table_after(text, "| id | name | range | discrete | value names / text |"), lists, row_rules, newer)
    boards = {0: parse_table(table_after(text, "SDI I/O table"), lists, {}, newer),
              1: parse_table(table_after(text, "AES I/O table"), lists, {}, newer)}
    if len(system) != 78:
        fail("%d system rows" % len(system))
    own_min, io_min = minimum_rule(text)
    deps, sdi_deps = dependants(text)
    require_io_rule(text)

    rule_texts = {598: time_zone_texts(text), 599: daylight_texts(text), 27: scene_bank_texts(text),
                  31: gpi3_engine_texts(text), 2043: processing_texts(text), 2044: resetting_texts(text),
                  2052: temperature_texts(text)}
    for v in voltage_texts(text):
        for rid in list(range(16, 24)) + list(range(2034, 2038)):
            rule_texts.setdefault(rid, []).append(v)

    def limits(kind, r, board):
        if r.id in own_min:
            minimum, warns = own_min[r.id], 0
        elif kind != "-" and r.id in io_min[kind]:
            minimum, warns = io_min[kind][r.id], 0
        else:
            minimum, warns = 0, 1
        if minimum != r.minimum and not warns:
            fail("id %d: minimum %d against the table's %d" % (r.id, minimum, r.minimum))
        if any(low != r.minimum for _, low, _ in r.ranges):
            fail("id %d: a minimum that follows another parameter" % r.id)
        return minimum, warns

    def all_rule_texts(kind, rows):
        listed = [(context, rid, v, t) for rid, texts in sorted(rule_texts.items()) for context, v, t in texts]
        if kind == 0:
            return listed + sdi_rule_texts(boards[0])
        if kind == 1:
            return listed + aes_rule_texts(boards[1])
        return listed

    out = group_lines(system, boards, limits,
                      text_rows=lambda r: not r.rule,
                      samples=lambda r, top: {r.minimum + (top - r.minimum) // 2},
                      rule_texts=all_rule_texts, deps=deps, sdi_deps=sdi_deps)
    sys.stdout.write("# written by tools/heron_param_expect.py; do not edit\n")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
