"""The Wren layout reading the unit task's mirror is compared with: every row's ends, the ids just
outside them, writes through the layout and the command line a C++ test reads."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import sysex_codec as sx  # noqa: E402
import sysex_mirror  # noqa: E402
import sysex_unit  # noqa: E402

H = bytes.fromhex
HERE = os.path.dirname(os.path.abspath(__file__))
WREN = families.find("wren")

# (type, group, id, image offset, bytes there, value read): each row's first and last id, hand-worked.
ROW_ENDS = [
    (0, 0, 0, 0, H("80"), -128), (0, 0, 31, 31, H("7F"), 127),
    (0, 1, 0, 32, H("FF"), -1), (0, 1, 63, 95, H("41"), 65),
    (0, 2, 0, 112, H("FF FE"), 65534), (0, 2, 19, 150, H("80 00"), 32768),
    (1, 0, 0, 0, H("FE"), -2), (1, 0, 31, 31, H("01"), 1),
    (1, 1, 0, 32, H("E9"), -23), (1, 1, 63, 95, H("20"), 32),
    (1, 0, 34, 112, H("FF FF"), 65535), (1, 0, 39, 122, H("12 34"), 0x1234),
    (1, 2, 0, 128, H("FF FE"), -2), (1, 2, 133, 394, H("80 00"), -32768),
    (1, 2, 224, 480, H("FF FE"), 65534), (1, 2, 231, 494, H("7F FF"), 32767),
]


def mirror_with(ptype, offset, data):
    mirror = sysex_mirror.Mirror(WREN)
    mirror.images[ptype][offset:offset + len(data)] = data
    return mirror


class Layout(unittest.TestCase):
    def test_every_rows_ends_read_and_written(self):
        for t, g, i, offset, data, value in ROW_ENDS:
            with self.subTest(t=t, g=g, id=i):
                self.assertEqual(mirror_with(t, offset, data).get(t, g, i), value)
                mirror = sysex_mirror.Mirror(WREN)
                before = bytes(mirror.images[1 - t])
                self.assertTrue(mirror.set(t, g, i, value))
                self.assertEqual(bytes(mirror.images[t][offset:offset + len(data)]), data)
                self.assertEqual(bytes(mirror.images[1 - t]), before, "the other image stays")

    def test_addresses_outside_the_rows(self):
        mirror = mirror_with(1, 396, H("12 34"))
        for t, g, i in [(1, 2, 134), (1, 2, 150), (1, 2, 223), (1, 2, 232), (1, 0, 32), (1, 0, 33), (1, 0, 40),
                        (0, 2, 20), (0, 1, 64), (0, 3, 0), (2, 0, 0), (0, 127, 37), (0, 127, 68), (1, 127, 0)]:
            with self.subTest(t=t, g=g, id=i):
                self.assertEqual(sysex_mirror.read(WREN, mirror.images, mirror.units, t, g, i), 0)
                self.assertFalse(sysex_mirror.write(WREN, mirror.images, mirror.units, t, g, i, 5))
        self.assertEqual(mirror.images[1][396:398], H("12 34"), "writes outside the rows change nothing")

    def test_stores_keep_the_low_bits(self):
        cases = [((1, 2, 10), 0x12345, H("23 45"), 0x2345), ((1, 2, 10), -1, H("FF FF"), -1),
                 ((0, 1, 5), 0x141, H("41"), 65), ((0, 2, 19), -2, H("FF FE"), 65534)]
        for (t, g, i), value, data, back in cases:
            with self.subTest(address=(t, g, i), value=value):
                mirror = sysex_mirror.Mirror(WREN)
                mirror.set(t, g, i, value)
                offset = sysex_mirror.find_row(WREN, t, g, i).place(i)
                self.assertEqual(bytes(mirror.images[t][offset:offset + len(data)]), data)
                self.assertEqual(mirror.get(t, g, i), back)

    def test_start_values_lie_in_their_ranges(self):
        # Every value with a range starts inside it, in the unit's images as in the presets it starts with.
        for name in ("wren", "gannet"):
            family = families.find(name)
            mirror = sysex_mirror.Mirror(family)
            preset = {1: sysex_unit.default_image(1, 512, 3, family.header_text, family)}
            for t, g, first, last, low, high in family.ranges:
                for i in range(first, last + 1):
                    with self.subTest(family=name, t=t, g=g, id=i):
                        self.assertTrue(low <= mirror.get(t, g, i) <= high, mirror.get(t, g, i))
                        if t == 1 and g == 2:
                            value = sysex_mirror.read(family, preset, {}, t, g, i)
                            self.assertTrue(low <= value <= high, value)
            # Hand-picked: the delays within the unit's 1000 ms, the in gains at most 0 dB, the
            # crossovers in order, the lock codes of four digits.
            self.assertTrue(all(0 <= mirror.get(1, 2, i) <= 1000 for i in (9, 10)))
            self.assertTrue(all(-720 <= mirror.get(1, 2, i) <= 0 for i in (0, 1)))
            self.assertEqual([mirror.get(1, 2, i) for i in (5, 6, 7, 8)], [5, 10, 16, 24])
        wren = sysex_mirror.Mirror(WREN)
        self.assertTrue(all(1111 <= wren.get(0, 2, i) <= 8888 for i in (14, 15)))

    def test_unit_values(self):
        mirror = sysex_mirror.Mirror(WREN)
        self.assertEqual([mirror.get(0, 127, i) for i in (0, 7, 8, 64, 65, 66, 67)],
                         [ord("W"), ord("1"), 0, 0x0203, 0, 1, 0])
        # Ids 0-31 keep a signed byte, the others a signed 16-bit value.
        cases = [(3, 0x1C1, -63), (31, -1, -1), (32, 40000, 40000 - 65536), (36, -5, -5), (66, 0x10004, 4),
                 (67, 32767, 32767)]
        for i, value, back in cases:
            with self.subTest(id=i):
                self.assertTrue(mirror.set(0, 127, i, value))
                self.assertEqual(mirror.get(0, 127, i), back)
        self.assertEqual(bytes(mirror.images[0]), bytes(sysex_mirror.start_image(WREN, 0, 176)), "unit values lie outside")


class CommandLine(unittest.TestCase):
    def run_ends(self, *args):
        out = subprocess.run(["/usr/bin/python3", "-B", os.path.join(HERE, "sysex_mirror.py")] + list(args) + ["ends"],
                             capture_output=True, text=True, check=True).stdout.splitlines()
        lines = {"message": {}, "image": {}, "value": {}}
        for line in out:
            word, *rest = line.split(" ", 2)
            if word == "value":
                t, g, i, v = (int(x) for x in line.split()[1:])
                lines["value"][(t, g, i)] = v
            else:
                lines[word][int(rest[0])] = sx.from_hex(rest[1])
        return lines

    def test_ends_of_the_start_images(self):
        got = self.run_ends()
        for kind, size in ((0, 176), (1, 512)):
            with self.subTest(kind=kind):
                image = bytes(sysex_mirror.start_image(WREN, kind, size))
                self.assertEqual(got["image"][kind], image)
                self.assertEqual(got["message"][kind], sx.preset_data(0, 0x4F, kind, 0, image))
        expected = {(t, g, i) for t, g, i, *_ in ROW_ENDS}
        self.assertTrue(expected <= set(got["value"]))
        self.assertEqual(got["value"][(1, 0, 32)], 0, "between the rows of one group")
        self.assertEqual(got["value"][(0, 127, 64)], 0x0203)
        outside = {(0, 0, 32), (0, 1, 64), (0, 2, 20), (1, 0, 32), (1, 0, 33), (1, 0, 40), (1, 1, 64), (1, 2, 134),
                   (1, 2, 223), (1, 2, 232), (0, 127, 37), (0, 127, 63), (0, 127, 68)}
        inner = {(0, 127, 32), (0, 127, 36), (0, 127, 64), (0, 127, 67), (0, 127, 0), (0, 127, 31)}
        self.assertEqual(set(got["value"]), expected | outside | inner)
        self.assertEqual({got["value"][a] for a in outside}, {0})
        self.assertEqual(got["value"][(0, 127, 36)], 0)
        # Pattern byte i of kind 1 is 37 i + 16: 480 and 481 give 70 95, 28821, which the Input Select's
        # range 0..1 folds to 1; the name's bytes are no range's.
        self.assertEqual(got["value"][(1, 2, 224)], 0x7095 % 2)
        self.assertEqual(got["image"][1][:2], bytes(sysex_mirror.pattern(1, 512))[:2])

    def test_images_and_stores_given(self):
        got = self.run_ends("--image", "1=80 01", "--store", "1:2:231=-1", "--store", "0:127:67=4")
        self.assertEqual(got["image"][1][:2], H("80 01"))
        self.assertEqual(got["image"][1][494:496], H("FF FF"))
        self.assertEqual(got["value"][(1, 0, 0)], -128)
        self.assertEqual(got["value"][(1, 2, 231)], 65535)
        self.assertEqual(got["value"][(0, 127, 67)], 4)
        self.assertEqual(sx.unpack_binary(got["message"][1][10:-1], 512), got["image"][1])


if __name__ == "__main__":
    unittest.main()
