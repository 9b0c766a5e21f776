#!/usr/bin/python3
"""Writes the expected rows, ranges and value texts of the early-reflection generators Sodalite
(frame algorithm 34) and Sunstone (35), read from the markdown description of their parameter
groups, for tests/algorithms/reverb to check the C++ tables against:

    tools/early_reflection_param_expect.py DESCRIPTION.md > tests/algorithms/reverb/early_reflection_param_groups.expected

DESCRIPTION.md holds the Sodalite group's section, the Sunstone section and the frequency ladder's
mantissa table (among the device framework's services). The global tables, the tap template, the
delay curve, the delay, shade and feedback rules and Sunstone's pan-angle table are parsed by the
forms below; a form the script does not know stops it (exit 1). The texts that read other
parameters are written for contexts of those values (every delay value at the multipliers 50, 100
and 200 on Sodalite; offsets and feedback sums on both sides of their bounds). Output lines,
tab-separated (algo_param_expect.py's --level format):

    G type group                      the group the following lines are about (engine 1: type 1)
    O id id ...                       the order of the rows
    P id name short discrete          a row ("-" for no short name)
    N id                              an id without a row
    R context id minimum maximum      the range ("-": no context)
    C count                           the editor's fader page count, page 0 included
    F page id id id id id id          the parameters of fader page `page` (-1: none)
    T context id value text           the value text while the context's values stand; "o/ID=VALUE"
                                      names a value of the group, unnamed values read 0
"""
import math
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from ruby_param_expect import described_freq_text

SODALITE_HEADING = "Sodalite parameter group"
SUNSTONE_HEADING = "Sunstone"
EDITOR_HEADING = "Sodalite editor pages"
ENGINE_TYPE = 1
TAPS = 24
WORDS = ["Delay", "Level", "Pan", "Shade", "Feedback", "Phase"]
DEGREE = "\u00b0"


def number(text):
    return int(text.replace("\u2212", "-"))


def range_cell(cell):
    m = re.fullmatch(r"([-\u2212]?\d+)\.\.([-\u2212]?\d+)", cell)
    if not m:
        fail("range %r" % cell)
    return number(m.group(1)), number(m.group(2))


def gain_text(v):
    if v == -100:
        return "Off"
    return "%.1f dB" % ((v + 80) * 3.0 - 40.0 if v < -80 else v * 0.5)


def percent(v):
    return v * 100.0 / 30.0


class Group:
    def __init__(self, algorithm, rows, first_tap, pan_text):
        self.algorithm, self.rows, self.first_tap, self.pan_text = algorithm, rows, first_tap, pan_text


class Row:
    def __init__(self, pid, name, short, lo, hi, discrete, text, needs=None):
        self.id, self.name, self.short = pid, name, short
        self.minimum, self.maximum, self.discrete = lo, hi, discrete
        self.text = text          # text(value, values) with values the context's {id: value}
        self.needs = needs        # None: the text reads no other value


# ---- the rules that read other parameters, from the description's words ------------------------------

def delay_curve(text):
    m = re.search(r"as ([\d.]+) \* v for v below (\d+) .*?as ([\d.]+) \* e\^\(([\d.]+) \* v\) \+ ([\d.]+) from "
                  r"\2 up \(([\d.]+) ms at \2, ([\d.]+) ms at (\d+)\)", text)
    if not m:
        fail("no delay curve")
    step, knee, scale, rate, offset = float(m.group(1)), int(m.group(2)), float(m.group(3)), float(m.group(4)), \
        float(m.group(5))

    def ms(v):
        return step * v if v < knee else scale * math.exp(rate * v) + offset
    if "%.1f" % ms(knee) != m.group(6) or "%.1f" % ms(int(m.group(8))) != m.group(7):
        fail("the delay curve misses its own end points")
    return ms


def delay_rule(text, ms):
    rule = text[text.index("3. Delay of tap k"):text.index("4. Shade of tap k")]
    for words in ('If ms < 40 the text is "%.2f ms" of ms', 'e below 1000 gives "%.1f ms"',
                  'e from 1000 up gives "%.0f ms", or "(%.0f ms)" when e exceeds 9000',
                  'When v is not 0 and m is not exactly 1.00, " *" is appended'):
        if words not in rule:
            fail("delay rule lacks %r" % words)

    def delay(v, values):
        d, multiplier = ms(v), values.get(0, 0)
        e = multiplier / 100.0 * d
        if d < 40:
            out = "%.2f ms" % d
        elif e < 1000:
            out = "%.1f ms" % d
        else:
            out = ("(%.0f ms)" if e > 9000 else "%.0f ms") % d
        return out + (" *" if v != 0 and multiplier != 100 else "")
    return delay


def shade_rule(text):
    rule = text[text.index("4. Shade of tap k"):text.index("5. Feedback of tap k")]
    for words in ('"0 %%"', '"(%.0f %%)" when v + o, taken as an unsigned 16-bit number, exceeds 30',
                  '" *" is appended when o is not 0'):
        if words not in rule:
            fail("shade rule lacks %r" % words)

    def shade(v, values):
        p, o = percent(v), values.get(1, 0)
        if p == 0:
            return "0 %"
        out = ("(%.0f %%)" if (v + o) & 0xFFFF > 30 else "%.0f %%") % p
        return out + (" *" if o != 0 else "")
    return shade


def feedback_rule(text, first_tap):
    rule = text[text.index("5. Feedback of tap k"):text.index("**Edge cases")]
    for words in ("over the 24 taps whose Feedback value is above 0, of (that Feedback value + o)",
                  '"(%.0f %%)" of v * 100 / 30 when v is above 0 and S exceeds 30',
                  '" *" is appended when v is not 0 and o is not 0'):
        if words not in rule:
            fail("feedback rule lacks %r" % words)

    def feedback(v, values):
        o = values.get(2, 0)
        s = sum(values.get(first_tap + 6 * k + 4, 0) + o for k in range(TAPS) if values.get(first_tap + 6 * k + 4, 0) > 0)
        out = ("(%.0f %%)" if v > 0 and s > 30 else "%.0f %%") % percent(v)
        return out + (" *" if v != 0 and o != 0 else "")
    return feedback


# ---- the global tables ----------------------------------------------------------------------------------

def plain(f):
    return lambda v, values: f(v)


def names_rule(names, first=0):
    return plain(lambda v: names[v - first] if 0 <= v - first < len(names) else "%d" % v)


def global_text(cell, freq, known):
    """(text rule, discrete) of a global's value-text cell."""
    discrete = cell.endswith("(discrete)")
    cell = cell[:-len("(discrete)")].strip() if discrete else cell
    m = re.fullmatch(r"as (?:Sodalite )?id (\d+)", cell)
    if m:
        return known[int(m.group(1))], discrete
    if cell.startswith("standard gain text"):
        return plain(gain_text), discrete
    if cell.startswith("standard frequency text"):
        return plain(freq), discrete
    if cell == "default text":
        return plain(lambda v: "%d" % v), discrete
    if cell == '"x %.2f" of value / 100':
        return plain(lambda v: "x %.2f" % (v / 100.0)), discrete
    if cell == '"%+.0f" of value * 100 / 30; "0" when that is 0':
        return plain(lambda v: "0" if percent(v) == 0 else "%+.0f" % percent(v)), discrete
    if re.fullmatch(r'"%0\.2f" of value / 63( \(.*\))?', cell):
        return plain(lambda v: "%0.2f" % (v / 63.0)), discrete
    if cell == '"%.1f dB" of value * 0.5':
        return plain(lambda v: "%.1f dB" % (v * 0.5)), discrete
    if cell == '"%d %%" of value * 2':
        return plain(lambda v: "%d %%" % (v * 2)), discrete
    m = re.fullmatch(r'(.*) for (\d+) to (\d+)', cell)
    if m and quoted(m.group(1)):
        names = quoted(m.group(1))
        if len(names) != int(m.group(3)) - int(m.group(2)) + 1:
            fail("names %r" % cell)
        return names_rule(names, int(m.group(2))), discrete
    if cell.startswith("the 16 octave names of Sodalite id"):
        return known["names13"], discrete
    names = quoted(cell)
    if names and '"' + '", "'.join(names) + '"' == cell:
        return names_rule(names), discrete
    fail("value text %r" % cell)


def global_rows(text, freq, known):
    rows = []
    for cells in table_after(text, "| id | name | short name | range | value text |"):
        pid = int(cells[0])
        name = quoted(cells[1])[0]
        short = quoted(cells[2])[0] if cells[2] else None
        lo, hi = range_cell(cells[3])
        rule, discrete = global_text(cells[4], freq, known)
        rows.append(Row(pid, name, short, lo, hi, 1 if discrete else 0, rule))
        if not known.get("done"):
            known[pid] = rule
        if "oct" in cells[4] and pid == 13:
            known["names13"] = rule
    if [r.id for r in rows] != list(range(len(rows))):
        fail("the globals are not ids 0 to %d" % (len(rows) - 1))
    return rows


def tap_template(text):
    rows = table_after(text, "| j | name | range | value text |")
    if [int(c[0]) for c in rows] != list(range(6)) or [c[1] for c in rows] != WORDS:
        fail("tap template")
    return rows


def pan_rule_sodalite(cell):
    if not cell.startswith('"%d%s Right" with the value and "\u00b0" for values above 0, "%d%s Left" with the negated '
                           'value and "\u00b0" below 0, "Center" for 0'):
        fail("pan text %r" % cell)
    return plain(lambda v: "Center" if v == 0 else ("%d%s Right" % (v, DEGREE) if v > 0 else "%d%s Left" % (-v, DEGREE)))


def pan_rule_table(text):
    m = re.search(r"Pan angle table \(degrees for the absolute pan value 0 to 63\): (.*)$", text, re.M)
    if not m:
        fail("no pan angle table")
    degrees = []
    for a, b, step, lo, hi in re.findall(r"(\d+) to (\d+) in steps of (\d+) \(values (\d+) to (\d+)\)", m.group(1)):
        span = list(range(int(a), int(b) + 1, int(step)))
        if len(span) != int(hi) - int(lo) + 1 or int(lo) != len(degrees):
            fail("pan angle table at %s" % lo)
        degrees += span
    if len(degrees) != 64:
        fail("pan angle table of %d entries" % len(degrees))
    if '- Pan text: values -63 and 63 give "Back"; 1 to 62 give "%d%s Right" with the table\'s degrees' not in text:
        fail("no pan text rule")

    def pan(v):
        if v == 0:
            return "Center"
        if abs(v) > 63:
            return "%d" % v
        if abs(v) == 63:
            return "Back"
        return ("%d%s Right" if v > 0 else "%d%s Left") % (degrees[abs(v)], DEGREE)
    return plain(pan)


def tap_rows(template, first_tap, rules, pan):
    rows = []
    for k in range(TAPS):
        for j, cells in enumerate(template):
            lo, hi = range_cell(cells[2])
            if j == 2 and pan[1] is not None:
                lo, hi = pan[1]
            cell = cells[3]
            discrete = 0
            if j == 0 and cell == "delay text (below)":
                rule = rules["delay"]
            elif j == 1 and cell == '"Off" for -61, else "%.1f dB" of value * 0.5':
                rule = plain(lambda v: "Off" if v == -61 else "%.1f dB" % (v * 0.5))
            elif j == 2:
                rule = pan[0] or pan_rule_sodalite(cell)
            elif j == 3 and cell.endswith("text (below)"):
                rule = rules["shade"]
            elif j == 4 and cell == "feedback text (below)":
                rule = rules["feedback"]
            elif j == 5 and cell.startswith("value names") and cell.endswith("(discrete)"):
                rule, discrete = names_rule(quoted(cell)), 1
            else:
                fail("tap text %r" % cell)
            rows.append(Row(first_tap + 6 * k + j, "%s %d" % (WORDS[j], k + 1), None, lo, hi, discrete, rule))
    return rows


# ---- the lines ----------------------------------------------------------------------------------------

def context_of(values):
    return ",".join("o/%d=%d" % kv for kv in sorted(values.items())) or "-"


def lines_of(group, full_delays):
    out = ["G\t%d\t%d" % (ENGINE_TYPE, group.algorithm), "O\t" + "\t".join(str(r.id) for r in group.rows)]
    for r in group.rows:
        out.append("P\t%d\t%s\t%s\t%d" % (r.id, r.name, r.short or "-", r.discrete))
    for pid in (len(group.rows), len(group.rows) + 1, -1):
        out.append("N\t%d" % pid)
    for r in group.rows:
        out.append("R\t-\t%d\t%d\t%d" % (r.id, r.minimum, r.maximum))
    first = group.first_tap
    by_id = {r.id: r for r in group.rows}

    def texts(pid, values, context_values):
        ctx = context_of(context_values)
        for v in values:
            out.append("T\t%s\t%d\t%d\t%s" % (ctx, pid, v, by_id[pid].text(v, context_values)))

    for r in group.rows[:first]:
        texts(r.id, sorted(set(range(r.minimum - 1, r.maximum + 2)) | {0}) if r.maximum - r.minimum <= 250 else
              sorted({r.minimum, r.maximum, 0, 1, -1}), {})
    last_tap = first + 6 * (TAPS - 1)
    # Delays: every value at the three multipliers on tap 1 (every 7th and the edges on Sunstone), the
    # edges on tap 24.
    edges = [0, 1, 1999, 2000, 2001, 2500, 3000, 3500, 3800, 4000, 4094, 4095]
    for multiplier in (50, 100, 200):
        values = range(4096) if full_delays else sorted(set(range(0, 4096, 7)) | set(edges))
        texts(first, values, {0: multiplier})
        texts(last_tap, edges, {0: multiplier})
    texts(first, edges, {})
    for tap in (first, last_tap):
        texts(tap + 1, range(-61, 1), {})
        texts(tap + 2, range(by_id[tap + 2].minimum - 1, by_id[tap + 2].maximum + 2), {})
        texts(tap + 5, range(-1, 3), {})
    for offset in (-31, -30, -20, -1, 0, 1, 15, 20, 30):
        texts(first + 3, range(0, 31), {1: offset})
        texts(last_tap + 3, (0, 1, 15, 30), {1: offset})
    fb = [first + 6 * k + 4 for k in range(TAPS)]
    contexts = [
        {0: 0, fb[0]: 10, fb[1]: 10, fb[2]: 10},      # the sum at 30: plain
        {0: 0, fb[0]: 10, fb[1]: 10, fb[2]: 11},      # 31: parenthesised
        {2: 5, fb[0]: 10, fb[1]: 10},                 # 30 with the offset counted per tap
        {2: 5, fb[0]: 10, fb[1]: 11},
        {2: -5, fb[0]: 10, fb[1]: 10, fb[2]: 15},     # 20
        {2: 1, **{f: 1 for f in fb}},                 # every tap: 48
        {2: -30, fb[0]: 30},                          # 0
        {2: 30, fb[23]: 1},                           # 31 from the last tap alone
        {2: -1, fb[5]: 31, fb[6]: 1},                 # 30: one word above its range counts too
    ]
    for values in contexts:
        values = {k: v for k, v in values.items() if v != 0}
        texts(first + 4, range(0, 31), values)
        texts(last_tap + 4, (0, 1, 30), values)
    return out


def fader_lines(text):
    pages = [(int(c[0]), [number(x.split()[0]) for x in c[1:]]) for c in table_after(text, "| fader page |")]
    if [p for p, _ in pages] != list(range(1, len(pages) + 1)) or any(len(ids) != 6 for _, ids in pages):
        fail("fader map does not give pages 1..n of six faders")
    return ["C\t%d" % (len(pages) + 1)] + ["F\t%d\t%s" % (p, "\t".join(str(i) for i in ids)) for p, ids in pages]


def main():
    if len(sys.argv) != 2:
        fail("usage: early_reflection_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    freq = described_freq_text(markdown)

    sodalite = section(markdown, SODALITE_HEADING)
    ms = delay_curve(sodalite)
    known = {}
    globals_s = global_rows(sodalite, freq, known)
    known["done"] = True
    template = tap_template(sodalite)
    out = []

    rules = {"delay": delay_rule(sodalite, ms), "shade": shade_rule(sodalite), "feedback": feedback_rule(sodalite, 19)}
    m = re.search(r"the range of a tap parameter \(id (\d+) and up\)", sodalite)
    if not m:
        fail("no first tap")
    first = int(m.group(1))
    rows = globals_s + tap_rows(template, first, rules, (None, None))
    out += lines_of(Group(34, rows, first, None), True)
    out += fader_lines(section(markdown, EDITOR_HEADING))

    sunstone = section(markdown, SUNSTONE_HEADING)
    m = re.search(r"tap k \(1 to 24\) owns ids (\d+) \+ 6\(k - 1\) \+ j with the same six names, ranges and texts as "
                  r"Sodalite .*?except Pan: range ([-\u2212]\d+)\.\.(\d+) and its own text", sunstone)
    if not m:
        fail("no Sunstone taps")
    first = int(m.group(1))
    globals_u = global_rows(sunstone, freq, known)
    rules = {"delay": delay_rule(sodalite, ms), "shade": shade_rule(sodalite),
             "feedback": feedback_rule(sodalite, first)}
    rows = globals_u + tap_rows(template, first, rules, (pan_rule_table(sunstone), (number(m.group(2)), int(m.group(3)))))
    if len(rows) != 166 or len(globals_u) != first:
        fail("Sunstone rows")
    out += lines_of(Group(35, rows, first, None), False)
    out += fader_lines(sunstone)
    sys.stdout.write("# Written by tools/early_reflection_param_expect.py (the line format is in the script); "
                     "regenerate it, do not edit.\n")
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
