"""Self-tests of the simulated Plover's I/O, remote-control, network and label words as the program's
System pages write them: start values, each write logged by name in order, the SDI board's advanced
switch turned off, GPI voltages for the calibration, label ids, and a reboot to a new address."""

import unittest

import plover_setup as ps
from netsim import heron, wire
from test_avocet_heron_update import wait_connect, wait_rebooted
from test_avocet_unit import UnitSim, ask, signed_on, word_address, write_words
from test_net_device import recv_words


def at(pid):
    return word_address("plover", pid)





class PloverSetupModel(unittest.TestCase):
    def test_label_ids_both_ways(self):
        # (kind, channel, first word): the four lists, their ends.
        cases = [("input", 1, 620), ("input", 8, 648), ("output", 1, 652), ("output", 8, 680),
                 ("input", 9, 684), ("input", 16, 712), ("output", 9, 716), ("output", 16, 744)]
        for kind, channel, first in cases:
            with self.subTest(kind=kind, channel=channel):
                self.assertEqual(ps.label_first(kind, channel), first)
                self.assertEqual(ps.label_channel((first - 620) // 4), (kind, channel))
        self.assertEqual(sorted(ps.label_first(*ps.label_channel(k)) for k in range(32)),
                         list(range(620, 748, 4)))

    def test_advanced_off_by_board(self):
        on = dict(ps.START)
        on.update({67: 0, 62: 3, 64: 0, 66: 2})
        # (board, 67 before the write, ids written, what the unit sets itself)
        cases = [
            (ps.BOARD_SDI, 1, range(67, 68), {62: 0, 64: 1, 66: 0}),
            (ps.BOARD_SDI, 0, range(67, 68), {}),            # already off
            (ps.BOARD_SDI, 1, range(62, 63), {}),            # 67 not written
            (ps.BOARD_AES, 1, range(67, 68), {}),            # the AES page writes its own
        ]
        for board, before, ids, expected in cases:
            with self.subTest(board=board, before=before, ids=ids):
                self.assertEqual(ps.advanced_off(board, before, on, ids), expected)


class PloverSetup(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "0",
                          address="127.0.0.150", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def events(self):
        """The unit's named write lines (connections and plain `heron-write` lines left out)."""
        return [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg")
                if r[4] in ("io", "gpi", "gpo", "sdi", "net", "text")]

    def test_start_words(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, at(59), 9])[3:], [0, 1, 0, 0, 0, 1, 0, 0, 0])
            self.assertEqual(ask(s, [2, 4, at(12), 12])[3:], [1, 1, 1, 1, 200, 250, 300, 350, 800, 850, 900, 950])
            self.assertEqual(ask(s, [2, 4, at(2034), 4])[3:], [1200, 2500, 3700, 4900])
            self.assertEqual(ask(s, [2, 4, at(596), 2])[3:], [0xFFFFFF00, 0])

    def test_aes_advanced_off_writes_logged_in_order(self):
        with signed_on(self.sim) as s:
            for pid, v in ((65, 0), (59, 0), (64, 1)):
                write_words(s, "plover", pid, [v])
            ask(s, [2, 4, at(64), 1])
        self.assertEqual(self.events()[-3:], ["io aes-advanced = 0", "io bypass = 0", "io clock-fallback = 1"])

    def test_sdi_advanced_off_sets_the_advanced_fields_back(self):
        with signed_on(self.sim) as s:
            write_words(s, "plover", 67, [1])
            write_words(s, "plover", 62, [5])
            write_words(s, "plover", 64, [0])
            self.assertEqual(ask(s, [2, 4, at(62), 3])[3:], [5, 0, 0])
            write_words(s, "plover", 67, [0])
            self.assertEqual([recv_words(s)[1] for _ in range(2)],
                             [[2, 4, at(62), 0], [2, 4, at(64), 1]])
            ask(s, [2, 4, at(67), 1])
            self.assertEqual(self.events()[-3:], ["io sdi-advanced = 0", "io default io 62 = 0",
                                                  "io default io clock-fallback = 1"])

    def test_gpi_voltage_and_calibration(self):
        with signed_on(self.sim) as s:
            self.assertEqual(self.sim.control("plover-gpi-voltage 3 4100"), "OK 0x%x" % at(2036))
            self.assertEqual(recv_words(s)[1], [2, 4, at(2036), 4100])
            # The calibration overlay's "Set Hi", then "Set Lo", for GPI 3.
            write_words(s, "plover", 22, [4100])
            write_words(s, "plover", 18, [4100])
            self.assertEqual(ask(s, [2, 4, at(18), 5])[3:], [4100, 350, 800, 850, 4100])
            self.assertEqual(self.events()[-2:], ["gpi 3 hi-threshold = 4100", "gpi 3 lo-threshold = 4100"])
            write_words(s, "plover", 18, [300, 350, 800, 850, 900])                 # the start values back
            self.sim.control("plover-gpi-voltage 3 3700")
            recv_words(s)
            ask(s, [2, 4, at(18), 1])
        for line in ("plover-gpi-voltage 0 1", "plover-gpi-voltage 5 1", "plover-gpi-voltage 1 6001",
                     "plover-gpi-voltage 1"):
            with self.subTest(line):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(line)

    def test_labels_identifier_and_network_words(self):
        with signed_on(self.sim) as s:
            write_words(s, "plover", 716, wire.text_to_words("Out Nine", 4))
            write_words(s, "plover", 620, wire.text_to_words("", 4))
            write_words(s, "plover", 612, wire.text_to_words("Studio C", 8))
            write_words(s, "plover", 595, [heron.pack_address("127.0.0.9") & 0xFFFFFFFF, 0xFFFF0000, heron.pack_address("127.0.0.1")])
            self.assertEqual(wire.words_to_text(ask(s, [2, 4, at(716), 4])[3:]), "Out Nine")
        self.assertEqual(self.events()[-6:], ['text label output 9 = "Out Nine"', 'text label input 1 = ""',
                                              'text identifier = "Studio C"', "net address = 127.0.0.9",
                                              "net mask = 255.255.0.0", "net gateway = 127.0.0.1"])
        with signed_on(self.sim) as s:          # back, so that no later start moves the unit
            write_words(s, "plover", 595, [heron.pack_address("127.0.0.150"), 0xFFFFFF00, 0])
            ask(s, [2, 4, at(595), 1])


class PloverNewAddress(unittest.TestCase):
    def test_reboot_answers_at_the_new_address(self):
        sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "0", "--reboot-ms", "200",
                      address="127.0.0.151", inprocess=True)
        try:
            with signed_on(sim) as s:
                write_words(s, "plover", 595, [heron.pack_address("127.0.0.152")])
                write_words(s, "plover", 2002, [1])
                sim.wait_log("EV", "hvmsg", "reboot requested")
            wait_rebooted(sim, 2)
            with wait_connect("127.0.0.152", sim.port("hvmsg")) as s:
                self.assertEqual(ask(s, [2, 4, at(595), 1])[3], heron.pack_address("127.0.0.152"))
                self.assertEqual(ask(s, [2, 4, at(2002), 1])[3], 0)
        finally:
            sim.close()


if __name__ == "__main__":
    unittest.main()
