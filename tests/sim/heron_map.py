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

import unit_map
from unit_map import DIRECTIONS, HELM2HOST, HOST2HELM, Converted, Module, find_module, span  # noqa: F401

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
CONTROL_LAYOUTS = {k: unit_map.control_modules(v) for k, v in _CONTROL.items()}
STATUS_LAYOUTS = {k: [Module(*m) for m in v] for k, v in _STATUS.items()}

HELM_CONTROL = 1            # the program's own layouts
HELM_STATUS = 2

CONTROL_BASE = 0x1000
STATUS_BASE = 0x2000
CONTROL_BYTES = 3248        # 812 words: a read or meter address must lie below base + this
STATUS_BYTES = 7108         # 1777 words

CONTROL_VERSION_ID = 0      # the program's ids of the two version words
STATUS_VERSION_ID = 2000


def control_layout_for(version):
    """The control layout a unit reporting this control version (control id 0) uses."""
    return 0 if version == 38 else 1


def status_layout_for(version):
    """The status layout a unit reporting this status version (status id 2000) uses."""
    return {36: 0, 39: 1}.get(version, 2)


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
# Stage 0 reads the version words, at the same addresses in every layout.
VERSION_READS = ("REQ_VERSION = REQ_FIRST",
                 [(CONTROL_BASE, 1), (STATUS_BASE + 4 * 4, 1), (STATUS_BASE + 4 * 12, 1), (STATUS_BASE, 1)])

MAP = unit_map.UnitMap(CONTROL_LAYOUTS, STATUS_LAYOUTS, HELM_CONTROL, HELM_STATUS, CONTROL_BASE, STATUS_BASE,
                       CONTROL_VERSION_ID, STATUS_VERSION_ID, VERSION_READS, READ_STAGES,
                       [(10 + t, n) for t, n in enumerate(BANK_STAGES)],
                       [(14 + t, n) for t, n in enumerate(HEADER_STAGES)],
                       control_layout_for, status_layout_for)
convert = MAP.convert
convert_range = MAP.convert_range
unit_address = MAP.unit_address
helm_address = MAP.helm_address
unit_id_at = MAP.unit_id_at
modules_of = MAP.modules_of
table_lines = MAP.table_lines
start_up_requests = MAP.start_up_requests
request_lines = MAP.request_lines


def main(argv):
    return MAP.main(argv, "heron_map", __doc__.split("\n\n")[1])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
