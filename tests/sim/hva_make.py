#!/usr/bin/python3
"""Writes firmware archives (.hva), valid or deliberately broken, for the archive reader's tests.

A record is: tag (4 bytes), length L (4 bytes, a multiple of 4), L data bytes, and a checksum
word = (XOR of the data bytes) XOR (L AND 0xFF); all words big-endian. Containers hold child
records and end with an "End" record (tag 16, length 0).

    hva_make.py OUT.hva [--entries N] [--break KIND] [--set E:KEY=TEXT] [--omit E:KEY] ...
    hva_make.py --list          the broken kinds and the status a reader must give for each

--expect prints the status the reader must return for the file written (0x1 for success,
"error" where any error status will do).
"""

import argparse
import struct
import sys

TAG_ARCHIVE = 0
TAG_VERSION = 1
TAG_FIRMWARE = 2
TAG_BINARY = 3
TAG_FILE_INFO = 4
TAG_END = 16

ARCHIVE_VERSION = 0x102

# File-information fields: key, tag, largest length.
FIELDS = [
    ("Name", 5, 255),
    ("Path", 6, 255),
    ("Size", 7, 16),
    ("HwPlatformID", 8, 255),
    ("SwComponentID", 9, 255),
    ("ProductID", 10, 255),
    ("SoftwareID", 11, 255),
    ("ReleaseType", 12, 255),
    ("SWVersion", 13, 255),
    ("SVNInfo", 14, 255),
    ("ReleaseTime", 15, 255),
]
FIELD_TAGS = {key: tag for key, tag, _ in FIELDS}

OK = 0x1
UNSPECIFIED = 0x80000000
NOT_ARCHIVE = 0x80000001
UNKNOWN_ID = 0x80000002
SIZE_ERROR = 0x80000003
CHECKSUM_ERROR = 0x80000004
VERSION_MISMATCH = 0x80000005
INVALID_DESCRIPTOR = 0x80000006
ANY_ERROR = "error"

# Broken kinds: what is wrong, and the status the reader must give.
BREAKS = {
    "truncated": ("the file ends in the middle of the first firmware binary", ANY_ERROR),
    "bad-checksum": ("the checksum of the first \"FI - Name\" record is off by one", CHECKSUM_ERROR),
    "checksum-256": ("the first firmware's End record carries the checksum word 0x00000100", CHECKSUM_ERROR),
    "bad-nesting": ("a \"Fw Binary\" record directly inside the archive", INVALID_DESCRIPTOR),
    "info-in-archive": ("an \"HVA File Info\" record directly inside the archive", INVALID_DESCRIPTOR),
    "unterminated-text": ("\"FI - Name\" fills 252 bytes and \"FI - Size\" 16 bytes, neither zero-terminated"
                          " (valid: the reader must stop at the record's end)", OK),
    "bad-version": ("the archive version is 0x101", VERSION_MISMATCH),
    "no-version": ("the archive's first child is a firmware record", NOT_ARCHIVE),
    "missing-info": ("the first firmware entry holds only a binary and End", UNSPECIFIED),
    "missing-binary": ("the first firmware entry holds only file information and End", UNSPECIFIED),
    "odd-length": ("\"FI - Path\" and \"FI - ProductID\" have length 6 (the containers stay aligned)", SIZE_ERROR),
    "size-too-long": ("\"FI - Size\" has length 20 (at most 16)", SIZE_ERROR),
    "version-length": ("the version record has length 8 (exactly 4)", SIZE_ERROR),
    "end-length": ("the first firmware's End record has length 4 (exactly 0)", SIZE_ERROR),
    "unknown-tag": ("a record with tag 17 inside the file information", UNKNOWN_ID),
    "missing-end": ("the archive has no End record: the walk runs into the end of the file", ANY_ERROR),
    "huge-length": ("the first firmware record claims a length of 0xFFFFFFF0 bytes", ANY_ERROR),
    "empty": ("a file of zero bytes", ANY_ERROR),
}


def checksum(data):
    x = 0
    for b in data:
        x ^= b
    return x ^ (len(data) & 0xFF)


def record(tag, data, length=None, check=None):
    """One record; length and check override the true values (for broken files)."""
    data = bytes(data)
    n = len(data) if length is None else length
    c = checksum(data) if check is None else check
    return struct.pack(">II", tag, n & 0xFFFFFFFF) + data + struct.pack(">I", c & 0xFFFFFFFF)


def end_record():
    return record(TAG_END, b"")


def text_data(text, terminated=True):
    """A text value padded with zeros to a multiple of 4 (at least one zero when terminated)."""
    raw = text.encode("latin-1") if isinstance(text, str) else bytes(text)
    if terminated:
        raw += b"\0"
    return raw + bytes(-len(raw) % 4)


def binary_data(size, seed):
    """Deterministic binary content padded with zeros to a multiple of 4."""
    out = bytearray()
    x = (seed * 2654435761 + 12345) & 0xFFFFFFFF
    for _ in range(size):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out.append((x >> 16) & 0xFF)
    return bytes(out) + bytes(-len(out) % 4)


def default_info(entry, binary_size):
    """Texts of entry 1, 2, ... ; entries after the first have no "FI - SVN Info" (reads "Unused")."""
    info = {
        "Name": "firmware%d.bin" % entry,
        "Path": "/firmware/%d/" % entry,
        "Size": str(binary_size),
        "HwPlatformID": "HWP-%d" % (10 + entry),
        "SwComponentID": "COMP-%d" % entry,
        "ProductID": "PROD-%d" % entry,
        "SoftwareID": "SW-%d" % (100 + entry),
        "ReleaseType": "Release",
        "SWVersion": "1.%d.0" % entry,
        "SVNInfo": "r%d" % (4000 + entry),
        "ReleaseTime": "2026-01-%02d 12:00:00" % entry,
    }
    if entry > 1:
        del info["SVNInfo"]
    return info


def build(entries=1, brk=None, infos=None, binary_size=64, binary=None, binary_first=False):
    """The bytes of an archive; infos is a list of dicts (key -> text, or None to omit)."""
    if brk == "empty":
        return b""
    firmwares = []
    for e in range(1, entries + 1):
        first = e == 1
        bin_raw = binary if binary is not None else binary_data(binary_size, e)[:binary_size]
        info = default_info(e, len(bin_raw))
        if infos and len(infos) >= e:
            for key, value in infos[e - 1].items():
                if value is None:
                    info.pop(key, None)
                else:
                    info[key] = value
        children = []
        for key, tag, _ in FIELDS:
            if key not in info:
                continue
            text = info[key]
            if first and brk == "unterminated-text" and key == "Name":
                children.append(record(tag, (text.encode("latin-1") * 252)[:252]))
            elif first and brk == "unterminated-text" and key == "Size":
                children.append(record(tag, (text.encode("latin-1") + b"0" * 16)[:16]))
            elif first and brk == "bad-checksum" and key == "Name":
                data = text_data(text)
                children.append(record(tag, data, check=checksum(data) ^ 1))
            elif first and brk == "odd-length" and key in ("Path", "ProductID"):
                children.append(record(tag, (text.encode("latin-1") + b"\0" * 6)[:6]))
            elif first and brk == "size-too-long" and key == "Size":
                children.append(record(tag, text_data(text.ljust(19, "0")[:19])))
            else:
                children.append(record(tag, text_data(text)))
        if first and brk == "unknown-tag":
            children.insert(1, record(17, text_data("stray")))
        children.append(end_record())
        info_rec = record(TAG_FILE_INFO, b"".join(children))
        bin_rec = record(TAG_BINARY, bin_raw + bytes(-len(bin_raw) % 4))
        if first and brk == "end-length":
            fw_end = record(TAG_END, bytes(4))
        elif first and brk == "checksum-256":
            fw_end = record(TAG_END, b"", check=0x100)
        else:
            fw_end = end_record()
        parts = [bin_rec, info_rec] if binary_first else [info_rec, bin_rec]
        if first and brk == "missing-info":
            parts = [bin_rec]
        elif first and brk == "missing-binary":
            parts = [info_rec]
        data = b"".join(parts) + fw_end
        if first and brk == "huge-length":
            firmwares.append(record(TAG_FIRMWARE, data, length=0xFFFFFFF0))
        else:
            firmwares.append(record(TAG_FIRMWARE, data))

    if brk == "bad-version":
        version = record(TAG_VERSION, struct.pack(">I", 0x101))
    elif brk == "version-length":
        version = record(TAG_VERSION, struct.pack(">II", ARCHIVE_VERSION, 0))
    else:
        version = record(TAG_VERSION, struct.pack(">I", ARCHIVE_VERSION))
    children = [] if brk == "no-version" else [version]
    if brk == "bad-nesting":
        children.append(record(TAG_BINARY, binary_data(8, 99)))
    if brk == "info-in-archive":
        children.append(record(TAG_FILE_INFO, record(5, text_data("stray")) + end_record()))
    children += firmwares
    if brk != "missing-end":
        children.append(end_record())
    out = record(TAG_ARCHIVE, b"".join(children))
    if brk == "truncated":
        at, length = find_record(out, TAG_BINARY)
        out = out[:at + 8 + length // 2]
    return out


def find_record(data, tag):
    """(offset, length) of the first record with this tag, walking into the containers."""
    def walk(pos, end):
        while pos + 12 <= end:
            t, n = struct.unpack_from(">II", data, pos)
            if t == tag:
                return pos, n
            if t in (TAG_ARCHIVE, TAG_FIRMWARE, TAG_FILE_INFO):
                found = walk(pos + 8, min(pos + 8 + n, end))
                if found:
                    return found
            pos += 12 + n
        return None
    return walk(0, len(data))


def expected_status(brk):
    return OK if brk is None else BREAKS[brk][1]


def format_status(status):
    return status if isinstance(status, str) else "0x%X" % status


def _entry_key(spec):
    entry, _, key = spec.partition(":")
    if key not in FIELD_TAGS:
        raise SystemExit("unknown field %r (one of %s)" % (key, ", ".join(FIELD_TAGS)))
    return int(entry), key


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out", nargs="?", help="the file to write")
    p.add_argument("--entries", type=int, default=1, help="number of firmware entries (default 1)")
    p.add_argument("--break", dest="brk", choices=sorted(BREAKS), help="write a broken archive of this kind")
    p.add_argument("--set", action="append", default=[], metavar="E:KEY=TEXT",
                   help="text of a file-information field of entry E (1-based); keys: " + ", ".join(FIELD_TAGS))
    p.add_argument("--omit", action="append", default=[], metavar="E:KEY", help="leave a field out of entry E")
    p.add_argument("--binary-size", type=int, default=64, help="bytes of generated binary per entry")
    p.add_argument("--binary", help="take every entry's binary from this file")
    p.add_argument("--binary-first", action="store_true", help="put the binary before the file information")
    p.add_argument("--cut", type=int, help="keep only the first CUT bytes of the file")
    p.add_argument("--expect", action="store_true", help="print the status a reader must give for the file")
    p.add_argument("--list", action="store_true", help="list the broken kinds and their statuses")
    a = p.parse_args(argv)

    if a.list:
        for kind in sorted(BREAKS):
            text, status = BREAKS[kind]
            print("%-18s %-12s %s" % (kind, format_status(status), text))
        return 0
    if not a.out:
        p.error("the output file is missing")
    infos = [dict() for _ in range(max(a.entries, 1))]
    for spec in a.set:
        where, _, text = spec.partition("=")
        entry, key = _entry_key(where)
        infos[entry - 1][key] = text
    for spec in a.omit:
        entry, key = _entry_key(spec)
        infos[entry - 1][key] = None
    binary = open(a.binary, "rb").read() if a.binary else None
    data = build(a.entries, a.brk, infos, a.binary_size, binary, a.binary_first)
    if a.cut is not None:
        data = data[:a.cut]
    with open(a.out, "wb") as f:
        f.write(data)
    if a.expect:
        print(format_status(expected_status(a.brk) if a.cut is None else ANY_ERROR))
    return 0


if __name__ == "__main__":
    sys.exit(main())
