"""Self-tests of the Osprey unit (avocet_unit.py --family osprey) and of the models the program's
tests hold the Osprey link against: the numberings (osprey_map.py), the mirror rules
(unit_mirror.py's Osprey rows) and the meter store (osprey_meters.py)."""

import ftplib
import io
import os
import socket
import subprocess
import tempfile
import time
import unittest

import osprey_map as om
import osprey_meters as meters
import osprey_setup
import unit_mirror
import unit_update as uu
from netsim import heron, osprey, wire
from test_avocet_heron_update import archive, wait_connect, wait_rebooted
from test_avocet_unit import UnitSim, ask, assert_dropped, assert_refused, signed_on
from test_net_device import PYTHON, RUN_WAIT, WAIT, collect_until, drain, recv_words, udp_client

HERE = os.path.dirname(os.path.abspath(__file__))


def run_tool(script, args, stdin=None):
    done = subprocess.run([PYTHON, os.path.join(HERE, script)] + args, input=stdin, capture_output=True,
                          text=True, timeout=RUN_WAIT)
    return done.returncode, done.stdout.splitlines(), done.stderr


def address(pid, numbering=1):
    """The unit's address of a program id in one numbering."""
    if pid < 2000:
        return 0x1000 + 4 * om.convert(om.HELM2HOST, pid, numbering, numbering).id
    unit = om.convert(om.HELM2HOST, pid, numbering, numbering, space="status").id
    return 0x2000 + 4 * (unit - om.MAP.span(om.STATUS_LAYOUTS[numbering])[0])


def signed(words):
    return [w - (1 << 32) if w & 0x80000000 else w for w in words]


class Numberings(unittest.TestCase):
    def test_every_module_edge_both_ways(self):
        # (direction, numbering, id, converted, module, space, clamped)
        cases = [
            (om.HELM2HOST, 0, 0, 0, 0, "control", False), (om.HELM2HOST, 0, 492, 492, 9, "control", False),
            (om.HELM2HOST, 0, 493, 493, 10, "control", False), (om.HELM2HOST, 0, 597, 597, 10, "control", False),
            (om.HELM2HOST, 0, 598, 597, 10, "control", True), (om.HELM2HOST, 0, 661, 597, 10, "control", True),
            (om.HELM2HOST, 0, 2000, 598, 0, "status", False), (om.HELM2HOST, 0, 2063, 661, 1, "status", False),
            (om.HELM2HOST, 0, 2090, 688, 3, "status", False), (om.HELM2HOST, 0, 2117, 715, 3, "status", False),
            (om.HELM2HOST, 0, 2118, 715, 3, "status", True), (om.HELM2HOST, 0, 2133, 715, 3, "status", True),
            (om.HELM2HOST, 0, 2134, 716, 4, "status", False), (om.HELM2HOST, 0, 2946, 1528, 6, "status", False),
            (om.HELM2HOST, 0, 3027, 1609, 7, "status", False), (om.HELM2HOST, 0, 3144, 1726, 8, "status", False),
            (om.HOST2HELM, 0, 597, 597, 10, "control", False), (om.HOST2HELM, 0, 598, 2000, 0, "status", False),
            (om.HOST2HELM, 0, 715, 2117, 3, "status", False), (om.HOST2HELM, 0, 716, 2134, 4, "status", False),
            (om.HOST2HELM, 0, 1726, 3144, 8, "status", False),
            (om.HOST2HELM, 1, 661, 661, 10, "control", False), (om.HOST2HELM, 1, 2133, 2133, 3, "status", False),
        ]
        for direction, n, pid, got, module, space, clamped in cases:
            with self.subTest(direction=direction, numbering=n, id=pid):
                self.assertEqual(tuple(om.convert(direction, pid, n, n)), (got, module, space, clamped))
        for direction, n, pid in ((om.HELM2HOST, 1, 662), (om.HELM2HOST, 1, 1999), (om.HELM2HOST, 1, 3145),
                                  (om.HOST2HELM, 0, 1727), (om.HOST2HELM, 0, -1), (om.HOST2HELM, 1, 1999)):
            with self.subTest(direction=direction, numbering=n, id=pid):
                self.assertIsNone(om.convert(direction, pid, n, n))
        # A range over two modules fails; one module converts end by end.
        self.assertIsNone(om.convert_range(om.HOST2HELM, 90, 100, 1, 1))
        self.assertEqual(om.convert_range(om.HOST2HELM, 1528, 1568, 0, 0), (2946, 2986, 6, "status"))

    def test_walk_table_for_the_program_test(self):
        # The form the C++ walk reads: one line per id of each space's range and one either side.
        status, lines, err = run_tool("osprey_map.py", ["table", "0", "1", "--by-space"])
        self.assertEqual(status, 0, err)
        self.assertIn("Helm2Host 661 597 10 control clamp", lines)
        self.assertIn("Helm2Host 2133 2133 3 status exact", lines)
        self.assertIn("Host2Helm 598 fail", lines)
        self.assertIn("Helm2Host 1999 fail", lines)
        # (662 + 2) + (1145 + 2) ids of the program's ranges, (598 + 2) + (1145 + 2) of a 0/1 unit's.
        self.assertEqual(len(lines), 664 + 1147 + 600 + 1147)

    def test_versions_windows_and_command_line(self):
        for control, status, verdict in ((2, 2, "current"), (1, 2, "older"), (1, 1, "older"), (3, 2, "conflict"),
                                         (2, 3, "conflict"), (0, 3, None), (2, -1, None)):
            with self.subTest(control=control, status=status):
                self.assertEqual(om.version_check(control, status), verdict)
        for addr, space in ((0x1000, "control"), (0x1000 + 2644, "control"), (0x1000 + 2648, None),
                            (0x2000 + 4576, "status"), (0x2000 + 4580, None), (0xFFC, None)):
            self.assertEqual(om.in_window(addr), space, hex(addr))
        for args, lines in ((["layouts", "1", "1"], ["0 0"]), (["layouts", "2", "3"], ["1 1"]),
                            (["versions", "3", "2"], ["conflict"]), (["convert", "Helm2Host", "0", "0", "600"],
                                                                     ["597 10 control clamp"])):
            with self.subTest(args=args):
                self.assertEqual(run_tool("osprey_map.py", args)[:2], (0, lines))
        self.assertEqual(run_tool("osprey_map.py", ["table", "2", "0"])[0], 2)

    def test_start_up_requests(self):
        got = om.MAP.start_up_requests(0, 0, {0: (1, 1), 1: (1, 0), 2: (2, 1)})
        self.assertEqual([w for s, n, w in got if s == 0],
                         [[2, 4, 0x1000, 1], [2, 4, 0x2010, 1], [2, 4, 0x2030, 1], [2, 4, 0x2000, 1]])
        reads = [(s, w[2], w[3]) for s, n, w in got if 2 <= s <= 7]
        self.assertEqual(reads, [
            (2, 0x1000 + 4 * 11, 27), (2, 0x1000 + 4 * 38, 20), (2, 0x1000 + 4 * 476, 17), (2, 0x1000 + 4 * 493, 105),
            (3, 0x1000 + 4 * 58, 37), (4, 0x1000 + 4 * 95, 77), (5, 0x1000 + 4 * 298, 89), (6, 0x1000 + 4 * 387, 89),
            (7, 0x2000, 23), (7, 0x2000 + 4 * 23, 41), (7, 0x2000 + 4 * 64, 26), (7, 0x2000 + 4 * 1012, 117)])
        self.assertEqual([(s, w) for s, n, w in got if s >= 8], [
            (8, [17, 5, 0, 0, 0]), (8, [17, 5, 0, 0, 1]), (8, [17, 5, 0, 1, 0]), (8, [17, 5, 0, 1, 1]),
            (9, [17, 5, 1, 0, 0]), (9, [17, 5, 1, 0, 1]), (9, [17, 5, 1, 1, 0]),
            (10, [17, 5, 2, 0, 0]), (10, [17, 5, 2, 0, 1]), (10, [17, 5, 2, 0, 2]), (10, [17, 5, 2, 1, 0]),
            (10, [17, 5, 2, 1, 1]),
            (11, [18, 7, 0, 0, 0, 0, 32]), (11, [18, 7, 0, 1, 0, 0, 32]), (12, [18, 7, 1, 0, 0, 0, 32]),
            (13, [18, 7, 2, 0, 0, 0, 32]), (13, [18, 7, 2, 1, 0, 0, 32])])
        self.assertEqual(om.STAGE_NAMES[7], "REQ_SYSTEM_STATUS")
        self.assertEqual((len(om.STAGE_NAMES), om.STAGE_NAMES[-1]), (16, "REQ_DONE"))


class Mirror(unittest.TestCase):
    def test_get_set_and_marks(self):
        engine1 = "WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramID: %d"
        gets = [
            ((0, 1, 57), "served"), ((0, 1, 58), "0"), ((0, 1, 476), "served"), ((0, 1, 2089), "served"),
            ((0, 1, 2090), "0"), ((0, 1, 3028), "served"), ((0, 0, 10), "0"), ((1, 1, 60), "0"),
            ((1, 0, 95), "0 WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_SCENE, "
                         "Device::SCENEGROUP_GENERAL, paramID: 95"),
            ((2, 7, 171), "served"), ((3, 9, 400), "0 " + engine1 % 400), ((4, 1, 400), "served"), ((5, 0, 1), "0"),
        ]
        for args, text in gets:
            with self.subTest(get=args):
                self.assertEqual(unit_mirror.get_text("osprey", *args), text)
        sets = [
            ((1, 0, 60), "store mark=2:0:2"),                   # scene 60: bit 2 of the scene map
            ((1, 0, 90), "store mark=2:0:90"),                  # scene 90: bit 90
            ((4, 1, 400), "compare mark=6:9:13"),               # engine 2's general word 13
            ((4, 1, 430), "compare mark=8:1:430"),              # in the engine's algorithm group
            ((4, 0, 412), "store mark=8:0:412"),                # the algorithm word, stored as it comes
            ((3, 9, 323), "store mark=5:9:323"),
            ((3, 5, 300), "none nomark WARNING: OspreySyncTask::SetParamValue(): Device::PRESET_ENGINE_1/2, "
                          "in default. paramGroup: 5 , paramID: 300"),
            ((0, 1, 0), "store mark=1:1:0 layout"), ((0, 1, 26), "compare mark=1:1:26 meter (0, 2)"),
            ((0, 1, 2030), "compare mark=1:1:2030 meter (0, 7)"), ((0, 1, 2100), "none mark=1:1:2100"),
            ((0, 0, 5), "none nomark WARNING: OspreySyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: 5"),
            ((1, 2, 60), "none nomark"), ((2, 0, 121), "store mark=3:0:26"), ((2, 0, 122), "store mark=3:0:122"),
            ((2, 4, 122), "store nomark"), ((0, 3, 1), "none nomark dependents"),
        ]
        for args, text in sets:
            with self.subTest(set=args):
                self.assertEqual(unit_mirror.set_text("osprey", *args), text)
        self.assertEqual([unit_mirror.dirty_slot("osprey", 3, g) for g in (0, 1, 2, 9)], [7, 7, None, 5])
        status, lines, err = run_tool("unit_mirror.py", ["table", "osprey", "1", "0"])
        self.assertEqual((status, len(lines), lines[84]), (0, 3146, "84 | served | store mark=2:0:26"), err)


class Meters(unittest.TestCase):
    def run_script(self, text):
        status, lines, err = run_tool("osprey_meters.py", ["run"], text)
        self.assertEqual(status, 0, err)
        return lines

    def test_release_truncates_towards_zero(self):
        lines = self.run_script("set 2 5 -100 200\n" + "".join("step %d\nvalue 2 5\n" % t for t in (200, 201, 241, 281))
                                + "show 2 5\n")
        self.assertEqual(lines[:4], ["2 5 -100", "2 5 -110", "2 5 -120", "2 5 -131"])
        self.assertEqual(lines[4], "2 5 value=-131 hold=-100 release=320 hold_time=3200 flag_time=0 count=5")

    def test_values_peaks_and_store_types(self):
        store = meters.OspreyMeterStore()
        store.set(2, 6, 45, 200)
        store.set(3, 4, -50, 200)
        store.set(3, 20, 1, 200)
        store.set(2, 43, 9, 200)                       # past the router's levels: not taken
        self.assertEqual([store.value(2, 6), store.value(2, 50), store.value(3, 45), store.value(2, 43)],
                         [30, 30, -50, 0])
        self.assertEqual(store.served_count(2, 6), 2)  # raised value and raised peak
        store.step(3200)
        self.assertEqual(store.value(3, 20), 1)
        store.step(3201)
        self.assertEqual(store.value(3, 20), 0)        # the indicator 3000 ms after its last non-zero value
        self.assertEqual((store.value(2, 6), store.value(2, 50)), (24, 27))   # each pass one fall: 30, 27, 24
        store.levels = (0, 1)
        store.set(0, 70, 0, 200)                       # any type-0 call refreshes the levels
        self.assertEqual([store.value(t, 0) for t in (9, 10, 8)], [0, 2000, 0])
        self.assertEqual(store.value(8, 3), 2000)      # entry 43
        store.reset_peaks()
        self.assertEqual((store.value(10, 0), store.served_count(10, 0)), (0, 2))
        self.assertEqual((store.served_count(0, 5), store.served_count(6, 16), store.value(6, 32)), (0, 0, 0))

    def test_peak_hold_then_fall(self):
        store = meters.OspreyMeterStore()
        store.set(2, 1, -100, 200)                     # held until 3200
        store.set(2, 1, -300, 200)
        for now in range(220, 3201, 20):
            store.step(now)
        self.assertEqual(store.value(2, 45), -100)
        store.step(3220)
        self.assertEqual(store.value(2, 45), meters.decay(-100))
        m = store.meter(2, 1)
        m.value, m.hold, m.hold_time = -620, -595, 0   # a value below the floor stands still
        store.step(3240)                               # decayed below the value: takes it, held 3 s more
        self.assertEqual((m.value, m.hold, m.hold_time), (-620, -620, 3000))

    def test_meter_messages(self):
        router = [0] + [-100] * 42 + [1]
        engine = [0] + [-90] * 16 + [1] * 23 + [1]
        unit = [0, 0, 3] + [1] * 37 + [1]
        cases = [
            ("router", 1, 2090, router, 43), ("router short", 1, 2090, router[:40], "short 2090..2129"),
            ("router not from its first word", 1, 2091, router[1:], "short 2091..2133"),
            ("engine 2", 1, 2987, engine, 40), ("engine 1 valid 0", 1, 2946, engine[:40] + [0], "valid 0"),
            ("unit status", 1, 2023, unit, 40), ("status words", 1, 2064, [1] * 26, "unhandled 2064..2089"),
            ("router of numbering 0", 0, 2090, [0] + [-100] * 26 + [1], 27),
        ]
        for label, numbering, first, values, expected in cases:
            with self.subTest(label):
                store = meters.OspreyMeterStore()
                store.numbering = numbering
                got = store.block(first, values, 200)
                self.assertEqual(got if isinstance(got, str) else len(got), expected)
        store = meters.OspreyMeterStore()
        store.block(2946, engine[:40] + [7], 200)
        self.assertEqual((store.value(3, 1), store.value(3, 40)), (-1000, 7))   # no meter, valid word kept
        store.block(2023, unit, 200)
        self.assertEqual(store.value(0, 2), 3)          # unit status stored as a read reply stores it


class OspreyUnit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "osprey", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          "--invalid", "6", address="127.0.0.171", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        for line in ("osprey-fault-clear", "osprey-put 0 2", "osprey-put 2000 2", "osprey-put 2046 0"):
            self.sim.control(line)

    def test_start_up_words_inside_their_ranges(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 2])
            self.assertEqual([ask(s, [2, 4, address(pid), 1])[3] for pid in (2000, 2004, 2012, 2046)],
                             [2, osprey.SW_VERSION, 0, 0])
            self.assertEqual(ask(s, [2, 4, address(477), 1])[3], 0x7F0000AB)   # the unit's own address
            for base in om.ENGINE_BASES:
                words = signed(ask(s, [2, 4, address(base), 89])[3:])
                self.assertEqual(words[25:32], [osprey.SPINEL] + [-1] * 6)
                # Offsets 1..24 hold the preset's name and comment as text (a recall writes them).
                self.assertTrue(all(0 <= w <= 255 for i, w in enumerate(words[:34]) if not 1 <= i <= 31))
                spinel = dict(zip(range(34, 89), words[34:]))
                for offset, lo, hi in ((35, 0, 720), (39, -120, 0), (67, -50, 0), (68, 1, 4), (70, 24, 104),
                                       (72, 0, 1000), (73, 1, 4), (78, -180, 180)):
                    self.assertTrue(lo <= spinel[offset] <= hi, (base, offset))
            self.assertEqual(ask(s, [2, 4, address(600), 2])[3:], [0, 0])   # texts and labels: 0
            self.assertEqual(signed(ask(s, [2, 4, address(2025), 6])[3:]), [3, 1, 1, 1, 0, 0])
            self.assertEqual([ask(s, [2, 4, address(p), 1])[3] for p in (52, 53, 2067)], [1, 9, 3])

    def test_numbering_0_unit_and_pushes(self):
        self.sim.control("osprey-put 0 1")
        self.sim.control("osprey-put 2000 1")
        with signed_on(self.sim) as s:
            self.assertEqual(self.sim.control("osprey-layout"), "OK control=0 status=0")
            self.assertEqual(ask(s, [2, 4, 0x2000, 1])[3], 1)
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 493, 105])[1], 108)
            self.assertEqual(ask(s, [2, 4, 0x2000 + 4 * (1610 - 598), 1])[3], 0)    # status id 3028
            self.assertEqual(self.sim.control("osprey-set 3028 5"), "OK 0x%x" % (0x2000 + 4 * 1012))
            self.assertEqual(recv_words(s)[1], [2, 4, 0x2000 + 4 * 1012, 5])
            with self.assertRaisesRegex(AssertionError, "ERR"):
                self.sim.control("osprey-set 598 1")               # past module 10 of numbering 0
            self.sim.control("osprey-put 3028 0")
        self.sim.control("osprey-put 0 2")
        self.sim.control("osprey-put 2000 2")
        with signed_on(self.sim) as s:
            self.assertEqual(self.sim.control("osprey-set 2046 1"), "OK 0x%x" % address(2046))
            self.assertEqual(recv_words(s)[1], [2, 4, address(2046), 1])
            s.sendall(wire.hvmsg_frame(6, [1, 5, address(3028), 7, 8]))
            self.assertEqual(ask(s, [2, 4, address(3028), 2])[3:], [7, 8])
            self.assertEqual([self.sim.control("osprey-get %d" % p) for p in (3028, 3029)], ["OK 7", "OK 8"])
            self.sim.control("osprey-put 3028 0 0")

    def test_banks_commands_and_their_faults(self):
        with signed_on(self.sim) as s:
            for ptype, algorithm in ((0, 0), (1, 0), (2, osprey.SPINEL)):
                self.assertEqual([ask(s, [17, 5, ptype, pid, n])[6] for pid in (0, 1) for n in (0, 1)], [1, 0, 1, 0])
                reply = ask(s, [18, 7, ptype, 1, 0, 0, 1])
                # The attribute word: the preset's algorithm (processing presets run Spinel).
                self.assertEqual((reply[:7], reply[31]), ([18, 32, ptype, 1, 0, 0, 1], algorithm))
            self.assertEqual(ask(s, [17, 5, 3, 0, 0])[6], 0)
            self.assertEqual(ask(s, [19, 7, 2, 0, 0, 0, 1])[-1], 0)              # E2 recall of a used preset
            pushed = recv_words(s)[1]                                             # its engine block pushed
            self.assertEqual((pushed[:3], pushed[3 + 25]), ([2, 92, address(387)], osprey.SPINEL))
            self.sim.control("osprey-fault recall:0 refuse 4")
            self.assertEqual(ask(s, [19, 7, 0, 1, 0, 0, 0])[-1], 4)
            self.sim.control("osprey-fault bank refuse 2")
            self.assertEqual(ask(s, [27, 6, 2, 1, 0, 3]), [27, 7, 2, 1, 0, 3, 2])
            self.assertEqual(ask(s, [18, 7, 2, 1, 0, 0, 1])[6], 1)               # not carried out
            self.sim.control("osprey-fault bank:1 mute times=1")
            s.sendall(wire.hvmsg_frame(6, [27, 6, 1, 1, 0, 3]))
            self.assertEqual(ask(s, [27, 6, 0, 1, 0, 1])[:6], [27, 7, 0, 1, 0, 1])   # the next one answered
            self.sim.control("osprey-fault bank-info:1 bank +1")
            self.assertEqual(ask(s, [17, 5, 1, 0, 0])[2:5], [1, 0, 1])           # a reply for another step

    def test_meter_modules_with_valid_words(self):
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            start = address(2023)
            first = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1:]
            rest = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[:-1]
            blocks = [wire.bytes_to_words(d[4:]) for d, _ in first + rest]
            self.assertEqual([(b[2], b[1] - 3) for b in blocks],
                             [(address(2023), 41), (address(2090), 44), (address(2946), 41), (address(2987), 41)])
            self.assertEqual([b[-1] for b in blocks], [1, 1, 0, 1])               # --invalid 6
            store = meters.OspreyMeterStore()
            self.assertEqual(len(store.block(2090, signed(blocks[1][3:]), 200)), 43)
            self.assertEqual(store.value(2, 1), -205)
            drain(u)

    def test_unit_side_changes(self):
        with signed_on(self.sim) as s:
            self.sim.control("osprey-valid 3 0")
            self.assertEqual(ask(s, [2, 4, address(2133), 1])[3], 0)
            self.sim.control("osprey-valid 3 1")
            self.sim.control("osprey-banks 0 2 1")
            self.assertEqual([ask(s, [17, 5, 0, 0, n])[6] for n in (0, 1, 2)], [1, 1, 0])
            self.sim.control("osprey-banks 0 1 1")
            self.sim.control("osprey-fault header:0 preset +40")
            s.sendall(wire.hvmsg_frame(6, [18, 7, 0, 0, 0, 3, 1]))
            self.assertEqual(recv_words(s)[1][5], 43)
            self.assertEqual(self.sim.control("osprey-swap sw=7 status=1"), "OK dropped=1")
            assert_dropped(self, s)
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, address(2004, 0), 1])[3], 7)
            # The router module of numbering 0 ends at 715 (program id 2117): its valid word moved there.
            self.assertEqual(ask(s, [2, 4, 0x2000 + 4 * (715 - 598), 1])[3], 1)
            self.sim.control("osprey-put 2004 %d" % osprey.SW_VERSION)
            self.sim.control("osprey-put 2117 %d" % (-200 - 5 * 27))

    def test_faults_on_reads(self):
        with signed_on(self.sim) as s:
            self.sim.control("osprey-fault control:3 mute times=1")
            s.sendall(wire.hvmsg_frame(6, [2, 4, address(58), 37]))
            self.assertEqual(ask(s, [2, 4, address(95), 77])[2], address(95))     # the scene read withheld
            self.sim.control("osprey-fault control:3 address +4")
            self.assertEqual(ask(s, [2, 4, address(58), 37])[2], address(59))     # spans modules 3 and 4
            self.sim.control("osprey-fault status:2 truncate 5")
            self.assertEqual(ask(s, [2, 4, address(2064), 26])[1], 8)
            self.sim.control("osprey-fault control:7 drop")
            s.sendall(wire.hvmsg_frame(6, [2, 4, address(298), 89]))
            assert_dropped(self, s)
            for line in ("ibis-get 0", "osprey-rate 96", "osprey-set 662 1", "osprey-fault bank-info refuse"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)


def write(s, pid, values):
    s.sendall(wire.hvmsg_frame(6, [1, len(values) + 3, address(pid)] + list(values)))


def engine_block(u, engine):
    """The words of the next meter block of engine 1 or 2's module (index 0..40), after those already
    on their way."""
    drain(u)
    start = address(2946 if engine == 1 else 2987)
    data = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1][0]
    return signed(wire.bytes_to_words(data[4:])[3:])


class OspreyEngines(unittest.TestCase):
    """The remote words, the library and the Spinel engines' meters, as the engine pages, the monitor
    and the library use them."""

    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "osprey", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          address="127.0.0.174", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        for line in ("osprey-fault-clear", "osprey-status activity=0 scene=0 processing=0 gpi=0 sdi=0",
                     "osprey-put 340 2", "osprey-put 429 2", "osprey-put 432 0", "osprey-level free"):
            self.sim.control(line)

    def test_remote_words_set_while_it_runs(self):
        with signed_on(self.sim) as s:
            self.assertEqual(self.sim.control("osprey-status activity=40 scene=3 processing=24 gpi=on sdi=11"),
                             "OK 2032=40 2042=3 2043=24 2046=1 2080=11")
            self.assertEqual([recv_words(s)[1] for _ in range(5)],
                             [[2, 4, address(pid), v] for pid, v in ((2032, 40), (2042, 3), (2043, 24), (2046, 1),
                                                                     (2080, 11))])
            self.assertEqual(ask(s, [2, 4, address(2042), 5])[3:], [3, 24, 0, 0, 1])
            for line in ("osprey-status lock=2 power=7x", "osprey-status 2090=1", "osprey-status scene"):
                with self.subTest(line), self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(line)
        # (command, E1's flags, E2's flags) on the SDI board: 2080 first, then 2043 on top.
        self.sim.control("osprey-remote sdi 0")
        cases = [("osprey-remote 0", "none", "none"), ("osprey-remote 14", "format-off", "none"),
                 ("osprey-remote 24", "none", "format-off,upmix"), ("osprey-remote 16", "format-off", "format-off"),
                 ("osprey-remote 20", "none", "none"), ("osprey-remote 0", "none", "none"),
                 ("osprey-remote sdi 8", "none", "format-off,loudness-off"),
                 ("osprey-remote sdi 12", "format-off,upmix", "format-off,upmix"),
                 ("osprey-remote sdi 13", "none", "none")]
        for line, e1, e2 in cases:
            with self.subTest(line):
                self.assertEqual(self.sim.control(line), "OK E1=%s E2=%s" % (e1, e2))
        # On the AES board 2080 takes nothing over; 2043 still does.
        self.assertEqual(osprey_setup.remote_flags(0, 12, 1, 1), set())
        self.assertEqual(osprey_setup.remote_flags(25, 12, 1, 1), {"format-off", "upmix"})

    def test_library_commands_report_themselves(self):
        with signed_on(self.sim) as s:
            write(s, 298 + 1, wire.text_to_words("Up Wide", 8))
            self.sim.wait_log("EV", "hvmsg", 'text E1 name = "Up Wide"')
            # A store of E1 into user preset 13 (U2-6): answered, then its header with the engine's
            # algorithm in the attribute word.
            self.assertEqual(ask(s, [20, 7, 2, 1, 0, 13, 0]), [20, 8, 2, 1, 0, 13, 0, 0])
            header = recv_words(s)[1]
            self.assertEqual((header[:7], wire.words_to_text(header[7:15]), header[31]),
                             ([18, 32, 2, 1, 0, 13, 1], "Up Wide", osprey.SPINEL))
            self.assertEqual(self.sim.control("osprey-preset 2 1 0 13"),
                             'OK used name="Up Wide" comment="" algorithm=1')
            # Group 1 renamed: the bank's information follows.
            s.sendall(wire.hvmsg_frame(6, [22, 14, 2, 1, 0, 1] + wire.text_to_words("Wide", 8)))
            self.assertEqual(recv_words(s)[1][:7], [22, 7, 2, 1, 0, 1, 0])
            self.assertEqual(recv_words(s)[1][:3], [17, 39, 2])
            self.assertIn("groups=User A|Wide|User C", self.sim.control("osprey-bank 2 1 0"))
            # The recall the program's wait sees refused (result 1) and one left unanswered; neither
            # loads anything.
            self.sim.control("osprey-fault recall refuse")
            self.assertEqual(ask(s, [19, 7, 2, 1, 0, 13, 1]), [19, 8, 2, 1, 0, 13, 1, 1])
            self.sim.control("osprey-fault recall:2 mute times=1")
            s.sendall(wire.hvmsg_frame(6, [19, 7, 2, 1, 0, 13, 1]))
            self.assertEqual(ask(s, [2, 4, address(2042), 1]), [2, 4, address(2042), 0])   # nothing before it
            self.sim.wait_log("EV", "hvmsg", "unanswered recall 2 1 0 13 1")
            # Recalled into E2: the words stored from E1 arrive as engine 2's block.
            self.assertEqual(ask(s, [19, 7, 2, 1, 0, 13, 1])[-1], 0)
            pushed = recv_words(s)[1]
            self.assertEqual((pushed[2], wire.words_to_text(pushed[4:12])), (address(387), "Up Wide"))
            self.assertEqual(signed(pushed[3 + 35:3 + 36]), [720])                  # E1's Fader, not E2's 700
            s.sendall(wire.hvmsg_frame(6, [21, 6, 2, 1, 0, 13]))
            self.assertEqual(recv_words(s)[1][-1], 0)
            self.assertEqual(recv_words(s)[1][:7], [18, 32, 2, 1, 0, 13, 0])          # deleted: used 0

    def test_spinel_meters_move_and_follow_the_engine(self):
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            first, second = engine_block(u, 1), engine_block(u, 1)
            self.assertNotEqual(first[1:15], second[1:15])                  # levels move burst by burst
            self.assertTrue(all(-400 <= v <= 0 for v in second[1:15] + second[17:23]))
            self.assertEqual((second[27:30], second[40]), ([1, 0, 1], 1))    # Format Conv. "Osprey": up-mixing
            # E2 down-mixing on its auxiliary input, then "Bypass Format E2" by GPI: no lamp.
            self.sim.control("osprey-put 429 1")
            self.sim.control("osprey-put 432 2")
            self.assertEqual(engine_block(u, 2)[27:30], [0, 1, 2])
            self.sim.control("osprey-remote 15")
            self.assertEqual(engine_block(u, 2)[27:30], [0, 0, 2])
            self.sim.control("osprey-remote 25")                            # "Osprey E1 & E2"
            self.assertEqual(engine_block(u, 2)[27:30], [1, 0, 2])
            # A level held where a test puts it, the others moving on; an engine with no algorithm
            # stands still.
            self.assertEqual(self.sim.control("osprey-level E1 output 3 -55"), "OK %d" % (2946 + 11))
            self.assertEqual([engine_block(u, 1)[11] for _ in range(2)], [-55, -55])
            self.sim.control("osprey-algorithm 1 none")
            still = engine_block(u, 1)
            self.assertEqual(engine_block(u, 1)[1:15], still[1:15])
            self.sim.control("osprey-algorithm 1 spinel")
            drain(u)


class OspreyMovingLevels(unittest.TestCase):
    def test_router_levels_move_with_the_option_and_a_held_one_stays(self):
        """--moving-levels (the demo's Osprey): router meters 1..42 move burst by burst; without it
        they stand at their start levels; osprey-level holds one either way."""
        for moving, host in ((True, "127.0.0.124"), (False, "127.0.0.125")):
            with self.subTest(moving=moving):
                sim = UnitSim("--family", "osprey", "--keepalive-ms", "0", "--meter-ms", "30", "--meter-port", "0",
                              *(["--moving-levels"] if moving else []), address=host, inprocess=True)
                try:
                    sim.control("osprey-level input 2 -77")
                    with udp_client() as u:
                        u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (sim.addr(), sim.port("hvmeter")))
                        start = address(2090)
                        blocks = []
                        for _ in range(8):
                            drain(u)
                            data = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1][0]
                            blocks.append(signed(wire.bytes_to_words(data[4:])[3:]))
                        drain(u)
                finally:
                    sim.close()
                self.assertEqual({b[2] for b in blocks}, {-77})
                levels = {tuple(b[3:43]) for b in blocks}
                if moving:
                    self.assertGreater(len(levels), 4)
                    self.assertTrue(all(-400 <= v <= -50 for b in blocks for v in b[3:43]))
                else:
                    self.assertEqual(levels, {tuple(-200 - 5 * i for i in range(3, 43))})


class OspreyFrame(unittest.TestCase):
    """The board and software words, status words, meters and the I/O, remote, network and label
    words the Frame tab's pages show and write."""

    def setUp(self):
        self.sim = UnitSim("--family", "osprey", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                           address="127.0.0.175", inprocess=True)

    def tearDown(self):
        self.sim.close()

    def named(self):
        """The unit's named write lines (connections and plain `heron-write` lines left out)."""
        return [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg")
                if r[4] in ("io", "gpi", "gpo", "sdi", "net", "text", "status", "route")]

    def test_board_and_software_changed_while_it_runs(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, address(41), 17])[3:],
                             [0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 2, 0])      # SDI rows 41..57
            self.assertEqual(self.sim.control("osprey-config board=aes sw=0x010800"), "OK 2004=67584 2012=1")
            got = [recv_words(s)[1] for _ in range(4)]
            self.assertEqual([g[:3] for g in got], [[2, 4, address(2004)], [2, 4, address(2012)],
                                                    [2, 20, address(41)], [2, 19, address(2065)]])
            self.assertEqual(got[2][3:], [0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])  # AES 41..57 (42: SDI's)
            self.assertEqual(got[3][3:7], [4, 3, 48000, 2])                           # source, rates, lock
            self.assertEqual(ask(s, [2, 4, address(2004), 9])[3:],
                             [0x010800, 3999, osprey.SW_VERSION, osprey.SW_VERSION, 3999, 3999, 1, 0, 1])   # 2010 healthy
            write(s, 44, [0])
            write(s, 50, [4])
            ask(s, [2, 4, address(50), 1])
            self.assertEqual(self.named()[-2:], ["io clock-fallback = 0", "io dither 1/2 = 4"])
            self.sim.control("osprey-config board=sdi sw=0x010600")
            self.assertEqual([recv_words(s)[1][3] for _ in range(2)], [0x010600, 0])
        # Between two connections: the AES board's rows (dither 5/6, 7/8 off, not SDID and line).
        self.assertEqual(self.sim.control("osprey-board aes"), "OK dropped=0")
        with signed_on(self.sim) as s:
            self.assertEqual([ask(s, [2, 4, address(p), 1])[3] for p in (2012, 52, 53, 2067)], [1, 0, 0, 48000])
        for line in ("osprey-config", "osprey-config board=x", "osprey-config control=3"):
            with self.subTest(line), self.assertRaisesRegex(AssertionError, "ERR"):
                self.sim.control(line)

    def test_status_words_by_reads_and_by_the_meter_stream(self):
        with signed_on(self.sim) as s, udp_client() as u:
            self.assertEqual(self.sim.control("osprey-status power=no2off warning=error 2030=1 lock=freewheel "
                                              "2079=5 option=2 47=1 bypass=on"),
                             "OK 2025=1 26=2 2030=1 2068=3 2079=5 38=2 47=1 39=1")
            for _ in range(8):
                recv_words(s)
            self.assertEqual(ask(s, [2, 4, address(2025), 6])[3:], [1, 1, 1, 1, 0, 1])
            self.assertEqual([ask(s, [2, 4, address(p), 1])[3] for p in (2068, 2079, 38, 39, 47)], [3, 5, 2, 1, 1])
            self.assertEqual(self.sim.control("osprey-gpi-voltage 3 4100"), "OK 0x%x" % address(2036))
            self.assertEqual(recv_words(s)[1], [2, 4, address(2036), 4100])
            self.sim.control("osprey-level input 9 -77")
            self.sim.control("osprey-level output 2 -88")
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            blocks = {}
            while len(blocks) < 2:
                data = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] in (address(2023), address(2090)))
                words = wire.bytes_to_words(data[-1][0][4:])
                blocks[words[2]] = signed(words[3:])
            unit = blocks[address(2023)]
            self.assertEqual((unit[2], unit[7], unit[40]), (1, 1, 1))        # 2025, 2030; the valid word
            router = blocks[address(2090)]
            self.assertEqual((router[17], router[10], router[1], router[43]), (-77, -88, -205, 1))
            drain(u)

    def test_every_setup_write_logged_by_name(self):
        with signed_on(self.sim) as s:
            write(s, 47, [1])
            write(s, 42, [0, 0, 5, 1, 3])                          # clock mode .. rate detect
            write(s, 47, [0])                                      # advanced off: the unit sets 42, 44..46 back
            pushed = [recv_words(s)[1] for _ in range(4)]
            self.assertEqual(pushed, [[2, 4, address(pid), v] for pid, v in ((42, 1), (44, 0), (45, 0), (46, 0))])
            write(s, 39, [1])
            write(s, 21, [4100])
            write(s, 32, [0, 1, 1])
            write(s, 52, [3, 12])
            write(s, 477, [heron.pack_address("127.0.0.9") & 0xFFFFFFFF, 0xFFFF0000, heron.pack_address("127.0.0.1")])
            write(s, 494, wire.text_to_words("Studio C", 8))
            write(s, 502 + 4 * 8, wire.text_to_words("PGM L", 4))             # label 8: output 1
            write(s, 626, wire.text_to_words("Out16", 4))                     # label 31: output 16
            write(s, 125, [5])                                                 # E1 input 4
            self.assertEqual(recv_words(s)[1], [2, 4, address(125), 5])         # the route pushed back
            write(s, 477, [heron.pack_address("127.0.0.175"), 0xFFFFFF00, 0])  # back, for the next start
            ask(s, [2, 4, address(477), 1])
        self.assertEqual(self.named(), [
            "io sdi-advanced = 1", "io clock-mode = 0", "io audio-groups = 0", "io audio-out-groups = 5",
            "io stream-3g = 1", "io rate-detect = 3", "io sdi-advanced = 0", "io default io clock-mode = 1",
            "io default io audio-out-groups = 0", "io default io stream-3g = 0", "io default io rate-detect = 0",
            "io bypass = 1", "gpi 2 hi-threshold = 4100", "gpi scene-recall enable = 0", "gpi processing enable = 1",
            "sdi processing enable = 1", "sdi sdid = 3", "sdi extraction-line = 12", "net address = 127.0.0.9",
            "net mask = 255.255.0.0", "net gateway = 127.0.0.1", 'text identifier = "Studio C"',
            'text label output 1 = "PGM L"', 'text label output 16 = "Out16"', "route E1 input 4 = 5",
            "net address = 127.0.0.175", "net mask = 255.255.255.0", "net gateway = 0.0.0.0"])
        self.assertEqual(osprey_setup.OSPREY.label_first("input", 9), 566)
        self.assertEqual(self.sim.control("osprey-label 31 Out16"), "OK 626")
        self.assertEqual([self.sim.control(line) for line in ("osprey-route E2 8 3", "osprey-route output 16 0",
                                                              "osprey-name Studio D")],
                         ["OK 137", "OK 169", "OK 0x%x" % address(494)])
        self.assertEqual([self.sim.control("osprey-get %d" % pid) for pid in (137, 169)], ["OK 3", "OK 0"])


class OspreySetup(unittest.TestCase):
    """The software pages' side of the unit: version words, the upload service's information and
    store, the reboot back within 10 s or away longer, the address written to 477, the system log."""

    def setUp(self):
        self.root = tempfile.TemporaryDirectory(prefix="osprey-update-")
        self.sim = UnitSim("--family", "osprey", "--keepalive-ms", "0", "--meter-ms", "0", "--reboot-ms", "200",
                           "--ftp-port", "0", "--ftp-user", "helm", "--ftp-password", "pw", "--ftp-root",
                           self.root.name, "--upload-info", "OSP-DSP,OSP-HW2,OSP-ARM,OSP-HW2,OSPREY-1",
                           address="127.0.0.176", inprocess=True)

    def tearDown(self):
        self.sim.close()
        self.root.cleanup()

    def ftp(self, addr=None):
        f = ftplib.FTP()
        f.connect(addr or self.sim.addr(), self.sim.port("ftp"), timeout=WAIT)
        f.login("helm", "pw")
        return f

    def upload(self, s, *words):
        s.sendall(wire.hvmsg_frame(7, list(words)))
        return recv_words(s)[1]

    def versions(self, addr=None):
        with wait_connect(addr or self.sim.addr(), self.sim.port("hvmsg")) as s:
            return ask(s, [2, 4, address(2003), 7])[3:]

    def test_an_update_and_the_unit_back_on_a_new_address(self):
        self.assertEqual(self.versions(), [osprey.SERIAL, osprey.SW_VERSION, heron.START_SVN, osprey.SW_VERSION,
                                           osprey.SW_VERSION, heron.START_SVN, heron.START_SVN])
        data = archive(self.root.name, "../osprey.hva", "--entries", "2", "--set", "1:SWVersion=1.8.0",
                       "--set", "2:SWVersion=1.8.0", "--set", "1:SVNInfo=r5120")
        with self.ftp() as f:
            f.storbinary("STOR osprey.hva", io.BytesIO(data))
        with wait_connect(self.sim.addr(), self.sim.port("hvupload")) as s:
            info = self.upload(s, 7, 2)
            self.assertEqual(info[:7], [7, uu.INFO_WORDS, 0, 1, 2, 0, heron.START_SVN])
            area = b"".join(w.to_bytes(4, "little") for w in info[7:])
            self.assertEqual([area[i:i + n].split(b"\0")[0] for i, n in ((0, 17), (17, 17), (34, 17), (51, 17),
                                                                          (68, 33))],
                             [b"OSP-DSP", b"OSP-HW2", b"OSP-ARM", b"OSP-HW2", b"OSPREY-1"])
            name = wire.text_to_words("osprey.hva", 16)
            self.assertEqual(self.upload(s, 4, 20, *(name + [len(data) - 1])), [4, 3, uu.STORE_SIZE])
            self.assertEqual(self.upload(s, 4, 20, *(name + [len(data)])), [4, 3, uu.STORE_OK])
        # The address the network page writes, then the reboot it asks for: the unit comes up there
        # with the stored firmware in its version words.
        with signed_on(self.sim) as s:
            write(s, 477, [heron.pack_address("127.0.0.177")])
            write(s, 2002, [1])
            self.sim.wait_log("EV", "hvmsg", "reboot requested")
        wait_rebooted(self.sim, 2)
        self.assertEqual(self.versions("127.0.0.177")[1:], [0x010800, 5120, 0x010800, 0x010800, 5120, 5120])
        with self.ftp("127.0.0.177") as f:
            log = io.BytesIO()
            f.retrbinary("RETR syslog.txt", log.write)
        lines = [line.split(" ", 2)[2] for line in log.getvalue().decode("latin-1").splitlines()]
        self.assertIn("firmware osprey.hva stored", lines)
        self.assertEqual([line for line in lines if "started" in line],
                         ["Sim1_Osprey_1 started at 127.0.0.176, software 1.2.0 (svn 3999)",
                          "Sim1_Osprey_1 started at 127.0.0.177, software 1.8.0 (svn 5120)"])

    def test_back_within_the_wait_or_away_longer(self):
        # (reboot time, whether a connection made 1 s after the reboot began gets in)
        for ms, back in ((300, True), (11000, False)):
            with self.subTest(ms=ms):
                self.sim.control("reboot-ms %d" % ms)
                with wait_connect(self.sim.addr(), self.sim.port("hvupload")) as s:
                    self.assertEqual(self.upload(s, 5, 2), [5, 3, 0])
                time.sleep(1)
                if back:
                    self.assertEqual(self.versions()[1], osprey.SW_VERSION)
                else:
                    with self.assertRaises(OSError):
                        socket.create_connection((self.sim.addr(), self.sim.port("hvmsg")), timeout=1).close()
                    self.sim.control("reboot-end")
                    self.assertEqual(self.versions()[1], osprey.SW_VERSION)

    def test_reset_to_defaults_and_the_log_fetched_twice(self):
        with signed_on(self.sim) as s:
            write(s, 154, [3])
            self.assertEqual(recv_words(s)[1], [2, 4, address(154), 3])      # the route pushed back
            write(s, 2001, [1])
            self.assertEqual(ask(s, [2, 4, address(2001), 1])[3], 1)
            write(s, 2002, [1])
            self.sim.wait_log("EV", "hvmsg", "reboot requested")
        wait_rebooted(self.sim, 2)
        with wait_connect(self.sim.addr(), self.sim.port("hvmsg")) as s:
            self.assertEqual([ask(s, [2, 4, address(pid), 1])[3] for pid in (2001, 2002, 154, 2003)],
                             [0, 0, 9, osprey.SERIAL])
        got = []
        for _ in range(2):
            with self.ftp() as f:
                log = io.BytesIO()
                f.retrbinary("RETR syslog.txt", log.write)
                got.append(log.getvalue())
        self.assertEqual(got[0], got[1])
        self.assertIn(b"settings reset requested", got[0])


class CommandLine(unittest.TestCase):
    def test_options(self):
        sim = UnitSim("--family", "osprey", "--control-version", "1", "--status-version", "3", "--sw-version", "7",
                      "--board", "aes", "--banks", "2:0:1", "--keepalive-ms", "0", "--fill", "id",
                      "--fault", "status:0 mute times=1", address="127.0.0.172")
        try:
            with signed_on(sim) as s:
                s.sendall(wire.hvmsg_frame(6, [2, 4, 0x2000, 1]))                 # withheld once
                self.assertEqual(ask(s, [2, 4, 0x1000, 1])[3], 1)
                self.assertEqual(ask(s, [2, 4, 0x2000, 1])[3], 3)                 # numbering 1 status
                self.assertEqual([ask(s, [2, 4, address(p), 1])[3] for p in (2004, 2012)], [7, 1])
                self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 597, 1])[3], 597)    # --fill id, numbering 0 control
                self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 333, 1])[3], 720)    # Spinel's Fader, not its id
                self.assertEqual([ask(s, [2, 4, 0x1000 + 4 * 53, 1])[3], ask(s, [2, 4, address(2067), 1])[3]],
                                 [0, 48000])           # AES dither 7/8 "Off" inside 0..4; the AES rate
                self.assertEqual([ask(s, [17, 5, 2, i, 0])[6] for i in (0, 1)], [0, 1])
        finally:
            sim.close()

    def test_refused_options(self):
        assert_refused(self, "127.0.0.173", [
            ("banks of type 3", ["--family", "osprey", "--banks", "3:1:1"]),
            ("invalid module 2", ["--family", "osprey", "--invalid", "2"]),
            ("a fault refusing reads", ["--family", "osprey", "--fault", "read refuse"]),
            ("names on an Osprey", ["--family", "osprey", "--scene-name", "x"]),
            ("four information texts", ["--family", "osprey", "--upload-info", "A,B,C,D"]),
            ("a product of 33 characters", ["--family", "osprey", "--upload-info", "A,B,C,D," + "P" * 33]),
        ])


if __name__ == "__main__":
    unittest.main()
