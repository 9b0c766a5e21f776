#!/usr/bin/python3
"""Writes the expected names, ranges and value texts of the Wren's (or with --family Gannet the
Gannet's) engine group (preset type 1, group 2), read from the markdown description of the units'
engine groups, for the family's tests to check the C++ tables against.

    tools/sysex_algo_param_expect.py DESCRIPTION.md... > tests/units/wren_finch/wren_algo_group.expected
    tools/sysex_algo_param_expect.py --family Gannet DESCRIPTION.md... > tests/units/gannet_egret/gannet_algo_group.expected

The Wren's rows 0 to 133 are the Gannet's engine rows as the dynamics editors' services state them
(their "All" sets moved down, Max. Gain and Freeze Hold with ranges of their own); the Wren's
section ("Wren engine editor") gives the I/O rows 224 to 231, their discrete flags, the analog
offsets' windows and the delays' maximum; the Iolite group's section gives the measure's texts by
firmware. The Gannet's section ("Gannet engine parameter group") gives its single rows,
its compressor, "All" and equaliser blocks, its ranges by neighbour and by software version, and
its I/O rows as the Wren's with another digital-input list. A form the script does not know stops
it (exit 1). The line format is tools/frame_param_expect.py's (G, P, N, R and T lines); a context
names mirrored values as "type/group/id=value".
"""
import re
import sys

MINUS = "\u2212"
VERSION = "0/127/64"


def fail(message):
    sys.stderr.write("sysex_algo_param_expect: %s\n" % message)
    sys.exit(1)


def num(text):
    return int(text.replace(MINUS, "-").strip())


def quoted(text):
    return re.findall(r'"([^"]*)"', text)


def section(markdown, title):
    m = re.search(r"^# [^\n]*: %s\n(.*?)(?=^# )" % re.escape(title), markdown, re.S | re.M)
    if not m:
        fail("no section %r" % title)
    return m.group(1)


def table_after(text, heading):
    """The rows (lists of cells) of the table whose heading line starts with `heading`."""
    start = text.find(heading)
    if start < 0:
        fail("no table %r" % heading)
    rows = []
    for line in text[start:].split("\n")[1:]:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not set("".join(cells)) <= set("-: "):
            rows.append(cells)
    return rows


def linear(expr, level):
    """A window bound such as "L - 27", "-L - 7", "25 - L" at L = level."""
    text = expr.replace(MINUS, "-").replace("L", "(%d)" % level)
    if not re.fullmatch(r"[-+ ()0-9]+", text):
        fail("bound %r" % expr)
    return eval(text)  # digits, signs and brackets only


def c_format(fmt, value):
    return fmt % value


class Out:
    def __init__(self):
        self.lines = []

    def add(self, *cells):
        self.lines.append("\t".join(str(c) for c in cells))


def io_rows(out, wren, digital_inputs=None):
    rows = table_after(wren, "| id | name | short name | unit | min | max | value texts |")
    m = re.search(r"Rows (\d+) to (\d+) are flagged discrete; the others are not\.", wren)
    if not m:
        fail("no discrete rule of the I/O rows")
    discrete = range(num(m.group(1)), num(m.group(2)) + 1)
    windows = {}
    for pid, name, rule_a, rule_b in re.findall(
            r"- (\d+) \(([^)]*)\): from the larger of ([^\n]*?) and ([^\n]*?) up to the smaller of", wren):
        tail = re.search(r"- %s \(%s\): from the larger of [^\n]*? up to the smaller of ([^\n]*?) and ([^\n.]*)\." %
                         (pid, re.escape(name)), wren)
        windows[int(pid)] = (rule_a, rule_b, tail.group(1), tail.group(2))
    if len(windows) != 2:
        fail("%d analog offset windows" % len(windows))
    level_id = None
    for cells in rows:
        pid, name, short, unit, lo, hi, texts = cells
        pid = num(pid)
        names = quoted(name)
        shorts = quoted(short)
        out.add("P", pid, names[0], shorts[0] if shorts else "-", 1 if pid in discrete else 0)
        entries = quoted(texts)
        if digital_inputs and pid == 225:
            entries = digital_inputs
        if lo.startswith("depends"):
            continue
        lo, hi = num(lo), num(hi)
        out.add("R", "-", pid, lo, hi)
        if len(entries) == hi - lo + 1:
            for v, text in zip(range(lo, hi + 1), entries):
                out.add("T", "-", pid, v, text)
        elif "for values below 1" in texts:
            level_id = pid
            below, above = entries[0], entries[1]
            for v in range(lo, hi + 1):
                out.add("T", "-", pid, v, c_format(below if v < 1 else above, v))
        elif "of value / 10" in texts:
            for v in range(lo, hi + 1, 10):
                out.add("T", "-", pid, v, c_format(entries[0], v / 10))
        else:
            fail("value texts of %d: %r" % (pid, texts))
    if level_id is None:
        fail("no level at full scale")
    for pid, (a, b, c, d) in sorted(windows.items()):
        for level in range(-3, 25):
            out.add("R", "1/2/%d=%d" % (level_id, level), pid,
                    max(linear(a, level), linear(b, level)), min(linear(c, level), linear(d, level)))
        for v in (-20, 0, 20):
            out.add("T", "-", pid, v, "%d dB" % v)
    m = re.search(r"ids (\d+) and (\d+) \(the two delays\) have maximum (\d+)", wren)
    if not m:
        fail("no delay maximum")
    delays = (num(m.group(1)), num(m.group(2)))
    # The unit's group replaces the engine rows' own maximum of the delays.
    out.lines = [line for line in out.lines
                 if not (line.startswith("R\t-\t") and num(line.split("\t")[2]) in delays)]
    for pid in delays:
        out.add("R", "-", pid, 0, num(m.group(3)))


def iolite_rows(markdown):
    """The Iolite rows the Wren's group starts from: the Gannet's engine rows as the dynamics
    editors' services state it, with their "All" sets moved down and two ranges of their own."""
    services = section(markdown, "Services of Dynamics algorithm editors")
    m = re.search(r"ids 0 to (\d+) have the names, short names, units, ranges and value texts of the Gannet engine "
                  r"table \(Part [0-9.]+\) except the ranges of Max\. Gain \((\d+), (\d+) to (\d+)\) and Freeze Hold "
                  r"\((\d+), (\d+) to (\d+) on every unit\), and ids (\d+) to (\d+) are the two \"All\" sets with the "
                  r"roles, ranges and texts of Gannet's (\d+) to (\d+)", services)
    if not m:
        fail("no Iolite rows rule")
    last, gain, gain_lo, gain_hi, hold, hold_lo, hold_hi, all_first, all_last, gannet_first, gannet_last = (
        num(x) for x in m.groups())
    shift = gannet_first - all_first
    kept = []
    for line in gannet(markdown).lines[1:]:
        cells = line.split("\t")
        kind = cells[0]
        pid = num(cells[1] if kind in "PN" else cells[2])
        if gannet_first <= pid <= gannet_last:
            pid -= shift
        elif pid > last:
            continue
        if pid == 123 and kind == "T":
            continue   # the Wren's own texts follow
        if pid in (gain, hold) and kind in "RT":
            if kind == "R" and cells[1] in ("-", "%s=%d" % (VERSION, 282)):
                kept.append("\t".join(["R", "-", str(pid), str(gain_lo if pid == gain else hold_lo),
                                        str(gain_hi if pid == gain else hold_hi)]))
            continue
        if kind in "PN":
            cells[1] = str(pid)
        else:
            cells[2] = str(pid)
        kept.append("\t".join(cells))
    kept.append("N\t%d" % (all_last + 1))
    return kept


def wren(markdown):
    out = Out()
    out.add("G", 1, 2)
    out.lines += iolite_rows(markdown)
    io_rows(out, section(markdown, "Wren engine editor"))
    iolite = section(markdown, "Iolite parameter group")
    m = re.search(r"\| 123 \| entry v of ([^;]*); when the asking device is a Wren unit whose firmware value "
                  r"\(parameter (\d+) of group (\d+), preset type (\d+)\) is above (\d+) the entry v \+ 2", iolite)
    if not m:
        fail("no Wren measure rule")
    entries = quoted(m.group(1))
    context = "%s/%s/%s" % (m.group(4), m.group(3), m.group(2))
    above = num(m.group(5))
    for v in (0, 1):
        out.add("T", "%s=%d" % (context, above), 123, v, entries[v])
        out.add("T", "%s=%d" % (context, above + 1), 123, v, entries[v + 2])
    return out


FORMULAS = [
    (r'^value / (\d+), "([^"]+)"$', lambda m, v: c_format(m.group(2), v / num(m.group(1)))),
    (r'^value \* 0\.5, "([^"]+)"$', lambda m, v: c_format(m.group(1), v * 0.5)),
    (r'^value \* 0\.5 - (\d+), "([^"]+)"$', lambda m, v: c_format(m.group(2), v * 0.5 - num(m.group(1)))),
    (r'^value / 10 - 12, "([^"]+)"$', lambda m, v: c_format(m.group(1), v / 10 - 12)),
    (r'^\(value - 120\) / 10, "([^"]+)"$', lambda m, v: c_format(m.group(1), (v - 120) / 10)),
    (r'^"%d"$', lambda m, v: "%d" % v),
]


def texts_of(out, pid, lo, hi, text, context="-"):
    """T lines for a value-text cell: a list as long as the range, or a formula."""
    entries = quoted(text)
    if len(entries) == hi - lo + 1 and not text.startswith("value"):
        for v, entry in zip(range(lo, hi + 1), entries):
            out.add("T", context, pid, v, entry)
        return True
    for form, make in FORMULAS:
        m = re.match(form, text)
        if m:
            for v in sorted({lo, (lo + hi) // 2, hi}):
                out.add("T", context, pid, v, make(m, v))
            return True
    return False


def gannet(markdown):
    text = section(markdown, "Gannet engine parameter group")
    out = Out()
    out.add("G", 1, 2)
    neighbours = {5: 0, 6: 10, 7: 20, 8: 30}
    crossing = ",".join("1/2/%d=%d" % kv for kv in neighbours.items())
    for cells in table_after(text, "| id | name | short name | unit | range | value text |"):
        pid, name, short, unit, rng, value = cells
        pid = num(pid)
        out.add("P", pid, quoted(name)[0], quoted(short)[0] if quoted(short) else "-", 1 if "(D)" in name else 0)
        m = re.match(r"^(\S+)\.\.(\S+?)(?:,|;|$)(.*)$", rng)
        if not m:
            fail("range of %d: %r" % (pid, rng))
        lo, hi, rest = num(m.group(1)), num(m.group(2)), m.group(3).strip()
        if not rest:
            out.add("R", "-", pid, lo, hi)
        elif rest.startswith("maximum"):
            v = re.match(r"maximum (\d+) while the software version is below (\d+)$", rest)
            if not v:
                fail("version rule of %d" % pid)
            out.add("R", "%s=%d" % (VERSION, num(v.group(2)) - 1), pid, lo, num(v.group(1)))
            out.add("R", "%s=%d" % (VERSION, num(v.group(2))), pid, lo, hi)
        else:
            a, b = lo, hi
            for word, other in re.findall(r"at (most|least) value\((\d+)\)", rest):
                if word == "most":
                    b = min(b, neighbours[num(other)])
                else:
                    a = max(a, neighbours[num(other)])
            out.add("R", crossing, pid, a, b)
        if value.startswith("software version"):
            v = re.match(r'software version at most (\d+): (.*); above: (.*)$', value)
            if not v:
                fail("version texts of %d" % pid)
            for context, entries in ((num(v.group(1)), quoted(v.group(2))), (num(v.group(1)) + 1, quoted(v.group(3)))):
                for k, entry in enumerate(entries):
                    out.add("T", "%s=%d" % (VERSION, context), pid, k, entry)
        elif rng.startswith("0..100; maximum 50"):
            out.add("T", "-", pid, 50, "%.2f s" % 5.0)
            out.add("T", "-", pid, 100, "%.2f s" % 10.0)
        elif value.startswith(("level text", "crossover list", "delay text", "value / 10 below 20")):
            pass
        elif not texts_of(out, pid, lo, hi, value):
            fail("value text of %d: %r" % (pid, value))
    # The compressor block and the "All" block.
    bands = re.findall(r'band b \(0 "(\w+)", 1 "(\w+)", 2 "(\w+)", 3 "(\w+)", 4 "(\w+)"\)', text)
    if not bands:
        fail("no band words")
    bands = bands[0]
    roles = table_after(text, "| k | name | range | value text |")
    if len(roles) != 5:
        fail("%d compressor roles" % len(roles))
    m = re.search(r"ids (\d+) to (\d+) \(first channel\) and (\d+) to (\d+) \(second\)", text)
    all_a, all_b = num(m.group(1)), num(m.group(3))
    all_names = quoted(re.search(r'names ((?:"All[^"]*", )+)with', text).group(1))
    for k, (role, name, rng, value) in enumerate(roles):
        lo, hi = (num(x) for x in rng.split(".."))
        ids = []
        for ch in (0, 1):
            for b, word in enumerate(bands):
                pid = 14 + 25 * ch + 5 * b + k
                stored = word if "alone" in name else word + re.search(r'band word \+ "([^"]*)"', name).group(1)
                ids.append((pid, stored))
        ids.append((all_a + k, all_names[k]))
        ids.append((all_b + k, all_names[k]))
        for pid, stored in ids:
            out.add("P", pid, stored, "-", 0)
            out.add("R", "-", pid, lo, hi)
            if value.startswith("DXP Mode"):
                off, on = re.match(r"DXP Mode \(122\) off: (.*); on: (.*)$", value).groups()
                texts_of(out, pid, lo, hi, off)
                texts_of(out, pid, lo, hi, on, "1/2/122=1")
            elif not texts_of(out, pid, lo, hi, value):
                fail("compressor text %r" % value)
    # The equaliser block.
    m = re.search(r"id = (\d+) \+ (\d+) ch \+ (\d+) band \+ k for band 0 \(\"(\w+)\"\), 2 \(\"(\w+)\"\) and 3 \(\"(\w+)\"\)",
                  text)
    if not m:
        fail("no equaliser ids")
    base, per_channel, per_band = num(m.group(1)), num(m.group(2)), num(m.group(3))
    eq_bands = [(0, m.group(4)), (2, m.group(5)), (3, m.group(6))]
    filters = quoted(re.search(r"The filter list, 40 entries: (.*?)\. The Mid", text, re.S).group(1))
    if len(filters) != 40:
        fail("%d filters" % len(filters))
    for role, (k, name, *ranges, value) in enumerate(table_after(text, "| k | name | range Lo |")):
        for ch in (0, 1):
            for slot, (b, word) in enumerate(eq_bands):
                pid = base + per_channel * ch + per_band * b + role
                lo, hi = (num(x) for x in ranges[slot].split(".."))
                out.add("P", pid, word + re.search(r'band \+ "([^"]*)"', name).group(1), "-", 1 if "(D)" in name else 0)
                out.add("R", "-", pid, lo, hi)
                if value == "filter list (below)":
                    for v in range(lo, hi + 1):
                        out.add("T", "-", pid, v, filters[v])
                else:
                    texts_of(out, pid, lo, hi, value)
    for pid in [112] + list(range(69, 73)) + list(range(85, 89)) + [136]:
        out.add("N", pid)
    return out


def main(argv):
    args = argv[1:]
    family = "Wren"
    if args[:1] == ["--family"]:
        family, args = args[1], args[2:]
    if not args:
        fail("usage: sysex_algo_param_expect.py [--family Gannet] DESCRIPTION.md...")
    markdown = "\n".join(open(path, encoding="utf-8").read() for path in args) + "\n# end\n"
    if family == "Wren":
        out = wren(markdown)
    elif family == "Gannet":
        out = gannet(markdown)
        inputs = re.search(r'the value list of 225 \(Digital Input Select\) reads ("[^.]*")\.',
                           section(markdown, "Gannet engine parameter group"))
        if not inputs:
            fail("no Gannet digital inputs")
        io_rows(out, section(markdown, "Wren engine editor"), quoted(inputs.group(1)))
    else:
        fail("family %r" % family)
    sys.stdout.write("\n".join(out.lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
