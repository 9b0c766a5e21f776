#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependants of the Moonstone six-channel
high-resolution equaliser's parameter group, read from the markdown descriptions of that group and
of the stereo group whose bands, curve names and frequency text it shares, for
tests/algorithms/eq_fx_surround to check the C++ table against.

    tools/moonstone_param_expect.py GROUPS.md ENGINE.md > tests/algorithms/eq_fx_surround/moonstone_param_group.expected

GROUPS.md holds both groups' descriptions, ENGINE.md the EQ response engine's (the fine grid's
frequency). Lines as in mica_param_expect.py (G, O, P, N, R, T, Q, D); names never depend on a
value, so every Q line carries the plain name. A form the script does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from mica_param_expect import fine_frequency, fine_freq_text
from toolbox_param_expect import level_db

HEADING = "Moonstone parameter group"
STEREO = "Mica parameter group"
ENGINE = "EQ response engine"
ENGINE_TYPE = 1
ALGORITHM = 32
CHANNELS = 6
STRIDE = 23


def curve_names(stereo):
    m = re.search(r"Curve names of band 1 \(22 values\): (.*?)\. Bands 2\.\.5 \(20 values\): 0\.\.17 the same, "
                  r"18 \"([^\"]+)\", 19 \"([^\"]+)\"", stereo)
    if not m:
        fail("no curve names")
    band1 = quoted(m.group(1))
    if len(band1) != 22:
        fail("%d band-1 curve names" % len(band1))
    return band1, band1[:18] + [m.group(2), m.group(3)]


def channel_names(cell):
    """'"Ch.1 In Gain" .. "Ch.6 In Gain"' -> the six names."""
    first, last = quoted(cell)[:2]
    if not first.startswith("Ch.1 ") or last != first.replace("Ch.1 ", "Ch.%d " % CHANNELS):
        fail("channel names %r" % cell)
    return [first.replace("Ch.1 ", "Ch.%d " % (c + 1)) for c in range(CHANNELS)]


def main():
    if len(sys.argv) != 3:
        fail("usage: moonstone_param_expect.py GROUPS.md ENGINE.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        groups = f.read()
    text = section(groups, HEADING)
    band1, other = curve_names(section(groups, STEREO))
    with open(sys.argv[2], encoding="utf-8") as f:
        freq_text = fine_freq_text(fine_frequency(section(f.read(), ENGINE)))
    for word in ("value / 5 as \"%.1f dB\"", "`FormatFineFreq`", "`ParamGroupBase::FormatLevelDb`",
                 "\"Off\", \"On\"", "maximum always 0", "(no prefixes or suffixes)"):
        if word not in text:
            fail("no rule %r" % word)

    def names_text(names):
        return lambda v: names[v] if 0 <= v < len(names) else "%d" % v

    def number(v):
        return "%d" % v

    rows = {}   # id -> [name, lo, hi, text]

    def put(pid, name, lo, hi, rule):
        if pid in rows:
            fail("id %d twice" % pid)
        rows[pid] = [name, lo, hi, rule]

    links = []
    for cells in table_after(text, "| id | name | range | value text |"):
        pid, name, rng, rule = cells
        if pid == "0":
            lo, hi = (int(v) for v in rng.split(".."))
            put(0, quoted(name)[0], lo, hi, number)
            continue
        m = re.fullmatch(r"23c \+ (\d)(?: \+ 4k)?", pid)
        if not m:
            fail("row %r" % pid)
        offset = int(m.group(1))
        if offset in (1, 2):
            lo, hi = (int(v) for v in rng.split(".."))
            for c, n in enumerate(channel_names(name)):
                put(STRIDE * c + offset, n, lo, hi, level_db)
        elif offset == 3:
            lo, hi = (int(v) for v in re.match(r"(-?\d+)\.\.(-?\d+)", rng).groups())
            for c, n in enumerate(channel_names(name)):
                put(STRIDE * c + offset, n, lo, hi, number)
                links.append(STRIDE * c + offset)
        else:
            role = offset - 4
            first, last = quoted(name)[:2]
            for c in range(CHANNELS):
                for k in range(5):
                    band_name = first.replace("Band 1", "Band %d" % (k + 1))
                    pid_ = STRIDE * c + 4 + role + 4 * k
                    if role == 0:
                        put(pid_, band_name, 0, 1, names_text(["Off", "On"]))
                    elif role == 1:
                        curves = band1 if k == 0 else other
                        m2 = re.fullmatch(r"band 1: 0\.\.(\d+); bands 2\.\.5: 0\.\.(\d+)", rng)
                        if not m2 or int(m2.group(1)) != 21 or int(m2.group(2)) != 19:
                            fail("curve range %r" % rng)
                        put(pid_, band_name, 0, len(curves) - 1, names_text(curves))
                    elif role == 2:
                        put(pid_, band_name, 0, 1023, freq_text)
                    else:
                        put(pid_, band_name, -127, 128, lambda v: "%.1f dB" % (v / 5.0))
            if first.replace("Band 1", "Band 5") != last:
                fail("band names %r" % name)
    count = STRIDE * CHANNELS + 1
    if sorted(rows) != list(range(count)):
        fail("rows %s" % sorted(rows))

    m = re.search(r"each channel's link parameter \(([\d, ]+)\) has 120 dependants: .*?in id order: ([\d., ]+)\)",
                  text)
    if not m:
        fail("no dependants")
    if [int(v) for v in m.group(1).split(",")] != links:
        fail("link ids %r" % m.group(1))
    dependants = []
    for span in m.group(2).split(","):
        a, b = (int(v) for v in span.strip().split(".."))
        dependants.extend(range(a, b + 1))
    if len(dependants) != 120:
        fail("%d dependants" % len(dependants))

    out = ["G\t%d\t%d" % (ENGINE_TYPE, ALGORITHM), "O\t" + "\t".join(str(i) for i in range(count))]
    for pid in range(count):
        out.append("P\t%d\t%s\t-\t0" % (pid, rows[pid][0]))
    for pid in (count, -1):
        out.append("N\t%d" % pid)
    for pid in range(count):
        name, lo, hi, rule = rows[pid]
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
        if hi - lo <= 300 or pid == 6:
            values = set(range(lo, hi + 1))
        else:
            values = {lo, lo + 1, -601, -600, -599, -1, hi}
        values |= {lo - 1, hi + 1}
        for v in sorted(values):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, rule(v)))
    for link in links:
        for value in (0, 3):
            for pid in range(count):
                out.append("Q\to/%d=%d\t%d\t%s" % (link, value, pid, rows[pid][0]))
    for pid in range(count):
        deps = dependants if pid in links else []
        for i, d in enumerate(deps):
            out.append("D\t%d\t%d\t%d" % (pid, i, d))
        out.append("D\t%d\t%d\t-" % (pid, len(deps)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
