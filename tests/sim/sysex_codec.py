"""System Exclusive byte shapes shared by every simulator: the serial-port ones and the
network device's MIDI service and meter streams.

Pure functions only: nothing here touches a file, a port or a socket. Every message is a
bytes object from 0xF0 to 0xF7 inclusive.
"""

MAKER_ID = bytes([0x00, 0x3C, 0x21])

CMD_IDENTITY_REQUEST = 0x18
CMD_IDENTITY_REPLY = 0x19
CMD_PARAM_DUMP = 0x22
CMD_METER_DATA = 0x2A
CMD_PARAM_REQUEST = 0x47  # 'G'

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
