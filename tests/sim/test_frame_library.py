"""Self-tests of the simulated frame's library side: preset-command results and their fault
switches, and the media commands on banks, floppy and memory card (frame.py)."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame_codec as fc  # noqa: E402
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


if __name__ == "__main__":
    unittest.main()
