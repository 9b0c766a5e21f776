"""The simulated Condor frame's own data (frame.py): its system and scene blocks with their word
maps, its live values and its preset banks. Pure data and logic, no network.
"""

import struct

import algo_engine
import frame_codec as fc
import level_engine

SCENE_ROUTING_AT = 44
ENGINE_AT = (150, 720, 1290, 1860)
CARD_AT = 14
CARD_SIZE = 52

# Card record: word offset of each id (several ids name one field for different card kinds).
CARD_WORDS = {0: 0}
for _off, _ids in ((6, (28, 44, 86, 103)), (8, (10, 30, 80)), (10, (11, 31, 81)), (12, (12, 32)),
                   (14, (13, 33, 82)), (16, (18, 34, 83, 87, 108)), (18, (19, 35, 88, 109)),
                   (20, (20, 36, 84, 89, 110)), (22, (21, 37, 90, 111)), (24, (91, 112)), (26, (92, 113)),
                   (28, (93, 114)), (30, (94, 115)), (32, (95, 116))):
    for _id in _ids:
        CARD_WORDS[_id] = _off
# 24-bit values: (byte of bits 16-23, byte of bits 8-15, byte ORed into bits 8-15, byte of bits 0-7).
CARD_24 = {}
for _base, _ids in ((2, (27, 43, 85, 102)), (8, (104, 123)), (12, (106, 125))):
    for _id in _ids:
        CARD_24[_id] = _base

# Group 1 (MIDI) system words by id.
MIDI_WORDS = {0: 222, 1: 224, 2: 226, 3: 228, 4: 230, 5: 232, 6: 234, 7: 242, 8: 244, 9: 246,
              11: 238, 13: 248, 16: 914}
# Group 0 system words by id.
SYSTEM_WORDS = {33: 8, 34: 10, 35: 12, 38: 250, 39: 252, 44: 900, 45: 910, 46: 912, 47: 916, 49: 918, 50: 48}
ENGINE_WORDS = {32: 34, 33: 32, 34: 38, 35: 40, 36: 42, 37: 44, 38: 46, 39: 48}
FADERS = 6          # an engine's fader-default words are ids 34..39 of its general group

# Libraries of presets: preset type -> library (engine types share one).
LIBRARY = {0: 0, 5: 5, 1: 1, 2: 1, 3: 1, 4: 1}
HEADER_LENGTH = {0: 32, 5: 32, 1: 58}

def _get_word(buf, at):
    return struct.unpack_from(">h", buf, at)[0]


def _set_word(buf, at, value):
    struct.pack_into(">H", buf, at, value & 0xFFFF)


def _signed8(b):
    return b - 256 if b >= 128 else b


class FrameState:
    """The frame's own data: its system and scene blocks, its live values and its preset banks.
    Addresses are (preset type, group, id) as the program names them."""

    def __init__(self, engines=4, sysex_id=0, version=(4, 30), banks=(0, 1, 32), bank_size=128,
                 category=0, address=(127, 0, 0, 2), algorithms=(), fader_defaults=None):
        self.engines = engines
        self.start_algorithms = tuple(algorithms[:engines])
        self.fader_defaults = dict(fader_defaults or {})   # algorithm -> the six ids of words 34..39
        self.system = bytearray(996)
        self.scene = bytearray(2430)
        self.clock = [2, 48000 // 8]           # (6, 0, 36) locked rate, (6, 0, 37) detected rate
        self.power = 0                          # (6, 0, 48)
        self.timecode = [0, 0, 0, 0]
        self.live120 = [0] * 50
        self.live121 = [0] * 50
        self.global_bytes = [0] * 46            # (6, 127, 0..45)
        self.global_bytes[32:36] = list(address)
        self.live66 = 0
        self.gpi_voltage = 0
        self.card_inputs = [[1, 1, 1, 1] for _ in range(4)]
        self.sdi = [[0] * 6, [0] * 6]
        _set_word(self.system, 4, version[0] * 256 + version[1])
        _set_word(self.system, 222, sysex_id)
        _set_word(self.system, 12, 2)           # internal clock rate
        _set_word(self.system, 252, 3)          # frame rate
        self.scene[0:10] = b"Sim scene\0"
        self.scene[SCENE_ROUTING_AT:SCENE_ROUTING_AT + 8] = b"Routing\0"
        for i in range(64):
            self.scene[SCENE_ROUTING_AT + 42 + i] = i % 32
        for e in range(4):
            self.set_engine_block(e + 1, self.default_engine_block(e + 1 if e < engines else 0, "Engine %d" % (e + 1),
                                                                   seed=e))
        # Engines started on a given algorithm hold its settings, as after switching to it.
        for e, algorithm in enumerate(algorithms[:engines]):
            _set_word(self.scene, self.engine_at(e + 1) + 34, algorithm)
            self.load_defaults(e + 1)
        self.category = category
        self.libraries = {lib: {} for lib in (0, 5, 1)}
        for lib in self.libraries:
            for b in banks:
                self.add_bank(lib, b, bank_size)

    # -- blocks ----------------------------------------------------------------

    @staticmethod
    def default_engine_block(algorithm, name, seed=0):
        block = bytearray(570)
        raw = name.encode("latin-1")[:31]
        block[0:len(raw)] = raw
        _set_word(block, 34, algorithm)
        for i in range(256):
            _set_word(block, 58 + 2 * i, (seed * 37 + i * 3) % 200 - 50)
        return block

    def engine_at(self, e):
        return ENGINE_AT[e - 1]

    def engine_block(self, e):
        at = self.engine_at(e)
        return self.scene[at:at + 570]

    def set_engine_block(self, e, block):
        at = self.engine_at(e)
        self.scene[at:at + 570] = bytes(block)

    def block(self, ptype):
        """The current data block of a preset type, or None."""
        if ptype == 6:
            return bytes(self.system)
        if ptype == 0:
            return bytes(self.scene)
        if ptype == 5:
            return bytes(self.scene[SCENE_ROUTING_AT:SCENE_ROUTING_AT + 106])
        if 1 <= ptype <= 4:
            return bytes(self.engine_block(ptype))
        return None

    def set_block(self, ptype, data):
        data = bytes(data)
        if ptype == 6:
            self.system[:] = data
        elif ptype == 0:
            self.scene[:] = data
        elif ptype == 5:
            self.scene[SCENE_ROUTING_AT:SCENE_ROUTING_AT + 106] = data
        elif 1 <= ptype <= 4:
            self.set_engine_block(ptype, data)

    @property
    def sysex_id(self):
        return self.system[223]

    def algorithm(self, e):
        return _get_word(self.scene, self.engine_at(e) + 34)

    # -- parameters --------------------------------------------------------------

    def get(self, t, g, i):
        """The frame's value of (type, group, id); 0 where nothing is kept."""
        if t == 0 and g == 0:
            if 0 <= i <= 31:
                return self.scene[i]
            if 32 <= i <= 35:
                return (_get_word(self.scene, 34) >> (i - 32)) & 1
        elif t == 5 and g == 0 and 0 <= i <= 31:
            return self.scene[SCENE_ROUTING_AT + i]
        elif t == 5 and g == 1 and 0 <= i <= 63:
            return self.scene[SCENE_ROUTING_AT + 42 + i]
        elif 1 <= t <= 4:
            at = self.engine_at(t)
            if g == 0:
                if 0 <= i <= 31:
                    return self.scene[at + i]
                if i in ENGINE_WORDS:
                    return _get_word(self.scene, at + ENGINE_WORDS[i])
                if 40 <= i <= 43:
                    return self.scene[at + 52 + i - 40]
            elif g == self.algorithm(t) and 0 <= i <= 255:
                return _get_word(self.scene, at + 58 + 2 * i)
        elif t == 6:
            return self.get_system(g, i)
        return 0

    def get_system(self, g, i):
        s = self.system
        if g == 0:
            if i in SYSTEM_WORDS:
                return _get_word(s, SYSTEM_WORDS[i])
            if i in (36, 37):
                return self.clock[i - 36]
            if 40 <= i <= 43:
                return -1
            if i == 48:
                return self.power
        elif g == 1:
            if i in MIDI_WORDS:
                return _get_word(s, MIDI_WORDS[i])
            if i in (10, 14):
                w = _get_word(s, 236)
                return w & 1 if i == 10 else w >> 1
            if i in (12, 15):
                w = _get_word(s, 240)
                return w & 1 if i == 12 else w >> 1
        elif 11 <= g <= 14:
            slot = g - 11
            at = CARD_AT + CARD_SIZE * slot
            if i in CARD_WORDS:
                return _get_word(s, at + CARD_WORDS[i])
            if i in CARD_24:
                b = at + CARD_24[i]
                return (s[b] << 16) | ((s[b + 1] | s[b + 2]) << 8) | s[b + 3]
            if 22 <= i <= 25:
                return self.card_inputs[slot][i - 22]
            if 38 <= i <= 41:
                return self.card_inputs[slot][i - 38]
            if 96 <= i <= 101:
                return self.sdi[0][i - 96]
            if 117 <= i <= 122:
                return self.sdi[1][i - 117]
        elif 21 <= g <= 36 and 0 <= i <= 19:
            return s[256 + 20 * (g - 21) + i]
        elif 41 <= g <= 56 and 0 <= i <= 19:
            return s[576 + 20 * (g - 41) + i]
        elif g in (120, 121) and 0 <= i <= 49:
            return (self.live120 if g == 120 else self.live121)[i]
        elif g == 127:
            if 0 <= i <= 31:
                return _signed8(self.global_bytes[i])
            if 32 <= i <= 35 or 38 <= i <= 45:
                return self.global_bytes[i]
            if i in (36, 37):
                return self.global_bytes[i]
            if i in (64, 65):
                return _get_word(s, 4 + 2 * (i - 64))
            if i == 66:
                return self.live66
            if i == 67:
                return self.gpi_voltage
        return 0

    def set(self, t, g, i, v):
        """Stores a value where the frame keeps one; False when the address keeps nothing."""
        if t == 0 and g == 0:
            if 0 <= i <= 31:
                self.scene[i] = v & 0xFF
                return True
            if 32 <= i <= 35:
                w = _get_word(self.scene, 34) & 0xFFFF
                w = w | (1 << (i - 32)) if v else w & ~(1 << (i - 32))
                _set_word(self.scene, 34, w)
                return True
        elif t == 5 and g == 0 and 0 <= i <= 31:
            self.scene[SCENE_ROUTING_AT + i] = v & 0xFF
            return True
        elif t == 5 and g == 1 and 0 <= i <= 63:
            self.scene[SCENE_ROUTING_AT + 42 + i] = v & 0xFF
            return True
        elif 1 <= t <= 4:
            at = self.engine_at(t)
            if g == 0:
                if 0 <= i <= 31:
                    self.scene[at + i] = v & 0xFF
                    return True
                if i in ENGINE_WORDS:
                    before = self.algorithm(t)
                    _set_word(self.scene, at + ENGINE_WORDS[i], v)
                    if i == 32 and self.algorithm(t) != before:
                        self.load_defaults(t)
                    return True
                if 40 <= i <= 43:
                    self.scene[at + 52 + i - 40] = v & 0xFF
                    return True
            elif g == self.algorithm(t) and 0 <= i <= 255:
                _set_word(self.scene, at + 58 + 2 * i, v)
                return True
        elif t == 6:
            return self.set_system(g, i, v)
        return False

    def set_start_values(self, start_values):
        """Stores each (type, group, first id, values) of --start-value; ValueError for an address
        the frame keeps nothing at."""
        for t, g, first, values in start_values:
            for k, v in enumerate(values):
                if not self.set(t, g, first + k, v):
                    raise ValueError("--start-value %d:%d:%d: the frame keeps no such value" % (t, g, first + k))

    def load_defaults(self, e):
        """An engine switched to an algorithm with start settings (level_engine.py, algo_engine.py)
        starts from them, and to an algorithm with known fader defaults from those (words 34..39)."""
        at = self.engine_at(e)
        self.put_fader_defaults(self.scene, at, self.algorithm(e))
        self.put_start_settings(self.scene, at, self.algorithm(e))

    @staticmethod
    def put_start_settings(buf, at, algorithm):
        """Writes the algorithm's start settings, where known, into the engine block at `at` of `buf`."""
        defaults = level_engine.DEFAULTS.get(algorithm, algo_engine.DEFAULTS.get(algorithm))
        if defaults is None:
            return
        for pid in range(256):
            _set_word(buf, at + 58 + 2 * pid, defaults.get(pid, 0))

    def put_fader_defaults(self, buf, at, algorithm):
        """Writes the algorithm's fader defaults, where known, into the engine block at `at` of `buf`."""
        for k, pid in enumerate(self.fader_defaults.get(algorithm, ())):
            _set_word(buf, at + ENGINE_WORDS[34 + k], pid)

    def fader_default_words(self, e):
        """The engine's words 34..39."""
        return [self.get(e, 0, 34 + k) for k in range(FADERS)]

    def set_system(self, g, i, v):
        s = self.system
        if g == 0:
            if i in SYSTEM_WORDS:
                _set_word(s, SYSTEM_WORDS[i], v)
            elif i in (36, 37):
                self.clock[i - 36] = v
            elif 40 <= i <= 43:
                self.timecode[i - 40] = v
            elif i == 48:
                self.power = v
            else:
                return False
            return True
        if g == 1:
            if i in MIDI_WORDS:
                _set_word(s, MIDI_WORDS[i], v)
            elif i in (10, 14, 12, 15):
                at = 236 if i in (10, 14) else 240
                bit = 1 if i in (10, 12) else 2
                w = _get_word(s, at) & 0xFFFF
                _set_word(s, at, w | bit if v else w & ~bit)
            else:
                return False
            return True
        if 11 <= g <= 14:
            slot = g - 11
            at = CARD_AT + CARD_SIZE * slot
            if i in CARD_WORDS:
                _set_word(s, at + CARD_WORDS[i], v)
            elif i in CARD_24:
                b = at + CARD_24[i]
                s[b], s[b + 1], s[b + 2], s[b + 3] = (v >> 16) & 0xFF, (v >> 8) & 0xFF, 0, v & 0xFF
            elif 22 <= i <= 25 or 38 <= i <= 41:
                self.card_inputs[slot][(i - 22) if i <= 25 else (i - 38)] = v
            elif 96 <= i <= 101:
                self.sdi[0][i - 96] = v
            elif 117 <= i <= 122:
                self.sdi[1][i - 117] = v
            else:
                return False
            return True
        if 21 <= g <= 36 and 0 <= i <= 19:
            s[256 + 20 * (g - 21) + i] = v & 0xFF
            return True
        if 41 <= g <= 56 and 0 <= i <= 19:
            s[576 + 20 * (g - 41) + i] = v & 0xFF
            return True
        if g in (120, 121) and 0 <= i <= 49:
            (self.live120 if g == 120 else self.live121)[i] = v
            return True
        if g == 127:
            if 0 <= i <= 45:
                self.global_bytes[i] = v & 0xFF if i not in (36, 37) else v
            elif i in (64, 65):
                _set_word(s, 4 + 2 * (i - 64), v)
            elif i == 66:
                self.live66 = v & 0xFFFF
            elif i == 67:
                self.gpi_voltage = v
            else:
                return False
            return True
        return False

    # -- preset banks ------------------------------------------------------------

    def add_bank(self, lib, number, count):
        self.libraries[lib][number] = {"name": "%s bank %d" % ({0: "Scene", 5: "Routing", 1: "Engine"}[lib], number),
                                       "count": count, "empty": set(), "blocks": {}}

    def bank_of(self, ptype, number):
        lib = LIBRARY.get(ptype)
        if lib is None or number < 1:
            return None
        return self.libraries[lib].get((number - 1) // 128)

    def occupied(self, ptype, number):
        bank = self.bank_of(ptype, number)
        return (bank is not None and (number - 1) % 128 < bank["count"]
                and number not in bank["empty"])

    def preset_block(self, ptype, number):
        """The stored block of preset `number` of the type's library, or None when it is empty."""
        if not self.occupied(ptype, number):
            return None
        bank = self.bank_of(ptype, number)
        if number in bank["blocks"]:
            return bytes(bank["blocks"][number])
        lib = LIBRARY[ptype]
        if lib == 1:
            algorithm = 1 + (number - 1) % 49
            block = self.default_engine_block(algorithm, "Engine preset %d" % number, seed=number)
            self.put_fader_defaults(block, 0, algorithm)
            return bytes(block)
        if lib == 5:
            return self.routing_preset(number)
        return self.scene_preset(number)

    def routing_preset(self, number):
        """Routing preset `number` as the frame ships it: its name, then the engines that exist in
        two chains, engine 1 into engine 3 and engine 2 into engine 4: the first of a chain fed from
        eight physical inputs, the last feeding eight physical outputs of its own, turned by the
        number (route values: 1..16 physical inputs, 24 + 8 e + c engine e's channel c, 56..71
        physical outputs)."""
        block = bytearray(fc.BLOCK_SIZES[5])
        raw = ("Routing %d" % number).encode("latin-1")
        block[0:len(raw)] = raw
        for e in range(self.engines):
            for c in range(8):
                turned = (8 * (e % 2) + c + number - 1) % 16
                block[42 + 8 * e + c] = 24 + 8 * (e - 2) + c if e >= 2 else 1 + turned
                block[42 + 32 + 8 * e + c] = 24 + 8 * (e + 2) + c if e + 2 < self.engines else 56 + turned
        return bytes(block)

    def scene_preset(self, number):
        """Scene preset `number` as the frame ships it: its name, its routing, and every engine that
        exists running an algorithm (the one it started on, else one of 1..49 by the number) with
        its name, its start settings where known and its fader defaults; the others unused."""
        block = bytearray(fc.BLOCK_SIZES[0])
        raw = ("Scene %d" % number).encode("latin-1")
        block[0:len(raw)] = raw
        block[SCENE_ROUTING_AT:SCENE_ROUTING_AT + 106] = self.routing_preset(number)
        for e in range(4):
            if e >= self.engines:
                engine = bytearray(570)
            else:
                k = (number - 1) * 4 + e
                if e < len(self.start_algorithms):
                    algorithm = self.start_algorithms[e]
                else:
                    algorithm = 1 + k % 49
                engine = self.default_engine_block(algorithm, "Scene %d E%d" % (number, e + 1), seed=k)
                self.put_start_settings(engine, 0, algorithm)
                self.put_fader_defaults(engine, 0, algorithm)
            block[ENGINE_AT[e]:ENGINE_AT[e] + 570] = engine
        return bytes(block)

    def store_preset(self, ptype, number, block):
        bank = self.bank_of(ptype, number)
        lib = LIBRARY.get(ptype)
        if lib is None or number < 1:
            return False
        if bank is None:
            self.add_bank(lib, (number - 1) // 128, 128)
            bank = self.bank_of(ptype, number)
        bank["empty"].discard(number)
        bank["blocks"][number] = bytes(block)
        bank["count"] = max(bank["count"], (number - 1) % 128 + 1)
        return True

    def delete_preset(self, ptype, number):
        bank = self.bank_of(ptype, number)
        if bank is None or not self.occupied(ptype, number):
            return False
        bank["empty"].add(number)
        bank["blocks"].pop(number, None)
        return True

    def bank_info(self, ptype, bank):
        """The 34 bytes of bank information, or None when the bank does not exist."""
        lib = LIBRARY.get(ptype)
        if lib is None or bank not in self.libraries[lib]:
            return None
        rec = self.libraries[lib][bank]
        category = self.category if lib == 1 and bank < 32 else 0
        return fc.bank_info_data(rec["name"], rec["count"], category)

    def info_text(self, ptype, number):
        return ("Info %d" % number) if self.occupied(ptype, number) and (number - 1) // 128 < 32 else ""
