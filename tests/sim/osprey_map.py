#!/usr/bin/python3
"""The Osprey unit's parameter numbering: numbering 0 (the firmware whose control or status version
word is 1) and numbering 1 (the program's own and every later firmware's), the conversion of one id
between them module by module, the unit's byte addresses, its version check and its start-up
requests.

Written from the protocol description alone, so a C++ test can set the program's tables against
it. Command line (the shared forms of unit_map.py; see README-net.md):

    osprey_map.py table CONTROL STATUS [--by-space]   # every id both ways (numberings 0 or 1)
    osprey_map.py convert DIRECTION CONTROL STATUS ID  # -> "ID MODULE SPACE clamp|exact" or "fail"
    osprey_map.py layouts CONTROL_VERSION STATUS_VERSION   # the numberings these version words select
    osprey_map.py requests CONTROL STATUS [T:F:U ...]  # stages 0..13 in order
    osprey_map.py versions CONTROL STATUS              # -> "current", "older" or "conflict"
"""

import sys

import unit_map
from unit_map import HELM2HOST, HOST2HELM, Module  # noqa: F401

# Control modules (first, last) of numberings 0 and 1: only module 10 differs (it ends at 597).
_CONTROL = [(0, 10), (11, 37), (38, 57), (58, 94), (95, 171), (172, 234), (235, 297), (298, 386),
            (387, 475), (476, 492)]
CONTROL_LAYOUTS = {0: unit_map.control_modules(_CONTROL + [(493, 597)]),
                   1: unit_map.control_modules(_CONTROL + [(493, 661)])}
# Status modules (first, last, item count n); for the meter modules 1, 3, 6 and 7 item n - 1 is the
# module's valid word. Module 3 holds 28 items in numbering 0 and 44 in numbering 1.
STATUS_LAYOUTS = {
    0: [Module(*m) for m in ((598, 620, 23), (621, 661, 41), (662, 687, 26), (688, 715, 28), (716, 1121, 45),
                             (1122, 1527, 45), (1528, 1568, 41), (1569, 1609, 41), (1610, 1726, 117))],
    1: [Module(*m) for m in ((2000, 2022, 23), (2023, 2063, 41), (2064, 2089, 26), (2090, 2133, 44),
                             (2134, 2539, 45), (2540, 2945, 45), (2946, 2986, 41), (2987, 3027, 41),
                             (3028, 3144, 117))],
}
HELM_CONTROL = 1            # the program's numbering
HELM_STATUS = 1
CONTROL_BASE = 0x1000       # control word k (k = id - the numbering's first control id) at + 4k
STATUS_BASE = 0x2000        # status word k (k = id - the numbering's first status id) at + 4k
CONTROL_BYTES = 2648        # a reply's address below base + this is a parameter of the unit
STATUS_BYTES = 4580
CONTROL_VERSION_ID = 0
STATUS_VERSION_ID = 2000
SW_VERSION_ID = 2004        # 1..255: the start-up reading skips the bank and header stages
BOARD_ID = 2012             # the I/O board: 0 SDI, 1 AES
GPI_LOCK_ID = 2046          # controlled by GPI
IP_ADDRESS_ID = 477
SUBNET_ID = 478
STATUS_PARAM_ID = 39        # the unit status parameter of the error and warning levels
ENGINE_BASES = (298, 387)
ALGORITHM_IDS = (323, 412)
METER_MODULES = (1, 3, 6, 7)


def layout_for(version):
    """The numbering a unit uses for a version word: 0 when it is 1, else 1."""
    return 0 if version == 1 else 1


def version_check(control, status):
    """"current", "older" (a version 1: the older-firmware flag) or "conflict"; None while a word is
    0 or below (both flags cleared)."""
    if control <= 0 or status <= 0:
        return None
    words = (control, status)
    if any(v not in (1, 2) for v in words):
        return "conflict"
    return "older" if 1 in words else "current"


READ_STAGES = [
    (2, "REQ_SYSTEM_CONTROL", "control", (1, 2, 9, 10)),
    (3, "REQ_SCENE_EDIT", "control", (3,)),
    (4, "REQ_ROUTING_EDIT", "control", (4,)),
    (5, "REQ_ENGINE_1_EDIT", "control", (7,)),
    (6, "REQ_ENGINE_2_EDIT", "control", (8,)),
    (7, "REQ_SYSTEM_STATUS", "status", (0, 1, 2, 8)),
]
BANK_STAGES = [(8, "REQ_SCENE_BANKINFOS"), (9, "REQ_ROUTING_BANKINFOS"), (10, "REQ_PROCESSING_BANKINFOS")]
HEADER_STAGES = [(11, "REQ_SCENE_PRESETHEADERS"), (12, "REQ_ROUTING_PRESETHEADERS"),
                 (13, "REQ_PROCESSING_PRESETHEADERS")]
STAGE_NAMES = (["REQ_VERSION = REQ_FIRST", "REQ_VERSION_CHECK"] + [n for _, n, _, _ in READ_STAGES]
               + [n for _, n in BANK_STAGES + HEADER_STAGES] + ["REQ_STARTMETER", "REQ_DONE"])
# Stage 0: single words: control word 0, status words 4 (software version), 12 (board) and 0.
VERSION_READS = ("REQ_VERSION = REQ_FIRST",
                 [(CONTROL_BASE, 1), (STATUS_BASE + 4 * 4, 1), (STATUS_BASE + 4 * 12, 1), (STATUS_BASE, 1)])

MAP = unit_map.UnitMap(CONTROL_LAYOUTS, STATUS_LAYOUTS, HELM_CONTROL, HELM_STATUS, CONTROL_BASE, STATUS_BASE,
                       CONTROL_VERSION_ID, STATUS_VERSION_ID, VERSION_READS, READ_STAGES, BANK_STAGES,
                       HEADER_STAGES, layout_for, layout_for)
convert = MAP.convert
convert_range = MAP.convert_range
unit_address = MAP.unit_address


def in_window(address):
    """The space ("control" or "status") of a reply address the link takes as an Osprey parameter's,
    or None."""
    if CONTROL_BASE <= address < CONTROL_BASE + CONTROL_BYTES:
        return "control"
    if STATUS_BASE <= address < STATUS_BASE + STATUS_BYTES:
        return "status"
    return None


def main(argv):
    if argv[:1] == ["versions"] and len(argv) == 3:
        try:
            verdict = version_check(int(argv[1], 0), int(argv[2], 0))
        except ValueError as exc:
            print("osprey_map: %s" % exc, file=sys.stderr)
            return 2
        print("unknown" if verdict is None else verdict)
        return 0
    return MAP.main(argv, "osprey_map", __doc__.split("\n\n")[2])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
