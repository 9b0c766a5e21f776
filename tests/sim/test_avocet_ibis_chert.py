"""Self-tests of the simulated Ibis's Chert engines as the program's Chert editor sees them: the
engine words at the module bases start inside their ranges, a write is stored and logged by its
offset, the unit's own changes are pushed, and the router meter words 1..48 move."""

import unittest

import ibis_chert as chert
from netsim import wire
from test_avocet_unit import UnitSim, ask, signed_on, word_address, write_words
from test_net_device import collect_until, drain, recv_words, udp_client

ROUTER_FIRST = 10119

# (first, last relative id, lowest, highest): the engine parameter table's ranges; the crossovers
# bounded by each other below.
RANGES = [(34, 37, 0, 720), (38, 39, 0, 1), (40, 41, 0, 150), (42, 43, 0, 1), (44, 44, 0, 2), (45, 45, 10, 290),
          (46, 47, -16, 16), (48, 48, 50, 200), (49, 50, -16, 16), (51, 51, 50, 200), (52, 53, -16, 16),
          (54, 54, 0, 240), (55, 56, -16, 16), (57, 57, 0, 6), (58, 58, 0, 4), (59, 59, 0, 6), (60, 60, 0, 4),
          (61, 61, 0, 6), (62, 62, 0, 4), (63, 63, 0, 6), (64, 64, 0, 4), (65, 65, 0, 2), (66, 66, 0, 5),
          (67, 67, 6, 8), (68, 68, 9, 14), (69, 69, -16, 16), (70, 70, -36, 0), (71, 71, 0, 80),
          (72, 72, -50, 50), (73, 76, 1, 250), (80, 87, 0, 120), (88, 95, 0, 720), (96, 103, 0, 1)]


def at(pid):
    return word_address("ibis", pid)




def signed(w):
    return w - (1 << 32) if w & 0x80000000 else w


class IbisChert(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "ibis", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          address="127.0.0.153", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def test_start_words_inside_their_ranges(self):
        with signed_on(self.sim) as s:
            for e, base in enumerate(chert.ENGINE_BASES, 1):
                words = [signed(w) for w in ask(s, [2, 4, at(base + 34), 70])[3:]]
                got = dict(zip(range(34, 104), words))
                for first, last, low, high in RANGES:
                    for rel in range(first, last + 1):
                        with self.subTest(engine=e, rel=rel):
                            self.assertTrue(low <= got[rel] <= high, got[rel])
                lo, mid, hi = got[77], got[78], got[79]
                self.assertTrue(0 <= lo <= min(mid, 112) and max(lo, 80) <= mid <= min(hi, 160)
                                and max(mid, 112) <= hi <= 240, (lo, mid, hi))
            # The engines' levels differ, so a strip or field of the wrong engine shows.
            self.assertEqual(len({chert.start_words(e)[35] for e in (1, 2, 3)}), 3)

    def test_program_write_stored_and_logged_by_offset(self):
        with signed_on(self.sim) as s:
            write_words(s, "ibis", 375 + 65, [1, 3])     # No of Channels, Assignment
            self.assertEqual(ask(s, [2, 4, at(375 + 65), 3])[3:], [1, 3, 6])
            write_words(s, "ibis", 375 + 65, [0, 0])     # back to the start
            ask(s, [2, 4, at(375 + 65), 1])
        events = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg")]
        self.assertIn("engine-write E2 type=8 65=1 66=3", events)

    def test_unit_changes_pushed(self):
        with signed_on(self.sim) as s:
            self.assertEqual(self.sim.control("ibis-engine 3 65=2 68=12"),
                             "OK 0x%x 0x%x" % (at(489 + 65), at(489 + 68)))
            self.assertEqual([recv_words(s)[1] for _ in range(2)],
                             [[2, 4, at(489 + 65), 2], [2, 4, at(489 + 68), 12]])
            self.sim.control("ibis-engine 3 65=0 68=9")
            for line in ("ibis-engine 4 65=0", "ibis-engine 1 33=0", "ibis-engine 1 104=0", "ibis-engine 1",
                         "ibis-engine 1 65", "plover-engine 1 65=0"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)

    def test_router_meter_words_move_apart(self):
        levels = [chert.router_level(w) for w in range(1, 49)]
        self.assertEqual(len(set(levels)), 48)
        self.assertGreater(min(abs(a - b) for i, a in enumerate(levels) for b in levels[i + 1:]), 12)
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            bursts = []
            for _ in range(3):
                got = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == at(ROUTER_FIRST))
                bursts.append([signed(w) for w in wire.bytes_to_words(got[-1][0][4:])[3:]])
            drain(u)
        for words in bursts:
            self.assertEqual([abs(words[w] - levels[w - 1]) <= 6 for w in range(1, 49)], [True] * 48)
        self.assertNotEqual(bursts[0][1:49], bursts[2][1:49])


if __name__ == "__main__":
    unittest.main()
