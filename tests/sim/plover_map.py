#!/usr/bin/python3
"""The Plover unit's parameter numbering: one control layout, two status layouts (the older
firmware's router module is 16 words shorter), the conversion of one id between the unit's layouts
and the program's, the unit's addresses, and the radar-history reads of the link.

Written from the protocol description alone, so a C++ test can set the program's tables against
it. Command line (the shared forms of unit_map.py; see README-net.md):

    plover_map.py table CONTROL STATUS [--by-space]   # every id both ways for a unit of these layouts
    plover_map.py convert DIRECTION CONTROL STATUS ID # -> "ID MODULE SPACE clamp|exact" or "fail"
    plover_map.py layouts CONTROL_VERSION STATUS_VERSION
    plover_map.py requests CONTROL STATUS [T:F:U ...]
    plover_map.py history INSTANCE OFFSET ITEMS [STATUS]  # the radar-history reads of one request
    plover_map.py versions CONTROL_VERSION STATUS_VERSION # -> "conflict=0|1 older=0|1"
"""

import sys

import unit_map
from unit_map import HELM2HOST, HOST2HELM, Module  # noqa: F401

CONTROL_LAYOUTS = {0: unit_map.control_modules(
    [(0, 10), (11, 57), (58, 77), (78, 114), (115, 191), (192, 254), (255, 317), (318, 455),
     (456, 593), (594, 610), (611, 811)])}
# (first, last, meter length): the meter length is how many leading words a meter message carries,
# the last of them the block's valid flag.
_STATUS = {
    0: [(2000, 2022, 23), (2023, 2073, 51), (2074, 2099, 26), (2100, 2127, 28), (2128, 2533, 45),
        (2534, 2939, 45), (2940, 3291, 52), (3292, 3643, 52), (3644, 3760, 117)],
    1: [(2000, 2022, 23), (2023, 2073, 51), (2074, 2099, 26), (2100, 2143, 44), (2144, 2549, 45),
        (2550, 2955, 45), (2956, 3307, 52), (3308, 3659, 52), (3660, 3776, 117)],
}
STATUS_LAYOUTS = {k: [Module(*m) for m in v] for k, v in _STATUS.items()}
HELM_CONTROL = 0
HELM_STATUS = 1
CONTROL_BASE = 0x1000
STATUS_BASE = 0x2000
CONTROL_BYTES = 4 * 812
STATUS_BYTES = 4 * 1777
CONTROL_VERSION_ID = 0
STATUS_VERSION_ID = 2000
SW_VERSION_ID = 2004
BOARD_ID = 2012


def status_layout_for(version):
    """Status version 2 is the older firmware's layout; any other word the current one."""
    return 0 if version == 2 else 1


READ_STAGES = [
    (2, "REQ_SYSTEM_CONTROL", "control", (1, 2, 9, 10)),
    (4, "REQ_SCENE_EDIT", "control", (3,)),
    (5, "REQ_ROUTING_EDIT", "control", (4,)),
    (6, "REQ_ENGINE_1_EDIT", "control", (7,)),
    (7, "REQ_ENGINE_2_EDIT", "control", (8,)),
    (8, "REQ_ENGINE_3_EDIT", "control", (5,)),
    (9, "REQ_ENGINE_4_EDIT", "control", (6,)),
    (10, "REQ_SYSTEM_STATUS", "status", (0, 1, 2, 8)),
]
BANK_STAGES = [(11, "REQ_SCENE_BANKINFOS"), (12, "REQ_ROUTING_BANKINFOS"), (13, "REQ_PROCESSING_BANKINFOS"),
               (14, "REQ_METERING_BANKINFOS")]
HEADER_STAGES = [(15, "REQ_SCENE_PRESETHEADERS"), (16, "REQ_ROUTING_PRESETHEADERS"),
                 (17, "REQ_PROCESSING_PRESETHEADERS"), (18, "REQ_METERING_PRESETHEADERS")]
VERSION_READS = ("REQ_VERSION = REQ_FIRST",
                 [(CONTROL_BASE, 1), (STATUS_BASE + 16, 1), (STATUS_BASE + 48, 1), (STATUS_BASE, 1)])

MAP = unit_map.UnitMap(CONTROL_LAYOUTS, STATUS_LAYOUTS, HELM_CONTROL, HELM_STATUS, CONTROL_BASE, STATUS_BASE,
                       CONTROL_VERSION_ID, STATUS_VERSION_ID, VERSION_READS, READ_STAGES, BANK_STAGES,
                       HEADER_STAGES, status_layout_for=status_layout_for)

# The radar history: a ring of 360 words from loudness-meter block word 46; one read takes at most 396.
HISTORY = 360
HISTORY_WORD = 46
POSITION_WORD = 44
MAX_READ = 396


def version_flags(control, status):
    """(conflict, older firmware) as the version check sets them from the two version words; both
    clear while a word is not yet positive."""
    if control <= 0 or status <= 0:
        return False, False
    return control not in (3, 4) or status not in (2, 3), control == 3 or status == 2


def history_reads(instance, offset, items, status=HELM_STATUS):
    """The reads one history request makes: (log line, unit address, count). A stretch past the
    ring's end is read as offset..359, then the rest from 0; a read above MAX_READ items is split."""
    module = STATUS_LAYOUTS[status][4 + instance]
    out = []
    parts = [(offset, items)]
    if offset + items > HISTORY:
        parts = [(offset, HISTORY - offset), (0, offset + items - HISTORY)]
    for start, count in parts:
        unit_id = module.first + HISTORY_WORD + start
        first = min(count, MAX_READ)
        out.append(("RequestGaugeRadarHistoryData offset:%d, items:%d" % (unit_id, first),
                    STATUS_BASE + 4 * (unit_id - 2000), first))
        if count > MAX_READ:
            unit_id += MAX_READ
            out.append(("RequestGaugeRadarHistoryData (split) offset:%d, items:%d" % (unit_id, count - MAX_READ),
                        STATUS_BASE + 4 * (unit_id - 2000), count - MAX_READ))
    return out


def main(argv):
    if argv[:1] == ["history"] and len(argv) in (4, 5):
        try:
            status = int(argv[4]) if len(argv) == 5 else HELM_STATUS
            instance, offset, items = (int(x, 0) for x in argv[1:4])
            if instance not in (0, 1) or status not in STATUS_LAYOUTS:
                raise ValueError("instance 0 or 1, status layout 0 or 1")
        except ValueError as exc:
            print("plover_map: %s" % exc, file=sys.stderr)
            return 2
        for line, address, count in history_reads(instance, offset, items, status):
            print("%s | 0x%x %d" % (line, address, count))
        return 0
    if argv[:1] == ["versions"] and len(argv) == 3:
        print("conflict=%d older=%d" % version_flags(int(argv[1], 0), int(argv[2], 0)))
        return 0
    return MAP.main(argv, "plover_map", __doc__.split("\n\n")[2])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
