#!/usr/bin/python3
"""Writes the expectations of the Peridot multiband processor's parameter group (frame algorithm
37), read from the markdown description of the group and of the Iolite group it is made from, for
tests/algorithms/dynamics/ParamGroupPeridotTest.cpp.

    tools/peridot_param_expect.py DESCRIPTION.md > tests/algorithms/dynamics/peridot_param_group.expected

Lines, tab-separated; CTX is "-" or "ID=VALUE,...":

    S id iolite                   the row is Iolite's row `iolite` (name, short name, unit, value
                                  names, discrete flag, range, format and suffix)
    P id name short discrete      a row of its own ("-" for no short name)
    N id                          an id without a row
    R CTX id minimum maximum      the range
    T CTX id value text           the value text
    M CTX id name short           the name and short name
    D id dependant ...            the dependants in index order (none: the id alone)
    E id                          the dependants are those of Iolite's row of the same id

A form of the description the script does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

LAST_ID = 134


def id_list(cell):
    ids = []
    for part in re.split(r",\s*|\s+and\s+", cell.strip().rstrip(".")):
        m = re.fullmatch(r"(\d+)(?:\s*(?:to|\.\.)\s*(\d+))?", part.strip())
        if not m:
            fail("ids %r" % cell)
        ids += list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
    return ids


def iolite_mode_dependants(iolite):
    for cells in table_after(iolite, "| id | i = 0, 1, ... |"):
        if cells[0] != "2":
            continue
        m = re.match(r"(\d+) ids: (.*)", cells[1])
        parts = [p.strip() for p in m.group(2).split(";")]
        ids = id_list(parts[0])
        comp = re.search(r"\(([^)]*)\)", parts[1]).group(1)
        if "14, 19, 24, 29, 34, 15, 20" not in comp:
            fail("compressor order %r" % comp)
        for first in (14, 39):
            for k in range(5):
                ids += [first + 5 * b + k for b in range(5)]
        ids += [int(v) for v in re.findall(r"\d+", parts[2])]
        ids += id_list(parts[3])
        ids += id_list(parts[4])
        if len(ids) != int(m.group(1)):
            fail("%d Iolite mode dependants" % len(ids))
        return ids
    fail("no Iolite mode dependants")


def main():
    if len(sys.argv) != 2:
        fail("usage: peridot_param_expect.py DESCRIPTION.md")
    markdown = open(sys.argv[1], encoding="utf-8").read()
    text = section(markdown, "Peridot parameter group")
    iolite = section(markdown, "Iolite parameter group")
    out = []

    m = re.search(r"Ids without a row: ([^.]*)\.", text)
    missing = set(id_list(m.group(1)))
    m = re.search(r"Rows that are the same as in Part 7\.104[^:]*: ([^.]*)\.", text)
    same = [i for i in id_list(m.group(1)) if i not in missing]
    own = {}
    for cells in table_after(text, "| id | name | range | value names | discrete |"):
        ids = id_list(cells[0])
        if len(ids) == 1:
            lo, hi = [int(v) for v in re.match(r"(-?\d+)\.\.(-?\d+)", cells[2]).groups()]
            own[ids[0]] = (quoted(cells[1])[0], lo, hi, quoted(cells[3]), int(cells[4]))
        else:
            channel_b = "channel B" in cells[1] or cells[1].startswith("the same")
            for k, pid in enumerate(ids):
                out.append("S\t%d\t%d" % (pid, pid - 1))
    for pid in same:
        out.append("S\t%d\t%d" % (pid, pid))
    for pid, (name, lo, hi, names, discrete) in sorted(own.items()):
        out.append("P\t%d\t%s\t-\t%d" % (pid, name, discrete))
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
        for v in range(lo, hi + 1):
            if names:
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, names[v]))
    covered = set(same) | set(own) | {int(l.split("\t")[1]) for l in out if l.startswith("S")}
    if covered | missing != set(range(LAST_ID + 1)) or covered & missing:
        fail("ids not accounted for")
    for pid in sorted(missing) + [LAST_ID + 1]:
        out.append("N\t%d" % pid)

    # "HF Offset": "%.1f dB" of v / 10 - 12.
    if not re.search(r'- 124: "%\.1f dB" of v / 10 - 12;', text):
        fail("HF Offset text")
    for v in range(0, 121):
        out.append("T\t-\t124\t%d\t%s" % (v, "%.1f dB" % (v / 10 - 12)))

    deps = {}
    for cells in table_after(text, "| id | i = 0, 1, ... |"):
        if cells[0] == "2":
            m = re.match(r"(\d+) ids: .*with (\d+) to (\d+) in place of (\d+) to (\d+) and without (\d+) and (\d+)", cells[1])
            if not m:
                fail("mode dependants %r" % cells[1])
            shift = int(m.group(2)) - int(m.group(4))
            dropped = {int(m.group(6)), int(m.group(7))}
            ids = [i + shift if int(m.group(4)) <= i <= int(m.group(5)) else i
                   for i in iolite_mode_dependants(iolite) if i not in dropped]
            if len(ids) != int(m.group(1)):
                fail("%d mode dependants" % len(ids))
            deps[2] = ids
        elif cells[1].startswith("as Part"):
            for pid in id_list(cells[0]):
                out.append("E\t%d" % pid)
        else:
            deps[int(cells[0])] = [int(v) for v in re.findall(r"\d+", cells[1])]
    for pid, ids in sorted(deps.items()):
        out.append("D\t%d%s" % (pid, "".join("\t%d" % i for i in ids)))

    # Names of the moved "All" sets and the limiter thresholds by mode, link and DXP.
    suffix_a = [None, "A", "M", "A", "A", "A"]
    suffix_b = ["R", "B", "S", "B", "B", "B"]
    all_names = ["All Thresh.", "All Gain", "All", "All Attack", "All Release"]
    for mode in range(7):
        for link in (0, 1):
            for dxp in (0, 1):
                ctx = "2=%d,113=%d,122=%d" % (mode, link, dxp)
                for channel, first in ((0, 125), (1, 130)):
                    letters = suffix_a if channel == 0 else suffix_b
                    for k, base in enumerate(all_names):
                        name = base
                        if mode <= 5:
                            if k == 2:
                                name += " Steer" if dxp else " Ratio"
                            if letters[mode]:
                                name += " " + letters[mode]
                        out.append("M\t%s\t%d\t%s\t%s" % (ctx, first + k, name, name))
                for pid, letter in ((108, ("L", "A")), (109, ("R", "B"))):
                    if mode > 5:
                        out.append("M\t%s\t%d\tThreshold\tLim. Thresh." % (ctx, pid))
                        continue
                    ch = letter[0] if mode in (0, 2) else letter[1]
                    name = "Threshold" if link else "Threshold " + ch
                    short = "Lim. Thresh." if (link and pid == 108) else "Lim. Thresh. " + ch
                    out.append("M\t%s\t%d\t%s\t%s" % (ctx, pid, name, short))
    sys.stdout.write("\n".join(out) + "\n")


main()
