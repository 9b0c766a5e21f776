"""The line format the units' global system groups are checked in, written once for every family:

    B  KIND                      a board kind: "-" (none reported yet), 0 (SDI) or 1 (AES)
    P  ID NAME DISCRETE          a row of the group while that board is reported
    N  ID                        an I/O id that board does not have
    R  CONTEXT ID MIN MAX        the range in a context ("-" for none)
    W  ID WARNS                  1 when the group warns on the minimum
    T  CONTEXT ID VALUE TEXT     a value's text
    D  ID INDEX DEPENDANT|-      the dependants in order, "-" after the last
"""


class Row:
    """One parameter row as a description table gives it."""

    def __init__(self, pid, name, unit, minimum, maximum, discrete=1):
        self.id, self.name, self.unit = pid, name, unit
        self.minimum, self.maximum = minimum, maximum
        self.discrete = discrete
        self.declared = True
        self.names = None     # indexed by value
        self.labels = None    # value -> label
        self.rule = False     # the text is a rule's
        self.ranges = []      # (context, minimum, maximum), "-" first

    def base(self, v):
        if self.names is not None and 0 <= v < len(self.names):
            return self.names[v]
        if self.labels is not None and v in self.labels:
            return self.labels[v]
        if self.unit:
            return "%d %s" % (v, self.unit)
        return "%d" % v


def group_lines(base, boards, limits, text_rows, samples, rule_texts, deps, sdi_deps):
    """The lines for the kinds "-", 0 and 1. `limits(kind, row, on_board)` gives (minimum, warns);
    `text_rows(row)` whether a row's plain texts are listed; `samples(row, top)` the extra values
    besides every value up to `top`; `rule_texts(kind, rows)` the (context, id, value, text) the
    rules give."""
    every_io_id = sorted({r.id for rows in boards.values() for r in rows})
    out = []
    for kind in ("-", 0, 1):
        out.append("B\t%s" % kind)
        rows = base + (boards[kind] if kind != "-" else [])
        ids = {r.id for r in rows}
        for r in rows:
            out.append("P\t%d\t%s\t%d" % (r.id, r.name, r.discrete))
        absent = [i for i in every_io_id if i not in ids]
        for i in absent:
            out.append("N\t%d" % i)
        for r in rows:
            minimum, warns = limits(kind, r, kind != "-" and r in boards[kind])
            for context, _, high in r.ranges:
                out.append("R\t%s\t%d\t%d\t%d" % (context, r.id, minimum, high))
            out.append("W\t%d\t%d" % (r.id, warns))
        for i in absent:
            out.append("R\t-\t%d\t0\t0" % i)
            out.append("W\t%d\t1" % i)
        for r in rows:
            if not text_rows(r):
                continue
            top = r.maximum if r.maximum - r.minimum <= 200 else r.minimum
            for v in sorted({r.minimum, top} | samples(r, top) | set(range(r.minimum, top + 1))):
                out.append("T\t-\t%d\t%d\t%s" % (r.id, v, r.base(v)))
        for context, rid, v, t in rule_texts(kind, rows):
            out.append("T\t%s\t%d\t%d\t%s" % (context, rid, v, t))
        for rid in sorted(ids | set(absent)):
            listed = deps.get(rid, []) + (sdi_deps.get(rid, []) if kind == 0 else [])
            for i, d in enumerate(listed):
                out.append("D\t%d\t%d\t%d" % (rid, i, d))
            out.append("D\t%d\t%d\t-" % (rid, len(listed)))
    return out
