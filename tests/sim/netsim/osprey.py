"""A simulated Osprey unit: the unit of heron.py with the Osprey's tables (osprey_map.py): two control
and two status numberings (a version word of 1 lays that memory out in numbering 0), two engines
running the Spinel up-mix (blocks 298..386 and 387..475), meter modules 1, 3, 6 and 7 with their
valid words last, banks of the three unit preset types, a healthy unit status, and every word it
starts with inside the range the program's parameter tables give it. Besides: Spinel engines moving
their meter words (spinel_engine.py), the status, remote and I/O words set by command and every I/O,
remote, network and label write logged by name (osprey_setup.py), the library commands reporting
themselves as the Plover's, routes logged and pushed back, the board and software word changed while
it runs, and the software pages of the Heron (unit_update.py) on the Osprey's ids.
"""

import socket
import struct

import osprey_map as om
import osprey_setup as oss
import spinel_engine

from . import wire
from .control import _int
from .heron import HeronUnit, fill_levels, own_ids, put_text
from .setup_log import SetupLog
from .unit_library import PresetLibrary

BANK_TYPES = (0, 1, 2)
TYPE_NAMES = ("Scene", "Routing", "Processing")
DEFAULT_BANKS = {0: (1, 1), 1: (1, 1), 2: (1, 1)}
SPINEL = 1                          # the algorithm number of an engine running Spinel (0: none)
ENGINE_WORDS = 89                   # base .. base + 88
SW_VERSION = 0x010200               # a software version word above 255: the directories are read
SERIAL_ID = 2003
SUBNET = "255.255.255.0"
SERIAL = 3456789
# Engine algorithm types by name (osprey-algorithm); 2 is a type the program has no editor for.
OSPREY_ALGORITHMS = {"none": 0, "spinel": SPINEL}
OSPREY_ENGINE_TYPES = {1: (0, SPINEL, 2), 2: (0, SPINEL, 2)}
# Algorithm types in the preset headers' attribute word: scene and routing 0, processing Spinel.
PRESET_ALGORITHMS = {0: (0,), 1: (0,), 2: (SPINEL,)}
SCENE_BLOCK = (58, 94)          # the scene's edit words: name from 59, comment from 67
ROUTING_BLOCK = (95, 171)       # the routing's: name from 96, comment from 104
NAME_OFFSET, COMMENT_OFFSET, ALGORITHM_OFFSET = 1, 9, 25
ENGINE_INPUT_ROUTE = 122        # source of input j of engine e: 122 + 8e + j (unit numbering)
OUTPUT_ROUTE = 154              # source of output i: 154 + i
OUTPUTS = 16
ROUTE_IDS = (tuple(range(ENGINE_INPUT_ROUTE, ENGINE_INPUT_ROUTE + 16))
             + tuple(range(OUTPUT_ROUTE, OUTPUT_ROUTE + OUTPUTS)))
# Route sources: 1..8 inputs 1..8, 9..16 engine 1's outputs, 17..24 engine 2's, 25..32 inputs 9..16.
# Each engine takes a stereo pair; the outputs carry engine 1's six channels, engine 2's first pair,
# and inputs 9..16.
START_ENGINE_ROUTES = ((1, 2), (3, 4))
START_OUTPUT_ROUTES = (9, 10, 11, 12, 13, 14, 17, 18) + tuple(range(25, 33))
ROUTER_MODULE = 3               # status module of the router's levels 1..42
SVN_ID, DSP_IDS = 2005, (2006, 2007, 2008, 2009)
# Unit status: power both on (2025 = 3), sync, alert and signal normal (2026..2028 = 1), no silence
# and no loudness over (2029, 2030 = 0), 41.5 °C (2052 = 415); 2010 not 0 (0 makes the alert read as
# an error).
UNIT_STATUS = {2010: 1, 2025: 3, 2026: 1, 2027: 1, 2028: 1, 2029: 0, 2030: 0, 2052: 415}
# The engines' preset names at the start (eight text words from base + 1).
ENGINE_NAMES = ("Upmix A", "Upmix B")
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
                  board=0, serial=SERIAL):
    """Program id -> word of an Osprey fresh from its start (the memory is kept in the program's
    numbering): the version words, serial number 2003, software version 2004 and board 2012 (with
    its I/O words and I/O status), GPI lock 2046 off, both engines on Spinel with no user fader
    assigned, a healthy unit status, the remote, GPI and I/O words inside their limits, the
    unit's address (477) and subnet mask (478), the start routes, router levels 1..42 and engine
    levels 1..16 moving down from -200 and -150; with `fill` "id" every other control word and
    further status word 3028..3144 holds its own id, else 0."""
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
        put_text(values, base + 1, ENGINE_NAMES[e], 8)
        if e == 1:
            values.update({base + o: v for o, v in SPINEL_SECOND.items()})
    values[om.CONTROL_VERSION_ID] = control_version
    values[om.STATUS_VERSION_ID] = status_version
    values[om.SW_VERSION_ID] = sw_version
    values[om.BOARD_ID] = board
    values[SERIAL_ID] = serial
    values[om.GPI_LOCK_ID] = 0
    values[om.STATUS_PARAM_ID] = 0
    values[om.IP_ADDRESS_ID] = pack(address)
    values[om.SUBNET_ID] = pack(SUBNET)
    values.update(UNIT_STATUS)
    values.update(oss.START)
    values.update(oss.BOARD_START.get(board, {}))
    values.update(oss.IO_STATUS.get(board, {}))
    for e, sources in enumerate(START_ENGINE_ROUTES):
        for j in range(8):
            values[ENGINE_INPUT_ROUTE + 8 * e + j] = sources[j] if j < len(sources) else 0
    for i, source in enumerate(START_OUTPUT_ROUTES):
        values[OUTPUT_ROUTE + i] = source
    status = om.STATUS_LAYOUTS[1]
    fill_levels(values, status[3].first, 42, -200, 5)
    for inst, m in enumerate((6, 7)):
        fill_levels(values, status[m].first, 16, -150, 10, inst)
    return values


def route_name(pid):
    """"output 9" or "E2 input 3" of a routing word (1-based)."""
    if pid >= OUTPUT_ROUTE:
        return "output %d" % (pid - OUTPUT_ROUTE + 1)
    e, j = divmod(pid - ENGINE_INPUT_ROUTE, 8)
    return "E%d input %d" % (e + 1, j + 1)


def edit_blocks(unit_type, selector):
    """The edit words a preset of a unit preset type covers: [(first, last)], the first block's name
    and comment ids, and its algorithm word (None for scene and routing). A scene covers the scene
    words and both engines'; a processing preset the engine its selector names (0 E1, 1 E2)."""
    engines = [(b, b + ENGINE_WORDS - 1) for b in om.ENGINE_BASES]
    if unit_type == 0:
        return [SCENE_BLOCK] + engines, SCENE_BLOCK[0] + 1, SCENE_BLOCK[0] + COMMENT_OFFSET, None
    if unit_type == 1:
        return [ROUTING_BLOCK], ROUTING_BLOCK[0] + 1, ROUTING_BLOCK[0] + COMMENT_OFFSET, None
    base = om.ENGINE_BASES[1 if selector else 0]
    return [engines[1 if selector else 0]], base + NAME_OFFSET, base + COMMENT_OFFSET, base + ALGORITHM_OFFSET


TEXT_FIELDS = tuple((what, first + NAME_OFFSET, first + COMMENT_OFFSET) for what, first in (
    ("scene", SCENE_BLOCK[0]), ("routing", ROUTING_BLOCK[0]), ("E1", om.ENGINE_BASES[0]), ("E2", om.ENGINE_BASES[1])))


class OspreyUnit(SetupLog, PresetLibrary, HeronUnit):
    map = om.MAP
    family_word = "osprey"
    meter_modules = om.METER_MODULES
    proc_blocks = ()
    bank_types = BANK_TYPES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    preset_algorithms = PRESET_ALGORITHMS
    history_modules = ()
    valid_last = True
    algorithms = OSPREY_ALGORITHMS
    engine_types = OSPREY_ENGINE_TYPES
    hessonite_modules = {1: 6, 2: 7}      # engine -> its engine meter module
    engine_meters = {SPINEL: spinel_engine.SpinelMeters}
    route_ids = ROUTE_IDS                 # engine inputs 122..137, outputs 154..169: logged and pushed back
    route_name = staticmethod(route_name)
    update_ids = True                     # 2001, 2002, 477, 2005 and the update commands as the Heron's
    reset_id, reboot_id, ip_id = 2001, 2002, om.IP_ADDRESS_ID
    svn_id, serial_id = SVN_ID, SERIAL_ID
    dsp_ids = DSP_IDS
    board_id = om.BOARD_ID
    sw_version_id = om.SW_VERSION_ID
    io_status = oss.IO_STATUS
    engine_bases = om.ENGINE_BASES        # engine writes logged by offset: engine-write E2 type=1 35=700
    engine_words = (ENGINE_WORDS, ENGINE_WORDS)
    setup_words = oss.OSPREY
    status_keys = oss.STATUS_KEYS
    status_ids = oss.STATUS_IDS
    gpi_voltage_id = oss.GPI_VOLTAGE
    edit_blocks = staticmethod(edit_blocks)
    text_fields = TEXT_FIELDS
    output_route = OUTPUT_ROUTE
    start_output_routes = START_OUTPUT_ROUTES

    def __init__(self, cfg, log, options=None):
        self.router_pins = {}           # router meter word -> the level osprey-level holds it at
        super().__init__(cfg, log, options)

    def start_memory(self, option):
        return osprey_values(control_version=option("control_version", 2),
                             status_version=option("status_version", 2),
                             sw_version=option("sw_version", SW_VERSION), address=self.cfg.address,
                             fill=option("heron_fill", "zero"), board=option("board", 0),
                             serial=option("serial", SERIAL))

    def set_valid(self, module, flag):
        """The valid word of a meter module (or all); kept, so it moves with the router module's item
        count when a swap brings the other status numbering."""
        super().set_valid(module, flag)
        flags = getattr(self, "valid_flags", {})
        for m in self.meter_modules if module in ("all", None) else (int(module),):
            flags[m] = flag
        self.valid_flags = flags

    def swap(self, words):
        """As the Heron's; a new board brings its own I/O rows (41..57) with its I/O status."""
        old = {m: self.valid_id(m) for m in self.meter_modules}
        board = self.values.get(self.board_id, 0)
        answer = super().swap(words)
        if self.values.get(self.board_id, 0) != board:
            self.values.update(oss.BOARD_START.get(self.values[self.board_id], {}))
        flags = getattr(self, "valid_flags", {})
        for m in self.meter_modules:
            if self.valid_id(m) != old[m]:
                self.values[self.valid_id(m)] = flags.get(m, 1)
        return answer

    # -- writes, engines and meters ------------------------------------------------------

    def system_written(self, conn, first, count):
        """The reset and reboot words as the Heron's; I/O, remote, network and label words logged by
        name; names and comments of the edit words logged as text (`text E1 name = "..."`)."""
        super().system_written(conn, first, count)
        ids = range(first, first + count)
        self.setup_written(conn, ids)
        self.texts_written(conn, ids)

    def engine_flags(self, engine):
        """The settings the remote words 2043 and (SDI board) 2080 take over on engine 1 or 2."""
        return oss.remote_flags(self.values.get(oss.CURRENT_PROCESSING, 0), self.values.get(oss.SDI_PROCESSING, 0),
                                self.values.get(self.board_id, 0), engine)

    def remote_flags(self):
        return " ".join("E%d=%s" % (e, oss.flags_text(self.engine_flags(e))) for e in (1, 2))

    def move_engines(self):
        """The engines' moving levels as the shared models move them; a Spinel engine's lamps follow
        its Format Conv. and Input Select words and the remote words; levels set by osprey-level
        stay where they were set."""
        if self.moved_at == self.meter_counter:
            return
        super().move_engines()
        status = om.STATUS_LAYOUTS[om.HELM_STATUS]
        for engine, module in self.hessonite_modules.items():
            if self.algorithm_of(engine) != SPINEL or engine in self.still:
                continue
            base, first = self.engine_bases[engine - 1], status[module].first
            lamps = spinel_engine.indicators(self.values.get(base + spinel_engine.FORMAT_CONV, 0),
                                             self.values.get(base + spinel_engine.INPUT_SELECT, 0),
                                             self.engine_flags(engine))
            for index, v in lamps.items():
                if index not in self.pinned.get(engine, {}):
                    self.values[first + index] = v
        router = status[ROUTER_MODULE].first
        for index, v in self.router_pins.items():
            self.values[router + index] = v

    def set_level(self, words):
        """`input|output CH V` (router meters of unit channel 1..16) or `E<n> input|output J V` (engine
        n's meters of line 1..8): the level stored and held whatever the models move; `free` lets all
        move again. Answers the meter's program id."""
        if words == ["free"]:
            self.router_pins = {}
            self.pinned.clear()
            return "free"
        status = om.STATUS_LAYOUTS[om.HELM_STATUS]
        if len(words) == 3 and words[0] in ("input", "output") and 1 <= _int(words[1]) <= 16:
            ch = _int(words[1])
            index = ch + (8 if words[0] == "output" else 0) + (8 if ch > 8 else 0)
            self.router_pins[index] = _int(words[2])
            pid = status[ROUTER_MODULE].first + index
        elif (len(words) == 4 and words[0] in ("E1", "E2") and words[1] in ("input", "output")
              and 1 <= _int(words[2]) <= 8):
            engine = int(words[0][1])
            index = _int(words[2]) + (8 if words[1] == "output" else 0)
            self.pinned.setdefault(engine, {})[index] = _int(words[3])
            pid = status[self.hessonite_modules[engine]].first + index
        else:
            raise ValueError("expected input|output CH V (CH 1..16), E1|E2 input|output J V (J 1..8) or free")
        self.values[pid] = _int(words[-1])
        return str(pid)

    # -- commands ------------------------------------------------------------------------

    def set_route(self, words):
        """`output I V` or `E<n> J V` (1-based): the route stored and pushed; its program id."""
        if len(words) == 3 and words[0] == "output" and 1 <= _int(words[1]) <= OUTPUTS:
            pid = OUTPUT_ROUTE + _int(words[1]) - 1
        elif len(words) == 3 and words[0] in ("E1", "E2") and 1 <= _int(words[1]) <= 8:
            pid = ENGINE_INPUT_ROUTE + 8 * (int(words[0][1]) - 1) + _int(words[1]) - 1
        else:
            raise ValueError("expected output I V (I 1..16) or E1|E2 J V (J 1..8)")
        self.heron_set(pid, [_int(words[2])])
        return pid

    def set_label(self, k, text):
        """Channel label k (0..31, at 502 + 4k) stored as four text words and pushed; its first id."""
        if not 0 <= k < 32:
            raise ValueError("labels 0..31")
        first = oss.LABEL_FIRST + 4 * k
        self.heron_set(first, words_of(text, 4))
        return first

    def set_identifier(self, text):
        """The network identifier (494..501, eight text words) stored and pushed; its address."""
        return self.heron_set(oss.IDENTIFIER, words_of(text[:31], 8))

    def set_text(self, words):
        """`scene|routing|E1|E2 name|comment TEXT`: the edit buffer's text stored and pushed."""
        fields = {what: (name_id, comment_id) for what, name_id, comment_id in TEXT_FIELDS}
        if len(words) < 2 or words[0] not in fields or words[1] not in ("name", "comment"):
            raise ValueError("expected scene|routing|E1|E2 name|comment TEXT")
        nwords = 8 if words[1] == "name" else 16
        pid = fields[words[0]][0 if words[1] == "name" else 1]
        return "0x%x" % self.heron_set(pid, words_of(" ".join(words[2:])[:4 * nwords - 1], nwords))

    def set_config(self, words):
        """`board=sdi|aes|N sw=V` while the unit runs: the words stored and pushed (a new board's I/O
        words and I/O status with it), the control connections kept."""
        changes = {}
        for w in words:
            key, sep, value = w.partition("=")
            if not sep or key not in ("board", "sw"):
                raise ValueError("expected board=sdi|aes|N sw=V")
            if key == "board":
                changes[self.board_id] = {"sdi": 0, "aes": 1}[value] if value in ("sdi", "aes") else _int(value)
            else:
                changes[self.sw_version_id] = _int(value)
        if not changes:
            raise ValueError("nothing to change")
        for pid, v in sorted(changes.items()):
            self.heron_set(pid, [v])
        board = changes.get(self.board_id)
        if board is not None:
            rows = dict(oss.BOARD_START.get(board, {}))
            status = dict(oss.IO_STATUS.get(board, {}))
            for block in (rows, status):
                if block:
                    first, last = min(block), max(block)
                    self.heron_set(first, [block.get(pid, self.values.get(pid, 0)) for pid in range(first, last + 1)])
        self.ev("hvmsg", "config %s" % " ".join(words))
        return " ".join("%d=%d" % c for c in sorted(changes.items()))

    def family_command(self, cmd, args):
        """The Osprey's own control commands (without the family word); NotImplemented for others."""
        if cmd == "remote":
            sdi = args[:1] == ["sdi"]
            if len(args) != (2 if sdi else 1):
                raise ValueError("expected [sdi] V")
            self.heron_set(oss.SDI_PROCESSING if sdi else oss.CURRENT_PROCESSING, [_int(args[-1])])
            return self.remote_flags()
        if cmd == "config":
            return self.set_config(args)
        if cmd == "text":
            return self.set_text(args)
        if cmd == "level":
            return self.set_level(args)
        return super().family_command(cmd, args)


def words_of(text, nwords):
    """A text as the unit's signed text words."""
    return [w - (1 << 32) if w & 0x80000000 else w for w in wire.text_to_words(text, nwords)]
