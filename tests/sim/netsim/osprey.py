"""A simulated Osprey unit: the unit of heron.py with the Osprey's tables (osprey_map.py): two control
and two status numberings (a version word of 1 lays that memory out in numbering 0), two engines
running the Spinel up-mix (blocks 298..386 and 387..475), meter modules 1, 3, 6 and 7 with their
valid words last, banks of the three unit preset types, a healthy unit status, and every word it
starts with inside the range the program's parameter tables give it.
"""

import socket
import struct

import osprey_map as om

from .heron import HeronUnit, fill_levels, own_ids

BANK_TYPES = (0, 1, 2)
TYPE_NAMES = ("Scene", "Routing", "Processing")
DEFAULT_BANKS = {0: (1, 1), 1: (1, 1), 2: (1, 1)}
SPINEL = 1                          # the algorithm number of an engine running Spinel (0: none)
ENGINE_WORDS = 89                   # base .. base + 88
SW_VERSION = 0x010200               # a software version word above 255: the directories are read
SUBNET = "255.255.255.0"
# Unit status: power both on (2025 = 3), sync, alert and signal normal (2026..2028 = 1), no silence
# and no loudness over (2029, 2030 = 0).
UNIT_STATUS = {2025: 3, 2026: 1, 2027: 1, 2028: 1, 2029: 0, 2030: 0}
# System words whose limits exclude 0: SDID 52 (1..9) and Extraction Line 53 (9..20); the Sample Rate
# 2067 of each board (SDI 3..16: "48 kHz"; AES any: 48000).
SYSTEM_START = {52: 1, 53: 9}
SAMPLE_RATE_ID = 2067
SAMPLE_RATE = {0: 3, 1: 48000}
# Spinel settings by offset from the engine's base, each inside its limits.
SPINEL_START = {
    34: 0, 35: 720, 38: 0, 39: -10, 40: 0, 41: 0, 42: 2, 43: -30, 44: -30, 45: 0, 46: 0, 47: 10,
    48: 0, 49: 0, 50: 0, 51: 0, 52: 0, 53: 0, 54: 0, 55: 0, 56: 0, 57: 0, 58: 0, 59: 0, 60: 0,
    61: 720, 62: 720, 63: 720, 64: 700, 65: 680, 66: 700, 67: -40, 68: 1, 69: 50, 70: 56, 71: 1,
    72: 150, 73: 2, 74: 0, 75: 3, 76: 0, 77: 0, 78: 0,
}
# Engine e's second engine differs a little, so the engines can be told apart.
SPINEL_SECOND = {35: 700, 69: 60, 75: 5}


def signed(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def pack(address):
    return signed(struct.unpack(">I", socket.inet_aton(address))[0])


def osprey_values(control_version=2, status_version=2, sw_version=SW_VERSION, address="127.0.0.1", fill="zero",
                  board=0):
    """Program id -> word of an Osprey fresh from its start (the memory is kept in the program's
    numbering): the version words, software version 2004 and board 2012 (with its sample rate
    word 2067), GPI lock 2046 off, both engines on Spinel with no user fader assigned, a healthy
    unit status, the system words whose limits exclude 0 inside them, the unit's address (477)
    and subnet mask (478), router levels 1..42 and engine levels 1..16 moving down from -200 and
    -150; with `fill` "id" every other control word and further status word 3028..3144 holds its own
    id, else 0."""
    values = {}
    if fill == "id":
        values.update(own_ids(661, om.STATUS_LAYOUTS[1][8]))
    for e, base in enumerate(om.ENGINE_BASES):
        for offset in range(34):
            values[base + offset] = 0
        values[base + 25] = SPINEL
        for offset in range(26, 32):
            values[base + offset] = -1
        for offset in range(34, ENGINE_WORDS):
            values[base + offset] = 0
        values.update({base + o: v for o, v in SPINEL_START.items()})
        if e == 1:
            values.update({base + o: v for o, v in SPINEL_SECOND.items()})
    values[om.CONTROL_VERSION_ID] = control_version
    values[om.STATUS_VERSION_ID] = status_version
    values[om.SW_VERSION_ID] = sw_version
    values[om.BOARD_ID] = board
    values[om.GPI_LOCK_ID] = 0
    values[om.STATUS_PARAM_ID] = 0
    values[om.IP_ADDRESS_ID] = pack(address)
    values[om.SUBNET_ID] = pack(SUBNET)
    values.update(UNIT_STATUS)
    values.update(SYSTEM_START)
    values[SAMPLE_RATE_ID] = SAMPLE_RATE.get(board, 0)
    status = om.STATUS_LAYOUTS[1]
    fill_levels(values, status[3].first, 42, -200, 5)
    for inst, m in enumerate((6, 7)):
        fill_levels(values, status[m].first, 16, -150, 10, inst)
    return values


class OspreyUnit(HeronUnit):
    map = om.MAP
    family_word = "osprey"
    meter_modules = om.METER_MODULES
    proc_blocks = ()
    bank_types = BANK_TYPES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    history_modules = ()
    valid_last = True
    hessonite_modules = {}
    engine_types = {}
    route_ids = ()
    update_ids = False
    board_id = om.BOARD_ID
    sw_version_id = om.SW_VERSION_ID
    io_status = {}
    engine_bases = om.ENGINE_BASES        # engine writes logged by offset: engine-write E2 type=1 35=700
    engine_words = (ENGINE_WORDS, ENGINE_WORDS)

    def start_memory(self, option):
        return osprey_values(control_version=option("control_version", 2),
                             status_version=option("status_version", 2),
                             sw_version=option("sw_version", SW_VERSION), address=self.cfg.address,
                             fill=option("heron_fill", "zero"), board=option("board", 0))

    def set_valid(self, module, flag):
        """The valid word of a meter module (or all); kept, so it moves with the router module's item
        count when a swap brings the other status numbering."""
        super().set_valid(module, flag)
        flags = getattr(self, "valid_flags", {})
        for m in self.meter_modules if module in ("all", None) else (int(module),):
            flags[m] = flag
        self.valid_flags = flags

    def swap(self, words):
        old = {m: self.valid_id(m) for m in self.meter_modules}
        answer = super().swap(words)
        flags = getattr(self, "valid_flags", {})
        for m in self.meter_modules:
            if self.valid_id(m) != old[m]:
                self.values[self.valid_id(m)] = flags.get(m, 1)
        return answer
