"""Self-tests of the Malachite and Beryl engines (level_engine.py): their meter words, their
default settings, and the simulated frame sending and keeping them."""

import os
import socket
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame_codec as fc  # noqa: E402
import level_engine as le  # noqa: E402
from netsim import wire  # noqa: E402
from test_frame import FrameSim, Link, Meters  # noqa: E402

# (algorithm, word ids, lowest, highest) of each processing meter, in 1/8 dB or lamp states.
PROCESSING = [
    (le.MALACHITE, range(1, 11), -96, 0),      # band gain reduction
    (le.MALACHITE, (11, 12), 0, 1),            # stereo reduction lamps
    (le.MALACHITE, (13, 14), -96, 0),          # limiter
    (le.MALACHITE, (15, 16), -160, 160),       # gain correction
    (le.BERYL, range(1, 7), -96, 0),           # limiter per channel
    (le.BERYL, (7,), -160, 160),               # gain correction
    (le.BERYL, (10,), 0, 1),                   # stereo lamp
]


def run(engine, bursts):
    out = []
    for _ in range(bursts):
        out.append((engine.words(), engine.level_words()))
        engine.advance()
    return out


class Words(unittest.TestCase):
    def test_processing_meters_move_inside_their_ranges(self):
        for algorithm, ids, lo, hi in PROCESSING:
            with self.subTest(algorithm=algorithm, ids=list(ids)):
                seen = run(le.LevelEngine(algorithm), 120)
                for i in ids:
                    values = [w[i] for w, _ in seen]
                    self.assertTrue(all(lo <= v <= hi for v in values), (i, min(values), max(values)))
                    self.assertGreater(len(set(values)), 1, i)

    def test_status_and_unused_words_stay_zero(self):
        for algorithm, used in ((le.MALACHITE, set(range(1, 17))), (le.BERYL, set(range(1, 8)) | {10})):
            with self.subTest(algorithm=algorithm):
                for w, _ in run(le.LevelEngine(algorithm), 60):
                    self.assertEqual(len(w), 128)
                    self.assertEqual({i for i, v in w.items() if v != 0} - used, set())

    def test_level_words_are_the_inputs_and_the_limited_outputs(self):
        for algorithm, outputs in ((le.MALACHITE, [8, 9]), (le.BERYL, list(range(8, 14)))):
            with self.subTest(algorithm=algorithm):
                seen = [lv for _, lv in run(le.LevelEngine(algorithm), 80)]
                self.assertEqual(sorted(seen[0]), list(range(6)) + outputs)
                for lv in seen:
                    self.assertTrue(all(-480 <= v <= 72 for v in lv.values()))
                    self.assertTrue(all(lv[i] <= -8 for i in outputs))
                self.assertGreater(len({lv[2] for lv in seen}), 10)

    def test_other_algorithms_have_none(self):
        with self.assertRaises(ValueError):
            le.LevelEngine(46)


class Defaults(unittest.TestCase):
    def test_malachite_defaults_cover_its_parameters_and_keep_the_crossovers_ordered(self):
        d = le.MALACHITE_DEFAULTS
        undefined = set(range(69, 73)) | set(range(85, 89)) | {112}
        self.assertEqual(set(d), set(range(141)) - undefined)
        self.assertTrue(d[5] <= d[6] <= d[7] <= d[8] and d[5] <= 19 and d[7] >= 7 and d[8] >= 11)
        for k in range(5):
            self.assertEqual(d[131 + k], d[14 + k])
            self.assertEqual(d[136 + k], d[39 + k])
        for first in (65, 73, 77):
            self.assertEqual([d[first + j] for j in range(4)], [d[first + 16 + j] for j in range(4)])

    def test_beryl_defaults_lie_in_its_ranges(self):
        ranges = {0: (-180, 180), 1: (0, 1000), 2: (0, 3), 5: (-100, 0), 12: (0, 1), 13: (-60, 0), 14: (-100, 0),
                  15: (0, 100), 16: (2, 36), 17: (0, 16), 18: (0, 40), 19: (-100, -20), 20: (0, 50), 21: (0, 2),
                  25: (0, 120), 26: (0, 2), 27: (0, 4), 28: (-720, 0), 29: (-13, 12), 30: (0, 1), 31: (0, 3)}
        for k in range(6):
            ranges[6 + k] = ranges[32 + k] = (-121, 0)
        d = le.BERYL_DEFAULTS
        self.assertEqual(set(d), set(range(38)))
        for pid, (lo, hi) in ranges.items():
            self.assertTrue(lo <= d[pid] <= hi, pid)


class EngineFrameCase(unittest.TestCase):
    """A two-engine frame on ADDRESS sending meters every 20 ms, and the program's link to it."""
    ADDRESS = "127.0.0.84"
    burst = Meters.burst

    def setUp(self):
        self.sim = FrameSim("--meter-port", "0", "--meter-ms", "20", "--engines", "2", "--keepalive-ms", "0",
                            "--sysex-id", "7", address=self.ADDRESS)
        self.link = Link(self.sim)

    def tearDown(self):
        self.link.close()
        self.sim.close()

    def read(self, t, g, first, count):
        self.link.request(fc.param_request, t, g, first, count)
        _, (_, f) = self.link.next("param")
        return f["values"]


class FrameEngines(EngineFrameCase):
    def test_switching_the_algorithm_loads_its_settings_which_are_kept(self):
        self.sim.control("param 1 0 32 47")
        self.sim.control("param 2 0 32 42")
        self.link.quiet(0.1)
        mal = self.read(1, 47, 0, 141)
        self.assertEqual({i: v for i, v in enumerate(mal) if i in le.MALACHITE_DEFAULTS}, le.MALACHITE_DEFAULTS)
        self.assertEqual(self.read(2, 42, 0, 38), [le.BERYL_DEFAULTS[i] for i in range(38)])
        # The program's writes are stored in the engine's running algorithm only.
        self.link.request(fc.param_message, 1, 47, 2, 4)
        self.link.request(fc.param_message, 2, 42, 28, -300)
        self.link.request(fc.param_message, 1, 42, 28, -300)
        self.sim.wait_log("outside 1:42:28")
        self.assertEqual(self.read(1, 47, 2, 1), [4])
        self.assertEqual(self.read(2, 42, 28, 1), [-300])
        self.assertEqual(self.read(1, 42, 28, 1), [0])
        # Switching away and back starts from the defaults again.
        self.sim.control("param 1 0 32 26")
        self.sim.control("param 1 0 32 47")
        self.link.quiet(0.1)
        self.assertEqual(self.read(1, 47, 2, 1), [le.MALACHITE_DEFAULTS[2]])

    def test_the_engines_send_their_meter_words(self):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
            u.bind(("127.0.0.1", 0))
            self.sim.control("param-quiet 1 0 32 47")
            self.sim.control("param-quiet 2 0 32 42")
            u.sendto(wire.build_meter_logon(1), (self.sim.addr, self.sim.port("meter")))
            self.link.request(fc.meter_request, (1 << 2) | (1 << 3) | (1 << 6) | (1 << 7))
            bursts = []
            for _ in range(30):
                kinds = self.burst(u)
                bursts.append({kind: {i: v for i, v, _ in kinds[kind]} for kind in (2, 3, 6, 7)})
            for algorithm, ids, lo, hi in PROCESSING:
                kind = 6 if algorithm == le.MALACHITE else 7
                with self.subTest(algorithm=algorithm, ids=list(ids)):
                    for i in ids:
                        values = [b[kind][i] for b in bursts]
                        self.assertTrue(all(lo <= v <= hi for v in values), (i, values))
            self.assertEqual({b[6][0] for b in bursts} | {b[7][0] for b in bursts}, {0})
            self.assertGreater(len({b[7][1] for b in bursts}), 3)
            self.assertTrue(all(b[3][i] <= -8 for b in bursts for i in range(8, 14)))
            # An engine that leaves Malachite goes back to the plain moving words.
            self.sim.control("param-quiet 1 0 32 0")
            self.burst(u)
            self.assertNotEqual({v for _, v, _ in self.burst(u)[6]}, {0})


if __name__ == "__main__":
    unittest.main()
