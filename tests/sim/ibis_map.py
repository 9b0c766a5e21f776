#!/usr/bin/python3
"""The Ibis unit's parameter numbering: one control layout whose modules are not in id order and
one status layout at 0x20000, so every id maps to itself; the module checks, addresses and the
start-up requests of the link.

Written from the protocol description alone, so a C++ test can set the program's tables against
it. Command line (the shared forms of unit_map.py; see README-net.md):

    ibis_map.py table 0 0 [--by-space]      # every id both ways
    ibis_map.py convert DIRECTION 0 0 ID    # -> "ID MODULE SPACE exact" or "fail"
    ibis_map.py layouts CONTROL_VERSION STATUS_VERSION   # always "0 0"
    ibis_map.py requests 0 0 [T:F:U ...]    # stages 0..16 in order
    ibis_map.py versions CONTROL STATUS     # -> "conflict=0|1" or "called-before"
"""

import sys

import unit_map
from unit_map import HELM2HOST, HOST2HELM, Module  # noqa: F401

# The unit's module order: module 2 (system group 0) lies above the scene module 3.
CONTROL_LAYOUTS = {0: unit_map.control_modules(
    [(0, 10), (11, 57), (95, 131), (58, 94), (132, 182), (183, 260), (261, 374), (375, 488),
     (489, 602), (603, 619), (620, 820)])}
# (first, last, meter length); the last meter word is the block's valid flag.
STATUS_LAYOUTS = {0: [Module(*m) for m in (
    (10000, 10022, 23), (10023, 10082, 60), (10083, 10118, 36), (10119, 10168, 50),
    (10169, 10196, 28), (10197, 10224, 28), (10225, 10252, 28), (10253, 10369, 117))]}
CONTROL_BASE = 0x1000
STATUS_BASE = 0x20000
CONTROL_BYTES = 3284        # an address at most this far above its base is taken
STATUS_BYTES = 1480
CONTROL_VERSION_ID = 0
STATUS_VERSION_ID = 10000
GPI_LOCK_ID = 10047
IP_ADDRESS_ID = 604
ENGINE_BASES = (261, 375, 489)
ALGORITHM_IDS = (286, 400, 514)
ROUTER_LAST_ID = 260

READ_STAGES = [
    (2, "REQ_SYSTEM_CONTROL", "control", (1, 4, 9, 10)),
    (4, "REQ_SYSTEM", "control", (2,)),
    (5, "REQ_SCENE_EDIT", "control", (3,)),
    (6, "REQ_ENGINE_1_EDIT", "control", (6,)),
    (7, "REQ_ENGINE_2_EDIT", "control", (7,)),
    (8, "REQ_ENGINE_3_EDIT", "control", (8,)),
    (9, "REQ_ROUTER_CONTROL", "control", (5,)),
    (10, "REQ_SYSTEM_STATUS", "status", (0, 1, 2, 7)),
]
BANK_STAGES = [(11, "REQ_SCENE_BANKINFOS"), (12, "REQ_ROUTING_BANKINFOS"), (13, "REQ_CHERT_BANKINFOS")]
HEADER_STAGES = [(14, "REQ_SCENE_PRESETHEADERS"), (15, "REQ_ROUTING_PRESETHEADERS"), (16, "REQ_CHERT_PRESETHEADERS")]
VERSION_READS = ("REQ_VERSION = REQ_FIRST",
                 [(CONTROL_BASE, 4), (STATUS_BASE + 16, 1), (STATUS_BASE + 48, 1), (STATUS_BASE, 1)])

MAP = unit_map.UnitMap(CONTROL_LAYOUTS, STATUS_LAYOUTS, 0, 0, CONTROL_BASE, STATUS_BASE, CONTROL_VERSION_ID,
                       STATUS_VERSION_ID, VERSION_READS, READ_STAGES, BANK_STAGES, HEADER_STAGES)


def version_conflict(control, status):
    """None when a version word is not yet positive (the "Called before version(s)" case), else
    whether the unit's versions conflict: anything but control 4 with status 3."""
    if control <= 0 or status <= 0:
        return None
    return not (control == 4 and status == 3)


def main(argv):
    if argv[:1] == ["versions"] and len(argv) == 3:
        conflict = version_conflict(int(argv[1], 0), int(argv[2], 0))
        print("called-before" if conflict is None else "conflict=%d" % conflict)
        return 0
    return MAP.main(argv, "ibis_map", __doc__.split("\n\n")[2])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
