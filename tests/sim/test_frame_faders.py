"""Self-tests of the simulated frame's start algorithms and fader defaults (frame.py --algorithms,
--fader-defaults): the file, the engines and presets that hold them, and the report the frame
sends when an engine takes another algorithm."""

import argparse
import contextlib
import io
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame  # noqa: E402
import frame_codec as fc  # noqa: E402
import level_engine as le  # noqa: E402
from test_frame import FrameSim, Link  # noqa: E402
from test_frame_algo import RANGES  # noqa: E402
from test_frame_level import EngineFrameCase  # noqa: E402

ZOISITE, MALACHITE, LAZULI = 46, 47, 16
DEFAULTS = {MALACHITE: (0, 1, 100, 101, 114, 115), LAZULI: (3, 4, 10, 6, 14, -1)}


def fader_words(block):
    """Words 34..39 of an engine block (offsets 38..48)."""
    return struct.unpack_from(">6h", block, 38)


class FaderDefaultsFile(unittest.TestCase):
    def read(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(text)
        try:
            return frame.read_fader_defaults(f.name)
        finally:
            os.unlink(f.name)

    def test_rows_comments_and_blank_lines(self):
        got = self.read("# faders\n\n47 0 1 100 101 114 115   # Malachite\n  16 3 4 10 6 14 -1\n")
        self.assertEqual(got, DEFAULTS)

    def test_malformed_rows_name_their_line(self):
        cases = [
            ("five ids", "47 0 1 2 3 4\n"),
            ("seven ids", "47 0 1 2 3 4 5 6\n"),
            ("id below -1", "47 0 1 2 3 4 -2\n"),
            ("id above 16383", "47 0 1 2 3 4 16384\n"),
            ("algorithm 50", "50 0 1 2 3 4 5\n"),
            ("not a number", "47 0 1 two 3 4 5\n"),
        ]
        for name, text in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(argparse.ArgumentTypeError, r":2: not 'ALGORITHM"):
                    self.read("16 3 4 10 6 14 -1\n" + text)

    def test_the_demo_file_reads(self):
        got = frame.read_fader_defaults(os.path.join(HERE, "frame_fader_defaults.txt"))
        self.assertIn(MALACHITE, got)
        self.assertIn(ZOISITE, got)
        # Every id a row names is a parameter of the algorithm's group, where its table is known.
        for algorithm, ids in got.items():
            if algorithm in RANGES:
                with self.subTest(algorithm=algorithm):
                    self.assertEqual([i for i in ids if i != -1 and i not in RANGES[algorithm]], [])
        self.assertTrue({3, 4, 5, 7, 13, 14, 15, 22, 31, 32, 36, 40} <= set(got))

    def test_command_line(self):
        refused = [["--fader-defaults", os.path.join(HERE, "no such file")]]
        refused += [["--algorithms", bad] for bad in ("", "1,2,3,4,5", "50", "a")]
        for argv in refused:
            with self.subTest(argv):
                with self.assertRaises(SystemExit), contextlib.redirect_stderr(io.StringIO()):
                    frame.parse_args(argv)
        _, opts = frame.parse_args(["--algorithms", "46,47"])
        self.assertEqual(opts.algorithms, (46, 47))


class StartAlgorithms(unittest.TestCase):
    def test_engines_start_on_their_algorithm_with_its_settings(self):
        st = frame.FrameState(engines=3, algorithms=(ZOISITE, MALACHITE, LAZULI, MALACHITE),
                              fader_defaults=DEFAULTS)
        self.assertEqual([st.algorithm(e) for e in range(1, 5)], [ZOISITE, MALACHITE, LAZULI, 0])
        self.assertEqual(st.fader_default_words(2), list(DEFAULTS[MALACHITE]))
        self.assertEqual(st.fader_default_words(3), list(DEFAULTS[LAZULI]))
        self.assertEqual(st.get(2, MALACHITE, 101), le.MALACHITE_DEFAULTS[101])
        # An algorithm without a row keeps the words it had.
        self.assertEqual(st.fader_default_words(1), [0] * 6)

    def test_without_the_options_nothing_changes(self):
        st = frame.FrameState()
        self.assertEqual([st.algorithm(e) for e in range(1, 5)], [1, 2, 3, 4])
        self.assertEqual([st.fader_default_words(e) for e in range(1, 5)], [[0] * 6] * 4)
        self.assertEqual(fader_words(st.preset_block(1, MALACHITE)), (0,) * 6)

    def test_engine_presets_carry_their_algorithms_defaults(self):
        st = frame.FrameState(fader_defaults=DEFAULTS)
        for number, want in ((MALACHITE, DEFAULTS[MALACHITE]), (LAZULI, DEFAULTS[LAZULI]), (ZOISITE, (0,) * 6)):
            with self.subTest(number):
                block = st.preset_block(1, number)
                self.assertEqual(struct.unpack_from(">h", block, 34)[0], number)
                self.assertEqual(fader_words(block), want)

    def test_recalling_a_preset_brings_its_defaults_to_the_engine(self):
        st = frame.FrameState(fader_defaults=DEFAULTS)
        st.set_block(2, st.preset_block(2, LAZULI))
        self.assertEqual(st.fader_default_words(2), list(DEFAULTS[LAZULI]))


class SwitchReport(unittest.TestCase):
    """An engine that takes another algorithm reports the fader defaults it took with it."""

    def setUp(self):
        path = os.path.join(tempfile.mkdtemp(prefix="faders-"), "faders.txt")
        with open(path, "w") as f:
            f.write("47 0 1 100 101 114 115\n16 3 4 10 6 14 -1\n")
        self.path = path
        self.sim = FrameSim("--engines", "2", "--keepalive-ms", "0", "--meter-port", "0",
                            "--algorithms", "16,47", "--fader-defaults", path, address="127.0.0.86")
        self.link = Link(self.sim)

    def tearDown(self):
        self.link.close()
        self.sim.close()
        os.unlink(self.path)
        os.rmdir(os.path.dirname(self.path))

    def reports(self):
        return [d[1] for d in (fc.decode(m) for m in self.link.quiet(0.3)) if d and d[0] == "param"]

    def read(self, t, g, first, count):
        self.link.request(fc.param_request, t, g, first, count)
        _, (_, f) = self.link.next("param")
        return f["values"]

    def test_the_engines_words_are_read_as_the_frame_holds_them(self):
        self.assertEqual(self.read(1, 0, 32, 8), [LAZULI, 0] + list(DEFAULTS[LAZULI]))
        self.assertEqual(self.read(2, 0, 34, 6), list(DEFAULTS[MALACHITE]))

    def test_a_switch_by_the_program_or_on_the_frame_reports_the_defaults(self):
        cases = [
            ("program's write", lambda: self.link.request(fc.param_message, 1, 0, 32, MALACHITE), 1, MALACHITE),
            ("set on the frame", lambda: self.sim.control("param 2 0 32 16"), 2, LAZULI),
        ]
        for name, switch, engine, algorithm in cases:
            with self.subTest(name):
                self.reports()
                switch()
                got = [(f["type"], f["values"]) for f in self.reports() if f["group"] == 0 and f["first"] == 34]
                self.assertEqual(got, [(engine, list(DEFAULTS[algorithm]))])
                self.assertEqual(self.read(engine, 0, 34, 6), list(DEFAULTS[algorithm]))

    def test_no_report_without_a_row_or_without_a_switch(self):
        cases = [
            ("an algorithm without a row", lambda: self.link.request(fc.param_message, 1, 0, 32, ZOISITE)),
            ("the same algorithm again", lambda: self.link.request(fc.param_message, 2, 0, 32, MALACHITE)),
            ("another engine word", lambda: self.link.request(fc.param_message, 2, 0, 35, 7)),
        ]
        for name, write in cases:
            with self.subTest(name):
                self.reports()
                write()
                self.sim.wait_log("write")
                self.assertEqual([f for f in self.reports() if f["first"] == 34], [])


class EngineSweep(EngineFrameCase):
    """One engine switched by the program through a family of editors, as the editors' sweeps do it."""

    SWEEPS = [
        ("reverbs", (1, 2, 3, 4, 5, 13, 14, 15, 22, 31, 33, 34, 35, 36, 49)),
        # The effect, pitch and filter numbers but Jade, whose settings all start at 0.
        ("effects", (7, 8, 9, 10, 12, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 32, 37, 38, 39, 40,
                     41, 44)),
    ]

    def setUp(self):
        self.rows = frame.read_fader_defaults(os.path.join(HERE, "frame_fader_defaults.txt"))
        # Started on Gannet (no group), which no sweep visits, so the first switch of each loads its settings.
        self.sim = FrameSim("--engines", "2", "--keepalive-ms", "0", "--meter-port", "0", "--algorithms", "45,45",
                            "--fader-defaults", os.path.join(HERE, "frame_fader_defaults.txt"), address="127.0.0.86")
        self.link = Link(self.sim)

    def switched(self, algorithm):
        """Waits until the frame has acted on the switch: it answers a read sent after the write
        once the write and every report it made are out. The reports go unread."""
        self.link.request(fc.param_request, 1, 0, 32, 2)
        while True:
            _, (_, f) = self.link.next("param")
            if (f["type"], f["group"], f["first"], len(f["values"])) == (1, 0, 32, 2):
                break
        self.assertEqual(f["values"][0], algorithm)
        self.assertEqual(self.link.pending, [])

    def test_every_algorithm_starts_inside_its_ranges_with_its_own_fader_row(self):
        for name, numbers in self.SWEEPS:
            for _ in range(2):
                for algorithm in numbers:
                    with self.subTest(sweep=name, algorithm=algorithm):
                        self.link.request(fc.param_message, 1, 0, 32, algorithm)
                        self.switched(algorithm)
                        ranges = RANGES[algorithm]
                        values = self.read(1, algorithm, 0, max(ranges) + 1)
                        self.assertEqual([(i, values[i]) for i, (lo, hi) in sorted(ranges.items())
                                          if not lo <= values[i] <= hi], [])
                        # A row of its own each, so no fader keeps the previous algorithm's id.
                        self.assertEqual(self.read(1, 0, 34, 6), list(self.rows[algorithm]))

if __name__ == "__main__":
    unittest.main()
