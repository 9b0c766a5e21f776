#!/usr/bin/python3
"""Writes the expected names, ranges and value texts of the Wren's (or with --family Gannet the
Gannet's) system and engine-general parameter groups, read from the markdown description of those
groups, for the family's tests to check its tables against.

    tools/wren_param_expect.py DESCRIPTION.md > tests/units/wren_finch/wren_param_groups.expected
    tools/wren_param_expect.py --family Gannet DESCRIPTION.md > tests/units/gannet_egret/gannet_param_groups.expected

The Gannet's section holds its I/O and global row tables and their rule table; its classes are named
in its prose with their slots, and its general groups and the other rules are the Wren's.

The section is found by its heading ("Wren system parameter groups"); its class table, its row
tables and its table of GetParam / GetParamMin / GetParamMax rules are parsed by the forms below,
and a form the script does not know stops it (exit 1). The line format is the frame script's
(tools/frame_param_expect.py): G, P, N, R and T lines, every context "-".
"""
import re
import sys

MINUS = "\u2212"


def fail(message):
    sys.stderr.write("wren_param_expect: %s\n" % message)
    sys.exit(1)


def num(text):
    return int(text.replace(MINUS, "-").strip())


def quoted(text):
    return re.findall(r'"([^"]*)"', text)


def section(markdown, family="Wren"):
    m = re.search(r"^# [^\n]*: %s system parameter groups\n(.*?)(?=^# )" % family, markdown, re.S | re.M)
    if not m:
        fail("no section on the %s's system parameter groups" % family)
    return m.group(1)


def tables(text):
    """Every markdown table of the section as a list of rows of cells, heading row first."""
    out, rows = [], []
    for line in text.split("\n") + [""]:
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not set("".join(cells)) <= set("-: "):
                rows.append(cells)
        elif rows:
            out.append(rows)
            rows = []
    return out


class Row:
    def __init__(self, pid, name):
        self.id = pid
        self.name = name
        self.discrete = False
        self.minimum = 0
        self.maximum = 0
        self.names = None
        self.format = None
        self.unit = None

    def text(self, value):
        if self.format:
            return self.format(value)
        if self.names is not None:
            return self.names[value] if 0 <= value < len(self.names) else "%d" % value
        if self.unit:
            return "%d %s" % (value, self.unit)
        return "%d" % value


def formula(text):
    m = re.fullmatch(r'"%\.2f dB" of value × 0\.05', text)
    if m:
        return lambda v: "%.2f dB" % (v * 0.05)
    m = re.fullmatch(r'"%\.3f Vs" of value / 1000', text)
    if m:
        return lambda v: "%.3f Vs" % (v / 1000.0)
    if text == '"%d"':
        return lambda v: "%d" % v
    return None


def parse_rows(table, has_unit):
    head = table[0]
    rows = {}
    last_names = None
    for cells in table[1:]:
        if has_unit:
            pid, name, unit, lo, hi, texts, flag = cells
        else:
            pid, name, lo, hi, texts, flag = cells
            unit = ""
        pid = num(pid)
        names = quoted(name)
        row = Row(pid, names[0] if names else None)
        if not names and "(no name)" not in name:
            fail("row %d: name %r" % (pid, name))
        row.minimum, row.maximum = num(lo), num(hi)
        row.unit = quoted(unit)[0] if quoted(unit) else None
        if flag not in ("discrete", "continuous"):
            fail("row %d: flag %r" % (pid, flag))
        row.discrete = flag == "discrete"
        f = formula(texts)
        if f:
            row.format = f
        elif re.fullmatch(r"as id \d+", texts):
            other = rows[num(texts.split()[-1])]
            row.format, row.names = other.format, other.names
        elif quoted(texts):
            row.names = quoted(texts)
            last_names = row.names
        else:
            fail("row %d: texts %r" % (pid, texts))
        if row.names is not None and len(row.names) <= row.maximum:
            fail("row %d: names do not cover its range" % pid)
        rows[pid] = row
    del head, last_names
    return rows


def parse_rules(table):
    """The operation table: per group and operation the rule text."""
    head = table[0]
    rules = {}
    for cells in table[1:]:
        op = re.search(r"`ParamGroupBase::(\w+)`", cells[0]).group(1)
        for col, cell in zip(head[1:], cells[1:]):
            rules[(col, op)] = cell
    return rules


def ids_in(text):
    out = []
    for piece in re.split(r",| and ", text):
        piece = piece.strip()
        if piece.startswith("ids "):
            piece = piece[4:]
        if not piece:
            continue
        m = re.fullmatch(r"(\d+)\.\.(\d+)", piece)
        out += list(range(int(m.group(1)), int(m.group(2)) + 1)) if m else [int(piece)]
    return out


def unlisted_range(rule, pid, row_value, default):
    """The bound an id without a row has by a rule like '−1 for 34..39, else 0' or '255 for every id'."""
    if re.fullmatch(r"-?\d+", rule.replace(MINUS, "-")):
        return num(rule)
    m = re.fullmatch(r"(-?\d+) for every id", rule.replace(MINUS, "-"))
    if m:
        return int(m.group(1))
    if rule.startswith("as the table"):
        return row_value if row_value is not None else 0
    rule = rule.replace(MINUS, "-")
    for clause in rule.split("; ") if ";" in rule else rule.split(", "):
        m = re.fullmatch(r"(-?\d+) for (.+)", clause)
        if m and pid in ids_in(m.group(2)):
            return int(m.group(1))
        m = re.fullmatch(r"else (-?\d+)", clause)
        if m:
            return int(m.group(1))
    return default


def class_rows(table, prefix):
    """(class, type, group, last id, row count) of each row of a class table of `prefix` classes."""
    classes = []
    for cells in table[1:]:
        cls = re.search(r"`%s(\w+)`" % prefix, cells[0]).group(1)
        m = re.fullmatch(r"\((\d+), (\d+)\)", cells[1])
        ids = re.fullmatch(r"ids 0 to (\d+)", cells[2])
        if not m or not ids:
            fail("class row %r" % cells)
        classes.append((cls, int(m.group(1)), int(m.group(2)), int(ids.group(1)), int(cells[3])))
    return classes


def group_lines(ptype, group, last, rows, contexts, extra=()):
    """The G, P and N lines of a group and the R and T lines of its rows, each in every context
    `contexts(row)` gives as (context, text of a value); a long range is sampled at its ends, its
    middle and the `extra` values within it."""
    out = ["G\t%d\t%d" % (ptype, group)]
    for pid in sorted(rows):
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name or "-", r.short or "-", 1 if r.discrete else 0))
    for pid in sorted(set(range(last + 2)) - set(rows)):
        out.append("N\t%d" % pid)
    for pid in sorted(rows):
        r = rows[pid]
        for ctx, text in contexts(r):
            out.append("R\t%s\t%d\t%d\t%d" % (ctx, pid, r.minimum, r.maximum))
            values = set(range(r.minimum, r.maximum + 1)) if r.maximum - r.minimum <= 40 else \
                {r.minimum, r.maximum, (r.minimum + r.maximum) // 2, r.minimum + 1, r.maximum - 1} | \
                {v for v in extra if r.minimum <= v <= r.maximum}
            for v in sorted(values):
                out.append("T\t%s\t%d\t%d\t%s" % (ctx, pid, v, text(v)))
    return out


def unlisted_lines(cls, last, rows):
    """The R lines of the ids 0..last without a row of a Finch or Egret group class `cls`: the
    engine's user fader assignments -1..16383, the utility and global groups' 0..0, else 0..255."""
    out = []
    for pid in sorted(set(range(last + 1)) - set(rows)):
        lo, hi = 0, 255
        if cls == "EngGeneral" and 34 <= pid <= 39:
            lo, hi = -1, 16383
        elif cls in ("SysUtil", "SysGlobal"):
            hi = 0
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
    return out


def main():
    args = sys.argv[1:]
    family = "Wren"
    if len(args) == 3 and args[0] == "--family":
        family = args[1]
        args = args[2:]
    if len(args) != 1:
        fail("usage: wren_param_expect.py [--family NAME] DESCRIPTION.md")
    with open(args[0], encoding="utf-8") as f:
        markdown = f.read()
    text = section(markdown)
    all_tables = tables(text)
    classes = {}
    for cells in all_tables[0][1:]:
        cls = re.search(r"`(\w+)`", cells[0]).group(1)
        m = re.fullmatch(r"(\d+) \((\d+)\.\.(\d+)\)", cells[3])
        classes[cls] = (num(cells[1].split()[0]), num(cells[2]), int(m.group(1)), num(cells[4]))
    name_rows = parse_rows([["id", "name", "lo", "hi", "texts", "flag"]]
                           + [[c[0], c[1], "0", "255", '"%d"', c[2]] for c in all_tables[1][1:]], False)
    io_rows = parse_rows(all_tables[2], False)
    global_rows = parse_rows(all_tables[3], True)
    rules = parse_rules(all_tables[4])
    counts = {cls: entry[3] for cls, entry in classes.items()}
    if family != "Wren":
        own = section(markdown, family)
        own_tables = tables(own)
        io_rows = parse_rows(own_tables[0], False)
        global_rows = parse_rows(own_tables[1], True)
        rules.update(parse_rules(own_tables[2]))
        found = re.findall(r"`%sParamGroup(\w+)` \((?:preset type )?(\d+), (?:group )?(\d+), (\d+) slots\)" % family, own)
        if len(found) != 4:
            fail("the %s's four classes are not named with their slots" % family)
        classes = {"WrenParamGroup" + key: (int(t), int(g), int(n), None) for key, t, g, n in found}
        counts = {}
    short = {"WrenParamGroupSysGeneral": "SysGeneral", "WrenParamGroupSysIO": "SysIO",
             "WrenParamGroupSysGlobal": "SysGlobal", "WrenParamGroupEngGeneral": "EngGeneral"}
    rows_of = {"SysGeneral": name_rows, "SysIO": io_rows, "SysGlobal": global_rows, "EngGeneral": name_rows}
    out = []
    for cls, (ptype, group, slots, count) in classes.items():
        key = short[cls]
        rows = rows_of[key]
        if counts and len(rows) != count:
            fail("%s has %d rows, the table says %d" % (cls, len(rows), count))
        out.append("G\t%d\t%d" % (ptype, group))
        for pid in sorted(rows):
            row = rows[pid]
            out.append("P\t%d\t%s\t-\t%d" % (pid, row.name or "-", 1 if row.discrete else 0))
        for pid in sorted(set(range(slots + 1)) - set(rows)):
            out.append("N\t%d" % pid)
        for pid in sorted(rows):
            row = rows[pid]
            out.append("R\t-\t%d\t%d\t%d" % (pid, row.minimum, row.maximum))
            values = set(range(row.minimum, row.maximum + 1)) if row.maximum - row.minimum <= 40 else \
                {row.minimum, row.maximum, (row.minimum + row.maximum) // 2}
            for v in sorted(values):
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, row.text(v)))
        for pid in sorted(set(range(slots)) - set(rows)):
            lo = unlisted_range(rules[(key, "GetParamMin")], pid, None, 0)
            hi = unlisted_range(rules[(key, "GetParamMax")], pid, None, 0)
            out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
