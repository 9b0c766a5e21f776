#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependants of the Sard eight-channel
equaliser's parameter group, read from the markdown description of that group, for
tests/algorithms/eq_fx_surround to check the C++ table against.

    tools/sard_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/sard_param_group.expected

Lines, tab-separated (the frame groups' format of algo_param_expect.py, with contexts):

    G type group             the group
    O id id ...              the order of the rows
    P id name short discrete the row's own name (no link switch on; "-": no short name)
    M context id name        the name (and short name) under the link state of the context
    R - id minimum maximum   the range
    T - id value text        the value text
    D id index dependant     GetRangeDependency ("-": none)

A context is "o/ID=VALUE,..." for the link mode and switches (ids 0..5). Every link state (both
modes times the 32 settings of the five switches) names the first and last id of every id range of
the prefix table, the link switches and two bypass ids. A form the script does not know stops it.
"""
import itertools
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from ruby_param_expect import freq_text, gain_db

HEADING = "Sard parameter group"
SERVICES = "Services of Device framework"
RUBY = "Ruby parameter group"
ENGINE_TYPE = 1
GROUP = 27
CHANNEL_FIRST, CHANNEL_SIZE = 6, 21


def level_db(v):
    if v == -720:
        return "Off"
    return "%.1f dB" % ((v + 600) / 2.0 - 60.0 if v < -600 else v / 10.0)


def range_cell(cell):
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", cell)
    if not m:
        fail("range %r" % cell)
    return int(m.group(1)), int(m.group(2))


def prefix_rule(cell):
    """A prefix cell as a function of the switch values (a dict id -> value)."""
    cell = cell.strip()
    if cell == "the same":
        return None
    m = re.fullmatch(r'"([^"]*)" when parameter (\d) (≠ 0|= 1|= 0), else (?:"([^"]*)"|no prefix)', cell)
    if m:
        on, pid, test, off = m.group(1), int(m.group(2)), m.group(3), m.group(4) or ""
        check = {"≠ 0": lambda v: v != 0, "= 1": lambda v: v == 1, "= 0": lambda v: v == 0}[test]
        return lambda s: on if check(s[pid]) else off
    m = re.fullmatch(r'"([^"]*)"', cell)
    if m:
        return lambda s, t=m.group(1): t
    fail("prefix %r" % cell)


def id_ranges(cell):
    out = []
    for a, b in re.findall(r"(\d+)\.\.(\d+)", cell):
        out.append((int(a), int(b)))
    if not out:
        fail("ids %r" % cell)
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: sard_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    text = section(markdown, HEADING)
    services = section(markdown, SERVICES)
    m = re.search(r"mantissa table of one decade \(([\d, ]+)\)", services)
    if not m:
        fail("no mantissa table")
    freq = freq_text([int(v) for v in m.group(1).split(",")])

    # The 40 combined filter texts, as the Ruby group lists them.
    combined = []
    for first, last, names in re.findall(r"^- (\d+)\.\.(\d+): (.*)$", section(markdown, RUBY), re.M):
        names = quoted(names)
        if int(first) != len(combined) or int(last) - int(first) + 1 != len(names):
            fail("combined filter texts %s..%s" % (first, last))
        combined += names
    if len(combined) != 40 or combined[0] != "Notch: 0.02 oct" or combined[39] != "Cut: Butterworth":
        fail("%d combined filter texts" % len(combined))
    filters = lambda v: combined[v] if 0 <= v < len(combined) else "%d" % v

    rows = {}   # id -> (name, lo, hi, text, edges)
    for cells in table_after(text, "| id | name | value text |"):
        pid = int(cells[0])
        name = quoted(cells[1])[0]
        if cells[2] == '"%d"':
            rule = lambda v: "%d" % v
        elif cells[2].startswith("value names"):
            names = quoted(cells[2])
            rule = lambda v, n=names: n[v] if 0 <= v < len(n) else "%d" % v
        else:
            fail("link text %r" % cells[2])
        m = re.search(r"\(range (\d+)\.\.(\d+) each\)", text)
        if not m:
            fail("no link range")
        rows[pid] = (name, int(m.group(1)), int(m.group(2)), rule, set())

    m = re.search(r"Ids (\d+) to (\d+): eight channel blocks of (\d+) ids", text)
    if not m or int(m.group(1)) != CHANNEL_FIRST or int(m.group(3)) != CHANNEL_SIZE:
        fail("no channel block description")
    offsets = {}
    for cells in table_after(text, "| offset | name | min..max | value text |"):
        offs = [int(v) for v in re.findall(r"\d+", cells[0])]
        names = quoted(cells[1]) if cells[1].startswith('"') else [""]
        if cells[1].startswith("none"):
            names = [""]
        if len(names) == 1:
            names = names * len(offs)
        if len(names) != len(offs):
            fail("offset row %r" % cells[0])
        rng = cells[2]
        vt = cells[3]
        if vt.startswith('"%d" (1 = normal'):
            rule, edges = (lambda v: "%d" % v), set()
        elif vt == "level text":
            rule, edges = level_db, {-720, -719, -700, -601, -600, -1, 0}
        elif vt == '"%d ms"':
            rule, edges = (lambda v: "%d ms" % v), set()
        elif vt == '"%d"':
            rule, edges = (lambda v: "%d" % v), set()
        elif vt == "filter names":
            rule, edges = filters, set(range(0, 40))
        elif vt == "`ParamGroupBase::FormatFreq`":
            rule, edges = freq, {0, 55, 56, 135, 136, 215, 216, 239, 240, 241, 252}
        elif vt == 'value / 10 as "%.1f dB"':
            rule, edges = (lambda v: "%.1f dB" % (v / 10.0)), {-120, -1, 0, 1, 120}
        elif vt.startswith("`ParamGroupBase::FormatGainDb`"):
            rule, edges = gain_db, {-100, -99, -81, -80, 0}
        else:
            fail("value text %r" % vt)
        mm = re.fullmatch(r"(-?\d+)\.\.(-?\d+) \(Lo, Hi\), (-?\d+)\.\.(-?\d+) \(Mid1, Mid2\)", rng)
        mf = re.fullmatch(r"(-?\d+)\.\.(-?\d+) \(Lo\), (-?\d+)\.\.(-?\d+) \(others\)", rng)
        for k, (o, name) in enumerate(zip(offs, names)):
            if mm:
                lo, hi = (int(mm.group(1)), int(mm.group(2))) if k in (0, 3) else (int(mm.group(3)), int(mm.group(4)))
            elif mf:
                lo, hi = (int(mf.group(1)), int(mf.group(2))) if k == 0 else (int(mf.group(3)), int(mf.group(4)))
            else:
                lo, hi = range_cell(rng)
            offsets[o] = (name, lo, hi, rule, edges)
    if sorted(offsets) != list(range(CHANNEL_SIZE)):
        fail("offsets %s" % sorted(offsets))
    for n in range(8):
        for o, row in offsets.items():
            rows[CHANNEL_FIRST + CHANNEL_SIZE * n + o] = row
    m = re.search(r"`m_Params` has (\d+) entries \(ids 0 to (\d+)\)", text)
    if not m or sorted(rows) != list(range(int(m.group(1)))):
        fail("the rows are not ids 0..%s" % (m.group(2) if m else "?"))
    count = int(m.group(1))

    # The prefix table.
    prefixes = []   # (ranges, stereo rule, surround rule)
    for cells in table_after(text, "| ids | m = 0"):
        stereo = prefix_rule(cells[1])
        surround = prefix_rule(cells[2]) or stereo
        prefixes.append((id_ranges(cells[0]), stereo, surround))
    if len(prefixes) != 11:
        fail("%d prefix rows" % len(prefixes))
    prefix_of = {}
    for ranges, stereo, surround in prefixes:
        for a, b in ranges:
            for pid in range(a, b + 1):
                if pid in prefix_of:
                    fail("id %d in two prefix rows" % pid)
                prefix_of[pid] = (stereo, surround)
    bypass = [CHANNEL_FIRST + CHANNEL_SIZE * n for n in range(8)]
    if sorted(set(prefix_of) | set(bypass) | set(range(6))) != list(range(count)):
        fail("the prefix table leaves ids out")

    def name_of(pid, state):
        base = rows[pid][0]
        if pid not in prefix_of:
            return base
        stereo, surround = prefix_of[pid]
        return (stereo if state[0] == 0 else surround)(state) + base

    out = ["G\t%d\t%d" % (ENGINE_TYPE, GROUP)]
    out.append("O\t" + "\t".join(str(i) for i in range(count)))
    off = {i: 0 for i in range(6)}
    for pid in range(count):
        out.append("P\t%d\t%s\t-\t0" % (pid, name_of(pid, off)))
    out.append("N\t%d" % count)
    out.append("N\t-1")
    named = sorted({a for ranges, _, _ in prefixes for a, _ in ranges}
                   | {b for ranges, _, _ in prefixes for _, b in ranges} | set(range(6)) | set(bypass[:2]))
    for mode in (0, 1):
        for switches in itertools.product((0, 1), repeat=5):
            state = dict(enumerate((mode,) + switches))
            context = ",".join("o/%d=%d" % (i, v) for i, v in state.items() if v)
            for pid in named:
                out.append("M\t%s\t%d\t%s" % (context or "-", pid, name_of(pid, state)))
    for pid in range(count):
        name, lo, hi, rule, edges = rows[pid]
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
        values = {lo, hi} | {v for v in edges if lo <= v <= hi}
        if hi - lo <= 40:
            values |= set(range(lo, hi + 1))
        for v in sorted(values):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, rule(v)))

    m = re.search(r"for id (\d+) to (\d+) and i = 0\.\.(\d+): out group = the group's own parameter group number, "
                  r"out id = i \+ 1, true; false for i of (\d+) or more and for every other id", text)
    if not m:
        fail("no dependency rule")
    first, last, top, end = (int(m.group(k)) for k in range(1, 5))
    for pid in range(first, last + 1):
        for i in (0, 1, top // 2, top):
            out.append("D\t%d\t%d\t%d" % (pid, i, i + 1))
        out.append("D\t%d\t%d\t-" % (pid, end))
    for pid in (last + 1, 7, count - 1):
        out.append("D\t%d\t0\t-" % pid)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
