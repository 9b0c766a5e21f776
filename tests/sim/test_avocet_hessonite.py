"""Self-tests of the Heron's Hessonite engines: the remote processing state (heron_remote.py), the
engine's start settings and meter words (hessonite_engine.py), and the simulated Heron switching
an engine to Hessonite, moving its processing meters and pushing the remote words over the wire."""

import os
import subprocess
import unittest

import heron_map as hm
import heron_remote as hr
import hessonite_engine as he
from test_avocet_unit import UnitSim, ask, signed_on
from test_net_device import PYTHON, RUN_WAIT, WAIT, collect_until, drain, recv_words, udp_client
from netsim import wire

HERE = os.path.dirname(os.path.abspath(__file__))
F, L, U, N, P = hr.FORMAT_OFF, hr.LOUDNESS_OFF, hr.UPMIX, hr.NORMALIZED, hr.PROFILE


class RemoteState(unittest.TestCase):
    def test_flags_per_engine(self):
        # (2043, 2090, 2012, engine, flags)
        cases = [
            (0, 0, 0, 1, set()), (1, 0, 0, 2, set()),                  # Normal, Dual GPI
            (20, 0, 0, 1, {F, L}), (20, 0, 0, 2, set()),               # Bypass All E1
            (22, 0, 0, 2, {F, L}),                                     # Bypass All E1 & E2
            (24, 0, 0, 2, {F, U}), (24, 0, 0, 1, set()),               # Osprey E2
            (15, 0, 0, 2, {F}), (18, 0, 0, 2, {L}), (19, 0, 0, 1, {L}),
            (6, 0, 0, 2, {N}), (6, 0, 0, 1, set()), (4, 0, 0, 1, {N}),
            (10, 0, 0, 1, {P}), (10, 0, 0, 2, {P}), (12, 0, 0, 1, set()),
            (0, 1, 0, 1, {F}), (0, 5, 0, 2, {L}), (0, 9, 0, 1, {F, L}),   # SDI words on the SDI board
            (0, 12, 0, 2, {F, U}), (0, 10, 0, 2, set()),
            (0, 7, 1, 1, set()), (0, 12, 1, 2, set()),                 # ... not on another board
            (14, 4, 0, 1, {F, L}),                                     # both words add up
            (26, 13, 0, 1, set()), (-1, -1, 0, 2, set()),              # outside the lists
        ]
        for current, sdi, board, engine, flags in cases:
            with self.subTest(current=current, sdi=sdi, board=board, engine=engine):
                self.assertEqual(hr.overrides(current, sdi, board, engine), flags)

    def test_normalized_level_and_profile(self):
        # (2043, engine, Normalized Level by 2043, profile B with the engine's own choice A then B)
        cases = [(2, 1, "enabled", (False, True)), (2, 2, "input", (False, True)), (4, 2, "enabled", (False, True)),
                 (6, 2, "disabled", (False, True)), (6, 1, "input", (False, True)), (7, 1, "disabled", (False, True)),
                 (10, 2, "input", (False, False)), (11, 1, "input", (True, True)), (13, 2, "input", (True, True)),
                 (12, 1, "input", (False, True))]
        for current, engine, level, profile in cases:
            with self.subTest(current=current, engine=engine):
                self.assertEqual(hr.normalized_level(current, engine), level)
                self.assertEqual((hr.profile_b(current, engine, 0), hr.profile_b(current, engine, 1)), profile)

    def test_command_line(self):
        lines = subprocess.run([PYTHON, os.path.join(HERE, "heron_remote.py"), "table"], capture_output=True,
                               text=True, check=True, timeout=RUN_WAIT).stdout.splitlines()
        self.assertEqual(len(lines), 26 * 13 * 2 * 2)
        self.assertIn("20 0 0 E1: format-off,loudness-off nl=input", lines)
        self.assertIn("23 10 1 E1: format-off,upmix-forced nl=input", lines)
        one = subprocess.run([PYTHON, os.path.join(HERE, "heron_remote.py"), "flags", "0", "10", "0", "1"],
                             capture_output=True, text=True, timeout=RUN_WAIT)
        self.assertEqual(one.stdout, "format-off,upmix-forced\n")
        with self.assertRaises(ValueError):
            hr.overrides(0, 0, 0, 3)


class Engine(unittest.TestCase):
    def test_start_settings_inside_every_range(self):
        self.assertEqual(sorted(he.START), list(range(34, 119)))
        self.assertEqual(sorted(he.RANGES), list(range(34, 119)))
        for offset, (lo, hi) in he.RANGES.items():
            self.assertTrue(lo <= he.START[offset] <= hi, (offset, he.START[offset], lo, hi))
        # A fader moved to the down-mix weights shows other values than the 5.1 ones.
        self.assertNotEqual([he.START[o] for o in range(83, 89)], [he.START[o] for o in range(89, 95)])
        self.assertEqual(he.START[113], 1)

    def test_meter_words_move_inside_their_ranges(self):
        meters = he.HessoniteMeters(1, started=100.0)
        bursts = [meters.step(100.0 + 0.1 * n, 0, 0) for n in range(120)]
        # (ids, lowest, highest)
        rows = [(list(range(1, 15)) + list(range(17, 23)), -600, 0), ([25], -60, 60), ([27, 28], 0, 1),
                (list(range(31, 39)), -400, -100), (list(range(52, 252)), 0, 10000)]
        for ids, lo, hi in rows:
            with self.subTest(ids=ids[:3]):
                for i in ids:
                    values = [b[i] for b in bursts]
                    self.assertTrue(all(lo <= v <= hi for v in values), (i, min(values), max(values)))
                    self.assertGreater(len(set(values)), 1, i)
        for b in bursts:
            # The brackets hold their arrowhead; levels keep their order (a swapped strip shows).
            self.assertTrue(b[32] > b[31] > b[33] and b[36] > b[35] > b[37])
            self.assertEqual(sorted(range(1, 9), key=lambda i: -b[i]), list(range(1, 9)))
        self.assertEqual([b[39] for b in bursts[::10]], list(range(12)))
        # The history moves one point a burst.
        self.assertEqual([bursts[1][52 + k] for k in range(99)], [bursts[0][53 + k] for k in range(99)])
        self.assertEqual([bursts[5][152 + k] for k in range(95)], [bursts[0][157 + k] for k in range(95)])
        self.assertNotEqual([bursts[0][52 + k] for k in range(100)], [bursts[0][152 + k] for k in range(100)])

    def test_profile_b_mark(self):
        meters = he.HessoniteMeters(2, started=0.0)
        # (2043, the engine's Profile A/B, meter 40)
        for current, chosen, mark in ((0, 0, 0), (0, 1, 1), (12, 0, 1), (9, 1, 0), (11, 0, 0)):
            with self.subTest(current=current, chosen=chosen):
                self.assertEqual(meters.step(1.0, current, chosen)[40], mark)


address = hm.helm_address


class HessoniteUnit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "heron", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          address="127.0.0.140", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def pushed(self, s, count):
        return [recv_words(s)[1] for _ in range(count)]

    def bursts(self, u, count):
        """{status id: value} of `count` whole bursts (each from its unit status block on)."""
        start = address(2023)
        head = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1]
        out = []
        for _ in range(count):
            rest = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)
            words = {}
            for d, _ in [head] + rest[:-1]:
                w = wire.bytes_to_words(d[4:])
                at = (w[2] - 0x2000) // 4 + 2000
                words.update({at + i: v - (1 << 32) if v & 0x80000000 else v for i, v in enumerate(w[3:])})
            out.append(words)
            head = rest[-1]
        return out

    def test_switching_engine_1_to_hessonite_pushes_its_type_and_settings(self):
        with signed_on(self.sim) as s:
            answer = self.sim.control("heron-algorithm 1 hessonite")
            self.assertEqual(answer, "OK type 0x%x settings 0x%x" % (address(343), address(352)))
            kind, settings = self.pushed(s, 2)
            self.assertEqual(kind, [2, 4, address(343), 3])
            self.assertEqual(settings, [2, 88, address(352)] + [he.START[o] & 0xFFFFFFFF for o in range(34, 119)])
            # Read back as the program reads the engine block: Target 0, Input Content "Normalized".
            self.assertEqual(ask(s, [2, 4, address(318 + 95), 1])[3], 0)
            self.assertEqual(ask(s, [2, 4, address(318 + 113), 1])[3], 1)
            # A field write is stored and logged by engine and offset.
            s.sendall(wire.hvmsg_frame(6, [1, 5, address(318 + 95), 1, 0]))
            self.sim.wait_log("EV", "hvmsg", "engine-write E1 type=3 95=1 96=0")
            self.assertEqual(self.sim.control("heron-get 413"), "OK 1")
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(2046), 0]))      # no engine word: no engine line
            self.sim.wait_log("EV", "hvmsg", "heron-write 2046+1")
            self.assertFalse([r for r in self.sim.log_lines("EV", "hvmsg") if "engine-write" in r and "2046" in r])
            self.assertEqual(self.sim.control("heron-algorithm 1 hematite"), "OK type 0x%x" % address(343))
            self.assertEqual(self.pushed(s, 1), [[2, 4, address(343), 1]])

    def test_hessonite_meters_move_and_stand_still(self):
        self.sim.control("heron-algorithm 1 3")
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            try:
                drain(u)
                bursts = self.bursts(u, 6)
                for pid in (2956 + 31, 2956 + 34, 2956 + 1, 2956 + 25, 3008, 3108):
                    self.assertGreater(len({b[pid] for b in bursts}), 1, pid)
                self.assertEqual({b[2956] for b in bursts}, {1})                # valid
                # Each burst's history is the one before moved by a point.
                for a, b in zip(bursts, bursts[1:]):
                    self.assertEqual([b[3008 + k] for k in range(99)], [a[3009 + k] for k in range(99)])
                # Standing still: a value the test puts stays; then the switch for an invalid module.
                self.sim.control("heron-move 1 off")
                self.sim.control("heron-put 2995 90061")
                self.sim.control("heron-valid 6 0")
                drain(u)
                still = self.bursts(u, 3)
                self.assertEqual({b[2995] for b in still}, {90061})
                self.assertEqual({b[2956] for b in still}, {0})
                self.assertEqual(len({b[2956 + 31] for b in still}), 1)
                self.sim.control("heron-move 1 on")
                self.sim.control("heron-valid 6 1")
                drain(u)
                moving = self.bursts(u, 3)
                self.assertGreater(len({b[2956 + 31] for b in moving}), 1)
                # An engine on another algorithm keeps its words still.
                self.sim.control("heron-algorithm 1 none")
                drain(u)
                self.assertEqual(len({b[2956 + 31] for b in self.bursts(u, 3)}), 1)
            finally:
                u.sendto(wire.build_meter_logon(0), (self.sim.addr(), self.sim.port("hvmeter")))

    def test_remote_words_are_pushed_with_the_flags_they_set(self):
        with signed_on(self.sim) as s:
            # (command, pushed id, value, answer)
            cases = [
                ("heron-remote 20", 2043, 20, "OK E1=format-off,loudness-off E2=none"),
                ("heron-remote 6", 2043, 6, "OK E1=none E2=normalized-forced"),
                ("heron-remote sdi 10", 2090, 10, "OK E1=format-off,upmix-forced E2=normalized-forced"),
            ]
            for command, pid, value, answer in cases:
                with self.subTest(command):
                    got = self.sim.control(command)
                    self.assertEqual(self.pushed(s, 1), [[2, 4, address(pid), value]])
                    self.assertEqual(sorted(got.split()), sorted(answer.split()))
            self.sim.control("heron-put 2012 1")                             # an AES board: 2090 unread
            self.assertEqual(self.sim.control("heron-remote 0"), "OK E1=none E2=none")
            self.sim.control("heron-put 2012 0")
            self.sim.control("heron-remote sdi 0")

    def test_refused(self):
        for line in ("heron-algorithm 3 hessonite", "heron-algorithm 1 loudness", "heron-algorithm 5 none",
                     "heron-algorithm 2 cobalt", "heron-move 3 off", "heron-move 1 maybe", "heron-remote",
                     "plover-algorithm 1 0"):
            with self.subTest(line):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(line)


if __name__ == "__main__":
    unittest.main()
