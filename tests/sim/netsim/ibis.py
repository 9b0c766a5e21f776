"""A simulated Ibis unit: the unit of heron.py with the Ibis's tables (ibis_map.py): one control
and one status layout (status at 0x20000), a router meter block and three engine meter blocks with
their valid flags last, engines running algorithm 8, MADI router words, banks of the three unit
preset types, a scene recall that answers status 3 while the unit runs at 96 kHz, a healthy status
and an internal clock at the unit's rate, and a scene and three engine names to choose.
"""

import socket
import struct

import ibis_chert
import ibis_map as im
import ibis_router

from . import wire
from .control import _int
from .avocet import CMD_RECALL
from .heron import HeronUnit, fill_levels, own_ids

BANK_TYPES = (0, 1, 2)
TYPE_NAMES = ("Scene", "Routing", "Chert")
DEFAULT_BANKS = {0: (2, 1), 1: (1, 1), 2: (1, 1)}
ALGORITHM = 8
# The unit's bank file per unit preset type: the engine bank is a reverb bank.
BANK_FILES = {0: "Usr_Sce_0.xml", 1: "Usr_Rou_0.xml", 2: "Usr_Rev_0.xml"}
METER_MODULES = (1, 2, 3, 4, 5, 6)
SW_VERSION_ID = 10004
STATUS_WORD_ID = 10012
ROUTER_FIRST, ROUTER_LAST = 183, im.ROUTER_LAST_ID
MADI_CHANNELS = 64
RECALL_AT_96K = 3
NAME_WORDS = 8
# The names the monitor strip shows: scene name (scene ids 59..66), engine names (engine base + 1..8).
NAME_IDS = {"scene": 59, "1": 262, "2": 376, "3": 490}
# The library types' name fields (eight words; the comment's sixteen follow): scene, routing, E1..E3.
TEXT_FIELDS = (("scene", 59), ("routing", 184)) + tuple(("E%d" % (t - 2), 114 * t - 80) for t in (3, 4, 5))
SCENE_NAME = "Sim scene"
# Status words 10025..10028 ("Running", "Net", the fourth status word, "Sync"): 1, all well (2 is a
# warning, 3 an error).
STATUS_OK = {10025: 1, 10026: 1, 10027: 1, 10028: 1}
MUTE_ID, DOMAIN_ID, MASTER_ID, RATE_ID = 154, 155, 156, 157
SOURCE_ID, NOMINAL_ID, HZ_ID, LOCK_ID = 10084, 10085, 10086, 10087
LOCKED = 2             # "Lock"
# sample rate (kHz) -> (Samplerate Domain 155, Internal Rate 157, Nominal Rate 10085, Hz 10086)
RATES = {48: (0, 3, 3, 48000), 96: (1, 4, 4, 96000)}


def name_words(text):
    """A name as the unit keeps it: eight words, four characters each, signed."""
    return [w - (1 << 32) if w & 0x80000000 else w for w in wire.text_to_words(text, NAME_WORDS)]


def rate_words(rate):
    """(id, words) runs of the clock words a unit on its internal clock at `rate` kHz holds."""
    domain, internal, nominal, hz = RATES[rate]
    return [(DOMAIN_ID, [domain]), (RATE_ID, [internal]), (NOMINAL_ID, [nominal, hz])]


def ibis_values(control_version=4, status_version=3, sw_version=0x010500, address="127.0.0.1", fill="id",
                board=0, rate=48, names=None):
    """Id -> word of an Ibis fresh from its start (the unit's numbering is the program's): `board`
    the I/O board word 10012 (not 0: the AES board), the internal clock at `rate` kHz, `names`
    the scene and engine names ({"scene" or "1".."3": text}) in place of "Sim scene", "Chert N"."""
    values = {}
    if fill == "id":
        values.update(own_ids(820, im.STATUS_LAYOUTS[0][7]))
    for e, (base, algo_id) in enumerate(zip(im.ENGINE_BASES, im.ALGORITHM_IDS)):
        values[algo_id] = ALGORITHM
        for i in range(1, 7):
            values[algo_id + i] = -1
    # MADI router: each output word names its source channel, output n taking channel n mod 64.
    for pid in range(ROUTER_FIRST, ROUTER_LAST + 1):
        values[pid] = (pid - ROUTER_FIRST) % MADI_CHANNELS
    values[im.CONTROL_VERSION_ID] = control_version
    values[im.STATUS_VERSION_ID] = status_version
    values[SW_VERSION_ID] = sw_version
    values[STATUS_WORD_ID] = board
    values[im.GPI_LOCK_ID] = 0
    given = {"scene": SCENE_NAME, "1": "Chert 1", "2": "Chert 2", "3": "Chert 3"}
    given.update(names or {})
    for which, first in NAME_IDS.items():
        for i, w in enumerate(name_words(given[which])):
            values[first + i] = w
    values.update(STATUS_OK)
    values.update({MUTE_ID: 0, MASTER_ID: 1, SOURCE_ID: 1, LOCK_ID: LOCKED})
    for first, words in rate_words(rate):
        for i, w in enumerate(words):
            values[first + i] = w
    ip = struct.unpack(">i", socket.inet_aton(address))[0]
    values[im.IP_ADDRESS_ID] = ip
    values.update(ibis_chert.start_values())
    values.update(ibis_router.start_values())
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
    bank_files = BANK_FILES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    preset_algorithms = {0: (0,), 1: (0,), 2: (ALGORITHM,)}   # the engine presets run Chert
    history_modules = ()
    valid_last = True
    hessonite_modules = {}
    engine_types = {}                     # heron-algorithm: not on this family
    route_ids = ibis_router.ROUTE_IDS      # MADI routes and selections logged and pushed back
    route_name = staticmethod(ibis_router.route_name)
    update_ids = True                     # the Heron's update commands, reset, reboot and address change,
    reset_id, reboot_id, ip_id = 10001, 10002, im.IP_ADDRESS_ID   # through the Ibis's own words
    svn_id, serial_id = 10005, 10003
    board_id = STATUS_WORD_ID
    sw_version_id = SW_VERSION_ID
    io_status = {}
    engine_bases = ibis_chert.ENGINE_BASES  # engine writes logged by offset: engine-write E2 type=8 65=1
    engine_words = (114, 114, 114)

    def start_memory(self, option):
        self.sample_rate = option("sample_rate", 48)
        return ibis_values(control_version=option("control_version", 4),
                           status_version=option("status_version", 3),
                           sw_version=option("sw_version", 0x010500), address=self.cfg.address,
                           fill=option("heron_fill", "id"), board=option("board", 0), rate=self.sample_rate,
                           names=dict(option("names", [])))

    def move_engines(self):
        """The router meter words 1..48 move a step each burst (ibis_chert.py)."""
        if self.moved_at == self.meter_counter:
            return
        super().move_engines()
        first = im.STATUS_LAYOUTS[0][3].first
        for word, v in ibis_chert.router_words(self.meter_counter).items():
            self.values[first + word] = v

    def set_engine_words(self, args):
        """engine E REL=V...: Chert words of engine E (base + REL, REL 34..103) stored and each pushed."""
        if len(args) < 2 or args[0] not in ("1", "2", "3"):
            raise ValueError("expected E (1..3) REL=V...")
        base = ibis_chert.ENGINE_BASES[int(args[0]) - 1]
        changes = []
        for w in args[1:]:
            rel, sep, value = w.partition("=")
            if not sep or not rel.isdigit() or not ibis_chert.FIRST <= int(rel) <= ibis_chert.LAST:
                raise ValueError("expected REL=V with REL %d..%d" % (ibis_chert.FIRST, ibis_chert.LAST))
            changes.append((base + int(rel), int(value, 0)))
        return " ".join("0x%x" % self.heron_set(pid, [v]) for pid, v in changes)

    def family_command(self, cmd, args):
        """The Ibis's own control commands (without the family word); NotImplemented for others."""
        if cmd == "engine":
            return self.set_engine_words(args)
        if cmd == "route":
            # route E input|output C V | route E select C: stored and pushed as the unit's own change
            if len(args) not in (3, 4) or (len(args) == 3) != (args[1:2] == ["select"]):
                raise ValueError("expected E input|output C V or E select C")
            pid = ibis_router.route_id(_int(args[0]), args[1], _int(args[2]) if len(args) == 4 else 1)
            return "0x%x" % self.heron_set(pid, [_int(args[-1])])
        return NotImplemented

    def set_rate(self, rate):
        """The unit runs at `rate` kHz from now on: its clock words change and are pushed."""
        if rate == self.sample_rate:
            return
        self.sample_rate = rate
        for first, words in rate_words(rate):
            self.heron_set(first, words)

    def set_name(self, which, text):
        """Scene or engine name `which` becomes `text`, pushed at once; the address it lies at."""
        if which not in NAME_IDS:
            raise ValueError("a name is scene, 1, 2 or 3")
        return self.heron_set(NAME_IDS[which], name_words(text))

    def system_written(self, conn, first, count):
        """The reset and reboot words as the Heron's; a write into a library type's name or comment
        logged as text: `text scene name = "..."`, `text routing comment = "..."`, `text E2 name = "..."`
        (the engines' names at 114 x t - 80, comments at 114 x t - 72, t = 3..5)."""
        super().system_written(conn, first, count)
        ids = range(first, first + count)
        for what, name_id in TEXT_FIELDS:
            for field, pid, nwords in (("name", name_id, NAME_WORDS), ("comment", name_id + NAME_WORDS, 16)):
                if pid < ids.stop and ids.start < pid + nwords:
                    text = wire.words_to_text([self.values.get(pid + i, 0) & 0xFFFFFFFF for i in range(nwords)])
                    self.ev(conn.name, 'text %s %s = "%s"' % (what, field, text))

    def command_result(self, cmd, ptype, ok):
        if ok and cmd == CMD_RECALL and ptype == 0 and self.sample_rate == 96:
            return RECALL_AT_96K
        return super().command_result(cmd, ptype, ok)
