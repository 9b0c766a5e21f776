"""Self-tests of the simulated Plover's loudness meters M1 and M2 as the program's radar page and
loudness editor see them: the block words after a jump of the radar, the history reads, the
editor's Pause and Reset written to the unit, the indicator words, and the meter log's bytes."""

import os
import subprocess
import sys
import tempfile
import unittest

import unit_gauge
from netsim import heron
from test_avocet_unit import UnitSim, ask, signed_on, word_address, write_words
from test_net_device import recv_words

HERE = os.path.dirname(os.path.abspath(__file__))
MODULES = (2144, 2550)          # status modules of M1 and M2 (the program's numbering)
BASES = (192, 255)              # the meter engines' id bases


def at(pid):
    return word_address("plover", pid)




def history(s, module):
    """The 360 history words as positions 0..359 (position q at block word 45 + q, 0 at 405)."""
    words = ask(s, [2, 4, at(module + 46), 360])[3:]
    return [words[359]] + words[:359]


class PloverGauge(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "0",
                          address="127.0.0.149", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def events(self):
        return [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg")]

    def test_radar_jump_moves_position_window_and_history(self):
        with signed_on(self.sim) as s:
            for meter, steps in ((1, 20), (2, 3), (1, 355)):
                with self.subTest(meter=meter, steps=steps):
                    module = MODULES[meter - 1]
                    before = ask(s, [2, 4, at(module + 22), 1])[3]
                    answer = self.sim.control("plover-radar-jump %d %d" % (steps, meter))
                    p = (before + steps) % 360
                    self.assertEqual(answer, "OK position=%d" % p)
                    block = ask(s, [2, 4, at(module), 45])[3:]
                    self.assertEqual(block[22], p)
                    points = history(s, module)
                    # Word 22 + d holds the point at p - d + 1: the ten newest, as the history has them.
                    self.assertEqual(block[23:33], [heron.to_word(points[(p - k) % 360]) for k in range(10)])
                    self.assertEqual(block[18], unit_gauge.MEASURING_STATE)
            for line in ("plover-radar-jump 0", "plover-radar-jump 360", "plover-radar-jump 5 3",
                         "plover-radar-jump", "heron-radar-jump 5"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)

    def test_reset_written_by_the_editor(self):
        with signed_on(self.sim) as s:
            for meter in (1, 2):
                with self.subTest(meter=meter):
                    module, reset = MODULES[meter - 1], BASES[meter - 1] + 42
                    self.sim.control("plover-radar-jump 7 %d" % meter)
                    counter = ask(s, [2, 4, at(module + 33), 1])[3]
                    write_words(s, "plover", reset, [1])
                    # The unit sets Reset back and says so unasked.
                    self.assertEqual(recv_words(s)[1], [2, 4, at(reset), 0])
                    self.assertEqual(ask(s, [2, 4, at(module + 33), 1])[3], counter + 1)
                    self.assertEqual(set(history(s, module)), {heron.to_word(unit_gauge.CLEARED)})
                    self.assertIn("gauge M%d reset position=" % meter, " ".join(self.events()))
            # Reset written 0 resets nothing.
            counter = ask(s, [2, 4, at(MODULES[0] + 33), 1])[3]
            write_words(s, "plover", BASES[0] + 42, [0])
            self.assertEqual(ask(s, [2, 4, at(MODULES[0] + 33), 1])[3], counter)

    def test_pause_written_by_the_editor(self):
        with signed_on(self.sim) as s:
            for value, state in ((1, "paused"), (0, "measuring"), (1, "paused")):
                with self.subTest(value=value):
                    write_words(s, "plover", BASES[1] + 41, [value])
                    self.assertEqual(ask(s, [2, 4, at(BASES[1] + 41), 1])[3], value)
                    self.assertEqual(self.events()[-1], "gauge M2 " + state)

    def test_indicator_words_are_lamp_states(self):
        meters = unit_gauge.PloverGaugeMeters(0, 0.0)
        alert, peak = zip(*[(w[16], w[17]) for w in (meters.words(1.0) for _ in range(140))])
        self.assertEqual((set(alert), set(peak)), ({0, 1}, {0, 1}))
        self.assertNotEqual(alert, peak)

    def test_meter_log_is_the_unit_log_layout(self):
        meters = unit_gauge.PloverGaugeMeters(1, 0.0)
        data = meters.log_bytes(0x010203, seconds=5)
        values = [unit_gauge.point_value(k, 1) for k in range(5)]
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "log.bin")
            subprocess.run([sys.executable, os.path.join(HERE, "loudness_log_make.py"), out, "--kind", "unit",
                            "--meter", "1", "--program", "-240", "--firmware", "0x010203",
                            "--preset-name", "Sim loudness", "--values=" + ",".join(map(str, values))], check=True)
            with open(out, "rb") as f:
                self.assertEqual(data, f.read())


if __name__ == "__main__":
    unittest.main()
