"""A unit's side of a firmware update and of its system log, as the simulated Heron plays it
(netsim/heron.py): what the upload service's information command 7 reports, which archive a
store command 4 takes from the unit's file-transfer folder, and the firmware the unit runs after
its reboot. Written from the archive layout (hva_make.py) and the information reply's layout.

Information reply words 3..124: major, minor, patch, build (svn) number, then the text area
(first character in the least significant byte): component A, platform A, component B, platform B
in 17 bytes each and the product identifier in 33. The texts match hva_make.py's default entries 1
and 2, so its archives fit the unit unless a test makes them otherwise.

Store (4, name, size): the named file must lie in the file-transfer folder with that size (else
result 2, "Error with file size") and be an archive whose first firmware record names a version
"%d.%d.%d" (else result 3, "Firmware type not allowed"); it is staged, and the reboot (5, or a
write of 1 to 2002) brings the unit up with its version and build number.
"""

import re
import struct

COMPONENT_A, PLATFORM_A = "COMP-1", "HWP-11"
COMPONENT_B, PLATFORM_B = "COMP-2", "HWP-12"
PRODUCT = "PROD-1"
INFO_WORDS = 125

TAG_ARCHIVE, TAG_VERSION, TAG_FIRMWARE, TAG_BINARY, TAG_FILE_INFO, TAG_END = 0, 1, 2, 3, 4, 16
TEXT_TAGS = {5: "Name", 6: "Path", 7: "Size", 8: "HwPlatformID", 9: "SwComponentID", 10: "ProductID",
             11: "SoftwareID", 12: "ReleaseType", 13: "SWVersion", 14: "SVNInfo", 15: "ReleaseTime"}
MAX_DEPTH = 4

STORE_OK, STORE_SIZE, STORE_TYPE = 0, 2, 3


def pack_version(major, minor, patch):
    return major * 65536 + minor * 256 + patch


def unpack_version(word):
    return (word >> 16) & 0xFFFF, (word >> 8) & 0xFF, word & 0xFF


def info_words(version, svn, texts=None):
    """Words 3..124 of the information reply for a unit running `version` (packed) and build `svn`."""
    texts = texts or ((COMPONENT_A, 17), (PLATFORM_A, 17), (COMPONENT_B, 17), (PLATFORM_B, 17), (PRODUCT, 33))
    area = b""
    for text, size in texts:
        raw = text.encode("latin-1")[:size - 1]
        area += raw + bytes(size - len(raw))
    area += bytes(-len(area) % 4)
    words = [struct.unpack_from("<I", area, i)[0] for i in range(0, len(area), 4)]
    words += [0] * (INFO_WORDS - 7 - len(words))
    return list(unpack_version(version)) + [svn] + words


def _records(data, start, end, need_end=True):
    """(tag, data start, data end) of the records between start and the End record (included);
    None when a record does not fit or the End is missing."""
    out = []
    at = start
    while at < end:
        if end - at < 12:
            return None
        tag, length = struct.unpack_from(">II", data, at)
        if length > end - at - 12:
            return None
        out.append((tag, at + 8, at + 8 + length))
        at += 12 + length
        if tag == TAG_END:
            return out
    return None if need_end else out     # a container without its End record


def firmware_texts(data):
    """The texts of each firmware record of an archive ({key: text} each), or None when it is no
    archive this reader can walk. Bounded: every length is checked against the file."""
    top = _records(data, 0, len(data), need_end=False)
    if not top or top[0][0] != TAG_ARCHIVE:
        return None
    children = _records(data, top[0][1], top[0][2])
    if not children or children[0][0] != TAG_VERSION:
        return None
    out = []
    for tag, start, end in children[1:]:
        if tag != TAG_FIRMWARE:
            continue
        texts = {}
        for sub, s, e in _records(data, start, end) or []:
            if sub != TAG_FILE_INFO:
                continue
            for key_tag, ts, te in _records(data, s, e) or []:
                if key_tag in TEXT_TAGS:
                    texts[TEXT_TAGS[key_tag]] = data[ts:te].split(b"\0", 1)[0].decode("latin-1")
        out.append(texts)
    return out


def staged_firmware(data):
    """(packed version, build number) the first firmware record names, or None."""
    records = firmware_texts(data)
    if not records:
        return None
    m = re.fullmatch(r"(\d+)\.(\d+)\.(\d+)", records[0].get("SWVersion", ""))
    if m is None:
        return None
    digits = re.sub(r"\D", "", records[0].get("SVNInfo", ""))
    return pack_version(*(int(g) for g in m.groups())), int(digits) if digits else 0


def syslog_line(stamp, text):
    return "%s %s\n" % (stamp, text)
