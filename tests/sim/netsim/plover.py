"""A simulated Plover unit: the unit of heron.py with the Plover's tables (plover_map.py): one
control layout, two status layouts chosen by the status version word, meter blocks whose valid flag
is their last meter word, the loudness meters' position, last ten values, reset counter and radar
history, and banks of the four unit preset types in both bank areas.
"""

import plover_map as pm
from unit_gauge import history_word

from . import wire
from .heron import HISTORY, HeronUnit, fill_levels, history_value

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
    return values


class PloverUnit(HeronUnit):
    map = pm.MAP
    family_word = "plover"
    meter_modules = METER_MODULES
    proc_blocks = ()
    bank_types = BANK_TYPES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    valid_last = True
    hessonite_modules = {}
    algorithms = PLOVER_ALGORITHMS
    engine_types = PLOVER_ENGINE_TYPES
    route_ids = ()                        # routing words are stored as any other
    update_ids = False                    # no Heron system words 2001, 2002, 595, 2005
    gauge_type = 5                        # the Plover's loudness meter
    board_id = pm.BOARD_ID
    sw_version_id = pm.SW_VERSION_ID
    io_status = {}

    def history_id(self, instance, position):
        first = pm.STATUS_LAYOUTS[pm.HELM_STATUS][self.history_modules[instance]].first
        return first + history_word(position)

    def start_memory(self, option):
        return plover_values(control_version=option("control_version", 4),
                             status_version=option("status_version", 3), board=option("board", 0),
                             sw_version=option("sw_version", 0x010203), serial=option("serial", 2345678),
                             fill=option("heron_fill", "id"))
