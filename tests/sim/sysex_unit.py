#!/usr/bin/python3
"""A simulated System-Exclusive unit on a serial line (pseudo-terminal).

It plays one family record (families.py; the test unit unless --family says otherwise): it
answers the identity request with the 142-byte reply, answers 'G' parameter requests with
0x22 parameter dumps out of a table it keeps, stores the 0x22 messages it receives in that
table, and on command sends unsolicited dumps, garbage or nothing at all. A family with preset
images (wren, gannet) also answers 'E' with its edit presets, 'I' with its banks and 'F' with their preset
headers, and sends meters and preset or media results on command; switches drop or spoil replies.
The Finch (--family finch) has a 496-byte system image, an engine image whose algorithm group
follows the algorithm it runs (switched by command), 144-byte engine headers, banks from 0, 32
and 64, and a memory card of 512-byte blocks that the program dumps to and grabs from with
kind-127 messages; switches stop a card transfer or spoil its acknowledgements. The Egret
(--family egret) is the Finch's twin with a loudness log sent as kind 126 (grown by
loudness_log_make.py), meters that answer each 'J' by its selection, and a Reset that clears
the log.
Usage: see README.md in this folder.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import loudness_log_make  # noqa: E402
import sysex_codec as sx  # noqa: E402
import sysex_mirror  # noqa: E402
from sysex_serial import Simulator  # noqa: E402

# Requests by the name the control commands and options give them.
REQUESTS = {"identity": sx.CMD_IDENTITY_REQUEST, "G": sx.CMD_PARAM_REQUEST, "E": sx.CMD_PRESET_REQUEST,
            "I": sx.CMD_BANK_REQUEST, "F": sx.CMD_HEADER_REQUEST, "J": sx.CMD_METER_REQUEST,
            "L": sx.CMD_PRESET_COMMAND, "M": sx.CMD_MEDIA_COMMAND, "P": sx.CMD_PRESET_DATA,
            "D": sx.CMD_PARAM_DUMP}
FAULTS = ("checksum", "truncated", "model")
RANGE_END_MODES = ("gap", "every")
# Replies whose payload ends in a checksum byte (before the F7).
CHECKSUMMED = (sx.CMD_PRESET_DATA, sx.CMD_PRESET_HEADER, sx.CMD_BANK_INFO)
# Media commands ('M') and their results (0x2D Res): the clone card, with or without the system bank,
# and the unit's own bank copy, rename and clearing.
MEDIA_CLONE = (1, 2)
MEDIA_BANK_COPY = 6
MEDIA_BANK_RENAME = 9
MEDIA_BANK_CLEAR = 10
MEDIA_DONE = 0
MEDIA_WORKING = 1
MEDIA_UNSPECIFIED = 2
# Preset commands ('L') and their results (0x2C Cmd, Act, Res).
PRESET_RECALL = 0
PRESET_STORE = 1
PRESET_DELETE = 2
PRESET_DUMP = 3              # 'L' command 3: the preset goes out as its 0x20 (to the MIDI output)
WIZ_HEADER, WIZ_CODE = 44, 0x23456789   # a software image's header and the application code it must carry
PRESET_REFUSED = 2           # the Res of a command the unit could not carry out
FIRST_USER_BANK = 32
FIRST_CARD_BANK = 64
BANK_NAME = 32               # bytes of a bank name
# The memory card of a family with one: 512-byte blocks of kind 127, numbered from 1.
CARD_KIND = 127
CARD_BLOCK = 512
CARD_BLOCKS = 2048
MEDIA_FORMAT = 0             # 'M' command 0: format the card with empty preset banks
MEDIA_CARD_EVENT = 5         # 0x2D Cmd 5: the card changed under the unit (Res 9, 10 ask for a resync)
# The Egret's loudness log: kind 126, the header as number 0, then the data blocks 1..n.
LOG_KIND = 126
LOG_SECONDS = 350            # values of the log a unit starts with: 700 bytes, two blocks
LOG_GROUP, LOG_RESET = 2, 25   # engine (1, 2, 25) "Reset": a write of 1 clears the log, reported back as 0
METER_ITEMS = {1: (0, 0, 7), 2: (2, 0, 44)}   # 'J' selection -> (meter type, first item, end item)


def _int(text):
    return int(text, 0)


def _request(text):
    """A request by letter (G, E, I, F, J), the word identity or its command byte as a number;
    None for any."""
    if text == "any":
        return None
    if text in REQUESTS:
        return REQUESTS[text]
    if text.upper() in REQUESTS:
        return REQUESTS[text.upper()]
    return int(text, 0) & 0x7F


def _numbers(text):
    """A list such as 0-2,32,33 as a sorted list of numbers; none for no number."""
    out = set()
    if text.lower() == "none":
        return []
    for part in text.split(","):
        first, _, last = part.partition("-")
        out.update(range(int(first, 0), int(last or first, 0) + 1))
    return sorted(out)


def _ints(args, count):
    """Exactly `count` numbers."""
    if len(args) != count:
        raise ValueError("expected %d numbers" % count)
    return [_int(x) for x in args]


def _keyed(text):
    """KIND:BANK=REST as (kind, bank, rest)."""
    key, _, rest = text.partition("=")
    kind, _, bank = key.partition(":")
    return int(kind, 0), int(bank, 0), rest


class Bank:
    """One bank of the unit: its name, its preset count, the slots (0..127) that hold a header and
    the images stored into slots (any other slot holds the default image of its preset number)."""

    def __init__(self, kind, number, count):
        self.name = ("System %d" if kind == 0 else "Engine %d") % number
        self.images = {}
        self.resize(count)

    def resize(self, count):
        """A preset count (0..65535); every slot below it (at most 128) holds a header."""
        if not 0 <= count <= 0xFFFF:
            raise ValueError("preset count %d outside 0..65535" % count)
        self.count = count
        self.slots = set(range(min(count, 128)))


def header_text(kind, number, size):
    """The whole header text of a preset: its name in 32 bytes, then its comment, `size` bytes in all."""
    name = ("Sys %d" if kind == 0 else "Eng %d") % number
    comment = "Comment of preset %d" % number
    return (sx._fixed_text(name, 32) + sx._fixed_text(comment, max(0, size - 32)))[:size]


EDIT_NAMES = {0: ("Edit System", "System settings of the simulated unit"),
              1: ("Edit Engine", "Engine settings of the simulated unit")}


def edit_image(kind, size, text_size, family=None):
    """The edit preset a unit starts with (and a delete of number 0 brings back): the start image
    of the family (sysex_mirror.py) with a name (group 0, ids 0..31) and a comment (group 1, ids
    0..63) of text, zero-padded."""
    image = sysex_mirror.start_image(family, kind, size)
    if text_size >= 96 and kind in EDIT_NAMES:
        name, comment = EDIT_NAMES[kind]
        image[:96] = sx._fixed_text(name, 32) + sx._fixed_text(comment, 64)
    return image


def default_image(kind, size, number, text_size, family=None):
    """The image a preset starts with: the start pattern of its kind (sysex_mirror.py) with the
    preset's header text (name, then comment) at its start, where the name and comment
    parameters of the kind lie. A family whose engine runs one of several algorithms gets an
    algorithm of its own per preset (algorithm_of) and its search word (search_word)."""
    image = sysex_mirror.start_image(family, kind, size)
    image[:text_size] = header_text(kind, number, text_size)
    ag = family.algorithm_group if family is not None else None
    if ag is not None and kind == ag.kind:
        image[ag.selector_at:ag.selector_at + 2] = algorithm_of(number, ag).to_bytes(2, "big")
        image[SEARCH_AT:SEARCH_AT + 4] = search_word(number).to_bytes(4, "big")
    return image


SEARCH_AT = 126                         # engine ids 40..43: the preset's search word, big-endian
SEARCH_ENABLED = 1 << 31


def algorithm_of(number, ag):
    """The algorithm a never-stored engine preset runs: the family's algorithms in turn (the
    Finch's 2..9)."""
    return ag.first + (number - 1) % ag.count


def search_word(number):
    """The search word of a never-stored engine preset: none on every fifth preset, else bit 31
    (the search information is there) and a few category bits that differ from preset to preset."""
    if number % 5 == 0:
        return 0
    return SEARCH_ENABLED | ((number * 2654435761) >> 3) & 0x00FFFFFF


def auto_info_text(algorithm):
    """The info a unit with automatic info gives a stored preset."""
    return "Auto info: algorithm %d" % (algorithm or 0)


def wiz_header(data):
    """(major, minor, application length, application code) of a software image, or None when
    it is shorter than its 44-byte header."""
    if len(data) < WIZ_HEADER:
        return None
    return data[24], data[25], int.from_bytes(data[26:30], "big"), int.from_bytes(data[30:34], "big")


def log_values(seconds):
    """A log's short-term loudness, tenths of LUFS, one value a second: around -23 LUFS."""
    return [-230 + (i * 7) % 41 - 20 for i in range(seconds)]


def meter_value(turn, item):
    """What the unit's meters read on the turn-th answer: levels (items 0..3) and every later
    item moving, each apart from the others."""
    if item < 4:
        return -400 + ((turn * 13 + item * 50) % 380)
    return -300 + ((turn * 7 + item * 37) % 290)


def card_pattern(number):
    """Block `number` of a card that was never dumped to: every byte value, shifted per block."""
    return bytes((i * 7 + number * 13) & 0xFF for i in range(CARD_BLOCK))


def _model(text):
    """A model byte as a number or a family name (wren, finch, gannet, egret, mainframe, kite, merlin, avocet)."""
    return sx.MODELS[text.lower()] if text.lower() in sx.MODELS else int(text, 0)


class SysExUnit(Simulator):
    def __init__(self, args):
        self.family = args.family
        self.unit = args.unit & 0x7F
        self.model = args.model & 0x7F
        self.collector = sx.SysExCollector()
        self.silent = args.silent
        self.replies_sent = 0
        self.received = 0
        self.table = sysex_mirror.Mirror(self.family) if self.family.images else families.ParamTable(self.family)
        for spec in args.value or []:
            key, _, value = spec.partition("=")
            t, g, i = (_int(x) for x in key.split(":"))
            if not self.table.set(t, g, i, _int(value)):
                self.table.values[(t, g, i)] = _int(value)
        if args.image and not self.family.images:
            raise ValueError("the family %s has no preset images" % self.family.name)
        for kind in (self.table.images if self.family.images else {}):
            self.table.load(kind, edit_image(kind, len(self.table.images[kind]), self.family.header_text, self.family)[:96])
        for spec in args.image or []:
            kind, _, text = spec.partition("=")
            if _int(kind) not in self.table.images:
                raise ValueError("no image of kind %s" % kind)
            self.table.load(_int(kind), sx.from_hex(text))
        # Banks per kind: bank number -> Bank.
        self.banks = {0: {}, 1: {}}
        defaults = dict(enumerate(self.family.default_banks))
        given = dict((_int(k), v) for k, _, v in (x.partition(":") for x in args.banks or []))
        if set(given) - {0, 1}:
            raise ValueError("banks are of kind 0 or 1")
        for kind in (0, 1):
            for number in _numbers(given.get(kind, defaults[kind])):
                if not 0 <= number <= 127:
                    raise ValueError("bank %d outside 0..127" % number)
                self.banks[kind][number] = Bank(kind, number, args.preset_count)
        for spec in args.bank_size or []:
            kind, number, count = _keyed(spec)
            self._bank(kind, number).resize(_int(count))
        for spec in args.headers or []:
            kind, number, slots = _keyed(spec)
            self._bank(kind, number).slots = set(_numbers(slots))
        self.range_end = args.range_end
        self.answer_identity = not args.no_identity
        self.drops = {}          # request command (None: any) -> replies still to drop
        self.faults = []         # (fault, request command or None), oldest first
        for spec in args.drop or []:
            word, _, count = spec.partition(":")
            self.drops[_request(word)] = _int(count or "1")
        for spec in args.fault or []:
            self._add_fault(spec.split(":"))
        self.preset_fail = None  # (Res, command or None for any, once) of refused preset commands
        self.stream_stop = None  # (messages sent, go silent) of the next streamed range, or None
        self.stream_corrupt = None   # (index, fault) of the next streamed range, or None
        self.media_fail = None   # (Res, once) of refused media commands, or None
        if args.media_fail is not None:
            self.media_fail = (self._media_code(args.media_fail), False)
        if args.preset_fail is not None:
            res, _, command = args.preset_fail.partition(":")
            if not 1 <= _int(res) <= 0x7F:
                raise ValueError("a refusing preset result is 1..127")
            self.preset_fail = (_int(res), _int(command) if command else None, False)
        self.asked = {c: [] for c in REQUESTS.values()}   # what each request asked for, in order
        # The memory card: block number -> 512 bytes, and its switches.
        self.card = {}
        if args.card_blocks:
            if not self.family.card or not 0 <= args.card_blocks <= CARD_BLOCKS:
                raise ValueError("--card-blocks: the family has no card, or not 0..%d" % CARD_BLOCKS)
            self.card = {n: card_pattern(n) for n in range(1, args.card_blocks + 1)}
        self.card_stop = None        # blocks the next card transfer carries before it stops, or None
        self.card_stopped = False    # a dump stopped: kind-127 blocks are neither stored nor answered
        self.card_faults = []        # (Res, blocks acknowledged first, Act) of spoilt kind-127 acknowledgements
        # The loudness log (a family with one): its header and values, and its switches.
        self.log_header, self.log_blocks = b"", []
        self.log_stop = None         # data blocks the next log transfer sends before it stops, or None
        self.log_resets = 0
        self.meter_turn = 0          # meter answers sent: the values move on each
        if self.family.loudness_log:
            self.make_log(["--values=" + ",".join(str(v) for v in log_values(args.log_seconds))]
                          + (args.log_options.split() if args.log_options else []))
        elif args.log_options:
            raise ValueError("--log-options: the family has no loudness log")
        # The line opens once the options above proved sound.
        super().__init__(args)

    # The table.
    def get(self, t, g, i):
        return self.table.get(t, g, i)

    def dump(self, t, g, first, count):
        """One 0x22 dump of ids first..first+count-1 (clipped to the table), or b'' when none remain."""
        values = self.table.answer(t, g, first, count)
        if values is None:
            return b""
        return sx.param_dump(self.unit, self.model, t, g, first, values)

    def _bank(self, kind, number):
        bank = self.banks.get(kind, {}).get(number)
        if bank is None:
            raise ValueError("no bank %d of kind %d" % (number, kind))
        return bank

    def _add_fault(self, words):
        if not words or words[0] not in FAULTS:
            raise ValueError("a fault is one of %s" % ", ".join(FAULTS))
        self.faults.append((words[0], _request(words[1]) if len(words) > 1 else None))

    @staticmethod
    def _media_code(value):
        code = _int(value) if isinstance(value, str) else value
        if not 2 <= code <= 0x7F:
            raise ValueError("a refusing media result is 2..127")
        return code

    def _asked(self, word):
        request = _request(word)
        if request not in self.asked:
            raise ValueError("no request %s" % word)
        return self.asked[request]

    def reply(self, data):
        self.send_after(self.args.delay_ms, data)

    def answer(self, request, messages, prefix=b"", gap_ms=0):
        """Sends the messages that answer one request (after `prefix`, noise that no switch
        touches; `gap_ms` apart), unless a drop or a fault says otherwise."""
        messages = [m for m in messages if m]
        if not messages:
            return
        for key in (request, None):
            if self.drops.get(key, 0) > 0:
                self.drops[key] -= 1
                self.note("answer to 0x%02X dropped" % request)
                return
        out = []
        for msg in messages:
            for n, (fault, only) in enumerate(self.faults):
                if only not in (None, request) or (fault == "checksum" and msg[6] not in CHECKSUMMED):
                    continue
                del self.faults[n]
                msg = self.spoil(fault, msg)
                break
            out.append(msg)
        if gap_ms <= 0:
            self.reply(prefix + b"".join(out))
            return
        self.reply(prefix + out[0])
        for i, msg in enumerate(out[1:], 1):
            self.send_after(self.args.delay_ms + i * gap_ms, msg)

    def spoil(self, fault, msg):
        if fault == "checksum":
            return msg[:-2] + bytes([(msg[-2] + 1) & 0x7F]) + b"\xF7"
        if fault == "truncated":
            return msg[:max(7, len(msg) // 2)] + b"\xF7"
        other = 0x51 if self.model != 0x51 else 0x4F
        return msg[:5] + bytes([other]) + msg[6:]

    # The images, banks and headers.
    def edit_preset(self, kind):
        image = self.table.images.get(kind) if self.family.images else None
        return b"" if image is None else sx.preset_data(self.unit, self.model, kind, 0, image)

    def bank_answer(self, kind, number):
        bank = self.banks.get(kind, {}).get(number)
        first = number * 128 + 1
        if bank is None:
            return sx.bank_info(self.unit, self.model, kind, first)
        return sx.bank_info(self.unit, self.model, kind, first, bank.name.encode("latin-1"), bank.count)

    def locate(self, kind, number):
        """(bank, slot) of a preset number inside a bank's preset count, or None."""
        if number < 1:
            return None
        bank = self.banks.get(kind, {}).get((number - 1) // 128)
        slot = (number - 1) % 128
        return None if bank is None or slot >= bank.count else (bank, slot)

    def preset_image(self, kind, number):
        """The image of a preset (stored, or the default of its number)."""
        place = self.locate(kind, number)
        if place is not None and place[1] in place[0].images:
            return place[0].images[place[1]]
        return default_image(kind, len(self.table.images[kind]), number, self.family.header_text, self.family)

    def has_header(self, kind, number):
        if number < 1:
            return False
        bank = self.banks.get(kind, {}).get((number - 1) // 128)
        slot = (number - 1) % 128
        return bank is not None and slot < bank.count and slot in bank.slots

    def header_answer(self, kind, first, count, offset, length):
        """The 0x21 headers of first..first+count-1 that exist, with the range ends of --range-end."""
        out = []
        gap = None
        for number in range(first, first + count):
            if self.has_header(kind, number):
                if gap is not None and self.range_end == "gap":
                    out.append(sx.range_end(self.unit, self.model, kind, gap, number - gap))
                gap = None
                text = self.preset_image(kind, number)[:self.family.header_length(kind)][offset:offset + length]
                out.append(sx.preset_header(self.unit, self.model, kind, number, text, offset))
            elif gap is None:
                gap = number
        if self.range_end == "gap":
            if gap is not None:
                out.append(sx.range_end(self.unit, self.model, kind, gap, first + count - gap))
        else:
            out.append(sx.range_end(self.unit, self.model, kind, first, count))
        return out

    # The line.
    def on_bytes(self, data):
        for msg in self.collector.feed(data):
            self.received += 1
            self.log(sx.to_hex(msg))
            self.handle(msg)

    def handle(self, msg):
        if len(msg) < 8 or msg[1:4] != sx.MAKER_ID:
            self.note("message of another maker or too short ignored: " + sx.to_hex(msg))
            return
        command = msg[6]
        if command == sx.CMD_IDENTITY_REQUEST:
            if not sx.is_identity_request(msg):
                self.note("malformed identity request ignored: " + sx.to_hex(msg))
                return
            self.asked[command].append("")
            if not self.silent and self.answer_identity:
                self.send_identity()
            return
        if msg[5] != self.model:
            self.note("message for model 0x%02X ignored" % msg[5])
            return
        if self.args.match_unit and msg[4] not in (self.unit, 0x7F):
            return
        if command == sx.CMD_PARAM_REQUEST:
            req = sx.parse_param_request(msg)
            if req is None:
                self.note("malformed parameter request ignored: " + sx.to_hex(msg))
                return
            self.asked[command].append("%d:%d:%d+%d" % req)
            if not self.silent:
                self.answer(command, [self.dump(*req)])
        elif command in (sx.CMD_PRESET_REQUEST, sx.CMD_BANK_REQUEST, sx.CMD_HEADER_REQUEST,
                         sx.CMD_METER_REQUEST) and self.family.images:
            self.handle_unit_request(command, msg)
        elif command == sx.CMD_MEDIA_COMMAND and self.family.images:
            self.handle_media_command(msg)
        elif command == sx.CMD_PRESET_COMMAND and self.family.images:
            self.handle_preset_command(msg)
        elif command == sx.CMD_PRESET_DATA and self.family.images:
            self.receive_preset(msg)
        elif command == sx.CMD_PARAM_DUMP:
            parsed = sx.parse_param_dump(msg)
            if parsed is None or (len(msg) - 12) % 2:
                self.note("malformed parameter message ignored: " + sx.to_hex(msg))
                return
            t, g, first, values = parsed
            self.asked[command].append("%d:%d:%d=%s" % (t, g, first, ",".join(str(v) for v in values)))
            for n, v in enumerate(values):
                if self.family.dumps_unsigned(t, g, first + n):
                    v &= 0x3FFF
                if not self.table.set(t, g, first + n, v):
                    self.note("parameter %d:%d:%d outside the table" % (t, g, first + n))
            if (self.family.loudness_log and (t, g) == (1, LOG_GROUP) and first <= LOG_RESET < first + len(values)
                    and values[LOG_RESET - first] != 0 and self.table.algorithm() == LOG_GROUP):
                self.log_reset()

    def handle_unit_request(self, command, msg):
        parse = {sx.CMD_PRESET_REQUEST: sx.parse_preset_request, sx.CMD_BANK_REQUEST: sx.parse_bank_request,
                 sx.CMD_HEADER_REQUEST: sx.parse_header_request, sx.CMD_METER_REQUEST: sx.parse_meter_request}
        req = parse[command](msg)
        if req is None:
            self.note("malformed request 0x%02X ignored: %s" % (command, sx.to_hex(msg)))
            return
        if command == sx.CMD_PRESET_REQUEST:
            kind, first, count = req
            self.asked[command].append("%d:%d+%d" % req)
            if kind == CARD_KIND and self.family.card:
                if not self.silent:
                    self.stream_card(first, count)
                return
            if kind == LOG_KIND and self.family.loudness_log:
                if not self.silent:
                    self.stream_log(first, count)
                return
            if first != 0 and kind in self.table.images:
                if not self.silent:
                    self.stream_presets(kind, first, count)
                return
            if first != 0 or count != 1:
                self.note("request for presets %d+%d of kind %d not answered" % (first, count, kind))
                return
            reply = [self.edit_preset(kind)]
        elif command == sx.CMD_BANK_REQUEST:
            self.asked[command].append("%d:%d" % req)
            reply = [self.bank_answer(*req)]
        elif command == sx.CMD_HEADER_REQUEST:
            self.asked[command].append("%d:%d+%d" % req[:3])
            reply = self.header_answer(*req)
        else:
            self.asked[command].append("%d" % req)
            if (self.family.loudness_log or self.args.meters) and not self.silent:
                self.answer(command, [self.meter_answer(req)])
            return   # the other families send meters on command only, unless --meters
        if not self.silent:
            self.answer(command, reply)

    def stream_presets(self, kind, first, count):
        """'E' of a range: one numbered 0x20 per preset first..first+count-1 that lies in a bank,
        --stream-gap-ms apart; the stream switches stop it or spoil one of its messages."""
        out = []
        for number in range(first, first + count):
            if self.locate(kind, number) is None:
                self.note("preset %d of kind %d is in no bank: not streamed" % (number, kind))
                continue
            out.append(sx.preset_data(self.unit, self.model, kind, number, self.preset_image(kind, number)))
        if self.stream_corrupt is not None:
            index, fault = self.stream_corrupt
            self.stream_corrupt = None
            if index < len(out):
                out[index] = self.spoil(fault, out[index])
        if self.stream_stop is not None:
            sent, silent = self.stream_stop
            self.stream_stop = None
            sent = len(out) // 2 if sent is None else sent
            self.note("stream of %d presets stopped after %d%s" % (len(out), sent, ", silent" if silent else ""))
            out = out[:sent]
            if silent:
                self.silent = True
        self.answer(sx.CMD_PRESET_REQUEST, out, gap_ms=self.args.stream_gap_ms)

    def make_log(self, options):
        """The log built by loudness_log_make.py --kind egret from its options (values included):
        the 120-byte header and the data blocks."""
        _, data = loudness_log_make.build(["-", "--kind", "egret"] + list(options))
        header, stream = data[:loudness_log_make.EGRET_HEADER], data[loudness_log_make.EGRET_HEADER:]
        self.log_header = header
        self.log_blocks = loudness_log_make.egret_blocks(stream)

    def stream_log(self, first, count):
        """'E' (126, 0, 1): the header (0x20 kind 126, number 0, the 120 header bytes in 512), then
        the data blocks 1..n, --stream-gap-ms apart; log-stop cuts the blocks short."""
        if first != 0:
            self.note("log request %d+%d not answered" % (first, count))
            return
        out = [sx.preset_data(self.unit, self.model, LOG_KIND, 0, self.log_header.ljust(512, b"\0"))]
        blocks = self.log_blocks
        if self.log_stop is not None:
            self.note("log of %d blocks stopped after %d" % (len(blocks), self.log_stop))
            blocks, self.log_stop = blocks[:self.log_stop], None
        out += [sx.preset_data(self.unit, self.model, LOG_KIND, n, block) for n, block in enumerate(blocks, 1)]
        self.answer(sx.CMD_PRESET_REQUEST, out, gap_ms=self.args.stream_gap_ms)

    def meter_answer(self, selection):
        """The meters a 'J' brings: selection 2 a type-2 message of items 0..43, any other a type-0
        message of items 0..6."""
        mtype, first, end = METER_ITEMS.get(selection, METER_ITEMS[1])
        turn, self.meter_turn = self.meter_turn, self.meter_turn + 1
        triples = [(item, meter_value(turn, item), False) for item in range(first, end)]
        return sx.unit_meter_message(self.unit, self.model, mtype, triples)

    def log_reset(self):
        """The engine's "Reset" written to 1: the log is emptied (a header of 0 blocks and length 0)
        and the unit reports Reset back at 0."""
        self.log_resets += 1
        self.make_log(["--values="])
        self.table.set(1, LOG_GROUP, LOG_RESET, 0)
        self.send(sx.param_dump(self.unit, self.model, 1, LOG_GROUP, LOG_RESET, [0]))

    def stream_card(self, first, count):
        """A grab ('E' of kind 127): the card's blocks first, first + 1, ... while the card holds
        them, at most count, --stream-gap-ms apart; card-stop cuts it short."""
        out = []
        number = first
        while number < first + count and number in self.card:
            out.append(sx.preset_data(self.unit, self.model, CARD_KIND, number, self.card[number]))
            number += 1
        if self.card_stop is not None:
            self.note("grab of %d blocks stopped after %d" % (len(out), self.card_stop))
            out, self.card_stop = out[:self.card_stop], None
        self.note("grab %d+%d: %d blocks" % (first, count, len(out)))
        self.answer(sx.CMD_PRESET_REQUEST, out, gap_ms=self.args.stream_gap_ms)

    def receive_card_block(self, msg):
        """A dumped block (0x20 of kind 127): stored on the card under its number and acknowledged
        as a store (0x2C Cmd 1, Act 1, Res 0); card-fault answers one with the card's fault in Res
        (Act 1, or Act 0 to refuse it) and keeps nothing, card-stop ends the dump (nothing stored or
        answered after it)."""
        parsed = sx.parse_preset_data(msg, CARD_BLOCK)
        if parsed is None:
            self.note("malformed card block refused: " + sx.to_hex(msg[:12]) + " ...")
            if len(msg) > 10 and not self.silent:
                self.preset_result(sx.CMD_PRESET_DATA, CARD_KIND, sx.join14(msg[8], msg[9]), PRESET_STORE,
                                   PRESET_REFUSED)
            return
        _, number, block = parsed
        if self.card_stopped or self.silent:
            self.note("card block %d not taken: the dump stopped" % number)
            return
        if self.card_stop is not None:
            if self.card_stop <= 0:
                self.card_stop, self.card_stopped = None, True
                self.note("card dump stopped at block %d" % number)
                return
            self.card_stop -= 1
        if self.card_faults:
            res, before, act = self.card_faults[0]
            if before <= 0:
                self.card_faults.pop(0)
                self.note("card block %d acknowledged with Act %d, fault %d" % (number, act, res))
                self.answer(sx.CMD_PRESET_DATA, [sx.preset_result(self.unit, self.model, CARD_KIND, number,
                                                                  PRESET_STORE, act, res)])
                return
            self.card_faults[0] = (res, before - 1, act)
        if not 1 <= number <= CARD_BLOCKS:
            self.note("card block %d outside 1..%d" % (number, CARD_BLOCKS))
            self.preset_result(sx.CMD_PRESET_DATA, CARD_KIND, number, PRESET_STORE, PRESET_REFUSED)
            return
        self.card[number] = bytes(block)
        self.preset_result(sx.CMD_PRESET_DATA, CARD_KIND, number, PRESET_STORE)

    def card_bytes(self):
        """The card's blocks 1, 2, ... as one byte string, up to the first block it lacks."""
        out = bytearray()
        number = 1
        while number in self.card:
            out += self.card[number]
            number += 1
        return bytes(out)

    def format_card(self):
        """'M' command 0: the card's blocks go and every card bank (64 and up) is empty."""
        self.card = {}
        for banks in self.banks.values():
            for number, bank in banks.items():
                if number >= FIRST_CARD_BANK:
                    bank.slots, bank.images = set(), {}

    def refused(self, command):
        """The Res of a preset command the preset-fail switch refuses, or None."""
        if self.preset_fail is None or self.preset_fail[1] not in (None, command):
            return None
        res, _, once = self.preset_fail
        if once:
            self.preset_fail = None
        self.note("preset command %d refused with %d" % (command, res))
        return res

    def preset_result(self, request, kind, number, command, res=None):
        """0x2C answering `request`: Act 1 Res 0 when `res` is None (done), else Act 0 with that Res."""
        act, res = (1, 0) if res is None else (0, res)
        self.answer(request, [sx.preset_result(self.unit, self.model, kind, number, command, act, res)])

    def receive_preset(self, msg):
        """A numbered 0x20 (a bank file's message): stored into its slot and acknowledged as a
        store (0x2C Cmd 1 Act 1); one the unit cannot take is refused (Act 0). Number 0 is
        the edit preset: taken, not acknowledged."""
        kind = msg[7] if len(msg) > 8 else -1
        if kind == CARD_KIND and self.family.card:
            self.asked[sx.CMD_PRESET_DATA].append("%d:%d" % (kind, sx.join14(msg[8], msg[9])) if len(msg) > 10 else "?")
            self.receive_card_block(msg)
            return
        size = len(self.table.images.get(kind, b""))
        parsed = sx.parse_preset_data(msg, size) if size else None
        self.asked[sx.CMD_PRESET_DATA].append("%d:%d" % (kind, sx.join14(msg[8], msg[9])) if len(msg) > 10 else "?")
        if parsed is None:
            self.note("malformed preset data refused: " + sx.to_hex(msg[:12]) + " ...")
            if len(msg) > 10 and not self.silent:
                self.preset_result(sx.CMD_PRESET_DATA, max(kind, 0), sx.join14(msg[8], msg[9]), PRESET_STORE,
                                   PRESET_REFUSED)
            return
        kind, number, image = parsed
        if number == 0:
            self.table.load(kind, image)
            return
        place = self.locate(kind, number)
        res = self.refused(PRESET_STORE)
        if res is None and (place is None or (number - 1) // 128 < FIRST_USER_BANK):
            self.note("preset %d of kind %d is in no user bank: not stored" % (number, kind))
            res = PRESET_REFUSED
        if res is None:
            place[0].images[place[1]] = bytes(image)
            place[0].slots.add(place[1])
        if not self.silent:
            self.preset_result(sx.CMD_PRESET_DATA, kind, number, PRESET_STORE, res)

    def handle_preset_command(self, msg):
        """'L': recall a used preset into the edit preset, store the edit preset into a user slot,
        delete a used user preset; each answered with 0x2C (Act 1 Res 0, or Act 0 Res 2 when the
        preset or bank is not there, or what preset-fail says)."""
        req = sx.parse_preset_command(msg)
        if req is None:
            self.note("malformed preset command ignored: " + sx.to_hex(msg))
            return
        kind, number, command, value = req
        self.asked[sx.CMD_PRESET_COMMAND].append("%d:%d:%d:%d" % req)
        if self.silent or kind not in self.table.images:
            return
        res = self.refused(command)
        place = self.locate(kind, number)
        user = place is not None and (number - 1) // 128 >= FIRST_USER_BANK
        if res is not None:
            pass
        elif command == PRESET_RECALL and place is not None and place[1] in place[0].slots:
            self.table.load(kind, self.preset_image(kind, number))
        elif command == PRESET_STORE and user:
            place[0].images[place[1]] = self.stored_image(kind)
            place[0].slots.add(place[1])
        elif command == PRESET_DUMP and self.family.card and (
                number == 0 or place is not None and place[1] in place[0].slots):
            image = self.table.images[kind] if number == 0 else self.preset_image(kind, number)
            self.answer(sx.CMD_PRESET_COMMAND, [sx.preset_data(self.unit, self.model, kind, number, image)])
        elif command == PRESET_DELETE and number == 0:
            self.table.load(kind, edit_image(kind, len(self.table.images[kind]), self.family.header_text,
                                             self.family))
            self.start_algorithm(kind)
        elif command == PRESET_DELETE and user and place[1] in place[0].slots:
            place[0].slots.discard(place[1])
            place[0].images.pop(place[1], None)
        else:
            self.note("preset command %d of preset %d of kind %d not carried out" % (command, number, kind))
            res = PRESET_REFUSED
        self.preset_result(sx.CMD_PRESET_COMMAND, kind, number, command, res)

    def stored_image(self, kind):
        """The image a store keeps: the edit preset, whose info (group 1 of the engine image)
        the unit writes itself while its automatic-info setting is on."""
        image = bytearray(self.table.images[kind])
        auto = self.family.auto_info
        if auto is not None and kind == 1 and self.table.get(*auto) != 0:
            image[32:96] = sx._fixed_text(auto_info_text(self.table.algorithm()), 64)
        return bytes(image)

    def bank_media_command(self, ptype, command, data):
        """Carries out a bank copy, rename or clearing; False when it cannot (a bank missing, a
        factory bank as the destination, data too short)."""
        banks = self.banks.get(ptype, {})
        if command == MEDIA_BANK_COPY and data is not None and len(data) >= 2:
            source, dest = banks.get(data[0]), banks.get(data[1])
            if source is None or dest is None or data[1] < FIRST_USER_BANK:
                return False
            dest.images = {slot: bytes(self.preset_image(ptype, data[0] * 128 + slot + 1))
                           for slot in source.slots if slot < dest.count}
            dest.slots = set(dest.images)
            return True
        if command == MEDIA_BANK_RENAME and data is not None and len(data) >= 1:
            bank = banks.get(data[0])
            if bank is None:
                return False
            bank.name = data[1:1 + BANK_NAME].decode("latin-1")
            return True
        if command == MEDIA_BANK_CLEAR and data is not None and len(data) >= 1:
            bank = banks.get(data[0])
            if bank is None or data[0] < FIRST_USER_BANK:
                return False
            bank.slots, bank.images = set(), {}
            return True
        return False

    def handle_media_command(self, msg):
        """'M': the unit works on the command, reporting 0x2D with Res 1 and its percent every
        --media-step-ms, then Res 0 (done); a refusal (media-fail) or a command it does not know
        is answered at once with Act 0 and the error code."""
        req = sx.parse_media_command(msg)
        if req is None:
            self.note("malformed media command ignored: " + sx.to_hex(msg))
            return
        medium, ptype, command, value, data = req
        self.asked[sx.CMD_MEDIA_COMMAND].append("%d:%d:%d:%d%s" % (medium, ptype, command, value,
                                                                   "" if data is None else ":" + data.hex().upper()))
        if self.silent:
            return
        if self.drops.get(sx.CMD_MEDIA_COMMAND, 0) > 0:
            self.drops[sx.CMD_MEDIA_COMMAND] -= 1
            self.note("answer to 0x%02X dropped" % sx.CMD_MEDIA_COMMAND)
            return

        def result(act, res, percent):
            return sx.media_result(self.unit, self.model, medium, ptype, command, act, res, percent)

        if self.media_fail is not None:
            code, once = self.media_fail
            if once:
                self.media_fail = None
            self.note("media command %d refused with %d" % (command, code))
            self.reply(result(0, code, 0))
            return
        if command == MEDIA_FORMAT and self.family.card:
            self.format_card()
        elif command not in MEDIA_CLONE and not self.bank_media_command(ptype, command, data):
            self.note("media command %d not carried out" % command)
            self.reply(result(0, MEDIA_UNSPECIFIED, 0))
            return
        steps, gap = self.args.media_steps, self.args.media_step_ms
        delay = self.args.delay_ms
        for i in range(steps):
            self.send_after(delay + i * gap, result(1, MEDIA_WORKING, i * 100 // steps))
        self.send_after(delay + steps * gap, result(1, MEDIA_DONE, 100))

    def send_identity(self, asked=True):
        a = self.args
        out = bytearray()
        if a.noise:
            out += self.garbage(a.noise)
        good = sx.identity_reply(a.id, a.name.encode("latin-1"), a.description.encode("latin-1"),
                                 self.unit, self.model)
        if self.replies_sent == 0:
            if a.truncated_first:
                out += good[:60]
            if a.bad_end_first:
                out += good[:141] + b"\x00"
        self.replies_sent += 1
        if asked:
            self.answer(sx.CMD_IDENTITY_REQUEST, [good], bytes(out))
        else:
            self.reply(bytes(out) + good)

    # The control channel.
    def _address(self, args, n_tail):
        """[type group] then n_tail more numbers; the type and group default to --type and --group."""
        nums = [_int(x) for x in args]
        if len(nums) == n_tail:
            return [self.args.type, self.args.group] + nums
        if len(nums) == n_tail + 2:
            return nums
        raise ValueError("expected %d or %d numbers" % (n_tail, n_tail + 2))

    def on_command(self, word, args):
        if word == "set":
            t, g, i, v = self._address(args, 2)
            if not self.table.set(t, g, i, v):
                raise ValueError("id outside the table")
            # An image value has no 'G' block: its one-value dump is sent all the same.
            self.send(self.dump(t, g, i, 1) or sx.param_dump(self.unit, self.model, t, g, i, [self.get(t, g, i)]))
            return "OK"
        if word == "get":
            t, g, i = self._address(args, 1)
            return "OK %d" % self.get(t, g, i)
        if word == "dump":
            if args:
                t, g, first, count = self._address(args, 2)
            else:
                block = self.table.block(self.args.type, self.args.group)
                size = block.size if block is not None and block.size is not None else 0
                t, g, first, count = self.args.type, self.args.group, 0, size
            self.send(self.dump(t, g, first, count))
            return "OK"
        if word == "silence":
            self.silent = args[0] == "on"
            return "OK"
        if word == "garbage":
            self.send(self.garbage(_int(args[0])))
            return "OK"
        if word == "send":
            self.send(sx.from_hex("".join(args)))
            return "OK"
        if word == "cc":
            channel, controller, value = (_int(x) for x in args)
            self.send(bytes([0xB0 | (channel & 0x0F), controller & 0x7F, value & 0x7F]))
            return "OK"
        if word == "identity":
            self.send_identity(asked=False)
            return "OK"
        if word == "received":
            return "OK %d" % self.received
        if self.family.images:
            return self.on_unit_command(word, args)
        return "ERR unknown command %s" % word

    def on_unit_command(self, word, args):
        """Commands of a family with preset images."""
        if word == "clock":
            value = _int(args[0])
            self.table.set(0, 127, 66, value)
            self.send(self.dump(0, 127, 66, 1))
            return "OK"
        if word == "meter":
            self.send(sx.unit_meter_message(self.unit, self.model, _int(args[0]), sx.meter_items(args[1:])))
            return "OK"
        if word == "edit":
            self.send(self.edit_preset(_int(args[0])))
            return "OK"
        if word == "image":
            kind = _int(args[0])
            if kind not in self.table.images:
                raise ValueError("no image of kind %d" % kind)
            if len(args) > 1:
                self.table.load(kind, sx.from_hex("".join(args[1:])))
                return "OK"
            return "OK " + self.table.images[kind].hex().upper()
        if word == "bank":
            kind, number, count = _ints(args, 3)
            if kind not in self.banks or not 0 <= number <= 127:
                raise ValueError("no kind %d or bank %d" % (kind, number))
            self.banks[kind][number] = Bank(kind, number, count)
            return "OK"
        if word == "nobank":
            kind, number = _ints(args, 2)
            self._bank(kind, number)
            del self.banks[kind][number]
            return "OK"
        if word == "headers":
            self._bank(_int(args[0]), _int(args[1])).slots = set(_numbers(args[2]))
            return "OK"
        if word == "range-end":
            if args[0] not in RANGE_END_MODES:
                raise ValueError("range-end is gap or every")
            self.range_end = args[0]
            return "OK"
        if word == "identity-answer":
            self.answer_identity = args[0] == "on"
            return "OK"
        if word == "drop":
            request = _request(args[0])
            self.drops[request] = self.drops.get(request, 0) + (_int(args[1]) if len(args) > 1 else 1)
            return "OK"
        if word == "fault":
            self._add_fault(args)
            return "OK"
        if word == "asked":
            items = self._asked(args[0])
            return " ".join(["OK", str(len(items))] + [x for x in items if x])
        if word == "forget":
            for items in self.asked.values():
                items.clear()
            return "OK"
        if word == "preset-result":
            self.send(sx.preset_result(self.unit, self.model, *_ints(args, 5)))
            return "OK"
        if word == "preset-fail":
            if args == ["off"]:
                self.preset_fail = None
                return "OK"
            once = args[-1:] == ["once"]
            rest = args[:-1] if args[-1:] in (["once"], ["always"]) else args
            if not 1 <= len(rest) <= 2:
                raise ValueError("preset-fail RES [CMD] [once|always] or off")
            res = _int(rest[0])
            if not 1 <= res <= 0x7F:
                raise ValueError("a refusing preset result is 1..127")
            self.preset_fail = (res, _int(rest[1]) if len(rest) > 1 else None, once)
            return "OK"
        if word == "stream-stop":
            silent = args[-1:] == ["silent"]
            rest = args[:-1] if silent else args
            if len(rest) > 1:
                raise ValueError("stream-stop [N] [silent]")
            self.stream_stop = (_int(rest[0]) if rest else None, silent)
            return "OK"
        if word == "stream-corrupt":
            if not 1 <= len(args) <= 2 or args[1:] not in ([], ["checksum"], ["truncated"], ["model"]):
                raise ValueError("stream-corrupt INDEX [checksum|truncated|model]")
            self.stream_corrupt = (_int(args[0]), args[1] if len(args) > 1 else "checksum")
            return "OK"
        if word == "values":
            t, g, first, count = _ints(args, 4)
            if not 1 <= count <= 256:
                raise ValueError("values T G FIRST COUNT (1..256)")
            return "OK " + " ".join(str(self.get(t, g, first + k)) for k in range(count))
        if word == "preset":
            kind, number = _ints(args, 2)
            if kind not in self.table.images or self.locate(kind, number) is None:
                raise ValueError("no preset %d of kind %d" % (number, kind))
            bank, slot = self.locate(kind, number)
            return "OK %s %s" % ("used" if slot in bank.slots else "empty",
                                 bytes(self.preset_image(kind, number)).hex().upper())
        if word == "bank-name":
            kind, number = _ints(args, 2)
            return "OK " + self._bank(kind, number).name
        if word == "media-fail":
            if args == ["off"]:
                self.media_fail = None
                return "OK"
            if not 1 <= len(args) <= 2 or args[1:] not in ([], ["once"], ["always"]):
                raise ValueError("media-fail RES [once|always] or off")
            self.media_fail = (self._media_code(args[0]), args[1:] == ["once"])
            return "OK"
        if word == "media-result":
            self.send(sx.media_result(self.unit, self.model, *_ints(args, 6)))
            return "OK"
        if word == "algorithm" and self.family.algorithm_group is not None:
            return self.switch_algorithm(args)
        if word.startswith("card") and self.family.card:
            return self.on_card_command(word, args)
        if word.startswith("log") and self.family.loudness_log:
            return self.on_log_command(word, args)
        return "ERR unknown command %s" % word

    def on_log_command(self, word, args):
        """The loudness log's commands."""
        if word == "log":
            if args:
                self.make_log(args)
            blocks, length = int.from_bytes(self.log_header[0:4], "little", signed=True), \
                int.from_bytes(self.log_header[4:8], "little", signed=True)
            return "OK blocks=%d length=%d sent=%d resets=%d" % (blocks, length, len(self.log_blocks), self.log_resets)
        if word == "log-seconds":
            self.make_log(["--values=" + ",".join(str(v) for v in log_values(_ints(args, 1)[0]))])
            return "OK"
        if word == "log-header":
            self.send(sx.preset_data(self.unit, self.model, LOG_KIND, 0, self.log_header.ljust(512, b"\0")))
            return "OK"
        if word == "log-stop":
            self.log_stop = None if args == ["off"] else _ints(args, 1)[0]
            return "OK"
        return "ERR unknown command %s" % word

    def start_algorithm(self, kind):
        """An edit image brought back to its start runs the family's start algorithm again."""
        ag = self.family.algorithm_group
        if ag is not None and kind == ag.kind:
            self.table.images[kind][ag.selector_at:ag.selector_at + 2] = ag.start.to_bytes(2, "big")

    def switch_algorithm(self, args):
        """`algorithm N [value]`: the engine runs algorithm N; the unit sends its engine edit preset
        (or, with `value`, only the one-value 0x22 of the algorithm word)."""
        if not 1 <= len(args) <= 2 or args[1:] not in ([], ["value"]):
            raise ValueError("algorithm N [value]")
        ag = self.family.algorithm_group
        number = _int(args[0])
        if not 0 <= number <= 0xFFFF:
            raise ValueError("algorithm 0..65535")
        self.table.images[ag.kind][ag.selector_at:ag.selector_at + 2] = number.to_bytes(2, "big")
        pid = next(r.first for r in self.family.rows if r.ptype == ag.kind and r.offset == ag.selector_at)
        if args[1:] == ["value"]:
            self.send(sx.param_dump(self.unit, self.model, ag.kind, 0, pid, [number]))
        else:
            self.send(self.edit_preset(ag.kind))
        return "OK"

    def on_card_command(self, word, args):
        """The memory card's commands."""
        if word == "card":
            data = self.card_bytes()
            return "OK blocks=%d contiguous=%d" % (len(self.card), len(data) // CARD_BLOCK)
        if word == "card-blocks":
            count = _ints(args, 1)[0]
            if not 0 <= count <= CARD_BLOCKS:
                raise ValueError("card-blocks 0..%d" % CARD_BLOCKS)
            self.card = {n: card_pattern(n) for n in range(1, count + 1)}
            return "OK"
        if word == "card-save":
            with open(args[0], "wb") as f:
                f.write(self.card_bytes())
            return "OK %d" % (len(self.card_bytes()))
        if word == "card-load":
            with open(args[0], "rb") as f:
                data = f.read(CARD_BLOCK * CARD_BLOCKS + 1)
            if len(data) > CARD_BLOCK * CARD_BLOCKS:
                raise ValueError("a card holds at most %d bytes" % (CARD_BLOCK * CARD_BLOCKS))
            self.card = {}
            for k in range(0, len(data), CARD_BLOCK):
                self.card[k // CARD_BLOCK + 1] = data[k:k + CARD_BLOCK].ljust(CARD_BLOCK, b"\0")
            return "OK %d" % len(self.card)
        if word == "card-stop":
            if args == ["off"]:
                self.card_stop, self.card_stopped = None, False
                return "OK"
            self.card_stop, self.card_stopped = _ints(args, 1)[0], False
            return "OK"
        if word == "card-fault":
            if args == ["off"]:
                self.card_faults = []
                return "OK"
            act = 0 if args[-1:] == ["refuse"] else 1
            rest = args[:-1] if args[-1:] == ["refuse"] else args
            if not 1 <= len(rest) <= 2:
                raise ValueError("card-fault RES [AFTER] [refuse] | card-fault off")
            res = _int(rest[0])
            if not 1 <= res <= 0x7F:
                raise ValueError("a card fault is Res 1..127")
            self.card_faults.append((res, _int(rest[1]) if len(rest) > 1 else 0, act))
            return "OK"
        if word == "card-wiz":
            head = wiz_header(self.card_bytes())
            if head is None:
                return "ERR the card holds no software image header"
            major, minor, length, code = head
            return "OK version=%d.%d length=%d code=0x%08X blocks=%d %s" % (
                major, minor, length, code, len(self.card), "good" if code == WIZ_CODE else "illegal")
        if word == "card-event":
            res = _ints(args, 1)[0]
            self.send(sx.media_result(self.unit, self.model, 1, 0, MEDIA_CARD_EVENT, 1, res & 0x7F, 100))
            return "OK"
        return "ERR unknown command %s" % word


def make(argv=None):
    """The simulator for these command-line arguments, not yet running."""
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    Simulator.add_common_arguments(p)
    p.add_argument("--family", default="test-unit",
                   help="the family record to play: %s (default test-unit)" % ", ".join(families.names()))
    p.add_argument("--name", help="device name of the identity reply (Latin-1; default: the family's)")
    p.add_argument("--description", help="second text of the identity reply (default: the family's)")
    p.add_argument("--id", type=_int, help="28-bit device id (default: the family's)")
    p.add_argument("--model", type=_model,
                   help="model byte: a number or a family name (wren 0x4F, finch 0x51, gannet 0x5A, egret 0x5B, ...;"
                        " default: the family's)")
    p.add_argument("--unit", type=_int, default=0, help="unit byte of the messages the unit sends")
    p.add_argument("--match-unit", action="store_true",
                   help="answer only messages for this unit byte or 0x7F (default: any unit byte)")
    p.add_argument("--params", type=_int,
                   help="parameter ids per type and group (0..N-1; default: the sizes of the family's blocks)")
    p.add_argument("--fill", choices=("zero", "id"),
                   help="initial value of a parameter not given by --value: 0, or its id (default: the family's)")
    p.add_argument("--value", action="append", metavar="T:G:ID=V", help="initial value of one parameter")
    p.add_argument("--type", type=_int, default=0, help="preset type the short control commands use")
    p.add_argument("--group", type=_int, default=0, help="group the short control commands use")
    p.add_argument("--noise", type=_int, default=0, help="random bytes sent before every identity reply")
    p.add_argument("--truncated-first", action="store_true",
                   help="send the first 60 bytes of a reply before the first whole reply")
    p.add_argument("--bad-end-first", action="store_true",
                   help="send a 142-byte reply ending in 0x00 instead of 0xF7 before the first whole reply")
    p.add_argument("--delay-ms", type=_int, default=0, help="delay before every answer")
    p.add_argument("--silent", action="store_true", help="start silent (answer nothing)")
    p.add_argument("--meters", action="store_true",
                   help="answer every 'J' with meters that move from answer to answer, as a unit in use does "
                        "(a family with a loudness log always does; others otherwise send meters on command only)")
    p.add_argument("--image", action="append", metavar="KIND=HEX",
                   help="the first bytes of an edit preset image (the rest keeps the start pattern)")
    p.add_argument("--banks", action="append", metavar="KIND:LIST",
                   help="the banks of a kind, e.g. 0:0-2,32,33 or 1:none (default 0:0,32 and 1:0,1,32)")
    p.add_argument("--preset-count", type=_int, default=4, help="preset count of every bank (default 4)")
    p.add_argument("--bank-size", action="append", metavar="KIND:BANK=N", help="preset count of one bank")
    p.add_argument("--headers", action="append", metavar="KIND:BANK=SLOTS",
                   help="the slots (0..127) of a bank that hold a header, e.g. 0:32=0,2-3 (default: all)")
    p.add_argument("--range-end", choices=RANGE_END_MODES, default="gap",
                   help="0x28 for each stretch without headers (gap) or once after every 'F' answer (every)")
    p.add_argument("--no-identity", action="store_true", help="do not answer the identity request")
    p.add_argument("--drop", action="append", metavar="REQ[:N]",
                   help="drop the next N answers (1) to a request: G, E, I, F, identity, any or a command byte")
    p.add_argument("--fault", action="append", metavar="KIND[:REQ]",
                   help="spoil the next reply (to REQ): checksum, truncated or model")
    p.add_argument("--stream-gap-ms", type=_int, default=10,
                   help="time between two presets of a streamed range ('E' of stored presets; default 10)")
    p.add_argument("--preset-fail", metavar="RES[:CMD]",
                   help="refuse every preset command ('L', and stores by 0x20) with 0x2C Act 0 and this result")
    p.add_argument("--media-fail", metavar="RES",
                   help="refuse every media command ('M') with 0x2D Act 0 and this result (2..127)")
    p.add_argument("--card-blocks", type=_int, default=0,
                   help="blocks 1..N the memory card holds at start (a family with a card; default 0)")
    p.add_argument("--log-seconds", type=_int, default=LOG_SECONDS,
                   help="values of the loudness log the unit starts with (a family with one; default 350)")
    p.add_argument("--log-options", help="more loudness_log_make.py options of that log, e.g. "
                                         "--log-options='--firmware 50 --max-mode ABC'")
    p.add_argument("--media-steps", type=_int, default=4,
                   help="progress reports (0x2D Res 1) before a media command's result (default 4)")
    p.add_argument("--media-step-ms", type=_int, default=250, help="time between two of them (default 250)")
    args = p.parse_args(argv)
    if args.media_steps < 0 or args.media_step_ms < 0 or args.stream_gap_ms < 0:
        p.error("--media-steps and --media-step-ms are not negative")
    family, reason = families.choose(args.family, families.SERIAL)
    if family is None:
        p.error(reason)
    if args.params is not None:
        family = families.with_block_size(family, args.params)
    if args.fill is not None:
        family = families.with_fill(family, args.fill)
    args.family = family
    args.name = family.identity.name.replace("{n}", "1") if args.name is None else args.name
    args.description = family.identity.description if args.description is None else args.description
    args.id = family.identity.device_id if args.id is None else args.id
    args.model = family.model if args.model is None else args.model
    try:
        return SysExUnit(args)
    except (ValueError, IndexError, KeyError) as e:
        p.error(str(e))


def main(argv=None):
    make(argv).run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
