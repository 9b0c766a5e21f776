#!/usr/bin/python3
"""Writes the expected names, ranges, dependants and value texts of the loudness meters' parameter
groups (Garnet, Zoisite and the Egret engine), read from the markdown description of their editors,
for tests/algorithms/loudness to check the C++ tables against.

    tools/gauge_param_expect.py DESCRIPTION.md > tests/algorithms/loudness/gauge_param_groups.expected

Each editor's section is found by its heading; its first table of rows and its rule sentences are
parsed by the forms below, and a form the script does not know stops it (exit 1) rather than being
skipped. Output lines, tab-separated:

    G name                             the group the following lines are about
    P id name short discrete           a row ("-" for no short name)
    N id                               an id without a row (GetParam gives none)
    R context id minimum maximum       the range
    T context id value text            the value text in that context
    A context id value text            the second (alternative) value text
    D id index dependant               a range dependant of id in its own group (none: "D id - -")

A context is "-" or a comma list of "dt=TYPE" (the device type), "o/ID=VALUE" (a parameter of the
group itself) and "TYPE/GROUP/ID=VALUE" (another group's parameter); unnamed values read 0.
"""
import itertools
import re
import sys

MINUS = "\u2212"
ELLIPSIS = "\u2026"
SECTIONS = {"Garnet": "Garnet editor", "Zoisite": "Zoisite editor", "Egret": "Egret engine editor"}


def fail(message):
    sys.stderr.write("gauge_param_expect: %s\n" % message)
    sys.exit(1)


def plain(text):
    return text.replace(MINUS, "-").replace("\u2013", "-").strip()


def num(text):
    return int(plain(text))


def quoted(text):
    return re.findall(r'"([^"]*)"', text)


def section(markdown, title):
    m = re.search(r"^# [^\n]*: " + re.escape(title) + r"\n(.*?)(?=^# )", markdown, re.S | re.M)
    if not m:
        fail("no section %r" % title)
    return m.group(1)


def rows_table(text):
    start = text.index("| id | name | short name | range | discrete | value text")
    rows = []
    for line in text[start:].split("\n")[2:]:
        if not line.startswith("|"):
            break
        rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows


def version_word(version):
    return (version // 100) * 256 + version % 100


class Row:
    def __init__(self, pid, name, short, lo, hi, discrete):
        self.id, self.name, self.short = pid, name, short
        self.lo, self.hi, self.discrete = lo, hi, discrete
        self.text = None      # callable(ctx, value) -> text
        self.alt = None       # callable(ctx, value) -> text, else the text
        self.names = None     # the plain list of texts, for "as" references
        self.reads = []       # (address, candidate values) the texts read


def full_list(texts, known):
    """A list with an ellipsis between two texts, completed from a list seen before."""
    if ELLIPSIS not in texts:
        return quoted(texts)
    first, last = quoted(texts)[0], quoted(texts)[-1]
    for names in known:
        if names and names[0] == first and names[-1] == last:
            return list(names)
    fail("no list from %r to %r" % (first, last))


def names_rule(names, lo):
    return lambda ctx, v: names[v - lo] if 0 <= v - lo < len(names) else "%d" % v


def expression(text):
    """'value/2 - 12', '(value - 72)/2', 'value + 540', 'the value' into a callable."""
    e = plain(text).replace("the value", "value")
    if not re.fullmatch(r"[value0-9+\-*/() .]+", e):
        fail("expression %r" % text)
    return lambda v: eval(e, {}, {"value": v})


def fmt(form, x):
    return form % (int(x) if re.search(r"%[+]?d", form) else x)


def parse_text(row, cell, rows_by_id, known, firmware):
    c = plain(cell)
    c = re.sub(r"\s*\((?:-?[0-9.+]+ " + ELLIPSIS + r" [-+]?[0-9.]+|as \w+)\)$", "", c)
    if c == "the number":
        return lambda ctx, v: "%d" % v
    if c == "by firmware (below)":
        if not firmware:
            fail("a row by firmware without a firmware rule")
        row.reads += firmware["reads"]
        return lambda ctx, v: firmware["short"](ctx)[v] if 0 <= v < 3 else ""
    m = re.fullmatch(r"as id (\d+)", c)
    if m:
        src = rows_by_id[int(m.group(1))]
        row.names = src.names
        return src.text
    m = re.fullmatch(r'by value: (.*) \(0 would read "([^"]*)"\)', c)
    if m:
        labels = {int(v): t for v, t in re.findall(r'(\d+) "([^"]*)"', m.group(1))}
        labels[0] = m.group(2)
        return lambda ctx, v: labels.get(v, "%d" % v)
    if ";" in c:   # clauses: "N: text", "A ... B: rule", else/otherwise rule
        clauses = []
        for piece in [p.strip() for p in c.split(";")]:
            m = re.fullmatch(r'(-?\d+)(?: \(the minimum\))?: "([^"]*)"', piece)
            if m:
                k, t = int(m.group(1)), m.group(2)
                clauses.append((lambda v, k=k: v == k, lambda v, t=t: t))
                continue
            m = re.fullmatch(r'(-?\d+) ' + ELLIPSIS + r' (-?\d+): "([^"]*)" of (.*?)(?: \(whole decibels, .*\))?', piece)
            if m:
                a, b, form, ex = int(m.group(1)), int(m.group(2)), m.group(3), expression(m.group(4))
                clauses.append((lambda v, a=a, b=b: a <= v <= b, lambda v, form=form, ex=ex: fmt(form, ex(v))))
                continue
            m = re.fullmatch(r'(?:else|otherwise) "([^"]*)" of (.*)', piece)
            if m:
                form, ex = m.group(1), expression(m.group(2))
                clauses.append((lambda v: True, lambda v, form=form, ex=ex: fmt(form, ex(v))))
                continue
            m = re.fullmatch(r'else (.*) as "([^"]*)" when "([^"]*)" is (\d+), else "([^"]*)"', piece)
            if m:
                ex, form, other, k, form2 = (expression(m.group(1)), m.group(2), m.group(3), int(m.group(4)),
                                             m.group(5))
                addr = ("o", [r.id for r in rows_by_id.values() if r.name == other][0])
                row.reads.append((addr, [0, 1, k]))
                clauses.append((lambda v: True, lambda v, ex=ex, form=form, form2=form2, addr=addr, k=k:
                                fmt(form if CTX[0].get(addr, 0) == k else form2, ex(v))))
                continue
            fail("text clause %r" % piece)

        def rule(ctx, v):
            CTX[0] = ctx
            for test, text in clauses:
                if test(v):
                    return text(v)
            return "%d" % v
        return rule
    m = re.fullmatch(r'"([^"]*)" of (.*)', c)
    if m:
        form, ex = m.group(1), expression(m.group(2))
        return lambda ctx, v: fmt(form, ex(v))
    m = re.fullmatch(r'(.*): "([^"]*)" at 0, else "([^"]*)"', c)
    if m:
        ex, zero, form = expression(m.group(1)), m.group(2), m.group(3)
        return lambda ctx, v: zero if ex(v) == 0 else fmt(form, ex(v))
    m = re.fullmatch(r'(.*) as "([^"]*)" when "([^"]*)" is (\d+), else "([^"]*)"', c)
    if m:
        ex, form, other, k, form2 = expression(m.group(1)), m.group(2), m.group(3), int(m.group(4)), m.group(5)
        addr = ("o", [r.id for r in rows_by_id.values() if r.name == other][0])
        row.reads.append((addr, [0, 1, k]))
        return lambda ctx, v: fmt(form if ctx.get(addr, 0) == k else form2, ex(v))
    m = re.fullmatch(r'(.*?)(?: \(second text (.*)\))?', c)
    names = full_list(m.group(1), known)
    if not names:
        fail("texts %r" % cell)
    row.names = names
    if m.group(2):
        alt = quoted(m.group(2))
        row.alt = names_rule(alt, row.lo)
    return names_rule(names, row.lo)


CTX = [{}]


def parse_firmware(text, name):
    """The "Loudness Std" rule of a section: thresholds, where the version word lives, the texts."""
    m = re.search(r'"Loudness Std" texts (?:depend on|follow)(.*?)\n', text)
    if not m:
        return None
    rule = m.group(1)
    if "Zoisite rule" in rule:
        z = re.search(r'(at least (\d+) gives (.*?); the second texts are the long forms)', rule)
        if not z:
            fail("%s: firmware rule %r" % (name, rule))
        limit = int(z.group(2))
        news = quoted(z.group(3).split(", below it ")[0])
        olds = quoted(z.group(3).split(", below it ")[1])
        long_of = FIRMWARE_LONG
        addr = (0, 127, 64)
        words = [0, version_word(limit) - 1, version_word(limit)]

        def short(ctx):
            return news if VERSION(ctx.get(addr, 0)) >= limit else olds

        def longs(ctx):
            return long_of["new"] if VERSION(ctx.get(addr, 0)) >= limit else long_of["old"]
        return {"short": short, "long": longs, "reads": [(addr, words)]}
    z = re.search(r'at least (\d+) on Kite and Merlin frames \(types (\d+) to (\d+)\) or at least (\d+) on other frames,'
                  r' the values 0, 1, 2 read (.*?) \(long form (.*?)\); below it they read (.*?) \(long form (.*?)\)',
                  rule)
    if not z:
        fail("%s: firmware rule %r" % (name, rule))
    kite, first, last, other = int(z.group(1)), int(z.group(2)), int(z.group(3)), int(z.group(4))
    news, news_long, olds, olds_long = (quoted(z.group(i)) for i in (5, 6, 7, 8))
    FIRMWARE_LONG["new"], FIRMWARE_LONG["old"] = news_long, olds_long
    addr = (6, 127, 64)
    words = sorted({0, version_word(kite) - 1, version_word(kite), version_word(other) - 1, version_word(other)})

    def limit(ctx):
        return kite if first <= ctx.get("dt", 2) <= last else other

    def short(ctx):
        return news if VERSION(ctx.get(addr, 0)) >= limit(ctx) else olds

    def longs(ctx):
        return news_long if VERSION(ctx.get(addr, 0)) >= limit(ctx) else olds_long
    return {"short": short, "long": longs, "reads": [(addr, words), ("dt", [2, first])]}


FIRMWARE_LONG = {}


def VERSION(word):
    return ((word >> 8) & 0xFF) * 100 + (word & 0xFF)


def parse_group(text, name, known):
    firmware = parse_firmware(text, name)
    rows_by_id = {}
    order = []
    for cells in rows_table(text):
        pid = int(cells[0])
        names = quoted(cells[1])
        shorts = quoted(cells[2])
        rng = re.fullmatch(r"(\S+) " + ELLIPSIS + r" (\S+)", cells[3])
        if not names or not rng or cells[4] not in ("yes", "no"):
            fail("%s row %r" % (name, cells))
        row = Row(pid, names[0], shorts[0] if shorts else None, num(rng.group(1)), num(rng.group(2)),
                  cells[4] == "yes")
        row.text = parse_text(row, cells[5], rows_by_id, known, firmware)
        if len(cells) > 6:
            second = plain(cells[6])
            if second == "long form (below)":
                row.alt = lambda ctx, v: firmware["long"](ctx)[v] if 0 <= v < 3 else ""
            elif second != "same":
                row.alt = names_rule(quoted(second), row.lo)
        if pid == 28 and name == "Egret":
            row.alt = lambda ctx, v: firmware["long"](ctx)[v] if 0 <= v < 3 else ""
        if row.names:
            known.append(row.names)
        rows_by_id[pid] = row
        order.append(pid)
    return rows_by_id, order


def id_count(text, name):
    m = re.search(r"indexed by id 0 to (\d+)", text)
    if not m:
        fail("%s: no id table size" % name)
    return int(m.group(1)) + 1


def dependants(text):
    m = re.search(r'parameter 0 \("[^"]*"\) reports two dependants of its own group, index 0 \u2192 parameter (\d+) '
                  r'and index 1 \u2192 parameter (\d+)', text)
    return [int(m.group(1)), int(m.group(2))] if m else []


def unlisted_max(text):
    m = re.search(r"`GetParamMax` answers (\d+) for ids (\d+) and (\d+)", text)
    return (int(m.group(1)), [int(m.group(2)), int(m.group(3))]) if m else None


def ctx_text(ctx):
    if not ctx:
        return "-"
    out = []
    for key, v in sorted(ctx.items(), key=lambda kv: str(kv[0])):
        if key == "dt":
            out.append("dt=%d" % v)
        elif key[0] == "o":
            out.append("o/%d=%d" % (key[1], v))
        else:
            out.append("%d/%d/%d=%d" % (key + (v,)))
    return ",".join(out)


def emit(name, text, rows, order, out):
    out.append("G\t%s" % name)
    for pid in order:
        r = rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, r.name, r.short or "-", 1 if r.discrete else 0))
    count = id_count(text, name)
    for pid in sorted(set(range(count + 3)) - set(rows)):
        out.append("N\t%d" % pid)
    extra = unlisted_max(text)
    if extra:
        for pid in extra[1]:
            out.append("R\t-\t%d\t0\t%d" % (pid, extra[0]))
    for pid in order:
        r = rows[pid]
        out.append("R\t-\t%d\t%d\t%d" % (pid, r.lo, r.hi))
        variables = {}
        for addr, values in r.reads:
            variables.setdefault(addr, set()).update(values)
        keys = sorted(variables, key=str)
        for values in itertools.product(*(sorted(variables[k]) for k in keys)) if keys else [()]:
            ctx = {k: v for k, v in zip(keys, values) if v != 0 and not (k == "dt" and v == 2)}
            CTX[0] = ctx
            c = ctx_text(ctx)
            probe = set(range(r.lo, r.hi + 1)) if r.hi - r.lo <= 70 else {r.lo, r.lo + 1, r.hi}
            probe |= {v for v in (-659, -601, -600, -15, -10, 0, 1, 120) if r.lo <= v <= r.hi}
            for v in sorted(probe):
                out.append("T\t%s\t%d\t%d\t%s" % (c, pid, v, r.text(ctx, v)))
                alt = r.alt(ctx, v) if r.alt else r.text(ctx, v)
                out.append("A\t%s\t%d\t%d\t%s" % (c, pid, v, alt))
    deps = dependants(text)
    for pid in order:
        if pid == 0 and deps:
            for i, d in enumerate(deps):
                out.append("D\t%d\t%d\t%d" % (pid, i, d))
        else:
            out.append("D\t%d\t-\t-" % pid)


def main():
    if len(sys.argv) != 2:
        fail("usage: gauge_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    out = []
    known = []
    for name in ("Garnet", "Zoisite", "Egret"):
        text = section(markdown, SECTIONS[name])
        rows, order = parse_group(text, name, known)
        emit(name, text, rows, order, out)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
