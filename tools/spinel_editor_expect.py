#!/usr/bin/python3
"""Writes what the Osprey's Spinel engine editor must do, read from the markdown description of
that editor, for tests/units/osprey to check the C++ editor against:

    tools/spinel_editor_expect.py DESCRIPTION.md > tests/units/osprey/spinel_editor.expected

The fixed fader pages come from their table, the page panels and field places from the pages'
table, the Format Conv. fader rule and the remote processing state from their sentences; a form
the script does not know stops it (exit 1). Output lines, tab-separated:

    C count                              the fader page count, page 0 included
    F page o o o o o o                   the offsets of fixed fader page `page` (-1: none)
    P tab title y height                 a panel of page `tab`
    X tab offset x y width               a parameter field of page `tab`, in its panel
    V gpi engine emptied                 whether 2043 = gpi takes Format Conv. off engine's faders
    S board sdi gpi engine format loudnessOff upmix
                                         the remote processing state (flags 0 or 1)
"""
import re
import sys

from algo_param_expect import fail, section, table_after

HEADING = "Spinel engine editor"
GPI_VALUES = range(26)
SDI_VALUES = range(13)


def fader_pages(text):
    rows = table_after(text, "| page | fader 1")
    pages = []
    for cells in rows:
        offsets = []
        for cell in cells[1:]:
            m = re.match(r"^(-1|\d+)(?: \"[^\"]*\")?$", cell)
            if not m:
                fail("fader cell %r" % cell)
            offsets.append(int(m.group(1)))
        if len(offsets) != 6:
            fail("fader row %r" % cells)
        pages.append((int(cells[0]), offsets))
    if [p for p, _ in pages] != [1, 2, 3]:
        fail("fader pages %r" % [p for p, _ in pages])
    m = re.search(r"Fader pages: (\d+) \(page 0 and the fixed pages", text)
    if not m:
        fail("no fader page count")
    return int(m.group(1)), pages


def page_places(text):
    rows = table_after(text, "| page | panel (y, height)")
    panels, fields = [], []
    for cells in rows:
        tab = cells[0].strip('"')
        if cells[1] == "none":
            continue
        m = re.match(r'^"([^"]+)" \((\d+), (\d+)\)$', cells[1])
        if not m:
            fail("panel cell %r" % cells[1])
        panels.append((tab, m.group(1), int(m.group(2)), int(m.group(3))))
        for f in re.finditer(r'(?:^|; )(\d+)(?: "[^"]*")? \((\d+), (\d+), (\d+)\)', cells[2]):
            fields.append((tab, int(f.group(1)), int(f.group(2)), int(f.group(3)), int(f.group(4))))
    if len(panels) != 10 or len(fields) != 29:
        fail("%d panels, %d fields" % (len(panels), len(fields)))
    return panels, fields


def format_fader_rule(text):
    m = re.search(r"returns true when the value is (\d+) or (\d+) and the engine index is 0, (\d+) or (\d+) for either "
                  r"engine, or (\d+) or (\d+) and the engine index is 1", text)
    if not m:
        fail("no Format Conv. fader rule")
    v = [int(x) for x in m.groups()]
    return {0: set(v[0:2]) | set(v[2:4]), 1: set(v[2:4]) | set(v[4:6])}


FLAG_NAMES = {"format": "format", "loudness-off": "loudnessOff", "up-mix": "upmix"}


def groups(sentence):
    """(E0 value, E1 value, both value, flags) of each `a with E 0, b with E 1, or c: ... flag(s).`"""
    out = []
    for m in re.finditer(r"(\d+) with E 0, (\d+) with E 1, or (\d+)(?: \([^)]*\))?: ([a-z\- ]+?) flags?\.", sentence):
        flags = [FLAG_NAMES.get(f.strip()) for f in m.group(4).split(" and ")]
        if None in flags:
            fail("flag names %r" % m.group(4))
        out.append((int(m.group(1)), int(m.group(2)), int(m.group(3)), flags))
    return out


def remote_rules(text):
    step1 = re.search(r"1\. When parameter 2012 .*?\n", text)
    step2 = re.search(r"2\. Then, on either board, parameter 2043 .*?\n", text)
    if not step1 or not step2:
        fail("no remote processing steps")
    sdi, gpi = groups(step1.group(0)), groups(step2.group(0))
    if len(sdi) != 4 or len(gpi) != 2:
        fail("%d SDI and %d GPI groups" % (len(sdi), len(gpi)))
    return sdi, gpi


def named(value, group, engine):
    return value in (group[engine], group[2])


def main():
    if len(sys.argv) != 2:
        fail("usage: spinel_editor_expect.py DESCRIPTION.md")
    text = section(open(sys.argv[1], encoding="utf-8").read(), HEADING)
    count, pages = fader_pages(text)
    print("C\t%d" % count)
    for page, offsets in pages:
        print("\t".join(["F", str(page)] + [str(o) for o in offsets]))
    panels, fields = page_places(text)
    for tab, title, y, height in panels:
        print("P\t%s\t%s\t%d\t%d" % (tab, title, y, height))
    for tab, offset, x, y, width in fields:
        print("X\t%s\t%d\t%d\t%d\t%d" % (tab, offset, x, y, width))
    emptied = format_fader_rule(text)
    for gpi in GPI_VALUES:
        for engine in (0, 1):
            print("V\t%d\t%d\t%d" % (gpi, engine, 1 if gpi in emptied[engine] else 0))
    sdi_groups, gpi_groups = remote_rules(text)
    for board in (0, 1):
        for sdi in SDI_VALUES:
            for gpi in GPI_VALUES:
                for engine in (0, 1):
                    on = set()
                    if board == 0:
                        for g in sdi_groups:
                            if named(sdi, g, engine):
                                on.update(g[3])
                    for g in gpi_groups:
                        if named(gpi, g, engine):
                            on.update(g[3])
                    cells = [board, sdi, gpi, engine] + [1 if f in on else 0 for f in ("format", "loudnessOff", "upmix")]
                    print("\t".join(["S"] + [str(c) for c in cells]))


if __name__ == "__main__":
    main()
