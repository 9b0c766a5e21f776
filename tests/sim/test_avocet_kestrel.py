"""Self-tests of the Kestrel unit (avocet_unit.py --family kestrel) and of the models the program's
tests hold the Kestrel link against: the tables (kestrel_map.py) and the meter store
(kestrel_meters.py)."""

import ftplib
import io
import os
import struct
import subprocess
import tempfile
import time
import unittest

import kestrel_cal as kc
import kestrel_map as km
import kestrel_meters as meters
import unit_gauge
import unit_mirror as um
import unit_update as uu
from netsim import avocet, heron, kestrel, wire
from test_avocet_heron_update import archive, wait_connect, wait_rebooted
from test_avocet_unit import UnitSim, ask, assert_dropped, assert_refused, signed_on
from test_net_device import PYTHON, RUN_WAIT, WAIT, collect, collect_until, connect, drain, recv_words, udp_client

HERE = os.path.dirname(os.path.abspath(__file__))


def status_address(pid):
    return 0x20000 + 4 * (pid - 10000)


def signed(words):
    return [w - (1 << 32) if w & 0x80000000 else w for w in words]


def run_model(script, args=("run",), name="kestrel_meters.py"):
    done = subprocess.run([PYTHON, os.path.join(HERE, name)] + list(args), input=script, capture_output=True,
                          text=True, timeout=RUN_WAIT)
    return done.returncode, done.stdout.splitlines(), done.stderr


class Tables(unittest.TestCase):
    def test_conversions_between_table_pairs(self):
        # (direction, control table, status table, id, result "ID MODULE SPACE KIND" or None)
        cases = [
            (km.HELM2HOST, 0, 1, 95, (58, 2, "control", False)),
            (km.HOST2HELM, 0, 1, 58, (95, 2, "control", False)),
            (km.HELM2HOST, 0, 1, 653, (618, 10, "control", False)),
            (km.HELM2HOST, 0, 1, 1630, (1575, 10, "control", True)),
            (km.HELM2HOST, 1, 5, 1630, (1610, 10, "control", True)),
            (km.HELM2HOST, 2, 5, 1977, (1977, 14, "control", False)),
            (km.HELM2HOST, 0, 0, 10285, (10261, 4, "status", False)),
            (km.HELM2HOST, 2, 2, 11250, (11148, 8, "status", True)),
            (km.HOST2HELM, 2, 2, 11149, (11251, 9, "status", False)),
            (km.HELM2HOST, 2, 5, 1978, None),
            (km.HOST2HELM, 0, 0, 1923, None),
            (km.HOST2HELM, 0, 0, 11255, None),
        ]
        for direction, control, status, pid, expected in cases:
            with self.subTest(direction=direction, control=control, status=status, id=pid):
                c = km.MAP.convert(direction, pid, control, status)
                self.assertEqual(None if c is None else (c.id, c.module, c.space, c.clamped), expected)
        self.assertIsNone(km.MAP.convert_range(km.HELM2HOST, 130, 133, 0, 1))
        # Every table covers its whole range once, module after module.
        for space, layouts in (("control", km.CONTROL_LAYOUTS), ("status", km.STATUS_LAYOUTS)):
            for index, modules in layouts.items():
                with self.subTest(space=space, table=index):
                    ids = sorted(p for m in modules for p in range(m.first, m.last + 1))
                    self.assertEqual(ids, list(range(ids[0], ids[-1] + 1)))
        self.assertEqual(km.MAP.span(km.CONTROL_LAYOUTS[2]), (0, 1977))
        self.assertEqual(km.MAP.span(km.STATUS_LAYOUTS[5]), (10000, 11380))
        self.assertEqual((km.CONTROL_BYTES, km.STATUS_BYTES), (7912, 5524))

    def test_layouts_and_version_check(self):
        for control, status, layouts, check in ((54, 24, (2, 5), (False, False)), (51, 17, (0, 1), (False, True)),
                                                (53, 24, (1, 5), (False, True)), (55, 24, (2, 5), (True, False)),
                                                (54, 23, (2, 5), (True, False)), (54, 21, (2, 2), (False, True)),
                                                (52, 15, (1, 0), (False, True)), (0, 24, (0, 5), None)):
            with self.subTest(control=control, status=status):
                self.assertEqual((km.control_layout_for(control), km.status_layout_for(status)), layouts)
                self.assertEqual(km.version_check(control, status), check)

    def test_start_up_requests(self):
        got = km.MAP.start_up_requests(2, 5, {4: (1, 1), 0: (2, 0), 1: (0, 1), 3: (0, 0), 2: (1, 0)})
        self.assertEqual([w for s, n, w in got if s == 0],
                         [[2, 4, 0x1000, 4], [2, 4, status_address(10004), 1], [2, 4, status_address(10012), 1],
                          [2, 4, 0x20000, 1]])
        self.assertEqual([(s, w[2], w[3]) for s, n, w in got if s == 2],
                         [(2, 0x1000 + 44, 47), (2, 0x1000 + 4 * 169, 51), (2, 0x1000 + 4 * 1732, 17),
                          (2, 0x1000 + 4 * 1749, 229)])
        self.assertEqual([(s, w[2]) for s, n, w in got if 3 <= s <= 12],
                         [(3, 0x1000 + 4 * 95), (4, 0x1000 + 4 * 58)] + [
                             (s, 0x1000 + 4 * f)
                             for s, f in zip(range(5, 13), (132, 220, 366, 432, 498, 653, 1631, 1687))])
        self.assertEqual([w[2] for s, n, w in got if s == 13],
                         [status_address(p) for p in (10000, 10023, 10083, 11264)])
        self.assertEqual([(s, w[2:]) for s, n, w in got if s >= 14], [
            (14, [4, 0, 0]), (14, [4, 0, 1]), (14, [4, 1, 0]), (14, [4, 1, 1]),
            (15, [0, 0, 0]), (15, [0, 0, 1]), (15, [0, 0, 2]), (15, [0, 1, 0]),
            (16, [1, 0, 0]), (16, [1, 1, 0]), (16, [1, 1, 1]),
            (17, [3, 0, 0]), (17, [3, 1, 0]),
            (18, [2, 0, 0]), (18, [2, 0, 1]), (18, [2, 1, 0]),
            (19, [4, 0, 0, 0, 32]), (19, [4, 1, 0, 0, 32]), (20, [0, 0, 0, 0, 32]), (21, [1, 1, 0, 0, 32]),
            (23, [2, 0, 0, 0, 32])])
        older = km.MAP.start_up_requests(0, 1)
        self.assertEqual([w[2:] for s, n, w in older if s == 10], [[0x1000 + 4 * 618, 958]])
        self.assertEqual([w[2:] for s, n, w in older if s == 13][-1], [status_address(11138), 117])

    def test_radar_reads(self):
        cases = [(1, 350, 20, 2, 5, [(status_address(10285 + 46 + 350), 10), (status_address(10285 + 46), 10)]),
                 (2, 0, 360, 2, 5, [(status_address(10691 + 46), 360)]),
                 (1, 10, 5, 0, 0, [(status_address(10261 + 46 + 10), 5)]),
                 (2, 100, 400, 2, 5, [(status_address(10691 + 146), 260), (status_address(10691 + 46), 140)])]
        for meter, first, count, control, status, reads in cases:
            with self.subTest(meter=meter, first=first, count=count):
                self.assertEqual(km.radar_reads(meter, first, count, control, status), reads)

    def test_command_line(self):
        for args, status, lines in ((["convert", "Helm2Host", "0", "1", "95"], 0, ["58 2 control exact"]),
                                    (["convert", "Helm2Host", "0", "1", "1630"], 0, ["1575 10 control clamp"]),
                                    (["layouts", "51", "17"], 0, ["0 1"]),
                                    (["versions", "53", "24"], 0, ["conflict=0 new=1"]),
                                    (["versions", "54", "0"], 0, ["called-before"]),
                                    (["radar", "1", "350", "20", "2", "5"], 0, ["0x20aa4 10", "0x2052c 10"]),
                                    (["table", "2", "3"], 2, None)):
            with self.subTest(args=args):
                code, out, err = run_model("", args, "kestrel_map.py")
                self.assertEqual(code, status, err)
                if lines is not None:
                    self.assertEqual(out, lines)
        code, out, err = run_model("", ["table", "0", "1", "--by-space"], "kestrel_map.py")
        self.assertEqual(code, 0, err)
        self.assertIn("Helm2Host 1630 1575 10 control clamp", out)
        self.assertIn("Host2Helm 58 95 2 control exact", out)
        self.assertIn("Host2Helm 11255 fail", out)


class Meters(unittest.TestCase):
    def test_ballistics(self):
        store = meters.KestrelMeterStore()
        store.set(2, 5, -300, 0)
        store.step(0)
        self.assertEqual(store.value(2, 5), -322)              # -300 / 16 truncates to -18
        store.set(2, 9, -100, 0)
        store.meter(2, 9).value, store.meter(2, 9).release = -110, 99999
        store.step(3000)                                       # the peak would fall to -110: it takes the value
        self.assertEqual((store.value(2, 9 + 166), store.meter(2, 9).hold_time), (-110, 6000))
        store.set(5, 20, 7, 1000)
        store.set(5, 12, 9, 1000)
        store.step(3999)                                       # t is the arrival + 200: 3.2 s after it at 4000
        self.assertEqual((store.value(5, 20), store.value(5, 12)), (7, 9))
        store.step(4000)
        self.assertEqual((store.value(5, 20), store.value(5, 12)), (-1200, 0))
        store.set(8, 3, 50, 0)
        store.set(8, 3, 40, 0)
        self.assertEqual(store.value(8, 3), 50)                # the dose only rises
        store.set(3, 12, -700, 0)
        store.step(99999)
        self.assertEqual(store.value(3, 12), -700)             # plain words 9..18 do not fall
        self.assertEqual(store.value(12, 0), 0)

    def test_values_counts_and_indicators(self):
        store = meters.KestrelMeterStore()
        self.assertEqual([store.value(5, i) for i in (1, 406 + 1, 9, 12, 46, 405)],
                         [-1000, -1000, -1200, 0, -10000, -10000])
        store.set(2, 3, 45, 200)
        self.assertEqual((store.value(2, 3), store.value(2, 169), store.served_count(2, 3), store.served_count(2, 169)),
                         (30, 30, 2, 0))                       # limited; value and peak each counted
        store.levels = (1, 0)
        store.set(0, 70, 0, 200)
        self.assertEqual((store.value(13, 0), store.value(14, 0)), (2000, 0))
        store.set(10, 0, 1500, 200)
        store.set(10, 0, 900, 200)
        self.assertEqual((store.value(14, 0), store.served_count(14, 0)), (1500, 1))

    def test_messages(self):
        valid_in = [5] * 19 + [1]
        cases = [
            ("input meters", 11097, valid_in, 19),
            ("input validity 0", 11097, valid_in[:19] + [0], "valid 0"),
            ("too short for its validity word", 11097, valid_in[:19], "short 11097..11115"),
            ("loudness meter 2", 10691, [1] * 45, 44),
            ("levels from inside the module", 10120, [1] * 165, 165),
            ("further status", 11264, [1] * 117, "unhandled 11264..11380"),
        ]
        for label, first, values, expected in cases:
            with self.subTest(label):
                got = meters.KestrelMeterStore().block(first, values, 200)
                self.assertEqual(got if isinstance(got, str) else len(got), expected)
        store = meters.KestrelMeterStore()
        store.block(11097, valid_in[:19] + [0], 200)
        self.assertEqual((store.value(3, 19), store.value(3, 5)), (0, -1000))   # validity stored, no meter moved

    def test_command_line(self):
        script = ("set 2 5 -300 0\nstep 0\nshow 2 5\nset 8 3 50 0\nset 8 3 40 0\nvalue 8 3\n"
                  "levels 0 1\nset 0 5 1 0\nvalue 14 0\n")
        code, out, err = run_model(script)
        self.assertEqual(code, 0, err)
        self.assertEqual(out, ["2 5 value=-322 hold=-300 release=40 hold_time=3000 flag_time=0 count=3",
                               "8 3 50", "14 0 2000"])


class Mirror(unittest.TestCase):
    def test_reads(self):
        # (type, group, id, served, warning or None)
        cases = [
            (1, 1, 60, False, None),                 # another scene group: 0 without a line
            (1, 0, 95, False, um.KESTREL_WARNING + "Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: 95"),
            (3, 0, 700, False, um.KESTREL_WARNING + "Device::PRESET_IN. paramID: 700"),
            (3, 7, 600, True, None),                 # any group of the input type
            (0, 0, 100, True, None),
            (0, 1, 10119, False, None),              # level meters: the meter store's
            (0, 1, 10300, True, None),
            (0, 1, 11255, False, None),              # dose meters: the meter store's
            (7, 0, 11140, True, None),               # calibration status through the calibration type
            (6, 9, 400, False, um.KESTREL_WARNING + "PRESET_GAUGE_2, paramGroup: 9, paramID: 400"),
            (10, 0, 5, False, None),
        ]
        for ptype, group, pid, served, warning in cases:
            with self.subTest(type=ptype, group=group, id=pid):
                self.assertEqual(um.get_outcome(um.KESTREL, ptype, group, pid), (served, warning))

    def test_stores_and_marks(self):
        # (type, group, id, store, mark (slot, group, index) or None, note)
        cases = [
            (1, 0, 60, um.STORE, (2, 0, 2), ""),
            (1, 0, 90, um.STORE, (2, 0, 90), ""),
            (1, 2, 60, um.NONE, None, ""),
            (0, 0, 100, um.STORE, None, ""),
            (0, 0, 5, um.NONE, None,
             "WARNING: Kestrel SyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: 5"),
            (0, 1, 0, um.STORE, (1, 1, 0), "layout"),
            (0, 1, 10027, um.STORE, (1, 1, 10027), "meter (0, 4)"),
            (0, 1, 11100, um.STORE, (1, 1, 11100), "meter (3, 3)"),
            (0, 1, 10700, um.STORE, (1, 1, 10700), "counter"),
            (0, 1, 10119, um.NONE, (1, 1, 10119), ""),
            (5, 9, 370, um.STORE, (6, 9, 4), ""),
            (5, 6, 391, um.STORE, (8, 6, 391), ""),   # the engine group word at its own bit
            (6, 6, 470, um.STORE, (9, 6, 470), ""),
            (6, 0, 470, um.STORE, None, ""),          # (6, 0) has no map
            (5, 3, 400, um.NONE, None, "WARNING: Kestrel SyncTask::SetParamValue(): PRESET_GAUGE_1/PRESET_GAUGE_2, "
                                       "in default. paramGroup: 3 , paramID: 400"),
            (9, 0, 140, um.STORE, (3, 0, 8), ""),
            (2, 0, 300, um.STORE, (4, 0, 300), ""),
            (4, 0, 700, um.STORE, (11, 0, 700), ""),
            (7, 0, 1640, um.STORE, (12, 0, 9), ""),
            (8, 0, 1725, um.STORE, (13, 0, 1725), ""),
            (0x104, 0, 700, um.NONE, None, "dependents"),
            (4, 0x100, 660, um.STORE, (11, 0, 7), ""),  # the group by its low byte
        ]
        for ptype, group, pid, store, mark, note in cases:
            with self.subTest(type=ptype, group=group, id=pid):
                self.assertEqual(um.set_outcome(um.KESTREL, ptype, group, pid), (store, mark, note))
        self.assertEqual([s for s in range(14) if s not in um.KESTREL_SLOTS.values()], [5])

    def test_reset_values(self):
        reset = um.kestrel_reset()
        cases = {392: -1, 397: -1, 398: None, 684: -1, 1662: -1, 1718: -1, 1668: -1, 10120: -1000, 10283: -1000,
                 10284: None, 11115: -1000, 11134: -1000, 11262: -1000, 10293: -1000, 10294: -1200, 10297: None,
                 10331: -10000, 11096: -10000, 10690: -10000, 10691: None}
        for pid, value in cases.items():
            with self.subTest(id=pid):
                self.assertEqual(reset.get(pid), value)
        code, out, err = run_model("", ["reset", "kestrel"], "unit_mirror.py")
        self.assertEqual((code, len(out), out[0]), (0, len(reset), "392 -1"), err)

    def test_command_line(self):
        code, out, err = run_model("", ["table", "kestrel", "1", "0"], "unit_mirror.py")
        self.assertEqual(code, 0, err)
        self.assertEqual(len(out), 11382)
        self.assertEqual(out[60], "60 | served | store mark=2:0:2")


class StartValues(unittest.TestCase):
    def test_every_row_starts_inside_its_limits(self):
        for board in (0, 1):
            for rate in (48, 96):
                with self.subTest(board=board, rate=rate):
                    values = kestrel.kestrel_values(board=board, rate=rate)
                    for first, last, lo, hi in kestrel.rows(board, rate, values):
                        for pid in range(first, last + 1):
                            self.assertTrue(lo <= values[pid] <= hi, (pid, values[pid], lo, hi))


class KestrelUnit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "kestrel", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          "--invalid", "6", address="127.0.0.111", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        for line in ("kestrel-fault-clear", "kestrel-put 0 54", "kestrel-put 10000 24", "kestrel-rate 48"):
            self.sim.control(line)

    def test_discovery_as_kestrel(self):
        with udp_client() as u:
            u.sendto(wire.build_discovery_request("Hv Helm", 1), (self.sim.addr(), self.sim.ports[0]))
            got = {d[16:20]: d for d, _ in collect(u, 2.0, want=3)}
        self.assertEqual(sorted(struct.unpack(">I", k)[0] for k in got), [6, 7, 8])    # control, upload, meter
        for d in got.values():
            self.assertTrue(d[20:].startswith(b"Sim1_Kestrel_1"), d[20:40])
            self.assertEqual(d[4:8], bytes.fromhex("00120000"))

    def test_start_up_words_in_each_table_pair(self):
        # (control version, status version, program id, unit address)
        cases = [(54, 24, 95, 0x1000 + 4 * 95), (51, 17, 95, 0x1000 + 4 * 58), (53, 24, 653, 0x1000 + 4 * 653),
                 (51, 17, 653, 0x1000 + 4 * 618), (51, 17, 10285, status_address(10261)),
                 (54, 21, 11251, status_address(11149)), (55, 24, 1749, 0x1000 + 4 * 1749)]
        with signed_on(self.sim) as s:
            for control, status, pid, address in cases:
                with self.subTest(control=control, status=status, id=pid):
                    self.sim.control("kestrel-put 0 %d" % control)
                    self.sim.control("kestrel-put 10000 %d" % status)
                    self.assertEqual(self.sim.control("kestrel-layout"),
                                     "OK control=%d status=%d" % (km.control_layout_for(control),
                                                                  km.status_layout_for(status)))
                    value = int(self.sim.control("kestrel-get %d" % pid).split()[1])
                    self.assertEqual(signed(ask(s, [2, 4, address, 1])[3:]), [value])
            self.sim.control("kestrel-put 0 51")
            self.sim.control("kestrel-put 10000 17")
            # A write at the unit's address lands on the program's id.
            s.sendall(wire.hvmsg_frame(6, [1, 4, 0x1000 + 4 * 58, 7]))
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 58, 1])[3], 7)
            self.assertEqual(self.sim.control("kestrel-get 95"), "OK 7")
            reply = ask(s, [2, 4, 0x1000, 4])
            self.assertEqual(reply[:4], [2, 7, 0x1000, 51])

    def test_every_start_up_request_is_answered(self):
        with signed_on(self.sim) as s:
            for control, status in ((54, 24), (51, 17)):
                self.sim.control("kestrel-put 0 %d" % control)
                self.sim.control("kestrel-put 10000 %d" % status)
                layouts = km.control_layout_for(control), km.status_layout_for(status)
                banks = {t: (1, 1) for t in range(5)}
                for stage, name, words in km.MAP.start_up_requests(*layouts, banks):
                    with self.subTest(control=control, stage=stage, words=words):
                        s.sendall(wire.hvmsg_frame(6, words))
                        if words[0] == 2:
                            # Replies of at most 396 words, one after the other, up to the read's last word.
                            address, left = words[2], words[3]
                            while left > 0:
                                reply = recv_words(s)[1]
                                self.assertEqual(reply[:3], [2, min(left, 396) + 3, address])
                                address, left = address + 4 * (len(reply) - 3), left - (len(reply) - 3)
                        elif words[0] == 17:
                            self.assertEqual(recv_words(s)[1][2:5], words[2:5])
                        else:
                            replies = [recv_words(s)[1] for _ in range(32)]
                            self.assertEqual([r[5] for r in replies], list(range(32)))

    def test_triggers_are_set_back_and_pushed(self):
        with signed_on(self.sim) as s:
            for pid in (687, 694, 408, 474, 696, 1300):
                with self.subTest(id=pid):
                    address = 0x1000 + 4 * pid if pid < 10000 else status_address(pid)
                    s.sendall(wire.hvmsg_frame(6, [1, 4, address, 1]))
                    self.assertEqual(recv_words(s)[1], [2, 4, address, 0])
                    self.assertEqual(self.sim.control("kestrel-get %d" % pid), "OK 0")
            s.sendall(wire.hvmsg_frame(6, [1, 4, 0x1000 + 4 * 689, 2]))        # an ordinary setting: kept, no push
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 689, 1])[3], 2)
            self.sim.wait_log("EV", "hvmsg", "write 689+1 = 2")
            self.sim.control("kestrel-put 689 0")
            self.assertEqual(self.sim.control("kestrel-set 10047 1"), "OK 0x%x" % status_address(10047))
            self.assertEqual(recv_words(s)[1], [2, 4, status_address(10047), 1])
            self.sim.control("kestrel-put 10047 0")

    def test_banks_and_studio_recall_at_96k(self):
        with signed_on(self.sim) as s:
            for ptype in range(5):
                for pid in (0, 1):
                    self.assertEqual([ask(s, [17, 5, ptype, pid, n])[6] for n in (0, 1)], [1, 0], (ptype, pid))
            header = ask(s, [18, 7, 4, 1, 0, 5, 1])
            self.assertEqual((header[:7], wire.words_to_text(header[7:15])), ([18, 32, 4, 1, 0, 5, 1], "Studio U 1.5"))
            # (rate, unit type, answer after the five words of the command)
            current = 48
            for rate, ptype, answer in ((48, 4, [0]), (96, 4, [3, 6, 0, 2]), (96, 0, [0])):
                with self.subTest(rate=rate, type=ptype):
                    self.sim.control("kestrel-rate %d" % rate)
                    drain_pushes(s, 3 if rate != current else 0)          # the clock words of the new rate
                    current = rate
                    s.sendall(wire.hvmsg_frame(6, [19, 7, ptype, 0, 0, 3, 0]))
                    self.assertEqual(recv_words(s)[1], [19, 7 + len(answer), ptype, 0, 0, 3, 0] + answer)
            self.sim.control("kestrel-studio 5 1 1")
            self.assertEqual(ask(s, [19, 7, 4, 0, 0, 3, 0])[7:], [3, 0, 0, 0])
            self.sim.control("kestrel-studio 6 1 2")

    def test_meter_stream_after_log_on(self):
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            start = status_address(10119)
            first = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1:]
            rest = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[:-1]
            blocks = [wire.bytes_to_words(d[4:]) for d, _ in first + rest]
            modules = km.STATUS_LAYOUTS[5]
            self.assertEqual([(b[2], b[1] - 3) for b in blocks],
                             [(status_address(modules[m].first), modules[m].count) for m in kestrel.METER_ORDER])
            self.assertEqual([b[-1] for b in blocks], [1, 1, 1, 0, 1, 1, 1, 1])          # --invalid 6
            store = meters.KestrelMeterStore()
            self.assertEqual(len(store.block(10119, signed(blocks[0][3:]), 200)), 165)
            self.assertEqual(store.value(2, 1), -202)
            self.sim.control("kestrel-fault meter truncate 10")
            cut = wire.bytes_to_words(collect_until(u, lambda d: len(d) < 4 + 4 * 13 + 1)[-1][0][4:])
            self.assertEqual((cut[1], len(cut)), (13, 13))                  # no validity word
            self.assertEqual(meters.KestrelMeterStore().block(10119, signed(cut[3:]), 200), "short 10119..10128")
            drain(u)

    def test_a_block_write_is_one_event_with_its_values(self):
        # A paste of a channel's 20 EQ words into speaker set 2, channel 3 (997 + 30 + 34 * 3 + 14).
        first = 997 + 30 + 34 * 3 + 14
        values = [(-1) ** k * (k * 7 % 121) for k in range(20)]
        with signed_on(self.sim) as s:
            s.sendall(wire.hvmsg_frame(6, [1, 23, 0x1000 + 4 * first] + [v & 0xFFFFFFFF for v in values]))
            self.assertEqual(signed(ask(s, [2, 4, 0x1000 + 4 * first, 20])[3:]), values)
            self.sim.wait_log("EV", "hvmsg", "write %d+20 = %s" % (first, " ".join(map(str, values))))
            writes = [r for r in self.sim.log_lines("EV", "hvmsg") if r[4:6] == ["write", "%d+20" % first]]
            self.assertEqual(len(writes), 1, writes)
            # In the older tables the same program ids lie elsewhere; the event names the program's ids.
            self.sim.control("kestrel-put 0 51")
            s.sendall(wire.hvmsg_frame(6, [1, 5, 0x1000 + 4 * 58, 3, -4 & 0xFFFFFFFF]))
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 58, 2])[3], 3)
            self.sim.wait_log("EV", "hvmsg", "write 95+2 = 3 -4")

    def test_radar_history_and_faults(self):
        with signed_on(self.sim) as s:
            for address, n in km.radar_reads(1, 350, 20):
                reply = signed(ask(s, [2, 4, address, n])[3:])
                self.assertEqual(len(reply), n)
            # Entry e (word 46 + e) holds radar position e + 1; entry 359 position 0.
            self.assertEqual(signed(ask(s, [2, 4, status_address(10691 + 46 + 7), 1])[3:]),
                             [heron.history_value(1, 8)])
            self.assertEqual(signed(ask(s, [2, 4, status_address(10691 + 46 + 359), 1])[3:]),
                             [heron.history_value(1, 0)])
            self.sim.control("kestrel-fault history:2 mute times=1")
            self.sim.control("kestrel-fault control:9 truncate 10")
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 498, 155])[1], 13)
            self.sim.control("kestrel-fault status:1 address +0x10000")
            self.assertEqual(ask(s, [2, 4, status_address(10023), 60])[2], status_address(10023) + 0x10000)
            self.sim.control("kestrel-fault bank-info:4 badlen +2")
            reply = ask(s, [17, 5, 4, 0, 0])
            self.assertEqual(reply[1], len(reply) + 2)
            self.sim.control("kestrel-fault recall:4 refuse 2")
            self.assertEqual(ask(s, [19, 7, 4, 0, 0, 3, 0])[-1], 2)
            s.sendall(wire.hvmsg_frame(6, [2, 4, status_address(10691 + 46), 10]))     # muted: no answer
            self.assertEqual(ask(s, [2, 4, 0x20000, 1])[3], 24)
            self.sim.control("kestrel-fault control:10 drop")
            s.sendall(wire.hvmsg_frame(6, [2, 4, 0x1000 + 4 * 653, 978]))
            assert_dropped(self, s)
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, 0x20000, 1])[3], 24)
            for line in ("kestrel-rate 44", "kestrel-studio 7 1 1", "ibis-get 0"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)


def control_address(pid):
    return 0x1000 + 4 * pid if pid < 10000 else status_address(pid)


class StatusAndBoard(unittest.TestCase):
    """The unit's status words, I/O states and MADI card set from the control channel, its board
    swapped, and the program's I/O writes logged by name (an AES unit at start)."""

    def setUp(self):
        self.sim = UnitSim("--family", "kestrel", "--board", "aes", "--keepalive-ms", "0", address="127.0.0.114",
                           inprocess=True)
        self.s = signed_on(self.sim)

    def tearDown(self):
        self.s.close()
        self.sim.close()

    def read(self, pid, n=1):
        return signed(ask(self.s, [2, 4, control_address(pid), n])[3:])

    def pushed(self):
        return recv_words(self.s)[1]

    def test_status_words_set_by_name_or_number_are_pushed_one_by_one(self):
        self.assertEqual([self.read(p)[0] for p in (10025, 10026, 10027, 10028, 10087, 191, 10053)],
                         [1, 1, 1, 1, 2, 0, 415])
        self.assertEqual(self.read(10090, 10), [2] * 10)
        self.assertEqual(self.read(10105, 3), [1, 64, 64])
        # (command arguments, the (id, value) pairs pushed in order)
        cases = [
            ("running=warning net=error", [(10025, 2), (10026, 3)]),
            ("remote=unsupported sync=noclock", [(10027, 2), (10028, 3)]),
            ("lock=freewheel bypass=on", [(10087, 3), (191, 1)]),
            ("lock=1 bypass=off running=ok", [(10087, 1), (191, 0), (10025, 1)]),
            ("temperature=-55 temperature=235", [(10053, -55), (10053, 235)]),
            ("aes1=1 aes8=3 tos=0 madi=1", [(10090, 1), (10097, 3), (10098, 0), (10099, 1)]),
            ("format=125 group4=1 io9=12", [(10090, 125), (10094, 1), (10099, 12)]),
            ("channels=32 available=0x40", [(10106, 32), (10107, 64)]),
        ]
        for args, pairs in cases:
            with self.subTest(args):
                answer = self.sim.control("kestrel-status " + args)
                self.assertEqual(answer, "OK " + " ".join("%d=%d" % p for p in pairs))
                self.assertEqual([self.pushed() for _ in pairs],
                                 [[2, 4, control_address(pid), v & 0xFFFFFFFF] for pid, v in pairs])
                self.assertEqual([self.read(pid)[0] for pid, _ in pairs[-1:]], [pairs[-1][1]])
        for bad in ("kestrel-status", "kestrel-status running", "kestrel-status volume=1",
                    "kestrel-status lock=maybe", "plover-status power=3"):
            with self.subTest(bad):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(bad)

    def test_madi_card_and_domain_switches(self):
        # (command, its answer, the (id, value) pairs pushed in order)
        cases = [
            ("kestrel-madi off", "OK 10105=0 10106=0 10107=0", [(10105, 0), (10106, 0), (10107, 0)]),
            ("kestrel-madi on 32", "OK 10105=1 10106=32 10107=64", [(10105, 1), (10106, 32), (10107, 64)]),
            ("kestrel-madi on 64 0", "OK 10105=1 10106=64 10107=0", [(10105, 1), (10106, 64), (10107, 0)]),
            ("kestrel-rate 96", "OK", [(192, 1), (194, 4), (10085, 4), (10086, 96000)]),
            ("kestrel-rate 48", "OK", [(192, 0), (194, 3), (10085, 3), (10086, 48000)]),
        ]
        for line, answer, pairs in cases:
            with self.subTest(line):
                self.assertEqual(self.sim.control(line), answer)
                self.assertEqual([self.pushed() for _ in pairs], [[2, 4, control_address(p), v] for p, v in pairs])
        for bad in ("kestrel-madi", "kestrel-madi on 65", "kestrel-madi maybe", "kestrel-madi on 1 2 3"):
            with self.subTest(bad):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(bad)

    def test_io_writes_are_logged_by_name_and_the_domain_write_moves_the_clock(self):
        self.s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(192), 1]))         # "44.1-96"
        self.assertEqual([self.pushed() for _ in range(3)],
                         [[2, 4, control_address(p), v] for p, v in ((194, 4), (10085, 4), (10086, 96000))])
        self.sim.wait_log("EV", "hvmsg", "io domain = 1")
        self.s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(331), 5]))         # a MADI cell press
        self.s.sendall(wire.hvmsg_frame(6, [1, 5, control_address(336), 40, 41]))
        self.s.sendall(wire.hvmsg_frame(6, [1, 5, control_address(193), 0, 4]))
        self.assertEqual(self.read(331), [5])
        for line in ("madi router-channel = 5", "madi route 5 = 40", "madi route 6 = 41", "io clock-master = 0",
                     "io internal-rate = 4"):
            self.sim.wait_log("EV", "hvmsg", line)
        self.s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(192), 0]))         # "44.1-48": 194 back to 48 kHz
        self.assertEqual([self.pushed() for _ in range(3)],
                         [[2, 4, control_address(p), v] for p, v in ((194, 3), (10085, 3), (10086, 48000))])

    def test_a_board_swap_brings_the_boards_words(self):
        self.sim.control("kestrel-rate 96")
        for board, words in (("sdi", {10012: 0, 192: 1, 10086: 4, 10090: 66, 10105: 0, 10107: 0, 196: 0}),
                             ("aes", {10012: 1, 192: 1, 194: 4, 10086: 96000, 10090: 2, 10105: 1, 10107: 64,
                                      196: 1})):
            with self.subTest(board):
                self.assertEqual(self.sim.control("kestrel-board " + board), "OK dropped=1")
                assert_dropped(self, self.s)
                self.s.close()
                self.s = signed_on(self.sim)
                self.assertEqual({p: self.read(p)[0] for p in words}, words)
                values = {p: self.read(p)[0] for p in range(10083, 10119)}
                for first, last, lo, hi in kestrel.rows(words[10012], 96, values):
                    for pid in range(max(first, 10083), min(last, 10118) + 1):
                        self.assertTrue(lo <= values[pid] <= hi, (pid, values[pid]))
        self.s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(192), 0]))
        self.sim.wait_log("EV", "hvmsg", "io domain = 0")
        self.sim.control("kestrel-board sdi")
        assert_dropped(self, self.s)
        self.s.close()
        self.s = signed_on(self.sim)
        self.s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(192), 1]))        # SDI: Bypass Option, no clock
        self.sim.wait_log("EV", "hvmsg", "io bypass-option = 1")
        self.assertEqual(self.read(10086), [3])


class OutputMeters(unittest.TestCase):
    """The output status words (meter module 4, status 11117 + index) in the meter stream: sound
    level, measurement time, dose, exposure moving each burst; any held from the control channel."""

    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "kestrel", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          address="127.0.0.115", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def bursts(self, u, n):
        """The module-4 messages of the next n bursts, as meter-store values {index: value}."""
        first = status_address(11117)
        out = []
        while len(out) < n:
            got = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == first)
            words = signed(wire.bytes_to_words(got[-1][0][4:]))
            store = meters.KestrelMeterStore()
            self.assertIsInstance(store.block(11117, words[3:], 200), list)
            out.append({i: store.value(4, i) for i in range(2, 9)})
        return out

    def test_dose_words_move_and_can_be_held(self):
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            seen = self.bursts(u, 30)
            levels = {b[3] for b in seen}
            self.assertGreater(len(levels), 3)
            self.assertTrue(all(700 <= b[3] <= 860 and 780 <= b[6] <= 860 for b in seen), seen)
            self.assertEqual([b[7] for b in seen], [0] * 30)
            times = [b[4] for b in seen]
            self.assertEqual(times, sorted(times))
            self.assertTrue(all(b[5] == b[4] // 4 for b in seen), seen)
            # Held by name or index, kept while the others move; free lets them go.
            self.assertEqual(self.sim.control("kestrel-meter time=3600 flag=1 5=1015 exposure=902"),
                             "OK 4=3600 5=1015 6=902 7=1")
            held = self.bursts(u, 5)
            self.assertEqual([(b[4], b[5], b[6], b[7]) for b in held], [(3600, 1015, 902, 1)] * 5)
            self.assertGreater(len({b[3] for b in held}), 1)
            self.assertEqual(self.sim.control("kestrel-meter stop"), "OK")
            still = self.bursts(u, 3)
            self.assertEqual(len({b[3] for b in still[1:]}), 1)
            self.sim.control("kestrel-meter run")
            self.sim.control("kestrel-meter free")
            self.assertEqual([b[7] for b in self.bursts(u, 2)], [0, 0])
            for bad in ("kestrel-meter", "kestrel-meter volume=1", "kestrel-meter 18=1", "kestrel-meter dose",
                        "kestrel-meter level=x"):
                with self.subTest(bad):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(bad)
            drain(u)


class UnitWithFiles(unittest.TestCase):
    """A Kestrel with a file-transfer folder of its own (`address`, extra options in `options`)."""

    address, options = "127.0.0.116", ()

    def setUp(self):
        self.root = tempfile.TemporaryDirectory(prefix="kestrel-files-")
        self.sim = UnitSim("--family", "kestrel", "--keepalive-ms", "0", "--ftp-port", "0", "--ftp-user", "helm",
                           "--ftp-password", "pw", "--ftp-root", self.root.name, *self.options,
                           address=self.address, inprocess=True)

    def tearDown(self):
        self.sim.close()
        self.root.cleanup()

    def ftp(self, addr=None):
        f = ftplib.FTP()
        f.connect(addr or self.address, self.sim.port("ftp"), timeout=WAIT)
        f.login("helm", "pw")
        return f


class LibraryAndRoutes(UnitWithFiles):
    """Recalls the unit leaves unanswered on a switch, route writes logged by name, and the
    Kestrel's bank files over its file transfer."""

    def setUp(self):
        super().setUp()
        self.s = signed_on(self.sim)

    def tearDown(self):
        self.s.close()
        super().tearDown()

    def test_a_recall_left_unanswered_on_a_switch(self):
        self.sim.control("kestrel-fault recall:4 mute times=1")
        self.s.sendall(wire.hvmsg_frame(6, [19, 7, 4, 1, 0, 5, 0]))
        self.sim.wait_log("EV", "hvmsg", "unanswered recall 4 1 0 5 0")
        # Nothing came for it: the next request's answer is the first thing on the link.
        self.assertEqual(ask(self.s, [19, 7, 4, 1, 0, 5, 0]), [19, 8, 4, 1, 0, 5, 0, 0])
        self.sim.wait_log("EV", "hvmsg", "preset-command 19 4 1 0 5 0")
        self.sim.control("kestrel-fault recall:0 mute")              # always, until cleared
        for _ in range(2):
            self.s.sendall(wire.hvmsg_frame(6, [19, 7, 0, 1, 0, 0, 0]))
        self.assertEqual(ask(self.s, [19, 7, 1, 1, 0, 0, 0])[-1], 0)
        self.sim.control("kestrel-fault-clear")
        self.assertEqual(ask(self.s, [19, 7, 0, 1, 0, 0, 0])[-1], 0)

    def test_route_writes_are_logged_by_name(self):
        # (first program id, words written, the log lines in order)
        cases = [
            (263, [17], ["route Src2 1 = 17"]),
            (253, [5, 6, 0], ["route Src1 7 = 5", "route Src1 8 = 6", "route Src1 9 = 0"]),
            (295, [50], ["route M2 1 = 50"]),
            (312, [3, 4], ["route Set1 8 = 3", "route Set2 1 = 4"]),
            (324, [26], ["route Set3 4 = 26"]),
            (329, [25, 26], ["route Ph 1 = 25", "route Ph 2 = 26"]),
        ]
        for first, words, lines in cases:
            with self.subTest(first=first):
                before = len(self.sim.log_lines("EV", "hvmsg"))
                self.s.sendall(wire.hvmsg_frame(6, [1, 3 + len(words), control_address(first)] + words))
                self.sim.wait_log("EV", "hvmsg", "write %d+%d = %s" % (first, len(words), " ".join(map(str, words))))
                got = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg")[before:] if r[4] == "route"]
                self.assertEqual(got, lines)
        self.sim.control("kestrel-put 10047 1")
        self.s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(247), 2]))
        self.sim.wait_log("EV", "hvmsg", "route Src1 1 = 2 locked")
        self.sim.control("kestrel-put 10047 0")

    def test_bank_files_of_each_type(self):
        for ptype, name in ((4, "Usr_Sys_0.xml"), (0, "Usr_Sce_0.xml"), (1, "Usr_Rou_0.xml"), (2, "Usr_Inp_0.xml"),
                            (3, "Usr_Met_0.xml")):
            with self.subTest(type=ptype):
                self.assertEqual(ask(self.s, [27, 6, ptype, 1, 0, avocet.BANK_TO_FILE])[6], 0)
                got = io.BytesIO()
                with self.ftp() as f:
                    f.retrbinary("RETR " + name, got.write)
                self.assertIn(('name="%s U 1.5"' % kestrel.TYPE_NAMES[ptype]).encode(), got.getvalue())
                self.assertEqual(ask(self.s, [27, 6, ptype, 1, 0, avocet.DELETE_BANK])[6], 0)
                self.assertEqual(ask(self.s, [18, 7, ptype, 1, 0, 5, 1])[6], 0)          # preset 5 gone
                self.assertEqual(ask(self.s, [27, 6, ptype, 1, 0, avocet.FILE_TO_BANK])[6], 0)
                header = ask(self.s, [18, 7, ptype, 1, 0, 5, 1])
                self.assertEqual((header[6], wire.words_to_text(header[7:15])),
                                 (1, "%s U 1.5" % kestrel.TYPE_NAMES[ptype]))
                self.assertEqual(ask(self.s, [27, 6, ptype, 1, 0, avocet.CLEAN_UP])[6], 0)
                self.assertNotIn(name, os.listdir(self.root.name))


UPDATE_ADDRESS, MOVED = "127.0.0.117", "127.0.0.118"


class Update(UnitWithFiles):
    """The Kestrel's software pages against the unit: version 10004 and build 10005, upload
    commands 4 to 7 with the shared update peer, the reboot, the reset through 10001, a new
    address in 1733, syslog.txt, and the switches a failing update asks for."""

    address, options = UPDATE_ADDRESS, ("--meter-ms", "0", "--reboot-ms", "200")

    def cmd(self, s, *words):
        s.sendall(wire.hvmsg_frame(7, list(words)))
        return recv_words(s)[1]

    def versions(self, addr=UPDATE_ADDRESS):
        with wait_connect(addr, self.sim.port("hvmsg")) as s:
            return ask(s, [2, 4, status_address(10004), 2])[3:]

    def syslog(self, addr=UPDATE_ADDRESS):
        got = io.BytesIO()
        with self.ftp(addr) as f:
            f.retrbinary("RETR syslog.txt", got.write)
        return [line.split(" ", 2)[2] for line in got.getvalue().decode("latin-1").splitlines()]

    def test_an_update_brings_the_unit_back_with_the_archive_version(self):
        self.assertEqual(self.versions(), [0x010200, heron.START_SVN])
        data = archive(self.root.name, "../new.hva", "--entries", "2", "--set", "1:SWVersion=1.3.0",
                       "--set", "2:SWVersion=1.3.0", "--set", "1:SVNInfo=r4321")
        with self.ftp() as f:
            f.storbinary("STOR new.hva", io.BytesIO(data))
        name = wire.text_to_words("new.hva", 16)
        with wait_connect(UPDATE_ADDRESS, self.sim.port("hvupload")) as s:
            self.assertEqual(self.cmd(s, 3, 2), [3, 3, 0])
            self.assertEqual(self.cmd(s, 7, 2)[:7], [7, uu.INFO_WORDS, 0, 1, 2, 0, heron.START_SVN])
            # A refused store step (the switch), a wrong size, then the store.
            self.sim.control("reply hvupload 4 status=3 once")
            self.assertEqual(self.cmd(s, 4, 20, *(name + [len(data)])), [4, 3, 3])
            self.assertEqual(self.cmd(s, 4, 20, *(name + [len(data) + 1])), [4, 3, 2])
            self.assertEqual(self.cmd(s, 4, 20, *(name + [len(data)])), [4, 3, 0])
            self.assertEqual(self.cmd(s, 5, 2), [5, 3, 0])
        wait_rebooted(self.sim, 2)
        with wait_connect(UPDATE_ADDRESS, self.sim.port("hvupload")) as s:
            self.assertEqual(self.cmd(s, 7, 2)[3:7], [1, 3, 0, 4321])
        self.assertEqual(self.versions(), [0x010300, 4321])
        with open(os.path.join(self.root.name, "new.hva"), "rb") as f:
            self.assertEqual(f.read(), data)
        started = [line for line in self.syslog() if "started" in line]
        self.assertEqual(started, ["Sim1_Kestrel_1 started at %s, software 1.2.0 (svn 3999)" % UPDATE_ADDRESS,
                                   "Sim1_Kestrel_1 started at %s, software 1.3.0 (svn 4321)" % UPDATE_ADDRESS])

    def test_an_abort_forgets_the_archive_and_a_cut_put_leaves_a_short_file(self):
        data = archive(self.root.name, "../one.hva", "--set", "1:SWVersion=2.0.0")
        self.sim.control("ftp-cut-put 100")
        f = self.ftp()
        with self.assertRaises((ftplib.Error, EOFError, OSError)):
            f.storbinary("STOR one.hva", io.BytesIO(data))
            f.voidcmd("NOOP")
        f.close()
        self.sim.wait_log("EV", "ftp", "cut STOR %s after 100" % os.path.join(self.root.name, "one.hva"))
        name = wire.text_to_words("one.hva", 16)
        with wait_connect(UPDATE_ADDRESS, self.sim.port("hvupload")) as s:
            self.assertEqual(self.cmd(s, 4, 20, *(name + [len(data)])), [4, 3, 2])      # the short file
            with self.ftp() as f:                                                      # the next put is whole
                f.storbinary("STOR one.hva", io.BytesIO(data))
            self.assertEqual(self.cmd(s, 4, 20, *(name + [len(data)])), [4, 3, 0])
            self.assertEqual(self.cmd(s, 6, 2), [6, 3, 0])
        self.sim.control("reboot 100")
        wait_rebooted(self.sim, 2)
        self.assertEqual(self.versions(), [0x010200, heron.START_SVN])
        for line in ("ftp-cut-put", "ftp-cut-put x"):
            with self.subTest(line):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(line)

    def test_a_unit_that_stays_down_until_told(self):
        self.sim.control("reboot-ms 60000")
        with wait_connect(UPDATE_ADDRESS, self.sim.port("hvupload")) as s:
            self.assertEqual(self.cmd(s, 5, 2), [5, 3, 0])
        self.sim.wait_log("EV", "dev", "reboot 60000")
        with self.assertRaises(OSError):
            connect(UPDATE_ADDRESS, self.sim.port("hvupload"), timeout=1).close()
        self.sim.control("reboot-end")
        self.assertEqual(self.versions(), [0x010200, heron.START_SVN])

    def test_reset_through_10001_and_a_new_address_in_1733(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 1733, 1])[3], heron.pack_address(UPDATE_ADDRESS) & 0xFFFFFFFF)
            s.sendall(wire.hvmsg_frame(6, [1, 4, 0x1000 + 4 * 689, 2]))
            s.sendall(wire.hvmsg_frame(6, [1, 4, status_address(10001), 1]))
            self.assertEqual(recv_words(s)[1], [2, 4, status_address(10001), 0])        # taken, set back
            s.sendall(wire.hvmsg_frame(6, [1, 4, 0x1000 + 4 * 1733, heron.pack_address(MOVED)]))
            s.sendall(wire.hvmsg_frame(6, [1, 4, status_address(10002), 1]))
            self.assertEqual(recv_words(s)[1], [2, 4, status_address(10002), 0])
            self.sim.wait_log("EV", "hvmsg", "reboot requested")
        with wait_connect(MOVED, self.sim.port("hvmsg")) as s:
            self.assertEqual([signed(ask(s, [2, 4, control_address(p), 1])[3:])[0] for p in (689, 10001, 10002, 10003)],
                             [0, 0, 0, 7654321])
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 1733, 1])[3], heron.pack_address(MOVED))
        with self.assertRaises(OSError):
            connect(UPDATE_ADDRESS, self.sim.port("hvmsg"), timeout=1).close()
        self.assertIn("settings reset requested", self.syslog(MOVED))


GAUGE_MODULES = (10285, 10691)      # status modules of M1 and M2 (the program's numbering)
GAUGE_BASES = (366, 432)            # the meters' id bases


class Gauge(unittest.TestCase):
    """The loudness meters M1 and M2: their words while they measure, the radar jump with its
    history reads, and the editor's Pause and Reset written to the unit."""

    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "kestrel", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          address="127.0.0.119", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def block(self, s, meter):
        return signed(ask(s, [2, 4, status_address(GAUGE_MODULES[meter - 1]), 45])[3:])

    def entries(self, s, meter, first, count):
        """Radar-history entries first.. as the link reads them (kestrel_map.radar_reads)."""
        out = []
        for address, n in km.radar_reads(meter, first, count):
            out += signed(ask(s, [2, 4, address, n])[3:])
        return out

    def test_a_jump_from_100_to_130_and_the_history_the_link_reads(self):
        with signed_on(self.sim) as s:
            for meter in (1, 2):
                with self.subTest(meter=meter):
                    self.sim.control("kestrel-put %d 100" % (GAUGE_MODULES[meter - 1] + 22))
                    counter = self.block(s, meter)[33]
                    self.assertEqual(self.sim.control("kestrel-radar-jump 30 %d" % meter), "OK position=130")
                    block = self.block(s, meter)
                    self.assertEqual((block[22], block[33]), (130, counter))
                    # The link asks for 20 entries from 100: positions 101..120, the new points.
                    asked = self.entries(s, meter, 100, 20)
                    self.assertEqual(len(asked), 20)
                    self.assertTrue(all(v != heron.history_value(meter - 1, 101 + i) for i, v in enumerate(asked)))
                    # Words 23..32: positions 130 down to 121, as the history holds them.
                    self.assertEqual(block[23:33], self.entries(s, meter, 120, 10)[::-1])
                    self.assertEqual(self.entries(s, meter, 130, 1), [heron.history_value(meter - 1, 131)])
                    # Past the end: 355 more steps wrap to position 125.
                    self.assertEqual(self.sim.control("kestrel-radar-jump 355 %d" % meter), "OK position=125")
                    block = self.block(s, meter)
                    self.assertEqual(block[23:33], self.entries(s, meter, 115, 10)[::-1])
            for line in ("kestrel-radar-jump 0", "kestrel-radar-jump 360", "kestrel-radar-jump 5 3",
                         "kestrel-radar-jump", "plover-radar-jump 5"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)

    def test_a_running_meter_moves_its_words(self):
        self.sim.control("kestrel-gauge 2 run")
        try:
            with udp_client() as u:
                u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)),
                         (self.sim.addr(), self.sim.port("hvmeter")))
                first = status_address(GAUGE_MODULES[1])
                seen = []
                while len(seen) < 40:
                    got = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == first)
                    seen.append(signed(wire.bytes_to_words(got[-1][0][4:]))[3:])
                drain(u)
        finally:
            self.sim.control("kestrel-gauge 2 stop")
        positions = [w[22] for w in seen]
        self.assertEqual([(b - a) % 360 for a, b in zip(positions, positions[1:])], [1] * 39)
        markers = [w[17] for w in seen]
        self.assertEqual(markers, sorted(markers))
        self.assertGreater(len({w[9] for w in seen}), 3)                 # short-term loudness
        self.assertTrue(all(-330 <= w[9] <= -200 for w in seen), [w[9] for w in seen])
        self.assertTrue(all(-320 <= w[k] <= -80 for w in seen for k in range(1, 9)))   # true peaks
        self.assertLessEqual({w[16] for w in seen}, {0, 1})                # the peak lamp
        self.assertEqual(seen[-1][18:20], [2, 1])                          # states settled
        self.assertEqual(seen[-1][44], 1)                                  # validity word
        for w in seen:
            self.assertEqual(w[23], unit_gauge.point_value(w[17], 1))    # the newest point of the last step

    def test_pause_and_reset_written_by_the_editor(self):
        with signed_on(self.sim) as s:
            for meter in (1, 2):
                with self.subTest(meter=meter):
                    reset = GAUGE_BASES[meter - 1] + 42
                    self.sim.control("kestrel-radar-jump 7 %d" % meter)
                    counter = self.block(s, meter)[33]
                    s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(reset), 1]))
                    self.assertEqual(recv_words(s)[1], [2, 4, control_address(reset), 0])
                    block = self.block(s, meter)
                    self.assertEqual((block[33], block[18], block[19]), (counter + 1, 1, 0))
                    self.assertEqual(set(self.entries(s, meter, 0, 360)), {unit_gauge.CLEARED})
                    self.sim.wait_log("EV", "hvmsg", "counter=%d" % (counter + 1))
            for value, state in ((1, "paused"), (0, "measuring"), (1, "paused")):
                with self.subTest(pause=value):
                    s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(GAUGE_BASES[1] + 41), value]))
                    self.sim.wait_log("EV", "hvmsg", "gauge M2 " + state)
                    self.assertEqual(ask(s, [2, 4, control_address(GAUGE_BASES[1] + 41), 1])[3], value)


class MovingLevels(unittest.TestCase):
    """--moving-levels (the demo's Kestrel): the level meters, the input meters and both loudness
    meters move by themselves; without it they stand at their start values."""

    def bursts(self, sim, n):
        """{module first id: [its values, one list a burst]} of the next n bursts."""
        firsts = (10119, 11097) + GAUGE_MODULES
        out = {f: [] for f in firsts}
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (sim.addr(), sim.port("hvmeter")))
            while min(len(v) for v in out.values()) < n:
                for data, _ in collect(u, 0.2):
                    words = wire.bytes_to_words(data[4:])
                    first = 10000 + (words[2] - 0x20000) // 4
                    if first in out and len(out[first]) < n:
                        out[first].append(signed(words[3:]))
            drain(u)
        return out

    def test_levels_and_loudness_meters_move_only_when_asked(self):
        for moving, address in ((True, "127.0.0.121"), (False, "127.0.0.122")):
            with self.subTest(moving=moving):
                sim = UnitSim("--family", "kestrel", "--keepalive-ms", "0", "--meter-ms", "30", "--meter-port", "0",
                              *(["--moving-levels"] if moving else []), address=address, inprocess=True)
                try:
                    seen = self.bursts(sim, 12)
                finally:
                    sim.close()
                levels, inputs = seen[10119], seen[11097]
                meters_m1, meters_m2 = seen[GAUGE_MODULES[0]], seen[GAUGE_MODULES[1]]
                if not moving:
                    self.assertEqual(len({tuple(b[1:165]) for b in levels}), 1)
                    self.assertEqual(levels[0][1], -202)
                    self.assertEqual(len({tuple(b[1:9]) for b in inputs}), 1)
                    self.assertEqual(len({tuple(b[:44]) for b in meters_m1 + meters_m2}), 2)
                    continue
                for name, blocks, count in (("levels", levels, 164), ("inputs", inputs, 8)):
                    for word in (1, count):
                        values = [b[word] for b in blocks]
                        self.assertGreater(len(set(values)), 5, (name, word, values))
                        self.assertTrue(all(-400 <= v <= -50 for v in values), (name, word, values))
                    self.assertEqual(blocks[-1][-1], 1)                       # validity word
                for blocks in (meters_m1, meters_m2):
                    positions = [b[22] for b in blocks]
                    self.assertEqual(len(set(positions)), len(positions), positions)
                    self.assertGreater(len({b[9] for b in blocks}), 3)        # short-term loudness
                    self.assertTrue(all(-320 <= b[k] <= -80 for b in blocks for k in range(1, 9)))


class Calibration(unittest.TestCase):
    """The calibration interface: the wizard's requests written, the unit's reports pushed one step
    apart, each logged in order; the set's parameters after an apply; the switches."""

    def setUp(self):
        self.sim = UnitSim("--family", "kestrel", "--keepalive-ms", "0", address="127.0.0.120", inprocess=True)
        self.sim.control("kestrel-cal step 5")
        self.s = signed_on(self.sim)

    def tearDown(self):
        self.s.close()
        self.sim.close()

    def write(self, pid, value):
        self.s.sendall(wire.hvmsg_frame(6, [1, 4, control_address(pid), value & 0xFFFFFFFF]))

    def pushes_until(self, pid, value):
        """(id, value) of every pushed word up to and with `pid` = `value`."""
        out = []
        while not out or out[-1] != (pid, value):
            words = recv_words(self.s)[1]
            self.assertEqual((words[0], words[1]), (2, 4), words)
            out.append((10000 + (words[2] - 0x20000) // 4 if words[2] >= 0x20000 else (words[2] - 0x1000) // 4,
                        signed(words[3:])[0]))
        return out

    def reports(self):
        return [" ".join(r[6:]) for r in self.sim.log_lines("EV", "hvmsg") if r[4:6] == ["cal", "report"]]

    def requests(self):
        return [" ".join(r[6:]) for r in self.sim.log_lines("EV", "hvmsg") if r[4:6] == ["cal", "request"]]

    def read(self, pid):
        """The word's value, reports pushed meanwhile passed over."""
        address = control_address(pid)
        self.s.sendall(wire.hvmsg_frame(6, [2, 4, address, 1]))
        while True:
            words = recv_words(self.s)[1]
            if words[2] == address:
                return signed(words[3:])[0]

    def test_a_level_run_measures_each_channel_and_clears_the_run_flag(self):
        self.sim.control("kestrel-put %d 5" % kc.SET_BASES[1])            # set 2: 5.2, seven channels
        self.sim.control("kestrel-cal fail 4")
        self.sim.control("kestrel-cal invert 1")
        self.write(kc.WIZARD_ACTIVE + 1, 1)
        self.write(kc.LEVEL_RUN, 1)
        pushed = self.pushes_until(kc.LEVEL_RUN, 0)
        statuses = [(pid, v) for pid, v in pushed if kc.CH_FIRST <= pid < kc.CH_FIRST + 40 and (pid - kc.CH_FIRST) % 5 == 0]
        self.assertEqual(statuses, [(kc.CH_FIRST + 5 * c, v) for c in range(7) for v in (1, 3 if c == 4 else 2)])
        for c in range(7):
            with self.subTest(channel=c):
                got = [self.read(kc.CH_FIRST + 5 * c + k) for k in range(5)]
                distance, gain, delay = kc.measured(c)
                self.assertEqual(got, [3, 0, 0, 0, 0] if c == 4 else [2, int(c == 1), distance, gain, delay])
        self.assertEqual(self.read(kc.CH_FIRST + 5 * 7), 0)                 # no eighth channel in 5.2
        self.assertEqual(self.requests(), ["CAL_WIZARD_ACTIVE 1 = 1", "CAL_LEVEL_RUN = 1"])
        reports = self.reports()
        self.assertEqual(reports[:4], ["CAL_CH_STATUS 0 = 1", "CAL_MEASURE_GAIN = -40", "CAL_CH_INVERTED 0 = 0",
                                       "CAL_CH_DISTANCE 0 = 600"])
        self.assertEqual(reports[-1], "CAL_LEVEL_RUN = 0")
        self.assertEqual((self.read(11119), self.read(11125)), (0, 0))      # the microphone idle again
        # Stopped by the operator: the run ends where it is, nothing more is pushed.
        self.sim.control("kestrel-cal step 200")
        self.write(kc.LEVEL_RUN, 1)
        self.assertEqual(self.pushes_until(kc.CH_FIRST, 1)[-1], (kc.CH_FIRST, 1))
        self.assertGreater(self.read(11119), 700)                          # measuring: about 78 dB
        self.assertEqual(self.read(11125), 1)                              # first step: the status word
        self.write(kc.LEVEL_RUN, 0)
        self.sim.wait_log("EV", "hvmsg", "cal request CAL_LEVEL_RUN = 0")
        count = len(self.reports())
        time.sleep(0.5)
        self.assertEqual(len(self.reports()), count)
        self.assertEqual(self.read(kc.CH_FIRST), 1)

    def test_a_sub_run_measures_three_points_per_sub_and_the_combined_result(self):
        self.sim.control("kestrel-put %d 3" % kc.SET_BASES[0])            # set 1: 2.2, subs on channels 2, 3
        self.write(kc.WIZARD_ACTIVE, 1)
        self.write(kc.SUB_RUN, 1)
        self.pushes_until(kc.SUB_FIRST + 20 + 0, 2)
        for point in (1, 2):
            self.write(kc.SUB_NEXT, 1)
            self.assertEqual(self.pushes_until(kc.SUB_NEXT, 0), [(kc.SUB_NEXT, 0)])   # taken at once
            self.pushes_until(kc.SUB_FIRST + 20 + 5 * point, 2)
        self.pushes_until(kc.SUB_RUN, 0)
        points = [r for r in self.reports() if r.startswith("CAL_SUB_POINT_STATUS") and r.endswith("= 2")]
        self.assertEqual(points, ["CAL_SUB_POINT_STATUS %d %d = 2" % (i, j) for j in range(3) for i in range(2)])
        results = [r for r in self.reports() if r.startswith("CAL_SUB_RESULT")]
        self.assertEqual(results, ["CAL_SUB_RESULT_GAIN 0 = -107", "CAL_SUB_RESULT_STATUS 0 = 2",
                                   "CAL_SUB_RESULT_GAIN 1 = -127", "CAL_SUB_RESULT_STATUS 1 = 2"])
        self.assertEqual([self.read(kc.SUB_FIRST + 20 + 5 * j + 3) for j in range(3)],
                         [kc.point_gain(1, j) for j in range(3)])
        # A new run starts from nothing; cancelled, it stops.
        self.sim.control("kestrel-cal step 200")
        self.write(kc.SUB_RUN, 1)
        cleared = self.pushes_until(kc.SUB_FIRST, 1)
        self.assertIn((kc.SUB_RESULT, 0), cleared)
        self.write(kc.SUB_RUN, 0)
        self.sim.wait_log("EV", "hvmsg", "cal request CAL_SUB_RUN = 0")
        time.sleep(0.4)
        self.assertEqual(self.read(kc.SUB_FIRST), 1)

    def test_apply_writes_the_results_into_the_set_and_abort_stops_a_run(self):
        self.sim.control("kestrel-put %d 2" % kc.SET_BASES[2])            # set 3: 2.1, sub on channel 2
        self.sim.control("kestrel-put 643 1")                              # sweet spot 2
        self.sim.control("kestrel-cal invert 0")
        self.write(kc.WIZARD_ACTIVE + 2, 1)
        self.write(kc.LEVEL_RUN, 1)
        self.pushes_until(kc.LEVEL_RUN, 0)
        self.write(kc.SUB_RUN, 1)
        for point in (1, 2):
            self.pushes_until(kc.SUB_FIRST + 5 * (point - 1), 2)
            self.write(kc.SUB_NEXT, 1)
        self.pushes_until(kc.SUB_RUN, 0)
        self.write(kc.CH_SIZE + 1, 2)
        self.write(kc.CH_PHASE + 2, 180)
        self.write(kc.APPLY, 1)
        pushed = self.pushes_until(kc.APPLY, 0)
        base, k = kc.SET_BASES[2], 1
        expected = {}
        for c in range(3):
            ch = base + 30 + 34 * c
            distance, gain, delay = kc.measured(c)
            expected[ch + 13] = 2 if c == 1 else 0
            expected[ch + 1 + 3 * k] = delay
            expected[ch + 2 + 3 * k] = -107 if c == 2 else gain
            expected[ch + 3 + 3 * k] = 180 if c == 2 else int(c == 0)
        self.assertEqual(dict(pushed[:-1]), expected)
        self.assertEqual({pid: self.read(pid) for pid in expected}, expected)
        self.assertEqual(self.requests(), ["CAL_WIZARD_ACTIVE 2 = 1", "CAL_LEVEL_RUN = 1", "CAL_SUB_RUN = 1",
                                           "CAL_SUB_NEXT = 1", "CAL_SUB_NEXT = 1", "CAL_APPLY = 1"])
        self.assertEqual(self.reports()[-1], "CAL_APPLY = 0")
        # An abort during a level run: the run ends, the flags go back to 0, the abort last.
        self.sim.control("kestrel-cal step 50")
        self.write(kc.LEVEL_RUN, 1)
        self.pushes_until(kc.CH_FIRST, 1)
        self.write(kc.ABORT, 1)
        pushed = self.pushes_until(kc.ABORT, 0)
        self.assertEqual(pushed[-2:], [(kc.LEVEL_RUN, 0), (kc.ABORT, 0)])
        self.assertLessEqual(len(pushed), 8)

    def test_apply_without_the_sub_step_takes_the_subs_measured_level(self):
        self.sim.control("kestrel-put %d 2" % kc.SET_BASES[2])            # set 3: 2.1, sub on channel 2
        self.write(kc.WIZARD_ACTIVE + 2, 1)
        self.write(kc.LEVEL_RUN, 1)
        self.pushes_until(kc.LEVEL_RUN, 0)
        self.write(kc.APPLY, 1)                                            # the sub step skipped
        pushed = dict(self.pushes_until(kc.APPLY, 0)[:-1])
        sub = kc.SET_BASES[2] + 30 + 34 * 2
        distance, gain, delay = kc.measured(2)
        self.assertEqual((pushed[sub + 1], pushed[sub + 2]), (delay, gain))   # sweet spot 1: Delay, Level

    def test_a_held_request_is_never_cleared(self):
        self.sim.control("kestrel-cal hold apply next")
        self.write(kc.APPLY, 1)
        self.write(kc.SUB_NEXT, 1)
        self.sim.wait_log("EV", "hvmsg", "cal held CAL_SUB_NEXT")
        time.sleep(0.3)
        self.assertEqual((self.read(kc.APPLY), self.read(kc.SUB_NEXT)), (1, 1))
        self.assertEqual(self.reports(), [])
        self.sim.control("kestrel-cal hold off")
        self.write(kc.APPLY, 0)
        self.write(kc.APPLY, 1)
        self.pushes_until(kc.APPLY, 0)
        for bad in ("kestrel-cal", "kestrel-cal hold maybe", "kestrel-cal fail 8", "kestrel-cal step 0",
                    "kestrel-cal jump 1"):
            with self.subTest(bad):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(bad)


def drain_pushes(s, n):
    for _ in range(n):
        recv_words(s)


class CommandLine(unittest.TestCase):
    def test_options(self):
        sim = UnitSim("--family", "kestrel", "--control-version", "51", "--status-version", "17", "--sample-rate",
                      "96", "--banks", "4:0:1", "--board", "aes", "--keepalive-ms", "0", address="127.0.0.112")
        try:
            with signed_on(sim) as s:
                self.assertEqual([ask(s, [2, 4, a, 1])[3] for a in (0x1000, 0x20000)], [51, 17])
                self.assertEqual(ask(s, [2, 4, status_address(10012), 1])[3], 1)
                self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 192, 3])[3:], [1, 1, 4])
                self.assertEqual(ask(s, [2, 4, status_address(10085), 2])[3:], [4, 96000])
                self.assertEqual([ask(s, [17, 5, 4, i, 0])[6] for i in (0, 1)], [0, 1])
                self.assertEqual(ask(s, [19, 7, 4, 1, 0, 0, 0])[7:], [3, 6, 0, 2])
        finally:
            sim.close()

    def test_refused_options(self):
        assert_refused(self, "127.0.0.113", [
            ("banks of type 5", ["--family", "kestrel", "--banks", "5:1:1"]),
            ("invalid module 8", ["--family", "kestrel", "--invalid", "8"]),
            ("names on a Kestrel", ["--family", "kestrel", "--scene-name", "x"]),
        ])


if __name__ == "__main__":
    unittest.main()
