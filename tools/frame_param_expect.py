#!/usr/bin/python3
"""Writes the expected names, ranges, dependent ranges and value texts of the frame's parameter
groups, read from the markdown description of those groups, for tests/mainframe to check the C++
tables against.

    tools/frame_param_expect.py DESCRIPTION.md > tests/mainframe/frame_param_groups.expected

The description's section on the frame's parameter groups is found by its heading; every table
row and rule sentence there is parsed by the forms below, and a form the script does not know
stops it (exit 1) rather than being skipped. Output lines, tab-separated:

    G type group                       the group the following lines are about
    O id id ...                        the order of the rows, where the description gives one
    P id name short discrete           a row ("-" for no name / no short name)
    N id                               an id without a row (GetParam gives none)
    R context id minimum maximum       the range while the context's values are mirrored
    T context id value text            the value text in that context
    A context id value text            the alternative value text
    D id group dependant               the range dependency of id (none: "D id - -")

A context is "-" (every mirrored value 0) or "type/group/id=value,..." .
"""
import itertools
import re
import sys

MINUS = "\u2212"
ELLIPSIS = "\u2026"


def fail(message):
    sys.stderr.write("frame_param_expect: %s\n" % message)
    sys.exit(1)


def num(text):
    return int(text.replace(MINUS, "-").strip())


def quoted(text):
    return re.findall(r'"([^"]*)"', text)


def expand_ellipsis(text):
    """'"A 1" … "A 4"' and lists with such runs into the full list of texts."""
    parts = re.split(r'"\s*' + ELLIPSIS + r'\s*"', text)
    if len(parts) == 1:
        return quoted(text)
    out = []
    for i, part in enumerate(parts):
        q = quoted(('"' if i > 0 else "") + part + ('"' if i < len(parts) - 1 else ""))
        if i > 0:
            first, last = out[-1], q[0]
            out.extend(between(first, last))
        out.extend(q)
    return out


def between(first, last):
    """The texts strictly between first and last, stepping their numbers."""
    a = [int(n) for n in re.findall(r"\d+", first)]
    b = [int(n) for n in re.findall(r"\d+", last)]
    if len(a) != len(b) or not a:
        fail("cannot step %r to %r" % (first, last))
    step = a[1] - a[0] + 1 if len(a) == 2 else 1
    if (b[0] - a[0]) % step:
        fail("uneven steps %r to %r" % (first, last))
    out = []
    for k in range(1, (b[0] - a[0]) // step):
        nums = iter([n + k * step for n in a])
        out.append(re.sub(r"\d+", lambda m: str(next(nums)), first))
    return out


def ids_of(text):
    """'10..13, 30..33' / '92, 93, 94, 95' / '0' / '2 to 5' into a list of ids."""
    out = []
    for piece in re.split(r",| and ", text):
        piece = piece.strip()
        if not piece:
            continue
        m = re.fullmatch(r"(\d+)\s*(?:\.\.|to)\s*(\d+)", piece)
        if m:
            out.extend(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", piece):
            out.append(int(piece))
        else:
            fail("ids %r" % text)
    return out


def section(markdown):
    m = re.search(r"^# [^\n]*: Frame parameter groups\n(.*?)(?=^# )", markdown, re.S | re.M)
    if not m:
        fail("no section on the frame's parameter groups")
    return m.group(1)


def table_after(text, marker):
    start = text.index(marker)
    rows = []
    for line in text[start:].split("\n")[1:]:
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    return rows if marker.startswith("|") else rows[1:]   # without the heading


# ---- the model of one row ----------------------------------------------------------------------

class RowModel:
    def __init__(self, pid, name, short=None):
        self.id = pid
        self.name = name
        self.short = short
        self.discrete = True
        self.minimum = 0
        self.maximum = 0
        self.ranges = []      # (conditions, minimum bound, maximum bound); a bound is int or (addr, offset)
        self.names = None     # {value: text}
        self.format = None    # callable(value) -> text, else names, else "%d"
        self.unit = None
        self.texts = []       # (conditions, {value: text})
        self.alt = None       # {value: text}
        self.samples = set()  # extra values worth a text line

    def range_in(self, ctx):
        for conditions, lo, hi in self.ranges:
            if all(c(ctx) for c in conditions):
                lo_v = bound(lo, ctx)
                return lo_v, max(lo_v, bound(hi, ctx))
        return self.minimum, self.maximum

    def text_in(self, ctx, value):
        for conditions, labels in self.texts:
            if all(c(ctx) for c in conditions) and value in labels:
                return labels[value]
        if self.format:
            return self.format(value)
        if self.names is not None:
            return self.names.get(value, "")
        if self.unit:
            return "%d %s" % (value, self.unit)
        return "%d" % value


def bound(b, ctx):
    if isinstance(b, int):
        return b
    addr, offset = b
    return ctx.get(addr, 0) + offset


# Conditions: a predicate on the context plus the variables (address, candidate values) it reads.
class Cond:
    def __init__(self, addr, pred, candidates):
        self.addr = addr
        self.pred = pred
        self.candidates = candidates

    def __call__(self, ctx):
        return self.pred(ctx.get(self.addr, 0))


def condition(text, own):
    text = text.strip()
    if text == "slot-0 SDI":
        return [Cond((6, 11, 0), lambda v: v == 6, [0, 6])]
    m = re.fullmatch(r"clock mode (\d+)", text)
    if m:
        k = int(m.group(1))
        return [Cond((6, 0, 33), lambda v, k=k: v == k, [0, 1])]
    if text == "clock master not 0":
        return [Cond((6, 0, 34), lambda v: v != 0, [0, 1, 3])]
    m = re.fullmatch(r"card slot (\d) holds card type (\d+)", text)
    if m:
        slot, kind = int(m.group(1)), int(m.group(2))
        return [Cond((6, 11 + slot, 0), lambda v, kind=kind: v == kind, [0, kind])]
    m = re.fullmatch(r"(\d+) is (\d+)", text)
    if m:
        pid, k = int(m.group(1)), int(m.group(2))
        return [Cond((own[0], own[1], pid), lambda v, k=k: v == k, [0, 1, 2])]
    m = re.fullmatch(r"this slot's (\d+) is (\d+) or (\d+)", text)
    if m:
        pid, a, b = (int(g) for g in m.groups())
        return [Cond((own[0], own[1], pid), lambda v, a=a, b=b: v in (a, b), [1, a, b])]
    m = re.fullmatch(r"(.*) and (.*)", text)
    if m:
        return condition(m.group(1), own) + condition(m.group(2), own)
    fail("condition %r" % text)


def plain_range(text):
    m = re.fullmatch(r"([" + MINUS + r"\-]?\d+)\.\.([" + MINUS + r"\-]?\d+)", text.strip())
    if not m:
        fail("range %r" % text)
    return num(m.group(1)), num(m.group(2))


def parse_range(row, text, own):
    text = text.strip()
    pieces = [p.strip() for p in text.split(";")]
    first = pieces[0]
    if ":" in first:     # only conditional ranges; the row keeps the union of them
        lows, highs = [], []
        for p in pieces:
            cond_text, rng = p.split(":")
            lo, hi = plain_range(rng)
            row.ranges.append((condition(cond_text, own), lo, hi))
            lows.append(lo)
            highs.append(hi)
        row.minimum, row.maximum = None, None
        return
    row.minimum, row.maximum = plain_range(first)
    for p in pieces[1:]:
        m = re.fullmatch(r"(\S+) with (.*)", p)
        if not m:
            fail("range %r" % text)
        lo, hi = plain_range(m.group(1))
        row.ranges.append((condition(m.group(2), own), lo, hi))


def parse_texts(row, text, own, rows_by_id):
    pieces = [p.strip() for p in text.split(";")]
    first = pieces[0]
    if first == "numbers":
        row.names = None
    elif re.fullmatch(r"as (\d+)", first):
        src = rows_by_id[int(first[3:])]
        row.names = dict(src.names) if src.names is not None else None
    elif first.startswith(MINUS) or first.startswith("-"):
        m = re.fullmatch(r"([" + MINUS + r"\-]\d+) \"([^\"]*)\"", first)
        m2 = re.fullmatch(r'else "([^"]*)" of \(value \+ (\d+)\) / (\d+)', pieces[1])
        if not m or not m2:
            fail("texts %r" % text)
        special, special_text = num(m.group(1)), m.group(2)
        fmt, add, div = m2.group(1), int(m2.group(2)), int(m2.group(3))
        row.format = lambda v: special_text if v == special else fmt % ((v + add) / div)
        row.samples |= {special, special + 1, -3392, 1408, row.maximum}
        pieces = pieces[2:]
        first = None
    elif first == "see below":
        row.names = "format table"
    else:
        values = expand_ellipsis(re.sub(r"\s*\(values [^)]*\)", "", first))
        row.names = {row.minimum + i: t for i, t in enumerate(values)}
    for p in pieces[1:] if first is not None else pieces:
        m = re.fullmatch(r'with (.*?) value (\d+) reads "([^"]*)"(?:, or "([^"]*)" when (.*))?', p)
        if m:
            conds = condition(m.group(1), own)
            value = int(m.group(2))
            if m.group(4):   # the more particular case comes first
                row.texts.append((conds + condition(m.group(5), own), {value: m.group(4)}))
            row.texts.append((conds, {value: m.group(3)}))
            continue
        m = re.fullmatch(r"with (.*?): (.*)", p)
        if m:
            labels = {int(v): t for v, t in re.findall(r'(\d+) "([^"]*)"', m.group(2))}
            row.texts.append((condition(m.group(1), own), labels))
            continue
        m = re.fullmatch(r'value (\d+) reads "([^"]*)" while (.*)', p)
        if m:
            row.texts.append((condition(m.group(3), own), {int(m.group(1)): m.group(2)}))
            continue
        m = re.fullmatch(r"while (.*?): (.*)", p)
        if m:
            values = quoted(m.group(2))
            row.texts.append((condition(m.group(1), own), {row.minimum + i: t for i, t in enumerate(values)}))
            continue
        m = re.fullmatch(r"alternative texts (.*)", p)
        if m:
            row.alt = {i: t for i, t in enumerate(quoted(m.group(1)))}
            continue
        fail("texts %r" % p)


# ---- the groups ----------------------------------------------------------------------------------

class Group:
    def __init__(self, type_, group, name):
        self.type = type_
        self.group = group
        self.name = name
        self.rows = {}
        self.order = []
        self.deps = {}
        self.id_count = 0
        self.row_count = 0
        self.unlisted = []   # (first, last, minimum, maximum)
        self.ordered = False

    def add(self, row):
        if row.id in self.rows:
            fail("id %d twice in %s" % (row.id, self.name))
        self.rows[row.id] = row
        self.order.append(row.id)


def parse_class_table(text):
    out = {}
    for cells in table_after(text, "| class | (preset type, group)"):
        cls = cells[0].strip("`").split("`")[0]
        ids = re.fullmatch(r"0\.\.(\d+)", cells[2])
        count = re.match(r"(\d+)", cells[3])
        out[cls] = (int(ids.group(1)) + 1, int(count.group(1)))
    return out


def parse_general(text, group):
    rows_by_id = group.rows
    for cells in table_after(text, "`ParamGroupSysGeneral` (6, 0):"):
        pid = int(cells[0])
        names = quoted(cells[1])
        row = RowModel(pid, names[0], names[1] if "short name" in cells[1] else None)
        parse_range(row, cells[2], (6, 0))
        if row.minimum is None:   # conditional only: the names' span
            row.minimum = 0
            row.maximum = len(expand_ellipsis(re.sub(r"\s*\(values [^)]*\)", "", cells[3].split(";")[0]))) - 1
        parse_texts(row, cells[3], (6, 0), rows_by_id)
        group.add(row)
    m = re.search(r"Range dependencies: (.*)", text)
    for pid, t, g, dep in re.findall(r"(\d+) \u2192 \((\d+), (\d+), (\d+)\)", m.group(1)):
        group.deps[int(pid)] = (int(g), int(dep))


def parse_midi(text, group):
    sec = text[text.index("`ParamGroupSysMIDI` (6, 1), rows in table order"):]
    order = re.search(r"rows in table order (.*?):", sec).group(1)
    for cells in table_after(sec, "| id | name | range | texts |"):
        ids = ids_of(cells[0])
        names = expand_ellipsis(cells[1])
        if len(names) != len(ids):
            fail("MIDI names %r" % cells[1])
        for pid, name in zip(ids, names):
            row = RowModel(pid, name)
            parse_range(row, cells[2], (6, 1))
            parse_texts(row, cells[3], (6, 1), group.rows)
            group.add(row)
    wanted = []
    for piece in order.split(","):
        wanted.extend(ids_of(piece))
    if sorted(wanted) != sorted(group.order):
        fail("MIDI row order %r" % order)
    group.order = wanted
    group.ordered = True


def parse_card(text, slot):
    own = (6, 11 + slot)
    group = Group(6, 11 + slot, "ParamGroupSysCard")
    sec = text[text.index("`ParamGroupSysCard` (slot) (6, 11 + slot): one class"):]
    like = {}
    for cells in table_after(sec, "| ids | names | range | texts |"):
        ids_text, names_text = cells[0], cells[1]
        if re.search(r"\(\d+\.\.\d+ and \d+\.\.\d+\)", names_text):
            # runs of names, each for the id sets in brackets after it
            assigned = []
            for run, sets in re.findall(r'("[^(]*?")\s*\(([^)]*)\)', names_text):
                names = expand_ellipsis(run)
                for idset in sets.split(" and "):
                    assigned.extend(zip(ids_of(idset), names))
        else:
            ids = ids_of(ids_text)
            if names_text == "no name":
                names = [None] * len(ids)
            else:
                names = expand_ellipsis(names_text)
                if len(names) == 1:
                    names = names * len(ids)
            if len(names) != len(ids):
                fail("card names %r for %r" % (names_text, ids_text))
            assigned = list(zip(ids, names))
        for pid, name in assigned:
            row = RowModel(pid, name)
            rng = cells[2]
            if re.fullmatch(r"[0-9.]+", rng):
                row.minimum, row.maximum = plain_range(rng)
            elif rng.startswith("as "):
                m = re.fullmatch(r"as (\d+) to (\d+) with card slot (\d)'s values \(6, (\d+), " + ELLIPSIS + r"\)", rng)
                first, last = int(m.group(1)), int(m.group(2))
                mapping = dict(zip(range(first, last + 1), ids_of(ids_text)))
                like[pid] = (mapping, int(m.group(4)))
            else:
                for rule in rng.split(";"):
                    m = re.fullmatch(r"\s*(\d+): (.*)", rule)
                    if int(m.group(1)) != pid:
                        continue
                    r = m.group(2).strip()
                    m1 = re.fullmatch(r"0\.\.\(6, (\d+), (\d+)\) " + MINUS + r" 1", r)
                    m2 = re.fullmatch(r"\(6, (\d+), (\d+)\) \+ 1\.\.(\d+)", r)
                    if m1:
                        row.ranges.append(([], 0, ((6, int(m1.group(1)), int(m1.group(2))), -1)))
                    elif m2:
                        row.ranges.append(([], ((6, int(m2.group(1)), int(m2.group(2))), 1), int(m2.group(3))))
                    else:
                        fail("card range %r" % r)
                # without values the quartet's group ranges over the texts
                row.minimum, row.maximum = 0, len(expand_ellipsis(cells[3])) - 1
            parse_texts(row, cells[3], own, group.rows)
            group.add(row)
    for pid, (mapping, g) in like.items():
        src = group.rows[[k for k, v in mapping.items() if v == pid][0]]
        row = group.rows[pid]
        row.minimum, row.maximum = src.minimum, src.maximum
        for conds, lo, hi in src.ranges:
            def moved(b):
                if isinstance(b, int):
                    return b
                (t, _, i), off = b
                return ((t, g, mapping[i]), off)
            row.ranges.append((conds, moved(lo), moved(hi)))
    formats = re.search(r'"Format" texts by value: (.*)', sec).group(1)
    table = {}
    for rule, t in re.findall(r'([0-9, and\-]+?) "([^"]*)"', formats):
        for piece in re.split(r",| and ", rule):
            piece = piece.strip(" ;")
            if not piece:
                continue
            if "-" in piece:
                a, b = piece.split("-")
                for v in range(int(a), int(b) + 1):
                    table[v] = t
            else:
                table[int(piece)] = t
    for row in group.rows.values():
        if row.names == "format table":
            row.names = dict(table)
    deps = re.search(r"Range dependencies of a card group \(within its own group\): (.*)", sec).group(1)
    for a, arrow, b in re.findall(r"(\d+) (\u2192|\u2194) (\d+)", deps):
        group.deps[int(a)] = (11 + slot, int(b))
        if arrow == "\u2194":
            group.deps[int(b)] = (11 + slot, int(a))
    return group


def parse_global(text):
    m = re.search(r"`ParamGroupSysGlobal` \(6, 127\): (.*)", text).group(1)
    group = Group(6, 127, "ParamGroupSysGlobal")
    unit = re.search(r'unit "([^"]*)"', m).group(1)
    lo, hi = plain_range(re.search(r"range (\S+);", m).group(1))
    tm = re.search(r'text "([^"]*)" of value / (\d+)', m)
    fmt, div = tm.group(1), int(tm.group(2))
    for pid, name in re.findall(r'(\d+) "([^"]*)"', m):
        row = RowModel(int(pid), name)
        row.minimum, row.maximum, row.unit, row.discrete = lo, hi, unit, False
        row.format = lambda v: fmt % (v / div)
        row.samples |= {1, 999, 500, 1234}
        group.add(row)
    return group


def parse_scene(text):
    m = re.search(r"`ParamGroupSceneGeneral` \(0, 0\): (.*)", text).group(1)
    group = Group(0, 0, "ParamGroupSceneGeneral")
    lo, hi = plain_range(re.search(r"range (\S+);", m).group(1))
    for ids, name in re.findall(r'(\d+(?: to \d+)?) "([^"]*)"', m):
        for pid in ids_of(ids):
            row = RowModel(pid, name)
            row.minimum, row.maximum, row.discrete = lo, hi, False
            group.add(row)
    return group


def parse_routing(text):
    m = re.search(r"`ParamGroupRoutingGrid` \(5, 1\): (.*)", text).group(1)
    group = Group(5, 1, "ParamGroupRoutingGrid")
    count = int(re.search(r"its (\d+) `ParamDef` rows", m).group(1))
    lo, hi = plain_range(re.search(r"Range (\S+);", m).group(1))
    for pid in range(count):
        row = RowModel(pid, None)
        row.minimum, row.maximum, row.discrete = lo, hi, False
        group.add(row)
    return group


def parse_engine(text, engine):
    m = re.search(r"`ParamGroupEngGeneral` \(engine\) \(engine \+ 1, 0\): (.*)", text).group(1)
    group = Group(engine + 1, 0, "ParamGroupEngGeneral")
    rules = re.search(r"Ranges by id \(also for ids without a row\): (.*)", m).group(1)
    for pid, lo, hi in re.findall(r"(\d+) \(the algorithm number\) (\S+)\.\.(\S+?);", rules):
        group.unlisted.append((int(pid), int(pid), num(lo), num(hi)))
    for a, b, lo, hi in re.findall(r"(\d+) to (\d+) (\S+)\.\.(\S+?);", rules):
        group.unlisted.append((int(a), int(b), num(lo), num(hi)))
    other = re.search(r"every other id (\S+)\.\.(\d+)", rules)
    for pid, name in re.findall(r'(\d+) "([^"]*)"', m.split("Ranges by id")[0]):
        row = RowModel(int(pid), name)
        row.minimum, row.maximum, row.discrete = num(other.group(1)), int(other.group(2)), False
        group.add(row)
    group.unlisted.append((0, 16383, num(other.group(1)), int(other.group(2))))
    return group


# ---- output ------------------------------------------------------------------------------------

def contexts(row, group):
    """Every combination of the candidate values of what the row's rules read."""
    variables = {}
    for conds, lo, hi in row.ranges:
        for c in conds:
            variables.setdefault(c.addr, set()).update(c.candidates)
        for b in (lo, hi):
            if not isinstance(b, int):
                addr, off = b
                variables.setdefault(addr, set()).update([0, 1, 2, 3] if off < 0 else [0, 1, 2])
    for conds, _ in row.texts:
        for c in conds:
            variables.setdefault(c.addr, set()).update(c.candidates)
    addrs = sorted(variables)
    out = []
    for values in itertools.product(*(sorted(variables[a]) for a in addrs)):
        out.append({a: v for a, v in zip(addrs, values) if v != 0})
    return out or [{}]


def ctx_text(ctx):
    if not ctx:
        return "-"
    return ",".join("%d/%d/%d=%d" % (a + (v,)) for a, v in sorted(ctx.items()))


def emit(group, id_count, out):
    out.append("G\t%d\t%d" % (group.type, group.group))
    if group.ordered:
        out.append("O\t" + "\t".join(str(pid) for pid in group.order))
    for pid in group.order:
        row = group.rows[pid]
        out.append("P\t%d\t%s\t%s\t%d" % (pid, row.name or "-", row.short or "-", 1 if row.discrete else 0))
    for pid in sorted(set(range(id_count + 1)) - set(group.rows)):
        if pid in (id_count, 5) or pid % 7 == 3:
            out.append("N\t%d" % pid)
    for pid in group.order:
        row = group.rows[pid]
        for ctx in contexts(row, group):
            lo, hi = row.range_in(ctx)
            c = ctx_text(ctx)
            out.append("R\t%s\t%d\t%d\t%d" % (c, pid, lo, hi))
            values = set(range(lo, hi + 1)) if hi - lo <= 40 else {lo, hi}
            values |= {v for v in row.samples if lo <= v <= hi}
            for v in sorted(values):
                out.append("T\t%s\t%d\t%d\t%s" % (c, pid, v, row.text_in(ctx, v)))
            if row.alt:
                for v in sorted(set(range(lo, hi + 1))):
                    out.append("A\t%s\t%d\t%d\t%s" % (c, pid, v, row.alt.get(v, row.text_in(ctx, v))))
    for pid in group.order:
        if pid in group.deps:
            g, dep = group.deps[pid]
            out.append("D\t%d\t%d\t%d" % (pid, g, dep))
        else:
            out.append("D\t%d\t-\t-" % pid)
    # Ids without a row take the first unlisted range that holds them: each range's ends and
    # the ids beside them.
    probes = set()
    for first, last, _, _ in group.unlisted:
        probes |= {first - 1, first, last, last + 1}
    for pid in sorted(p for p in probes if p >= 0 and p not in group.rows):
        for first, last, lo, hi in group.unlisted:
            if first <= pid <= last:
                out.append("R\t-\t%d\t%d\t%d" % (pid, lo, hi))
                break


def main():
    if len(sys.argv) != 2:
        fail("usage: frame_param_expect.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read())
    counts = parse_class_table(text)
    discrete_rule = re.search(r"All rows are discrete except SysGlobal's three and the name and bypass rows\.", text)
    if not discrete_rule:
        fail("the rule on discrete rows changed")

    out = []
    general = Group(6, 0, "ParamGroupSysGeneral")
    parse_general(text, general)
    midi = Group(6, 1, "ParamGroupSysMIDI")
    parse_midi(text, midi)
    groups = [general, midi]
    groups += [parse_card(text, slot) for slot in range(4)]
    groups += [parse_global(text), parse_scene(text), parse_routing(text)]
    groups += [parse_engine(text, e) for e in range(4)]
    for g in groups:
        id_count, row_count = counts[g.name]
        if len(g.rows) != row_count:
            fail("%s has %d rows, the table says %d" % (g.name, len(g.rows), row_count))
        if max(g.rows) + 1 > id_count:
            fail("%s: id %d past its table" % (g.name, max(g.rows)))
        emit(g, id_count, out)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
