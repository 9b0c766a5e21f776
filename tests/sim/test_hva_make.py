"""Firmware archives from hva_make.py: hand-worked records, and every broken kind read back by a
small bounded reader that follows the archive walk (tag table, nesting, checksums, statuses)."""

import contextlib
import io
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hva_make as hm  # noqa: E402

H = bytes.fromhex

# tag -> (smallest length, largest length, allowed children or None)
TABLE = {
    0: (0, None, {1, 2, 16}),
    1: (4, 4, None),
    2: (0, None, {4, 3, 16}),
    3: (0, None, None),
    4: (0, None, set(range(5, 17))),
    5: (0, 255, None), 6: (0, 255, None), 7: (0, 16, None), 8: (0, 255, None), 9: (0, 255, None),
    10: (0, 255, None), 11: (0, 255, None), 12: (0, 255, None), 13: (0, 255, None), 14: (0, 255, None),
    15: (0, 255, None),
    16: (0, 0, None),
}
FIELD_NAMES = {tag: key for key, tag, _ in hm.FIELDS}


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Failed(Exception):
    def __init__(self, status):
        super().__init__(hex(status))
        self.status = status


class Reader:
    """Walks an archive; entries holds each firmware entry's texts (absent ones "Unused")."""

    def __init__(self, data):
        self.data = data
        self.entries = []

    def check(self, pos, end):
        if pos + 8 > end:
            raise Failed(hm.SIZE_ERROR)
        tag, length = struct.unpack_from(">II", self.data, pos)
        if length % 4:
            raise Failed(hm.SIZE_ERROR)
        if tag not in TABLE:
            raise Failed(hm.UNKNOWN_ID)
        low, high, _ = TABLE[tag]
        if length < low or (high is not None and length > high):
            raise Failed(hm.SIZE_ERROR)
        if pos + 8 + length + 4 > end:
            raise Failed(hm.SIZE_ERROR)
        body = self.data[pos + 8:pos + 8 + length]
        (word,) = struct.unpack_from(">I", self.data, pos + 8 + length)
        if word != hm.checksum(body):
            raise Failed(hm.CHECKSUM_ERROR)
        return tag, length

    def children(self, pos, length, allowed):
        """Yields (tag, position, length) of each child up to End; End must come."""
        at, end = pos + 8, pos + 8 + length
        while True:
            tag, n = self.check(at, end)
            if tag not in allowed:
                raise Failed(hm.INVALID_DESCRIPTOR)
            if tag == hm.TAG_END:
                return
            yield tag, at, n
            at += 12 + n

    def walk(self):
        try:
            tag, length = self.check(0, len(self.data))
            if tag != hm.TAG_ARCHIVE:
                raise Failed(hm.INVALID_DESCRIPTOR)
            first = True
            for tag, at, n in self.children(0, length, {1, 2, 16}):
                if first:
                    if tag != hm.TAG_VERSION:
                        raise Failed(hm.NOT_ARCHIVE)
                    if struct.unpack_from(">I", self.data, at + 8)[0] != hm.ARCHIVE_VERSION:
                        raise Failed(hm.VERSION_MISMATCH)
                    first = False
                elif tag == hm.TAG_FIRMWARE:
                    self.firmware(at, n)
            if first:
                raise Failed(hm.NOT_ARCHIVE)
            return hm.OK
        except Failed as f:
            return f.status

    def firmware(self, pos, length):
        info, seen = {key: "Unused" for key, _, _ in hm.FIELDS}, set()
        for tag, at, n in self.children(pos, length, {3, 4, 16}):
            seen.add(tag)
            if tag == hm.TAG_FILE_INFO:
                for ftag, fat, fn in self.children(at, n, set(range(5, 17))):
                    raw = self.data[fat + 8:fat + 8 + fn]
                    info[FIELD_NAMES[ftag]] = raw.split(b"\0", 1)[0].decode("latin-1")
        if seen != {3, 4}:
            raise Failed(hm.UNSPECIFIED)
        self.entries.append(info)


class Records(unittest.TestCase):
    def test_hand_worked_records(self):
        cases = [
            # 01 ^ 02 ^ (4 & FF) = 07
            ("version", hm.record(hm.TAG_VERSION, struct.pack(">I", 0x102)),
             H("00000001 00000004 00000102 00000007")),
            ("end", hm.end_record(), H("00000010 00000000 00000000")),
            # 61 ^ 62 ^ 63 ^ 00 = 60, ^ 04 = 64
            ("text abc", hm.record(5, hm.text_data("abc")), H("00000005 00000004 61626300 00000064")),
            # a text of 4 characters takes a second word for its terminator: 61^62^63^64 = 04, ^ 08 = 0C
            ("text abcd", hm.record(5, hm.text_data("abcd")), H("00000005 00000008 61626364 00000000 0000000C")),
        ]
        for name, got, expected in cases:
            with self.subTest(name):
                self.assertEqual(got, expected)

    def test_checksum_word_keeps_eight_bits(self):
        # 300 zero bytes: XOR 0, length 300 & FF = 0x2C.
        self.assertEqual(hm.checksum(bytes(300)), 0x2C)

    def test_valid_archive_layout(self):
        data = hm.build(entries=1, binary_size=4)
        tag, length = struct.unpack_from(">II", data, 0)
        self.assertEqual((tag, length + 12), (hm.TAG_ARCHIVE, len(data)))
        self.assertEqual(data[8:24], H("00000001 00000004 00000102 00000007"))
        # ... firmware End, firmware checksum, archive End, archive checksum.
        self.assertEqual(data[-32:-20], hm.end_record())
        self.assertEqual(data[-16:-4], hm.end_record())


class Archives(unittest.TestCase):
    def test_valid_archives_read_back(self):
        for entries in (1, 2):
            with self.subTest(entries=entries):
                reader = Reader(hm.build(entries=entries, binary_size=10))
                self.assertEqual(reader.walk(), hm.OK)
                self.assertEqual(len(reader.entries), entries)
                self.assertEqual(reader.entries[0]["Name"], "firmware1.bin")
                self.assertEqual(reader.entries[0]["Size"], "10")
                self.assertEqual(reader.entries[0]["SVNInfo"], "r4001")
                if entries == 2:
                    self.assertEqual(reader.entries[1]["SWVersion"], "1.2.0")
                    self.assertEqual(reader.entries[1]["SVNInfo"], "Unused")

    def test_binary_first_and_odd_binary_sizes(self):
        for size in (0, 1, 5, 7, 8):
            with self.subTest(size=size):
                data = hm.build(binary_size=size, binary_first=True)
                self.assertEqual(Reader(data).walk(), hm.OK)
                at, length = hm.find_record(data, hm.TAG_BINARY)
                self.assertEqual(length, size + (-size % 4))

    def test_every_broken_kind_gives_its_status(self):
        for kind, (_, expected) in sorted(hm.BREAKS.items()):
            for entries in (1, 2):
                with self.subTest(kind=kind, entries=entries):
                    status = Reader(hm.build(entries=entries, brk=kind)).walk()
                    if expected == hm.ANY_ERROR:
                        self.assertGreaterEqual(status, 0x80000000)
                    else:
                        self.assertEqual(status, expected, hex(status))

    def test_unterminated_texts_fill_their_records(self):
        reader = Reader(hm.build(brk="unterminated-text"))
        self.assertEqual(reader.walk(), hm.OK)
        self.assertEqual(len(reader.entries[0]["Name"]), 252)
        self.assertEqual(reader.entries[0]["Size"], "6400000000000000")


class CommandLine(unittest.TestCase):
    def run_tool(self, *args):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(hm.main(list(args)), 0)
        return out.getvalue()

    def test_options_shape_the_file(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "a.hva")
            binary = os.path.join(folder, "fw.bin")
            with open(binary, "wb") as f:
                f.write(b"\x01\x02\x03\x04\x05")
            printed = self.run_tool(out, "--entries", "2", "--set", "2:ProductID=Heron", "--omit", "1:Path",
                                    "--binary", binary, "--expect")
            self.assertEqual(printed.strip(), "0x1")
            reader = Reader(read(out))
            self.assertEqual(reader.walk(), hm.OK)
            self.assertEqual(reader.entries[0]["Path"], "Unused")
            self.assertEqual(reader.entries[1]["ProductID"], "Heron")
            self.assertEqual(reader.entries[1]["Size"], "5")

            self.assertEqual(self.run_tool(out, "--break", "bad-version", "--expect").strip(), "0x80000005")
            self.assertEqual(Reader(read(out)).walk(), hm.VERSION_MISMATCH)
            self.assertEqual(self.run_tool(out, "--cut", "100", "--expect").strip(), "error")
            self.assertEqual(os.path.getsize(out), 100)
            self.assertIn("bad-nesting", self.run_tool("--list"))

    def test_script_runs_on_its_own(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hva_make.py")
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "b.hva")
            done = subprocess.run([script, out, "--break", "bad-nesting", "--expect"], capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout.strip()), (0, "0x80000006"))
            self.assertEqual(Reader(read(out)).walk(), hm.INVALID_DESCRIPTOR)


if __name__ == "__main__":
    unittest.main()
