"""A simulated Plover unit: the unit of heron.py with the Plover's tables (plover_map.py): one
control layout, two status layouts chosen by the status version word, meter blocks whose valid flag
is their last meter word, the loudness meters' position, last ten values, reset counter and radar
history, and banks of the four unit preset types in both bank areas. Besides: the unit's status
and switch words set by command (plover-status), library commands that report themselves (a recall
pushes the edit words it brings, a store or delete the preset's header, a group name the bank's
information), routes logged and pushed back, Cobalt and Kyanite engines moving their meter words
(cobalt_engine.py, kyanite_engine.py; Kyanite's butterfly pushed as read replies) and the software
pages of the Heron (unit_update.py) with the DSP rows.
"""

import time

import cobalt_engine
import hessonite_engine
import kyanite_engine
import plover_map as pm
import plover_setup
import unit_gauge
from unit_gauge import history_word

from . import wire
from .avocet import CMD_DELETE, CMD_NAME, CMD_RECALL, CMD_STORE, Preset, bank_info_reply, preset_header_reply
from .control import _int
from .heron import (HISTORY, IO_STATUS, ROUTE_IDS, SVN_ID, UNIT_STATUS, HeronUnit, fill_levels, history_value,
                    put_text, to_word)

BANK_TYPES = (0, 1, 2, 3)
TYPE_NAMES = ("Scene", "Routing", "Processing", "Metering")
# Three area-0 banks of the scene type, one bank in each area of the others.
DEFAULT_BANKS = {0: (3, 1), 1: (1, 1), 2: (1, 1), 3: (1, 1)}

ENGINE_BASES = (318, 456, 192, 255)          # engines 1..4
ALGORITHM_OFFSET = 25
DEFAULT_ALGORITHMS = (4, 7, 5, 5)             # Cobalt, Kyanite, two loudness meters
# Engine algorithm types by name (plover-algorithm), and the types each engine can run.
PLOVER_ALGORITHMS = {"none": 0, "cobalt": 4, "egret": 5, "loudness": 5, "kyanite": 7}
PLOVER_ENGINE_TYPES = {1: (0, 4, 7), 2: (0, 4, 7), 3: (0, 5), 4: (0, 5)}
NAME_OFFSET = 1                               # the engine's preset name: eight text words
SERIAL_ID = 2003
GPI_LOCK_ID = 2046
METER_MODULES = (1, 2, 3, 4, 5, 6, 7)
# Loudness-meter block words: measuring time, current position, last ten values, reset counter.
MEASURING_TIME_WORD = 15
POSITION_WORD = 22
LAST_VALUES_WORD = 23
RESET_COUNTER_WORD = 33
START_POSITION = 10
# The meter engines, whose Pause and Reset settings lie at their id base + 41 and + 42 (192 and 255).
GAUGE_BASES = (ENGINE_BASES[2], ENGINE_BASES[3])

BYPASS_ID = 59                  # the I/O bypass switch
CLOCK_MASTER_ID = 61            # AES board: 1 the internal 48 kHz clock
POWER_WARNING_ID = 26
FRAME_INFO_ID = 2023            # 1 or more: the unit offers "Frame Identification"
DSP_IDS = (2006, 2007, 2008, 2009)  # DSP1 and DSP2 software versions, then their build numbers
SCENE_BLOCK = (78, 114)         # the scene's edit words: name from 79, comment from 87
ROUTING_BLOCK = (115, 191)      # the routing's: name from 116, comment from 124
ENGINE_WORDS = (138, 138, 63, 63)
COMMENT_OFFSET = 9
ENGINE_INPUT_ROUTE = 142        # source of input j of engine n: 142 + 8 n + j (unit numbering)
OUTPUT_ROUTE = 174              # source of output i: 174 + i
# The unit's route sources: 1..8 inputs 1..8, 9 and 10 engine 1's outputs, 17 and 18 engine 2's,
# 25..32 inputs 9..16. Engines 1 and 2 take four inputs, the meter engines two.
START_ENGINE_ROUTES = ((1, 2, 3, 4), (5, 6, 7, 8), (9, 10), (17, 18))
START_OUTPUT_ROUTES = (9, 10, 17, 18, 5, 6, 7, 8) + tuple(range(25, 33))
# plover-status keys: program id and the value names the unit's lists give.
STATUS_KEYS = {
    "power": (2025, ("na", "no2off", "no1off", "both")),
    "warning": (POWER_WARNING_ID, ("off", "warning", "error")),
    "lock": (2078, ("na", "nolock", "lock", "freewheel")),
    "bypass": (BYPASS_ID, ("off", "on")),
    "master": (CLOCK_MASTER_ID, ("external", "internal")),
    "sync": (2026, ("na", "normal", "sdierror", "error")),
    "alert": (2027, ("na", "normal", "warning", "error")),
    "signal": (2028, ("silence", "normal", "warning", "error")),
    "ident": (FRAME_INFO_ID, ()),
}
# Algorithm types of the factory presets: processing presets Cobalt and Kyanite in turn, metering the loudness meter.
PRESET_ALGORITHMS = {0: (0,), 1: (0,), 2: (4, 7), 3: (5,)}


def plover_values(control_version=4, status_version=3, board=0, sw_version=0x010203, serial=2345678,
                  fill="id"):
    """Program id -> word of a Plover fresh from its start (the program's numbering)."""
    status = pm.STATUS_LAYOUTS[pm.HELM_STATUS]
    values = {}
    if fill == "id":
        for pid in range(1, 812):
            values[pid] = pid
        for pid in range(status[8].first, status[8].last + 1):
            values[pid] = pid
    for e, (base, algo) in enumerate(zip(ENGINE_BASES, DEFAULT_ALGORITHMS)):
        values[base + ALGORITHM_OFFSET] = algo
        for i in range(1, 7):
            values[base + ALGORITHM_OFFSET + i] = -1
        for i, w in enumerate(wire.text_to_words("Engine %d" % (e + 1), 8)):
            values[base + NAME_OFFSET + i] = w - (1 << 32) if w & 0x80000000 else w
    values[pm.CONTROL_VERSION_ID] = control_version
    values[pm.STATUS_VERSION_ID] = status_version
    values[SERIAL_ID] = serial
    values[pm.SW_VERSION_ID] = sw_version
    values[pm.BOARD_ID] = board
    values[GPI_LOCK_ID] = 0
    fill_levels(values, status[3].first, 42, -200, 5)
    for inst, m in enumerate((4, 5)):
        base = status[m].first
        fill_levels(values, base, 8, -230, 10, inst)
        values[base + MEASURING_TIME_WORD] = 60 + inst
        values[base + POSITION_WORD] = START_POSITION
        for k in range(10):
            values[base + LAST_VALUES_WORD + k] = history_value(inst, (START_POSITION - k) % HISTORY)
        values[base + RESET_COUNTER_WORD] = inst
        for p in range(HISTORY):
            values[base + history_word(p)] = history_value(inst, p)
    for inst, m in enumerate((6, 7)):
        fill_levels(values, status[m].first, 16, -120, 6, inst)
        values[status[m].first + cobalt_engine.INPUT_SOURCE] = cobalt_engine.MAIN_INPUT
    values.update(UNIT_STATUS)
    values.update(IO_STATUS.get(board, {}))
    values.update({POWER_WARNING_ID: 0, BYPASS_ID: 0, CLOCK_MASTER_ID: 0, FRAME_INFO_ID: 1})
    values.update(plover_setup.START)
    for n, sources in enumerate(START_ENGINE_ROUTES):
        for j in range(8):
            values[ENGINE_INPUT_ROUTE + 8 * n + j] = sources[j] if j < len(sources) else 0
    for i, source in enumerate(START_OUTPUT_ROUTES):
        values[OUTPUT_ROUTE + i] = source
    put_text(values, SCENE_BLOCK[0] + 1, "Sim scene", 8)
    put_text(values, SCENE_BLOCK[0] + COMMENT_OFFSET, "", 16)
    put_text(values, ROUTING_BLOCK[0] + 1, "Sim routing", 8)
    put_text(values, ROUTING_BLOCK[0] + COMMENT_OFFSET, "", 16)
    for base in ENGINE_BASES:
        put_text(values, base + COMMENT_OFFSET, "", 16)
    return values


def edit_blocks(unit_type, selector):
    """The edit words a preset of a unit preset type covers: [(first, last)], the first block's name
    and comment ids, and its algorithm word (None for scene and routing). A scene covers the scene
    words and the four engines'; a processing or metering preset the engine its selector names."""
    if unit_type == 0:
        blocks = [SCENE_BLOCK] + [(b, b + n - 1) for b, n in zip(ENGINE_BASES, ENGINE_WORDS)]
        return blocks, SCENE_BLOCK[0] + 1, SCENE_BLOCK[0] + COMMENT_OFFSET, None
    if unit_type == 1:
        return [ROUTING_BLOCK], ROUTING_BLOCK[0] + 1, ROUTING_BLOCK[0] + COMMENT_OFFSET, None
    engine = (0 if unit_type == 2 else 2) + (1 if selector else 0)
    base = ENGINE_BASES[engine]
    return [(base, base + ENGINE_WORDS[engine] - 1)], base + NAME_OFFSET, base + COMMENT_OFFSET, base + ALGORITHM_OFFSET


def engine_of_base(base):
    return ENGINE_BASES.index(base) + 1


class PloverUnit(HeronUnit):
    map = pm.MAP
    family_word = "plover"
    meter_modules = METER_MODULES
    proc_blocks = ()
    bank_types = BANK_TYPES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    preset_algorithms = PRESET_ALGORITHMS
    valid_last = True
    algorithms = PLOVER_ALGORITHMS
    engine_types = PLOVER_ENGINE_TYPES
    route_ids = ROUTE_IDS                 # engine inputs 142.., outputs 174..189: logged and pushed back
    update_ids = True                     # 2001, 2002, 595, 2005 and the update commands as the Heron's
    gauge_type = 5                        # the Plover's loudness meter
    gauge_class = unit_gauge.PloverGaugeMeters
    gauge_bases = GAUGE_BASES             # the meter engines whose Pause and Reset act
    board_id = pm.BOARD_ID
    sw_version_id = pm.SW_VERSION_ID
    io_status = IO_STATUS
    hessonite_modules = {1: 6, 2: 7}      # engine -> its processing meter module
    engine_meters = {cobalt_engine.COBALT: cobalt_engine.CobaltMeters,
                     kyanite_engine.KYANITE: kyanite_engine.KyaniteMeters}
    history_seconds = 1.0                 # how often a Kyanite engine's butterfly words are pushed

    def history_id(self, instance, position):
        first = pm.STATUS_LAYOUTS[pm.HELM_STATUS][self.history_modules[instance]].first
        return first + history_word(position)

    def start_memory(self, option):
        return plover_values(control_version=option("control_version", 4),
                             status_version=option("status_version", 3), board=option("board", 0),
                             sw_version=option("sw_version", 0x010203), serial=option("serial", 2345678),
                             fill=option("heron_fill", "id"))

    def move_engines(self):
        """The engines' meter words of this burst; about once a second each Kyanite engine's two
        butterfly blocks (words 52..151, 152..251), which meter messages do not carry, pushed as
        unasked read replies."""
        if self.moved_at == self.meter_counter:
            return
        super().move_engines()
        now = time.monotonic()
        if now < getattr(self, "history_due", 0):
            return
        self.history_due = now + self.history_seconds
        status = self.map.STATUS_LAYOUTS[self.map.HELM_STATUS]
        for engine, module in self.hessonite_modules.items():
            if self.algorithm_of(engine) != kyanite_engine.KYANITE:
                continue
            for first in hessonite_engine.HISTORY_FIRST:
                pid = status[module].first + first
                self.heron_set(pid, [self.values.get(pid + k, 0) for k in range(hessonite_engine.HISTORY_POINTS)])

    def restart_settings(self):
        """A start as the Heron's; the DSP rows (2006, 2007 versions, 2008, 2009 build numbers) run
        the unit's software."""
        super().restart_settings()
        version, build = self.values.get(pm.SW_VERSION_ID, 0), self.values.get(SVN_ID, 0)
        self.values.update(zip(DSP_IDS, (version, version, build, build)))

    # -- the library -------------------------------------------------------------------

    def text_of(self, pid, nwords):
        return wire.words_to_text([to_word(self.values.get(pid + i, 0)) for i in range(nwords)])

    def stored_preset(self, args, old):
        """A store keeps the edit words of its type (and engine) with their name, comment and
        algorithm, so a later recall brings exactly them back."""
        blocks, name_id, comment_id, algo_id = edit_blocks(args[0], args[4] if len(args) > 4 else 0)
        words = {pid: self.values.get(pid, 0) for first, last in blocks for pid in range(first, last + 1)}
        algorithm = self.values.get(algo_id, 0) if algo_id is not None else 0
        return Preset(self.text_of(name_id, 8), self.text_of(comment_id, 16), algorithm, words)

    def name_command(self, bank, number, name):
        """The library's group rename: command 22 names group `number` of the bank."""
        while len(bank.groups) <= number:
            bank.groups.append("")
        bank.groups[number] = name

    def recalled_words(self, args, preset):
        """The edit words a recall of `preset` brings: a stored preset's own, else words made from
        the unit's present ones: the preset's name and comment (a scene's engines named after it),
        a processing or metering preset's algorithm, a routing preset's outputs turned by its number."""
        if preset.words is not None:
            return dict(preset.words)
        unit_type, number, selector = args[0], args[3], args[4] if len(args) > 4 else 0
        blocks, name_id, comment_id, algo_id = edit_blocks(unit_type, selector)
        words = {pid: self.values.get(pid, 0) for first, last in blocks for pid in range(first, last + 1)}
        put_text(words, name_id, preset.name, 8)
        put_text(words, comment_id, preset.comment, 16)
        if unit_type == 0:
            for e, base in enumerate(ENGINE_BASES):
                put_text(words, base + NAME_OFFSET, "%s E%d" % (preset.name[:26], e + 1), 8)
        if algo_id is not None and preset.algorithm in self.engine_types[engine_of_base(blocks[0][0])]:
            words[algo_id] = preset.algorithm
        if unit_type == 1:
            outputs = len(START_OUTPUT_ROUTES)
            for i in range(outputs):
                words[OUTPUT_ROUTE + i] = START_OUTPUT_ROUTES[(i + number) % outputs]
        return words

    def load_preset(self, args):
        """Recall on the unit: the preset's edit words stored and each block pushed as one unasked
        read reply. The blocks pushed, as "FIRST+COUNT"; None when there is no such preset."""
        bank = self.banks.get(tuple(args[:3]))
        preset = bank.presets.get(args[3]) if bank is not None else None
        if preset is None:
            return None
        words = self.recalled_words(args, preset)
        pushed = []
        for first, last in edit_blocks(args[0], args[4] if len(args) > 4 else 0)[0]:
            self.heron_set(first, [words.get(pid, self.values.get(pid, 0)) for pid in range(first, last + 1)])
            pushed.append("%d+%d" % (first, last - first + 1))
        self.ev("hvmsg", "recalled %s pushed %s" % (" ".join(map(str, args)), " ".join(pushed)))
        return pushed

    def preset_done(self, cmd, args):
        """What the unit tells every control connection after a command it carried out: a recall
        its new edit words, a store or delete the preset's header, a group rename the bank's
        information."""
        if cmd == CMD_RECALL:
            self.load_preset(args)
            return
        bank = self.banks.get(tuple(args[:3]))
        if cmd in (CMD_STORE, CMD_DELETE):
            words = preset_header_reply(*args[:4], bank.presets.get(args[3]))
        elif cmd == CMD_NAME:
            words = bank_info_reply(*args[:3], bank)
        else:
            return
        for c in self.conns(wire.SVC_HVMSG):
            self.send_reply(c, words)

    # -- texts, status and routes --------------------------------------------------------

    def system_written(self, conn, first, count):
        """A write into a name or comment of the edit words is logged as text:
        `text scene name = "..."`, `text E1 comment = "..."`; the reset and reboot words as the Heron's."""
        super().system_written(conn, first, count)
        ids = range(first, first + count)
        self.gauge_written(conn, ids)
        self.setup_written(conn, ids)
        fields = [("scene", SCENE_BLOCK[0]), ("routing", ROUTING_BLOCK[0])]
        fields += [("E1", ENGINE_BASES[0]), ("E2", ENGINE_BASES[1]), ("M1", ENGINE_BASES[2]), ("M2", ENGINE_BASES[3])]
        for what, base in fields:
            for field, pid, nwords in (("name", base + NAME_OFFSET, 8), ("comment", base + COMMENT_OFFSET, 16)):
                if pid < ids.stop and ids.start < pid + nwords:
                    self.ev(conn.name, 'text %s %s = "%s"' % (what, field, self.text_of(pid, nwords)))

    def setup_written(self, conn, ids):
        """I/O, remote, network, identifier and label words of a write, each logged by name
        (`io aes-advanced = 0`, `net address = 127.0.0.9`, `text label output 9 = "..."`); the SDI
        board's advanced switch turned off sets the advanced fields back, each pushed."""
        for line in plover_setup.written_lines(self.values, ids, self.text_of):
            self.ev(conn.name, line)
        board = self.values.get(pm.BOARD_ID, 0)
        for pid, v in sorted(plover_setup.advanced_off(board, self.advanced_before, self.values, ids).items()):
            self.heron_set(pid, [v])
            self.ev(conn.name, "io default %s = %d" % (plover_setup.NAMES[pid], v))

    def heron_write(self, conn, address, values):
        self.advanced_before = self.values.get(plover_setup.SDI_ADVANCED, 0)
        super().heron_write(conn, address, values)

    def gpi_voltage(self, args):
        """gpi-voltage N MV: GPI N's measured voltage (2034 + N - 1, 0..6000) stored and pushed."""
        if len(args) != 2 or not 1 <= _int(args[0]) <= 4 or not 0 <= _int(args[1]) <= 6000:
            raise ValueError("expected N (1..4) MV (0..6000)")
        return "0x%x" % self.heron_set(plover_setup.GPI_VOLTAGE + _int(args[0]) - 1, [_int(args[1])])

    def set_status(self, words):
        """KEY=V...: status and switch words (STATUS_KEYS, by number or by name) stored and each
        pushed as an unasked read reply."""
        changes = []
        for w in words:
            key, sep, value = w.partition("=")
            if not sep or key not in STATUS_KEYS:
                raise ValueError("expected KEY=V with KEY %s" % ", ".join(STATUS_KEYS))
            pid, names = STATUS_KEYS[key]
            changes.append((pid, names.index(value) if value in names else _int(value)))
        if not changes:
            raise ValueError("nothing to set")
        for pid, v in changes:
            self.heron_set(pid, [v])
        return " ".join("%d=%d" % c for c in changes)

    def family_command(self, cmd, args):
        """The Plover's own control commands (without the family word); NotImplemented for others."""
        if cmd == "status":
            return self.set_status(args)
        if cmd == "radar-jump":
            return self.radar_jump(args)
        if cmd == "gpi-voltage":
            return self.gpi_voltage(args)
        if cmd == "recall":
            if len(args) not in (4, 5):
                raise ValueError("expected T ID BANK N [E]")
            pushed = self.load_preset([_int(a) for a in args] + ([0] if len(args) == 4 else []))
            if pushed is None:
                raise ValueError("no such preset")
            return "pushed=" + ",".join(pushed)
        if cmd == "preset":
            if len(args) != 4:
                raise ValueError("expected T ID BANK N")
            bank = self.banks.get(tuple(_int(a) for a in args[:3]))
            preset = bank.presets.get(_int(args[3])) if bank is not None else None
            if preset is None:
                return "empty"
            return 'used name="%s" comment="%s" algorithm=%d' % (preset.name, preset.comment, preset.algorithm)
        if cmd == "bank":
            if len(args) != 3:
                raise ValueError("expected T ID BANK")
            bank = self.banks.get(tuple(_int(a) for a in args))
            if bank is None:
                raise ValueError("no such bank")
            return 'name="%s" groups=%s used=%s' % (bank.name, "|".join(bank.groups),
                                                  ",".join(str(n) for n in sorted(bank.presets)))
        return NotImplemented
