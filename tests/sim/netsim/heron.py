"""A simulated Heron unit: the unit kind of avocet.py with the Heron's parameter memory, laid out
in one of its firmware's numberings, its banks of the four preset types, its meter stream of
status modules with valid flags and the radar history, and the faults a test of the program's
start-up reading asks for. Besides: engines switched by command (Hessonite engines moving their
processing meters, hessonite_engine.py; the remote words 2043/2090, heron_remote.py), the unit and
I/O status of its board, routes logged and pushed back, loudness meters measuring and building
their log (unit_gauge.py), the firmware update, system log, reboot, reset and address change
(unit_update.py), and a board or version swap between two connections.

The memory is kept in the program's numbering (heron_map.py) and laid out at the addresses of the
unit's layouts on every read, so a unit of another firmware is only other layout indices.
"""

import asyncio
import os
import time

import heron_map as hm
import heron_remote
import hessonite_engine
import unit_gauge
import unit_update

from . import wire
from .avocet import (CMD_BANK, CMD_BANK_INFO, CMD_METER, CMD_PRESET_HEADER, CMD_READ, CMD_RECALL, CMD_WRITE,
                     AvocetController, AvocetUnit, Bank, Preset, bank_info_reply, preset_header_reply)
from .control import _int

PRESETS_PER_BANK = 32
BANK_TYPES = (0, 1, 2, 3)          # scene, routing, processing, metering
TYPE_NAMES = ("Scene", "Routing", "Processing", "Metering")
# Factory and user banks per unit bank type, unless --banks says otherwise. The scene type's
# sixth factory bank is missing, so its directory reading jumps from step 5 to the user banks.
DEFAULT_BANKS = {0: (5, 1), 1: (1, 1), 2: (2, 1), 3: (1, 2)}

ALGORITHM_IDS = (343, 481, 217, 280)          # engines 1..4: the algorithm type words
DEFAULT_ALGORITHMS = (1, 3, 2, 2)              # Hematite, Hessonite, two loudness meters
BOARD_ID = 2012
SW_VERSION_ID = 2004
SERIAL_ID = 2003
IO_BYPASS_ID = 59
REMOTE_LOCK_ID = 2046
RESET_ID = 2001                    # 1: settings back to defaults at the next start
REBOOT_ID = 2002                   # 1: reboot now
SVN_ID = 2005                      # the unit's build (svn) number
IP_ADDRESS_ID = 595                # the unit's address, first octet most significant
START_SVN = 3999
SYSLOG = "syslog.txt"
CURRENT_PROCESSING_ID = 2043       # the GPI processing state (0..25)
SDI_PROCESSING_ID = 2090           # the SDI control data's processing state (0..12)
ENGINE_BASES = (318, 456, 192, 255)            # engines 1..4: id base of each engine block
ENGINE_WORDS = (138, 138, 63, 63)
ALGORITHM_OFFSET = 25
NAME_OFFSET = 1                    # an engine's preset name: eight text words from its id base + 1
SCENE_NAME_ID = 79                 # the scene's name: eight text words
ROUTING_NAME_ID = 116              # the routing's name
# Engine algorithm types by name, and the types each engine can run.
HERON_ALGORITHMS = {"none": 0, "hematite": 1, "loudness": 2, "hessonite": 3}
HERON_ENGINE_TYPES = {1: (0, 1, 3), 2: (0, 1, 3), 3: (0, 2), 4: (0, 2)}
ENGINE_ROUTE_FIRST = 142          # source of input j of engine n: 142 + 8 n + j
OUTPUT_ROUTE_FIRST = 174          # source of output i: 174 + i
OUTPUTS = 16
ROUTE_IDS = range(ENGINE_ROUTE_FIRST, OUTPUT_ROUTE_FIRST + OUTPUTS)
LABEL_FIRST = 620                 # label k: four text words at 620 + 4 k
IDENTIFIER_FIRST = 612            # the network identifier: eight text words (at most 31 characters)
RESETTING_ID = 2044               # the GPI "Resetting" state
LABELS = 32
# Unit status words a running unit reports: power both on, sync, alert and signal normal, 41.5 °C.
UNIT_STATUS = {2025: 3, 2026: 1, 2027: 1, 2028: 1, 2052: 415}
# The I/O status words of each board: source, nominal rate, sample rate, lock, then the format and
# the four SDI groups' presence, or the eight AES pairs' states.
IO_STATUS = {
    0: {2075: 2, 2076: 3, 2077: 3, 2078: 2, 2081: 66, 2082: 1, 2083: 1, 2084: 0, 2085: 1,
        2086: 0, 2087: 0, 2088: 0},
    1: {2075: 4, 2076: 3, 2077: 48000, 2078: 2, 2081: 1, 2082: 1, 2083: 1, 2084: 0, 2085: 2,
        2086: 1, 2087: 3, 2088: 0},
}

METER_MODULES = (1, 2, 3, 4, 5, 6, 7)         # status modules of the meter stream
ROUTER_MODULE = 3                              # the router's level words, 1..ROUTER_LEVELS
ROUTER_LEVELS = 42
PROC_BLOCKS = ((6, 52), (6, 152), (7, 52), (7, 152))   # (module, first index) of 100-word blocks
PROC_BLOCK_WORDS = 100
HISTORY = 360
HISTORY_INDEX = 46                             # first history word (position 1) of modules 4 and 5
HISTORY_POSITION_INDEX = 44                    # the history's current position
GAUGE_PAUSE, GAUGE_RESET = 41, 42              # a loudness instance's Pause and Reset: its id base + these
MAX_VALUES = wire.HVMSG_MAX_WORDS - 3

FAULT_KINDS = ("mute", "drop", "truncate", "badlen", "type", "id", "bank", "preset", "address", "nozero", "refuse")
REFUSED_RECALL = 1              # the result word of a refused recall unless the fault names another
# Status words of upload command 24 for a meter's log: none, in progress, ready, failed.
LOG_NONE, LOG_BUILDING, LOG_READY, LOG_ERROR = 0, 1, 3, 5
LOG_BUILD_POLLS = 2             # status polls that answer "in progress" before the log is built


def to_word(v):
    return v & 0xFFFFFFFF


def start_values(control_version=40, status_version=40, board=0, sw_version=0x020401, serial=1234567,
                 fill="id"):
    """Program id -> word of a unit fresh from its start: the version words, board and software
    version, engines' algorithms and names, the scene's and routing's names, meters with valid
    flags, the radar histories; other control words
    (and the further status words) hold their own id with fill "id", else 0."""
    values = {}
    if fill == "id":
        for pid in range(1, 812):
            values[pid] = pid
        ctl = hm.STATUS_LAYOUTS[hm.HELM_STATUS][8]
        for pid in range(ctl.first, ctl.last + 1):
            values[pid] = pid
    values[IO_BYPASS_ID] = 0
    for pid, algo in zip(ALGORITHM_IDS, DEFAULT_ALGORITHMS):
        values[pid] = algo
    values[hm.CONTROL_VERSION_ID] = control_version
    values[hm.STATUS_VERSION_ID] = status_version
    values[SERIAL_ID] = serial
    values[SW_VERSION_ID] = sw_version
    values[BOARD_ID] = board
    values[REMOTE_LOCK_ID] = 0
    values.update(UNIT_STATUS)
    values.update(IO_STATUS.get(board, {}))
    status = hm.STATUS_LAYOUTS[hm.HELM_STATUS]
    for m in METER_MODULES:
        values[status[m].first] = 1                     # valid
    fill_levels(values, status[ROUTER_MODULE].first, ROUTER_LEVELS, -200, 5)
    for inst, m in enumerate((4, 5)):
        base = status[m].first
        fill_levels(values, base, 8, -230, 10, inst)
        values[base + HISTORY_POSITION_INDEX] = 0
        for p in range(HISTORY):
            values[base + unit_gauge.history_word(p)] = history_value(inst, p)
    for inst, m in enumerate((6, 7)):
        base = status[m].first
        fill_levels(values, base, 16, -120, 6, inst)
        for i in range(52, 252):
            values[base + i] = (i * 7 + inst) % 50
    for e, base in enumerate(ENGINE_BASES):
        put_text(values, base + NAME_OFFSET, "Engine %d" % (e + 1), 8)
    put_text(values, SCENE_NAME_ID, "Sim scene", 8)
    put_text(values, ROUTING_NAME_ID, "Sim routing", 8)
    return values


def put_text(values, pid, text, nwords):
    """A text into nwords words from program id pid (four characters a word, signed as the unit's)."""
    for i, w in enumerate(wire.text_to_words(text, nwords)):
        values[pid + i] = w - (1 << 32) if w & 0x80000000 else w


def pack_address(text):
    a, b, c, d = (int(x) for x in text.split("."))
    v = (a << 24) | (b << 16) | (c << 8) | d
    return v - (1 << 32) if v & 0x80000000 else v


def address_text(word):
    word &= 0xFFFFFFFF
    return "%d.%d.%d.%d" % (word >> 24, (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF)


def route_name(pid):
    """"output 9" or "E2 input 3" of a routing word (1-based)."""
    if pid >= OUTPUT_ROUTE_FIRST:
        return "output %d" % (pid - OUTPUT_ROUTE_FIRST + 1)
    n, j = divmod(pid - ENGINE_ROUTE_FIRST, 8)
    return "E%d input %d" % (n + 1, j + 1)


def moving_levels(burst):
    """{word: level} of the router's level words 1..ROUTER_LEVELS at one meter burst: each channel
    swings between about -40 dB and -5 dB in tenths, at a pace and phase of its own."""
    return {w: -400 + ((burst * (5 + w % 7) + w * 53) % 350) for w in range(1, ROUTER_LEVELS + 1)}


def fill_levels(values, first, count, top, step, less=0):
    """Level words first + 1 .. first + count of a meter block: top - step * i - less for word i."""
    for i in range(1, count + 1):
        values[first + i] = top - step * i - less


def own_ids(control_last, further):
    """Id -> word for the "id" fill: control ids 1..control_last and the ids of the further status
    module `further` each holding its own id."""
    ids = list(range(1, control_last + 1)) + list(range(further.first, further.last + 1))
    return {pid: pid for pid in ids}


def history_value(instance, position):
    """The radar history the unit starts with: distinct per instance and position."""
    return -(instance + 1) * 1000 - position


def start_banks(counts_given=None, defaults=None, type_names=TYPE_NAMES, algorithms=None):
    """(unit bank type, id, bank number) -> Bank for each unit bank type of `defaults` {type:
    (factory, user)} (the Heron's four unless given); id 0 factory, 1 user. Banks, presets and their
    comments are named by `type_names`; `algorithms` {type: (algorithm, ...)} gives preset n of a
    type the algorithm n modulo their count (the Heron's: type + 1)."""
    counts = dict(DEFAULT_BANKS if defaults is None else defaults)
    counts.update(counts_given or {})
    banks = {}
    for t in sorted(counts):
        factory, user = counts[t]
        for n in range(factory):
            presets = {p: Preset("F%d.%d P%d" % (t, n, p), "Factory %s" % type_names[t], t + 1)
                       for p in range(0, PRESETS_PER_BANK, 3)}
            banks[(t, 0, n)] = Bank("Factory %s %d" % (type_names[t], n + 1), PRESETS_PER_BANK,
                                    ["F%d Group %d" % (n, g + 1) for g in range(3)], presets)
        for n in range(user):
            presets = {0: Preset("User %s" % type_names[t], "Mine", t + 1), 5: Preset("U%d.%d P5" % (t, n))}
            banks[(t, 1, n)] = Bank("User %s %d" % (type_names[t], n + 1), PRESETS_PER_BANK,
                                    ["User A", "User B", "User C"], presets)
    for (t, _, _), bank in banks.items() if algorithms else ():
        kinds = algorithms[t]
        for n, preset in bank.presets.items():
            preset.algorithm = kinds[n % len(kinds)]
    return banks


def parse_banks(text, types=BANK_TYPES):
    """"T:F:U" -> (T, (F, U))."""
    t, f, u = (int(x, 0) for x in text.split(":"))
    if t not in types or not 0 <= f <= 32 or not 0 <= u <= 32:
        raise ValueError("banks T:F:U with T %d..%d and at most 32 of each" % (types[0], types[-1]))
    return t, (f, u)


class Fault:
    """One fault on the requests of a target: what it does and how many more times (None: always)."""

    def __init__(self, target, kind, value=0, times=1, at=None):
        self.target, self.kind, self.value, self.times, self.at = target, kind, value, times, at


def parse_fault(words):
    """TARGET KIND [VALUE] [times=N|always] [at=K] -> Fault.

    TARGET: control:M, status:M (reads whose first word lies in that module of the unit's layout),
    read (any read), history[:I] (reads in the radar history of loudness meter I, 1 or 2), bank-info[:T], header[:T], recall[:T],
    bank[:T] (bank commands 27) (requests of unit bank type T), meter
    (the blocks of the meter stream; badlen only). KIND: mute (no answer; always unless times=),
    drop (the control connection drops instead of answering), refuse [R] (a recall or bank command
    answered with result R, default 1, and not carried out), truncate N (N values / N replies / N words),
    badlen V (the length word: V, or +K / -K of the true one), type|id|bank|preset +K (that field
    of the reply moved by K), address +K (bytes), nozero (the name and comment fields of a bank
    information or preset header reply filled to their end, without a zero byte)."""
    if len(words) < 2:
        raise ValueError("expected TARGET KIND [VALUE] [times=N|always] [at=K]")
    target, kind = words[0], words[1]
    head = target.split(":")[0]
    if head not in ("control", "status", "read", "history", "bank-info", "header", "recall", "bank", "meter"):
        raise ValueError("unknown target %s" % target)
    if ":" in target:
        _int(target.split(":", 1)[1])
    if kind not in FAULT_KINDS:
        raise ValueError("unknown fault %s (known: %s)" % (kind, ", ".join(FAULT_KINDS)))
    if (kind == "refuse") != (head in ("recall", "bank")) and kind not in ("mute", "drop"):
        raise ValueError("a recall or bank command is muted, dropped or refused; refuse is for them only")
    value, times, at = (REFUSED_RECALL if kind == "refuse" else 0), (None if kind == "mute" else 1), None
    for w in words[2:]:
        if w.startswith("times="):
            times = _int(w[6:])
        elif w == "always":
            times = None
        elif w.startswith("at="):
            at = _int(w[3:])
        elif kind == "badlen":
            value = w
        else:
            value = _int(w)
    if times is not None and times < 1:
        raise ValueError("times= counts at least one request")
    if kind == "badlen":
        if value == 0:
            raise ValueError("badlen needs a value")
        if not value.lstrip("+-").isdigit() and not value.startswith("0x"):
            raise ValueError("badlen V, +K or -K")
    return Fault(target, kind, value, times, at)


def target_matches(pattern, target):
    """A fault's target against a request's (e.g. 'status' + ':2'); 'read' is every read."""
    if pattern == target:
        return True
    if pattern == "read":
        return target.split(":")[0] in ("control", "status")
    return ":" not in pattern and target.split(":")[0] == pattern


def apply_length(words, value):
    """The reply with its length word replaced: "+K"/"-K" relative to the true length, else absolute."""
    if value.startswith(("+", "-")):
        length = len(words) + int(value, 0)
    else:
        length = int(value, 0)
    return [words[0], to_word(length)] + words[2:]


FIELD_WORD = {"type": 2, "id": 3, "bank": 4, "preset": 5, "address": 2}
# (first word, words) of the texts of a reply: bank name (17), preset name and comment (18).
TEXT_FIELDS = {CMD_BANK_INFO: (7, 8), CMD_PRESET_HEADER: (7, 24)}
NO_ZERO_WORD = 0x5A5A5A5A      # "ZZZZ"


class HeronUnit(AvocetUnit):
    """The avocet unit with the Heron's memory, banks, meter stream and start-up faults. A unit of
    another family of the kind is this class with its own map (a unit_map.UnitMap or a module of
    the same names), start memory, bank types and meter blocks."""

    map = hm
    family_word = "heron"                  # the prefix of the family's control commands
    meter_modules = METER_MODULES
    proc_blocks = PROC_BLOCKS
    bank_types = BANK_TYPES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    preset_algorithms = None          # {unit bank type: algorithms of its presets in turn}; None: type + 1
    history_modules = (4, 5)               # status modules holding a radar history (program layout)
    valid_last = False                     # a meter module's valid flag: its first word, or its last meter word
    engine_bases = ENGINE_BASES
    route_ids = ROUTE_IDS                  # routing words logged and pushed back when written
    board_id = BOARD_ID                    # the I/O board word and software version word heron-swap sets
    sw_version_id = SW_VERSION_ID
    io_status = IO_STATUS                  # board -> the I/O status words a unit with it reports
    engine_words = ENGINE_WORDS
    algorithms = HERON_ALGORITHMS          # what heron-algorithm takes by name
    engine_types = HERON_ENGINE_TYPES
    hessonite_modules = {1: 6, 2: 7}       # engine -> its processing meter module (program layout)
    # algorithm type -> the model whose meter words an engine running it moves each burst
    engine_meters = {hessonite_engine.HESSONITE: hessonite_engine.HessoniteMeters}
    update_ids = True                      # 2001, 2002, 595, 2005 and the update commands act as on a Heron
    reset_id, reboot_id, ip_id = RESET_ID, REBOOT_ID, IP_ADDRESS_ID   # the system words they act through
    svn_id, serial_id = SVN_ID, SERIAL_ID
    dsp_ids = ()                           # the DSP rows a start sets: two versions, two build numbers
    gauge_engines = (3, 4)                 # the meter engines of loudness instances 0 and 1
    gauge_type = 2                         # the algorithm type of the loudness meter
    gauge_class = unit_gauge.GaugeMeters   # the moving words of a loudness instance
    gauge_bases = ()                       # id bases of the loudness instances whose Pause and Reset act
    route_name = staticmethod(route_name)  # a routing word's name in the log

    def __init__(self, cfg, log, options=None):
        super().__init__(cfg, log, options)
        self.hvwords.clear()            # the test family's table is not the Heron's

        def option(name, default):
            value = getattr(options, name, None)
            return default if value is None else value

        self.option = option
        self.values = self.start_memory(option)
        self.faults = [parse_fault(text.split()) for text in option("fault", [])]
        self.banks = self.fresh_banks(dict(parse_banks(b, self.bank_types) for b in option("banks", [])))
        if self.valid_last:
            for m in self.meter_modules:
                self.values[self.valid_id(m)] = 1
        for m in option("invalid", []):
            self.set_valid(m, 0)
        self.moving = {}                # engine -> hessonite_engine.HessoniteMeters
        self.still = set()              # engines whose processing meters stand still
        self.pinned = {}                # engine -> {meter word: value} held whatever the model moves
        self.moved_at = None            # the meter_counter of the last move
        self.staged = None              # (packed version, build) a stored archive brings at the reboot
        if self.update_ids:
            self.values[self.svn_id] = START_SVN
            self.values[self.ip_id] = pack_address(cfg.address)
        self.gauges = {}                # loudness instance -> unit_gauge.GaugeMeters while it runs
        self.logs = {}                  # loudness instance -> {"state", "polls"} of its log build
        self.log_fault = None           # None, "absent" or "aborted": how the next log builds end

    def start_memory(self, option):
        """Program id -> word of a unit fresh from its start."""
        return start_values(control_version=option("control_version", 40),
                            status_version=option("status_version", 40), board=option("board", 0),
                            sw_version=option("sw_version", 0x020401), serial=option("serial", 1234567),
                            fill=option("heron_fill", "id"))

    def fresh_banks(self, counts=None):
        return start_banks(counts, self.default_banks, self.type_names, self.preset_algorithms)

    def valid_id(self, module):
        """The program id of a meter module's valid flag: its first word, or (valid_last) the
        last word of its meter length in the unit's own layout."""
        if not self.valid_last:
            return self.map.STATUS_LAYOUTS[self.map.HELM_STATUS][module].first
        m = self.map.STATUS_LAYOUTS[self.status_layout][module]
        return self.map.convert(self.map.HOST2HELM, m.first + m.count - 1, *self.layouts(), space="status").id

    # -- layouts ------------------------------------------------------------------

    @property
    def control_layout(self):
        return self.map.control_layout_for(self.values.get(self.map.CONTROL_VERSION_ID, 0))

    @property
    def status_layout(self):
        return self.map.status_layout_for(self.values.get(self.map.STATUS_VERSION_ID, 0))

    def layouts(self):
        return self.control_layout, self.status_layout

    def word_at(self, address):
        """The word the unit holds at a byte address: its memory inside its layouts, else the
        plain address store (hvset)."""
        at = self.map.unit_id_at(address, *self.layouts())
        if at is None:
            return self.hvwords.get(address & 0xFFFFFFFF, 0)
        c = self.map.convert(self.map.HOST2HELM, at[0], *self.layouts(), space=at[1])
        return to_word(self.values.get(c.id, 0))

    def store_at(self, address, value):
        at = self.map.unit_id_at(address, *self.layouts())
        if at is None:
            self.hvwords[address & 0xFFFFFFFF] = to_word(value)
            return None
        c = self.map.convert(self.map.HOST2HELM, at[0], *self.layouts(), space=at[1])
        v = value - (1 << 32) if value & 0x80000000 else value
        self.values[c.id] = v
        return c.id

    def helm_address(self, pid, count=1):
        """The unit's address of program ids pid..pid+count-1, or ValueError when the unit of this
        layout has no such run of words (an id it clamps, or a run across modules)."""
        run = self.map.convert_range(self.map.HELM2HOST, pid, pid + count - 1, *self.layouts())
        first = self.map.convert(self.map.HELM2HOST, pid, *self.layouts())
        last = self.map.convert(self.map.HELM2HOST, pid + count - 1, *self.layouts())
        if run is None or first.clamped or last.clamped:
            raise ValueError("ids %d..%d are not one run of this unit's layout" % (pid, pid + count - 1))
        return self.map.unit_address(run[0], *self.layouts(), space=run[3])

    def target_of_address(self, address):
        at = self.map.unit_id_at(address, *self.layouts())
        if at is None:
            return "outside"
        layout = self.control_layout if at[1] == "control" else self.status_layout
        return "%s:%d" % (at[1], self.map.find_module(self.map.modules_of(at[1], layout), at[0]))

    # -- faults -------------------------------------------------------------------

    def take_faults(self, target):
        """The faults that act on this request; each counts one use."""
        out = []
        for f in list(self.faults):
            if not target_matches(f.target, target):
                continue
            out.append(f)
            if f.times is not None:
                f.times -= 1
                if f.times <= 0:
                    self.faults.remove(f)
        return out

    def faulted(self, conn, target, faults):
        """True when a fault takes the request (no answer at all)."""
        for f in faults:
            if f.kind == "mute":
                self.ev(conn.name, "heron-fault %s mute" % target)
                return True
            if f.kind == "drop":
                self.ev(conn.name, "heron-fault %s drop" % target)
                conn.drop()
                return True
        return False

    def alter(self, words, faults, index=0):
        """A reply as the faults change it (index: which reply of the request it is)."""
        for f in faults:
            if f.at is not None and f.at != index:
                continue
            if f.kind == "truncate" and words[0] != CMD_PRESET_HEADER:
                keep = f.value + (3 if words[0] in (CMD_READ, CMD_METER) else 0)
                words = words[:max(2, keep)]
                words[1] = len(words)
            elif f.kind == "nozero" and words[0] in TEXT_FIELDS:
                words = list(words)
                first, count = TEXT_FIELDS[words[0]]
                for i in range(first, min(first + count, len(words))):
                    words[i] = NO_ZERO_WORD
            elif f.kind in FIELD_WORD and len(words) > FIELD_WORD[f.kind]:
                words = list(words)
                words[FIELD_WORD[f.kind]] = to_word(words[FIELD_WORD[f.kind]] + f.value)
        for f in faults:
            if f.kind == "badlen" and (f.at is None or f.at == index):
                words = apply_length(words, f.value)
        return words

    def send_reply(self, conn, words):
        # A length word that disagrees with the words goes out as it is: one frame.
        if len(words) >= 2 and words[1] != len(words):
            if conn.held is not None:
                conn.held.append(lambda: self.send_reply(conn, words))
                return
            conn.send_words(words)
            return
        super().send_reply(conn, words)

    # -- HvMsg control --------------------------------------------------------------

    def own_hvmsg(self, conn, cmd, args):
        if cmd == CMD_READ and len(args) >= 2:
            self.heron_read(conn, args[0], args[1])
        elif cmd == CMD_WRITE and len(args) >= 1:
            self.heron_write(conn, args[0], args[1:])
        elif cmd == CMD_BANK_INFO and len(args) >= 3:
            self.heron_bank_info(conn, *args[:3])
        elif cmd == CMD_PRESET_HEADER and len(args) >= 5:
            self.heron_headers(conn, *args[:5])
        elif cmd == CMD_RECALL and len(args) >= 5:
            return self.heron_recall(conn, args[:5])
        elif cmd == CMD_BANK and len(args) >= 4:
            return self.heron_bank_command(conn, args[:4])
        else:
            return False
        return True

    def history_target(self, address):
        """"history:I" for an address in loudness meter I's radar history, else None."""
        at = self.map.unit_id_at(address, *self.layouts())
        if at is None or at[1] != "status" or not self.history_modules:
            return None
        pid = self.map.convert(self.map.HOST2HELM, at[0], *self.layouts(), space="status").id
        for instance in range(len(self.history_modules)):
            if self.history_id(instance, 1) <= pid <= self.history_id(instance, 0):
                return "history:%d" % (instance + 1)
        return None

    def heron_read(self, conn, address, count):
        target = self.target_of_address(address)
        if target == "outside":
            self.ev(conn.name, "outside read 0x%x+%d" % (address, count))
        faults = self.take_faults(target)
        history = self.history_target(address)
        if history is not None:
            history_faults = self.take_faults(history)
            if history_faults and self.faulted(conn, history, history_faults):
                return
            faults += history_faults
        if self.faulted(conn, target, faults):
            return
        count = min(count, MAX_VALUES)

        def build():
            values = [self.word_at((address + 4 * i) & 0xFFFFFFFF) for i in range(count)]
            return self.alter([CMD_READ, count + 3, address] + values, faults)

        self.respond(conn, CMD_READ, build)

    def heron_write(self, conn, address, values):
        first = None
        for i, v in enumerate(values):
            pid = self.store_at((address + 4 * i) & 0xFFFFFFFF, v)
            first = pid if first is None else first
        if first is None:
            self.ev(conn.name, "outside write 0x%x+%d" % (address, len(values)))
        else:
            self.ev(conn.name, "heron-write %d+%d" % (first, len(values)))
            self.log_engine_write(conn, first, values)
            self.route_written(conn, first, len(values))
            self.system_written(conn, first, len(values))
        if self.echo_writes:
            self.respond(conn, CMD_WRITE, lambda: [CMD_READ, len(values) + 3, address] + list(values))

    def heron_bank_info(self, conn, ptype, pid, number):
        target = "bank-info:%d" % ptype
        faults = self.take_faults(target)
        bank = self.banks.get((ptype, pid, number))
        self.ev(conn.name, "bank-info %d %d %d%s" % (ptype, pid, number, "" if bank else " none"))
        if self.faulted(conn, target, faults):
            return
        self.respond(conn, CMD_BANK_INFO, lambda: self.alter(bank_info_reply(ptype, pid, number, bank), faults))

    def heron_headers(self, conn, ptype, pid, number, first, count):
        target = "header:%d" % ptype
        faults = self.take_faults(target)
        bank = self.banks.get((ptype, pid, number))
        if bank is None:
            self.ev(conn.name, "preset-header %d %d %d none" % (ptype, pid, number))
            return
        last = min(first + min(count, 100), bank.count)
        self.ev(conn.name, "preset-header %d %d %d %d..%d" % (ptype, pid, number, first, last - 1))
        if self.faulted(conn, target, faults):
            return
        numbers = list(range(first, last))
        for f in faults:
            if f.kind == "truncate":
                numbers = numbers[:f.value]
        for i, n in enumerate(numbers):
            self.respond(conn, CMD_PRESET_HEADER,
                         lambda i=i, n=n: self.alter(preset_header_reply(ptype, pid, number, n, bank.presets.get(n)),
                                                     faults, i))

    def heron_recall(self, conn, args):
        """A recall a fault takes: unanswered, a dropped connection, or refused with the fault's
        result. False when no fault acts on it (the common preset command answers it)."""
        return self.refusable(conn, CMD_RECALL, "recall", "recall", args)

    def heron_bank_command(self, conn, args):
        """A bank command a fault takes, as a recall; False when no fault acts on it."""
        return self.refusable(conn, CMD_BANK, "bank", "bank-command", args)

    def refusable(self, conn, cmd, head, label, args):
        """A command of unit bank type args[0] that the faults of target head[:T] take: unanswered,
        a dropped connection, or refused with the fault's result (nothing carried out)."""
        target = "%s:%d" % (head, args[0])
        faults = self.take_faults(target)
        if not faults:
            return False
        words = " ".join(str(a) for a in args)
        if self.faulted(conn, target, faults):
            self.ev(conn.name, "unanswered %s %s" % (label, words))
            return True
        result = faults[-1].value & 0xFFFFFFFF
        self.ev(conn.name, "refused %s %s result=%d" % (label, words, result))
        self.respond(conn, cmd, lambda: [cmd, len(args) + 3] + list(args) + [result])
        return True

    def history_id(self, instance, position):
        """The program status id holding a loudness instance's radar point at a position."""
        first = self.map.STATUS_LAYOUTS[self.map.HELM_STATUS][self.history_modules[instance]].first
        return first + unit_gauge.history_word(position)

    def gauge_first(self, instance):
        return self.map.STATUS_LAYOUTS[self.map.HELM_STATUS][self.history_modules[instance]].first

    def gauge_command(self, instance, words):
        """run, stop, jump N, reset of loudness instance 0 or 1 (meter engine M1 or M2)."""
        if instance not in (0, 1) or not self.history_modules:
            raise ValueError("meters 1 and 2")
        word = words[0] if words else ""
        meters = self.gauges.get(instance)
        if word == "run":
            self.gauge_meters(instance).running = True
            return None
        if meters is None:
            raise ValueError("meter %d never ran (heron-gauge %d run)" % (instance + 1, instance + 1))
        if word == "stop":
            meters.running = False
        elif word == "jump" and len(words) == 2 and 0 < _int(words[1]) < unit_gauge.POSITIONS:
            self.store_points(instance, meters.advance(_int(words[1])))
            self.store_gauge_words(instance, meters)
        elif word == "reset":
            meters.reset(time.monotonic())
            for p in range(unit_gauge.POSITIONS):
                self.values[self.history_id(instance, p)] = unit_gauge.CLEARED
            self.store_gauge_words(instance, meters)
        else:
            raise ValueError("run, stop, jump N (1..359) or reset")
        return "position=%d" % meters.position

    def radar_jump(self, args):
        """radar-jump N [M]: loudness meter M's radar (default 1) moves N positions at once, a stopped
        meter too; the words of the meter stream and the history follow."""
        if len(args) not in (1, 2):
            raise ValueError("expected N [M]")
        steps, meter = _int(args[0]), _int(args[1]) if len(args) == 2 else 1
        if meter not in (1, 2) or not 0 < steps < unit_gauge.POSITIONS:
            raise ValueError("N 1..359, M 1 or 2")
        self.gauge_meters(meter - 1, running=False)
        return self.gauge_command(meter - 1, ["jump", str(steps)])

    def gauge_written(self, conn, ids):
        """A meter engine's Pause (base + 41) written: the meter stands still at 1 and measures at 0;
        its Reset (base + 42) written not 0: the meter starts again (reset counter 33 one up, the
        history cleared) and the unit sets Reset back to 0 and pushes it."""
        for instance, base in enumerate(self.gauge_bases):
            pause, reset = base + GAUGE_PAUSE, base + GAUGE_RESET
            if pause in ids:
                running = not self.values.get(pause, 0)
                self.gauge_meters(instance, running).running = running
                self.ev(conn.name, "gauge M%d %s" % (instance + 1, "measuring" if running else "paused"))
            if reset in ids and self.values.get(reset, 0):
                self.gauge_meters(instance, running=False)
                answer = self.gauge_command(instance, ["reset"])
                self.heron_set(reset, [0])
                self.ev(conn.name, "gauge M%d reset %s counter=%d" % (
                    instance + 1, answer, self.gauges[instance].resets))

    def gauge_meters(self, instance, running=True):
        """A loudness instance's meters, made from its present words the first time (then running or
        standing still as asked)."""
        meters = self.gauges.get(instance)
        if meters is None:
            first = self.gauge_first(instance)
            meters = self.gauges[instance] = self.gauge_class(
                instance, time.monotonic(), position=self.values.get(first + unit_gauge.POSITION_WORD, 0),
                resets=self.values.get(first + unit_gauge.RESET_COUNTER_WORD, 0))
            # The ten newest points as the history holds them, so the window and a read agree.
            meters.newest = [self.values.get(self.history_id(instance, (meters.position - d) % unit_gauge.POSITIONS), 0)
                             for d in range(unit_gauge.NEWEST)]
            meters.running = running
        return meters

    def store_gauge_words(self, instance, meters):
        first = self.gauge_first(instance)
        for word, v in meters.words(time.monotonic()).items():
            self.values[first + word] = v

    def store_points(self, instance, points):
        for position, v in points.items():
            self.values[self.history_id(instance, position)] = v

    def move_gauges(self):
        """Each running loudness instance whose engine runs the loudness meter: a step of its
        radar and its words for this burst."""
        for instance, meters in list(self.gauges.items()):
            if not meters.running or self.algorithm_of(self.gauge_engines[instance]) != self.gauge_type:
                continue
            self.store_points(instance, meters.advance(1))
            self.store_gauge_words(instance, meters)

    # -- the loudness log ------------------------------------------------------------

    def log_name(self, instance):
        return "LOG_METER_%d.bin" % instance

    def log_command(self, conn, cmd, args):
        """Upload-service commands 23 (build the log), 24 (its status) and 26 (clean up, mode 0
        after the transfer, 1 abort) of a meter index: the reply words, or None for another
        command."""
        if cmd not in (23, 24, 26):
            return None
        instance = args[0] if args else 0
        status = self.rule_status(conn.svc, cmd, 0)
        if instance not in (0, 1):
            self.ev("hvupload", "gauge-log %d meter %d refused" % (cmd, instance))
            return [cmd, 5, 1 if status == 0 else status, instance, 0]
        path = os.path.join(self.files_root(), self.log_name(instance))
        log = self.logs.get(instance)
        if cmd == 23:
            if self.algorithm_of(self.gauge_engines[instance]) != self.gauge_type:
                self.ev("hvupload", "gauge-log start M%d refused: no loudness meter" % (instance + 1))
                return [cmd, 5, 2, instance, 0]
            self.logs[instance] = {"state": "building", "polls": LOG_BUILD_POLLS, "fault": self.log_fault}
            self.ev("hvupload", "gauge-log start M%d" % (instance + 1))
            return [cmd, 5, status, instance, 0]
        if cmd == 24:
            if log is None:
                word = LOG_NONE
            elif log["state"] == "building" and log["polls"] > 0:
                log["polls"] -= 1
                word = LOG_BUILDING
            elif log["state"] == "building":
                log["state"] = "aborted" if log["fault"] == "aborted" else "ready"
                if log["state"] == "ready" and log["fault"] != "absent":
                    meters = self.gauges.get(instance) or self.gauge_class(instance, time.monotonic())
                    data = meters.log_bytes(self.values.get(self.sw_version_id, 0))
                    with open(path, "wb") as f:
                        f.write(data)
                    self.ev("hvupload", "gauge-log file %s size=%d" % (self.log_name(instance), len(data)))
                word = LOG_READY if log["state"] == "ready" else LOG_ERROR
            else:
                word = LOG_READY if log["state"] == "ready" else LOG_ERROR
            self.ev("hvupload", "gauge-log status M%d %d" % (instance + 1, word))
            return [cmd, 5, status, instance, word]
        mode = args[1] if len(args) > 1 else 0
        self.logs.pop(instance, None)
        removed = os.path.exists(path)
        if removed:
            os.remove(path)
        self.ev("hvupload", "gauge-log cleanup M%d mode=%d%s" % (instance + 1, mode, " removed" if removed else ""))
        return [cmd, 5, status, instance, 0]

    def handle_hvupload(self, conn, words):
        reply = self.log_command(conn, words[0], words[2:]) if self.history_modules else None
        if reply is None and self.update_ids:
            reply = self.update_command(conn, words[0], words[2:], self.rule_status(conn.svc, words[0], 0))
        if reply is None:
            return super().handle_hvupload(conn, words)
        r = self.rules.get((conn.svc, words[0]))
        if r is not None and r.alt:
            reply = [99, 3, words[0]]
        elif r is not None and r.short:
            reply = [words[0], 2, reply[2]]
        self.respond(conn, words[0], lambda: reply)
        return None

    def engine_of(self, pid):
        """(engine 1.., its id base) of a program id inside an engine block, or None."""
        for e, (base, words) in enumerate(zip(self.engine_bases, self.engine_words), 1):
            if base <= pid < base + words:
                return e, base
        return None

    def log_engine_write(self, conn, first, values):
        """`engine-write E<n> type=T OFFSET=V ...` for the words of one write that land in an
        engine block, by offset from the engine's id base."""
        engine = self.engine_of(first)
        if engine is None:
            return
        e, base = engine
        words = " ".join("%d=%d" % (first + i - base, self.values.get(first + i, 0))
                         for i in range(len(values)) if self.engine_of(first + i) == engine)
        self.ev(conn.name, "engine-write E%d type=%d %s" % (e, self.values.get(base + ALGORITHM_OFFSET, 0), words))

    def system_written(self, conn, first, count):
        """A write of 1 to 2002 reboots the unit (after 200 ms, for the reboot time); 2001 = 1 is
        kept until the next start, which then brings the settings back to their defaults."""
        if not self.update_ids:
            return
        ids = range(first, first + count)
        if self.reset_id in ids and self.values.get(self.reset_id, 0):
            self.ev(conn.name, "defaults at the next start")
            self.syslog("settings reset requested")
        if self.reboot_id in ids and self.values.get(self.reboot_id, 0):
            self.ev(conn.name, "reboot requested")
            self.syslog("reboot requested")
            # Not tied to the connection: the program may close it at once.
            asyncio.get_running_loop().call_later(0.2, self.reboot, self.cfg.reboot_ms)

    # -- start-up, update, system log ---------------------------------------------

    def syslog(self, text):
        """A line of the unit's system log, syslog.txt in its file-transfer folder."""
        with open(os.path.join(self.files_root(), SYSLOG), "a", encoding="latin-1") as f:
            f.write(unit_update.syslog_line(time.strftime("%Y-%m-%d %H:%M:%S"), text))

    async def start(self):
        if self.update_ids:
            self.restart_settings()
        await super().start()
        if self.update_ids:
            major, minor, patch = unit_update.unpack_version(self.values.get(self.sw_version_id, 0))
            self.syslog("%s started at %s, software %d.%d.%d (svn %d)" % (
                self.cfg.name, self.cfg.address, major, minor, patch, self.values.get(self.svn_id, 0)))

    def restart_settings(self):
        """What a start takes over: a staged firmware, the defaults asked for by 2001, a new
        address in 595; 2001 and 2002 read 0 afterwards."""
        if self.staged is not None:
            self.values[self.sw_version_id], self.values[self.svn_id] = self.staged
            self.ev("dev", "firmware 0x%06x svn %d" % self.staged)
            self.staged = None
        if self.values.get(self.reset_id, 0):
            keep = {pid: self.values.get(pid, 0) for pid in (self.map.CONTROL_VERSION_ID, self.map.STATUS_VERSION_ID,
                                                               self.board_id, self.sw_version_id, self.svn_id,
                                                               self.ip_id, self.serial_id)}
            self.values = self.start_memory(self.option)
            self.values.update(keep)
            self.ev("dev", "defaults")
        self.values[self.reset_id] = 0
        self.values[self.reboot_id] = 0
        if self.dsp_ids:
            # The DSP rows (two versions, then their two build numbers) run the unit's software.
            version, build = self.values.get(self.sw_version_id, 0), self.values.get(self.svn_id, 0)
            self.values.update(zip(self.dsp_ids, (version, version, build, build)))
        address = address_text(self.values.get(self.ip_id, 0))
        if address != self.cfg.address:
            self.move_to(address)

    def move_to(self, address):
        """The unit comes up at another address: only a loopback one, or any inside a network
        namespace of the test's own; anything else is refused and the old address kept."""
        import ipaddress
        import net_device
        try:
            ok = ipaddress.IPv4Address(address).is_loopback or net_device.in_own_network_namespace()
        except ValueError:
            ok = False
        if not ok:
            self.ev("dev", "address %s refused" % address)
            self.values[self.ip_id] = pack_address(self.cfg.address)
            return
        self.ev("dev", "address %s -> %s" % (self.cfg.address, address))
        self.cfg.address = address
        if self.ftp is not None:
            from netsim.ftp import FtpService
            old = self.ftp
            old.stop()
            self.ftp = FtpService(address, old.port, old.root, *old.login)
            self.ftp.take_faults(old)

    def update_command(self, conn, cmd, args, status):
        """Upload-service commands 4 (store), 6 (abort) and 7 (information) of the unit: the reply
        words, or None for another command."""
        if cmd == 7:
            return [7, unit_update.INFO_WORDS, status] + unit_update.info_words(
                self.values.get(self.sw_version_id, 0), self.values.get(self.svn_id, 0),
                self.option("upload_info", None))
        if cmd == 6:
            self.staged = None
            return None
        if cmd != 4 or len(args) < 17:
            return None
        name, size = wire.words_to_text(args[:16]), args[16]
        if status != unit_update.STORE_OK:
            self.ev("hvupload", "store %s size=%d result=%d" % (name, size, status))
            return [4, 3, status]
        path = os.path.join(self.files_root(), os.path.basename(name))
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            data = None
        if data is None or len(data) != size:
            result = unit_update.STORE_SIZE
        else:
            staged = unit_update.staged_firmware(data)
            result = unit_update.STORE_TYPE if staged is None else unit_update.STORE_OK
            if staged is not None:
                self.staged = staged
                self.syslog("firmware %s stored" % name)
        self.ev("hvupload", "store %s size=%d result=%d" % (name, size, result))
        return [4, 3, result]

    def route_written(self, conn, first, count):
        """Route words among a write: each logged (`route output 9 = 25`, `route E1 input 3 = 2`,
        with ` locked` while the remote lock 2046 is set) and the written routes pushed back to
        every control connection as one read reply."""
        ids = [pid for pid in range(first, first + count) if pid in self.route_ids]
        if not ids:
            return
        locked = " locked" if self.values.get(REMOTE_LOCK_ID, 0) else ""
        for pid in ids:
            self.ev(conn.name, "route %s = %d%s" % (self.route_name(pid), self.values.get(pid, 0), locked))
        self.heron_set(ids[0], [self.values.get(pid, 0) for pid in range(ids[0], ids[-1] + 1)])

    def set_route(self, words):
        """`output I V` or `E<n> J V` (1-based): the route stored and pushed; its program id."""
        if len(words) != 3 and not (len(words) == 2 and words[0] == "output"):
            raise ValueError("expected output I V or E<n> J V")
        if words[0] == "output" and len(words) == 3:
            i, v = _int(words[1]), _int(words[2])
            if not 1 <= i <= OUTPUTS:
                raise ValueError("outputs 1..%d" % OUTPUTS)
            pid = OUTPUT_ROUTE_FIRST + i - 1
        elif words[0][:1] in ("E", "e") and words[0][1:].isdigit():
            n, j, v = int(words[0][1:]), _int(words[1]), _int(words[2])
            if not 1 <= n <= 4 or not 1 <= j <= 8:
                raise ValueError("engines E1..E4, inputs 1..8")
            pid = ENGINE_ROUTE_FIRST + 8 * (n - 1) + j - 1
        else:
            raise ValueError("expected output I V or E<n> J V")
        self.heron_set(pid, [v])
        return pid

    def set_label(self, k, text):
        """Channel label k (0..31) stored as four text words and pushed; its first program id."""
        if not 0 <= k < LABELS:
            raise ValueError("labels 0..%d" % (LABELS - 1))
        words = [w - (1 << 32) if w & 0x80000000 else w for w in wire.text_to_words(text, 4)]
        self.heron_set(LABEL_FIRST + 4 * k, words)
        return LABEL_FIRST + 4 * k

    def set_identifier(self, text):
        """The unit's network identifier (the instance name the program shows) stored as eight
        text words at 612 and pushed; the address it lies at."""
        words = [w - (1 << 32) if w & 0x80000000 else w for w in wire.text_to_words(text[:31], 8)]
        return self.heron_set(IDENTIFIER_FIRST, words)

    def set_gpi(self, words):
        """LOCK [RESETTING]: the GPI lock 2046 and the "Resetting" state 2044, each pushed."""
        if len(words) not in (1, 2):
            raise ValueError("expected LOCK [RESETTING]")
        self.heron_set(REMOTE_LOCK_ID, [_int(words[0])])
        if len(words) == 2:
            self.heron_set(RESETTING_ID, [_int(words[1])])

    def swap(self, words):
        """KEY=V... with keys board (sdi, aes or a number), sw, control, status: the unit's board,
        software version and layout version words change (a new board's I/O status words with
        it) and every control connection drops, so the next connection reads them afresh."""
        changes = {}
        for w in words:
            key, sep, value = w.partition("=")
            if not sep or key not in ("board", "sw", "control", "status"):
                raise ValueError("expected board=sdi|aes|N sw=V control=V status=V")
            if key == "board":
                changes[self.board_id] = {"sdi": 0, "aes": 1}.get(value) if value in ("sdi", "aes") else _int(value)
            else:
                changes[{"sw": self.sw_version_id, "control": self.map.CONTROL_VERSION_ID,
                         "status": self.map.STATUS_VERSION_ID}[key]] = _int(value)
        if not changes:
            raise ValueError("nothing to change")
        self.values.update(changes)
        if self.board_id in changes:
            self.values.update(self.io_status.get(changes[self.board_id], {}))
        dropped = self.conns(wire.SVC_HVMSG)
        for c in dropped:
            c.drop()
        self.ev("hvmsg", "swap %s dropped=%d" % (" ".join(words), len(dropped)))
        return "dropped=%d" % len(dropped)

    def algorithm_of(self, engine):
        return self.values.get(self.engine_bases[engine - 1] + ALGORITHM_OFFSET, 0)

    def switch_algorithm(self, engine, text):
        """The engine runs another algorithm: its type word is stored and pushed; an engine switched
        to Hessonite takes its start settings, pushed as one read reply. Answers what was pushed."""
        if engine not in self.engine_types:
            raise ValueError("engines are 1..%d" % len(self.engine_types))
        algo = self.algorithms.get(text.lower())
        if algo is None:
            algo = _int(text)
        if algo not in self.engine_types[engine]:
            raise ValueError("engine %d runs %s" % (engine, ", ".join(
                "%s (%d)" % (n, v) for n, v in sorted(self.algorithms.items(), key=lambda kv: kv[1])
                if v in self.engine_types[engine])))
        base = self.engine_bases[engine - 1]
        pushed = ["type 0x%x" % self.heron_set(base + ALGORITHM_OFFSET, [algo])]
        self.moving.pop(engine, None)
        if algo == hessonite_engine.HESSONITE and engine in self.hessonite_modules:
            start = hessonite_engine.START
            offsets = sorted(start)
            values = [start[o] for o in offsets]
            try:
                pushed.append("settings 0x%x" % self.heron_set(base + offsets[0], values))
            except ValueError:
                # A unit of the older control layout has no room for the whole block: stored only.
                for o in offsets:
                    self.values[base + o] = start[o]
                pushed.append("settings stored")
        return " ".join(pushed)

    def move_engines(self):
        """Moves the processing meter words of every engine running Hessonite by one burst (once
        per burst, however many subscribers)."""
        if self.moved_at == self.meter_counter:
            return
        self.moved_at = self.meter_counter
        self.move_gauges()
        if self.option("moving_levels", False):
            first = self.map.STATUS_LAYOUTS[self.map.HELM_STATUS][ROUTER_MODULE].first
            for word, v in moving_levels(self.meter_counter).items():
                self.values[first + word] = v
        status = self.map.STATUS_LAYOUTS[self.map.HELM_STATUS]
        for engine, module in self.hessonite_modules.items():
            base = self.engine_bases[engine - 1]
            first = status[module].first
            model = self.engine_meters.get(self.algorithm_of(engine))
            if model is None or (engine in self.moving and not isinstance(self.moving[engine], model)):
                self.moving.pop(engine, None)
            if model is not None and engine not in self.still:
                meters = self.moving.get(engine)
                if meters is None:
                    meters = self.moving[engine] = model(engine, time.monotonic())
                profile = getattr(model, "PROFILE_AB", hessonite_engine.PROFILE_AB)
                words = meters.step(time.monotonic(), self.values.get(CURRENT_PROCESSING_ID, 0),
                                    self.values.get(base + profile, 0))
                for index, v in words.items():
                    self.values[first + index] = v
            for index, v in self.pinned.get(engine, {}).items():
                self.values[first + index] = v

    def pin_meters(self, engine, words):
        """`K=V...` holds processing meter words of engine 1 or 2 at these values (stored at once,
        and again after every burst's move); `free` lets them all move again."""
        if engine not in self.hessonite_modules:
            raise ValueError("engines %s" % ", ".join(map(str, sorted(self.hessonite_modules))))
        if words == ["free"]:
            self.pinned.pop(engine, None)
            return None
        module = self.map.STATUS_LAYOUTS[self.map.HELM_STATUS][self.hessonite_modules[engine]]
        pins = {}
        for w in words:
            key, sep, value = w.partition("=")
            if not sep or not 1 <= _int(key) < module.count - 1:
                raise ValueError("expected K=V... with K 1..%d, or free" % (module.count - 2))
            pins[_int(key)] = _int(value)
        if not pins:
            raise ValueError("expected K=V... or free")
        self.pinned.setdefault(engine, {}).update(pins)
        for index, v in pins.items():
            self.values[module.first + index] = v
        return None

    def remote_flags(self):
        """"E1=flags E2=flags": what words 2043, 2090 and 2012 take over on engines 1 and 2."""
        current, sdi = self.values.get(CURRENT_PROCESSING_ID, 0), self.values.get(SDI_PROCESSING_ID, 0)
        board = self.values.get(BOARD_ID, 0)
        return " ".join("E%d=%s" % (e, heron_remote.flags_text(heron_remote.overrides(current, sdi, board, e)))
                        for e in (1, 2))

    # -- pushes ---------------------------------------------------------------------

    def heron_set(self, pid, values, push=True):
        """Stores program ids pid.. and, with push, sends them to every control connection as an
        unasked read reply at the unit's address."""
        address = self.helm_address(pid, len(values))
        for i, v in enumerate(values):
            self.values[pid + i] = v
        if push:
            words = [CMD_READ, len(values) + 3, address] + [to_word(v) for v in values]
            for c in self.conns(wire.SVC_HVMSG):
                self.send_reply(c, words)
        return address

    def set_valid(self, module, flag):
        modules = self.meter_modules if module in ("all", None) else (int(module),)
        for m in modules:
            if m not in self.meter_modules:
                raise ValueError("meter modules are %d..%d" % (self.meter_modules[0], self.meter_modules[-1]))
            self.values[self.valid_id(m)] = flag

    # -- meters ---------------------------------------------------------------------

    def meter_blocks(self):
        """(unit id, count) of each block of one burst, in the unit's layout: each meter module's
        items from its valid flag, then the processing instances' blocks of 100."""
        modules = self.map.STATUS_LAYOUTS[self.status_layout]
        blocks = [(modules[m].first, modules[m].count) for m in self.meter_modules]
        for m, index in self.proc_blocks:
            if index + PROC_BLOCK_WORDS <= modules[m].last - modules[m].first + 1:
                blocks.append((modules[m].first + index, PROC_BLOCK_WORDS))
        return blocks

    def meter_burst(self, svc):
        if svc != wire.SVC_HVMETER:
            return super().meter_burst(svc)
        if not self.meters_on:
            return []
        self.move_engines()
        if self.hvmeter_words is not None:
            return [wire.hvmsg_frame(svc, [CMD_METER, len(self.hvmeter_words) + 3, self.meter_address]
                                     + [to_word(v) for v in self.hvmeter_words])]
        out = []
        for unit_id, count in self.meter_blocks():
            address = self.map.unit_address(unit_id, *self.layouts(), space="status")
            values = [self.word_at(address + 4 * i) for i in range(count)]
            words = [CMD_METER, count + 3, address] + values
            words = self.alter(words, self.take_faults("meter"))
            out.append(wire.hvmsg_frame(svc, words))
        return out


HERON_HELP = """
  heron-set ID V...         store program ids ID.. and push them as an unasked read reply
  heron-put ID V...         store only
  heron-get ID              OK value of program id ID
  heron-valid M|all 0|1     valid flag of meter module M (1..7)
  heron-history I P V...    radar history of loudness meter instance I (0, 1) from position P
  heron-banks T F U         unit bank type T gets F factory and U user banks (fresh presets)
  heron-fault TARGET KIND [VALUE] [times=N|always] [at=K] | heron-fault-clear (recall[:T] mute|drop|refuse [R])
  heron-layout              OK control=C status=S (the unit's layout indices)
  heron-algorithm E A       engine E (1..4) runs algorithm A (a number or none, hematite, loudness,
                            hessonite; Plover: none, cobalt, kyanite, egret or loudness): the type word
                            pushed; Hessonite's start settings pushed
  heron-move E on|off       engine E's Hessonite meters move each burst / stand still
  heron-meter E K=V...|free processing meter words K of engine E (1, 2) held at V / all moving again
  heron-remote [sdi] V      word 2043 (with sdi: 2090) set and pushed; OK E1=flags E2=flags
  heron-route output I V | heron-route E<n> J V   a route (1-based output or engine input) stored and pushed
  heron-label K TEXT        channel label K (0..31, at 620 + 4K) stored and pushed
  heron-swap KEY=V...       board=sdi|aes|N sw=V control=V status=V stored, control connections dropped
  heron-board sdi|aes|N     the same for the board alone
  heron-name TEXT           the network identifier (612..619) stored and pushed (Heron, Plover)
  heron-gpi LOCK [RESETTING]  the GPI lock 2046 (and the "Resetting" state 2044) stored and pushed
  heron-gauge M run|stop|jump N|reset   loudness meter M (1, 2) measures, its radar moving a step a burst;
                            stopped it stands still, a jump or reset still acts
  heron-log-fault absent|aborted|off    the next log builds end without a file / with an error
  plover-... ibis-...       the same commands for a Plover or an Ibis unit
  osprey-...                the same commands for an Osprey unit
  osprey-status KEY=V...    activity (2032), scene, processing, gpi, sdi (2080), power, lock (2068), bypass (39), ...,
                            or an id 38..57, 2023..2089; osprey-remote [sdi] V (2043 / 2080): OK E1=flags E2=flags
  osprey-config board=B sw=V  board and software word pushed while it runs (the connections kept)
  osprey-level input|output CH V | E1|E2 input|output J V | free   a meter level held
  osprey-text scene|routing|E1|E2 name|comment TEXT   an edit buffer's text stored and pushed
  plover-status KEY=V...    power, warning, lock, bypass, master, sync, alert, signal, ident (2023) stored and pushed
  plover-recall T ID BANK N [E]  the unit recalls a preset itself: its edit blocks stored and pushed
  plover-preset T ID BANK N | plover-bank T ID BANK   OK used name=... | empty / OK name=... groups=A|B used=N,...
  ibis-rate 48|96           the Ibis's sample rate: its clock words (155, 157, 10085, 10086) pushed;
                            at 96 a scene recall answers status 3
  ibis-name scene|1|2|3 TEXT  the scene or an engine name (eight words) stored and pushed
  kestrel-rate 48|96        the Kestrel's rate: its clock words (192, 10085, 10086; 194 on the AES board) pushed;
                            at 96 a Studio recall answers status 3 and the formats that do not fit
  kestrel-studio A B C      the speaker-set formats (0..6) every Studio preset holds
  kestrel-status KEY=V...   running, net, remote, sync, lock, bypass (191), temperature, I/O states
                            (aes1..8, tos, madi, format, group1..4, io0..9), channels, available: pushed
  kestrel-madi off|on [CH [AVAIL]]  the MADI card (10105..10107) stored and pushed
  kestrel-cal step MS | fail C...|none | invert C...|none | hold level|sub|next|abort|apply...|off
                            the calibration interface's step time, failing and inverted channels,
                            requests left uncleared
  kestrel-radar-jump N [M]  loudness meter M's radar takes N steps at once (as plover-radar-jump)
  kestrel-meter KEY=V...|free|stop|run  output status words (meter module 4: level, time, dose,
                            exposure, flag, mic, mic-status or 1..17) held / moving again / still"""


FAMILY_WORDS = ("heron", "plover", "ibis")
FAMILY_WORDS += ("kestrel", "osprey")


class HeronController(AvocetController):
    help_text = AvocetController.help_text + HERON_HELP

    def apply(self, d, cmd, args):
        word, _, rest = cmd.partition("-")
        if word not in FAMILY_WORDS or not rest:
            return super().apply(d, cmd, args)
        if not isinstance(d, HeronUnit) or d.family_word != word:
            raise ValueError("not a %s unit" % word.capitalize())
        return self.apply_unit(d, "heron-" + rest, args)

    def apply_unit(self, d, cmd, args):
        """A unit family's command, with its family word read as "heron"."""
        own = getattr(d, "family_command", None)
        if own is not None:
            answer = own(cmd[len("heron-"):], args)
            if answer is not NotImplemented:
                return answer
        if cmd in ("heron-set", "heron-put"):
            if len(args) < 2:
                raise ValueError("expected ID V...")
            address = d.heron_set(_int(args[0]), [_int(a) for a in args[1:]], push=cmd == "heron-set")
            return "0x%x" % address
        if cmd == "heron-get":
            return str(d.values.get(_int(args[0]), 0))
        if cmd == "heron-valid":
            d.set_valid(args[0], _int(args[1]))
            return None
        if cmd == "heron-history":
            instance, position = _int(args[0]), _int(args[1])
            if not d.history_modules:
                raise ValueError("no radar history")
            if instance not in (0, 1) or not 0 <= position < HISTORY or position + len(args) - 2 > HISTORY:
                raise ValueError("instance 0 or 1, positions 0..359")
            for i, v in enumerate(args[2:]):
                d.values[d.history_id(instance, position + i)] = _int(v)
            return None
        if cmd == "heron-banks":
            t, counts = parse_banks("%s:%s:%s" % tuple(args[:3]), d.bank_types)
            fresh = d.fresh_banks({t: counts})
            for key in [k for k in d.banks if k[0] == t]:
                del d.banks[key]
            d.banks.update({k: v for k, v in fresh.items() if k[0] == t})
            return None
        if cmd == "heron-fault":
            d.faults.append(parse_fault(args))
            return None
        if cmd == "heron-fault-clear":
            d.faults = []
            return None
        if cmd == "heron-layout":
            return "control=%d status=%d" % d.layouts()
        if cmd == "heron-algorithm":
            if len(args) != 2:
                raise ValueError("expected E A")
            return d.switch_algorithm(_int(args[0]), args[1])
        if cmd == "heron-move" and d.hessonite_modules:
            if len(args) != 2 or _int(args[0]) not in d.hessonite_modules or args[1] not in ("on", "off"):
                raise ValueError("expected E on|off with E %s" % "|".join(map(str, sorted(d.hessonite_modules))))
            (d.still.discard if args[1] == "on" else d.still.add)(_int(args[0]))
            return None
        if cmd == "heron-meter" and d.hessonite_modules:
            if len(args) < 2:
                raise ValueError("expected E K=V...|free")
            return d.pin_meters(_int(args[0]), args[1:])
        if cmd == "heron-route" and d.route_ids:
            return str(d.set_route(args))
        if cmd == "heron-label" and d.route_ids:
            if len(args) < 1:
                raise ValueError("expected K TEXT")
            return str(d.set_label(_int(args[0]), " ".join(args[1:])))
        if cmd == "heron-gauge":
            if len(args) < 2:
                raise ValueError("expected M run|stop|jump N|reset")
            return d.gauge_command(_int(args[0]) - 1, args[1:])
        if cmd == "heron-log-fault":
            if args not in (["absent"], ["aborted"], ["off"]):
                raise ValueError("absent, aborted or off")
            d.log_fault = None if args[0] == "off" else args[0]
            return None
        if cmd == "heron-swap":
            return d.swap(args)
        if cmd == "heron-remote" and d.hessonite_modules:
            sdi = args[:1] == ["sdi"]
            if len(args) != (2 if sdi else 1):
                raise ValueError("expected [sdi] V")
            d.heron_set(SDI_PROCESSING_ID if sdi else CURRENT_PROCESSING_ID, [_int(args[-1])])
            return d.remote_flags()
        if cmd == "heron-rate" and hasattr(d, "set_rate"):
            if not args or _int(args[0]) not in (48, 96):
                raise ValueError("48 or 96")
            d.set_rate(_int(args[0]))
            return None
        if cmd == "heron-name" and hasattr(d, "set_name"):
            if len(args) < 2:
                raise ValueError("expected scene|1|2|3 TEXT")
            return "0x%x" % d.set_name(args[0], " ".join(args[1:]))
        if cmd == "heron-name" and d.engine_types:
            if not args:
                raise ValueError("expected TEXT")
            return "0x%x" % d.set_identifier(" ".join(args))
        if cmd == "heron-gpi" and d.engine_types:
            d.set_gpi(args)
            return None
        if cmd == "heron-board":
            if len(args) != 1:
                raise ValueError("expected sdi|aes|N")
            return d.swap(["board=" + args[0]])
        raise ValueError("unknown command")
