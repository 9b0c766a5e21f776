#!/usr/bin/python3
"""The Heron unit's parameter numbering: its control and status layouts, the conversion of one id
between the unit's layouts and the program's, and the unit's device addresses.

Written from the protocol description alone; the program's own tables are never read here, so a
test can set the two against each other. Pure functions, plus a command line for C++ tests:

    heron_map.py table CONTROL STATUS [--by-space]   # every id both ways for a unit of these layouts
    heron_map.py convert DIRECTION CONTROL STATUS ID
    heron_map.py layouts CONTROL_VERSION STATUS_VERSION   # the layouts these version words select
    heron_map.py requests CONTROL STATUS [T:F:U ...]      # the start-up requests such a unit gets

`table` prints one line per id of every source range (and one id either side of each range), as
`DIRECTION SRC DST MODULE SPACE clamp|exact` or `DIRECTION SRC fail`; DIRECTION is Helm2Host (the
program's numbering to the unit's) or Host2Helm, SPACE control or status. An id is converted as
the link converts it, without knowing its space (see `convert`); with `--by-space` the ids of
each space's range are listed and converted within that space alone (an id of both ranges twice).

`requests` prints one line per request the unit is asked at start-up, in order:
`STAGE NAME | WORDS | FRAME` (FRAME: the whole HvMsg frame in hex, as the simulator logs it); with
T:F:U (unit bank type T with F factory and U user banks) also the bank information and preset
header requests.
"""

import sys
from collections import namedtuple

Module = namedtuple("Module", "first last count")

# Control layouts: module i is (first, last); the item count is the module's length.
_CONTROL = {
    0: [(0, 10), (11, 37), (38, 57), (58, 94), (95, 171), (172, 234), (235, 297), (298, 415),
        (416, 533), (534, 550), (551, 655)],
    1: [(0, 10), (11, 57), (58, 77), (78, 114), (115, 191), (192, 254), (255, 317), (318, 455),
        (456, 593), (594, 610), (611, 811)],
}
# Status layouts: module i is (first, last, item count).
_STATUS = {
    0: [(656, 678, 23), (679, 719, 41), (720, 745, 26), (746, 773, 28), (774, 1179, 45),
        (1180, 1585, 45), (1586, 1626, 41), (1627, 1667, 41), (1668, 1784, 117)],
    1: [(2000, 2022, 23), (2023, 2073, 51), (2074, 2099, 26), (2100, 2127, 28), (2128, 2533, 45),
        (2534, 2939, 45), (2940, 3291, 52), (3292, 3643, 52), (3644, 3760, 117)],
    2: [(2000, 2022, 23), (2023, 2073, 51), (2074, 2099, 26), (2100, 2143, 44), (2144, 2549, 45),
        (2550, 2955, 45), (2956, 3307, 52), (3308, 3659, 52), (3660, 3776, 117)],
}
CONTROL_LAYOUTS = {k: [Module(a, b, b - a + 1) for a, b in v] for k, v in _CONTROL.items()}
STATUS_LAYOUTS = {k: [Module(*m) for m in v] for k, v in _STATUS.items()}

HELM_CONTROL = 1            # the program's own layouts
HELM_STATUS = 2

CONTROL_BASE = 0x1000
STATUS_BASE = 0x2000
CONTROL_BYTES = 3248        # 812 words: a read or meter address must lie below base + this
STATUS_BYTES = 7108         # 1777 words

HELM2HOST = "Helm2Host"
HOST2HELM = "Host2Helm"
DIRECTIONS = (HELM2HOST, HOST2HELM)

CONTROL_VERSION_ID = 0      # the program's ids of the two version words
STATUS_VERSION_ID = 2000


def control_layout_for(version):
    """The control layout a unit reporting this control version (control id 0) uses."""
    return 0 if version == 38 else 1


def status_layout_for(version):
    """The status layout a unit reporting this status version (status id 2000) uses."""
    return {36: 0, 39: 1}.get(version, 2)


def span(modules):
    return modules[0].first, modules[-1].last


def find_module(modules, pid):
    """Index of the module holding `pid`, or None."""
    for i, m in enumerate(modules):
        if m.first <= pid <= m.last:
            return i
    return None


Converted = namedtuple("Converted", "id module space clamped")


def convert(direction, pid, control=1, status=2, space=None):
    """One id from one numbering to the other for a unit of control layout `control` and status
    layout `status`; None when the id lies in neither source range. A destination module shorter
    than the source's clamps the result to its last id (clamped True).

    Without `space` the control range is tried first, as the link does: with control layout 1 and
    status layout 0 the unit's status ids 656..811 lie in both ranges and are taken as control ids.
    With `space` ("control" or "status") only that space's layouts count."""
    if direction == HELM2HOST:
        pairs = ((CONTROL_LAYOUTS[HELM_CONTROL], CONTROL_LAYOUTS[control], "control"),
                 (STATUS_LAYOUTS[HELM_STATUS], STATUS_LAYOUTS[status], "status"))
    elif direction == HOST2HELM:
        pairs = ((CONTROL_LAYOUTS[control], CONTROL_LAYOUTS[HELM_CONTROL], "control"),
                 (STATUS_LAYOUTS[status], STATUS_LAYOUTS[HELM_STATUS], "status"))
    else:
        raise ValueError("direction %r" % direction)
    for src, dst, name in pairs:
        lo, hi = span(src)
        if (space is None or space == name) and lo <= pid <= hi:
            i = find_module(src, pid)
            out = dst[i].first + (pid - src[i].first)
            if out > dst[i].last:
                return Converted(dst[i].last, i, name, True)
            return Converted(out, i, name, False)
    return None


def convert_range(direction, first, last, control=1, status=2, space=None):
    """(first, last, module, space) or None when an end fails or the ends lie in different modules
    (or spaces)."""
    a = convert(direction, first, control, status, space)
    b = convert(direction, last, control, status, space)
    if a is None or b is None or a.module != b.module or a.space != b.space:
        return None
    return a.id, b.id, a.module, a.space


def unit_address(unit_id, control=1, status=2, space=None):
    """The unit's byte address of one of its own ids (unit numbering), or None outside its layouts;
    without `space` the control range is tried first, as in `convert`."""
    for base, modules, name in ((CONTROL_BASE, CONTROL_LAYOUTS[control], "control"),
                                (STATUS_BASE, STATUS_LAYOUTS[status], "status")):
        lo, hi = span(modules)
        if (space is None or space == name) and lo <= unit_id <= hi:
            return base + 4 * (unit_id - lo)
    return None


def unit_id_at(address, control=1, status=2):
    """The unit id at a byte address (unit numbering) and its space, or None: an address outside the
    unit's layouts or not on a word."""
    for base, modules, space in ((CONTROL_BASE, CONTROL_LAYOUTS[control], "control"),
                                 (STATUS_BASE, STATUS_LAYOUTS[status], "status")):
        lo, hi = span(modules)
        offset = address - base
        if 0 <= offset <= 4 * (hi - lo) and offset % 4 == 0:
            return lo + offset // 4, space
    return None


def modules_of(space, layout):
    return (CONTROL_LAYOUTS if space == "control" else STATUS_LAYOUTS)[layout]


def table_lines(control, status, by_space=False):
    """Every id of each direction's source ranges, and the ids just outside them, converted as the
    link does; with `by_space` each space's ids converted within that space alone."""
    lines = []
    for direction in DIRECTIONS:
        if direction == HELM2HOST:
            sources = (("control", CONTROL_LAYOUTS[HELM_CONTROL]), ("status", STATUS_LAYOUTS[HELM_STATUS]))
        else:
            sources = (("control", CONTROL_LAYOUTS[control]), ("status", STATUS_LAYOUTS[status]))
        runs = []
        for space, modules in sources:
            lo, hi = span(modules)
            runs.append((space if by_space else None, list(range(lo - 1, hi + 2))))
        if not by_space:
            runs = [(None, sorted(set(runs[0][1] + runs[1][1])))]
        for space, ids in runs:
            for pid in ids:
                c = convert(direction, pid, control, status, space)
                if c is None:
                    lines.append("%s %d fail" % (direction, pid))
                else:
                    lines.append("%s %d %d %d %s %s" % (direction, pid, c.id, c.module, c.space,
                                                        "clamp" if c.clamped else "exact"))
    return lines


# The start-up reading: (stage, name, space, modules read in turn).
READ_STAGES = [
    (2, "REQ_SYSTEM_CONTROL", "control", (1, 2, 9, 10)),
    (3, "REQ_SCENE_EDIT", "control", (3,)),
    (4, "REQ_ROUTING_EDIT", "control", (4,)),
    (5, "REQ_ENGINE_1_EDIT", "control", (7,)),
    (6, "REQ_ENGINE_2_EDIT", "control", (8,)),
    (7, "REQ_ENGINE_3_EDIT", "control", (5,)),
    (8, "REQ_ENGINE_4_EDIT", "control", (6,)),
    (9, "REQ_SYSTEM_STATUS", "status", (0, 1, 2, 8)),
]
BANK_STAGES = ["REQ_SCENE_BANKINFOS", "REQ_ROUTING_BANKINFOS", "REQ_PROCESSING_BANKINFOS", "REQ_METERING_BANKINFOS"]
HEADER_STAGES = ["REQ_SCENE_PRESETHEADERS", "REQ_ROUTING_PRESETHEADERS", "REQ_PROCESSING_PRESETHEADERS",
                 "REQ_METERING_PRESETHEADERS"]


def start_up_requests(control, status, banks=None, presets=32):
    """The requests (stage, name, words) a unit of these layouts is asked at start-up, each once:
    stage 0's four single words (at the same addresses in every layout), whole modules in stages 2
    to 9, then, for a unit with `banks` {type: (factory, user)} banks, the bank information
    requests (factory banks from 0 up to the first missing one, then the user banks likewise) and
    the headers of bank 0 of each id that has one, as far as the header stage's steps go: it ends
    when its step reaches the number of banks filed, so a type with no factory bank and one user
    bank never has its user headers asked for."""
    out = [(0, "REQ_VERSION = REQ_FIRST", [2, 4, a, 1]) for a in
           (CONTROL_BASE, STATUS_BASE + 4 * 4, STATUS_BASE + 4 * 12, STATUS_BASE)]
    for stage, name, space, modules in READ_STAGES:
        layout = control if space == "control" else status
        base = CONTROL_BASE if space == "control" else STATUS_BASE
        first = modules_of(space, layout)[0].first
        for i in modules:
            m = modules_of(space, layout)[i]
            out.append((stage, name, [2, 4, base + 4 * (m.first - first), m.last - m.first + 1]))
    if banks is None:
        return out
    for t in range(4):
        factory, user = banks.get(t, (0, 0))
        for pid, count in ((0, factory), (1, user)):
            for number in range(min(count + 1, 32)):
                out.append((10 + t, BANK_STAGES[t], [17, 5, t, pid, number]))
    for t in range(4):
        filed = sum(min(n, 32) for n in banks.get(t, (0, 0)))
        # Step 0 reads bank 0 of the factory banks, step 1 of the user banks, while the step stays
        # below the number of banks filed for the type; a missing bank 0 is skipped.
        for step, count in enumerate(banks.get(t, (0, 0))):
            if step < filed and count > 0:
                out.append((14 + t, HEADER_STAGES[t], [18, 7, t, step, 0, 0, presets]))
    return out


def request_lines(control, status, banks=None):
    """One line per request: STAGE NAME | WORDS | the frame as the unit receives it, in hex."""
    lines = []
    for stage, name, words in start_up_requests(control, status, banks):
        raw = b"".join(w.to_bytes(4, "big") for w in words)
        frame = (6).to_bytes(2, "big") + len(raw).to_bytes(2, "big") + raw
        lines.append("%d %s | %s | %s" % (stage, name, " ".join("0x%x" % w if w >= 0x1000 else str(w) for w in words),
                                           frame.hex()))
    return lines


def main(argv):
    usage = __doc__.split("\n\n")[1]
    try:
        if argv[:1] == ["table"] and len(argv) in (3, 4) and argv[3:] in ([], ["--by-space"]):
            control, status = int(argv[1]), int(argv[2])
            if control not in CONTROL_LAYOUTS or status not in STATUS_LAYOUTS:
                raise ValueError("no such layout")
            print("\n".join(table_lines(control, status, by_space=len(argv) == 4)))
            return 0
        if argv[:1] == ["requests"] and len(argv) >= 3:
            banks = None
            for text in argv[3:]:
                t, f, u = (int(x, 0) for x in text.split(":"))
                banks = banks or {}
                banks[t] = (f, u)
            print("\n".join(request_lines(int(argv[1]), int(argv[2]), banks)))
            return 0
        if argv[:1] == ["convert"] and len(argv) == 5:
            c = convert(argv[1], int(argv[4], 0), int(argv[2]), int(argv[3]))
            print("fail" if c is None else "%d %d %s %s" % (c.id, c.module, c.space, "clamp" if c.clamped else "exact"))
            return 0
        if argv[:1] == ["layouts"] and len(argv) == 3:
            print("%d %d" % (control_layout_for(int(argv[1], 0)), status_layout_for(int(argv[2], 0))))
            return 0
    except (ValueError, KeyError) as exc:
        print("heron_map: %s" % exc, file=sys.stderr)
        return 2
    print(usage, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
