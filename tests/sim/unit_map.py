"""The parameter numbering every unit family of the Avocet kind shares: control and status layouts
cut into modules, the conversion of one id between the unit's layouts and the program's, the
unit's byte addresses, and the start-up requests such a unit is asked. A family is one `UnitMap`
of tables (heron_map.py, plover_map.py, ibis_map.py); the rules here serve them all.

Written from the protocol description alone; the program's own tables are never read here.
"""

from collections import namedtuple

Module = namedtuple("Module", "first last count")
Converted = namedtuple("Converted", "id module space clamped")

HELM2HOST = "Helm2Host"
HOST2HELM = "Host2Helm"
DIRECTIONS = (HELM2HOST, HOST2HELM)


def control_modules(ranges):
    """Control modules from (first, last): a module's item count is its length."""
    return [Module(a, b, b - a + 1) for a, b in ranges]


def span(modules):
    """(lowest, highest) id of a layout, whatever the order of its modules."""
    return min(m.first for m in modules), max(m.last for m in modules)


def find_module(modules, pid):
    """Index of the first module holding `pid`, or None."""
    for i, m in enumerate(modules):
        if m.first <= pid <= m.last:
            return i
    return None


def frame_hex(words):
    """A request as the unit receives it: the HvMsg control frame in hex."""
    raw = b"".join(w.to_bytes(4, "big") for w in words)
    return ((6).to_bytes(2, "big") + len(raw).to_bytes(2, "big") + raw).hex()


class UnitMap:
    """One family's layouts and start-up tables.

    control, status: {layout index: [Module]}; helm_control, helm_status: the program's layouts;
    control_base, status_base: the byte addresses of each layout's lowest id; version_reads: the
    (address, count) reads of stage 0 and its name; read_stages: (stage, name, space, modules);
    bank_stages, header_stages: [(stage, name)] per unit bank type."""

    def __init__(self, control, status, helm_control, helm_status, control_base, status_base,
                 control_version_id, status_version_id, version_reads, read_stages, bank_stages,
                 header_stages, control_layout_for=None, status_layout_for=None):
        self.CONTROL_LAYOUTS = control
        self.STATUS_LAYOUTS = status
        self.HELM_CONTROL = helm_control
        self.HELM_STATUS = helm_status
        self.CONTROL_BASE = control_base
        self.STATUS_BASE = status_base
        self.CONTROL_VERSION_ID = control_version_id
        self.STATUS_VERSION_ID = status_version_id
        self.VERSION_READS = version_reads
        self.READ_STAGES = read_stages
        self.BANK_STAGES = bank_stages
        self.HEADER_STAGES = header_stages
        self.HELM2HOST, self.HOST2HELM, self.DIRECTIONS = HELM2HOST, HOST2HELM, DIRECTIONS
        self.span, self.find_module = span, find_module
        self._control_for = control_layout_for or (lambda v: helm_control)
        self._status_for = status_layout_for or (lambda v: helm_status)

    def control_layout_for(self, version):
        return self._control_for(version)

    def status_layout_for(self, version):
        return self._status_for(version)

    def modules_of(self, space, layout):
        return (self.CONTROL_LAYOUTS if space == "control" else self.STATUS_LAYOUTS)[layout]

    def convert(self, direction, pid, control=None, status=None, space=None):
        """One id from one numbering to the other for a unit of control layout `control` and status
        layout `status`; None when the id lies in neither source range. A destination module shorter
        than the source's clamps the result to its last id (clamped True).

        Without `space` the control range is tried first, as the link does; with `space` ("control"
        or "status") only that space's layouts count."""
        control = self.HELM_CONTROL if control is None else control
        status = self.HELM_STATUS if status is None else status
        helm = ((self.CONTROL_LAYOUTS[self.HELM_CONTROL], "control"), (self.STATUS_LAYOUTS[self.HELM_STATUS], "status"))
        unit = ((self.CONTROL_LAYOUTS[control], "control"), (self.STATUS_LAYOUTS[status], "status"))
        if direction == HELM2HOST:
            pairs = ((helm[0][0], unit[0][0], "control"), (helm[1][0], unit[1][0], "status"))
        elif direction == HOST2HELM:
            pairs = ((unit[0][0], helm[0][0], "control"), (unit[1][0], helm[1][0], "status"))
        else:
            raise ValueError("direction %r" % direction)
        for src, dst, name in pairs:
            lo, hi = span(src)
            if (space is None or space == name) and lo <= pid <= hi:
                i = find_module(src, pid)
                if i is None:
                    return None
                out = dst[i].first + (pid - src[i].first)
                if out > dst[i].last:
                    return Converted(dst[i].last, i, name, True)
                return Converted(out, i, name, False)
        return None

    def convert_range(self, direction, first, last, control=None, status=None, space=None):
        """(first, last, module, space) or None when an end fails or the ends lie in different
        modules (or spaces)."""
        a = self.convert(direction, first, control, status, space)
        b = self.convert(direction, last, control, status, space)
        if a is None or b is None or a.module != b.module or a.space != b.space:
            return None
        return a.id, b.id, a.module, a.space

    def _spaces(self, control, status):
        control = self.HELM_CONTROL if control is None else control
        status = self.HELM_STATUS if status is None else status
        return ((self.CONTROL_BASE, self.CONTROL_LAYOUTS[control], "control"),
                (self.STATUS_BASE, self.STATUS_LAYOUTS[status], "status"))

    def unit_address(self, unit_id, control=None, status=None, space=None):
        """The unit's byte address of one of its own ids (unit numbering), or None outside its
        layouts; without `space` the control range is tried first."""
        for base, modules, name in self._spaces(control, status):
            lo, hi = span(modules)
            if (space is None or space == name) and lo <= unit_id <= hi:
                return base + 4 * (unit_id - lo)
        return None

    def helm_address(self, pid, control=None, status=None):
        """The unit's byte address of a program id (converted as the link converts it)."""
        unit = self.convert(HELM2HOST, pid, control, status)
        return self.unit_address(unit.id, control, status, unit.space)

    def unit_id_at(self, address, control=None, status=None):
        """The unit id at a byte address (unit numbering) and its space, or None: an address
        outside the unit's layouts or not on a word."""
        for base, modules, space in self._spaces(control, status):
            lo, hi = span(modules)
            offset = address - base
            if 0 <= offset <= 4 * (hi - lo) and offset % 4 == 0:
                return lo + offset // 4, space
        return None

    def table_lines(self, control, status, by_space=False):
        """Every id of each direction's source ranges, and the ids just outside them, converted as
        the link does, one line each; with `by_space` each space's ids within that space alone."""
        lines = []
        for direction in DIRECTIONS:
            if direction == HELM2HOST:
                sources = (("control", self.CONTROL_LAYOUTS[self.HELM_CONTROL]),
                           ("status", self.STATUS_LAYOUTS[self.HELM_STATUS]))
            else:
                sources = (("control", self.CONTROL_LAYOUTS[control]), ("status", self.STATUS_LAYOUTS[status]))
            runs = []
            for space, modules in sources:
                lo, hi = span(modules)
                runs.append((space if by_space else None, list(range(lo - 1, hi + 2))))
            if not by_space:
                runs = [(None, sorted(set(runs[0][1] + runs[1][1])))]
            for space, ids in runs:
                for pid in ids:
                    c = self.convert(direction, pid, control, status, space)
                    if c is None:
                        lines.append("%s %d fail" % (direction, pid))
                    else:
                        lines.append("%s %d %d %d %s %s" % (direction, pid, c.id, c.module, c.space,
                                                            "clamp" if c.clamped else "exact"))
        return lines

    def start_up_requests(self, control, status, banks=None, presets=32):
        """The requests (stage, name, words) a unit of these layouts is asked at start-up, each
        once: the version reads, whole modules in the read stages, then, for a unit with `banks`
        {type: (factory, user)}, the bank information requests (area 0 from bank 0 up to the first
        missing one, then area 1 likewise) and the headers of bank 0 of each area that has one, as
        far as the header stage's steps go: it ends when its step reaches the number of banks
        filed, so a type with no area-0 bank and one area-1 bank never has its headers asked for."""
        name0 = self.VERSION_READS[0]
        out = [(0, name0, [2, 4, a, n]) for a, n in self.VERSION_READS[1]]
        for stage, name, space, modules in self.READ_STAGES:
            layout = control if space == "control" else status
            base = self.CONTROL_BASE if space == "control" else self.STATUS_BASE
            lo = span(self.modules_of(space, layout))[0]
            for i in modules:
                m = self.modules_of(space, layout)[i]
                out.append((stage, name, [2, 4, base + 4 * (m.first - lo), m.last - m.first + 1]))
        if banks is None:
            return out
        for t, (stage, name) in enumerate(self.BANK_STAGES):
            factory, user = banks.get(t, (0, 0))
            for pid, count in ((0, factory), (1, user)):
                for number in range(min(count + 1, 32)):
                    out.append((stage, name, [17, 5, t, pid, number]))
        for t, (stage, name) in enumerate(self.HEADER_STAGES):
            filed = sum(min(n, 32) for n in banks.get(t, (0, 0)))
            for step, count in enumerate(banks.get(t, (0, 0))):
                if step < filed and count > 0:
                    out.append((stage, name, [18, 7, t, step, 0, 0, presets]))
        return out

    def request_lines(self, control, status, banks=None):
        """One line per request: STAGE NAME | WORDS | the frame as the unit receives it, in hex."""
        return ["%d %s | %s | %s" % (stage, name, " ".join("0x%x" % w if w >= 0x1000 else str(w) for w in words),
                                     frame_hex(words))
                for stage, name, words in self.start_up_requests(control, status, banks)]

    def main(self, argv, prog, usage):
        """The command line of a family's map (see heron_map.py)."""
        try:
            if argv[:1] == ["table"] and len(argv) in (3, 4) and argv[3:] in ([], ["--by-space"]):
                control, status = int(argv[1]), int(argv[2])
                if control not in self.CONTROL_LAYOUTS or status not in self.STATUS_LAYOUTS:
                    raise ValueError("no such layout")
                print("\n".join(self.table_lines(control, status, by_space=len(argv) == 4)))
                return 0
            if argv[:1] == ["requests"] and len(argv) >= 3:
                banks = None
                for text in argv[3:]:
                    t, f, u = (int(x, 0) for x in text.split(":"))
                    banks = banks or {}
                    banks[t] = (f, u)
                print("\n".join(self.request_lines(int(argv[1]), int(argv[2]), banks)))
                return 0
            if argv[:1] == ["convert"] and len(argv) == 5:
                c = self.convert(argv[1], int(argv[4], 0), int(argv[2]), int(argv[3]))
                print("fail" if c is None else "%d %d %s %s" % (c.id, c.module, c.space,
                                                                 "clamp" if c.clamped else "exact"))
                return 0
            if argv[:1] == ["layouts"] and len(argv) == 3:
                print("%d %d" % (self.control_layout_for(int(argv[1], 0)), self.status_layout_for(int(argv[2], 0))))
                return 0
        except (ValueError, KeyError) as exc:
            print("%s: %s" % (prog, exc), file=__import__("sys").stderr)
            return 2
        print(usage, file=__import__("sys").stderr)
        return 2
