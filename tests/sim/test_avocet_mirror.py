"""Self-tests of unit_mirror.py, the Plover and Ibis mirror rules the program's tests compare with."""

import os
import subprocess
import unittest

import unit_mirror as um
from test_net_device import PYTHON, RUN_WAIT, WAIT

HERE = os.path.dirname(os.path.abspath(__file__))
P, I = um.PLOVER, um.IBIS


class Reads(unittest.TestCase):
    def test_served_ids_and_warnings(self):
        # (family, type, group, id, served, start of the warning or None)
        cases = [
            (P, 1, 0, 50, False, "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_SCENE"),
            (P, 1, 3, 90, False, None),
            (P, 1, 0, 90, True, None),
            (P, 0, 1, 2100, False, None),           # router meters are not served as system values
            (P, 0, 1, 2144, True, None),
            (P, 0, 0, 5, False, None),
            (P, 2, 7, 150, True, None),             # the routing group plays no part
            (P, 3, 4, 456, False, "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: 4,"),
            (P, 6, 0, 254, False, "WARNING: PloverSyncTask::GetParamValue(): PRESET_ENGINE_4"),
            (P, 0x107, 1, 5, False, None),
            (P, 0x100, 0x101, 5, True, None),       # low bytes only
            (I, 4, 0, 500, False, "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: 0, paramID: 500"),
            (I, 0, 0, 100, True, None),
            (I, 0, 1, 10119, False, None),
            (I, 0, 1, 10047, True, None),
            (I, 2, 0, 261, False, "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ROUTER. paramID: 261"),
            (I, 6, 0, 1, False, None),
        ]
        for family, ptype, group, pid, served, warning in cases:
            with self.subTest(family=family, type=ptype, group=group, id=pid):
                got = um.get_outcome(family, ptype, group, pid)
                self.assertEqual(got[0], served)
                if warning is None:
                    self.assertIsNone(got[1])
                else:
                    self.assertTrue(got[1].startswith(warning), got[1])

    def test_slots(self):
        cases = [(P, 0, 0, 0), (P, 0, 1, 1), (P, 2, 0, 3), (P, 3, 9, 5), (P, 6, 9, 8), (P, 3, 4, 9), (P, 6, 5, 12),
                 (P, 3, 8, None), (P, 7, 9, None), (P, 2, 1, None),
                 (I, 2, 0, 4), (I, 3, 8, 5), (I, 3, 9, 5), (I, 5, 9, 7), (I, 3, 0, None), (I, 6, 9, None)]
        for family, ptype, group, slot in cases:
            with self.subTest(family=family, type=ptype, group=group):
                self.assertEqual(um.dirty_slot(family, ptype, group), slot)
        self.assertNotIn(3, {um.dirty_slot(I, t, g) for t in range(8) for g in range(12)})


class Stores(unittest.TestCase):
    def test_outcomes(self):
        # (family, type, group, id, store, mark (slot, group, index) or None, note)
        cases = [
            (P, 3, 4, 320, um.COMPARE, (5, 9, 2), ""),
            (P, 3, 4, 343, um.STORE, (9, 4, 343), ""),
            (P, 4, 7, 500, um.COMPARE, (10, 7, 500), ""),
            (P, 5, 5, 217, um.STORE, (11, 5, 217), ""),
            (P, 6, 9, 260, um.COMPARE, (8, 9, 5), ""),
            (P, 3, 5, 320, um.NONE, None, "WARNING: PloverSyncTask::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. paramGroup: 5 , paramID: 320"),
            (P, 0, 1, 26, um.COMPARE, (1, 1, 26), "meter (0, 2)"),
            (P, 0, 1, 2027, um.COMPARE, (1, 1, 2027), "meter (0, 4)"),
            (P, 0, 1, 2150, um.STORE, (1, 1, 2150), "counter"),
            (P, 0, 1, 2000, um.STORE, (1, 1, 2000), "layout"),
            (P, 0, 1, 2100, um.NONE, (1, 1, 2100), ""),
            (P, 0, 1, 5000, um.NONE, None, ""),                  # past the map's 4096 bits
            (P, 0, 0, 5, um.NONE, None, "WARNING: PloverSyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: 5"),
            (P, 0, 2, 5, um.NONE, None, "dependents"),
            (P, 1, 0, 80, um.STORE, (2, 0, 2), ""),
            (P, 1, 0, 110, um.STORE, (2, 0, 110), ""),
            (P, 1, 1, 80, um.NONE, None, ""),
            (P, 2, 3, 120, um.STORE, (3, 0, 5), ""),
            (P, 2, 3, 150, um.STORE, None, ""),                  # marked in (2, 3), which has no slot
            (P, 7, 0, 1, um.NONE, None, "dependents"),
            (I, 3, 9, 300, um.STORE, (5, 9, 300), ""),           # stored without compare: twice marks twice
            (I, 3, 8, 270, um.STORE, (5, 9, 9), ""),
            (I, 4, 9, 400, um.STORE, (6, 9, 400), ""),
            (I, 5, 0, 500, um.STORE, (7, 9, 11), ""),          # engine 3's first 34 ids go to group 9
            (I, 5, 0, 530, um.STORE, None, ""),                  # marked in (5, 0), which has no slot
            (I, 3, 1, 300, um.NONE, None, "dependents"),
            (I, 0, 0, 100, um.STORE, None, ""),
            (I, 0, 0, 50, um.NONE, None, "WARNING: Ibis SyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: 50"),
            (I, 0, 1, 10060, um.STORE, (1, 1, 10060), "meter (0, 37)"),
            (I, 0, 1, 10200, um.STORE, (1, 1, 10200), "counter"),
            (I, 0, 1, 10119, um.NONE, (1, 1, 10119), ""),
            (I, 2, 0, 200, um.STORE, (4, 0, 17), ""),
            (I, 1, 0, 90, um.STORE, (2, 0, 90), ""),
        ]
        for family, ptype, group, pid, store, mark, note in cases:
            with self.subTest(family=family, type=ptype, group=group, id=pid):
                self.assertEqual(um.set_outcome(family, ptype, group, pid), (store, mark, note))

    def test_command_line(self):
        for args, lines in ((["get", "ibis", "4", "0", "500"],
                             ["0 WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: 0, paramID: 500"]),
                            (["set", "plover", "3", "4", "320"], ["compare mark=5:9:2"]),
                            (["slot", "ibis", "2", "0"], ["4"])):
            with self.subTest(args=args):
                done = subprocess.run([PYTHON, os.path.join(HERE, "unit_mirror.py")] + args, capture_output=True,
                                      text=True, timeout=RUN_WAIT)
                self.assertEqual((done.returncode, done.stdout.splitlines()), (0, lines), done.stderr)
        done = subprocess.run([PYTHON, os.path.join(HERE, "unit_mirror.py"), "table", "plover", "0", "1"],
                              capture_output=True, text=True, timeout=RUN_WAIT)
        self.assertEqual(len(done.stdout.splitlines()), 3778)
        self.assertIn("2144 | served | store mark=1:1:2144 counter", done.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
