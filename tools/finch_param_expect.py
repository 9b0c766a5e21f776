#!/usr/bin/python3
"""Writes the expected names, ranges, dependent ranges and value texts of the Finch's system and
engine-general parameter groups, read from the markdown description of those groups, for the
family's tests to check its tables against.

    tools/finch_param_expect.py DESCRIPTION.md > tests/units/wren_finch/finch_param_groups.expected

The section is found by its heading ("Finch system parameter groups"); its class table, its three
row tables, the prose rows of the name groups, the offset rules and the operation table are parsed
by the forms below, and a form the script does not know stops it (exit 1). The line format is the
frame script's (tools/frame_param_expect.py): G, P, N, R, T and D lines, a D line listing every
dependant of its id in order; contexts are "-" or the
"type/group/id=value" of the parameter a range or text follows.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wren_param_expect import (class_rows, fail, group_lines, num, quoted, section, tables,  # noqa: E402
                               unlisted_lines)

CLOCK_MODE = "0/2/3"
ANALOG_MAX = "0/2/13"


class Row:
    def __init__(self, pid, name, short=None, unit=None, discrete=True):
        self.id, self.name, self.short, self.unit, self.discrete = pid, name, short, unit, discrete
        self.minimum = self.maximum = 0
        self.names = None
        self.fifth_db = False
        self.by_mode = None   # Clock Select: texts by Clock Mode 0 and not 0

    def text(self, value, mode=0):
        if self.by_mode:
            names = self.by_mode[0 if mode == 0 else 1]
            return names[value] if 0 <= value < len(names) else "%d" % value
        if self.fifth_db:
            return "%.1f dB" % (value * 0.2)
        if self.names is not None:
            return self.names[value] if 0 <= value < len(self.names) else "%d" % value
        if self.unit:
            return "%d %s" % (value, self.unit)
        return "%d" % value


def names_of(text):
    """A value-text cell: quoted names, where '"A" to "B"' with numbers counts through."""
    m = re.fullmatch(r'"Off", "Ch\. 1" to "Ch\. 16", "Omni"', text)
    if m:
        return ["Off"] + ["Ch. %d" % i for i in range(1, 17)] + ["Omni"]
    return quoted(text)


def offsets(m):
    """In Offset and Out Offset ranges for Analog Max m, by the section's two rules."""
    return {14: (m - 21 if m > 0 else -20, m + 11 if m < 10 else 20),
            15: (-m - 11 if m < 10 else -20, 21 - m if m > 0 else 20)}


def main():
    if len(sys.argv) != 2:
        fail("usage: finch_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read(), "Finch")
    t = tables(text)
    if len(t) != 5:
        fail("expected five tables, found %d" % len(t))
    classes = class_rows(t[0], "FinchParamGroup")

    if not re.search(r'Rows of `FinchParamGroupSysIO` \(all discrete except 11, 12 and 16\)', text):
        fail("the I/O rows' discreteness sentence")
    io = {}
    for pid, name, short, unit, rng, texts in t[1][1:]:
        pid = num(pid)
        row = Row(pid, quoted(name)[0], (quoted(short) or [None])[0], (quoted(unit) or [None])[0],
                  pid not in (11, 12, 16))
        m = re.fullmatch(r"(\S+)\.\.(\S+)", rng)
        if m:
            row.minimum, row.maximum = num(m.group(1)), num(m.group(2))
        elif rng == "by Analog Max, below":
            row.minimum, row.maximum = offsets(0)[pid]
        else:
            fail("I/O row %d: range %r" % (pid, rng))
        if texts == '"%.1f dB" of value * 0.2':
            row.fifth_db = True
        elif texts in ("number", "number and unit") or texts.startswith("number ("):
            pass
        elif texts.startswith("Clock Mode 0: "):
            zero, other = texts[len("Clock Mode 0: "):].split("; Clock Mode not 0: ")
            row.by_mode = (quoted(zero), quoted(other))
        elif texts == 'as "Optical In"':
            row.names = io[7].names
        elif quoted(texts):
            row.names = quoted(texts)
        else:
            fail("I/O row %d: texts %r" % (pid, texts))
        io[pid] = row
    for sentence in ('"In Offset": lowest m - 21 when m > 0, else -20; highest m + 11 when m < 10, else 20.',
                     '"Out Offset": lowest -m - 11 when m < 10, else -20; highest 21 - m when m > 0, else 20.',
                     '"Clock Mode" (3) index 0 gives "Clock Select" (4); "Analog Max" (13) index 0 gives "In Offset" (14), index 1 "Out Offset" (15)'):
        if sentence not in text:
            fail("the rule %r" % sentence)

    util = {}
    for pid, name, hi, texts in t[2][1:]:
        pid = num(pid)
        row = Row(pid, (quoted(name) or [None])[0])
        if row.name is None and name != "(no name)":
            fail("util row %d: name %r" % (pid, name))
        row.maximum = num(hi)
        if texts != "number":
            row.names = names_of(texts)
            if len(row.names) != row.maximum + 1:
                fail("util row %d: %d texts for 0..%d" % (pid, len(row.names), row.maximum))
        util[pid] = row

    glob = {}
    for pid, name, hi, texts in t[3][1:]:
        row = Row(num(pid), quoted(name)[0])
        row.maximum = num(hi)
        row.names = quoted(texts)
        glob[row.id] = row

    if 'Rows of `FinchParamGroupSysGeneral`: 0 "Name" (not discrete). Range of every id: 0 to 255.' not in text:
        fail("the system name row")
    if ('Rows of `FinchParamGroupEngGeneral`: 0 "Name" (not discrete)' not in text
            or "Ranges: ids 34 to 39 (the six user fader assignments) -1 to 16383, every other id 0 to 255." not in text):
        fail("the engine name row")
    name_row = Row(0, "Name", discrete=False)
    name_row.maximum = 255

    rows_of = {"SysGeneral": {0: name_row}, "SysIO": io, "SysUtil": util, "SysGlobal": glob,
               "EngGeneral": {0: name_row}}
    out = []
    for cls, ptype, group, last, count in classes:
        rows = rows_of[cls]
        if len(rows) != count:
            fail("%s has %d rows, the table says %d" % (cls, len(rows), count))
        out += group_lines(ptype, group, last, rows, lambda r: [("-", lambda v, r=r: r.text(v, 0))] + (
            [("%s=1" % CLOCK_MODE, lambda v, r=r: r.text(v, 1))] if r.by_mode else []))
        if cls == "SysIO":
            for m in range(-11, 22):
                for pid, (lo, hi) in offsets(m).items():
                    out.append("R\t%s=%d\t%d\t%d\t%d" % (ANALOG_MAX, m, pid, lo, hi))
            dependants = {3: [4], 13: [14, 15]}
            for pid in range(last + 1):
                if pid in dependants:
                    out.append("D\t%d\t%d\t%s" % (pid, group, "\t".join(str(d) for d in dependants[pid])))
                else:
                    out.append("D\t%d\t-\t-" % pid)
        out += unlisted_lines(cls, last, rows)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
