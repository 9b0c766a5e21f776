"""Byte layouts of the processors' network protocols, as a simulated device sees them.

Everything here is pure: bytes in, values out, no sockets. Words on the wire are
big-endian unless a function says otherwise. The System Exclusive messages the MIDI
service and the meter streams carry are in sysex_codec, shared with the serial simulators.
"""

import struct

MAGIC = 0x12345678
MAGIC_SWAPPED = 0x78563412

DISCOVERY_REQUEST_LEN = 76
DISCOVERY_REPLY_LEN = 156
METER_LOGON_LEN = 76
METER_LOGON_NAME = "METER PORT"

SVC_DISK = 1
SVC_MIDI = 2
SVC_METER = 3
SVC_UPLOAD = 5
SVC_HVMSG = 6
SVC_HVUPLOAD = 7
SVC_HVMETER = 8

SERVICE_NAMES = {
    SVC_DISK: "disk",
    SVC_MIDI: "midi",
    SVC_METER: "meter",
    SVC_UPLOAD: "upload",
    SVC_HVMSG: "hvmsg",
    SVC_HVUPLOAD: "hvupload",
    SVC_HVMETER: "hvmeter",
}
SERVICE_BY_NAME = {v: k for k, v in SERVICE_NAMES.items()}

UDP_SERVICES = (SVC_METER, SVC_HVMETER)
HVMSG_SERVICES = (SVC_HVMSG, SVC_HVUPLOAD, SVC_HVMETER)

MIDI_AUX_ID = 4            # second MIDI message id the device may send
MIDI_KEEPALIVE = 0xFE
HVMSG_MAX_WORDS = 399

# The program's HvMsg keepalive {0, 2}: its second word travels little-endian.
PROGRAM_HVMSG_KEEPALIVE = bytes.fromhex("0006000800000000" "02000000")
MIDI_KEEPALIVE_FRAME = bytes.fromhex("00020001fe")


def service_name(svc_type):
    return SERVICE_NAMES.get(svc_type, "svc%d" % svc_type)


def max_payload(svc_type):
    """Largest payload a frame of this service may carry."""
    return 1596 if svc_type in HVMSG_SERVICES else 512


def _text_field(text, size):
    raw = text.encode("latin-1", "replace")[: size - 1]
    return raw + bytes(size - len(raw))


def _field_text(raw):
    end = raw.find(b"\0")
    if end >= 0:
        raw = raw[:end]
    return raw.decode("latin-1")


# --- discovery ---------------------------------------------------------------

def build_discovery_request(name, program_id, magic=MAGIC):
    return struct.pack(">I64sIHH", magic, _text_field(name, 64), program_id & 0xFFFFFFFF, 0, 0)


def parse_discovery_request(data):
    """(name, program id, word at 72) of a valid 76-byte request, else None."""
    if len(data) != DISCOVERY_REQUEST_LEN:
        return None
    magic, name, program_id, w72, _ = struct.unpack(">I64sIHH", data)
    if magic != MAGIC:
        return None
    return _field_text(name), program_id, w72


def build_discovery_reply(device_id, port, flags, svc_type, name, description,
                          extra1=0, extra2=0, magic=MAGIC):
    return struct.pack(">IIHHII64s64sII", magic, device_id & 0xFFFFFFFF, port & 0xFFFF, 0,
                       flags & 0xFFFFFFFF, svc_type & 0xFFFFFFFF, _text_field(name, 64),
                       _text_field(description, 64), extra1 & 0xFFFFFFFF, extra2 & 0xFFFFFFFF)


def parse_discovery_reply(data):
    if len(data) != DISCOVERY_REPLY_LEN:
        return None
    (magic, device_id, port, _unused, flags, svc_type, name, description,
     extra1, extra2) = struct.unpack(">IIHHII64s64sII", data)
    if magic != MAGIC:
        return None
    return {"device_id": device_id, "port": port, "flags": flags, "type": svc_type,
            "name": _field_text(name), "description": _field_text(description),
            "extra1": extra1, "extra2": extra2}


# --- meter log-on ------------------------------------------------------------

def meter_logon_value(state, connection=None):
    """Word at offset 72 of a log-on: the state, plus (index | 0x80) in the high byte."""
    value = state & 0xFFFF
    if connection is not None and connection >= 0:
        value = (value + ((connection | 0x80) << 8)) & 0xFFFF
    return value


def build_meter_logon(value):
    return struct.pack(">I64sIHH", MAGIC, _text_field(METER_LOGON_NAME, 64), 0, value & 0xFFFF, 0)


def parse_meter_logon(data):
    """{'name', 'value', 'state', 'connection'} of a 76-byte log-on with the magic, else None.

    'connection' is the index from the high byte when its bit 7 is set, else None.
    """
    if len(data) != METER_LOGON_LEN:
        return None
    magic, name, _, value, _ = struct.unpack(">I64sIHH", data)
    if magic != MAGIC:
        return None
    high = value >> 8
    return {"name": _field_text(name), "value": value, "state": value & 0xFF,
            "connection": (high & 0x7F) if high & 0x80 else None}


# --- service frames ----------------------------------------------------------

def frame(msg_id, payload):
    return struct.pack(">HH", msg_id & 0xFFFF, len(payload) & 0xFFFF) + bytes(payload)


def frame_header(msg_id, length):
    return struct.pack(">HH", msg_id & 0xFFFF, length & 0xFFFF)


class FrameSplitter:
    """Cuts a TCP byte stream into (id, payload, raw frame) tuples.

    A length above `limit` is a broken stream: `feed` then returns what came before
    it and sets `error` to the offending header; nothing after it is parsed.
    """

    def __init__(self, limit):
        self.limit = limit
        self.buffer = bytearray()
        self.error = None

    def feed(self, data):
        out = []
        if self.error is not None:
            return out
        self.buffer += data
        while len(self.buffer) >= 4:
            msg_id, length = struct.unpack_from(">HH", self.buffer, 0)
            if length > self.limit:
                self.error = bytes(self.buffer[:4])
                self.buffer.clear()
                break
            if len(self.buffer) < 4 + length:
                break
            raw = bytes(self.buffer[: 4 + length])
            del self.buffer[: 4 + length]
            out.append((msg_id, raw[4:], raw))
        return out


# --- HvMsg -------------------------------------------------------------------

def words_to_bytes(words):
    return b"".join(struct.pack(">I", w & 0xFFFFFFFF) for w in words)


def bytes_to_words(payload):
    n = len(payload) // 4
    return list(struct.unpack(">%dI" % n, payload[: 4 * n]))


def hvmsg_frame(msg_id, words):
    return frame(msg_id, words_to_bytes(words))


def is_keepalive(words):
    return len(words) >= 1 and words[0] == 0


def text_to_words(text, nwords):
    """Four characters to a word, the first in the least significant byte; zero-padded."""
    raw = text.encode("latin-1", "replace")[: 4 * nwords]
    raw += bytes(4 * nwords - len(raw))
    return list(struct.unpack("<%dI" % nwords, raw))


def words_to_text(words):
    raw = struct.pack("<%dI" % len(words), *[w & 0xFFFFFFFF for w in words])
    return _field_text(raw)


def bytes_to_le_words(raw):
    """A byte area packed into words, byte 0 in the least significant byte of word 0."""
    raw = bytes(raw) + bytes(-len(raw) % 4)
    return list(struct.unpack("<%dI" % (len(raw) // 4), raw))


# --- remote disk -------------------------------------------------------------

def disk_name(text):
    """The 12-byte 8.3 name: name and extension blank-padded, then a zero."""
    if "." in text:
        base, ext = text.split(".", 1)
    else:
        base, ext = text, ""
    base = base[:8].ljust(8)
    ext = ext[:3].ljust(3)
    return (base + ext).encode("latin-1", "replace") + b"\0"


def disk_name_text(raw):
    """Dotted text of an 11- or 12-byte 8.3 name (blanks dropped)."""
    raw = bytes(raw[:11]).split(b"\0", 1)[0].ljust(11)
    base = raw[:8].decode("latin-1").replace(" ", "")
    ext = raw[8:11].decode("latin-1").replace(" ", "")
    return base + ("." + ext if ext else "")
