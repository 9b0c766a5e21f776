"""Self-tests of what a test of the program's Plover slot asks of the simulated Plover: an engine's
algorithm switched, the network identifier set, the GPI lock and "Resetting" state pushed, a board
swapped between two connections, and the loudness meters and log of its meter engines."""

import unittest

from netsim import wire
from test_avocet_unit import UnitSim, ask, assert_dropped, signed_on
from test_net_device import connect, recv_words


def control(pid):
    return 0x1000 + 4 * pid


def status(pid):
    return 0x2000 + 4 * (pid - 2000)


class PloverSlot(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", address="127.0.0.148", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def test_algorithms_switched_on_the_unit(self):
        with signed_on(self.sim) as s:
            # (command, the type word pushed)
            cases = [
                ("plover-algorithm 2 cobalt", 481, 4),
                ("plover-algorithm 2 kyanite", 481, 7),
                ("plover-algorithm 1 none", 343, 0),
                ("plover-algorithm 1 4", 343, 4),
                ("plover-algorithm 4 none", 280, 0),
                ("plover-algorithm 4 egret", 280, 5),
                ("plover-algorithm 3 loudness", 217, 5),
            ]
            for command, pid, algo in cases:
                with self.subTest(command):
                    self.assertEqual(self.sim.control(command), "OK type 0x%x" % control(pid))
                    self.assertEqual(recv_words(s)[1], [2, 4, control(pid), algo])
                    self.assertEqual(ask(s, [2, 4, control(pid), 1])[3], algo)
            for line in ("plover-algorithm 1 egret", "plover-algorithm 3 kyanite", "plover-algorithm 1 hessonite",
                         "plover-algorithm 5 none", "plover-algorithm 2 9", "heron-algorithm 1 none"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)

    def test_name_and_gpi_pushed(self):
        with signed_on(self.sim) as s:
            self.assertEqual(self.sim.control("plover-name Studio B Plover"), "OK 0x%x" % control(612))
            pushed = recv_words(s)[1]
            self.assertEqual(pushed[:3], [2, 11, control(612)])
            self.assertEqual(wire.words_to_text(pushed[3:]), "Studio B Plover")
            self.sim.control("plover-name " + "N" * 40)                       # at most 31 characters
            self.assertEqual(wire.words_to_text(recv_words(s)[1][3:]), "N" * 31)
            # (command, the pushed replies)
            cases = [
                ("plover-gpi 1 13", [[2, 4, status(2046), 1], [2, 4, status(2044), 13]]),
                ("plover-gpi 0", [[2, 4, status(2046), 0]]),
                ("plover-gpi 1 7", [[2, 4, status(2046), 1], [2, 4, status(2044), 7]]),
            ]
            for command, replies in cases:
                with self.subTest(command):
                    self.sim.control(command)
                    self.assertEqual([recv_words(s)[1] for _ in replies], replies)
            self.assertEqual(ask(s, [2, 4, status(2044), 3])[3:], [7, 0, 1])
            self.sim.control("plover-gpi 0 0")
            for line in ("plover-gpi", "plover-gpi 1 2 3", "plover-name"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)

    def test_board_swapped_between_two_connections(self):
        for board, word in (("aes", 1), ("sdi", 0), ("aes", 1), ("0", 0)):
            with self.subTest(board=board):
                with signed_on(self.sim) as s:
                    self.assertEqual(self.sim.control("plover-board " + board), "OK dropped=1")
                    assert_dropped(self, s)
                with signed_on(self.sim) as s:
                    self.assertEqual(ask(s, [2, 4, status(2012), 1])[3], word)

    def test_meter_engines_build_their_log(self):
        with connect(self.sim.addr(), self.sim.port("hvupload")) as s:
            recv_words(s, skip_keepalives=False)

            def cmd(*words):
                s.sendall(wire.hvmsg_frame(7, list(words)))
                return recv_words(s)[1]

            self.assertEqual(cmd(23, 6, 1, 0, 0, 0), [23, 5, 0, 1, 0])
            self.assertEqual([cmd(24, 6, 1, 0, 0, 0)[4] for _ in range(3)], [1, 1, 3])
            self.assertEqual(cmd(26, 6, 1, 0, 0, 0), [26, 5, 0, 1, 0])
        events = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvupload")]
        self.assertTrue(any(e.startswith("gauge-log file LOG_METER_1.bin size=") for e in events), events)

    def test_a_meter_engine_measures_into_its_history(self):
        with signed_on(self.sim) as s:
            self.sim.control("plover-gauge 2 run")
            self.sim.control("plover-gauge 2 stop")
            answer = self.sim.control("plover-gauge 2 jump 30")
            p = int(answer.split("=")[1])
            base = 2550                                             # the second meter's module
            block = ask(s, [2, 4, status(base), 45])[3:]
            self.assertEqual(block[22], p)
            # The Plover's history: position q at block word 45 + q, position 0 at word 405.
            word = 405 if p == 0 else 45 + p
            self.assertEqual(ask(s, [2, 4, status(base + word), 1])[3], block[23])


if __name__ == "__main__":
    unittest.main()
