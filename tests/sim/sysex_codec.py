"""System Exclusive byte shapes shared by every simulator: the serial-port ones and the
network device's MIDI service and meter streams.

Pure functions only: nothing here touches a file, a port or a socket. Every message is a
bytes object from 0xF0 to 0xF7 inclusive.
"""

import sys

MAKER_ID = bytes([0x00, 0x3C, 0x21])

CMD_IDENTITY_REQUEST = 0x18
CMD_IDENTITY_REPLY = 0x19
CMD_PRESET_DATA = 0x20
CMD_PRESET_HEADER = 0x21
CMD_PARAM_DUMP = 0x22
CMD_RANGE_END = 0x28
CMD_BANK_INFO = 0x29
CMD_METER_DATA = 0x2A
CMD_PRESET_RESULT = 0x2C
CMD_MEDIA_RESULT = 0x2D
CMD_PRESET_REQUEST = 0x45  # 'E'
CMD_HEADER_REQUEST = 0x46  # 'F'
CMD_PARAM_REQUEST = 0x47  # 'G'
CMD_BANK_REQUEST = 0x49  # 'I'
CMD_METER_REQUEST = 0x4A  # 'J'
CMD_PRESET_COMMAND = 0x4C  # 'L'
CMD_MEDIA_COMMAND = 0x4D  # 'M'

IDENTITY_REQUEST_LENGTH = 76
IDENTITY_REPLY_LENGTH = 142
IDENTITY_UNIT = 0x7F
IDENTITY_MODEL = 0x50
PROGRAM_NAME = b"Hv Helm"

# Model bytes of the families.
MODELS = {
    "mainframe": 0x46,
    "kite": 0x4D,
    "merlin": 0x4D,
    "wren": 0x4F,
    "finch": 0x51,
    "gannet": 0x5A,
    "egret": 0x5B,
    "avocet": 0x5C,
}


def frame(unit, model, command, data=b"", check=True):
    """F0, maker id, unit, model, command, data, F7.

    A data byte above 0x7F is refused, unless `check` is off for a device that sends
    broken messages on request.
    """
    data = bytes(data)
    if check and any(b > 0x7F for b in data):
        raise ValueError("data byte above 0x7F")
    return bytes([0xF0]) + MAKER_ID + bytes([unit & 0x7F, model & 0x7F, command & 0x7F]) + data + bytes([0xF7])


def parse_header(msg):
    """(unit, model, command) of a whole message with the maker id, or None."""
    msg = bytes(msg)
    if len(msg) < 8 or msg[0] != 0xF0 or msg[-1] != 0xF7 or msg[1:4] != MAKER_ID:
        return None
    return msg[4], msg[5], msg[6]


def encode14(value):
    """A 14-bit value as two 7-bit bytes, high first; negative values in two's complement."""
    v = value & 0x3FFF
    return bytes([(v >> 7) & 0x7F, v & 0x7F])


def decode14(hi, lo, signed=True):
    v = ((hi & 0x7F) << 7) | (lo & 0x7F)
    if signed and v & 0x2000:
        v -= 0x4000
    return v


def split8(value):
    """An 8-bit value split in two: bit 7 then the low 7 bits."""
    return bytes([(value >> 7) & 1, value & 0x7F])


def join8(hi, lo):
    """The inverse of split8 (a high byte above 1 counts in full, as a lenient reader would)."""
    return (hi & 0x7F) * 128 + (lo & 0x7F)


def pack_binary(data):
    """Each byte as high nibble, low nibble; then the checksum -(sum) & 0x7F."""
    out = bytearray()
    for b in data:
        out.append((b >> 4) & 0x0F)
        out.append(b & 0x0F)
    out.append((-sum(data)) & 0x7F)
    return bytes(out)


def unpack_binary(packed, count):
    """Inverse of pack_binary; None when the size or the checksum is wrong."""
    if len(packed) != 2 * count + 1:
        return None
    data = bytes(((packed[2 * i] << 4) | packed[2 * i + 1]) & 0xFF for i in range(count))
    if packed[-1] != (-sum(data)) & 0x7F:
        return None
    return data


def encode_text_pairs(text):
    """Characters of a parameter text message: (c >> 7) & 0x7F of the signed char, then c & 0x7F."""
    out = bytearray()
    for c in bytes(text):
        signed = c - 256 if c >= 128 else c
        out.append((signed >> 7) & 0x7F)
        out.append(c & 0x7F)
    return bytes(out)


def id_from_groups(groups):
    """A 28-bit id from four 7-bit groups, most significant first."""
    b7, b8, b9, b10 = groups
    return (b7 << 21) | (b8 << 14) | (b9 << 7) | b10


def id_to_groups(device_id):
    return bytes([(device_id >> 21) & 0x7F, (device_id >> 14) & 0x7F, (device_id >> 7) & 0x7F, device_id & 0x7F])


def _fixed_text(text, size):
    raw = text if isinstance(text, (bytes, bytearray)) else str(text).encode("latin-1")
    raw = bytes(raw[:size])
    return raw + bytes(size - len(raw))


def identity_request(name=PROGRAM_NAME):
    """The 76-byte request a program sends on a port."""
    msg = (bytes([0xF0]) + MAKER_ID + bytes([IDENTITY_UNIT, IDENTITY_MODEL, CMD_IDENTITY_REQUEST])
           + bytes(4) + _fixed_text(name, 64) + bytes([0xF7]))
    assert len(msg) == IDENTITY_REQUEST_LENGTH
    return msg


def is_identity_request(msg):
    """True for a request laid out exactly as the program must send it."""
    return bytes(msg) == identity_request()


def identity_reply(device_id, name, description, unit=0, model=0x4F):
    """The 142-byte reply: id as four 7-bit groups, 64-byte name and 66-byte description.

    A text that fills its whole field is sent without a terminating zero.
    """
    msg = (bytes([0xF0]) + MAKER_ID + bytes([unit & 0x7F, model & 0x7F, CMD_IDENTITY_REPLY])
           + id_to_groups(device_id) + _fixed_text(name, 64) + _fixed_text(description, 66) + bytes([0xF7]))
    assert len(msg) == IDENTITY_REPLY_LENGTH
    return msg


def param_request(unit, model, ptype, group, first, count):
    """'G': type, group, first id split, count split; 14 bytes."""
    return frame(unit, model, CMD_PARAM_REQUEST,
                 bytes([ptype & 0x7F, group & 0x7F]) + split8(first) + split8(count))


def param_dump(unit, model, ptype, group, first, values):
    """0x22: type, group, first id split, then one signed 14-bit pair per value; 12 + 2n bytes."""
    data = bytearray([ptype & 0x7F, group & 0x7F])
    data += split8(first)
    for v in values:
        data += encode14(v)
    return frame(unit, model, CMD_PARAM_DUMP, data)


def parse_param_dump(msg):
    """(type, group, first id, [values]) of a 0x22 message, or None when it is not one.

    A message of odd length carries a stray byte after its last value pair; it is not read.
    """
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_PARAM_DUMP or len(msg) < 12:
        return None
    n = (len(msg) - 12) // 2
    values = [decode14(msg[11 + 2 * i], msg[12 + 2 * i]) for i in range(n)]
    return msg[7], msg[8], join8(msg[9], msg[10]), values


def parse_param_request(msg):
    """(type, group, first id, count) of a 'G' request, or None."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_PARAM_REQUEST or len(msg) != 14:
        return None
    return msg[7], msg[8], join8(msg[9], msg[10]), join8(msg[11], msg[12])


def meter_message(unit, model, engine, data, check=True):
    """0x2A: the engine, then its meter bytes."""
    return frame(unit, model, CMD_METER_DATA, bytes([engine & 0x7F]) + bytes(data), check)


def split14(value):
    """A 14-bit field: the high 7 bits, then the low 7 bits."""
    return bytes([(value >> 7) & 0x7F, value & 0x7F])


def join14(hi, lo):
    return ((hi & 0x7F) << 7) | (lo & 0x7F)


def meter_triple(item, value, overload=False):
    """(item, high, low) of a unit's 0x2A message: a 13-bit two's-complement value, bit 13 the overload."""
    v = (value & 0x1FFF) | (0x2000 if overload else 0)
    return bytes([item & 0x7F, (v >> 7) & 0x7F, v & 0x7F])


def meter_items(words):
    """(item, value, overload) of words such as 0=-100 or 1=30o (o: the overload flag)."""
    out = []
    for word in words:
        key, sep, value = word.partition("=")
        if not sep:
            raise ValueError("ITEM=VALUE expected, not %r" % word)
        overload = value.endswith("o")
        out.append((int(key, 0), int(value[:-1] if overload else value, 0), overload))
    return out


def unit_meter_message(unit, model, mtype, triples):
    """0x2A of a System-Exclusive unit: the type, then one triple per (item, value, overload)."""
    data = b"".join(meter_triple(*t) for t in triples)
    return meter_message(unit, model, mtype, data)


def preset_request(unit, model, kind, first, count):
    """'E': kind, first preset number (14 bits), count (14 bits); 13 bytes."""
    return frame(unit, model, CMD_PRESET_REQUEST, bytes([kind & 0x7F]) + split14(first) + split14(count))


def bank_request(unit, model, kind, bank):
    """'I': kind, bank (7 bits), 1; 11 bytes."""
    return frame(unit, model, CMD_BANK_REQUEST, bytes([kind & 0x7F, bank & 0x7F, 1]))


def header_request(unit, model, kind, first, count, offset=0, length=96):
    """'F': kind, first preset number (14 bits), count split, text offset and length (14 bits each); 17 bytes."""
    return frame(unit, model, CMD_HEADER_REQUEST,
                 bytes([kind & 0x7F]) + split14(first) + split8(count) + split14(offset) + split14(length))


def meter_request(unit, model, selection=1):
    """'J': the selection in three 7-bit groups, most significant first; 11 bytes."""
    return frame(unit, model, CMD_METER_REQUEST,
                 bytes([(selection >> 14) & 0x7F, (selection >> 7) & 0x7F, selection & 0x7F]))


def parse_preset_request(msg):
    """(kind, first, count) of an 'E' request, or None."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_PRESET_REQUEST or len(msg) != 13:
        return None
    return msg[7], join14(msg[8], msg[9]), join14(msg[10], msg[11])


def parse_bank_request(msg):
    """(kind, bank) of an 'I' request, or None."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_BANK_REQUEST or len(msg) != 11:
        return None
    return msg[7], msg[8]


def parse_header_request(msg):
    """(kind, first, count, text offset, text length) of an 'F' request, or None."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_HEADER_REQUEST or len(msg) != 17:
        return None
    return msg[7], join14(msg[8], msg[9]), join8(msg[10], msg[11]), join14(msg[12], msg[13]), join14(msg[14], msg[15])


def parse_meter_request(msg):
    """The selection of a 'J' request, or None."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_METER_REQUEST or len(msg) != 11:
        return None
    return (msg[7] << 14) | (msg[8] << 7) | msg[9]


def preset_data(unit, model, kind, number, image):
    """0x20: kind, preset number (14 bits), the image packed with its checksum."""
    return frame(unit, model, CMD_PRESET_DATA, bytes([kind & 0x7F]) + split14(number) + pack_binary(image))


def bank_info(unit, model, kind, number, name=None, preset_count=0):
    """0x29: kind, preset number (14 bits), then (for a bank that exists) the 32-byte name and the
    preset count (16 bits, big-endian) packed with their checksum; no payload: no bank there."""
    data = bytes([kind & 0x7F]) + split14(number)
    if name is not None:
        data += pack_binary(_fixed_text(name, 32) + bytes([(preset_count >> 8) & 0xFF, preset_count & 0xFF]))
    return frame(unit, model, CMD_BANK_INFO, data)


def preset_header(unit, model, kind, number, text, offset=0):
    """0x21: kind, preset number, text offset, text length (14 bits each), the text packed with its checksum."""
    text = bytes(text)
    return frame(unit, model, CMD_PRESET_HEADER,
                 bytes([kind & 0x7F]) + split14(number) + split14(offset) + split14(len(text)) + pack_binary(text))


def range_end(unit, model, kind, first, count):
    """0x28: kind, first preset number, count (14 bits each): no more headers for first..first+count-1."""
    return frame(unit, model, CMD_RANGE_END, bytes([kind & 0x7F]) + split14(first) + split14(count))


def preset_result(unit, model, kind, number, command, act, result):
    """0x2C, the answer to a preset command: kind, preset number (14 bits), Cmd, Act, Res."""
    return frame(unit, model, CMD_PRESET_RESULT,
                 bytes([kind & 0x7F]) + split14(number) + bytes([command & 0x7F, act & 0x7F, result & 0x7F]))


def media_result(unit, model, medium, ptype, command, act, result, percent):
    """0x2D, the answer to a media command: byte 7, Typ, Cmd, Act, Res, percent."""
    return frame(unit, model, CMD_MEDIA_RESULT,
                 bytes([medium & 0x7F, ptype & 0x7F, command & 0x7F, act & 0x7F, result & 0x7F, percent & 0x7F]))


def preset_command(unit, model, ptype, number, command, value=1):
    """'L': type, preset number (14 bits), command (0 recall, 1 store, 2 delete), value; 13 bytes."""
    return frame(unit, model, CMD_PRESET_COMMAND,
                 bytes([ptype & 0x7F]) + split14(number) + bytes([command & 0x7F, value & 0x7F]))


def parse_preset_command(msg):
    """(type, number, command, value) of an 'L', or None."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_PRESET_COMMAND or len(msg) != 13:
        return None
    return msg[7], join14(msg[8], msg[9]), msg[10], msg[11]


def parse_preset_data(msg, size):
    """(kind, number, image) of a 0x20 whose image has `size` bytes, or None when its length,
    checksum or any data byte is wrong."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_PRESET_DATA or len(msg) != 12 + 2 * size or any(b > 0x7F for b in msg[1:-1]):
        return None
    if any(b > 0x0F for b in msg[10:-2]):
        return None     # a nibble with more than four bits
    image = unpack_binary(msg[10:-1], size)
    return None if image is None else (msg[7], join14(msg[8], msg[9]), image)


def media_command(unit, model, medium, ptype, command, value, data=None):
    """'M': medium, type, command, value, then the data (a name or numbers) packed with its
    checksum; 12 bytes without data, 13 + 2 n with n bytes."""
    payload = bytes([medium & 0x7F, ptype & 0x7F, command & 0x7F, value & 0x7F])
    if data is not None:
        payload += pack_binary(bytes(data))
    return frame(unit, model, CMD_MEDIA_COMMAND, payload)


def parse_media_command(msg):
    """(medium, type, command, value, data) of an 'M', data None without any; None when the
    message is no 'M', its data length is not whole bytes or the checksum is wrong."""
    msg = bytes(msg)
    head = parse_header(msg)
    if head is None or head[2] != CMD_MEDIA_COMMAND or len(msg) < 12:
        return None
    fixed = (msg[7], msg[8], msg[9], msg[10])
    if len(msg) == 12:
        return fixed + (None,)
    if len(msg) % 2 == 0:
        return None
    data = unpack_binary(msg[11:-1], (len(msg) - 13) // 2)
    return None if data is None else fixed + (data,)


class SysExCollector:
    """Reassembles System Exclusive messages from a byte stream.

    Real-time bytes (0xF8..0xFF) are skipped anywhere; any other status byte abandons a
    message in progress. Messages longer than `limit` bytes are abandoned.
    """

    def __init__(self, limit=65536):
        self.limit = limit
        self.buf = None

    def feed(self, data):
        out = []
        for b in bytes(data):
            if b >= 0xF8:
                continue
            if b == 0xF0:
                self.buf = bytearray([0xF0])
            elif b == 0xF7:
                if self.buf is not None:
                    self.buf.append(0xF7)
                    out.append(bytes(self.buf))
                self.buf = None
            elif b >= 0x80:
                self.buf = None
            elif self.buf is not None:
                if len(self.buf) >= self.limit:
                    self.buf = None
                else:
                    self.buf.append(b)
        return out


def to_hex(data):
    return " ".join("%02X" % b for b in bytes(data))


def from_hex(text):
    return bytes.fromhex(text.replace(",", " "))


# Builders the command line offers (every argument a number), for tests in other languages.
BUILDERS = ("identity_request", "param_request", "preset_request", "bank_request", "header_request",
            "meter_request", "range_end", "preset_result", "media_result", "preset_command")


def main(argv):
    """sysex_codec.py BUILDER NUMBER...: prints the message as upper-case hex bytes."""
    if len(argv) < 2 or argv[1] not in BUILDERS:
        sys.stderr.write("usage: sysex_codec.py {%s} NUMBER...\n" % ",".join(BUILDERS))
        return 2
    try:
        msg = globals()[argv[1]](*(int(x, 0) for x in argv[2:]))
    except (TypeError, ValueError) as e:
        sys.stderr.write("%s\n" % e)
        return 2
    print(to_hex(msg))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
