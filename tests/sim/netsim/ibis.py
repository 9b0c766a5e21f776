"""A simulated Ibis unit: the unit of heron.py with the Ibis's tables (ibis_map.py): one control
and one status layout (status at 0x20000), a router meter block and three engine meter blocks with
their valid flags last, engines running algorithm 8, MADI router words, banks of the three unit
preset types, and a scene recall that answers status 3 while the unit runs at 96 kHz.
"""

import socket
import struct

import ibis_map as im

from . import wire
from .avocet import CMD_RECALL
from .heron import HeronUnit, fill_levels

BANK_TYPES = (0, 1, 2)
TYPE_NAMES = ("Scene", "Routing", "Chert")
DEFAULT_BANKS = {0: (2, 1), 1: (1, 1), 2: (1, 1)}
ALGORITHM = 8
METER_MODULES = (1, 2, 3, 4, 5, 6)
SW_VERSION_ID = 10004
STATUS_WORD_ID = 10012
ROUTER_FIRST, ROUTER_LAST = 183, im.ROUTER_LAST_ID
MADI_CHANNELS = 64
RECALL_AT_96K = 3


def ibis_values(control_version=4, status_version=3, sw_version=0x010500, address="127.0.0.1", fill="id"):
    """Id -> word of an Ibis fresh from its start (the unit's numbering is the program's)."""
    values = {}
    if fill == "id":
        for pid in range(1, 821):
            values[pid] = pid
        further = im.STATUS_LAYOUTS[0][7]
        for pid in range(further.first, further.last + 1):
            values[pid] = pid
    for e, (base, algo_id) in enumerate(zip(im.ENGINE_BASES, im.ALGORITHM_IDS)):
        values[algo_id] = ALGORITHM
        for i in range(1, 7):
            values[algo_id + i] = -1
        for i, w in enumerate(wire.text_to_words("Chert %d" % (e + 1), 8)):
            values[base + 1 + i] = w - (1 << 32) if w & 0x80000000 else w
    # MADI router: each output word names its source channel, output n taking channel n mod 64.
    for pid in range(ROUTER_FIRST, ROUTER_LAST + 1):
        values[pid] = (pid - ROUTER_FIRST) % MADI_CHANNELS
    values[im.CONTROL_VERSION_ID] = control_version
    values[im.STATUS_VERSION_ID] = status_version
    values[SW_VERSION_ID] = sw_version
    values[STATUS_WORD_ID] = 0
    values[im.GPI_LOCK_ID] = 0
    ip = struct.unpack(">i", socket.inet_aton(address))[0]
    values[im.IP_ADDRESS_ID] = ip
    status = im.STATUS_LAYOUTS[0]
    fill_levels(values, status[3].first, 48, -200, 5)
    for inst, m in enumerate((4, 5, 6)):
        fill_levels(values, status[m].first, 16, -150, 10, inst)
    return values


class IbisUnit(HeronUnit):
    map = im.MAP
    family_word = "ibis"
    meter_modules = METER_MODULES
    proc_blocks = ()
    bank_types = BANK_TYPES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    history_modules = ()
    valid_last = True

    def start_memory(self, option):
        self.sample_rate = option("sample_rate", 48)
        return ibis_values(control_version=option("control_version", 4),
                           status_version=option("status_version", 3),
                           sw_version=option("sw_version", 0x010500), address=self.cfg.address,
                           fill=option("heron_fill", "id"))

    def command_result(self, cmd, ptype, ok):
        if ok and cmd == CMD_RECALL and ptype == 0 and self.sample_rate == 96:
            return RECALL_AT_96K
        return super().command_result(cmd, ptype, ok)
