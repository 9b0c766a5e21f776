"""Self-test of the SNMP record reader (snmp_records.py): records laid out by hand at the
layouts' offsets, one good file, then one fault per case."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import snmp_records as sr  # noqa: E402

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

REPORT = ("Initial State:[0000-00-00-00-00-00]-[2024-03-05-10-20-30]:Program Loudness: -23.0 LUFS, "
          "Short-term Max: -18.5 LUFS, Momentary Max: -15.2 LUFS, Loudness Range: 6.5 LU, "
          "Maximum Peak: -1.0 dBFS, Short-term Overs: 2")
OVER = "[2024-03-05-10-20-31]: Short-term Over: -17.9 LUFS (Overs:2)"


def manager(text=b"HvHelm 1.2.3", instance=b"studio", state=2):
    rec = bytearray(388)
    rec[0:len(text)] = text
    rec[128:128 + len(instance)] = instance
    struct.pack_into("<i", rec, 384, state)
    return rec


def device(over=None):
    over = over or {}
    rec = bytearray(1204)
    ints = {0: 3, 4: 2, 8: 0, 12: 4, 20: 1, 24: 0x8001, 28: 0, 552: 17, 1068: 2, 1200: 1}
    texts = {40: b"Sim1_Condor_1", 168: b"Slot 3", 296: b"Presence+ Dig! Clip! Silence+ Phase-",
             424: b"Halvern : Condor", 556: REPORT.encode(), 1072: OVER.encode()}
    for off, v in ints.items():
        struct.pack_into("<i", rec, off, over.get(off, v))
    for off, t in texts.items():
        t = over.get(off, t)
        rec[off:off + len(t)] = t
    return rec


def entry(name, record):
    raw = name.encode("ascii")
    return raw + bytes(40 - len(raw)) + struct.pack("<I", len(record)) + bytes(record)


class Reader(unittest.TestCase):
    def faults(self, blob):
        return [f for _, _, _, fs in sr.check_file(blob) for f in fs]

    def test_good_records_read_back_field_by_field(self):
        blob = entry(sr.SET_MANAGER, manager()) + entry(sr.SET_DEVICE, device()) + entry("HvSnmpAgent_GetStatus", b"")
        results = sr.check_file(blob)
        self.assertEqual([f for r in results for f in r[3]], [])
        self.assertEqual(results[0][2], {"manager": "HvHelm 1.2.3", "instance": "studio", "state": 2})
        d = results[1][2]
        self.assertEqual((d["slot"], d["status"], d["link"], d["clip"], d["program_id"], d["clock"]),
                         (3, 2, 4, 0x8001, 17, 1))
        self.assertEqual((d["model"], d["report"], d["over_text"]), ("Halvern : Condor", REPORT, OVER))

    def test_each_fault_is_found(self):
        unterminated = bytearray(device())
        unterminated[424:552] = b"M" * 128
        garbage_after = bytearray(device())
        garbage_after[168 + 10] = 0x41
        reserved = bytearray(device())
        reserved[36] = 1
        open_report = REPORT.replace("-23.0 LUFS, Short", "- LUFS, Short").replace("6.5 LU,", "- LU,")
        cases = [
            ("manager record one byte short", entry(sr.SET_MANAGER, manager()[:-1]), "388"),
            ("device record one byte long", entry(sr.SET_DEVICE, device() + b"\0"), "1204"),
            ("manager text without HvHelm", entry(sr.SET_MANAGER, manager(text=b"Helm 1.2")), "HvHelm"),
            ("manager state 4", entry(sr.SET_MANAGER, manager(state=4)), "state"),
            ("model text fills its field", entry(sr.SET_DEVICE, unterminated), "model"),
            ("slot name with a byte after its end", entry(sr.SET_DEVICE, garbage_after), "slot_name"),
            ("reserved bytes set", entry(sr.SET_DEVICE, reserved), "reserved2"),
            ("status 7", entry(sr.SET_DEVICE, device({4: 7})), "status"),
            ("link 1", entry(sr.SET_DEVICE, device({12: 1})), "link"),
            ("slot 0", entry(sr.SET_DEVICE, device({0: 0})), "slot"),
            ("clip above 16 bits", entry(sr.SET_DEVICE, device({24: 0x10000})), "clip"),
            ("clock state 6", entry(sr.SET_DEVICE, device({1200: 6})), "clock"),
            ("program id -2", entry(sr.SET_DEVICE, device({552: -2})), "program_id"),
            ("report text of another form", entry(sr.SET_DEVICE, device({556: b"Program Loudness: 3"})), "report"),
            ("report with id -1", entry(sr.SET_DEVICE, device({552: -1})), "id -1"),
            ("over text without overs counted", entry(sr.SET_DEVICE, device({1068: 0})), "count of 0"),
            ("unknown entry point", entry("HvSnmpAgent_Other", b""), "unknown"),
            ("length past the end", entry(sr.SET_DEVICE, device())[:-1], "past the end"),
            ("truncated header", entry(sr.SET_MANAGER, manager()) + b"HvSnmp", "truncated"),
            ("name with a control byte", b"\x01" + entry(sr.SET_MANAGER, manager())[1:], "entry name"),
            ("name with a space", b" " + entry(sr.SET_MANAGER, manager())[1:], "printable ASCII"),
        ]
        self.assertEqual(self.faults(entry(sr.SET_DEVICE, device({556: open_report.encode()}))), [])
        for name, blob, word in cases:
            with self.subTest(name):
                faults = self.faults(blob)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(word, faults[0])

    def test_command_line_exit_status(self):
        with tempfile.TemporaryDirectory() as d:
            good, bad = os.path.join(d, "good"), os.path.join(d, "bad")
            with open(good, "wb") as f:
                f.write(entry(sr.SET_MANAGER, manager(state=3)) + entry(sr.SET_DEVICE, device()))
            with open(bad, "wb") as f:
                f.write(entry(sr.SET_DEVICE, device({4: 9})))
            script = os.path.join(HERE, "snmp_records.py")
            for path, args, code, where in ((good, [], 0, "call 1 HvSnmpAgent_SetDeviceData slot=3"),
                                            (bad, ["--quiet"], 1, "FAULT call 0"),
                                            (os.path.join(d, "none"), [], 2, "snmp_records:")):
                with self.subTest(os.path.basename(path)):
                    r = subprocess.run([PYTHON, script, path] + args, capture_output=True, text=True, timeout=30)
                    self.assertEqual(r.returncode, code, r.stderr)
                    self.assertIn(where, r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main()
