"""The simulated Wren unit (sysex_unit.py --family wren): its preset images, unit values, banks,
headers, messages on command and the switches that drop or spoil its replies, driven over its
pseudo-terminal like the program drives a port."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import sysex_codec as sx  # noqa: E402
import sysex_mirror  # noqa: E402
import sysex_unit  # noqa: E402
from sysex_simproc import SimThread  # noqa: E402

H = bytes.fromhex
WREN = 0x4F
WREN_FAMILY = families.find("wren")


def messages(stream):
    return sx.SysExCollector().feed(stream)


def wren(*args):
    return SimThread("sysex_unit.py", "--family", "wren", *args)


def read_messages(sim, count, timeout=3.0):
    """The next `count` whole messages from the line."""
    collector = sx.SysExCollector()
    out = []
    while len(out) < count:
        data = sim.read(1, timeout=timeout)
        if not data:
            break
        out += collector.feed(data)
    return out


def unpacked(msg, size, at=10):
    """The payload of a packed message (checksum checked), or None."""
    return sx.unpack_binary(msg[at:-1], size)


class Stages(unittest.TestCase):
    def test_identity_unit_values_and_edit_presets(self):
        with wren() as sim:
            sim.open().write(sx.identity_request())
            self.assertEqual(sim.read(142), sx.identity_reply(0x004F0000, b"Sim1_Wren_1", b"Simulated Wren", 0, WREN))
            # The stage-0 requests in the order the program sends them.
            sim.write(sx.param_request(0, WREN, 0, 127, 0, 37) + sx.param_request(0, WREN, 0, 127, 66, 1)
                      + sx.param_request(0, WREN, 0, 127, 64, 2) + sx.preset_request(0, WREN, 0, 0, 1)
                      + sx.preset_request(0, WREN, 1, 0, 1))
            got = read_messages(sim, 5)
            self.assertEqual(sx.parse_param_dump(got[0]), (0, 127, 0, list(b"WrenSim1") + [0] * 29))
            self.assertEqual(sx.parse_param_dump(got[1]), (0, 127, 66, [1]))
            self.assertEqual(sx.parse_param_dump(got[2]), (0, 127, 64, [0x0203, 0]))
            # Hand-worked: the system image starts with its name, "Ed" 45 64, packed 04 05 06 04.
            self.assertEqual(got[3][:14], H("F0 00 3C 21 00 4F 20 00 00 00 04 05 06 04"))
            # (message, kind, size, name, comment): the edit presets are named as presets are.
            for msg, kind, size, name, comment in ((got[3], 0, 176, b"Edit System", b"System settings"),
                                                   (got[4], 1, 512, b"Edit Engine", b"Engine settings")):
                with self.subTest(kind=kind):
                    self.assertEqual(len(msg), 10 + 2 * size + 1 + 1)
                    self.assertEqual(msg[7:10], bytes([kind, 0, 0]))
                    image = unpacked(msg, size)
                    self.assertEqual(image, bytes(sysex_unit.edit_image(kind, size, 96, WREN_FAMILY)))
                    self.assertEqual(image[:32], name.ljust(32, b"\0"))
                    self.assertTrue(image[32:96].startswith(comment) and image[95] == 0, image[32:96])
                    self.assertEqual(image[96:], bytes(sysex_mirror.start_image(WREN_FAMILY, kind, size))[96:])

    def test_requests_it_does_not_answer(self):
        with wren("--image", "0=7F") as sim:
            sim.open()
            cases = [
                ("a preset in no bank", sx.preset_request(0, WREN, 0, 200, 1)),
                ("the edit preset of kind 2", sx.preset_request(0, WREN, 2, 0, 1)),
                ("'E' one byte short", sx.preset_request(0, WREN, 0, 0, 1)[:-2] + b"\xF7"),
                ("'I' of another model", sx.bank_request(0, 0x51, 0, 0)),
                ("'J'", sx.meter_request(0, WREN, 1)),
                ("unit values past the block", sx.param_request(0, WREN, 0, 127, 68, 2)),
            ]
            probe = sx.param_request(0, WREN, 0, 127, 66, 1)
            for name, request in cases:
                with self.subTest(name):
                    sim.write(request + probe)
                    self.assertEqual(read_messages(sim, 1), [sx.param_dump(0, WREN, 0, 127, 66, [1])])
            self.assertEqual(sim.ctl("asked J"), "OK 1 1")
            sim.write(sx.preset_request(0, WREN, 0, 0, 1))
            self.assertEqual(unpacked(read_messages(sim, 1)[0], 176)[:2], H("7F 64"), "--image sets the start")


class Banks(unittest.TestCase):
    def test_bank_answers(self):
        with wren("--banks", "0:0-2,32-33", "--banks", "1:none", "--preset-count", "9",
                  "--bank-size", "0:33=200") as sim:
            sim.open()
            cases = [(0, 0, "System 0", 9), (0, 2, "System 2", 9), (0, 3, None, 0), (0, 33, "System 33", 200),
                     (0, 34, None, 0), (0, 127, None, 0), (1, 0, None, 0)]
            for kind, bank, name, count in cases:
                with self.subTest(kind=kind, bank=bank):
                    sim.write(sx.bank_request(0, WREN, kind, bank))
                    msg = read_messages(sim, 1)[0]
                    self.assertEqual(msg[:10], sx.frame(0, WREN, 0x29, bytes([kind]) + sx.split14(bank * 128 + 1))[:10])
                    if name is None:
                        self.assertEqual(len(msg), 11)
                        continue
                    self.assertEqual(len(msg), 11 + 69)
                    payload = unpacked(msg, 34)
                    self.assertEqual(payload[:32].rstrip(b"\0").decode(), name)
                    self.assertEqual(int.from_bytes(payload[32:], "big"), count)
            # Hand-worked: bank 127 starts at preset 16257 = 7F 01.
            sim.write(sx.bank_request(0, WREN, 0, 127))
            self.assertEqual(read_messages(sim, 1), [H("F0 00 3C 21 00 4F 29 00 7F 01 F7")])
            self.assertEqual(sim.ctl("asked I"), "OK 8 0:0 0:2 0:3 0:33 0:34 0:127 1:0 0:127")

    def test_bank_walks(self):
        # The walk of the bank stages: each answered bank asks for the next up to 127; an empty answer
        # below 32 jumps to 32, from 32 on it ends the walk.
        cases = [("0:0-2,32-33", [0, 1, 2, 3, 32, 33, 34]), ("0:0-127", list(range(128))),
                 ("0:none", [0, 32]), ("0:32-127", [0, 32] + list(range(33, 128)))]
        for banks, expected in cases:
            with self.subTest(banks=banks), wren("--banks", banks) as sim:
                sim.open()
                item, walked = 0, []
                while True:
                    walked.append(item)
                    sim.write(sx.bank_request(0, WREN, 0, item))
                    empty = len(read_messages(sim, 1)[0]) == 11
                    if empty and item < 32:
                        item = 32
                    elif empty or item == 127:
                        break
                    else:
                        item += 1
                self.assertEqual(walked, expected)
                self.assertEqual(sim.ctl("asked I"), " ".join(["OK", str(len(expected))]
                                                              + ["0:%d" % b for b in expected]))

    def test_headers_and_range_ends(self):
        # Bank 32 of kind 1 holds 6 presets (4097..4102) with headers in slots 1, 2 and 4.
        def header(number):
            return sx.preset_header(0, WREN, 1, number, (b"Eng %d" % number).ljust(32, b"\0")
                                    + (b"Comment of preset %d" % number).ljust(64, b"\0"))

        def end(first, count):
            return sx.range_end(0, WREN, 1, first, count)
        b = 32 * 128
        cases = [
            ("gap", (b + 1, 6), [end(b + 1, 1), header(b + 2), header(b + 3), end(b + 4, 1), header(b + 5),
                                 end(b + 6, 1)]),
            ("every", (b + 1, 6), [header(b + 2), header(b + 3), header(b + 5), end(b + 1, 6)]),
            ("gap", (b + 2, 2), [header(b + 2), header(b + 3)]),
            ("every", (b + 2, 2), [header(b + 2), header(b + 3), end(b + 2, 2)]),
            ("gap", (b + 5, 4), [header(b + 5), end(b + 6, 3)]),
            ("gap", (b + 127, 3), [end(b + 127, 3)]),
            ("gap", (b + 7, 4), [end(b + 7, 4)]),
        ]
        # Slot 9 lies past the preset count: no preset, no header.
        with wren("--bank-size", "1:32=6", "--headers", "1:32=1,2,4,9") as sim:
            sim.open()
            for mode, (first, count), expected in cases:
                with self.subTest(mode=mode, first=first, count=count):
                    self.assertEqual(sim.ctl("range-end " + mode), "OK")
                    sim.write(sx.header_request(0, WREN, 1, first, count))
                    self.assertEqual(read_messages(sim, len(expected)), expected)
            # Hand-worked: 'F' (1, 4098, 1) in gap mode; the text is "Eng 4098", zero to 32 bytes, the comment.
            sim.ctl("range-end gap")
            sim.write(H("F0 00 3C 21 00 4F 46 01 20 02 00 01 00 00 00 60 F7"))
            msg = read_messages(sim, 1)[0]
            self.assertEqual(msg[:14], H("F0 00 3C 21 00 4F 21 01 20 02 00 00 00 60"))
            self.assertEqual(unpacked(msg, 96, at=14)[:9], b"Eng 4098\0")

    def test_header_text_shorter_than_asked(self):
        with wren() as sim:
            sim.open()
            full = (b"Sys 1").ljust(32, b"\0") + (b"Comment of preset 1").ljust(64, b"\0")
            for offset, asked, text in ((0, 40, full[:40]), (0, 200, full), (0, 0, b""), (32, 20, full[32:52]),
                                        (90, 20, full[90:]), (100, 5, b"")):
                with self.subTest(offset=offset, asked=asked):
                    sim.write(sx.header_request(0, WREN, 0, 1, 1, offset, asked))
                    msg = read_messages(sim, 1)[0]
                    self.assertEqual(msg, sx.preset_header(0, WREN, 0, 1, text, offset))

    def test_directory_changed_on_command(self):
        with wren("--banks", "0:none") as sim:
            sim.open()
            self.assertEqual(sim.ctl("bank 0 5 2"), "OK")
            self.assertEqual(sim.ctl("headers 0 5 1"), "OK")
            sim.write(sx.bank_request(0, WREN, 0, 5) + sx.header_request(0, WREN, 0, 641, 2))
            got = read_messages(sim, 3)
            self.assertEqual(len(got[0]), 80)
            self.assertEqual([m[6] for m in got[1:]], [0x28, 0x21])
            self.assertEqual(sim.ctl("nobank 0 5"), "OK")
            self.assertTrue(sim.ctl("nobank 0 5").startswith("ERR"))
            self.assertTrue(sim.ctl("bank 0 128 1").startswith("ERR"))
            sim.write(sx.bank_request(0, WREN, 0, 5))
            self.assertEqual(len(read_messages(sim, 1)[0]), 11)


class Stored(unittest.TestCase):
    def test_parameter_messages_land_in_the_images(self):
        with wren() as sim:
            sim.open()
            # One message per value, as the program sends them.
            sent = [(1, 2, 10, -2), (1, 2, 224, 0x1234), (0, 1, 5, ord("A")), (1, 0, 34, 300), (0, 127, 66, 4),
                    (0, 127, 3, ord("x"))]
            for t, g, i, v in sent:
                sim.write(sx.param_dump(0, WREN, t, g, i, [v]))
            sim.wait_until(lambda: sim.ctl("received") == "OK %d" % len(sent))
            sim.write(sx.preset_request(0, WREN, 0, 0, 1) + sx.preset_request(0, WREN, 1, 0, 1)
                      + sx.param_request(0, WREN, 0, 127, 0, 4) + sx.param_request(0, WREN, 0, 127, 66, 1))
            system, engine, text, clock = read_messages(sim, 4)
            system, engine = unpacked(system, 176), unpacked(engine, 512)
            self.assertEqual(engine[148:150], H("FF FE"))
            self.assertEqual(engine[480:482], H("12 34"))
            self.assertEqual(engine[112:114], H("01 2C"))
            self.assertEqual(system[37], ord("A"))
            self.assertEqual(sx.parse_param_dump(text)[3], list(b"Wrex"))
            self.assertEqual(sx.parse_param_dump(clock)[3], [4])
            self.assertEqual(sim.ctl("get 1 2 10"), "OK -2")


class Options(unittest.TestCase):
    def test_refused_command_lines(self):
        cases = [["--banks", "0:128"], ["--banks", "2:0"], ["--bank-size", "0:5=1"], ["--preset-count", "70000"],
                 ["--headers", "1:9=0"], ["--fault", "late"], ["--drop", "Q"], ["--image", "3=00"],
                 ["--banks", "0:x"]]
        with contextlib.redirect_stderr(io.StringIO()), self.assertRaises(SystemExit):
            sysex_unit.make(["--image", "0=00"])
        for argv in cases:
            with self.subTest(argv=argv), contextlib.redirect_stderr(io.StringIO()), self.assertRaises(SystemExit):
                sysex_unit.make(["--family", "wren"] + argv)


class Switches(unittest.TestCase):
    def test_dropped_and_spoilt_replies(self):
        edit = sx.preset_request(0, WREN, 1, 0, 1)
        bank = sx.bank_request(0, WREN, 0, 0)
        unit = sx.param_request(0, WREN, 0, 127, 66, 1)
        good_edit = sx.preset_data(0, WREN, 1, 0, sysex_unit.edit_image(1, 512, 96, WREN_FAMILY))
        good_bank = sx.bank_info(0, WREN, 0, 1, b"System 0", 4)
        good_unit = sx.param_dump(0, WREN, 0, 127, 66, [1])
        cases = [
            # (switch, requests, what comes back)
            ("drop E", [edit, edit], [good_edit]),
            ("drop E 2", [edit, unit, edit, edit], [good_unit, good_edit]),
            ("drop any", [unit, edit], [good_edit]),
            ("fault checksum", [unit, edit, edit],
             [good_unit, good_edit[:-2] + bytes([(good_edit[-2] + 1) & 0x7F]) + b"\xF7", good_edit]),
            ("fault checksum I", [edit, bank],
             [good_edit, good_bank[:-2] + bytes([(good_bank[-2] + 1) & 0x7F]) + b"\xF7"]),
            ("fault truncated", [bank, bank], [good_bank[:40] + b"\xF7", good_bank]),
            ("fault truncated G", [bank, unit], [good_bank, good_unit[:7] + b"\xF7"]),
            ("fault model", [edit, edit], [good_edit[:5] + b"\x51" + good_edit[6:], good_edit]),
        ]
        for switch, requests, expected in cases:
            with self.subTest(switch), wren() as sim:
                sim.open()
                self.assertEqual(sim.ctl(switch), "OK")
                sim.write(b"".join(requests))
                self.assertEqual(read_messages(sim, len(expected)), expected)
                self.assertEqual(sim.read(timeout=0.2), b"", "nothing more")

    def test_switches_from_the_command_line(self):
        with wren("--drop", "I:2", "--fault", "checksum:identity", "--fault", "model") as sim:
            sim.open().write(sx.identity_request())
            reply = read_messages(sim, 1)[0]
            self.assertEqual(reply[5], 0x51, "the first fault on the list goes first: the identity has no checksum")
            sim.write(sx.bank_request(0, WREN, 0, 0) * 3 + sx.identity_request())
            self.assertEqual(read_messages(sim, 2), [sx.bank_info(0, WREN, 0, 1, b"System 0", 4),
                                                     sx.identity_reply(0x004F0000, b"Sim1_Wren_1", b"Simulated Wren",
                                                                       0, WREN)],
                             "a checksum fault waits for a reply with a checksum")

    def test_no_identity_and_silence(self):
        with wren("--no-identity") as sim:
            sim.open().write(sx.identity_request() + sx.param_request(0, WREN, 0, 127, 66, 1))
            self.assertEqual(read_messages(sim, 1), [sx.param_dump(0, WREN, 0, 127, 66, [1])])
            self.assertEqual(sim.ctl("identity-answer on"), "OK")
            self.assertEqual(sim.ctl("silence on"), "OK")
            sim.write(sx.identity_request() + sx.preset_request(0, WREN, 0, 0, 1) + sx.bank_request(0, WREN, 0, 0)
                      + sx.header_request(0, WREN, 0, 1, 4))
            self.assertEqual(sim.read(timeout=0.3), b"")
            self.assertEqual(sim.ctl("silence off"), "OK")
            sim.write(sx.identity_request())
            self.assertEqual(len(sim.read(142)), 142)
            self.assertEqual(sim.ctl("asked identity"), "OK 3")
            self.assertEqual(sim.ctl("asked F"), "OK 1 0:1+4")
            self.assertEqual(sim.ctl("forget"), "OK")
            self.assertEqual(sim.ctl("asked F"), "OK 0")

    def test_refused_switches(self):
        with wren() as sim:
            for line in ("fault late", "fault", "range-end sometimes", "drop Q", "headers 0 9 1", "image 2",
                         "preset-result 1 2 3", "media-result 1 2 3 4 5 6 7", "bank 0 5", "nobank 0", "asked Q",
                         "meter 0 1", "clock", "media-fail 1", "media-fail 4 twice", "media-fail"):
                with self.subTest(line):
                    self.assertTrue(sim.ctl(line).startswith("ERR"), line)
            self.assertEqual(sim.ctl("ping"), "OK", "still running")


class OnCommand(unittest.TestCase):
    def test_meters_clock_and_results(self):
        with wren("--unit", "3") as sim:
            sim.open()
            cases = [
                # Hand-worked: -100 is 1F9C (13 bits) = 3F 1C; 30 with its overload is 2000 + 1E = 40 1E;
                # -2000 is 1830 = 30 30.
                ("meter 0 0=-100 1=30o 4=0", H("F0 00 3C 21 03 4F 2A 00 00 3F 1C 01 40 1E 04 00 00 F7")),
                ("meter 2 0=-2000o", H("F0 00 3C 21 03 4F 2A 02 00 70 30 F7")),
                ("meter 1", H("F0 00 3C 21 03 4F 2A 01 F7")),
                ("clock 4", H("F0 00 3C 21 03 4F 22 00 7F 00 42 00 04 F7")),
                ("clock 0", H("F0 00 3C 21 03 4F 22 00 7F 00 42 00 00 F7")),
                # The GPI voltage (unit value 67): 734 = 05 5E.
                ("set 0 127 67 734", H("F0 00 3C 21 03 4F 22 00 7F 00 43 05 5E F7")),
                ("preset-result 1 300 0 1 0", H("F0 00 3C 21 03 4F 2C 01 02 2C 00 01 00 F7")),
                ("media-result 0 1 6 1 0 55", H("F0 00 3C 21 03 4F 2D 00 01 06 01 00 37 F7")),
                ("edit 0", sx.preset_data(3, WREN, 0, 0, sysex_unit.edit_image(0, 176, 96, WREN_FAMILY))),
            ]
            for line, expected in cases:
                with self.subTest(line):
                    self.assertEqual(sim.ctl(line), "OK")
                    self.assertEqual(read_messages(sim, 1), [expected])
            self.assertEqual(sim.ctl("get 0 127 66"), "OK 0")
            sim.write(sx.param_request(0, WREN, 0, 127, 67, 1))
            self.assertEqual(sx.parse_param_dump(read_messages(sim, 1)[0]), (0, 127, 67, [734]), "the poll reads it")
            self.assertEqual(sim.ctl("image 1 0102"), "OK")
            self.assertEqual(sim.ctl("image 1")[:11], "OK 01026974")


class Media(unittest.TestCase):
    def clone(self, command=1):
        return sx.media_command(0, WREN, 1, 0, command, 1)

    def results(self, sim, count):
        """(medium, type, Cmd, Act, Res, percent) of the next `count` messages, all 0x2D."""
        got = read_messages(sim, count)
        self.assertEqual([m[6] for m in got], [sx.CMD_MEDIA_RESULT] * count)
        self.assertEqual([len(m) for m in got], [14] * count)
        return [tuple(m[7:13]) for m in got]

    def test_clone_reports_progress_then_its_result(self):
        # (switch, request, what the unit answers)
        cases = [
            (None, self.clone(1), [(1, 0, 1, 1, 1, 0), (1, 0, 1, 1, 1, 25), (1, 0, 1, 1, 1, 50),
                                   (1, 0, 1, 1, 1, 75), (1, 0, 1, 1, 0, 100)]),
            (None, self.clone(2), [(1, 0, 2, 1, 1, p) for p in (0, 25, 50, 75)] + [(1, 0, 2, 1, 0, 100)]),
            ("media-fail 4", self.clone(1), [(1, 0, 1, 0, 4, 0)]),
            (None, sx.media_command(0, WREN, 1, 0, 0, 1), [(1, 0, 0, 0, 2, 0)]),     # format: not a Wren's
        ]
        with wren("--media-step-ms", "0") as sim:
            sim.open()
            for switch, request, expected in cases:
                with self.subTest(switch=switch, request=sx.to_hex(request)):
                    if switch:
                        self.assertEqual(sim.ctl(switch + " once"), "OK")
                    sim.write(request)
                    self.assertEqual(self.results(sim, len(expected)), expected)
                    self.assertEqual(sim.read(timeout=0.2), b"", "nothing more")
            self.assertEqual(sim.ctl("asked M"), "OK 4 1:0:1:1 1:0:2:1 1:0:1:1 1:0:0:1")

    def test_progress_is_paced(self):
        with wren("--media-steps", "2", "--media-step-ms", "300") as sim:
            sim.open().write(self.clone())
            self.assertEqual(self.results(sim, 1), [(1, 0, 1, 1, 1, 0)])
            self.assertEqual(sim.read(timeout=0.1), b"", "the next report waits its step")
            self.assertEqual(self.results(sim, 2), [(1, 0, 1, 1, 1, 50), (1, 0, 1, 1, 0, 100)])

    def test_refusals_and_what_is_not_answered(self):
        with wren("--media-fail", "7", "--media-step-ms", "0") as sim:
            sim.open()
            for _ in range(2):     # from the command line: every one
                sim.write(self.clone())
                self.assertEqual(self.results(sim, 1), [(1, 0, 1, 0, 7, 0)])
            self.assertEqual(sim.ctl("media-fail off"), "OK")
            spoilt = bytearray(sx.media_command(0, WREN, 1, 0, 9, 1, b"\x21AB"))
            spoilt[-2] ^= 1
            cases = [("a bad checksum of its data", bytes(spoilt)),
                     ("no checksum after its data", sx.media_command(0, WREN, 1, 0, 9, 1, b"\x21")[:-2] + b"\xF7"),
                     ("another model", sx.media_command(0, 0x51, 1, 0, 1, 1))]
            for label, request in cases:
                with self.subTest(label):
                    sim.write(request)
                    self.assertEqual(sim.read(timeout=0.2), b"")
            self.assertEqual(sim.ctl("drop M"), "OK")
            sim.write(self.clone() + self.clone())
            self.assertEqual(len(self.results(sim, 5)), 5, "only the first clone goes unanswered")
            self.assertEqual(sim.ctl("silence on"), "OK")
            sim.write(self.clone())
            self.assertEqual(sim.read(timeout=0.2), b"")


def stored(number, kind=1):
    """The image a preset of the default directory holds: the start pattern with its header text."""
    size = dict(WREN_FAMILY.images)[kind]
    return sysex_unit.default_image(kind, size, number, WREN_FAMILY.header_text, WREN_FAMILY)


class Library(unittest.TestCase):
    """Stored presets: streamed ranges, numbered presets stored, 'L' and the bank media commands."""

    def unit(self, *args):
        # Engine banks: factory 0, user 32 (count 3, slots 0 and 2 used), 33 (count 20), 35 (count 20).
        return wren("--banks", "1:0,32,33,35", "--bank-size", "1:32=3", "--headers", "1:32=0,2",
                    "--bank-size", "1:33=20", "--bank-size", "1:35=20", "--stream-gap-ms", "0",
                    "--range-end", "every", *args)

    def stream(self, sim, first, count, expect):
        sim.write(sx.preset_request(0, WREN, 1, first, count))
        return read_messages(sim, expect)

    def headers(self, sim, first, count):
        """The numbers that hold a header in first..first+count-1, and the texts of the headers."""
        sim.write(sx.header_request(0, WREN, 1, first, count))
        got = []
        while not got or got[-1][6] != sx.CMD_RANGE_END:     # one range end after the headers
            more = read_messages(sim, 1)
            self.assertTrue(more, "the range end of the headers")
            got += more
        headers = [m for m in got if m[6] == sx.CMD_PRESET_HEADER]
        return {sx.join14(m[8], m[9]): sx.unpack_binary(m[14:-1], 96) for m in headers}

    def results(self, sim, count=1):
        """(kind, number, Cmd, Act, Res) of the next 0x2C messages."""
        got = read_messages(sim, count)
        self.assertEqual([m[6] for m in got], [sx.CMD_PRESET_RESULT] * count)
        return [(m[7], sx.join14(m[8], m[9]), m[10], m[11], m[12]) for m in got]

    def test_a_bank_streams_to_a_file_and_back_into_another_bank(self):
        with self.unit() as sim:
            sim.open()
            streamed = self.stream(sim, 4225, 20, 20)
            self.assertEqual([sx.join14(m[8], m[9]) for m in streamed], list(range(4225, 4245)))
            self.assertEqual({len(m) for m in streamed}, {1036})
            self.assertEqual(sx.parse_preset_data(streamed[3], 512), (1, 4228, bytes(stored(4228))))
            try:
                import mido
            except ImportError:
                mido = None
            if mido is not None:      # the stream as a bank file is one whole message per preset
                with tempfile.NamedTemporaryFile(suffix=".syx") as f:
                    f.write(b"".join(streamed))
                    f.flush()
                    self.assertEqual([bytes(m.data) for m in mido.read_syx_file(f.name)], [m[1:-1] for m in streamed])
            # The same bytes renumbered into bank 35 with another unit byte: each stored and acknowledged.
            for n, msg in enumerate(streamed):     # one at a time, as the program sends a file
                sim.write(msg[:4] + b"\x05" + msg[5:8] + sx.split14(4481 + n) + msg[10:])
                self.assertEqual(self.results(sim), [(1, 4481 + n, 1, 1, 0)])
            again = self.stream(sim, 4481, 20, 20)
            self.assertEqual([m[10:] for m in again], [m[10:] for m in streamed])
            self.assertEqual(self.headers(sim, 4481, 2)[4481], bytes(stored(4225))[:96], "its header is the image's")
            self.assertEqual(sim.ctl("asked P").split()[:4], ["OK", "20", "1:4481", "1:4482"])
            # A range past the bank's count streams what lies in it.
            self.assertEqual(len(self.stream(sim, 4243, 5, 2)), 2)
            self.assertEqual(sim.read(timeout=0.2), b"")

    def test_stored_presets_it_refuses(self):
        good = sx.preset_data(0, WREN, 1, 4481, stored(1))
        spoilt = bytearray(good)
        spoilt[-2] ^= 1
        nibble = bytearray(good)
        nibble[10] += 0x10         # the same byte to a reader that drops the fifth bit: the checksum agrees
        cases = [
            # (what, message, the 0x2C it gets)
            ("a factory bank", sx.preset_data(0, WREN, 1, 5, stored(1)), (1, 5, 1, 0, 2)),
            ("a bank it does not have", sx.preset_data(0, WREN, 1, 4353, stored(1)), (1, 4353, 1, 0, 2)),
            ("past the bank's count", sx.preset_data(0, WREN, 1, 4097 + 3, stored(1)), (1, 4100, 1, 0, 2)),
            ("a wrong checksum", bytes(spoilt), (1, 4481, 1, 0, 2)),
            ("one byte short", good[:-3] + b"\xF7", (1, 4481, 1, 0, 2)),
            ("a system image as kind 1", sx.preset_data(0, WREN, 1, 4481, stored(1, 0)), (1, 4481, 1, 0, 2)),
            ("a nibble of five bits", bytes(nibble), (1, 4481, 1, 0, 2)),
        ]
        with self.unit() as sim:
            sim.open()
            for what, msg, result in cases:
                with self.subTest(what):
                    sim.write(msg)
                    self.assertEqual(self.results(sim), [result])
            self.assertEqual(sim.ctl("preset 1 4481"), "OK used " + bytes(stored(4481)).hex().upper(),
                             "nothing was stored")
            self.assertEqual(sim.ctl("preset-fail 5 once"), "OK")
            sim.write(good + good)
            self.assertEqual(self.results(sim, 2), [(1, 4481, 1, 0, 5), (1, 4481, 1, 1, 0)])
            self.assertTrue(sim.ctl("preset 1 4481").startswith("OK used " + bytes(stored(1)).hex().upper()))

    def test_preset_commands_act_on_the_directory(self):
        edit = sx.preset_request(0, WREN, 1, 0, 1)
        with self.unit() as sim:
            sim.open()
            # (command, its 0x2C, what the edit preset then holds or None, the used slots of bank 32)
            cases = [
                (sx.preset_command(0, WREN, 1, 4099, 0), (1, 4099, 0, 1, 0), stored(4099), {4097, 4099}),
                (sx.preset_command(0, WREN, 1, 4098, 0), (1, 4098, 0, 0, 2), None, {4097, 4099}),     # empty slot
                (sx.preset_command(0, WREN, 1, 1, 0), (1, 1, 0, 1, 0), stored(1), {4097, 4099}),       # factory
                (sx.preset_command(0, WREN, 1, 4098, 1), (1, 4098, 1, 1, 0), None, {4097, 4098, 4099}),
                (sx.preset_command(0, WREN, 1, 2, 1), (1, 2, 1, 0, 2), None, {4097, 4098, 4099}),      # factory
                (sx.preset_command(0, WREN, 1, 4100, 1), (1, 4100, 1, 0, 2), None, {4097, 4098, 4099}),  # past count
                (sx.preset_command(0, WREN, 1, 4097, 2), (1, 4097, 2, 1, 0), None, {4098, 4099}),
                (sx.preset_command(0, WREN, 1, 4097, 2), (1, 4097, 2, 0, 2), None, {4098, 4099}),      # gone
                (sx.preset_command(0, WREN, 1, 3, 2), (1, 3, 2, 0, 2), None, {4098, 4099}),            # factory
                (sx.preset_command(0, WREN, 1, 0, 2), (1, 0, 2, 1, 0), sysex_unit.edit_image(1, 512, 96, WREN_FAMILY), {4098, 4099}),
            ]
            for command, result, image, used in cases:
                with self.subTest(sx.to_hex(command)):
                    sim.write(command)
                    self.assertEqual(self.results(sim), [result])
                    if image is not None:
                        sim.write(edit)
                        self.assertEqual(unpacked(read_messages(sim, 1)[0], 512), bytes(image))
                    self.assertEqual(set(self.headers(sim, 4097, 3)), used)
            # A store takes the edit preset as it is then; its header is the edit preset's name and comment.
            self.assertEqual(sim.ctl("image 1 4D696E65"), "OK")
            sim.write(sx.preset_command(0, WREN, 1, 4097, 1))
            self.assertEqual(self.results(sim), [(1, 4097, 1, 1, 0)])
            self.assertEqual(self.headers(sim, 4097, 1)[4097][:6], b"Mine" + b" E")
            self.assertEqual(sim.ctl("preset-fail 7 0"), "OK")
            sim.write(sx.preset_command(0, WREN, 1, 4097, 0) + sx.preset_command(0, WREN, 1, 4097, 2))
            self.assertEqual(self.results(sim, 2), [(1, 4097, 0, 0, 7), (1, 4097, 2, 1, 0)], "only recalls refused")
            self.assertEqual(sim.ctl("asked L").split()[1], "13")

    def test_bank_copy_rename_and_clearing(self):
        def media(command, data):
            return sx.media_command(0, WREN, 1, 1, command, 1, bytes(data))

        def bank(sim, number):
            sim.write(sx.bank_request(0, WREN, 1, number))
            payload = unpacked(read_messages(sim, 1)[0], 34)
            return payload[:32].rstrip(b"\0").decode("latin-1"), int.from_bytes(payload[32:], "big")

        with self.unit("--media-steps", "1", "--media-step-ms", "0") as sim:
            sim.open()
            # (media command, its Act and Res)
            cases = [
                (media(6, [32, 33]), 1, 0),
                (media(9, b"\x21Live show"), 1, 0),
                (media(6, [32, 0]), 0, 2),             # into a factory bank
                (media(6, [34, 33]), 0, 2),            # from a bank it does not have
                (media(10, [0]), 0, 2),
                (media(10, [35]), 1, 0),
                (media(6, [32]), 0, 2),                # no destination
            ]
            for request, act, res in cases:
                with self.subTest(sx.to_hex(request)):
                    sim.write(request)
                    got = read_messages(sim, 2 if act else 1)
                    self.assertEqual(tuple(got[-1][10:12]), (act, res))
            # Bank 33 now holds bank 32's presets (slots 0 and 2, their images) and its new name.
            self.assertEqual(set(self.headers(sim, 4225, 20)), {4225, 4227})
            self.assertEqual(sim.ctl("preset 1 4227").split()[1:], ["used", bytes(stored(4099)).hex().upper()])
            self.assertEqual(bank(sim, 33), ("Live show", 20))
            self.assertEqual(self.headers(sim, 4481, 20), {})
            sim.write(media(9, b"\x20" + b"A" * 40))
            read_messages(sim, 2)
            self.assertEqual(bank(sim, 32), ("A" * 32, 3), "a name keeps 32 characters")

    def test_a_stream_stopped_half_way_or_spoilt(self):
        with self.unit() as sim:
            sim.open()
            self.assertEqual(sim.ctl("stream-stop"), "OK")
            self.assertEqual(len(self.stream(sim, 4225, 20, 20)), 10)
            self.assertEqual(sim.read(timeout=0.3), b"", "the other half never comes")
            self.assertEqual(len(self.stream(sim, 4225, 20, 20)), 20, "once")
            self.assertEqual(sim.ctl("stream-corrupt 2"), "OK")
            got = self.stream(sim, 4225, 4, 4)
            self.assertEqual([sx.parse_preset_data(m, 512) is None for m in got], [False, False, True, False])
            self.assertEqual(sim.ctl("stream-stop 3 silent"), "OK")
            self.assertEqual(len(self.stream(sim, 4225, 20, 20)), 3)
            sim.write(sx.param_request(0, WREN, 0, 127, 66, 1))
            self.assertEqual(sim.read(timeout=0.3), b"", "the link is lost")
            self.assertEqual(sim.ctl("silence off"), "OK")

    def test_a_stream_is_paced(self):
        with self.unit("--stream-gap-ms", "300") as sim:
            sim.open()
            self.assertEqual(len(self.stream(sim, 4225, 2, 1)), 1)
            self.assertEqual(sim.read(timeout=0.1), b"")
            self.assertEqual(len(read_messages(sim, 1)), 1)


if __name__ == "__main__":
    unittest.main()
