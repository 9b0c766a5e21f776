#!/usr/bin/python3
"""Writes the expected names, ranges and value texts of the Egret's system and engine-general
parameter groups, read from the markdown description of those groups, for the family's tests to
check its tables against.

    tools/egret_param_expect.py DESCRIPTION.md > tests/units/gannet_egret/egret_param_groups.expected

The section is found by its heading ("Egret system parameter groups"); its class table, the
utility group's row table, the operation table and the prose rows of the other groups are parsed
by the forms below, and a form the script does not know stops it (exit 1). The line format is the
Finch script's (tools/finch_param_expect.py): G, P, N, R and T lines with the context "-".
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wren_param_expect import (class_rows, fail, group_lines, num, quoted, section, tables,  # noqa: E402
                               unlisted_lines)


class Row:
    def __init__(self, pid, name, short=None, unit=None, discrete=True):
        self.id, self.name, self.short, self.unit, self.discrete = pid, name, short, unit, discrete
        self.minimum = self.maximum = 0
        self.names = None
        self.hundredth_db = False

    def text(self, value):
        if self.hundredth_db:
            return "0.00 dB" if value == 0 else "%+.2f dB" % (value * 0.01)
        if self.names is not None:
            return self.names[value] if 0 <= value < len(self.names) else "%d" % value
        if self.unit:
            return "%d %s" % (value, self.unit)
        return "%d" % value


def sentence(text, pattern, what):
    m = re.search(pattern, text)
    if not m:
        fail("the %s sentence" % what)
    return m


def main():
    if len(sys.argv) != 2:
        fail("usage: egret_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read(), "Egret")
    t = tables(text)
    if len(t) != 3:
        fail("expected three tables, found %d" % len(t))
    classes = class_rows(t[0], "EgretParamGroup")

    util = {}
    for pid, name, short, unit, discrete, rng, texts in t[1][1:]:
        pid = num(pid)
        if name != "(no name)" and not quoted(name):
            fail("util row %d: name %r" % (pid, name))
        row = Row(pid, (quoted(name) or [None])[0], (quoted(short) or [None])[0], (quoted(unit) or [None])[0],
                  {"yes": True, "no": False}[discrete])
        m = re.fullmatch(r"(\S+)\.\.(\S+)", rng)
        if not m:
            fail("util row %d: range %r" % (pid, rng))
        row.minimum, row.maximum = num(m.group(1)), num(m.group(2))
        if texts == '"%+.2f dB" of value * 0.01; "0.00 dB" for 0':
            row.hundredth_db = True
        elif texts == "as id 2":
            row.hundredth_db = util[2].hundredth_db
        elif texts != "number":
            fail("util row %d: texts %r" % (pid, texts))
        util[pid] = row
    if "Ids 4 and 5 have no row; their range is 0..0." not in text:
        fail("the utility group's ids without a row")

    sentence(text, r'`EgretParamGroupSysGeneral`: row 0 "Name" \(not discrete\); every id 0 to 255', "system name")
    g = sentence(text, r'`EgretParamGroupSysGlobal`: rows 32 "Bypass" \(([^;]*); 0\.\.1\) and 66 "Locked Clock" '
                       r'\(([^;]*); 0\.\.6\), both discrete; every other id 0\.\.0', "global rows")
    bypass, clock = Row(32, "Bypass"), Row(66, "Locked Clock")
    bypass.names, bypass.maximum = quoted(g.group(1)), 1
    clock.names, clock.maximum = quoted(g.group(2)), 6
    sentence(text, r'`EgretParamGroupEngGeneral`: row 0 "Name" \(not discrete\);.*ids 34 to 39 range -1 to 16383, '
                   r'every other id 0 to 255', "engine name")
    name_row = Row(0, "Name", discrete=False)
    name_row.maximum = 255

    rows_of = {"SysGeneral": {0: name_row}, "SysUtil": util, "SysGlobal": {32: bypass, 66: clock},
               "EngGeneral": {0: name_row}}
    out = []
    for cls, ptype, group, last, count in classes:
        rows = rows_of[cls]
        if len(rows) != count:
            fail("%s has %d rows, the table says %d" % (cls, len(rows), count))
        out += group_lines(ptype, group, last, rows, lambda r: [("-", r.text)], extra=(25, 1, -1))
        out += unlisted_lines(cls, last, rows)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
