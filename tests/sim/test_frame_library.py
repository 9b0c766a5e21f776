"""Self-tests of the simulated frame's library side: preset-command results and their fault
switches, and the media commands on banks, floppy and memory card (frame.py)."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame_codec as fc  # noqa: E402
import frame_media  # noqa: E402
from test_frame import FrameSim, Link  # noqa: E402


class RecallResults(unittest.TestCase):
    """What the frame answers to recall, store and delete, and what the switches make it answer."""

    def setUp(self):
        self.sim = FrameSim("--banks", "0,32", "--bank-size", "10", "--keepalive-ms", "0", address="127.0.0.73")
        self.link = Link(self.sim)

    def tearDown(self):
        self.link.close()
        self.sim.close()

    def command(self, t, n, command):
        self.link.request(fc.preset_command, t, n, command, 1)
        _, (_, f) = self.link.next("preset-ack")
        return f["type"], f["number"], f["command"], f["status"], f["result"]

    def algorithm(self, engine):
        return self.sim.control("value %d 0 32" % engine)

    def stored(self, t, n):
        self.link.request(fc.data_request, t, n, 1)
        return self.link.next()[1][0] == "preset-data"

    def test_forced_results_and_what_they_change(self):
        self.sim.control("preset-clear 0 4100")
        cases = [
            # name, switch, (type, number, command), (status, result), check after it
            ("free DSP refusal keeps engine 2 on algorithm 2", "preset-result 5", (2, 7, 0), (0, 5),
             lambda: self.assertEqual(self.algorithm(2), "OK value=2")),
            ("result 1 is a success: engine 2 runs preset 7's algorithm", "preset-result 1", (2, 7, 0), (1, 1),
             lambda: self.assertEqual(self.algorithm(2), "OK value=7")),
            ("a refused store leaves the slot empty", "preset-result 9", (0, 4100, 1), (0, 9),
             lambda: self.assertFalse(self.stored(0, 4100))),
            ("a refused delete keeps the preset", "preset-result 11", (1, 3, 2), (0, 11),
             lambda: self.assertTrue(self.stored(1, 3))),
        ]
        for name, switch, (t, n, command), answer, check in cases:
            with self.subTest(name):
                self.sim.control(switch)
                self.assertEqual(self.command(t, n, command), (t, n, command) + answer)
                check()
                # Once: the next command is answered as usual.
                self.assertEqual(self.command(3, 8, 0), (3, 8, 0, 1, 0))

    def test_always_until_off(self):
        self.sim.control("preset-result 7 always")
        for n in (1, 2):
            self.assertEqual(self.command(1, n, 0), (1, n, 0, 0, 7))
        self.sim.control("preset-result off")
        self.assertEqual(self.command(1, 2, 0), (1, 2, 0, 1, 0))

    def test_unanswered_commands_change_nothing(self):
        self.sim.control("preset-silent")
        before = self.algorithm(1)
        self.link.request(fc.preset_command, 1, 9, 0, 1)
        self.assertEqual([m for m in self.link.quiet(0.3) if fc.decode(m)[0] == "preset-ack"], [])
        self.assertEqual(self.algorithm(1), before)
        self.sim.wait_log("unanswered L 1:9 cmd=0")
        self.assertEqual(self.command(1, 9, 0), (1, 9, 0, 1, 0))
        self.sim.control("preset-silent always")
        for command in (0, 1, 2):
            self.link.request(fc.preset_command, 0, 4097, command, 1)
        self.assertEqual([m for m in self.link.quiet(0.3) if fc.decode(m)[0] == "preset-ack"], [])
        self.sim.control("preset-silent off")
        self.assertEqual(self.command(0, 4097, 2), (0, 4097, 2, 1, 0))

    def test_the_dump_command_ignores_the_switches(self):
        self.sim.control("preset-silent")
        self.link.request(fc.preset_command, 5, 0, 3, 1)
        _, (_, f) = self.link.next("preset-data")
        self.assertEqual((f["type"], f["number"]), (5, 0))


def floppy12(name, ext):
    return ("%-8s.%s" % (name, ext)).encode("ascii")


class BankMedia(unittest.TestCase):
    """Media commands on the simulated library, floppy and memory card."""

    def setUp(self):
        self.sim = FrameSim("--banks", "0,32,33", "--bank-size", "10", "--keepalive-ms", "0", *self.extra,
                            address="127.0.0.74")
        self.link = Link(self.sim)

    extra = ()

    def tearDown(self):
        self.link.close()
        self.sim.close()

    def media(self, medium, t, command, data=b""):
        """(code, progress) of the progress report and of the end of one media command."""
        self.link.request(fc.media_command, medium, t, command, 1, data)
        out = []
        for _ in range(2):
            _, (_, f) = self.link.next("media-result")
            self.assertEqual((f["medium"], f["type"], f["command"]), (medium, t, command))
            out.append((f["code"], f["progress"]))
        return out

    def bank(self, t, b):
        """(name, count) of a bank, or None."""
        self.link.request(fc.bank_request, t, b)
        _, (_, f) = self.link.next("bank-info")
        if f["info"] is None:
            return None
        return f["info"][:32].split(b"\0", 1)[0].decode("latin-1"), int.from_bytes(f["info"][32:34], "big")

    def preset(self, t, n):
        """The stored block of a preset, or None when the frame reports it empty."""
        self.link.request(fc.data_request, t, n, 1)
        _, (name, f) = self.link.next()
        return f["block"] if name == "preset-data" else None

    def test_bank_commands_change_the_library(self):
        engine3 = self.preset(1, 3)
        cases = [
            # name, (medium, type, command, data), check after it
            ("copy factory engine bank 0 into the new bank 34", (1, 2, 6, bytes((0, 34))),
             lambda: (self.assertEqual(self.bank(1, 34), ("Engine bank 0", 10)),
                      self.assertEqual(self.preset(1, 34 * 128 + 3), engine3))),
            ("rename scene bank 33", (1, 0, 9, b"\x21Live Show"),
             lambda: self.assertEqual(self.bank(0, 33), ("Live Show", 10))),
            ("clear routing bank 32: it stays, empty", (1, 5, 10, b"\x20"),
             lambda: (self.assertEqual(self.bank(5, 32), ("Routing bank 32", 10)),
                      self.assertEqual([self.preset(5, 4097 + i) for i in range(10)], [None] * 10))),
        ]
        for name, (medium, t, command, data), check in cases:
            with self.subTest(name):
                self.assertEqual(self.media(medium, t, command, data), [(1, 50), (0, 100)])
                check()

    def test_refused_bank_commands_change_nothing(self):
        cases = [
            ("copy onto a factory bank", (1, 1, 6, bytes((32, 0)))),
            ("copy from a missing bank", (1, 1, 6, bytes((40, 33)))),
            ("copy a bank onto itself", (1, 1, 6, bytes((33, 33)))),
            ("rename a missing bank", (1, 0, 9, b"\x30Name")),
            ("clear a factory bank", (1, 0, 10, b"\x00")),
            ("bank command without data", (1, 0, 10, b"")),
            ("bank command of the system type", (1, 6, 10, b"\x20")),
        ]
        for name, (medium, t, command, data) in cases:
            with self.subTest(name):
                self.assertEqual(self.media(medium, t, command, data)[1][0], frame_media.UNSPECIFIED)
        self.assertEqual(self.bank(1, 0), ("Engine bank 0", 10))
        self.assertIsNotNone(self.preset(0, 1))
        self.assertIsNone(self.bank(1, 40))

    def test_a_bank_goes_to_the_floppy_and_comes_back(self):
        self.sim.control("preset-clear 1 4099")
        self.assertEqual(self.media(0, 3, 7, bytes((32,)) + floppy12("LIVE", "CNP")), [(1, 50), (0, 100)])
        self.assertEqual(self.sim.control("disk-list 0"), "OK [LIVE.CNP]")
        data = bytes.fromhex(self.sim.control("disk-get 0 LIVE.CNP").split("hex=")[1])
        msgs = [fc.decode(m) for m in frame_media.split_sysex(data)]
        # One 0x20 per occupied preset, as the engine type the command named.
        self.assertEqual([(n, f["type"], f["number"]) for n, f in msgs],
                         [("preset-data", 3, 4097 + i) for i in range(10) if i != 2])
        self.assertEqual(msgs[0][1]["block"], self.preset(1, 4097))
        self.assertEqual(self.media(0, 1, 8, bytes((33,)) + floppy12("LIVE", "CNP")), [(1, 50), (0, 100)])
        self.assertEqual([self.preset(1, 4225 + i) for i in range(10)],
                         [self.preset(1, 4097 + i) for i in range(10)])
        self.assertIsNone(self.preset(1, 4227))

    def test_floppy_faults(self):
        scene = fc.preset_data(0, 4097, bytes(2430))
        self.sim.control("disk-put 0 BAD.CNS " + (b"junk" + scene).hex())
        self.sim.control("disk-put 0 ROUTE.CNS " + fc.preset_data(5, 1, bytes(106)).hex())
        cases = [
            # name, switch, (type, command, data), result code
            ("a file that is not only 0x20 messages", None, (0, 8, b"\x20" + floppy12("BAD", "CNS")),
             frame_media.DATA_ERROR),
            ("routing presets in a scene file", None, (0, 8, b"\x20" + floppy12("ROUTE", "CNS")),
             frame_media.DATA_ERROR),
            ("a file that is not there", None, (0, 8, b"\x20" + floppy12("NONE", "CNS")), frame_media.UNSPECIFIED),
            ("another type's extension", None, (0, 7, b"\x20" + floppy12("X", "CNP")), frame_media.UNSPECIFIED),
            ("a name with a blank inside", None, (0, 7, b"\x20" + floppy12("A B", "CNS")),
             frame_media.UNSPECIFIED),
            ("write protection", "disk-protect on", (0, 7, b"\x20" + floppy12("X", "CNS")),
             frame_media.WRITE_PROTECTED),
            ("a full disk", "disk-full on", (0, 7, b"\x20" + floppy12("X", "CNS")), frame_media.MEDIA_FULL),
        ]
        for name, switch, (t, command, data), code in cases:
            with self.subTest(name):
                self.sim.control("disk-protect off")
                self.sim.control("disk-full off")
                if switch:
                    self.sim.control(switch)
                self.assertEqual(self.media(0, t, command, data)[1][0], code)
        self.assertEqual(self.sim.control("disk-list 0"), "OK [BAD.CNS ROUTE.CNS]")
        self.assertEqual(self.bank(0, 32), ("Scene bank 32", 10))
        self.assertIsNotNone(self.preset(0, 4097))

    def test_memory_card_format_and_dump(self):
        self.sim.control("disk-put 50 OLD.BIN 00")
        self.assertEqual(self.media(1, 0, 0)[1], (0, 100))
        for t in (0, 5, 1):
            self.assertEqual([self.bank(t, b) for b in (64, 65, 66)], [("Card bank 1", 128), ("Card bank 2", 128), None])
        self.assertIsNone(self.preset(0, 64 * 128 + 1))
        self.assertEqual(self.sim.control("disk-list 50"), "OK []")
        # The dump needs DUMPFILE.BIN on the floppy; it replaces what the card held.
        self.assertEqual(self.media(1, 0, 4, b"DUMPFILE.BIN")[1][0], frame_media.UNSPECIFIED)
        self.sim.control("disk-put 0 DUMPFILE.BIN 0102")
        self.assertEqual(self.media(1, 0, 4, b"DUMPFILE.BIN")[1], (0, 100))
        self.assertEqual(self.sim.control("disk-get 50 DUMPFILE.BIN"), "OK size=2 hex=0102")
        self.assertIsNone(self.bank(0, 64))

    def test_forced_failures(self):
        self.sim.control("media-fail 10 6")
        self.assertEqual(self.media(1, 0, 10, b"\x20"), [(1, 50), (6, 50)])
        self.assertIsNotNone(self.preset(0, 4097))
        self.assertEqual(self.media(1, 0, 10, b"\x21")[1][0], 0)
        self.sim.control("media-fail any 4 always")
        for command, data in ((0, b""), (9, b"\x20x")):
            self.assertEqual(self.media(1, 0, command, data)[1][0], 4)
        self.assertEqual(self.bank(0, 32), ("Scene bank 32", 10))
        self.sim.control("media-fail off")
        self.assertEqual(self.media(1, 0, 9, b"\x20x")[1][0], 0)


class Gen2Media(unittest.TestCase):
    """A second-generation frame has no floppy drive."""

    def test_floppy_commands_find_no_media(self):
        sim = FrameSim("--edition", "condorgen2", "--banks", "32", "--keepalive-ms", "0", address="127.0.0.75")
        link = Link(sim)
        try:
            sim.control("disk-put 0 A.CNS 00")
            sim.control("disk-put 0 DUMPFILE.BIN 00")
            for command, data in ((7, b"\x20" + floppy12("A", "CNS")), (8, b"\x20" + floppy12("A", "CNS")),
                                  (4, b"DUMPFILE.BIN")):
                link.request(fc.media_command, 0 if command != 4 else 1, 0, command, 1, data)
                link.next("media-result")
                _, (_, f) = link.next("media-result")
                self.assertEqual(f["code"], frame_media.NO_MEDIA)
        finally:
            link.close()
            sim.close()


if __name__ == "__main__":
    unittest.main()
