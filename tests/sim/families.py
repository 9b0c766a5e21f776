"""Simulated processor families as data records, shared by the serial and the network simulators.

A record says what a family is on the wire: its name (what --family takes), its System Exclusive
model byte, the parameter blocks it answers 'G' requests from and their sizes, the identity it
gives (identity reply on a serial line, discovery replies on the network) and the transports it
speaks. The simulators take everything else from their command line.

Written from the protocol description; nothing here is read from the program's own tables.
"""

from dataclasses import dataclass, replace
from typing import Optional, Tuple

SERIAL = "serial"   # System Exclusive on a serial line (identity request, 'G', 0x22)
FRAME = "frame"     # network: remote disk, MIDI service, meters, software upload
AVOCET = "avocet"   # network: HvMsg control, HvMsg upload, HvMsg meters
NETWORK_KINDS = (FRAME, AVOCET)
NETWORK = "network"  # any network kind, for choose()


@dataclass(frozen=True)
class Block:
    """Parameter ids 0..size-1 of one (type, group); None for the type or the group stands for
    every one, a size of None for ids without end."""
    ptype: Optional[int]
    group: Optional[int]
    size: Optional[int]

    def covers(self, ptype, group):
        return (self.ptype is None or self.ptype == ptype) and (self.group is None or self.group == group)


@dataclass(frozen=True)
class Identity:
    """What the family says it is: a device name ({n} becomes the device number), a second text
    and the device id (of the first device; more devices count up from it)."""
    name: str
    description: str
    device_id: int


@dataclass(frozen=True)
class Row:
    """Ids first..last of one (type, group) kept in a preset image of the family: id i lies at
    offset + width x (i - first) of the image of kind `ptype`, `width` bytes (big-endian), read
    signed or unsigned. A row that is not `in_image` is a unit value, kept apart from the images
    (`offset` unused)."""
    ptype: int
    group: int
    first: int
    last: int
    offset: int
    width: int
    signed: bool
    in_image: bool = True

    def holds(self, ptype, group, pid):
        return self.ptype == ptype and self.group == group and self.first <= pid <= self.last

    def place(self, pid):
        return self.offset + self.width * (pid - self.first)


@dataclass(frozen=True)
class AlgorithmGroup:
    """Engine parameters addressed by the algorithm the engine runs: in the image of `kind`, the
    word at `selector_at` (big-endian, unsigned) is the algorithm number; (kind, that number, id)
    for ids 0..last is the signed big-endian word at offset + 2 x id. Any other group above 1 of
    the kind reads 0 and keeps nothing. `start` is the algorithm of the edit image at start;
    never-stored presets run the `count` algorithms from `first` in turn."""
    kind: int
    selector_at: int
    offset: int
    last: int
    start: int
    first: int = 2
    count: int = 1


@dataclass(frozen=True)
class Family:
    name: str
    model: int
    blocks: Tuple[Block, ...]
    identity: Identity
    transports: Tuple[str, ...]
    fill: str = "zero"        # a value never set: "id" (its own id) or "zero"
    dump_limit: int = 0       # most values in one dump (0: what the request asks for)
    # System-Exclusive units with preset images ('E' and 0x20): (kind, size) per image, the
    # layout rows, the header text length of 'F' answers and the unit values before any is set.
    images: Tuple[Tuple[int, int], ...] = ()
    rows: Tuple[Row, ...] = ()
    header_text: int = 0
    start_values: Tuple[Tuple[int, int, int, int], ...] = ()   # (type, group, id, value)
    engine_header_text: int = 0     # header text length of engine ('F' kind 1) answers; 0: header_text
    algorithm_group: Optional[AlgorithmGroup] = None
    default_banks: Tuple[str, str] = ("0,32", "0,1,32")         # the banks of kinds 0 and 1 (--banks)
    card: bool = False              # a memory card of 512-byte blocks, kind 127 ('E' grab, 0x20 dump)
    loudness_log: bool = False      # a loudness log sent as kind 126 ('E' (126, 0, 1)) and meters on 'J'
    auto_info: Optional[Tuple[int, int, int]] = None   # the setting that has a store write its own info
    # (type, group, first, last) whose 0x22 values are 14 bits unsigned: values past 8191.
    unsigned_dumps: Tuple[Tuple[int, int, int, int], ...] = ()
    # (type, group, first, last, minimum, maximum) of image rows whose values the unit keeps within a
    # range: a start image holds every such value inside it (sysex_mirror.start_image).
    ranges: Tuple[Tuple[int, int, int, int, int, int], ...] = ()

    def dumps_unsigned(self, ptype, group, pid):
        return any(t == ptype and g == group and first <= pid <= last for t, g, first, last in self.unsigned_dumps)

    def header_length(self, kind):
        """The header text length of 'F' answers of a kind."""
        return self.engine_header_text if kind == 1 and self.engine_header_text else self.header_text

    def speaks(self, transport):
        return transport in self.transports

    def network_kind(self):
        """The network kind the family speaks, or None."""
        for kind in NETWORK_KINDS:
            if kind in self.transports:
                return kind
        return None


def _band_range(k):
    """(minimum, maximum) of role k of a compressor band: threshold, gain, ratio, attack, release."""
    return ((0, 90), (0, 180), (0, 22), (0, 19), (0, 15))[k]


def _eq_range(pid):
    """(minimum, maximum) of an equaliser id 65..96: filter, frequency, gain, depth of the band slot."""
    slot, k = ((pid - 65) % 16) // 4, (pid - 65) % 4
    return ((0, 33 if slot in (1, 2) else 39), (0, 240 if slot == 0 else 252), (0, 240), (0, 100))[k]


# Engine ids 0..123 of the Wren's and the Gannet's engine group (type 1, group 2) that are no
# compressor band or equaliser: (minimum, maximum). The four crossovers start in order (each within
# its neighbours), the two delays within the unit's 1000 ms.
_ENGINE_SINGLE = {0: (-720, 0), 1: (-720, 0), 2: (0, 5), 3: (0, 21), 4: (0, 9), 5: (5, 5), 6: (10, 10),
                  7: (16, 16), 8: (24, 24), 9: (0, 1000), 10: (0, 1000), 11: (0, 46), 12: (0, 48), 13: (0, 1),
                  64: (0, 1), 97: (-100, 0), 98: (0, 90), 99: (-80, -20), 100: (-20, 20), 101: (0, 6),
                  102: (0, 50), 103: (0, 1), 104: (2, 36), 105: (-180, 180), 106: (-180, 180), 107: (0, 3),
                  108: (0, 120), 109: (0, 120), 110: (0, 4), 111: (0, 4), 112: (0, 1), 113: (0, 1),
                  114: (-720, 0), 115: (-720, 0), 116: (0, 1), 117: (0, 1), 118: (40, 94), 119: (0, 22),
                  120: (0, 3), 121: (0, 40), 122: (0, 1), 123: (0, 1)}
# The unit's I/O rows 224..231 of the engine group (kept unsigned here): Level at 0 dBFS starts at
# 6, where both analog offsets may be 0; the digital offset (-120..0) at 0.
_ENGINE_IO = {224: (0, 1), 225: (0, 1), 226: (0, 1), 227: (0, 4), 228: (6, 6), 229: (0, 0), 230: (0, 0),
              231: (0, 0)}
# The system I/O group (type 0, group 2, kept unsigned here, so the trims -20..20 start at 0..20):
# the Wren's lock codes 14 and 15 run 1111..8888 (the Gannet has no rows 11..15, which read 0).
_SYSTEM_IO = {0: (0, 3), 1: (0, 3), 2: (0, 2), 3: (0, 20), 4: (0, 20), 5: (0, 20), 6: (0, 20), 7: (0, 1),
              8: (0, 8), 9: (0, 0), 10: (0, 3), 16: (0, 11), 17: (0, 11), 18: (0, 11), 19: (0, 6)}


def _twin_ranges(engine_last, all_first, more, system_more):
    """The ranges of a Wren-like unit: the engine group's ids 0..engine_last (the "All" band rows
    from all_first, `more` {id: range} for the family's own), its I/O rows, the system I/O group."""
    engine = dict(_ENGINE_SINGLE)
    for pid in range(14, 64):
        engine[pid] = _band_range((pid - 14) % 25 % 5)
    for pid in range(65, 97):
        engine[pid] = _eq_range(pid)
    for pid in range(all_first, engine_last + 1):
        engine[pid] = _band_range((pid - all_first) % 5)
    engine.update(more)
    engine.update(_ENGINE_IO)
    system = {**_SYSTEM_IO, **system_more}
    return (tuple((1, 2, pid, pid, lo, hi) for pid, (lo, hi) in sorted(engine.items()))
            + tuple((0, 2, pid, pid, lo, hi) for pid, (lo, hi) in sorted(system.items()))
            + tuple((1, 0, pid, pid, 0, 16383) for pid in range(34, 40)))


def _sysex_unit(name, model, tag, engine_last, identifier, version, ranges=()):
    """A System-Exclusive unit with the Wren's preset images and layout: engine ids 0..engine_last
    of group 2 from byte 128, the unit values 0..31, 32..36 and 64..67 with the network identifier,
    the software version and clock status 1."""
    return Family(name=name, model=model,
                  blocks=(Block(0, 127, 68),),
                  identity=Identity("Sim{n}_%s_{n}" % tag, "Simulated %s" % tag, model << 16),
                  transports=(SERIAL,),
                  images=((0, 176), (1, 512)),
                  rows=(Row(0, 0, 0, 31, 0, 1, True), Row(0, 1, 0, 63, 32, 1, True),
                        Row(0, 2, 0, 19, 112, 2, False),
                        Row(1, 0, 0, 31, 0, 1, True), Row(1, 1, 0, 63, 32, 1, True),
                        Row(1, 0, 34, 39, 112, 2, False), Row(1, 2, 0, engine_last, 128, 2, True),
                        Row(1, 2, 224, 231, 480, 2, False),
                        Row(0, 127, 0, 31, 0, 1, True, False), Row(0, 127, 32, 36, 0, 2, True, False),
                        Row(0, 127, 64, 67, 0, 2, True, False)),
                  header_text=96,
                  start_values=tuple((0, 127, i, c) for i, c in enumerate(identifier))
                  + ((0, 127, 64, version), (0, 127, 66, 1)),
                  ranges=ranges)


# The rows the Finch and the Egret share: groups 0 and 1 of both images, the engine's algorithm
# and fader words, and the unit values 0..32 and 64..66 (there is no 67).
_RAW_UNIT_ROWS = (Row(0, 0, 0, 31, 0, 1, True), Row(0, 1, 0, 63, 32, 1, True),
                  Row(1, 0, 0, 31, 0, 1, True), Row(1, 1, 0, 63, 32, 1, True),
                  Row(1, 0, 32, 32, 112, 2, False), Row(1, 0, 34, 39, 114, 2, False),
                  Row(0, 127, 0, 31, 0, 1, True, False), Row(0, 127, 32, 32, 0, 2, True, False),
                  Row(0, 127, 64, 66, 0, 2, True, False))


def _raw_unit(name, model, tag, identifier, version, rows, start_values, algorithms, **more):
    """A unit with the Finch's images: a 496-byte system image, a 512-byte engine image whose
    algorithm group follows the algorithm word at 112 (`algorithms`: (start, first, count)),
    144-byte engine headers, unit values 0..32 and 64..66 (the identifier, the version, 65 0x0100
    and the locked rate 66 at 3 (48.0 kHz)), banks from 0, 32 and 64, a memory card."""
    start, first, count = algorithms
    return Family(name=name, model=model,
                  blocks=(Block(0, 127, 67),),
                  identity=Identity("Sim{n}_%s_{n}" % tag, "Simulated %s" % tag, model << 16),
                  transports=(SERIAL,),
                  images=((0, 496), (1, 512)),
                  rows=_RAW_UNIT_ROWS + rows,
                  header_text=96, engine_header_text=144,
                  start_values=tuple((0, 127, i, c) for i, c in enumerate(identifier))
                  + ((0, 127, 64, version), (0, 127, 65, 0x0100), (0, 127, 66, 3)) + start_values,
                  algorithm_group=AlgorithmGroup(kind=1, selector_at=112, offset=144, last=183, start=start,
                                                 first=first, count=count),
                  default_banks=("0,32,64", "0,1,32,64"), card=True, **more)


def _finch():
    """The Finch reverb unit: system groups 2 (ids 0..16 at 112), 3 (0..12 at 176) and 4 (0..127 at
    240), the engine's search word (ids 40..43 at 126), its engine on algorithm 4 of 2..9; it starts
    with the internal clock, AES/EBU, optical input off, Clock Mode 0, automatic info off and the
    user faders on ids 4..7 of whichever algorithm runs (the last two free)."""
    return _raw_unit("finch", 0x51, "Finch", b"FinchSm1", 0x0104,
                     (Row(0, 2, 0, 16, 112, 2, False), Row(0, 3, 0, 12, 176, 2, False),
                      Row(0, 4, 0, 127, 240, 2, False), Row(1, 0, 40, 43, 126, 1, False)),
                     ((0, 2, 1, 0), (0, 2, 3, 0), (0, 2, 4, 0), (0, 2, 7, 0), (0, 3, 12, 0))
                     + tuple((1, 0, 34 + f, 4 + f if f < 4 else -1) for f in range(6)),
                     (4, 2, 8), auto_info=(0, 3, 12))


def _egret():
    """The Egret loudness meter: system group 2 ids 0..5 at 176 only, no engine ids 40..43, its engine
    on the loudness algorithm 2, automatic info (0, 2, 1) off; a loudness log and meters that answer
    each 'J'."""
    return _raw_unit("egret", 0x5B, "Egret", b"EgretSm1", 0x0133, (Row(0, 2, 0, 5, 176, 2, False),),
                     ((0, 2, 1, 0),), (2, 2, 1), loudness_log=True, auto_info=(0, 2, 1))


FAMILIES = (
    # The test unit: the program's test family on a serial line. Every (type, group) has 128 ids,
    # each starting as its own id; a dump answers as much of a request as the table holds.
    Family(name="test-unit", model=0x4F,
           blocks=(Block(None, None, 128),),
           identity=Identity("Hv_Wren", "Wren simulator", 1234567),
           transports=(SERIAL,), fill="id"),
    # The Wren unit: a system image of 176 bytes, an engine image of 512, and the unit values
    # (type 0, group 127) that 'G' asks for: network identifier "WrenSim1", software version 2.3,
    # clock status 1.
    # Its front-panel lock and unlock codes (system group 2, ids 14 and 15) run 1111..8888.
    replace(_sysex_unit("wren", 0x4F, "Wren", 133, b"WrenSim1", 0x0203,
                        _twin_ranges(133, 124, {}, {11: (0, 3), 12: (0, 3), 13: (0, 1), 14: (1111, 8888),
                                                    15: (1111, 8888)})),
            unsigned_dumps=((0, 2, 14, 15),)),
    # The Gannet unit: the Wren's twin with model 0x5A and engine ids 0..135 of group 2 (bytes
    # 128..399); network identifier "GannetS1", software version 1.5, clock status 1.
    _sysex_unit("gannet", 0x5A, "Gannet", 135, b"GannetS1", 0x0105,
                _twin_ranges(135, 126, {124: (0, 3), 125: (0, 120)}, {11: (0, 0), 12: (0, 0), 13: (0, 0),
                                                                     14: (0, 0), 15: (0, 0)})),
    _finch(),
    _egret(),
    # The Condor frame on the network: any id of any (type, group), 0 until set; one dump
    # carries at most 250 values.
    Family(name="condor", model=0x46,
           blocks=(Block(None, None, None),),
           identity=Identity("Sim{n}_Condor_{n}", "Simulated processor", 0x00460000),
           transports=(FRAME,), dump_limit=250),
    # The program's Avocet test family: avocet_unit.py's small table, named like a Heron.
    Family(name="avocet-test", model=0x5C,
           blocks=(Block(None, None, None),),
           identity=Identity("Sim{n}_Heron_{n}", "Simulated processor", 0x005C0000),
           transports=(AVOCET,), dump_limit=250),
    # A unit of the Avocet families on the network, as Heron (avocet_unit.py: the Heron's memory).
    Family(name="heron", model=0x5C,
           blocks=(Block(None, None, None),),
           identity=Identity("Sim{n}_Heron_{n}", "Simulated processor", 0x005C0000),
           transports=(AVOCET,), dump_limit=250),
    # A Plover loudness controller and an Ibis reverb unit (avocet_unit.py: their own memories).
    Family(name="plover", model=0x5C,
           blocks=(Block(None, None, None),),
           identity=Identity("Sim{n}_Plover_{n}", "Simulated processor", 0x00110000),
           transports=(AVOCET,), dump_limit=250),
    Family(name="ibis", model=0x5C,
           blocks=(Block(None, None, None),),
           identity=Identity("Sim{n}_Ibis_{n}", "Simulated processor", 0x00130000),
           transports=(AVOCET,), dump_limit=250),
    # A Kestrel monitor controller (avocet_unit.py: its own memory).
    Family(name="kestrel", model=0x5C,
           blocks=(Block(None, None, None),),
           identity=Identity("Sim{n}_Kestrel_{n}", "Simulated processor", 0x00120000),
           transports=(AVOCET,), dump_limit=250),
)

# An Osprey up-mix unit (avocet_unit.py: its own memory).
FAMILIES += (
    Family(name="osprey", model=0x5C,
           blocks=(Block(None, None, None),),
           identity=Identity("Sim{n}_Osprey_{n}", "Simulated processor", 0x00140000),
           transports=(AVOCET,), dump_limit=250),
)

# The family a network kind plays when no --family is given.
KIND_DEFAULTS = {FRAME: "condor", AVOCET: "heron"}


def names():
    return [f.name for f in FAMILIES]


def find(name):
    """The record called `name` (any case), or None."""
    for family in FAMILIES:
        if family.name == name.lower():
            return family
    return None


def choose(name, transport):
    """The record for a simulator of `transport` (SERIAL, NETWORK or one network kind):
    (family, None) or (None, the reason it cannot be)."""
    family = find(name)
    if family is None:
        return None, "no family %r (known: %s)" % (name, ", ".join(names()))
    if transport == SERIAL and not family.speaks(SERIAL):
        return None, "the family %s does not speak on a serial line" % family.name
    if transport != SERIAL and family.network_kind() is None:
        return None, "the family %s does not speak on the network" % family.name
    if transport in NETWORK_KINDS and family.network_kind() != transport:
        return None, "the family %s speaks kind %s, not %s" % (family.name, family.network_kind(), transport)
    return family, None


def with_block_size(family, size):
    """The family with every bounded block `size` ids long."""
    blocks = tuple(b if b.size is None else replace(b, size=size) for b in family.blocks)
    return replace(family, blocks=blocks)


def with_fill(family, fill):
    """The family with another start value for values never set ("id" or "zero")."""
    return replace(family, fill=fill)


class ParamTable:
    """The values a simulated family answers 'G' requests from and stores 0x22 messages into."""

    def __init__(self, family):
        self.family = family
        self.values = {}     # (type, group, id) -> signed value

    def block(self, ptype, group):
        for b in self.family.blocks:
            if b.covers(ptype, group):
                return b
        return None

    def holds(self, ptype, group, pid):
        b = self.block(ptype, group)
        return b is not None and pid >= 0 and (b.size is None or pid < b.size)

    def get(self, ptype, group, pid):
        if (ptype, group, pid) in self.values:
            return self.values[(ptype, group, pid)]
        return pid if self.family.fill == "id" else 0

    def set(self, ptype, group, pid, value):
        """Stores a value; False (nothing stored) for an id outside the blocks."""
        if not self.holds(ptype, group, pid):
            return False
        self.values[(ptype, group, pid)] = value
        return True

    def answer(self, ptype, group, first, count):
        """The values one dump answers a request with, or None when it gets no answer: a request
        outside every block, or one that asks only for ids past a bounded block's end."""
        b = self.block(ptype, group)
        if b is None:
            return None
        if self.family.dump_limit > 0:
            count = min(count, self.family.dump_limit)
        last = first + count
        if b.size is not None:
            last = min(last, b.size)
            if first >= last:
                return None
        return [self.get(ptype, group, i) for i in range(first, last)]
