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
from unit_setup import status_keys
import unit_gauge
from unit_gauge import history_word

from . import wire
from .heron import (HISTORY, IO_STATUS, ROUTE_IDS, UNIT_STATUS, HeronUnit, fill_levels, history_value,
                    put_text)
from .setup_log import SetupLog
from .unit_library import PresetLibrary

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
STATUS_KEYS = status_keys(2078, BYPASS_ID, CLOCK_MASTER_ID)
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
    values.update(plover_setup.START_LABELS)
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


class PloverUnit(SetupLog, PresetLibrary, HeronUnit):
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
    dsp_ids = DSP_IDS                     # set at every start from the unit's software and build
    setup_words = plover_setup.PLOVER     # I/O, remote, network and label words logged by name
    status_keys = STATUS_KEYS             # plover-status
    edit_blocks = staticmethod(edit_blocks)
    output_route = OUTPUT_ROUTE
    start_output_routes = START_OUTPUT_ROUTES
    text_fields = tuple((what, base + NAME_OFFSET, base + COMMENT_OFFSET) for what, base in (
        ("scene", SCENE_BLOCK[0]), ("routing", ROUTING_BLOCK[0]), ("E1", ENGINE_BASES[0]), ("E2", ENGINE_BASES[1]),
        ("M1", ENGINE_BASES[2]), ("M2", ENGINE_BASES[3])))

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

    def system_written(self, conn, first, count):
        """A write into a name or comment of the edit words is logged as text:
        `text scene name = "..."`, `text E1 comment = "..."`; the reset and reboot words as the Heron's."""
        super().system_written(conn, first, count)
        ids = range(first, first + count)
        self.gauge_written(conn, ids)
        self.setup_written(conn, ids)
        self.texts_written(conn, ids)


    def family_command(self, cmd, args):
        """The Plover's own control commands (without the family word); NotImplemented for others."""
        if cmd == "radar-jump":
            return self.radar_jump(args)
        return super().family_command(cmd, args)
