#!/usr/bin/python3
"""Writes the expected rows, ranges and value texts of the Ruby 5.1 equaliser's parameter group,
read from the markdown description of that group, for tests/algorithms/eq_fx_surround to check the
C++ table against (the line format of algo_param_expect.py: G, O, P, N, R, T).

    tools/ruby_param_expect.py DESCRIPTION.md > tests/algorithms/eq_fx_surround/ruby_param_group.expected

The channel table, the EQ block table, the width lists, the combined filter texts and the value-text
rules are parsed by the forms below; a form the script does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

HEADING = "Ruby parameter group"
SERVICES = "Services of Device framework"
ENGINE_TYPE = 1


class Row:
    def __init__(self, pid, name, short, lo, hi, text, discrete):
        self.id, self.name, self.short = pid, name, short
        self.minimum, self.maximum = lo, hi
        self.text, self.discrete = text, discrete
        self.edges = set()


def range_cell(cell):
    m = re.fullmatch(r"(\d+)\.\.(\d+)", cell)
    if not m:
        fail("range %r" % cell)
    return int(m.group(1)), int(m.group(2))


def names_text(names):
    return lambda v: names[v] if 0 <= v < len(names) else "%d" % v


# ---- the value-text rules, from the description's words -------------------------------------------

def gain_db(v):
    """`ParamGroupBase::FormatGainDb`: "Off" at -100, three dB steps below -80, else half a dB."""
    if v == -100:
        return "Off"
    return "%.1f dB" % ((v + 80) * 3.0 - 40.0 if v < -80 else v / 2.0)


def freq_text(mantissas):
    def freq(index):
        if index < 0:
            return "%d" % index
        if index >= 240:
            index = 2 * index - 240
        t = mantissas[(index + 24) % 80]
        if index < 56:
            return "%.2f Hz" % (t / 10.0)
        if index < 136:
            return "%.1f Hz" % t
        if index < 216:
            return "%.2f kHz" % (t / 100.0)
        return "%.1f kHz" % (t / 10.0)
    return freq


def described_freq_text(markdown):
    """freq_text of the mantissa table the device framework's services give (FormatFreq)."""
    m = re.search(r"80-entry table of three-digit mantissas \(([\d, ]+)\)", markdown)
    if not m or len(m.group(1).split(",")) != 80:
        fail("no mantissa table")
    return freq_text([int(v) for v in m.group(1).split(",")])


def text_rule(cell, lists, freq):
    if cell.startswith('"%d"'):
        return lambda v: "%d" % v, set()
    if cell.startswith("level text"):
        return lambda v: gain_db(v - 100), {0, 1, 19, 20, 100}
    if cell == "gain text":
        return lambda v: "%.1f dB" % ((v - 120) / 10.0), {0, 119, 120, 121, 240}
    if cell == "`ParamGroupBase::FormatFreq`":
        return freq, {0, 56, 136, 216, 239, 240, 241, 252}
    if cell.startswith("value names"):
        return names_text(quoted(cell)), set()
    for key, names in lists.items():
        if cell == key:
            return names_text(names), set()
    fail("value text %r" % cell)


def main():
    if len(sys.argv) != 2:
        fail("usage: ruby_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    text = section(markdown, HEADING)
    services = section(markdown, SERVICES)
    m = re.search(r"mantissa table of one decade \(([\d, ]+)\)", services)
    if not m:
        fail("no mantissa table")
    mantissas = [int(v) for v in m.group(1).split(",")]
    if len(mantissas) != 80:
        fail("%d mantissas" % len(mantissas))
    freq = freq_text(mantissas)

    lists = {}
    for key in ("Bell widths", "Notch widths"):
        m = re.search(key + r" \(value names 0\.\.16\): (.*)", text)
        if not m or len(quoted(m.group(1))) != 17:
            fail("no list %r" % key)
        lists[key.lower()] = quoted(m.group(1))
    combined = []
    for first, last, names in re.findall(r"^- (\d+)\.\.(\d+): (.*)$", text, re.M):
        names = quoted(names)
        if int(first) != len(combined) or int(last) - int(first) + 1 != len(names):
            fail("combined filter texts %s..%s" % (first, last))
        combined += names
    if len(combined) != 40:
        fail("%d combined filter texts" % len(combined))

    rows = {}
    # Ids 0 to 18.
    channel_rows = table_after(text, "| id | name | short name |")
    by_formula = {}
    for cells in channel_rows:
        lo, hi = range_cell(cells[3])
        rule, edges = text_rule(cells[4], lists, freq)
        discrete = int(cells[5])
        m = re.fullmatch(r"(\d+)(?: \+ 3k)?", cells[0])
        if not m:
            fail("id %r" % cells[0])
        base = int(m.group(1))
        per_channel = "3k" in cells[0]
        if cells[1].startswith("as id "):
            names = by_formula[cells[1][len("as id "):]]
        else:
            names = quoted(cells[1])
        by_formula[cells[0]] = names
        shorts = [None] * len(names) if cells[2] == "none" else quoted(cells[2])
        if len(shorts) != len(names) or len(names) != (6 if per_channel else 1):
            fail("row %r" % cells[0])
        for k, (name, short) in enumerate(zip(names, shorts)):
            row = Row(base + 3 * k, name, short, lo, hi, rule, discrete)
            row.edges = edges
            rows[row.id] = row

    # The four EQ blocks.
    m = re.search(r"Block g = 0\.\.3 is the channel group ([^;]*); its ids are (\d+) \+ 32g \+ offset", text)
    if not m:
        fail("no block description")
    words = quoted(m.group(1))
    first_block = int(m.group(2))
    offsets = {}
    for cells in table_after(text, "| offset | band |"):
        same = re.fullmatch(r'as offsets (\d+)\.\.(\d+) with "(\w+)" for "(\w+)"', cells[2])
        if same:
            a, b = (int(v) for v in cells[0].split(".."))
            src = int(same.group(1))
            if b - a != int(same.group(2)) - src:
                fail("offsets %r" % cells[0])
            for i in range(b - a + 1):
                name, short, lo, hi, rule, edges, discrete = offsets[src + i]
                new, old = same.group(3), same.group(4)
                offsets[a + i] = (name.replace(old, new), short.replace(old, new) if short else None,
                                  lo, hi, rule, edges, discrete)
            continue
        q = quoted(cells[2])
        if re.fullmatch(r'"[^"]*"', cells[2]):
            name, short = q[0], None
        elif re.fullmatch(r'"[^"]*" \("[^"]*"\)', cells[2]):
            name, short = q
        else:
            fail("name %r" % cells[2])
        lo, hi = range_cell(cells[3])
        cell = cells[4]
        slope = re.fullmatch(r"the four slope names of offset (\d+)", cell)
        if slope:
            rule, edges = offsets[int(slope.group(1))][4:6]
        else:
            rule, edges = text_rule(cell, lists, freq)
        offsets[int(cells[0])] = (name, short, lo, hi, rule, edges, int(cells[5]))
    if sorted(offsets) != list(range(32)):
        fail("block offsets %s" % sorted(offsets))
    for g, word in enumerate(words):
        for offset, (name, short, lo, hi, rule, edges, discrete) in offsets.items():
            swap = lambda t: t.replace(words[0], word) if t else t
            row = Row(first_block + 32 * g + offset, swap(name), swap(short), lo, hi, rule, discrete)
            row.edges = edges
            rows[row.id] = row

    # The combined filters.
    m = re.search(r"Ids (\d+) to (\d+): the combined filter parameters, one per band and block: id \d+ \+ 4g \+ b "
                  r"with b = 0 Lo, 1 Mid1, 2 Mid2, 3 Hi\. Names ([^;]*?) short names \"([^\"]*)\" and so on.*?"
                  r"range 0\.\.(\d+) for Lo and Hi, 0\.\.(\d+) for Mid1 and Mid2; discrete (\d)", text, re.S)
    if not m:
        fail("no combined filter description")
    first_combined = int(m.group(1))
    band_names = quoted(m.group(3))
    for g, word in enumerate(words):
        for b, name in enumerate(band_names):
            hi = int(m.group(5)) if b in (0, 3) else int(m.group(6))
            short = m.group(4).replace(words[0], word).replace(band_names[0], name)
            rows[first_combined + 4 * g + b] = Row(first_combined + 4 * g + b, name, short, 0, hi,
                                                   names_text(combined), int(m.group(7)))

    m = re.search(r"`m_Params` has (\d+) entries \(ids 0 to (\d+)\)", text)
    if not m or sorted(rows) != list(range(int(m.group(1)))):
        fail("the rows are not ids 0..%s" % (m.group(2) if m else "?"))

    out = ["G\t%d\t%d" % (ENGINE_TYPE, 9)]
    order = sorted(rows)
    out.append("O\t" + "\t".join(str(i) for i in order))
    for pid in order:
        row = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, row.name, row.short or "-", row.discrete))
    for pid in (len(order), -1):
        out.append("N\t%d" % pid)
    for pid in order:
        row = rows[pid]
        lo, hi = row.minimum, row.maximum
        out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
        values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, lo + 1, (lo + hi) // 2, hi - 1, hi}
        values |= {v for v in row.edges if lo <= v <= hi}
        if row.discrete or hi - lo <= 40:
            values |= {-1, 1000}
        for v in sorted(values):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, row.text(v)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
