"""The simulated Egret unit (sysex_unit.py --family egret): its images, the meters each 'J' brings by
its selection, the loudness log sent as kind 126 in the layout loudness_log_make.py grows, the
Reset that clears the log, the switch that stops the log mid-way and the card faults on kind-127
acknowledgements, driven over its pseudo-terminal like the program drives a port."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import loudness_log_make  # noqa: E402
import sysex_codec as sx  # noqa: E402
import sysex_mirror  # noqa: E402
import sysex_unit  # noqa: E402
from sysex_simproc import SimThread  # noqa: E402
from test_sysex_wren import read_messages, unpacked  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EGRET = 0x5B
LOG = 126


def egret(*args):
    return SimThread("sysex_unit.py", "--family", "egret", "--stream-gap-ms", "0", *args)


def meter_triples(msg):
    """(type, [(item, value, overload)]) of a unit's 0x2A message."""
    data = msg[8:-1]
    out = []
    for k in range(0, len(data) - 2, 3):
        item, hi, lo = data[k:k + 3]
        v = ((hi & 0x3F) << 7) | lo
        out.append((item, v - 0x2000 if v & 0x1000 else v, bool(hi & 0x40)))
    return msg[7], out


def numbered(msg):
    return msg[7], sx.join14(msg[8], msg[9])


class Layout(unittest.TestCase):
    def test_system_group_2_and_the_engine_words(self):
        mirror = sysex_mirror.Mirror(families.find("egret"))
        mirror.images[0][186:188] = bytes.fromhex("12 34")
        mirror.images[1][126:130] = bytes.fromhex("01 02 03 04")
        # (type, group, id, value read)
        cases = [(0, 2, 5, 0x1234), (0, 2, 6, 0), (1, 0, 32, 2), (1, 0, 40, 0), (0, 127, 66, 3), (0, 127, 67, 0)]
        for t, g, pid, value in cases:
            with self.subTest(address=(t, g, pid)):
                self.assertEqual(mirror.get(t, g, pid), value)
        self.assertTrue(mirror.set(1, 2, 25, 1))
        self.assertFalse(mirror.set(1, 3, 25, 1), "only the running algorithm's group keeps values")

    def test_the_log_file_layout(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "log.bin")
            subprocess.run(["/usr/bin/python3", "-B", os.path.join(HERE, "loudness_log_make.py"), out, "--kind", "egret",
                            "--values=" + ",".join(["-235"] * 350), "--max-mode", "ABC", "--firmware", "50"],
                           check=True)
            with open(out, "rb") as f:
                data = f.read()
            _, frame_log = loudness_log_make.build(["-", "--values=" + ",".join(["-235"] * 350), "--max-mode", "ABC",
                                                    "--firmware", "50"])
        self.assertEqual(len(data), 120 + 700)
        self.assertEqual(struct.unpack_from("<ii", data, 0), (2, 700))
        self.assertEqual(data[4:120], frame_log[4:120], "bytes 4..119 are the frame header's")
        self.assertEqual(data[112:115], b"ABC")
        self.assertEqual(struct.unpack_from("<h", data, 120)[0], -235)
        blocks = loudness_log_make.egret_blocks(data[120:])
        self.assertEqual([len(b) for b in blocks], [512, 512])
        self.assertEqual(blocks[1][188:], bytes(324))


class Meters(unittest.TestCase):
    def test_each_j_brings_the_meters_of_its_selection(self):
        with egret() as sim:
            sim.open()
            # (selection, meter type, items)
            for selection, mtype, items in ((1, 0, range(0, 7)), (2, 2, range(0, 44)), (3, 0, range(0, 7))):
                with self.subTest(selection=selection):
                    seen = []
                    for _ in range(3):
                        sim.write(sx.meter_request(0, EGRET, selection))
                        got_type, triples = meter_triples(read_messages(sim, 1)[0])
                        self.assertEqual(got_type, mtype)
                        self.assertEqual([t[0] for t in triples], list(items))
                        self.assertTrue(all(-2000 < v < 2000 for _, v, _ in triples))
                        seen.append([v for _, v, _ in triples])
                    self.assertNotEqual(seen[0], seen[1], "the values move")
                    self.assertGreater(len(set(seen[0])), len(items) // 2, "items apart from each other")
            self.assertEqual(sim.ctl("asked J"), "OK 9 1 1 1 2 2 2 3 3 3")


class Log(unittest.TestCase):
    def download(self, sim, blocks):
        """The header and the data blocks of one 'E' (126, 0, 1): (header bytes, [block bytes])."""
        sim.write(sx.preset_request(0, EGRET, LOG, 0, 1))
        got = read_messages(sim, 1 + blocks + 1, timeout=0.3)
        self.assertEqual([numbered(m) for m in got], [(LOG, n) for n in range(blocks + 1)])
        return unpacked(got[0], 512), [unpacked(m, 512) for m in got[1:]]

    def test_the_log_header_and_blocks_as_the_layout_says(self):
        # (options, blocks, length, the header fields checked: offset -> bytes)
        cases = [
            ([], 2, 700, {}),
            (["--log-seconds", "256"], 1, 512, {}),
            (["--log-seconds", "0"], 0, 0, {}),
            (["--log-options=--firmware 50 --max-mode ABC --clock-interrupted"], 2, 700,
             {28: (50).to_bytes(4, "little"), 24: (1).to_bytes(4, "little"), 112: b"ABC\0"}),
            (["--log-options=--values=-235 --blocks 3"], 3, 2, {0: (3).to_bytes(4, "little")}),
        ]
        for options, blocks, length, fields in cases:
            with self.subTest(options=options):
                with egret(*options) as sim:
                    sim.open()
                    header, data = self.download(sim, min(blocks, 1 if length <= 512 else 2))
                    self.assertEqual(struct.unpack_from("<ii", header, 0), (blocks, length))
                    self.assertEqual(header[120:], bytes(392), "the rest of the header message is zero")
                    for at, raw in fields.items():
                        self.assertEqual(header[at:at + len(raw)], raw, at)
                    values = b"".join(data)[:length]
                    self.assertEqual(len(values), length)
                    if options == []:
                        self.assertEqual(list(struct.unpack("<350h", values)), sysex_unit.log_values(350))

    def test_reset_clears_the_log_and_reports_0(self):
        with egret() as sim:
            sim.open()
            self.download(sim, 2)
            # Pause (24) is only stored; Reset (25) at 1 empties the log and comes back as 0.
            sim.write(sx.param_dump(0, EGRET, 1, 2, 24, [1, 1]))
            self.assertEqual([sx.parse_param_dump(m) for m in read_messages(sim, 1)], [(1, 2, 25, [0])])
            self.assertEqual(sim.ctl("log"), "OK blocks=0 length=0 sent=0 resets=1")
            header, _ = self.download(sim, 0)
            self.assertEqual(struct.unpack_from("<ii", header, 0), (0, 0))
            self.assertEqual(sim.ctl("get 1 2 24"), "OK 1")
            # Reset written as 0, or while the engine runs another algorithm, changes nothing.
            sim.ctl("log-seconds 10")
            sim.write(sx.param_dump(0, EGRET, 1, 2, 25, [0]))
            sim.ctl("algorithm 3 value")
            read_messages(sim, 1)
            sim.write(sx.param_dump(0, EGRET, 1, 3, 25, [1]) + sx.param_dump(0, EGRET, 1, 2, 25, [1]))
            self.assertEqual(sim.read(timeout=0.3), b"")
            self.assertEqual(sim.ctl("log"), "OK blocks=1 length=20 sent=1 resets=1")

    def test_the_log_stops_mid_way_and_a_log_is_set_by_command(self):
        with egret("--log-seconds", "1000") as sim:
            sim.open()
            self.assertEqual(sim.ctl("log-stop 2"), "OK")
            sim.write(sx.preset_request(0, EGRET, LOG, 0, 1))
            got = read_messages(sim, 5, timeout=0.5)
            self.assertEqual([numbered(m) for m in got], [(LOG, 0), (LOG, 1), (LOG, 2)])
            self.assertEqual(struct.unpack_from("<i", unpacked(got[0], 512), 0)[0], 4, "the header still says 4")
            self.download(sim, 4)
            self.assertEqual(sim.ctl("log --values=-235,-100 --max-mode ABC"), "OK blocks=1 length=4 sent=1 resets=0")
            header, data = self.download(sim, 1)
            self.assertEqual(header[112:116], b"ABC\0")
            self.assertEqual(struct.unpack_from("<2h", data[0]), (-235, -100))
            # The header alone, unasked, as a unit may send it in the middle of another transfer.
            self.assertEqual(sim.ctl("log-header"), "OK")
            got = read_messages(sim, 2, timeout=0.3)
            self.assertEqual([numbered(m) for m in got], [(LOG, 0)])
            self.assertEqual(unpacked(got[0], 512)[112:116], b"ABC\0")
            # A request for another number gets nothing.
            sim.write(sx.preset_request(0, EGRET, LOG, 1, 1))
            self.assertEqual(sim.read(timeout=0.3), b"")


class Library(unittest.TestCase):
    def test_automatic_info_on_a_store(self):
        user = 32 * 128 + 3
        for auto, info in ((0, b"Engine settings of the simulated unit"), (1, b"Auto info: algorithm 2")):
            with self.subTest(auto=auto):
                with egret() as sim:
                    sim.open()
                    sim.write(sx.param_dump(0, EGRET, 0, 2, 1, [auto]) + sx.preset_command(0, EGRET, 1, user, 1))
                    self.assertEqual(read_messages(sim, 1), [sx.preset_result(0, EGRET, 1, user, 1, 1, 0)])
                    sim.write(sx.header_request(0, EGRET, 1, user, 1, 0, 144))
                    text = sx.unpack_binary(read_messages(sim, 1)[0][14:-1], 144)
                    self.assertEqual(text[32:96].rstrip(b"\0"), info)


class Card(unittest.TestCase):
    def test_a_software_image_dumped_to_the_card(self):
        # (wiz_make.py options, blocks the program sends, what card-wiz says)
        cases = [
            (["--length", "1000", "--size", "1044"], 2, "OK version=1.5 length=1000 code=0x23456789 blocks=2 good"),
            (["--length", "2048", "--version", "2.10"], 4, "OK version=2.10 length=2048 code=0x23456789 blocks=4 good"),
            (["--code", "0x23456788"], 2, "OK version=1.5 length=1000 code=0x23456788 blocks=2 illegal"),
        ]
        for options, blocks, said in cases:
            with self.subTest(options=options):
                with egret() as sim, tempfile.TemporaryDirectory() as tmp:
                    sim.open()
                    path = os.path.join(tmp, "Egret.wiz")
                    subprocess.run(["/usr/bin/python3", "-B", os.path.join(HERE, "wiz_make.py"), path] + options,
                                   check=True)
                    with open(path, "rb") as f:
                        data = f.read()
                    for n in range(blocks):
                        sim.write(sx.preset_data(0, EGRET, 127, n + 1, data[512 * n:512 * n + 512].ljust(512, b"\0")))
                    self.assertEqual(len(read_messages(sim, blocks)), blocks)
                    self.assertEqual(sim.ctl("card-wiz"), said)
        with egret() as sim:
            self.assertTrue(sim.ctl("card-wiz").startswith("ERR"))

    def test_card_faults_on_dump_acknowledgements(self):
        with egret() as sim:
            sim.open()
            for res in (2, 6, 9, 50):
                self.assertEqual(sim.ctl("card-fault %d" % res), "OK")
            for number in range(1, 6):
                sim.write(sx.preset_data(0, EGRET, 127, number, bytes(512)))
            # The card's state in Res of an acknowledgement (Act 1), as the unit reports it.
            want = [sx.preset_result(0, EGRET, 127, n, 1, 1, res) for n, res in zip(range(1, 5), (2, 6, 9, 50))]
            want.append(sx.preset_result(0, EGRET, 127, 5, 1, 1, 0))
            self.assertEqual(read_messages(sim, 6, timeout=0.5), want)
            self.assertEqual(sim.ctl("card"), "OK blocks=1 contiguous=0")


if __name__ == "__main__":
    unittest.main()
