#!/usr/bin/python3
"""Writes the expected rows, ranges, value texts and dependants of the Heron's Hessonite group (both
engines), read from the markdown description of that group, for tests/units/heron to check the
C++ table against:

    tools/hessonite_param_expect.py DESCRIPTION.md > tests/units/heron/hessonite_group.expected

The parameter table, the fixed number lists and the rules of the algorithm sentences (fader and
level laws, the delay units, the total delay, the loudness unit, weights, the frequency ladder,
dissolve) are parsed; a table form the script does not know stops it (exit 1). One mend: the
percent parameter's "%d %" reads as the number, a space and "%". Output lines, tab-separated:

    G engine base                the group of engine 0 or 1, its id base
    P id name short discrete     a row ("-" for no short name)
    N id                         an id without a row
    R - id minimum maximum       the range
    W id                         asking the id's minimum writes the warning line
    T context id value text      the value text; context "-" or "o/ID=VALUE,..." (same group)
    D id index dependant         the range dependency `index` of id ("-": there is none)
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after

HEADING = "Hessonite parameter group"
BASES = (318, 456)


def offsets(cell):
    m = re.fullmatch(r"(\d+)\.\.(\d+)", cell)
    if m:
        return list(range(int(m.group(1)), int(m.group(2)) + 1))
    if re.fullmatch(r"\d+(, \d+)*", cell):
        return [int(x) for x in cell.split(", ")]
    fail("offsets %r" % cell)


def c_format(fmt, v):
    return fmt % v


def ladder_table(text):
    m = re.search(r"Frequency ladder of offset 75:.*?mantissas ([\d, ]+)\.", text, re.S)
    if not m:
        fail("no ladder")
    entries = [int(x) for x in m.group(1).replace(" ", "").split(",")]
    if len(entries) != 80:
        fail("ladder has %d entries" % len(entries))
    return entries


def numbers_after(text, marker):
    m = re.search(re.escape(marker) + r": ([^\n]*)\.", text)
    if not m:
        fail("no numbers after %r" % marker)
    return [int(x) for x in re.findall(r"\d+", m.group(1))]


class Row:
    def __init__(self, offset, name, short, unit, lo, hi, rule, discrete):
        self.offset, self.name, self.short, self.unit = offset, name, short, unit
        self.lo, self.hi, self.rule, self.discrete = lo, hi, rule, discrete


def main():
    if len(sys.argv) != 2:
        fail("usage: hessonite_param_expect.py DESCRIPTION.md")
    text = section(open(sys.argv[1], encoding="utf-8").read(), HEADING)
    ladder = ladder_table(text)
    look_ahead = numbers_after(text, "Look-ahead delays in milliseconds by the value of offset 108")
    if len(look_ahead) != 3:
        fail("look-ahead list %r" % look_ahead)
    look_ahead = look_ahead[:2]
    rates = re.search(r'v/1000 times ([\d, or]+) \(frames', text)
    if not rates:
        fail("no frame rates")
    rates = [int(x) for x in re.findall(r"\d+", rates.group(1))]

    rows = {}
    rules = {}
    for cells in table_after(text, "| offset | name |"):
        if len(cells) != 6:
            fail("row %r" % cells)
        offs = offsets(cells[0])
        name_cell, second, span, rule, d = cells[1:]
        m = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", span)
        if not m:
            fail("range %r" % span)
        lo, hi = int(m.group(1)), int(m.group(2))
        m = re.fullmatch(r"as (\d+)(?:\.\.\d+)?", rule)
        if m:
            rule = rules[int(m.group(1))]
        if name_cell.startswith("empty"):
            names = [""] * len(offs)
            shorts = [None] * len(offs)
        elif name_cell.startswith("the same six names"):
            names = [rows[o - 6].name for o in offs]
            shorts = [rows[o - 6].short for o in offs]
        else:
            names = quoted(name_cell)
            if len(names) != len(offs):
                fail("names %r" % name_cell)
            shorts = [None] * len(offs)
            q = quoted(second)
            if second.startswith("unit"):
                pass
            elif len(q) == len(offs):
                shorts = q
            elif second:
                fail("second name %r" % second)
        unit = None
        m = re.fullmatch(r'unit "([^"]*)"', second)
        if m:
            unit = m.group(1)
        for k, o in enumerate(offs):
            rows[o] = Row(o, names[k], shorts[k], unit, lo, hi, rule, d == "D")
            rules[o] = rule

    def text_of(row, v, ctx):
        """The text of value v of `row`; ctx maps offsets to values (unset: 0)."""
        rule = row.rule

        def get(o):
            return ctx.get(o, 0)

        def fader(v):
            if v == 0:
                return "Off"
            return "%.1f dB" % (v / 2 - 120 if v < 120 else (v - 120) / 10 - 60)

        def delay(ms):
            unit = get(38)
            if 1 <= unit <= 5:
                return "%.1f Frms" % (ms / 1000 * rates[unit - 1])
            return "%.0f ms" % ms

        if rule == '"%d"':
            return "%d" % v
        if rule == '"%d %"':
            return "%d %%" % v
        if rule.startswith('"') and "," in rule and '"%' not in rule:
            names = quoted(rule)
            if v < 0 or v >= len(names):
                return "%d" % v
            return names[v]
        if rule in ("fader law (below)", "level law (below)"):
            return fader(v)
        if rule == "delay in the delay unit (below)":
            return delay(v)
        if rule == "total delay in the delay unit (below)":
            la = look_ahead[0] if get(108) == 0 else look_ahead[1]
            return delay(max(get(37), la))
        if rule == '0: "Off", else "%d"':
            return "Off" if v == 0 else "%d" % v
        if rule == '-61: "Off", else v/10, "%.1f dB"':
            return "Off" if v == -61 else "%.1f dB" % (v / 10)
        if rule.startswith("below 39:"):
            return "%d ms" % ((v + 1) * 25) if v < 39 else "%.1f s" % ((v - 29) / 10)
        if rule == 'frequency ladder (below), "%.2f Hz"':
            n = v + 24
            return "%.2f Hz" % (ladder[n] / 10 if n < 80 else ladder[n - 80])
        if rule == '0: 0.0 with "%.1f LU"; else v/2, "%+.1f LU"':
            return "0.0 LU" if v == 0 else "%+.1f LU" % (v / 2)
        m = re.fullmatch(r'v/(\d+), "(%[^"]*)" or "(%[^"]*)"', rule)
        if m:
            return (m.group(3) if get(40) == 1 else m.group(2)) % (v / int(m.group(1)))
        m = re.fullmatch(r'v/(\d+), "(%[^"]*)"', rule)
        if m:
            return m.group(2) % (v / int(m.group(1)))
        m = re.fullmatch(r'"%d (ms)"', rule)
        if m:
            return "%d %s" % (v, m.group(1))
        fail("rule %r" % rule)

    deps = {37: [118], 108: [118], 38: [37, 118], 40: [97, 117]}
    if "k = 0 gives \"Total Delay\" (118)" not in text or "k = 1 gives \"Normalized Level\" (117)" not in text:
        fail("dependency sentences changed")

    for engine, base in enumerate(BASES):
        print("G\t%d\t%d" % (engine, base))
        for o in range(0, 140):
            if o not in rows:
                print("N\t%d" % (base + o))
                continue
            r = rows[o]
            print("P\t%d\t%s\t%s\t%d" % (base + o, r.name, r.short or "-", 1 if r.discrete else 0))
            print("R\t-\t%d\t%d\t%d" % (base + o, r.lo, r.hi))
        for o in (0, 33, 119, 139):
            print("W\t%d" % (base + o))
        for o in sorted(rows):
            r = rows[o]
            values = list(range(r.lo, r.hi + 1)) if r.hi - r.lo <= 130 else sorted(
                {r.lo, r.hi, r.lo + 1, r.hi - 1, (r.lo + r.hi) // 2, 119, 120, 121, 1000, 100, 300, 25})
            values = [v for v in values if r.lo <= v <= r.hi] if o != 73 and o != 78 else [0] + values
            contexts = [{}]
            if o in (37, 118):
                contexts = [{38: u} for u in range(6)]
                if o == 118:
                    contexts = [{38: u, 37: ad, 108: la} for u in (0, 2, 5) for ad in (0, 100, 1000) for la in (0, 1)]
            if o in (97, 117):
                contexts = [{40: 0}, {40: 1}]
            for ctx in contexts:
                label = ",".join("o/%d=%d" % (base + k, v) for k, v in sorted(ctx.items())) or "-"
                for v in values:
                    print("T\t%s\t%d\t%d\t%s" % (label, base + o, v, text_of(r, v, ctx)))
        for o in sorted(rows):
            dl = deps.get(o, [])
            for k, dep in enumerate(dl):
                print("D\t%d\t%d\t%d" % (base + o, k, base + dep))
            print("D\t%d\t%d\t-" % (base + o, len(dl)))


if __name__ == "__main__":
    main()
