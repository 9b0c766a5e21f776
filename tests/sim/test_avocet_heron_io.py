"""Self-tests of the simulated Heron's routing, unit status and I/O: the status words of each board
at start and in the meter stream, route writes logged and pushed back, routes and labels set on the
unit, and a board or version swap between two connections."""

import socket
import unittest

import heron_map as hm
from netsim import heron, wire
from test_avocet_unit import UnitSim, ask, signed_on
from test_net_device import collect_until, drain, recv_words, udp_client


def address(pid):
    unit = hm.convert(hm.HELM2HOST, pid, hm.HELM_CONTROL, hm.HELM_STATUS)
    return hm.unit_address(unit.id, hm.HELM_CONTROL, hm.HELM_STATUS, unit.space)


def read(s, pid, count=1):
    reply = ask(s, [2, 4, address(pid), count])
    return [v - (1 << 32) if v & 0x80000000 else v for v in reply[3:]]


class StatusWords(unittest.TestCase):
    # (board option, the status words 2025..2028, 2052, then 2075..2078, then 2081..2088)
    CASES = [
        ("sdi", [3, 1, 1, 1], 415, [2, 3, 3, 2], [66, 1, 1, 0, 1, 0, 0, 0]),
        ("aes", [3, 1, 1, 1], 415, [4, 3, 48000, 2], [1, 1, 1, 0, 2, 1, 3, 0]),
    ]

    def test_each_board_reports_its_status_and_presence(self):
        for n, (board, unit, temperature, clock, presence) in enumerate(self.CASES):
            with self.subTest(board=board):
                sim = UnitSim("--family", "heron", "--board", board, "--keepalive-ms", "0", "--meter-ms", "40",
                              "--meter-port", "0", address="127.0.0.%d" % (141 + n), inprocess=True)
                try:
                    with signed_on(sim) as s:
                        self.assertEqual(read(s, 2025, 4), unit)
                        self.assertEqual(read(s, 2052), [temperature])
                        self.assertEqual(read(s, 2075, 4), clock)
                        self.assertEqual(read(s, 2081, 8), presence)
                    # The I/O status module in the meter stream carries the same presence words.
                    with udp_client() as u:
                        u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)),
                                 (sim.addr(), sim.port("hvmeter")))
                        block = wire.bytes_to_words(collect_until(
                            u, lambda d: wire.bytes_to_words(d[4:])[2] == address(2074))[-1][0][4:])
                        self.assertEqual(block[3], 1)                           # valid
                        self.assertEqual(block[3 + 7:3 + 15], presence)
                        self.assertEqual(block[3 + 4], clock[3])
                finally:
                    sim.close()


class Routing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "heron", "--board", "aes", "--keepalive-ms", "0", address="127.0.0.143",
                          inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def route_lines(self):
        return [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg") if r[4:5] == ["route"]]

    def test_route_writes_are_stored_logged_and_pushed_back(self):
        with signed_on(self.sim) as s, signed_on(self.sim) as other:
            # (first id, values, log lines, pushed words)
            cases = [
                (174 + 8, [25], ["route output 9 = 25"], [2, 4, address(182), 25]),
                (142, [1, 2, 0], ["route E1 input 1 = 1", "route E1 input 2 = 2", "route E1 input 3 = 0"],
                 [2, 6, address(142), 1, 2, 0]),
                (172, [9, 10, 3], ["route E4 input 7 = 9", "route E4 input 8 = 10", "route output 1 = 3"],
                 [2, 6, address(172), 9, 10, 3]),
                (189, [32, 190], ["route output 16 = 32"], [2, 4, address(189), 32]),     # 190 is no route
            ]
            for first, values, lines, pushed in cases:
                with self.subTest(first=first):
                    before = len(self.route_lines())
                    s.sendall(wire.hvmsg_frame(6, [1, len(values) + 3, address(first)] + values))
                    self.assertEqual(recv_words(s)[1], pushed)
                    self.assertEqual(recv_words(other)[1], pushed)
                    self.assertEqual(self.route_lines()[before:], lines)
                    self.assertEqual(read(s, first, len(values)), values)
            # A write without a route word is stored only; under the remote lock a route is marked.
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(100), 7]))
            self.sim.wait_log("EV", "hvmsg", "heron-write 100+1")
            self.sim.control("heron-put 2046 1")
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(175), 4]))
            self.assertEqual(recv_words(s)[1], [2, 4, address(175), 4])
            self.assertEqual(self.route_lines()[-1], "route output 2 = 4 locked")
            self.sim.control("heron-put 2046 0")
            self.assertEqual(read(s, 100), [7])

    def test_routes_and_labels_set_on_the_unit(self):
        with signed_on(self.sim) as s:
            # (command, program id answered, pushed words)
            cases = [
                ("heron-route output 9 25", 182, [2, 4, address(182), 25]),
                ("heron-route E2 3 4", 152, [2, 4, address(152), 4]),
                ("heron-route e4 8 0", 173, [2, 4, address(173), 0]),
                ("heron-label 16 Drums L", 684, [2, 7, address(684)] + wire.text_to_words("Drums L", 4)),
                ("heron-label 31 A label far too long", 744, [2, 7, address(744)]
                 + wire.text_to_words("A label far too long", 4)),
            ]
            for command, pid, pushed in cases:
                with self.subTest(command):
                    self.assertEqual(self.sim.control(command), "OK %d" % pid)
                    self.assertEqual(recv_words(s)[1], pushed)
            self.assertEqual(wire.words_to_text(ask(s, [2, 4, address(684), 4])[3:]), "Drums L")
            for line in ("heron-route output 17 1", "heron-route output 0 1", "heron-route E5 1 1",
                         "heron-route E1 9 1", "heron-route input 1 1", "heron-label 32 x"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)


class Swap(unittest.TestCase):
    def test_a_swap_drops_the_link_and_the_next_one_reads_the_new_words(self):
        sim = UnitSim("--family", "heron", "--keepalive-ms", "0", address="127.0.0.144", inprocess=True)
        try:
            # (swap words, 2012, 2004, 2000, the I/O words 2081..2084 afterwards)
            cases = [
                ("board=aes", 1, 0x020401, 40, [1, 1, 1, 0]),
                ("sw=0x014600", 1, 0x014600, 40, [1, 1, 1, 0]),
                ("board=sdi sw=0x020401 status=39", 0, 0x020401, 39, [66, 1, 1, 0]),
            ]
            for words, board, sw, status, io in cases:
                with self.subTest(words):
                    with signed_on(sim) as s:
                        self.assertEqual(sim.control("heron-swap " + words), "OK dropped=1")
                        s.settimeout(5)
                        with self.assertRaises((ConnectionError, socket.timeout, OSError)):
                            while True:
                                if not s.recv(4096):
                                    raise ConnectionError("closed")
                    with signed_on(sim) as s:
                        cl, sl = hm.control_layout_for(40), hm.status_layout_for(status)
                        for pid, value in ((2012, board), (2004, sw), (2000, status)):
                            unit = hm.convert(hm.HELM2HOST, pid, cl, sl)
                            got = ask(s, [2, 4, hm.unit_address(unit.id, cl, sl, unit.space), 1])[3]
                            self.assertEqual(got, value, pid)
                        unit = hm.convert(hm.HELM2HOST, 2081, cl, sl)
                        self.assertEqual(ask(s, [2, 4, hm.unit_address(unit.id, cl, sl, unit.space), 4])[3:], io)
            for line in ("heron-swap", "heron-swap colour=red", "heron-swap board"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        sim.control(line)
        finally:
            sim.close()


if __name__ == "__main__":
    unittest.main()
