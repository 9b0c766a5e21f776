"""Self-tests of the simulated Ibis's MADI routing, quick-parameter selectors and MADI clock words as
the program's routing, overview and Clock pages see them: start words, the program's route writes
logged and pushed back, the unit's own route changes pushed."""

import unittest

import ibis_chert
import ibis_router as ir
from test_avocet_unit import UnitSim, ask, signed_on, word_address, write_words
from test_net_device import recv_words


def at(pid):
    return word_address("ibis", pid)




class IbisRouterModel(unittest.TestCase):
    def test_route_ids_and_names(self):
        # (engine, what, channel, id, name): both ends of every stretch.
        cases = [(1, "input", 1, 210, "E1 input 1"), (3, "input", 8, 233, "E3 input 8"),
                 (1, "output", 1, 234, "E1 output 1"), (3, "output", 8, 257, "E3 output 8"),
                 (1, "select", 1, 258, "E1 select"), (3, "select", 1, 260, "E3 select")]
        for engine, what, channel, pid, name in cases:
            with self.subTest(name):
                self.assertEqual(ir.route_id(engine, what, channel), pid)
                self.assertEqual(ir.route_name(pid), name)
        self.assertEqual(len({ir.route_name(pid) for pid in ir.ROUTE_IDS}), 51)
        for bad in ((0, "input", 1), (4, "input", 1), (1, "input", 9), (1, "thru", 1)):
            with self.subTest(bad=bad):
                with self.assertRaises(ValueError):
                    ir.route_id(*bad)

    def test_selectors_name_engine_parameters_but_one(self):
        named = [rel for rows in ir.QUICK for rel in rows]
        outside = [rel for rel in named if not ibis_chert.FIRST <= rel <= ibis_chert.LAST]
        self.assertEqual(outside, [20])             # the third engine's sixth row shows nothing


class IbisRouter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "ibis", "--keepalive-ms", "0", "--meter-ms", "0",
                          address="127.0.0.154", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def events(self):
        return [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg") if r[4] == "route"]

    def test_start_words(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, at(210), 3])[3:], [1, 2, 3])
            self.assertEqual(ask(s, [2, 4, at(233), 4])[3:], [24, 25, 26, 27])
            self.assertEqual(ask(s, [2, 4, at(258), 3])[3:], [0, 0, 0])
            self.assertEqual(ask(s, [2, 4, at(375 + 26), 6])[3:], list(ir.QUICK[1]))
            self.assertEqual(ask(s, [2, 4, at(10106), 2])[3:], [64, 56])
            self.assertEqual(ask(s, [2, 4, at(10099), 1])[3:], [1])
            self.assertEqual(ask(s, [2, 4, at(158), 4])[3:], [9, 1, 160, 0])

    def test_program_route_writes_logged_and_pushed_back(self):
        with signed_on(self.sim) as s:
            # (first id, words written, log lines)
            cases = [(220, [17], ["E2 input 3 = 17"]),
                     (257, [0, 0, 0, 4], ["E3 output 8 = 0", "E1 select = 0", "E2 select = 0", "E3 select = 4"]),
                     (220, [11], ["E2 input 3 = 11"])]
            for first, words, lines in cases:
                with self.subTest(first=first):
                    write_words(s, "ibis", first, words)
                    self.assertEqual(recv_words(s)[1], [2, len(words) + 3, at(first)] + words)
                    self.assertEqual(self.events()[-len(lines):], ["route " + line for line in lines])
            write_words(s, "ibis", 257, [48])        # back to the start
            self.assertEqual(recv_words(s)[1], [2, 4, at(257), 48])
            self.sim.control("ibis-route 3 select 0")
            recv_words(s)

    def test_unit_route_changes_pushed(self):
        with signed_on(self.sim) as s:
            for line, pid, v in (("ibis-route 1 output 8 64", 241, 64), ("ibis-route 2 select 5", 259, 5),
                                 ("ibis-route 1 output 8 32", 241, 32), ("ibis-route 2 select 0", 259, 0)):
                with self.subTest(line):
                    self.assertEqual(self.sim.control(line), "OK 0x%x" % at(pid))
                    self.assertEqual(recv_words(s)[1], [2, 4, at(pid), v])
            for line in ("ibis-route 4 input 1 1", "ibis-route 1 input 9 1", "ibis-route 1 select",
                         "ibis-route 1 input 1", "ibis-route 1 select 1 2", "plover-route 1 select 1"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)


if __name__ == "__main__":
    unittest.main()
