"""Self-tests of the words the simulated units start with where the program shows them: each reads
as a unit in a studio would report it (no power warning, a subnet mask, healthy status words, routes
that connect, names, a room EQ of different bands), in both fills, and the Kestrel's count of
connected controllers follows the control connections."""

import unittest

from netsim import heron, kestrel, osprey, plover, wire
from test_avocet_unit import UnitSim, ask, signed_on

MASK = heron.pack_address("255.255.255.0")


def text(values, pid, nwords=8):
    return wire.words_to_text([values.get(pid + i, 0) & 0xFFFFFFFF for i in range(nwords)])


class StartWords(unittest.TestCase):
    def test_status_and_network_words(self):
        # (family, start memory, {program id: word})
        cases = []
        for fill in ("id", "zero"):
            cases += [
                ("heron fill %s" % fill, heron.start_values(fill=fill),
                 {26: 0, 596: MASK, 597: 0, 2010: 1, 2025: 3, 2027: 1, 2052: 415, 620: 0, 747: 0}),
                ("plover fill %s" % fill, plover.plover_values(fill=fill),
                 {26: 0, 596: MASK, 597: 0, 2010: 1, 2025: 3, 2027: 1, 2052: 415, 620: 0, 747: 0}),
                ("osprey fill %s" % fill, osprey.osprey_values(fill=fill),
                 {26: 0, 478: MASK, 479: 0, 2010: 1, 2025: 3, 2027: 1, 2052: 415}),
            ]
        cases += [
            ("heron SDI board", heron.start_values(board=0), {58: 0, 60: 1, 62: 1, 67: 0, 72: 1, 73: 9, 76: 2, 12: 0}),
            ("heron AES board", heron.start_values(board=1), {58: 0, 60: 1, 61: 0, 64: 1, 65: 0, 77: 0, 15: 0}),
        ]
        cases.append(("kestrel", kestrel.kestrel_values(), {1734: MASK, 10025: 1, 10026: 1, 10053: 415, 634: 1}))
        for name, values, expected in cases:
            with self.subTest(name):
                self.assertEqual({pid: values.get(pid) for pid in expected}, expected)

    def test_heron_routes_connect_every_engine_and_output(self):
        for fill in ("id", "zero"):
            with self.subTest(fill=fill):
                values = heron.start_values(fill=fill)
                engines = [[values[heron.ENGINE_ROUTE_FIRST + 8 * n + j] for j in range(8)] for n in range(4)]
                outputs = [values[heron.OUTPUT_ROUTE_FIRST + i] for i in range(heron.OUTPUTS)]
                # Unit route numbers 1..32 name a source, 0 none; every engine and output is fed.
                for row in engines + [outputs]:
                    self.assertTrue(all(0 <= v <= 32 for v in row), row)
                    self.assertNotEqual(row[0], 0, row)
                self.assertEqual(engines[0], list(range(1, 9)))                   # E1 from the inputs
                self.assertEqual(engines[2][6:], [0, 0])                          # a meter engine takes six

    def test_osprey_engine_names(self):
        values = osprey.osprey_values()
        self.assertEqual([text(values, 299), text(values, 388)], ["Upmix A", "Upmix B"])

    def test_kestrel_room_eq_bands_differ_and_lie_in_their_limits(self):
        values = kestrel.kestrel_values()
        limits = {first: (lo, hi) for first, last, lo, hi in kestrel.rows(values=values) for first in
                  range(first, last + 1)}
        for s, base in enumerate(kestrel.SET_BASES):
            for c in range(8):
                first = base + 30 + 34 * c + 14
                bands = [[values[first + 4 * b + k] for k in range(4)] for b in range(5)]
                with self.subTest(set=s, channel=c):
                    self.assertEqual(len({b[1] for b in bands}), 5, bands)          # five frequencies
                    self.assertEqual([b[3] for b in bands], [1] * 5)                # every band on
                    for b in range(5):
                        for k in range(4):
                            lo, hi = limits[first + 4 * b + k]
                            self.assertTrue(lo <= bands[b][k] <= hi, (b, k, bands[b][k]))


class KestrelControllers(unittest.TestCase):
    def test_connected_controllers_follow_the_control_connections(self):
        sim = UnitSim("--family", "kestrel", "--keepalive-ms", "0", "--meter-ms", "0", address="127.0.0.123",
                      inprocess=True)
        address = 0x20000 + 4 * (kestrel.CONNECTED_ID - 10000)
        try:
            with signed_on(sim) as first:
                self.assertEqual(ask(first, [2, 4, address, 1])[3], 1)
                with signed_on(sim):
                    self.assertEqual(ask(first, [2, 4, address, 1])[3], 2)
        finally:
            sim.close()


if __name__ == "__main__":
    unittest.main()
