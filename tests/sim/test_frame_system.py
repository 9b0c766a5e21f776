"""Self-tests of what the simulated frame does with the writes of the system pages (frame.py with
frame_system.py): clock, card sync-error resets, labels, network identity, MIDI dumps."""

import os
import socket
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame_codec as fc  # noqa: E402
from test_frame import FrameSim, Link, discover  # noqa: E402


def detected(khz100):
    return khz100 - 8192


class SystemWrites(unittest.TestCase):
    """One frame; each test writes as the program's pages do and reads what the frame reports."""

    args = ()
    address = "127.0.0.76"
    model = fc.MODEL_CONDOR

    def setUp(self):
        self.sim = FrameSim("--keepalive-ms", "0", *self.args, address=self.address)
        self.link = Link(self.sim, model=self.model)

    def tearDown(self):
        self.link.close()
        self.sim.close()

    def write(self, g, pid, *values):
        """Writes values to (6, g, pid...); the (group, id, values) the frame reports back."""
        for k, v in enumerate(values):
            self.link.request(fc.param_message, 6, g, pid + k, v)
        self.sim.wait_log("write 6:%d:%d %d" % (g, pid + len(values) - 1, values[-1]))
        out = []
        for msg in self.link.quiet(0.2):
            d = fc.decode(msg)
            if d and d[0] == "param":
                out.append((d[1]["group"], d[1]["first"], d[1]["values"]))
        return out

    def write_text(self, g, first, text):
        self.link.request(fc.param_text, 6, g, first, text)
        self.sim.wait_log("write 6:%d:%d" % (g, first))
        self.link.quiet(0.1)

    def read(self, g, first, count):
        self.link.request(fc.param_request, 6, g, first, count)
        _, (_, f) = self.link.next("param")
        return f["values"]


class Clock(SystemWrites):
    def test_rate_mode_master_and_rate(self):
        cases = [
            # name, setup control, (group, id, value), reports, (clock mode, internal rate, locked, detected) after
            ("double rate: 44.1 becomes 88.2", None, (0, 33, 1),
             [(0, 35, [4]), (0, 36, [4]), (0, 37, [detected(8820)])], [1, 4, 4, detected(8820)]),
            ("96 kHz in double rate", None, (0, 35, 5), [(0, 36, [5]), (0, 37, [detected(9600)])],
             [1, 5, 5, detected(9600)]),
            ("back to normal: 96 becomes 48", None, (0, 33, 0),
             [(0, 35, [3]), (0, 36, [3]), (0, 37, [detected(4800)])], [0, 3, 3, detected(4800)]),
            ("a double rate in normal mode is cut to 48", None, (0, 35, 5), [(0, 35, [3])], [0, 3, 3, detected(4800)]),
            ("five load units do not fit in double rate", "param-quiet 6 121 2 2", (0, 33, 1), [(0, 33, [0])],
             [0, 3, 3, detected(4800)]),
            ("word clock with nothing connected", None, (0, 34, 1), [(0, 36, [0]), (0, 37, [-8192])],
             [0, 3, 0, -8192]),
            ("an external clock arrives", "clock-external 2", None, [(0, 36, [2]), (0, 37, [detected(4410)])],
             [0, 3, 2, detected(4410)]),
            ("back to internal", None, (0, 34, 0), [(0, 36, [3]), (0, 37, [detected(4800)])],
             [0, 3, 3, detected(4800)]),
            ("fallback is only stored", None, (0, 47, 1), [], [0, 3, 3, detected(4800)]),
        ]
        for name, control, write, reports, after in cases:
            with self.subTest(name):
                if control:
                    self.sim.control(control)
                got = self.write(*write) if write else [(d[1]["group"], d[1]["first"], d[1]["values"]) for d in
                                                       map(fc.decode, self.link.quiet(0.2)) if d and d[0] == "param"]
                self.assertEqual(got, reports)
                self.assertEqual(self.read(0, 33, 1) + self.read(0, 35, 3), after)
        self.sim.wait_log("refused double-rate load=5")


class KiteClock(SystemWrites):
    args = ("--edition", "kite")
    address = "127.0.0.77"
    model = fc.MODEL_KITE_MERLIN

    def test_a_kite_frame_has_no_double_rate(self):
        self.assertEqual(self.write(0, 33, 1), [(0, 33, [0])])
        self.assertEqual(self.read(0, 33, 1), [0])


class PergolaClock(SystemWrites):
    args = ("--card", "0=6")
    address = "127.0.0.78"

    def test_the_sdi_card_sets_the_clock(self):
        # Internal 48 kHz only; the clock comes from the card (master 0, fallback 0).
        self.assertEqual(self.read(0, 35, 3), [3, 3, detected(4800)])
        self.assertEqual(self.write(0, 34, 2), [(0, 34, [0])])
        self.assertEqual(self.write(0, 47, 1), [(0, 47, [0])])
        self.assertEqual(self.write(0, 35, 2), [(0, 35, [3])])


class CardSlots(SystemWrites):
    args = ("--card", "0=2", "--card", "2=5", "--card", "3=4")
    address = "127.0.0.79"

    def test_sync_error_reset(self):
        cases = [
            # name, sticky slot, card-inputs control, (group, id), reports
            ("Gantry reset locks the inputs again", None, "card-inputs 0 1 2 0 2", (11, 26),
             [(11, 22, [1, 1, 0, 1]), (11, 26, [0])]),
            ("Trellis reset in slot B", None, "card-inputs 2 2 2 1 1", (13, 42),
             [(13, 38, [1, 1, 1, 1]), (13, 42, [0])]),
            ("a sticky error stays", 0, "card-inputs 0 2 1 1 1", (11, 26), [(11, 22, [2, 1, 1, 1]), (11, 26, [0])]),
            ("the Gantry command on a Duplex card does nothing", None, "card-inputs 3 2 2 2 2", (14, 26), []),
            ("the Trellis command on the Gantry card does nothing", None, "card-inputs 0 2 2 2 2", (11, 42), []),
        ]
        for name, sticky, inputs, (g, pid), reports in cases:
            with self.subTest(name):
                if sticky is not None:
                    self.sim.control("sync-sticky %d on" % sticky)
                self.sim.control(inputs)
                self.link.quiet(0.1)
                self.assertEqual(self.write(g, pid, 1), reports)
                self.sim.control("sync-sticky 0 off")

    def test_card_types_and_io_type_are_answered(self):
        self.assertEqual([self.read(11 + s, 0, 1)[0] for s in range(4)], [2, 0, 5, 4])
        self.assertEqual(self.write(0, 44, 1), [])
        self.assertEqual(self.read(0, 44, 1), [1])


class Strings(SystemWrites):
    address = "127.0.0.80"

    def test_labels_are_stored_and_end_at_their_zero(self):
        self.write_text(23, 0, "Drums kit left\0")
        self.write_text(23, 0, "Guitar\0")
        self.assertEqual(bytes(self.read(23, 0, 20)), b"Guitar" + bytes(14))
        self.write_text(56, 0, "Out 16 is the last!!")
        self.assertEqual(bytes(self.read(56, 0, 20)), b"Out 16 is the last!!")
        self.assertEqual(self.read(21, 0, 20), [0] * 20)

    def test_a_label_set_on_the_frame_reaches_the_program(self):
        self.assertEqual(self.sim.control("label out 2 Mon L"), "OK sent=1")
        _, (_, f) = self.link.next("param")
        self.assertEqual((f["group"], f["first"], bytes(f["values"])), (42, 0, b"Mon L" + bytes(15)))
        self.assertEqual(bytes(self.read(42, 0, 5)), b"Mon L")

    def test_the_identifier_is_the_name_on_the_network(self):
        self.assertEqual(discover(self.sim)[0]["name"], self.sim.device["name"])
        self.assertEqual(bytes(self.read(127, 0, len(self.sim.device["name"]))).decode(), self.sim.device["name"])
        self.write_text(127, 0, "Studio B\0")
        self.sim.wait_log("identifier Studio B")
        self.assertEqual({r["name"] for r in discover(self.sim)}, {"Studio B"})
        self.assertEqual(bytes(self.read(127, 0, 10)), b"Studio B\0\0")

    def test_network_addresses_are_stored_and_answered(self):
        for first, values in ((32, [10, 1, 2, 3]), (38, [255, 255, 254, 0]), (42, [10, 1, 2, 254])):
            with self.subTest(first=first):
                self.assertEqual(self.write(127, first, *values), [])
                self.assertEqual(self.read(127, first, 4), values)


class MidiAndGpi(SystemWrites):
    args = ("--edition", "merlin")
    address = "127.0.0.81"
    model = fc.MODEL_KITE_MERLIN

    def test_dumps_go_to_the_midi_output(self):
        for t in (0, 5, 1, 2, 3):
            self.link.request(fc.preset_command, t, 0, 3, 1)
        self.sim.wait_log("midi-out none 3")
        # A Merlin frame has two engines: there is no E3 to dump.
        self.assertEqual(self.sim.control("midi-out"), "OK [0 5 1 2]")
        self.sim.control("midi-out clear")
        self.assertEqual(self.sim.control("midi-out"), "OK []")

    def test_midi_and_gpi_settings_are_stored_and_answered(self):
        cases = [
            ("MIDI channels and bank modes", 1, 1, [3, 4, 5, 0, 0, 16, 2, 15, 1]),
            ("filters and rate", 1, 10, [1, 1, 0, 2, 1, 0, 1]),
            ("GPI thresholds, the low one negative", 127, 36, [-12, 930]),
            ("GPI recall and bank", 0, 45, [2, 4]),
            ("time-code reader and frame rate", 0, 38, [1, 2]),
        ]
        for name, g, first, values in cases:
            with self.subTest(name):
                self.assertEqual(self.write(g, first, *values), [])
                self.assertEqual(self.read(g, first, len(values)), values)


class TimeCode(SystemWrites):
    address = "127.0.0.83"

    def timecodes(self, seconds):
        return [d[1]["values"] for d in map(fc.decode, self.link.quiet(seconds))
                if d and d[0] == "param" and (d[1]["group"], d[1]["first"]) == (0, 40)]

    def test_the_reader_reports_the_running_time_code(self):
        self.sim.control("timecode-run on 1 2 3 23")
        self.assertEqual(self.timecodes(0.2), [])           # the reader is off
        self.sim.control("timecode-run off")
        self.write(0, 39, 1)                                # 25 frames per second
        self.write(0, 38, 1)
        self.sim.control("timecode-run on 1 2 3 23")
        got = self.timecodes(0.3)
        self.assertGreaterEqual(len(got), 3)
        self.assertEqual(got[:3], [[1, 2, 3, 23], [1, 2, 3, 24], [1, 2, 4, 0]])
        self.write(0, 38, 0)
        self.link.quiet(0.1)
        self.assertEqual(self.timecodes(0.2), [])


class NetCardReset(unittest.TestCase):
    def test_media_command_11_resets_the_network_card(self):
        sim = FrameSim("--keepalive-ms", "0", "--net-reset-ms", "300", address="127.0.0.82")
        link = Link(sim)
        try:
            link.request(fc.media_command, 1, 0, 11, 1)
            codes = [link.next("media-result")[1][1]["code"] for _ in range(2)]
            self.assertEqual(codes, [1, 0])
            sim.wait_log("net-card-reset")
            sim.wait_log("reboot 300")
            with self.assertRaises((ConnectionError, OSError)):
                link.next("param", seconds=2.0)
            # The frame listens again after the reset.
            deadline = time.monotonic() + 10
            while True:
                try:
                    Link(sim).close()
                    break
                except OSError:
                    if time.monotonic() > deadline:
                        raise
                    time.sleep(0.05)
        finally:
            link.close()
            sim.close()


if __name__ == "__main__":
    unittest.main()
