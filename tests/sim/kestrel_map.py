#!/usr/bin/python3
"""The Kestrel unit's parameter numbering: three control tables (0, 1 and the program's 2) and four
status tables (0, 1 = 0, 2 and the program's 5), picked by the unit's two version words; the
conversion of one id between the unit's tables and the program's, the unit's device addresses and
the start-up requests of the link (bank stages in the unit types' order 4, 0, 1, 3, 2).

Written from the protocol description alone; the program's own tables are never read here, so a
C++ test can set the two against each other. Command line (the shared forms of unit_map.py; the
layout numbers are the unit's table numbers, so status layouts are 0, 1, 2 and 5):

    kestrel_map.py table CONTROL STATUS [--by-space]      # every id both ways
    kestrel_map.py convert DIRECTION CONTROL STATUS ID    # -> "ID MODULE SPACE exact|clamp" or "fail"
    kestrel_map.py layouts CONTROL_VERSION STATUS_VERSION # e.g. "0 1" for 51 17
    kestrel_map.py requests CONTROL STATUS [T:F:U ...]    # stages 0..23 in order (T: unit type 0..4)
    kestrel_map.py versions CONTROL STATUS                # -> "conflict=0|1 new=0|1" or "called-before"
    kestrel_map.py radar METER FIRST COUNT CONTROL STATUS # the radar-history reads: "ADDRESS WORDS" each
"""

import sys

import unit_map
from unit_map import HELM2HOST, HOST2HELM, Module  # noqa: F401

_CONTROL = {
    0: [(0, 10), (11, 57), (58, 94), (95, 131), (132, 168), (169, 219), (220, 330), (331, 396), (397, 462),
        (463, 617), (618, 1575), (1576, 1631), (1632, 1676), (1677, 1693), (1694, 1922)],
    1: [(0, 10), (11, 57), (58, 94), (95, 131), (132, 168), (169, 219), (220, 365), (366, 431), (432, 497),
        (498, 652), (653, 1610), (1611, 1666), (1667, 1711), (1712, 1728), (1729, 1957)],
    2: [(0, 10), (11, 57), (95, 131), (58, 94), (132, 168), (169, 219), (220, 365), (366, 431), (432, 497),
        (498, 652), (653, 1630), (1631, 1686), (1687, 1731), (1732, 1748), (1749, 1977)],
}
# (first, last, read count): the words a plain read or a meter message of the module carries; the
# loudness-meter modules 4 and 5 carry 45, their radar history (360 words from word 46) is read apart.
_STATUS_0 = [(10000, 10022, 23), (10023, 10082, 60), (10083, 10118, 36), (10119, 10260, 142),
             (10261, 10666, 45), (10667, 11072, 45), (11073, 11092, 20), (11093, 11111, 19), (11112, 11124, 13),
             (11125, 11137, 13), (11138, 11254, 117)]
_STATUS = {
    0: _STATUS_0,
    1: _STATUS_0,
    2: [(10000, 10022, 23), (10023, 10082, 60), (10083, 10118, 36), (10119, 10284, 166), (10285, 10690, 45),
        (10691, 11096, 45), (11097, 11116, 20), (11117, 11135, 19), (11136, 11148, 13), (11149, 11161, 13),
        (11162, 11278, 117)],
    5: [(10000, 10022, 23), (10023, 10082, 60), (10083, 10118, 36), (10119, 10284, 166), (10285, 10690, 45),
        (10691, 11096, 45), (11097, 11116, 20), (11117, 11135, 19), (11136, 11250, 115), (11251, 11263, 13),
        (11264, 11380, 117)],
}
CONTROL_LAYOUTS = {k: unit_map.control_modules(v) for k, v in _CONTROL.items()}
STATUS_LAYOUTS = {k: [Module(*m) for m in v] for k, v in _STATUS.items()}
HELM_CONTROL, HELM_STATUS = 2, 5

CONTROL_BASE = 0x1000
STATUS_BASE = 0x20000
CONTROL_BYTES = 4 * 1978    # a reply address below base + this is taken (the program's table sizes)
STATUS_BYTES = 4 * 1381
CONTROL_VERSION_ID = 0
STATUS_VERSION_ID = 10000
GPI_LOCK_ID = 10047
IP_ADDRESS_ID = 1733
BOARD_ID = 10012
SW_VERSION_ID = 10004
HISTORY_WORD = 46           # entry e of a loudness meter's radar history: module first + 46 + e
HISTORY_ENTRIES = 360
HVMSG_MAX_VALUES = 396      # a radar read is cut after this many entries


def control_layout_for(version):
    """The control table a unit reporting this control table version (control id 0) uses."""
    return 0 if version < 52 else 1 if version < 54 else 2


def status_layout_for(version):
    """The status table a unit reporting this status table version (status id 10000) uses."""
    return 0 if version < 16 else 1 if version < 19 else 2 if version < 22 else 5


def version_check(control, status):
    """None before both version words are positive (the "Called before version(s)" case), else
    (conflict, new software): a control table newer than 54 or a status table of 22, 23 or above
    24 is a conflict; an older control table (or, below status 22, any) asks for new software."""
    if control <= 0 or status <= 0:
        return None
    newer, older = control > 54, control < 54
    if status == 24:
        return newer, older
    if status < 22:
        return newer, True
    return True, older


READ_STAGES = [
    (2, "REQ_SYSTEM_CONTROL", "control", (1, 5, 13, 14)),
    (3, "REQ_SYSTEM", "control", (2,)),
    (4, "REQ_SCENE_EDIT", "control", (3,)),
    (5, "REQ_IN_M1", "control", (4,)),
    (6, "REQ_ROUTER_CONTROL", "control", (6,)),
    (7, "REQ_GAUGE_1_CONTROL", "control", (7,)),
    (8, "REQ_GAUGE_2_CONTROL", "control", (8,)),
    (9, "REQ_IN_CONTROL", "control", (9,)),
    (10, "REQ_OUT_CONTROL", "control", (10,)),
    (11, "REQ_CAL_CONTROL", "control", (11,)),
    (12, "REQ_DOSE_CONTROL", "control", (12,)),
    (13, "REQ_SYSTEM_STATUS", "status", (0, 1, 2, 10)),
]
# (stage, name, unit type) of the directory stages, in the order the link asks them.
BANK_STAGES = [(14, "REQ_SYSTEM_BANKINFOS", 4), (15, "REQ_SCENE_BANKINFOS", 0), (16, "REQ_ROUTING_BANKINFOS", 1),
               (17, "REQ_METERING_BANKINFOS", 3), (18, "REQ_IN_BANKINFOS", 2)]
HEADER_STAGES = [(19, "REQ_SYSTEM_PRESETHEADERS", 4), (20, "REQ_SCENE_PRESETHEADERS", 0),
                 (21, "REQ_ROUTING_PRESETHEADERS", 1), (22, "REQ_METERING_PRESETHEADERS", 3),
                 (23, "REQ_IN_PRESETHEADERS", 2)]
VERSION_READS = ("REQ_VERSION = REQ_FIRST",
                 [(CONTROL_BASE, 4), (STATUS_BASE + 16, 1), (STATUS_BASE + 48, 1), (STATUS_BASE, 1)])


class KestrelMap(unit_map.UnitMap):
    """The shared numbering rules with the Kestrel's directory stages: each names its unit type, and
    a header stage asks bank 0 of the factory area and bank 0 of the user area, each where present
    (a missing bank is stepped over)."""

    def start_up_requests(self, control, status, banks=None, presets=32):
        out = super().start_up_requests(control, status)
        if banks is None:
            return out
        for stage, name, t in self.BANK_STAGES:
            for pid, count in zip((0, 1), banks.get(t, (0, 0))):
                out += [(stage, name, [17, 5, t, pid, n]) for n in range(min(count + 1, 32))]
        for stage, name, t in self.HEADER_STAGES:
            out += [(stage, name, [18, 7, t, pid, 0, 0, presets])
                    for pid, count in zip((0, 1), banks.get(t, (0, 0))) if count > 0]
        return out


MAP = KestrelMap(CONTROL_LAYOUTS, STATUS_LAYOUTS, HELM_CONTROL, HELM_STATUS, CONTROL_BASE, STATUS_BASE,
                 CONTROL_VERSION_ID, STATUS_VERSION_ID, VERSION_READS, READ_STAGES, BANK_STAGES, HEADER_STAGES,
                 control_layout_for, status_layout_for)


def radar_reads(meter, first, count, control=HELM_CONTROL, status=HELM_STATUS):
    """The reads (address, words) of radar-history entries first.. of loudness meter 1 or 2 in a
    unit of these tables: at entry 359 the rest goes on from entry 0, a run of more than 396
    entries is cut after 396."""
    module = MAP.STATUS_LAYOUTS[status][4 if meter == 1 else 5]
    runs = [(first, min(count, HISTORY_ENTRIES - first))]
    if first + count > HISTORY_ENTRIES:
        runs.append((0, first + count - HISTORY_ENTRIES))
    out = []
    for start, n in runs:
        while n > 0:
            take = min(n, HVMSG_MAX_VALUES)
            out.append((MAP.unit_address(module.first + module.count + 1 + start, control, status, "status"), take))
            start, n = start + take, n - take
    return out


def main(argv):
    if argv[:1] == ["versions"] and len(argv) == 3:
        check = version_check(int(argv[1], 0), int(argv[2], 0))
        print("called-before" if check is None else "conflict=%d new=%d" % check)
        return 0
    if argv[:1] == ["radar"] and len(argv) == 6:
        for address, n in radar_reads(int(argv[1]), int(argv[2]), int(argv[3]), int(argv[4]), int(argv[5])):
            print("0x%x %d" % (address, n))
        return 0
    return MAP.main(argv, "kestrel_map", __doc__.split("\n\n")[2])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
