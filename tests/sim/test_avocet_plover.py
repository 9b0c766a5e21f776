"""Self-tests of the Plover unit (avocet_unit.py --family plover) and of the models the program's
tests hold the Plover link against: the layouts (plover_map.py) and the meter store
(plover_meters.py)."""

import os
import subprocess
import unittest

import plover_map as pm
import plover_meters as meters
from netsim import heron, plover, wire
from test_avocet_unit import UnitSim, ask, assert_refused, signed_on
from test_net_device import PYTHON, RUN_WAIT, WAIT, collect_until, drain, recv_frame, recv_words, udp_client

HERE = os.path.dirname(os.path.abspath(__file__))
OLDER, CURRENT = 0, 1          # the status layouts: status version 2, anything else


def run_tool(name, args, stdin=None):
    done = subprocess.run([PYTHON, os.path.join(HERE, name)] + args, input=stdin, capture_output=True,
                          text=True, timeout=RUN_WAIT)
    return done.returncode, done.stdout.splitlines(), done.stderr


class Layouts(unittest.TestCase):
    def test_modules_tile_each_layout(self):
        for space, layout, first, last, count in (("control", 0, 0, 811, 11), ("status", OLDER, 2000, 3760, 9),
                                                  ("status", CURRENT, 2000, 3776, 9)):
            with self.subTest(space=space, layout=layout):
                modules = pm.MAP.modules_of(space, layout)
                self.assertEqual((len(modules), pm.MAP.span(modules)), (count, (first, last)))
                for a, b in zip(modules, modules[1:]):
                    self.assertEqual(b.first, a.last + 1)

    def test_hand_worked_conversions(self):
        # (direction, id, status layout, expected (id, module, clamped) or None)
        cases = [
            (pm.HELM2HOST, 2140, OLDER, (2127, 3, True)),       # router ids past the older block clamp
            (pm.HELM2HOST, 2127, OLDER, (2127, 3, False)),
            (pm.HOST2HELM, 2128, OLDER, (2144, 4, False)),      # older modules 4..8 sit 16 ids lower
            (pm.HOST2HELM, 3760, OLDER, (3776, 8, False)),
            (pm.HELM2HOST, 3776, OLDER, (3760, 8, False)),
            (pm.HELM2HOST, 2099, OLDER, (2099, 2, False)),
            (pm.HELM2HOST, 2140, CURRENT, (2140, 3, False)),
            (pm.HOST2HELM, 811, CURRENT, (811, 10, False)),     # control ids map to themselves
            (pm.HOST2HELM, 3761, OLDER, None),
            (pm.HELM2HOST, 812, CURRENT, None),
            (pm.HELM2HOST, 1999, CURRENT, None),
            (pm.HELM2HOST, -1, CURRENT, None),
        ]
        for direction, pid, layout, expected in cases:
            with self.subTest(direction=direction, id=pid, layout=layout):
                got = pm.MAP.convert(direction, pid, 0, layout)
                self.assertEqual(None if got is None else (got.id, got.module, got.clamped), expected)

    def test_every_unit_id_comes_back(self):
        for layout in (OLDER, CURRENT):
            for space, lo, hi in (("control", 0, 811), ("status",) + pm.MAP.span(pm.STATUS_LAYOUTS[layout])):
                for unit_id in range(lo, hi + 1):
                    helm = pm.MAP.convert(pm.HOST2HELM, unit_id, 0, layout, space)
                    back = pm.MAP.convert(pm.HELM2HOST, helm.id, 0, layout, space)
                    self.assertEqual((back.id, helm.clamped), (unit_id, False), (layout, unit_id))
        clamped = [p for p in range(2000, 3777) if pm.MAP.convert(pm.HELM2HOST, p, 0, OLDER).clamped]
        self.assertEqual(clamped, list(range(2128, 2144)))
        self.assertEqual((pm.status_layout_for(2), pm.status_layout_for(3), pm.status_layout_for(0)),
                         (OLDER, CURRENT, CURRENT))

    def test_version_flags(self):
        # (control, status, conflict, older firmware)
        for control, status, flags in ((4, 3, (False, False)), (3, 3, (False, True)), (4, 2, (False, True)),
                                       (5, 3, (True, False)), (4, 4, (True, False)), (3, 4, (True, True)),
                                       (0, 3, (False, False)), (4, -1, (False, False))):
            with self.subTest(control=control, status=status):
                self.assertEqual(pm.version_flags(control, status), flags)
        self.assertEqual(run_tool("plover_map.py", ["versions", "3", "3"])[1], ["conflict=0 older=1"])

    def test_start_up_requests(self):
        got = pm.MAP.start_up_requests(0, OLDER, {0: (1, 0)})
        self.assertEqual([w for s, n, w in got if s == 0],
                         [[2, 4, 0x1000, 1], [2, 4, 0x2010, 1], [2, 4, 0x2030, 1], [2, 4, 0x2000, 1]])
        self.assertEqual([(s, w) for s, n, w in got if s in (2, 4, 10)],
                         [(2, [2, 4, 0x1000 + 4 * 11, 47]), (2, [2, 4, 0x1000 + 4 * 58, 20]),
                          (2, [2, 4, 0x1000 + 4 * 594, 17]), (2, [2, 4, 0x1000 + 4 * 611, 201]),
                          (4, [2, 4, 0x1000 + 4 * 78, 37]), (10, [2, 4, 0x2000, 23]), (10, [2, 4, 0x2000 + 4 * 23, 51]),
                          (10, [2, 4, 0x2000 + 4 * 74, 26]), (10, [2, 4, 0x2000 + 4 * 1644, 117])])
        # One scene bank in area 0 and none in area 1: (0,0,0), (0,0,1), then (0,1,0); headers of bank 0.
        self.assertEqual([w for s, n, w in got if s >= 11],
                         [[17, 5, 0, 0, 0], [17, 5, 0, 0, 1], [17, 5, 0, 1, 0], [17, 5, 1, 0, 0], [17, 5, 1, 1, 0],
                          [17, 5, 2, 0, 0], [17, 5, 2, 1, 0], [17, 5, 3, 0, 0], [17, 5, 3, 1, 0],
                          [18, 7, 0, 0, 0, 0, 32]])
        self.assertEqual({n for s, n, w in got if s == 15}, {"REQ_SCENE_PRESETHEADERS"})

    def test_radar_history_reads(self):
        # (instance, offset, items, status layout, expected (unit id, count) per read, split lines)
        cases = [
            (0, 300, 100, CURRENT, [(2144 + 346, 60), (2144 + 46, 40)], 0),
            (1, 0, 360, CURRENT, [(2550 + 46, 360)], 0),
            (0, 300, 100, OLDER, [(2128 + 346, 60), (2128 + 46, 40)], 0),
            (0, 359, 1, CURRENT, [(2144 + 405, 1)], 0),
            (0, 0, 800, CURRENT, [(2190, 360), (2190, 396), (2190 + 396, 44)], 1),
        ]
        for instance, offset, items, layout, expected, splits in cases:
            with self.subTest(instance=instance, offset=offset, items=items, layout=layout):
                reads = pm.history_reads(instance, offset, items, layout)
                self.assertEqual([(int(t.split("offset:")[1].split(",")[0]), n) for t, a, n in reads], expected)
                self.assertEqual([a for t, a, n in reads], [0x2000 + 4 * (u - 2000) for u, n in expected])
                self.assertEqual(sum("(split)" in t for t, a, n in reads), splits)

    def test_command_line(self):
        cases = [
            (["convert", "Helm2Host", "0", "0", "2140"], 0, ["2127 3 status clamp"]),
            (["convert", "Host2Helm", "0", "1", "5000"], 0, ["fail"]),
            (["layouts", "4", "2"], 0, ["0 0"]),
            (["history", "0", "300", "100"], 0, ["RequestGaugeRadarHistoryData offset:2490, items:60 | 0x27a8 60",
                                                 "RequestGaugeRadarHistoryData offset:2190, items:40 | 0x22f8 40"]),
            (["table", "0", "5"], 2, None),
            (["history", "2", "0", "1"], 2, None),
        ]
        for args, status, lines in cases:
            with self.subTest(args=args):
                code, out, err = run_tool("plover_map.py", args)
                self.assertEqual(code, status, err)
                if lines is not None:
                    self.assertEqual(out, lines)
        code, out, err = run_tool("plover_map.py", ["table", "0", "0"])
        self.assertIn("Helm2Host 2140 2127 3 status clamp", out)
        self.assertIn("Host2Helm 2128 2144 4 status exact", out)


class Meters(unittest.TestCase):
    def test_values_holds_and_activity(self):
        store = meters.PloverMeterStore()
        # (kind, index, value arriving at 0 (t = 200), stored value, activity deadline)
        cases = [
            (meters.hmeters.ROUTER, 5, 45, 30, 3200),
            (meters.hmeters.LOUD_1, 3, -500, -500, 3200),
            (meters.hmeters.LOUD_2, 3, -700, -700, 0),
            (meters.hmeters.PROC_1, 20, 9, 9, 3200),
        ]
        for kind, index, value, stored, deadline in cases:
            with self.subTest(kind=kind, index=index, value=value):
                store.set(kind, index, value, 200)
                m = store.meter(kind, index)
                self.assertEqual((m.value, m.flag_time), (stored, deadline))

    def test_blocks(self):
        # (first id, values, what the block passes); the valid flag is the block's last meter word.
        router = [0] * 44
        router[1], router[43] = 45, 1
        older_router = [1] * 28
        loud = [-300] * 45
        loud[44] = 0
        cases = [
            ("router", 2100, router, [(2, k, router[k]) for k in range(1, 44)]),
            ("router valid 0", 2100, router[:43] + [0], "valid 0"),
            ("loudness valid 0", 2144, loud, "valid 0"),
            ("older router block as level words", 2100, older_router, "short 2100..2127"),
            ("not from the module's first word", 2101, router[1:], "short 2101..2143"),
            ("processing past its 52 meter words", 2956, [1] * 53, "unhandled 2956..3008"),
            ("status module", 2023, [1] * 51, [(0, k, 1) for k in range(1, 51)]),
        ]
        for label, first, values, expected in cases:
            with self.subTest(label):
                self.assertEqual(meters.PloverMeterStore().block(first, values, 200), expected)
        store = meters.PloverMeterStore()
        store.block(2023, [1] * 51, 200)
        self.assertEqual((store.served_count(0, 3), store.meter(0, 3).count), (0, 1))

    def test_command_line(self):
        script = "reset\nblock 2100 0 %s\nshow 2 1\nset 5 3 -500 200\nstep 3199\nshow 5 3\n" % " ".join(
            ["0", "45"] + ["0"] * 41 + ["1"])
        code, out, err = run_tool("plover_meters.py", ["run"], script)
        self.assertEqual(code, 0, err)
        self.assertEqual(out, ["2 1 value=30 hold=30 release=0 hold_time=3000 flag_time=3000 count=1",
                               "5 3 value=-535 hold=-500 release=240 hold_time=3200 flag_time=3200 count=2"])


def address(pid, layout=CURRENT):
    unit = pm.MAP.convert(pm.HELM2HOST, pid, 0, layout)
    return pm.MAP.unit_address(unit.id, 0, layout, unit.space)


class PloverUnit(unittest.TestCase):
    """One Plover unit in this process; each test leaves it as it found it."""

    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "0", address="127.0.0.70",
                          inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        for line in ("plover-fault-clear", "plover-put 0 4", "plover-put 2000 3", "reply-clear"):
            self.sim.control(line)

    def test_version_words_and_layouts(self):
        with signed_on(self.sim) as s:
            for cv, sv, layout in ((4, 3, CURRENT), (3, 3, CURRENT), (4, 2, OLDER), (5, 3, CURRENT)):
                with self.subTest(control=cv, status=sv):
                    self.sim.control("plover-put 0 %d" % cv)
                    self.sim.control("plover-put 2000 %d" % sv)
                    self.assertEqual(self.sim.control("plover-layout"), "OK control=0 status=%d" % layout)
                    got = [ask(s, [2, 4, a, 1])[3] for a in (0x1000, 0x2010, 0x2030, 0x2000)]
                    self.assertEqual(got, [cv, 0x010203, 0, sv])
                    m = pm.STATUS_LAYOUTS[layout][4]
                    first = ask(s, [2, 4, 0x2000 + 4 * (m.first - 2000), 1])[3]
                    self.assertEqual(first, 0)       # loudness word 0, wherever the layout puts it

    def test_engine_words(self):
        with signed_on(self.sim) as s:
            # (engine base, algorithm): algorithm word at +25, six fader words -1, the name from +1.
            for base, algo in zip(plover.ENGINE_BASES, (4, 7, 5, 5)):
                reply = ask(s, [2, 4, 0x1000 + 4 * base, 32])[3:]
                self.assertEqual(reply[25:32], [algo] + [0xFFFFFFFF] * 6)
                self.assertTrue(wire.words_to_text(reply[1:9]).startswith("Engine "))

    def test_loudness_block_and_history(self):
        with signed_on(self.sim) as s:
            for layout in (CURRENT, OLDER):
                with self.subTest(layout=layout):
                    self.sim.control("plover-put 2000 %d" % (2 if layout == OLDER else 3))
                    base = pm.STATUS_LAYOUTS[layout][5].first
                    block = ask(s, [2, 4, 0x2000 + 4 * (base - 2000), 45])[3:]
                    p = plover.START_POSITION
                    self.assertEqual(block[22], p)
                    self.assertEqual(block[23:33], [heron.to_word(heron.history_value(1, p - k)) for k in range(10)])
                    self.assertEqual((block[33], block[44]), (1, 1))
                    for _, a, n in pm.history_reads(1, 300, 100, layout):
                        reply = ask(s, [2, 4, a, n])
                        self.assertEqual(len(reply), n + 3)
                    tail = ask(s, [2, 4, 0x2000 + 4 * (base - 2000 + 405), 1])[3]
                    self.assertEqual(tail, heron.to_word(heron.history_value(1, 0)))

    def test_banks(self):
        with signed_on(self.sim) as s:
            for ptype, area0, area1 in ((0, 3, 1), (1, 1, 1), (2, 1, 1), (3, 1, 1)):
                for pid, count in ((0, area0), (1, area1)):
                    for number in range(count + 1):
                        with self.subTest(type=ptype, id=pid, bank=number):
                            self.assertEqual(ask(s, [17, 5, ptype, pid, number])[6], 1 if number < count else 0)
            engine2 = ask(s, [2, 4, 0x1000 + 4 * 456, 138])[3:]
            s.sendall(wire.hvmsg_frame(6, [19, 7, 2, 1, 0, 0, 1]))
            self.assertEqual(recv_words(s)[1][-1], 0)               # recall of a used preset
            self.assertEqual(recv_words(s)[1][:3], [2, 141, 0x1000 + 4 * 456])   # E2's words pushed
            s.sendall(wire.hvmsg_frame(6, [19, 7, 2, 1, 0, 1, 1]))
            self.assertEqual(recv_words(s)[1][-1], 1)               # an empty one fails
            s.sendall(wire.hvmsg_frame(6, [1, 141, 0x1000 + 4 * 456] + engine2))

    def test_pushes_and_refusals(self):
        with signed_on(self.sim) as s:
            self.sim.control("plover-put 2000 2")
            # The older unit has no word for program 2140: a push of it is refused, 2127 is its own.
            with self.assertRaisesRegex(AssertionError, "ERR"):
                self.sim.control("plover-set 2140 1")
            self.assertEqual(self.sim.control("plover-set 2150 -3"), "OK 0x%x" % address(2150, OLDER))
            self.assertEqual(recv_words(s)[1], [2, 4, address(2150, OLDER), 0xFFFFFFFD])
            self.sim.control("plover-put 2150 %d" % plover.plover_values()[2150])
            with self.assertRaisesRegex(AssertionError, "ERR"):
                self.sim.control("heron-get 0")                    # another family's commands

    def test_faults(self):
        ctl10 = 0x1000 + 4 * 611
        cases = [
            ("control:10 mute", [2, 4, ctl10, 201], []),
            ("read truncate 2", [2, 4, ctl10, 5], [[2, 5, ctl10, 611, 612]]),
            ("control:10 badlen -1", [2, 4, ctl10, 1], [[2, 3, ctl10, 611]]),
            ("bank-info:0 bank +1", [17, 5, 0, 0, 0], [[17, 39, 0, 0, 1]]),
            ("bank-info nozero", [17, 5, 0, 0, 0], [[17, 39, 0, 0, 0, 32, 1] + [heron.NO_ZERO_WORD] * 8]),
            ("header nozero", [18, 7, 0, 0, 0, 0, 1], [[18, 32, 0, 0, 0, 0, 1] + [heron.NO_ZERO_WORD] * 24]),
        ]
        with signed_on(self.sim) as s:
            for fault, request, replies in cases:
                with self.subTest(fault):
                    self.sim.control("plover-fault " + fault)
                    s.sendall(wire.hvmsg_frame(6, request))
                    for expected in replies:
                        got = wire.bytes_to_words(recv_frame(s)[1])
                        self.assertEqual(got[:len(expected)], expected)
                    self.sim.control("plover-fault-clear")
                    self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 4])
        self.sim.control("plover-fault control:7 drop")
        with signed_on(self.sim) as s:
            s.sendall(wire.hvmsg_frame(6, [2, 4, 0x1000 + 4 * 318, 138]))
            with self.assertRaises((ConnectionError, OSError)):
                while True:
                    recv_frame(s)


class PloverMeterStream(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          "--invalid", "3", address="127.0.0.71", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def burst(self, u, layout):
        start = 0x2000 + 4 * (pm.STATUS_LAYOUTS[layout][1].first - 2000)
        first = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1:]
        rest = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[:-1]
        return [wire.bytes_to_words(d[4:]) for d, _ in first + rest]

    def test_blocks_with_valid_flags_last(self):
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            for sv, layout in ((3, CURRENT), (2, OLDER)):
                with self.subTest(layout=layout):
                    self.sim.control("plover-put 2000 %d" % sv)
                    drain(u)
                    blocks = self.burst(u, layout)
                    modules = pm.STATUS_LAYOUTS[layout]
                    self.assertEqual([(b[2], b[1] - 3) for b in blocks],
                                     [(0x2000 + 4 * (modules[m].first - 2000), modules[m].count) for m in range(1, 8)])
                    flags = [b[-1] for b in blocks]
                    if layout == CURRENT:
                        self.assertEqual(flags, [1, 1, 0, 1, 1, 1, 1])    # --invalid 3
            self.sim.control("plover-put 2000 3")
            self.sim.control("plover-valid 3 1")
            self.sim.control("plover-put 2101 45")
            drain(u)
            router = self.burst(u, CURRENT)[2]
            model = meters.PloverMeterStore().block(2100, [w - (1 << 32) if w & 0x80000000 else w for w in router[3:]], 200)
            self.assertEqual(model[0], (2, 1, 45))
            self.sim.control("plover-valid 3 0")
            self.sim.control("plover-put 2101 -205")


class CommandLine(unittest.TestCase):
    def test_options(self):
        sim = UnitSim("--family", "plover", "--control-version", "5", "--status-version", "2", "--board", "1",
                      "--banks", "0:1:0", "--fault", "status:2 mute", "--keepalive-ms", "0", address="127.0.0.72")
        try:
            with signed_on(sim) as s:
                self.assertEqual([ask(s, [2, 4, a, 1])[3] for a in (0x1000, 0x2000, 0x2030)], [5, 2, 1])
                self.assertEqual([ask(s, [17, 5, 0, i, n])[6] for i, n in ((0, 0), (0, 1), (1, 0))], [1, 0, 0])
                s.sendall(wire.hvmsg_frame(6, [2, 4, 0x2000 + 4 * 74, 26]))
                self.assertEqual(ask(s, [2, 4, 0x1000, 1])[3], 5)
        finally:
            sim.close()

    def test_refused_options(self):
        assert_refused(self, "127.0.0.73", [
            ("banks of type 4", ["--family", "plover", "--banks", "4:1:1"]),
            ("invalid module 8", ["--family", "plover", "--invalid", "8"]),
            ("a fault of an unknown kind", ["--family", "plover", "--fault", "read explode"]),
        ])


if __name__ == "__main__":
    unittest.main()
