"""Self-tests of the Heron unit (avocet_unit.py --family heron) and of the two models the program's
tests use beside it: the layouts (heron_map.py) and the meter store (heron_meters.py)."""

import os
import subprocess
import unittest

import heron_map as hm
import heron_meters as meters
from netsim import heron, wire
from test_avocet_unit import UnitSim, ask, assert_refused, signed_on
from test_net_device import PYTHON, RUN_WAIT, WAIT, collect_until, drain, recv_frame, recv_words, udp_client

HERE = os.path.dirname(os.path.abspath(__file__))

# (control version, status version, control layout, status layout): units of each layout.
UNITS = [(40, 40, 1, 2), (38, 40, 0, 2), (38, 36, 0, 0), (40, 39, 1, 1)]


def name_words(first, text):
    """{program id: word} of a name of eight text words from `first` on, as the unit starts with it."""
    return {first + i: w for i, w in enumerate(wire.text_to_words(text, 8))}


# The names a unit starts with: the engines' (id base + 1), the scene's (79) and the routing's (116).
START_NAMES = {**name_words(319, "Engine 1"), **name_words(457, "Engine 2"), **name_words(193, "Engine 3"),
               **name_words(256, "Engine 4"), **name_words(79, "Sim scene"), **name_words(116, "Sim routing")}


class Layouts(unittest.TestCase):
    def test_modules_tile_each_layout(self):
        # (space, layout, overall first, last): the modules follow one another without a gap.
        cases = [("control", 0, 0, 655), ("control", 1, 0, 811),
                 ("status", 0, 656, 1784), ("status", 1, 2000, 3760), ("status", 2, 2000, 3776)]
        for space, layout, first, last in cases:
            with self.subTest(space=space, layout=layout):
                modules = hm.modules_of(space, layout)
                self.assertEqual(len(modules), 11 if space == "control" else 9)
                self.assertEqual(hm.span(modules), (first, last))
                for a, b in zip(modules, modules[1:]):
                    self.assertEqual(b.first, a.last + 1)
        self.assertEqual(hm.CONTROL_BYTES, 4 * 812)
        self.assertEqual(hm.STATUS_BYTES, 4 * 1777)

    def test_version_words_select_the_layouts(self):
        for control, status, cl, sl in UNITS + [(41, 37, 1, 2), (0, 0, 1, 2)]:
            with self.subTest(control=control, status=status):
                self.assertEqual((hm.control_layout_for(control), hm.status_layout_for(status)), (cl, sl))

    def test_hand_worked_conversions(self):
        # (direction, id, control layout, status layout, expected (id, module, clamped) or None)
        cases = [
            (hm.HOST2HELM, 300, 0, 2, (320, 7, False)),        # engine 1: 318 + (300 - 298)
            (hm.HELM2HOST, 320, 0, 2, (300, 7, False)),
            (hm.HELM2HOST, 50, 0, 2, (37, 1, True)),           # layout 0's system module is shorter
            (hm.HOST2HELM, 37, 0, 2, (37, 1, False)),          # ... and never clamps upward
            (hm.HOST2HELM, 38, 0, 2, (58, 2, False)),
            (hm.HELM2HOST, 811, 0, 2, (655, 10, True)),
            (hm.HOST2HELM, 656, 0, 0, (2000, 0, False)),       # layout 0 numbers status after control
            (hm.HOST2HELM, 773, 0, 0, (2127, 3, False)),
            (hm.HELM2HOST, 2143, 1, 0, (773, 3, True)),        # router meters 28 long in layout 0
            (hm.HELM2HOST, 2144, 1, 1, (2128, 4, False)),
            (hm.HOST2HELM, 3760, 1, 1, (3776, 8, False)),
            (hm.HELM2HOST, 3000, 1, 0, (1626, 6, True)),
            (hm.HELM2HOST, 812, 1, 2, None),
            (hm.HELM2HOST, 1999, 1, 2, None),
            (hm.HELM2HOST, 3777, 1, 2, None),
            (hm.HOST2HELM, 1785, 0, 0, None),
            (hm.HOST2HELM, 656, 0, 2, None),                   # a status id of layout 0 only
            (hm.HOST2HELM, -1, 1, 2, None),
        ]
        for direction, pid, cl, sl, expected in cases:
            with self.subTest(direction=direction, id=pid, control=cl, status=sl):
                got = hm.convert(direction, pid, cl, sl)
                self.assertEqual(None if got is None else (got.id, got.module, got.clamped), expected)

    def test_every_id_both_ways_in_every_layout(self):
        for control in hm.CONTROL_LAYOUTS:
            for status in hm.STATUS_LAYOUTS:
                with self.subTest(control=control, status=status):
                    for space, layout in (("control", control), ("status", status)):
                        lo, hi = hm.span(hm.modules_of(space, layout))
                        for unit_id in range(lo, hi + 1):
                            helm = hm.convert(hm.HOST2HELM, unit_id, control, status, space)
                            self.assertFalse(helm.clamped)
                            back = hm.convert(hm.HELM2HOST, helm.id, control, status)
                            self.assertEqual((back.id, back.module, back.space), (unit_id, helm.module, space))
                    for space, layout in (("control", 1), ("status", 2)):
                        lo, hi = hm.span(hm.modules_of(space, layout))
                        for helm_id in range(lo, hi + 1):
                            unit = hm.convert(hm.HELM2HOST, helm_id, control, status)
                            back = hm.convert(hm.HOST2HELM, unit.id, control, status, unit.space)
                            self.assertEqual(back.id == helm_id, not unit.clamped, helm_id)

    def test_status_ids_of_layout_0_beside_control_layout_1(self):
        # The unit's status ids 656..811 lie in control layout 1's range too: without its space an id
        # is taken as a control id, so the status words 2000..2155 would come back as control 656..811.
        self.assertEqual(hm.convert(hm.HELM2HOST, 2000, 1, 0)[:3], (656, 0, "status"))
        self.assertEqual(hm.convert(hm.HOST2HELM, 656, 1, 0)[:3], (656, 10, "control"))
        self.assertEqual(hm.convert(hm.HOST2HELM, 656, 1, 0, "status")[:3], (2000, 0, "status"))
        self.assertEqual(hm.convert(hm.HOST2HELM, 812, 1, 0)[:3], (2182, 4, "status"))   # 2144 + (812 - 774)
        self.assertEqual(hm.unit_address(656, 1, 0), 0x1000 + 4 * 656)
        self.assertEqual(hm.unit_address(656, 1, 0, "status"), 0x2000)

    def test_ranges_and_addresses(self):
        self.assertEqual(hm.convert_range(hm.HOST2HELM, 298, 415, 0, 2), (318, 435, 7, "control"))
        self.assertIsNone(hm.convert_range(hm.HOST2HELM, 297, 298, 0, 2))      # across modules
        self.assertIsNone(hm.convert_range(hm.HELM2HOST, 811, 2000, 1, 2))     # across spaces
        self.assertIsNone(hm.convert_range(hm.HELM2HOST, 3776, 3777, 1, 2))    # one end outside
        # (address, control layout, status layout, unit id and space or None)
        cases = [(0x1000, 1, 2, (0, "control")), (0x1000 + 4 * 811, 1, 2, (811, "control")),
                 (0x1000 + 4 * 812, 1, 2, None), (0x1000 + 4 * 656, 0, 2, None),
                 (0x2000, 1, 0, (656, "status")), (0x2000 + 4 * 1776, 1, 2, (3776, "status")),
                 (0x2000 + 4 * 1761, 1, 1, None), (0x2002, 1, 2, None), (0xFFC, 1, 2, None)]
        for address, cl, sl, expected in cases:
            with self.subTest(address=hex(address), control=cl, status=sl):
                self.assertEqual(hm.unit_id_at(address, cl, sl), expected)
                if expected is not None:
                    self.assertEqual(hm.unit_address(expected[0], cl, sl, expected[1]), address)

    def test_start_up_requests(self):
        def words(control, status, banks=None):
            return [w for _, _, w in hm.start_up_requests(control, status, banks)]
        # (layouts, what the unit is asked at start-up, from stage 2 on, before the banks)
        cases = [
            ((1, 2), [[2, 4, 0x102C, 47], [2, 4, 0x10E8, 20], [2, 4, 0x1948, 17], [2, 4, 0x198C, 201],
                      [2, 4, 0x1138, 37], [2, 4, 0x11CC, 77], [2, 4, 0x14F8, 138], [2, 4, 0x1720, 138],
                      [2, 4, 0x1300, 63], [2, 4, 0x13FC, 63],
                      [2, 4, 0x2000, 23], [2, 4, 0x205C, 51], [2, 4, 0x2128, 26], [2, 4, 0x39F0, 117]]),
            ((0, 0), [[2, 4, 0x102C, 27], [2, 4, 0x1098, 20], [2, 4, 0x1858, 17], [2, 4, 0x189C, 105],
                      [2, 4, 0x10E8, 37], [2, 4, 0x117C, 77], [2, 4, 0x14A8, 118], [2, 4, 0x1680, 118],
                      [2, 4, 0x12B0, 63], [2, 4, 0x13AC, 63],
                      [2, 4, 0x2000, 23], [2, 4, 0x205C, 41], [2, 4, 0x2100, 26], [2, 4, 0x2FD0, 117]]),
        ]
        for layouts, expected in cases:
            with self.subTest(layouts=layouts):
                got = words(*layouts)
                self.assertEqual(got[:4], [[2, 4, 0x1000, 1], [2, 4, 0x2010, 1], [2, 4, 0x2030, 1], [2, 4, 0x2000, 1]])
                self.assertEqual(got[4:], expected)
        banks = words(1, 2, {0: (2, 1), 3: (0, 1), 2: (32, 32)})[18:]
        self.assertEqual(banks[:5], [[17, 5, 0, 0, 0], [17, 5, 0, 0, 1], [17, 5, 0, 0, 2], [17, 5, 0, 1, 0], [17, 5, 0, 1, 1]])
        self.assertEqual(banks[5:7], [[17, 5, 1, 0, 0], [17, 5, 1, 1, 0]])      # no routing bank at all
        self.assertEqual(banks[7:71], [[17, 5, 2, i // 32, i % 32] for i in range(64)])
        self.assertEqual(banks[71:], [[17, 5, 3, 0, 0], [17, 5, 3, 1, 0], [17, 5, 3, 1, 1],
                                      [18, 7, 0, 0, 0, 0, 32], [18, 7, 0, 1, 0, 0, 32],
                                      [18, 7, 2, 0, 0, 0, 32], [18, 7, 2, 1, 0, 0, 32]])

    def test_command_line(self):
        def run(*args):
            done = subprocess.run([PYTHON, os.path.join(HERE, "heron_map.py")] + list(args),
                                  capture_output=True, text=True, timeout=RUN_WAIT)
            return done.returncode, done.stdout.split("\n")
        code, lines = run("table", "0", "2")
        self.assertEqual(code, 0)
        for line in ("Host2Helm 300 320 7 control exact", "Helm2Host 50 37 1 control clamp",
                     "Helm2Host 2000 2000 0 status exact", "Helm2Host 812 fail", "Host2Helm -1 fail"):
            self.assertTrue(line in lines, line)
        # Every id of the four source ranges, and one either side of each.
        self.assertEqual(len([x for x in lines if x]), (812 + 1777 + 4) + (656 + 1777 + 4))
        self.assertEqual(run("convert", "Host2Helm", "0", "2", "300"), (0, ["320 7 control exact", ""]))
        # Beside control layout 1, status layout 0's first ids are control ids unless taken by space.
        code, lines = run("table", "1", "0")
        self.assertTrue("Host2Helm 656 656 10 control exact" in lines)
        self.assertFalse("Host2Helm 656 2000 0 status exact" in lines)
        code, lines = run("table", "1", "0", "--by-space")
        for line in ("Host2Helm 656 656 10 control exact", "Host2Helm 656 2000 0 status exact", "Host2Helm 655 fail"):
            self.assertTrue(line in lines, line)
        self.assertEqual(len([x for x in lines if x]), (814 + 1779) + (814 + 1131))
        self.assertEqual(run("layouts", "38", "36"), (0, ["0 0", ""]))
        code, lines = run("requests", "1", "2", "3:1:0")
        self.assertEqual(lines[4], "2 REQ_SYSTEM_CONTROL | 2 4 0x102c 47 | 0006001000000002000000040000102c0000002f")
        self.assertEqual(lines[-3:-1], ["13 REQ_METERING_BANKINFOS | 17 5 3 1 0 | 000600140000001100000005000000030000000100000000",
                                      "17 REQ_METERING_PRESETHEADERS | 18 7 3 0 0 0 32 | 0006001c00000012000000070000000300000000000000000000000000000020"])
        self.assertEqual(run("table", "2", "2")[0], 2)


class Meters(unittest.TestCase):
    def test_division_truncates_towards_zero(self):
        for a, b, q in ((-100, 16, -6), (100, 16, 6), (-15, 16, 0), (-16, 16, -1), (0, 16, 0), (-33, 16, -2)):
            with self.subTest(a=a):
                self.assertEqual(meters.div(a, b), q)
        self.assertEqual(meters.fall(-100), -110)

    def test_a_level_that_stops_arriving_falls_and_its_hold_follows(self):
        store = meters.MeterStore()
        store.set(meters.ROUTER, 1, 0, 200)          # arrived at 0
        m = store.meter(meters.ROUTER, 1)
        self.assertEqual((m.value, m.hold, m.release, m.hold_time, m.flag_time), (0, 0, 200, 3200, 3200))
        seen = {}
        for now in range(20, 3401, 20):
            store.step(now)
            seen[now] = (m.value, m.hold)
        # (time, value, hold): 4 tenths per 40 ms at first, faster further down; the hold waits 3 s.
        for now, value, hold in ((180, 0, 0), (200, -4, 0), (220, -4, 0), (240, -8, 0), (280, -12, 0),
                                 (320, -16, 0), (3180, -628, 0), (3200, -628, -4), (3240, -628, -8)):
            with self.subTest(now=now):
                self.assertEqual(seen[now], (value, hold))

    def test_levels_holds_and_flags(self):
        store = meters.MeterStore()
        # (kind, index, values arriving in turn at t, expected value, hold)
        cases = [
            ("clamped at 3.0 dB", meters.LOUD_1, 3, [45], 30, 30),
            ("a lower value waits for the fall", meters.PROC_2, 16, [-50, -80], -50, -50),
            ("a level past the kind's levels is a plain word", meters.PROC_1, 17, [-50, -80], -80, 0),
            ("past the kind's end: dropped", meters.ROUTER, 43, [-50], 0, 0),
        ]
        for label, kind, index, values, value, hold in cases:
            with self.subTest(label):
                for v in values:
                    store.set(kind, index, v, 1000)
                m = store.meter(kind, index)
                self.assertEqual((m.value, m.hold), (value, hold))
        low = store.meter(meters.ROUTER, 2)
        low.value, low.hold, low.release, low.hold_time = -600, -601, 0, 0
        store.set(meters.ROUTER, 2, -700, 0)
        store.step(5000)
        self.assertEqual((low.value, low.hold), (-641, -601))      # -600 falls once; the hold below stays
        store.step(5040)
        self.assertEqual((low.value, low.hold), (-641, -601))
        # Flags: loudness words fall back to -120.0 dB (word 12 to 0), processing words to 0.
        for kind, index, reset in ((meters.LOUD_2, 9, -1200), (meters.LOUD_2, 12, 0), (meters.PROC_1, 30, 0)):
            with self.subTest(kind=kind, index=index):
                store.set(kind, index, 7, 1000)
                m = store.meter(kind, index)
                self.assertEqual(m.flag_time, 4000)
                store.step(3999)
                self.assertEqual(m.value, 7)
                store.step(4000)
                self.assertEqual(m.value, reset)

    def test_blocks(self):
        store = meters.MeterStore()
        # (first id, values, what the block gives)
        cases = [
            ("router block", 2100, [1, -100, -200], [(2, 1, -100), (2, 2, -200)]),
            ("valid flag 0", 2144, [0, -100], "valid 0"),
            ("mid-module, no flag", 2145, [-90], [(5, 1, -90)]),
            ("processing block of 100", 3360, [5] * 100, [(4, 52 + k, 5) for k in range(100)]),
            ("across modules", 2140, [1] * 10, "unhandled 2140..2149"),
        ]
        for label, first, values, expected in cases:
            with self.subTest(label):
                self.assertEqual(store.block(first, values, 200), expected)

    def test_command_line(self):
        script = "set 2 1 0 200\nstep 200\nshow 2 1\nblock 2956 0 1 -20\nshow 3 1\nstep 240\nshow 2 1\n"
        done = subprocess.run([PYTHON, os.path.join(HERE, "heron_meters.py"), "run"], input=script,
                              capture_output=True, text=True, timeout=RUN_WAIT)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines(), [
            "2 1 value=-4 hold=0 release=240 hold_time=3200 flag_time=3200 count=2",
            "3 1 value=-20 hold=-20 release=0 hold_time=3000 flag_time=3000 count=1",
            "2 1 value=-8 hold=0 release=280 hold_time=3200 flag_time=3200 count=3"])


def module_address(space, layout, module):
    m = hm.modules_of(space, layout)[module]
    return (hm.CONTROL_BASE if space == "control" else hm.STATUS_BASE) + 4 * (m.first - hm.modules_of(space, layout)[0].first)


class HeronUnit(unittest.TestCase):
    """One Heron unit in this process; each test leaves it as it found it."""

    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "heron", "--keepalive-ms", "0", "--meter-ms", "0", address="127.0.0.66",
                          inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        for line in ("heron-fault-clear", "heron-put 0 40", "heron-put 2000 40", "reply-clear"):
            self.sim.control(line)

    def use(self, control_version, status_version):
        self.sim.control("heron-put 0 %d" % control_version)
        self.sim.control("heron-put 2000 %d" % status_version)

    def test_start_up_reads_in_every_layout(self):
        with signed_on(self.sim) as s:
            for cv, sv, cl, sl in UNITS:
                with self.subTest(control=cv, status=sv):
                    self.use(cv, sv)
                    self.assertEqual(self.sim.control("heron-layout"), "OK control=%d status=%d" % (cl, sl))
                    # Stage 0's four single words, at the unit's addresses of 0, 2004, 2012, 2000.
                    for pid, value in ((0, cv), (2004, 0x020401), (2012, 0), (2000, sv)):
                        unit = hm.convert(hm.HELM2HOST, pid, cl, sl)
                        address = hm.unit_address(unit.id, cl, sl, unit.space)
                        self.assertEqual(ask(s, [2, 4, address, 1]), [2, 4, address, value])
                    # Whole control modules: with --fill id each word is the program's id it stands for.
                    for module in range(1, 11):
                        m = hm.modules_of("control", cl)[module]
                        reply = ask(s, [2, 4, module_address("control", cl, module), m.count])
                        ids = [hm.convert(hm.HOST2HELM, u, cl, sl, "control").id for u in range(m.first, m.last + 1)]
                        self.assertEqual(reply[:3], [2, m.count + 3, module_address("control", cl, module)])
                        # The unit's address word holds the address it answers at; the names are texts.
                        fixed = {59: 0, 343: 1, 481: 3, 217: 2, 280: 2, 595: heron.pack_address(self.sim.addr()),
                                 **START_NAMES, **heron.START_SETTINGS, **heron.START_REMOTE, **heron.START_IO[0],
                                 **heron.start_routes()}
                        self.assertEqual(reply[3:], [fixed.get(i, i) & 0xFFFFFFFF for i in ids], module)
                    for module in (0, 1, 2, 8):
                        m = hm.modules_of("status", sl)[module]
                        reply = ask(s, [2, 4, module_address("status", sl, module), m.count])
                        self.assertEqual(len(reply), m.count + 3)
                    status0 = ask(s, [2, 4, module_address("status", sl, 0), 23])
                    self.assertEqual((status0[3], status0[3 + 3], status0[3 + 4]), (sv, 1234567, 0x020401))

    def test_radar_history_reads(self):
        with signed_on(self.sim) as s:
            for cv, sv, cl, sl in UNITS:
                with self.subTest(status=sl):
                    self.use(cv, sv)
                    first = hm.modules_of("status", sl)[5].first + heron.HISTORY_INDEX + 350
                    address = hm.unit_address(first, cl, sl, "status")
                    # Words 396..405 hold positions 351..359 and then 0.
                    self.assertEqual(ask(s, [2, 4, address, 10])[3:],
                                     [heron.to_word(heron.history_value(1, (351 + k) % 360)) for k in range(10)])
            self.use(40, 40)
            self.sim.control("heron-history 0 359 -77")
            address = hm.unit_address(2144 + 45 + 359)
            self.assertEqual(ask(s, [2, 4, address, 1])[3], 0xFFFFFFFF - 76)
            self.sim.control("heron-history 0 359 %d" % heron.history_value(0, 359))
            # Position 0 is the last word of the history, after position 359.
            self.sim.control("heron-history 0 0 -78")
            self.assertEqual(ask(s, [2, 4, hm.unit_address(2144 + 405), 1])[3], 0xFFFFFFFF - 77)
            self.sim.control("heron-history 0 0 %d" % heron.history_value(0, 0))

    def test_banks_of_every_type(self):
        with signed_on(self.sim) as s:
            # (type, factory banks, user banks): the step after the last bank answers exists 0.
            for ptype, factory, user in ((0, 5, 1), (1, 1, 1), (2, 2, 1), (3, 1, 2)):
                with self.subTest(type=ptype):
                    for pid, count in ((0, factory), (1, user)):
                        for number in range(count + 1):
                            reply = ask(s, [17, 5, ptype, pid, number])
                            self.assertEqual(reply[2:7], [ptype, pid, number, 32 if number < count else 0,
                                                          1 if number < count else 0])
                            self.assertEqual(len(reply), 39 if number < count else 15)
            s.sendall(wire.hvmsg_frame(6, [18, 7, 2, 1, 0, 0, 32]))
            headers = [recv_words(s)[1] for _ in range(32)]
            self.assertEqual([h[5] for h in headers], list(range(32)))
            self.assertEqual([h[5] for h in headers if h[6]], [0, 5])
            self.assertEqual(wire.words_to_text(headers[0][7:15]), "User Processing")
            self.sim.control("heron-banks 3 2 0")
            self.assertEqual(ask(s, [17, 5, 3, 0, 1])[5:7], [32, 1])
            self.assertEqual(ask(s, [17, 5, 3, 1, 0])[5:7], [0, 0])
            self.sim.control("heron-banks 3 1 2")

    def test_pushes_and_writes(self):
        with signed_on(self.sim) as s:
            self.use(38, 36)
            self.assertEqual(self.sim.control("heron-set 320 77 78"), "OK 0x%x" % (0x1000 + 4 * 300))
            self.assertEqual(recv_words(s)[1], [2, 5, 0x1000 + 4 * 300, 77, 78])
            self.assertEqual(self.sim.control("heron-set 2004 0x30000"), "OK 0x%x" % (0x2000 + 4 * 4))
            self.assertEqual(recv_words(s)[1], [2, 4, 0x2004 + 12, 0x30000])
            # Ids this unit has no word for, or runs across modules, are refused.
            for line in ("heron-set 50 1", "heron-set 317 1 2", "heron-set 812 1"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)
            # A write lands at the program id of its address; put stores without pushing.
            s.sendall(wire.hvmsg_frame(6, [1, 5, 0x1000 + 4 * 298, 0xFFFFFFFF, 9]))
            self.sim.wait_log("EV", "hvmsg", "heron-write 318+2")
            self.assertEqual(self.sim.control("heron-get 318"), "OK -1")
            self.sim.control("heron-put 319 5")
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 299, 1]), [2, 4, 0x1000 + 4 * 299, 5])
            for line in ("heron-put 318 318 %d" % START_NAMES[319], "heron-put 320 %d %d" % (START_NAMES[320], START_NAMES[321]),
                         "heron-put 2004 0x020401"):
                self.sim.control(line)

    def test_faults(self):
        ctl9 = module_address("control", 1, 9)
        status2 = module_address("status", 2, 2)
        # (fault, request, expected replies; the next request is always answered normally)
        cases = [
            ("status:2 mute", [2, 4, status2, 26], []),
            ("read truncate 5", [2, 4, ctl9, 17], [[2, 8, ctl9, 594, heron.pack_address(self.sim.addr()), 0xFFFFFF00, 0,
                                                     598]]),
            ("control:9 badlen +2", [2, 4, ctl9, 1], [[2, 6, ctl9, 594]]),
            ("control:9 badlen 1", [2, 4, ctl9, 1], [[2, 1, ctl9, 594]]),
            ("control:9 address +4", [2, 4, ctl9, 1], [[2, 4, ctl9 + 4, 594]]),
            ("bank-info:1 type +1", [17, 5, 1, 0, 0], [[17, 39, 2, 0, 0]]),
            ("bank-info id +1", [17, 5, 1, 0, 0], [[17, 39, 1, 1, 0]]),
            ("bank-info:1 bank -1", [17, 5, 1, 0, 0], [[17, 39, 1, 0, 0xFFFFFFFF]]),
            ("header:0 preset +40 at=1", [18, 7, 0, 1, 0, 4, 3], [[18, 32, 0, 1, 0, 4], [18, 32, 0, 1, 0, 45],
                                                                  [18, 32, 0, 1, 0, 6]]),
            ("header truncate 1", [18, 7, 0, 1, 0, 4, 3], [[18, 32, 0, 1, 0, 4]]),
            ("header:0 bank +2", [18, 7, 0, 1, 0, 31, 5], [[18, 32, 0, 1, 2, 31]]),
        ]
        with signed_on(self.sim) as s:
            for fault, request, replies in cases:
                with self.subTest(fault):
                    self.sim.control("heron-fault " + fault)
                    s.sendall(wire.hvmsg_frame(6, request))
                    for expected in replies:
                        got = wire.bytes_to_words(recv_frame(s)[1])
                        self.assertEqual(got[:len(expected)], expected)
                    self.sim.control("heron-fault-clear")
                    self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 40])
            # A mute holds until cleared; times= counts the requests it takes.
            self.sim.control("heron-fault status:2 mute")
            self.sim.control("heron-fault control:0 truncate 0 times=2")
            for _ in range(2):
                s.sendall(wire.hvmsg_frame(6, [2, 4, status2, 1]))
                self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 3, 0x1000])
            self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 40])
        self.sim.wait_log("EV", "hvmsg", "heron-fault status:2 mute")

    def test_refused_unanswered_and_dropped_recalls(self):
        # User processing preset 0 exists, so only the fault keeps the recall from its result 0.
        recall = [19, 7, 2, 1, 0, 0, 1]
        # (fault, the reply to the recall or None, the event it logs)
        cases = [
            ("recall refuse", [19, 8, 2, 1, 0, 0, 1, 1], "refused recall 2 1 0 0 1 result=1"),
            ("recall:2 refuse 0x80000005", [19, 8, 2, 1, 0, 0, 1, 0x80000005], "refused recall 2 1 0 0 1 result=2147483653"),
            ("recall:2 mute times=1", None, "heron-fault recall:2 mute"),
        ]
        with signed_on(self.sim) as s:
            for fault, reply, event in cases:
                with self.subTest(fault):
                    self.sim.control("heron-fault " + fault)
                    s.sendall(wire.hvmsg_frame(6, recall))
                    if reply is not None:
                        self.assertEqual(recv_words(s)[1], reply)
                    self.sim.wait_log("EV", "hvmsg", event)
                    # Once only: the next recall is carried out as usual.
                    self.assertEqual(ask(s, recall), [19, 8, 2, 1, 0, 0, 1, 0])
            # A fault of another type leaves this recall alone; a mute holds until cleared.
            self.sim.control("heron-fault recall:0 refuse")
            self.assertEqual(ask(s, recall)[7], 0)
            self.sim.control("heron-fault-clear")
            self.sim.control("heron-fault recall mute")
            for _ in range(2):
                s.sendall(wire.hvmsg_frame(6, recall))
                self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 40])
            self.sim.control("heron-fault-clear")
            self.sim.control("heron-fault recall drop")
            s.sendall(wire.hvmsg_frame(6, recall))
            with self.assertRaises((ConnectionError, OSError)):
                while True:
                    recv_frame(s)
        self.sim.wait_log("EV", "hvmsg", "heron-fault recall:2 drop")
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, recall)[7], 0)

    def test_a_drop_in_the_middle_of_the_reading(self):
        self.sim.control("heron-fault control:3 drop")
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, module_address("control", 1, 2), 1])[:2], [2, 4])
            s.sendall(wire.hvmsg_frame(6, [2, 4, module_address("control", 1, 3), 37]))
            with self.assertRaises((ConnectionError, OSError)):
                while True:
                    recv_frame(s)
        with signed_on(self.sim) as s:       # once: the next connection reads on
            self.assertEqual(len(ask(s, [2, 4, module_address("control", 1, 3), 37])), 40)


class HeronMeters(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "heron", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          "--status-version", "36", "--invalid", "4", address="127.0.0.67", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def bursts(self, u, layout, count=1):
        """Every meter message up to the start of the `count`-th whole burst after the ones already
        waiting, and the blocks of the last whole burst."""
        start = hm.unit_address(hm.modules_of("status", layout)[1].first, 1, layout, "status")
        messages, starts = [], []
        while len(starts) < count + 1:
            got = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)
            messages += [wire.bytes_to_words(d[4:]) for d, _ in got]
            starts.append(len(messages) - 1)
        return messages, messages[starts[-2]:starts[-1]]

    def test_meter_blocks_per_layout_with_valid_flags(self):
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            for status_version, layout in ((36, 0), (40, 2)):
                with self.subTest(layout=layout):
                    self.sim.control("heron-put 2000 %d" % status_version)
                    modules = hm.modules_of("status", layout)
                    drain(u)
                    blocks = self.bursts(u, layout)[1]
                    expected = [(modules[m].first, modules[m].count) for m in range(1, 8)]
                    if layout != 0:      # layout 0's processing modules have no room for the blocks of 100
                        expected += [(modules[m].first + i, 100) for m, i in ((6, 52), (6, 152), (7, 52), (7, 152))]
                    self.assertEqual([(hm.unit_id_at(b[2], 1, layout)[0], b[1] - 3) for b in blocks], expected)
                    self.assertTrue(all(b[1] == len(b) for b in blocks))
                    self.assertEqual([b[3] for b in blocks[:7]], [1, 1, 1, 0, 1, 1, 1])    # --invalid 4
                    self.assertEqual(blocks[2][4:6], [0xFFFFFFFF - 204, 0xFFFFFFFF - 209])  # router 1 and 2
            # Pushed values travel in the next burst; a bad length word goes out once.
            self.sim.control("heron-valid all 1")
            self.sim.control("heron-put 2101 -7")
            drain(u)
            blocks = self.bursts(u, 2)[1]
            self.assertEqual((blocks[2][3], blocks[2][4]), (1, 0xFFFFFFF9))
            self.sim.control("heron-fault meter badlen +1")
            messages = self.bursts(u, 2, count=3)[0]
            self.assertEqual([m[1] - len(m) for m in messages if m[1] != len(m)], [1])
            self.sim.control("heron-put 2101 -205")
            self.sim.control("heron-valid 4 0")


class CommandLine(unittest.TestCase):
    def test_options(self):
        sim = UnitSim("--family", "heron", "--control-version", "38", "--status-version", "39", "--board", "aes",
                      "--sw-version", "0", "--fill", "zero", "--banks", "0:0:2",
                      "--fault", "status:2 mute", "--keepalive-ms", "0", address="127.0.0.68")
        try:
            with signed_on(sim) as s:
                self.assertEqual(ask(s, [2, 4, 0x1000, 2]), [2, 5, 0x1000, 38, 0])
                status0 = ask(s, [2, 4, 0x2000, 23])
                self.assertEqual((status0[3], status0[3 + 4], status0[3 + 12]), (39, 0, 1))
                self.assertEqual(ask(s, [17, 5, 0, 0, 0])[6], 0)
                self.assertEqual(ask(s, [17, 5, 0, 1, 1])[6], 1)
                s.sendall(wire.hvmsg_frame(6, [2, 4, module_address("status", 1, 2), 26]))
                self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 343 - 80, 1])[3], 1)   # 298 + 25 in layout 0
        finally:
            sim.close()

    def test_refused_options(self):
        cases = [
            ("fault of an unknown kind", ["--family", "heron", "--fault", "read explode"]),
            ("fault of an unknown target", ["--family", "heron", "--fault", "engine mute"]),
            ("banks of type 4", ["--family", "heron", "--banks", "4:1:1"]),
            ("invalid module 8", ["--family", "heron", "--invalid", "8"]),
            ("a fault for no request", ["--family", "heron", "--fault", "read mute times=0"]),
            ("Heron faults on the test family", ["--fault", "read mute"]),
            ("a refused read", ["--family", "heron", "--fault", "read refuse"]),
            ("a truncated recall", ["--family", "heron", "--fault", "recall truncate 2"]),
        ]
        assert_refused(self, "127.0.0.69", cases)


if __name__ == "__main__":
    unittest.main()
