#!/usr/bin/python3
"""The System Exclusive messages the program sends to a Condor frame, and the frame's replies.

Written from the protocol description, independently of the program's builders, so that table
tests can compare the program's bytes with these. Pure functions: bytes in, values out.

    frame_codec.py encode NAME ARGS... [--unit U] [--model M]   prints the message as hex
    frame_codec.py decode HEX...                               prints NAME and its fields
    frame_codec.py check HEX...                                exit 0 when mido reads one whole message
    frame_codec.py names                                       lists the NAMEs and their arguments

Numbers may be decimal or 0x-hex. Byte numbers count from F0 = byte 0; the command is byte 6.
"""

import sys

import sysex_codec as sx

MODEL_CONDOR = 0x46
MODEL_KITE_MERLIN = 0x4D

CMD_PRESET_DATA = 0x20
CMD_PRESET_HEADER = 0x21
CMD_PARAM = 0x22
CMD_PRESET_TEXT = 0x23
CMD_RANGE_END = 0x28
CMD_BANK_INFO = 0x29
CMD_METER = 0x2A
CMD_PRESET_ACK = 0x2C
CMD_MEDIA_RESULT = 0x2D
CMD_ENGINE_REPORT = 0x55
CMD_ENGINE_STATUS = 0x56
CMD_PRESET_CMD = 0x4C     # 'L'
CMD_MEDIA = 0x4D          # 'M'
CMD_SEND_C = 0x43         # 'C'
CMD_DATA_REQUEST = 0x45   # 'E'
CMD_HEADER_REQUEST = 0x46  # 'F'
CMD_PARAM_REQUEST = 0x47  # 'G'
CMD_BANK_REQUEST = 0x49   # 'I'
CMD_METER_REQUEST = 0x4A  # 'J'
CMD_SEND_O = 0x4F         # 'O'

# Bytes of the frame's data blocks by preset type.
BLOCK_SIZES = {0: 2430, 1: 570, 2: 570, 3: 570, 4: 570, 5: 106, 6: 996}
ENGINE_REPORT_SIZE = 288
ENGINE_STATUS_SIZE = 16


def n14(value):
    """A 14-bit number: high 7 bits, then low 7 bits."""
    return bytes(((value >> 7) & 0x7F, value & 0x7F))


def get14(hi, lo):
    return ((hi & 0x7F) << 7) | (lo & 0x7F)


def bit7_low7(value):
    """An 8-bit number as its bit 7, then its bits 0-6."""
    return bytes(((value >> 7) & 1, value & 0x7F))


def signed14(value):
    """A value as 14-bit two's complement (bit 13 is the sign), high 7 bits first."""
    return n14(value & 0x3FFF)


def get_signed14(hi, lo):
    v = get14(hi, lo)
    return v - 0x4000 if v & 0x2000 else v


def _msg(unit, model, cmd, payload):
    return bytes([0xF0, 0x00, 0x3C, 0x21, unit & 0x7F, model & 0x7F, cmd]) + bytes(payload) + b"\xF7"


# --- what the program sends ----------------------------------------------------

def param_request(ptype, group, first, count, unit=0, model=MODEL_CONDOR):
    """'G': 14 bytes."""
    return _msg(unit, model, CMD_PARAM_REQUEST, bytes((ptype, group)) + bit7_low7(first) + bit7_low7(count))


def data_request(ptype, first, count, unit=0, model=MODEL_CONDOR):
    """'E': 13 bytes; first preset 0 asks for the current data."""
    return _msg(unit, model, CMD_DATA_REQUEST, bytes((ptype,)) + n14(first) + n14(count))


def bank_request(ptype, bank, unit=0, model=MODEL_CONDOR):
    """'I': 11 bytes."""
    return _msg(unit, model, CMD_BANK_REQUEST, bytes((ptype, bank & 0x7F, 1)))


def header_request(ptype, first, count, value, length, unit=0, model=MODEL_CONDOR):
    """'F': 17 bytes; the program sends value 0 and length 32 or 58."""
    return _msg(unit, model, CMD_HEADER_REQUEST,
                bytes((ptype,)) + n14(first) + bit7_low7(count) + n14(value) + n14(length))


def cmd_c(ptype, first, count, unit=0, model=MODEL_CONDOR):
    """'C': 13 bytes."""
    return _msg(unit, model, CMD_SEND_C, bytes((ptype,)) + n14(first) + bit7_low7(count))


def cmd_o(n, unit=0, model=MODEL_CONDOR):
    """'O': 11 bytes."""
    return _msg(unit, model, CMD_SEND_O, bytes((n, 0, 0)))


def meter_request(mask, unit=0, model=MODEL_CONDOR):
    """'J': 11 bytes; the mask's bits 14-20, 7-13 and 0-6."""
    return _msg(unit, model, CMD_METER_REQUEST, bytes(((mask >> 14) & 0x7F, (mask >> 7) & 0x7F, mask & 0x7F)))


def param_message(ptype, group, pid, value, unit=0, model=MODEL_CONDOR):
    """0x22 with one value: 14 bytes."""
    return _msg(unit, model, CMD_PARAM, bytes((ptype, group)) + bit7_low7(pid) + signed14(value))


def param_text(ptype, group, first, text, unit=0, model=MODEL_CONDOR):
    """0x22 in text form: each character as its bit 7 and its bits 0-6; 12 + 2n bytes."""
    raw = text if isinstance(text, (bytes, bytearray)) else text.encode("latin-1")
    body = b"".join(bit7_low7(c) for c in raw)
    return _msg(unit, model, CMD_PARAM, bytes((ptype, group)) + bit7_low7(first) + body)


def preset_command(ptype, number, command, value, unit=0, model=MODEL_CONDOR):
    """'L': 13 bytes; command 0 recall, 1 store, 2 delete, 3 dump the current data."""
    return _msg(unit, model, CMD_PRESET_CMD, bytes((ptype,)) + n14(number) + bytes((command, value)))


def media_command(medium, ptype, command, value, data=b"", unit=0, model=MODEL_CONDOR):
    """'M': medium, type, command, value, then the data or name nibble-packed; 13 + 2n bytes."""
    return _msg(unit, model, CMD_MEDIA, bytes((medium, ptype, command, value)) + sx.pack_binary(bytes(data)))


def preset_data(ptype, number, block, unit=0, model=MODEL_CONDOR):
    """0x20: type, 14-bit number, the block nibble-packed; 12 + 2n bytes."""
    return _msg(unit, model, CMD_PRESET_DATA, bytes((ptype,)) + n14(number) + sx.pack_binary(bytes(block)))


# --- what the frame sends --------------------------------------------------------

def param_dump(ptype, group, first, values, unit=0, model=MODEL_CONDOR):
    """0x22 with values from `first` on."""
    return _msg(unit, model, CMD_PARAM, bytes((ptype, group)) + bit7_low7(first)
                + b"".join(signed14(v) for v in values))


def preset_header(ptype, number, length, header, unit=0, model=MODEL_CONDOR):
    """0x21: type, number, 14-bit 0, 14-bit length, the header nibble-packed."""
    return _msg(unit, model, CMD_PRESET_HEADER,
                bytes((ptype,)) + n14(number) + n14(0) + n14(length) + sx.pack_binary(bytes(header)))


def preset_text(ptype, number, text, unit=0, model=MODEL_CONDOR):
    """0x23: type, number, the text nibble-packed; 11 bytes when there is none."""
    raw = text if isinstance(text, (bytes, bytearray)) else text.encode("latin-1")
    packed = sx.pack_binary(raw) if raw else b""
    return _msg(unit, model, CMD_PRESET_TEXT, bytes((ptype,)) + n14(number) + packed)


def range_end(ptype, first, count, unit=0, model=MODEL_CONDOR):
    """0x28: presets first .. first+count-1 are empty."""
    return _msg(unit, model, CMD_RANGE_END, bytes((ptype,)) + n14(first) + n14(count))


def bank_info(ptype, number, info=None, unit=0, model=MODEL_CONDOR):
    """0x29: type, number (first preset of the bank), then 34 bytes packed; 11 bytes for no bank."""
    packed = sx.pack_binary(bytes(info)) if info is not None else b""
    return _msg(unit, model, CMD_BANK_INFO, bytes((ptype,)) + n14(number) + packed)


def bank_info_data(name, count, category=0):
    """The 34 bytes of bank information: the name in 0..31 (byte 31 the category mask), the count."""
    raw = name.encode("latin-1")[:31]
    data = bytearray(raw + bytes(32 - len(raw)))
    data[31] = category & 0xFF
    return bytes(data) + count.to_bytes(2, "big")


def preset_ack(ptype, number, command, status, result, unit=0, model=MODEL_CONDOR):
    """0x2C: type, number, command, status (1 done), result."""
    return _msg(unit, model, CMD_PRESET_ACK, bytes((ptype,)) + n14(number) + bytes((command, status, result)))


def media_result(medium, ptype, command, value, code, progress, unit=0, model=MODEL_CONDOR):
    """0x2D: command at byte 9, result code at 11, progress at 12; 14 bytes."""
    return _msg(unit, model, CMD_MEDIA_RESULT,
                bytes((medium & 0x7F, ptype & 0x7F, command & 0x7F, value & 0x7F, code & 0x7F, progress & 0x7F)))


def meter_message(kind, triples, unit=0, model=MODEL_CONDOR):
    """0x2A: the kind, then (index, high, low) per value: a 13-bit two's-complement value in high
    bits 0-5 and low bits 0-6, high bit 6 the clip flag. `triples` holds (index, value, clip)."""
    body = bytearray((kind & 0x7F,))
    for index, value, clip in triples:
        v = value & 0x1FFF
        body += bytes((index & 0x7F, ((v >> 7) & 0x3F) | (0x40 if clip else 0), v & 0x7F))
    return _msg(unit, model, CMD_METER, body)


def engine_report(engine, value, report, unit=0, model=MODEL_CONDOR):
    """0x55: engine, 14-bit value, the 288-byte report packed."""
    return _msg(unit, model, CMD_ENGINE_REPORT, bytes((engine & 0x7F,)) + n14(value) + sx.pack_binary(bytes(report)))


def engine_status(engine, value, status, unit=0, model=MODEL_CONDOR):
    """0x56: engine, 14-bit value, the 16-byte status packed."""
    return _msg(unit, model, CMD_ENGINE_STATUS, bytes((engine & 0x7F,)) + n14(value) + sx.pack_binary(bytes(status)))


# --- decoding --------------------------------------------------------------------

def _unpack_tail(msg, start, size=None):
    """Unpacks the packed data from byte `start` to the byte before F7; None when malformed.
    `size` is the number of data bytes it must hold (any when None)."""
    packed = msg[start:-1]
    if len(packed) % 2 != 1:
        return None
    n = (len(packed) - 1) // 2
    if size is not None and n != size:
        return None
    return sx.unpack_binary(packed, n)


def decode(msg):
    """(name, {fields}) of a frame message from either side, or None when it is not one.

    The checks are those of a strict reader: exact length where the message has one, model byte
    0x46 or 0x4D, data bytes below 0x80, the checksum of packed data."""
    msg = bytes(msg)
    if len(msg) < 8 or msg[0] != 0xF0 or msg[-1] != 0xF7 or msg[1:4] != sx.MAKER_ID:
        return None
    if any(b > 0x7F for b in msg[1:-1]):
        return None
    unit, model, cmd = msg[4], msg[5], msg[6]
    if model not in (MODEL_CONDOR, MODEL_KITE_MERLIN):
        return None
    n = len(msg)
    f = {"unit": unit, "model": model}
    p = msg[7:-1]
    if cmd == CMD_PARAM_REQUEST and n == 14:
        f.update(type=p[0], group=p[1], first=sx.join8(p[2], p[3]), count=sx.join8(p[4], p[5]))
        return "G", f
    if cmd == CMD_DATA_REQUEST and n == 13:
        f.update(type=p[0], first=get14(p[1], p[2]), count=get14(p[3], p[4]))
        return "E", f
    if cmd == CMD_BANK_REQUEST and n == 11:
        f.update(type=p[0], bank=p[1], one=p[2])
        return "I", f
    if cmd == CMD_HEADER_REQUEST and n == 17:
        f.update(type=p[0], first=get14(p[1], p[2]), count=sx.join8(p[3], p[4]), value=get14(p[5], p[6]),
                 length=get14(p[7], p[8]))
        return "F", f
    if cmd == CMD_SEND_C and n == 13:
        f.update(type=p[0], first=get14(p[1], p[2]), count=sx.join8(p[3], p[4]))
        return "C", f
    if cmd == CMD_SEND_O and n == 11:
        f.update(n=p[0], b1=p[1], b2=p[2])
        return "O", f
    if cmd == CMD_METER_REQUEST and n == 11:
        f.update(mask=(p[0] << 14) | (p[1] << 7) | p[2])
        return "J", f
    if cmd == CMD_PRESET_CMD and n == 13:
        f.update(type=p[0], number=get14(p[1], p[2]), command=p[3], value=p[4])
        return "L", f
    if cmd == CMD_MEDIA and n >= 12:
        # Without data the command ends after its value: 12 bytes, no checksum.
        data = _unpack_tail(msg, 11) if n > 12 else b""
        if data is None:
            return None
        f.update(medium=p[0], type=p[1], command=p[2], value=p[3], data=data)
        return "M", f
    if cmd == CMD_PARAM and n >= 12 and n % 2 == 0:
        values = [get_signed14(p[4 + 2 * i], p[5 + 2 * i]) for i in range((n - 12) // 2)]
        f.update(type=p[0], group=p[1], first=sx.join8(p[2], p[3]), values=values)
        return "param", f
    if cmd == CMD_PRESET_DATA and n >= 12:
        size = BLOCK_SIZES.get(p[0])
        data = _unpack_tail(msg, 10, size)
        if size is None or data is None:
            return None
        f.update(type=p[0], number=get14(p[1], p[2]), block=data)
        return "preset-data", f
    if cmd == CMD_PRESET_HEADER and n >= 15:
        data = _unpack_tail(msg, 14)
        if data is None:
            return None
        f.update(type=p[0], number=get14(p[1], p[2]), zero=get14(p[3], p[4]), length=get14(p[5], p[6]), header=data)
        return "preset-header", f
    if cmd == CMD_PRESET_TEXT and n >= 11:
        data = b"" if n == 11 else _unpack_tail(msg, 10)
        if data is None:
            return None
        f.update(type=p[0], number=get14(p[1], p[2]), text=data)
        return "preset-text", f
    if cmd == CMD_RANGE_END and n == 13:
        f.update(type=p[0], first=get14(p[1], p[2]), count=get14(p[3], p[4]))
        return "range-end", f
    if cmd == CMD_BANK_INFO and n >= 11:
        data = None if n == 11 else _unpack_tail(msg, 10)
        if n != 11 and data is None:
            return None
        f.update(type=p[0], number=get14(p[1], p[2]), info=data)
        return "bank-info", f
    if cmd == CMD_PRESET_ACK and n == 14:
        f.update(type=p[0], number=get14(p[1], p[2]), command=p[3], status=p[4], result=p[5])
        return "preset-ack", f
    if cmd == CMD_MEDIA_RESULT and n == 14:
        f.update(medium=p[0], type=p[1], command=p[2], value=p[3], code=p[4], progress=p[5])
        return "media-result", f
    if cmd == CMD_METER and n >= 12 and (n - 9) % 3 == 0:
        triples = []
        for i in range(1, len(p), 3):
            hi, lo = p[i + 1], p[i + 2]
            v = ((hi & 0x3F) << 7) | lo
            triples.append((p[i], v - 0x2000 if v & 0x1000 else v, bool(hi & 0x40)))
        f.update(kind=p[0], triples=triples)
        return "meter", f
    if cmd in (CMD_ENGINE_REPORT, CMD_ENGINE_STATUS) and n >= 12:
        data = _unpack_tail(msg, 10)
        if data is None:
            return None
        f.update(engine=p[0], value=get14(p[1], p[2]), data=data)
        return "engine-report" if cmd == CMD_ENGINE_REPORT else "engine-status", f
    return None


def mido_messages(data):
    """The messages mido's parser finds in `data`, as bytes."""
    import mido
    parser = mido.Parser()
    parser.feed(bytes(data))
    return [bytes(m.bytes()) for m in parser]


def is_one_sysex(data):
    """True when mido reads `data` as exactly one System Exclusive message, every byte of it."""
    import mido
    parser = mido.Parser()
    parser.feed(bytes(data))
    msgs = list(parser)
    return len(msgs) == 1 and msgs[0].type == "sysex" and bytes(msgs[0].bytes()) == bytes(data)


# --- command line ----------------------------------------------------------------

def _text_arg(text):
    return text.encode("latin-1")


ENCODERS = {
    # name: (function, argument names, converters); data arguments are hex unless named text
    "G": (param_request, "type group first count"),
    "E": (data_request, "type first count"),
    "I": (bank_request, "type bank"),
    "F": (header_request, "type first count value length"),
    "C": (cmd_c, "type first count"),
    "O": (cmd_o, "n"),
    "J": (meter_request, "mask"),
    "L": (preset_command, "type number command value"),
    "M": (media_command, "medium type command value [HEXDATA|text:NAME]"),
    "param": (param_message, "type group id value"),
    "text": (param_text, "type group first TEXT"),
    "preset-data": (preset_data, "type number HEXBLOCK"),
}


def _number(text):
    return int(text, 0)


def encode_cli(name, args, unit=0, model=MODEL_CONDOR):
    fn, spec = ENCODERS[name]
    if name == "M":
        nums = [_number(a) for a in args[:4]]
        data = b""
        if len(args) > 4:
            data = _text_arg(args[4][5:]) if args[4].startswith("text:") else bytes.fromhex("".join(args[4:]))
        return fn(*nums, data, unit=unit, model=model)
    if name == "text":
        return fn(*[_number(a) for a in args[:3]], " ".join(args[3:]), unit=unit, model=model)
    if name == "preset-data":
        return fn(_number(args[0]), _number(args[1]), bytes.fromhex("".join(args[2:])), unit=unit, model=model)
    count = len(spec.split())
    if len(args) != count:
        raise ValueError("%s takes %s" % (name, spec))
    return fn(*[_number(a) for a in args], unit=unit, model=model)


def main(argv=None):
    argv = list(sys.argv[1:] if argv is None else argv)
    unit, model = 0, MODEL_CONDOR
    for opt in ("--unit", "--model"):
        if opt in argv:
            i = argv.index(opt)
            value = _number(argv[i + 1])
            del argv[i:i + 2]
            if opt == "--unit":
                unit = value
            else:
                model = value
    if not argv or argv[0] not in ("encode", "decode", "check", "names"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        if argv[0] == "names":
            for name, (_, spec) in ENCODERS.items():
                print("%s %s" % (name, spec))
            return 0
        if argv[0] == "encode":
            if len(argv) < 2 or argv[1] not in ENCODERS:
                print("frame_codec: encode NAME: one of %s" % " ".join(ENCODERS), file=sys.stderr)
                return 2
            print(encode_cli(argv[1], argv[2:], unit, model).hex(" ").upper())
            return 0
        data = bytes.fromhex("".join(argv[1:]))
    except (ValueError, TypeError, IndexError) as exc:
        print("frame_codec: %s" % exc, file=sys.stderr)
        return 2
    if argv[0] == "check":
        ok = is_one_sysex(data)
        print("OK" if ok else "NOT ONE MESSAGE")
        return 0 if ok else 1
    result = decode(data)
    if result is None:
        print("frame_codec: not a frame message", file=sys.stderr)
        return 1
    name, fields = result
    out = [name]
    for key, value in fields.items():
        if isinstance(value, (bytes, bytearray)):
            value = bytes(value).hex()
        out.append("%s=%s" % (key, value if not isinstance(value, list) else ",".join(map(str, value))))
    print(" ".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
