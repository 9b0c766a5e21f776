#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependants of the Mica high-resolution
equaliser's parameter group, read from the markdown description of that group, for
tests/algorithms/eq_fx_surround to check the C++ table against.

    tools/mica_param_expect.py GROUP.md ENGINE.md > tests/algorithms/eq_fx_surround/mica_param_group.expected

GROUP.md holds the group's description, ENGINE.md the EQ response engine's (the fine grid's
frequency). Lines as in algo_param_expect.py (G, O, P with the names while the absolute link is off,
N, R, T), and two more:

    Q context id name            the parameter's name with the values of the context (o/ID=VALUE)
    D id index dependant         the range dependency `index` of id ("-": there is none)

A form the script does not know stops it (exit 1).
"""
import math
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from toolbox_param_expect import level_db

HEADING = "Mica parameter group"
ENGINE = "EQ response engine"
ENGINE_TYPE = 1
ALGORITHM = 29
ABSOLUTE_LINK = 1


def fine_frequency(engine):
    m = re.search(r"EqFineFrequency\(n\) = 10\^\(([\d.]+) \+ n x ([\d.]+) / 2\) Hz", engine)
    if not m:
        fail("no fine grid")
    a, b = float(m.group(1)), float(m.group(2))
    return lambda n: 10.0 ** (a + n * b / 2.0)


def fine_freq_text(frequency):
    """FormatFineFreq by its words; a step off the grid reads as the number."""
    def text(n):
        if n < 0 or n > 1023:
            return "%d" % n
        f = frequency(n)
        if f < 125:
            return "%.1f Hz" % (f + 0.05)
        if f < 1000:
            return "%.0f Hz" % (f + 0.5)
        if f < 16000:
            return "%d Hz" % (int((f + 5) / 10) * 10)
        return "%d Hz" % (int((f + 50) / 100) * 100)
    return text


def main():
    if len(sys.argv) != 3:
        fail("usage: mica_param_expect.py GROUP.md ENGINE.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read(), HEADING)
    with open(sys.argv[2], encoding="utf-8") as f:
        freq_text = fine_freq_text(fine_frequency(section(f.read(), ENGINE)))

    m = re.search(r"Curve names of band 1 \(22 values\): (.*?)\. Bands 2\.\.5 \(20 values\): 0\.\.17 the same, "
                  r"18 \"([^\"]+)\", 19 \"([^\"]+)\"", text)
    if not m:
        fail("no curve names")
    band1 = quoted(m.group(1))
    if len(band1) != 22:
        fail("%d band-1 curve names" % len(band1))
    other = band1[:18] + [m.group(2), m.group(3)]
    for word in ("value / 5 as \"%.1f dB\"", "`FormatFineFreq`", "`ParamGroupBase::FormatLevelDb`",
                 "\"Off\", \"On\""):
        if word not in text:
            fail("no text rule %r" % word)

    rows = {}   # id -> [name, lo, hi, text, prefix or suffix decoration]

    def names_text(names):
        return lambda v: names[v] if 0 <= v < len(names) else "%d" % v

    def put(pid, name, lo, hi, rule):
        rows[pid] = [name, lo, hi, rule]

    for cells in table_after(text, "| id | name | range | value text |"):
        pid, name, rng, rule = cells
        if pid in ("0", "1", "2"):
            name = quoted(name)[0] if quoted(name) else ""
            lo, hi = (int(v) for v in rng.split(".."))
            put(int(pid), name, lo, hi, lambda v: "%d" % v)
        elif pid in ("3", "4", "25", "26"):
            put(int(pid), quoted(name)[0], -720, 0, level_db)
        elif pid.startswith(("5 + 4k", "6 + 4k", "7 + 4k", "8 + 4k")):
            role = int(pid[0]) - 5
            first, last = quoted(name)
            for k in range(5):
                band_name = first.replace("Band 1", "Band %d" % (k + 1))
                if role == 0:
                    put(5 + role + 4 * k, band_name, 0, 1, names_text(["Off", "On"]))
                elif role == 1:
                    curves = band1 if k == 0 else other
                    put(5 + role + 4 * k, band_name, 0, len(curves) - 1, names_text(curves))
                elif role == 2:
                    put(5 + role + 4 * k, band_name, 0, 1023, freq_text)
                else:
                    put(5 + role + 4 * k, band_name, -127, 128, lambda v: "%.1f dB" % (v / 5.0))
                if band_name.replace("Band %d" % (k + 1), "Band 5") != last:
                    fail("band names %r" % cells[1])
        elif pid.startswith("27 + 4k"):
            for k in range(20):
                if 5 + k not in rows:
                    fail("right bands before left")
                name_, lo, hi, rule_ = rows[5 + k]
                put(27 + k, name_, lo, hi, rule_)
        else:
            fail("row %r" % pid)
    if sorted(rows) != list(range(47)):
        fail("rows %s" % sorted(rows))

    def decorated(pid):
        name = rows[pid][0]
        if pid in (3, 4):
            return name + " L"
        if pid in (25, 26):
            return name + " R"
        if 5 <= pid <= 24 and (pid - 5) % 4 != 0:
            return "L " + name
        if 27 <= pid <= 46 and (pid - 27) % 4 != 0:
            return "R " + name
        return name

    out = ["G\t%d\t%d" % (ENGINE_TYPE, ALGORITHM), "O\t" + "\t".join(str(i) for i in range(47))]
    for pid in range(47):
        out.append("P\t%d\t%s\t-\t0" % (pid, decorated(pid)))
    for pid in (47, -1):
        out.append("N\t%d" % pid)
    for pid in range(47):
        name, lo, hi, rule = rows[pid]
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
        if hi - lo <= 300 or pid == 7:
            values = set(range(lo, hi + 1))
        else:
            values = {lo, lo + 1, -601, -600, -599, -1, hi}
        values |= {lo - 1, hi + 1}
        if pid == 7:
            values |= {-32768, 32767}
        for v in sorted(values):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, rule(v)))
    for link in (0, 1, 2):
        for pid in range(47):
            out.append("Q\to/%d=%d\t%d\t%s" % (ABSOLUTE_LINK, link, pid, decorated(pid) if link == 0 else rows[pid][0]))
    for pid in range(47):
        count = 44 if pid == ABSOLUTE_LINK else 0
        for i in range(count):
            out.append("D\t%d\t%d\t%d" % (pid, i, 3 + i))
        out.append("D\t%d\t%d\t-" % (pid, count))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
