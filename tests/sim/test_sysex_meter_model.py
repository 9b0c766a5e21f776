"""The meter store model that the unit task's meters are compared with: its decoding, raise rules,
ballistics and scenario runner, against hand-worked numbers."""

import io
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sysex_codec as sx  # noqa: E402
import sysex_meter_model as mm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def store_after(*messages, now=1000):
    """A store that took each (type, [(item, value, overload)...]) at now."""
    store = mm.MeterStore()
    for mtype, triples in messages:
        store.parse(sx.unit_meter_message(0, 0x4F, mtype, triples), now)
    return store


def trace(store, start, end, read, step=20):
    """{time: read(store)} of passes every `step` ms from start to end."""
    out = {}
    for now in range(start, end + 1, step):
        store.run_pass(now & mm.MASK32)
        out[now] = read(store)
    return out


class Decoding(unittest.TestCase):
    def test_triples(self):
        # (high, low) -> (value, overload); hand-worked from the 13-bit two's complement and bit 13.
        cases = [(0x00, 0x18, 24, False), (0x3F, 0x1C, -100, False), (0x40, 0x1E, 30, True),
                 (0x30, 0x30, -2000, False), (0x0F, 0x50, 2000, False), (0x1F, 0x7F, 4095, False),
                 (0x20, 0x00, -4096, False), (0x7F, 0x7F, -1, True)]
        for high, low, value, overload in cases:
            with self.subTest(high=high, low=low):
                self.assertEqual(mm.decode(high, low), (value, overload))
                self.assertEqual(sx.meter_triple(5, value, overload), bytes([5, high, low]))

    def test_what_each_type_stores(self):
        # (message, entries read as (kind, index) -> value, counts that moved)
        cases = [
            ("type 0 levels and overloads", (0, [(0, 30, True), (1, -100, False), (3, 5, True)]),
             {(1, 0): 24, (1, 4): 24, (1, 1): -100, (1, 3): 5, (1, 7): 5, (3, 0): 2000, (3, 1): 0, (5, 0): 2000,
              (6, 0): 2000}),
            ("type 0 item 4 of 0 lights nothing", (0, [(4, 0, False), (5, 7, False)]),
             {(2, 0): 0, (2, 1): 7, (4, 0): 0, (6, 0): 0}),
            ("type 0 item 4 lights kind 4 and 6", (0, [(4, -3, False), (0, 0, False)]), {(2, 0): -3, (4, 0): 2000, (6, 0): 2000}),
            ("type 0 absent readings and items past 20", (0, [(5, 2000, False), (6, -2000, False), (21, 9, False)]),
             {(2, 1): 0, (2, 2): 0, (2, 17): 0}),
            ("type 1 items above 3 are ignored", (1, [(1, 10, True), (4, 50, False)]),
             {(1, 1): 10, (3, 1): 2000, (2, 0): 0}),
            ("type 2 values", (2, [(0, 2000, False), (31, 12, False), (32, 5, False)]),
             {(2, 0): 0, (2, 31): 12, (4, 0): 0}),
            ("type 2 item 0 lights kind 4", (2, [(0, 1, False), (1, 0, False)]), {(2, 0): 1, (4, 0): 2000}),
            ("other types are ignored", (3, [(0, 10, True), (1, 10, False)]), {(1, 0): -2000, (3, 0): 0}),
        ]
        for name, message, expected in cases:
            with self.subTest(name):
                store = store_after(message)
                self.assertEqual({key: store.get(*key) for key in expected}, expected)

    def test_short_and_ragged_messages(self):
        one_triple = sx.unit_meter_message(0, 0x4F, 0, [(0, 10, False)])
        two = sx.unit_meter_message(0, 0x4F, 0, [(0, 10, False), (1, 11, False)])
        cases = [
            ("one triple (twelve bytes) is read", one_triple, 10, -2000),
            ("no whole triple", one_triple[:-2] + b"\xF7", -2000, -2000),
            ("two triples", two, 10, 11),
            ("a trailing part of a triple is not read", two[:-1] + b"\x01\x00\xF7", 10, 11),
            ("the second triple cut", two[:-3] + b"\x01\xF7", 10, -2000),
        ]
        for name, msg, level0, level1 in cases:
            with self.subTest(name):
                store = mm.MeterStore()
                store.parse(msg, 0)
                self.assertEqual((store.get(1, 0), store.get(1, 1)), (level0, level1))


class Ballistics(unittest.TestCase):
    def test_level_falls_after_its_reading(self):
        store = store_after((0, [(0, 30, False), (1, 0, False)]), now=100)
        store.tick = 100
        levels = trace(store, 120, 500, lambda s: s.get(1, 0))
        # Passes 20 ms apart tick every 40 ms (140, 180, ...); the reading holds until 300.
        self.assertEqual([levels[t] for t in range(300, 501, 40)], [24, 21, 18, 15, 11, 7])
        store.parse(sx.unit_meter_message(0, 0x4F, 0, [(0, -100, False), (1, 0, False)]), 500)
        self.assertEqual(store.get(1, 0), 7, "a lower reading does not lower the level")
        later = trace(store, 520, 3000, lambda s: s.get(1, 0))
        falls = [(later[t - 40], later[t]) for t in range(580, 3001, 40)]
        self.assertTrue(all(a - b >= 10 for a, b in falls if -480 <= a <= -100), falls)
        self.assertEqual(falls[-1][0], falls[-1][1], "below -480 it stays")
        self.assertLess(falls[-1][1], -480)

    def test_one_step_of_a_level(self):
        # value + value / 16 - 4, the division rounding toward zero; nothing below -480 moves.
        cases = [(24, 21), (15, 11), (3, -1), (-5, -9), (-17, -22), (-100, -110), (-480, -514), (-481, -481),
                 (-2000, -2000)]
        for before, after in cases:
            with self.subTest(level=before):
                store = mm.MeterStore()
                store.levels[0].value = before
                store.ballistics(40)
                self.assertEqual(store.get(1, 0), after)
                self.assertEqual(store.change_count(1, 0), 0 if before == after else 1)

    def test_hold_sits_3200_ms_then_falls_to_the_level(self):
        store = store_after((0, [(0, 20, False), (1, 0, False)]), now=0)
        holds = {}
        for now in range(20, 3601, 20):
            # Readings of 0 keep the level at 0.
            store.parse(sx.unit_meter_message(0, 0x4F, 0, [(0, 0, False), (1, 0, False)]), now)
            store.run_pass(now)
            holds[now] = store.get(1, 4)
        self.assertEqual([holds[t] for t in range(3200, 3601, 40)], [20, 17, 14, 10, 6, 2, 0, 0, 0, 0, 0])
        self.assertEqual(store.get(1, 0), 0)

    def test_overload_indicator(self):
        cases = [("dark after about a second", False, 1200, 0), ("sticky: held at 1000", True, 8000, 1000)]
        for name, sticky, until, last in cases:
            with self.subTest(name):
                store = store_after((0, [(0, 0, True), (1, 0, False)]), now=0)
                store.sticky = sticky
                lit = trace(store, 20, until, lambda s: (s.get(3, 0), s.get(5, 0), s.get(6, 0)))
                self.assertEqual(lit[until], (last, last, last))
                if not sticky:
                    dark = min(t for t in lit if lit[t][0] == 0)
                    self.assertEqual(dark, 200 + 20 * 40, "200 ms hold, then twenty steps of 40 ms")
                before = store.change_count(3, 0)
                store.reset_holds()
                self.assertEqual(store.get(3, 0), 0)
                self.assertEqual(store.change_count(3, 0), before + (1 if sticky else 0))

    def test_clock_status_indicators(self):
        store = mm.MeterStore()
        store.store_clock(0, 100)
        store.store_clock(0, 200)
        self.assertEqual((store.state0_count, store.get(5, 0), store.get(6, 0), store.get(7, 0)), (1, 2000, 2000, 0))
        store.store_clock(4, 300)
        self.assertEqual((store.state0_count, store.state4, store.get(7, 0)), (0, True, 2000))
        trace(store, 320, 2000, lambda s: None)
        self.assertEqual((store.get(5, 0), store.get(7, 0)), (0, 2000), "kind 7 reads lit while the status is 4")
        store.store_clock(1, 2100)
        self.assertEqual(store.get(7, 0), 2000, "leaving 4 lights it once more")
        trace(store, 2120, 4000, lambda s: None)
        self.assertEqual(store.get(7, 0), 0)

    def test_times_across_the_clock_wrap(self):
        start = mm.MASK32 - 150
        store = store_after((0, [(0, 24, False), (1, 0, False)]), now=start)
        store.tick = start
        levels = trace(store, start + 20, start + 400, lambda s: s.get(1, 0))
        self.assertEqual(levels[start + 220], 24)
        self.assertEqual(levels[start + 240], 21)


class Scenario(unittest.TestCase):
    def test_command_line(self):
        scenario = "start 0\nmeter 0 0 0=30o 1=0\nsticky on\nrun 20 60 20\nclock 80 4\nreset 90\nread 100\n"
        out = subprocess.run(["/usr/bin/python3", "-B", os.path.join(HERE, "sysex_meter_model.py")],
                             input=scenario, capture_output=True, text=True, check=True).stdout.splitlines()
        self.assertEqual(len(out), 8)
        values = [int(x) for x in out[-2].split()[2:]]
        self.assertEqual(len(values), 46)
        self.assertEqual(values[0], 24)
        self.assertEqual(values[40:], [0, 0, 0, 0, 0, 2000])
        self.assertEqual(len(out[-1].split()[2:]), 42)

    def test_each_family_holds_its_levels_to_its_own_top(self):
        # (family line, level 10 and level 30 as stored)
        for family, kept in (("", (10, 24)), ("family wren\n", (10, 24)), ("family gannet\n", (3, 3))):
            with self.subTest(family=family.strip() or "default"):
                out = io.StringIO()
                mm.run((family + "start 0\nmeter 0 0 0=10 1=30\nread 0\n").splitlines(), out)
                values = [int(x) for x in out.getvalue().splitlines()[0].split()[2:]]
                self.assertEqual((values[0], values[1]), kept)
                self.assertEqual((values[4], values[5]), kept, "holds likewise")

    def test_refused_lines(self):
        for line in ("frob 1", "meter 0 0 0", "run 0 10 0", "read", "family egret"):
            with self.subTest(line), self.assertRaises(SystemExit):
                mm.run([line], io.StringIO())


if __name__ == "__main__":
    unittest.main()
