#!/usr/bin/python3
"""Reads the file a test SNMP agent writes, one entry per call it received: the entry point's
name (40 bytes, ASCII, NUL-padded), the record's length (4 bytes, little-endian), then the
record. Checks each manager record (388 bytes) and device record (1204 bytes) against the record
layouts, field by field, and prints them; exits 1 when any entry is faulty, 2 on a usage error.

    snmp_records.py FILE [--quiet] [--json]

Written from the record layouts alone (little-endian, zero-filled, texts zero-terminated within
their fields), independently of the program's code.
"""

import json
import re
import struct
import sys

NAME_SIZE = 40
MAX_ENTRY = 1 << 16             # no record of the agent is longer; a larger length is a fault

SET_MANAGER = "HvSnmpAgent_SetManagerData"
SET_DEVICE = "HvSnmpAgent_SetDeviceData"
# Entry points the program may call without a record of these layouts.
OTHER_ENTRIES = ("HvSnmpAgent_RefreshDeviceData", "HvSnmpAgent_GetStatus", "HvSnmpAgent_GetVersion", "ProxyTest")

MANAGER_SIZE = 388
DEVICE_SIZE = 1204

# (name, offset, size, kind): kind "text" (zero-terminated in the field) or "int" (int32).
MANAGER_FIELDS = (
    ("manager", 0, 128, "text"),
    ("instance", 128, 256, "text"),
    ("state", 384, 4, "int"),
)
DEVICE_FIELDS = (
    ("slot", 0, 4, "int"),
    ("status", 4, 4, "int"),
    ("warning", 8, 4, "int"),
    ("link", 12, 4, "int"),
    ("reserved1", 16, 4, "zero"),
    ("presence", 20, 4, "int"),
    ("clip", 24, 4, "int"),
    ("silence", 28, 4, "int"),
    ("reserved2", 32, 8, "zero"),
    ("instance", 40, 128, "text"),
    ("slot_name", 168, 128, "text"),
    ("warning_names", 296, 128, "text"),
    ("model", 424, 128, "text"),
    ("program_id", 552, 4, "int"),
    ("report", 556, 512, "text"),
    ("overs", 1068, 4, "int"),
    ("over_text", 1072, 128, "text"),
    ("clock", 1200, 4, "int"),
)

# Known ranges of the device record's numbers: status 0 (after the model is set) to 6; link 0
# (never reported) or 2 to 5; presence 0 (never refreshed) to 3; clip and silence are at most
# 16 bits (the frame's 16 outputs); the program id is -1 or a program number 0..999.
DEVICE_RANGES = {
    "slot": range(1, 1000),
    "status": range(0, 7),
    "warning": range(0, 3),
    "link": (0, 2, 3, 4, 5),
    "presence": range(0, 4),
    "clip": range(0, 1 << 16),
    "silence": range(0, 1 << 16),
    "program_id": range(-1, 1000),
    "overs": range(0, 1 << 31),
    "clock": range(0, 6),
}
MANAGER_STATES = (2, 3)

TIME = r"\[\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\]"
NUMBER = r"-?\d+\.\d"
REPORT_DONE = re.compile(
    r"^.*:%s-%s:Program Loudness: %s LUFS, Short-term Max: %s LUFS, Momentary Max: %s LUFS, "
    r"Loudness Range: %s LU, Maximum Peak: %s dBFS, Short-term Overs: -?\d+$"
    % (TIME, TIME, NUMBER, NUMBER, NUMBER, NUMBER, NUMBER), re.S)
REPORT_OPEN = re.compile(
    r"^.*:%s-%s:Program Loudness: - LUFS, Short-term Max: %s LUFS, Momentary Max: %s LUFS, "
    r"Loudness Range: - LU, Maximum Peak: %s dBFS, Short-term Overs: -?\d+$"
    % (TIME, TIME, NUMBER, NUMBER, NUMBER), re.S)
OVER_TEXT = re.compile(r"^%s: Short-term Over: %s LUFS \(Overs:-?\d+\)$" % (TIME, NUMBER))


def read_text(field):
    """(text, fault): the text before the first zero; a fault when there is none in the field
    or when anything but zeros follows it."""
    end = field.find(b"\0")
    if end < 0:
        return field.decode("latin-1"), "not terminated within its %d bytes" % len(field)
    if any(field[end + 1:]):
        return field[:end].decode("latin-1"), "bytes after the terminator are not zero"
    text = field[:end].decode("latin-1")
    if any(ord(c) < 0x20 and c not in "\n\t" for c in text):
        return text, "control characters in the text"
    return text, None


def decode(data, fields):
    """({name: value}, [faults]) of one record."""
    values, faults = {}, []
    for name, off, size, kind in fields:
        raw = data[off:off + size]
        if kind == "int":
            values[name] = struct.unpack("<i", raw)[0]
        elif kind == "zero":
            if any(raw):
                faults.append("%s (offset %d) is not zero" % (name, off))
        else:
            values[name], fault = read_text(raw)
            if fault:
                faults.append("%s (offset %d): %s" % (name, off, fault))
    return values, faults


def check_manager(data):
    if len(data) != MANAGER_SIZE:
        return {}, ["manager record of %d bytes, not %d" % (len(data), MANAGER_SIZE)]
    values, faults = decode(data, MANAGER_FIELDS)
    if not values["manager"].startswith("HvHelm ") or len(values["manager"]) == len("HvHelm "):
        faults.append("manager text %r is not \"HvHelm \" and a version" % values["manager"])
    if len(values["instance"]) > 255:
        faults.append("instance name longer than 255 characters")
    if values["state"] not in MANAGER_STATES:
        faults.append("manager state %d is not 2 or 3" % values["state"])
    return values, faults


def check_device(data):
    if len(data) != DEVICE_SIZE:
        return {}, ["device record of %d bytes, not %d" % (len(data), DEVICE_SIZE)]
    values, faults = decode(data, DEVICE_FIELDS)
    for name, allowed in DEVICE_RANGES.items():
        if values[name] not in allowed:
            faults.append("%s %d is outside its range" % (name, values[name]))
    report = values["report"]
    if report and not (REPORT_DONE.match(report) or REPORT_OPEN.match(report)):
        faults.append("program report text %r has not the report's form" % report)
    if report and values["program_id"] == -1:
        faults.append("a program report text with program id -1")
    if values["over_text"] and not OVER_TEXT.match(values["over_text"]):
        faults.append("short-term-over text %r has not its form" % values["over_text"])
    if values["over_text"] and values["overs"] == 0:
        faults.append("a short-term-over text with an over count of 0")
    return values, faults


def entries(blob):
    """[(name, record or None, fault or None)]; reading stops at the first malformed entry."""
    out = []
    pos = 0
    while pos < len(blob):
        if len(blob) - pos < NAME_SIZE + 4:
            out.append(("?", None, "truncated entry header at byte %d" % pos))
            break
        raw_name = blob[pos:pos + NAME_SIZE]
        name, fault = read_text(raw_name)
        length = struct.unpack_from("<I", blob, pos + NAME_SIZE)[0]
        pos += NAME_SIZE + 4
        if fault is None and not all(0x20 < ord(c) < 0x7F for c in name):
            fault = "entry name is not printable ASCII"
        if fault is not None:
            out.append((name, None, "entry name: " + fault))
            break
        if length > MAX_ENTRY or length > len(blob) - pos:
            out.append((name, None, "length %d runs past the end of the file" % length))
            break
        out.append((name, blob[pos:pos + length], None))
        pos += length
    return out


def check_file(blob):
    """[(index, name, values, faults)] for every entry."""
    results = []
    for i, (name, record, fault) in enumerate(entries(blob)):
        if fault is not None:
            results.append((i, name, {}, [fault]))
        elif name == SET_MANAGER:
            results.append((i, name) + check_manager(record))
        elif name == SET_DEVICE:
            results.append((i, name) + check_device(record))
        elif name in OTHER_ENTRIES:
            results.append((i, name, {"length": len(record)}, []))
        else:
            results.append((i, name, {}, ["unknown entry point"]))
    return results


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    paths = [a for a in argv if not a.startswith("--")]
    if len(paths) != 1 or any(a not in ("--quiet", "--json") for a in argv if a.startswith("--")):
        print("usage: snmp_records.py FILE [--quiet] [--json]", file=sys.stderr)
        return 2
    try:
        with open(paths[0], "rb") as f:
            blob = f.read()
    except OSError as exc:
        print("snmp_records: %s" % exc, file=sys.stderr)
        return 2
    results = check_file(blob)
    bad = 0
    if "--json" in argv:
        print(json.dumps([{"call": i, "entry": n, "fields": v, "faults": f} for i, n, v, f in results]))
    for i, name, values, faults in results:
        if "--quiet" not in argv and "--json" not in argv:
            print("call %d %s %s" % (i, name, " ".join("%s=%r" % kv for kv in values.items())))
        for fault in faults:
            bad += 1
            print("FAULT call %d %s: %s" % (i, name, fault), file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
