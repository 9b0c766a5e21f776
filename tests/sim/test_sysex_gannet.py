"""The simulated Gannet unit (sysex_unit.py --family gannet), the Wren's twin: its longer engine row,
its model byte on everything it sends, and the Wren's bank-file messages it does not take (and the
reverse), driven over its pseudo-terminal like the program drives a port."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import sysex_codec as sx  # noqa: E402
import sysex_mirror  # noqa: E402
from sysex_simproc import SimThread  # noqa: E402
from test_sysex_wren import read_messages, unpacked  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
GANNET, WREN = 0x5A, 0x4F


def unit(family, *args):
    # Engine banks: factory 0, user 32 with 4 empty presets.
    return SimThread("sysex_unit.py", "--family", family, "--banks", "1:0,32", "--headers", "1:32=none",
                     "--stream-gap-ms", "0", *args)


class Layout(unittest.TestCase):
    def test_engine_row_ends_where_each_family_says(self):
        # (family, engine id of group 2, image offset or None outside the row)
        cases = [("gannet", 0, 128), ("gannet", 133, 394), ("gannet", 135, 398), ("gannet", 136, None),
                 ("wren", 133, 394), ("wren", 134, None), ("wren", 135, None)]
        for name, pid, offset in cases:
            with self.subTest(family=name, id=pid):
                family = families.find(name)
                mirror = sysex_mirror.Mirror(family)
                mirror.images[1][396:400] = bytes.fromhex("12 34 80 01")
                if offset is None:
                    self.assertEqual(mirror.get(1, 2, pid), 0)
                    self.assertFalse(mirror.set(1, 2, pid, 5))
                    self.assertEqual(bytes(mirror.images[1][396:400]), bytes.fromhex("12 34 80 01"))
                    continue
                self.assertTrue(mirror.set(1, 2, pid, -2))
                self.assertEqual(bytes(mirror.images[1][offset:offset + 2]), bytes.fromhex("FF FE"))
        gannet = sysex_mirror.Mirror(families.find("gannet"))
        gannet.images[1][398:400] = bytes.fromhex("80 01")
        self.assertEqual(gannet.get(1, 2, 135), -32767, "read signed")

    def test_the_layout_command_line_a_program_test_reads(self):
        out = subprocess.run(["/usr/bin/python3", "-B", os.path.join(HERE, "sysex_mirror.py"), "--family", "gannet",
                              "--store", "1:2:135=-3", "ends"], capture_output=True, text=True, check=True).stdout
        values = {tuple(int(x) for x in line.split()[1:4]): int(line.split()[4])
                  for line in out.splitlines() if line.startswith("value ")}
        self.assertEqual((values[(1, 2, 135)], values[(1, 2, 136)]), (-3, 0))
        self.assertNotIn((1, 2, 134), values, "inside the row: not one of its ends")
        messages = [line.split() for line in out.splitlines() if line.startswith("message ")]
        self.assertEqual({sx.from_hex(" ".join(m[2:]))[5] for m in messages}, {GANNET})


class Line(unittest.TestCase):
    def test_identity_unit_values_and_edit_preset(self):
        with unit("gannet") as sim:
            sim.open().write(sx.identity_request())
            self.assertEqual(sim.read(142), sx.identity_reply(0x005A0000, b"Sim1_Gannet_1", b"Simulated Gannet", 0,
                                                               GANNET))
            sim.write(sx.param_request(0, GANNET, 0, 127, 0, 37) + sx.param_request(0, GANNET, 0, 127, 64, 3)
                      + sx.param_dump(0, GANNET, 1, 2, 135, [-300]) + sx.preset_request(0, GANNET, 1, 0, 1))
            got = read_messages(sim, 3)
            self.assertEqual(sx.parse_param_dump(got[0]), (0, 127, 0, list(b"GannetS1") + [0] * 29))
            self.assertEqual(sx.parse_param_dump(got[1]), (0, 127, 64, [0x0105, 0, 1]))
            self.assertEqual(got[2][5], GANNET)
            self.assertEqual(unpacked(got[2], 512)[398:400], (-300 & 0xFFFF).to_bytes(2, "big"))
            # A request in the Wren's model byte gets nothing.
            sim.write(sx.preset_request(0, WREN, 1, 0, 1))
            self.assertEqual(sim.read(timeout=0.3), b"")

    def test_bank_files_of_the_other_family_are_not_taken(self):
        # The Gannet's streamed bank (what a bank-to-file copy writes) carries its model byte; sent
        # back renumbered it is stored. The same message with the other family's model byte is
        # neither stored nor answered, on either unit.
        for name, model, other in (("gannet", GANNET, WREN), ("wren", WREN, GANNET)):
            with self.subTest(family=name), unit(name) as sim:
                sim.open().write(sx.preset_request(0, model, 1, 1, 2))
                streamed = read_messages(sim, 2)
                self.assertEqual([(m[5], sx.join14(m[8], m[9])) for m in streamed], [(model, 1), (model, 2)])
                image = unpacked(streamed[0], 512)
                sim.write(sx.preset_data(0, other, 1, 32 * 128 + 1, image))
                self.assertEqual(sim.read(timeout=0.3), b"")
                self.assertTrue(sim.ctl("preset 1 4097").startswith("OK empty "))
                sim.write(sx.preset_data(0, model, 1, 32 * 128 + 1, image))
                result = read_messages(sim, 1)[0]
                self.assertEqual((result[5], result[6], result[10:13]), (model, sx.CMD_PRESET_RESULT, bytes([1, 1, 0])))
                self.assertEqual(sim.ctl("preset 1 4097"), "OK used " + sx.to_hex(image).replace(" ", ""))


if __name__ == "__main__":
    unittest.main()
