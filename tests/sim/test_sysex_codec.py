"""Hand-worked byte vectors for the System Exclusive shapes the simulators send and expect."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sysex_codec as sx  # noqa: E402

H = bytes.fromhex


class Encodings(unittest.TestCase):
    def test_packed_binary_of_abc(self):
        # 0x61 0x62 0x63: nibbles 6 1, 6 2, 6 3; sum 0x126, -0x126 & 0x7F = 0x5A.
        self.assertEqual(sx.pack_binary(b"abc"), H("06 01 06 02 06 03 5A"))
        self.assertEqual(sx.unpack_binary(H("06 01 06 02 06 03 5A"), 3), b"abc")

    def test_packed_binary_rejects_size_and_checksum(self):
        cases = [
            ("checksum off by one", H("06 01 06 02 06 03 5B"), 3),
            ("one byte short", H("06 01 06 02 06 5A"), 3),
            ("count too large", H("06 01 06 02 06 03 5A"), 4),
        ]
        for name, packed, count in cases:
            with self.subTest(name):
                self.assertIsNone(sx.unpack_binary(packed, count))

    def test_fourteen_bit_values(self):
        cases = [
            ("zero", 0, H("00 00")),
            ("300", 300, H("02 2C")),
            ("largest positive", 8191, H("3F 7F")),
            ("minus one", -1, H("7F 7F")),
            ("most negative", -8192, H("40 00")),
        ]
        for name, value, pair in cases:
            with self.subTest(name):
                self.assertEqual(sx.encode14(value), pair)
                self.assertEqual(sx.decode14(pair[0], pair[1]), value)
        self.assertEqual(sx.decode14(0x7F, 0x7F, signed=False), 0x3FFF)

    def test_split_eight_bit(self):
        self.assertEqual(sx.split8(250), H("01 7A"))
        self.assertEqual(sx.split8(127), H("00 7F"))

    def test_text_pairs(self):
        # 'A' is 0 then 0x41; 0xE9 is a negative signed char: 0x7F then 0x69.
        self.assertEqual(sx.encode_text_pairs(b"A\xe9\0"), H("00 41 7F 69 00 00"))

    def test_device_id_groups(self):
        self.assertEqual(sx.id_to_groups(1234567), H("00 4B 2D 07"))
        self.assertEqual(sx.id_from_groups(H("7F 7F 7F 7F")), 0x0FFFFFFF)
        self.assertEqual(sx.id_from_groups(H("01 02 03 04")), (1 << 21) + (2 << 14) + (3 << 7) + 4)


class Messages(unittest.TestCase):
    def test_identity_request_layout(self):
        msg = sx.identity_request()
        self.assertEqual(len(msg), 76)
        self.assertEqual(msg[:11], H("F0 00 3C 21 7F 50 18 00 00 00 00"))
        self.assertEqual(msg[11:18], b"Hv Helm")
        self.assertEqual(msg[18:75], bytes(57))
        self.assertEqual(msg[75], 0xF7)
        self.assertTrue(sx.is_identity_request(msg))
        self.assertFalse(sx.is_identity_request(msg[:-1] + b"\x00"))

    def test_identity_reply_layout(self):
        msg = sx.identity_reply(0x0ABCDEF, b"Hv_Egret", b"Egret meter", unit=3, model=0x5B)
        self.assertEqual(len(msg), 142)
        self.assertEqual(msg[:7], H("F0 00 3C 21 03 5B 19"))
        self.assertEqual(sx.id_from_groups(msg[7:11]), 0x0ABCDEF)
        self.assertEqual(msg[11:19], b"Hv_Egret")
        self.assertEqual(msg[19:75], bytes(56))
        self.assertEqual(msg[75:86], b"Egret meter")
        self.assertEqual(msg[86:141], bytes(55))
        self.assertEqual(msg[141], 0xF7)

    def test_identity_reply_full_texts_have_no_terminator(self):
        msg = sx.identity_reply(1, b"N" * 70, b"D" * 70)
        self.assertEqual(msg[11:75], b"N" * 64)
        self.assertEqual(msg[75:141], b"D" * 66)

    def test_param_request(self):
        self.assertEqual(sx.param_request(0, 0x4F, 1, 2, 250, 10), H("F0 00 3C 21 00 4F 47 01 02 01 7A 00 0A F7"))
        self.assertEqual(sx.parse_param_request(H("F0 00 3C 21 00 4F 47 01 02 01 7A 00 0A F7")), (1, 2, 250, 10))

    def test_param_dump(self):
        msg = sx.param_dump(0, 0x4F, 1, 2, 250, [1, -1, 300])
        self.assertEqual(msg, H("F0 00 3C 21 00 4F 22 01 02 01 7A 00 01 7F 7F 02 2C F7"))
        self.assertEqual(len(msg), 12 + 2 * 3)
        self.assertEqual(sx.parse_param_dump(msg), (1, 2, 250, [1, -1, 300]))

    def test_param_request_and_dump_of_the_frame(self):
        request = H("F0 00 3C 21 00 46 47 01 02 00 05 00 03 F7")
        self.assertEqual(sx.parse_param_request(request), (1, 2, 5, 3))
        dump = sx.param_dump(0, 0x46, 1, 2, 5, [1, -1, 200])
        self.assertEqual(dump, H("F0 00 3C 21 00 46 22 01 02 00 05 00 01 7F 7F 01 48 F7"))
        self.assertEqual(sx.parse_param_dump(dump), (1, 2, 5, [1, -1, 200]))
        # An id above 127 travels split in two: 0x81 -> 01 01.
        self.assertEqual(sx.param_dump(3, 0x46, 0, 0, 0x81, [0])[9:11], b"\x01\x01")

    def test_parsers_refuse_what_is_not_theirs(self):
        request = H("F0 00 3C 21 00 4F 47 01 02 01 7A 00 0A F7")
        dump = H("F0 00 3C 21 00 4F 22 01 02 01 7A 00 01 F7")
        cases = [
            ("request one byte short", sx.parse_param_request, request[:12] + request[13:]),
            ("request of another maker", sx.parse_param_request, request[:3] + b"\x22" + request[4:]),
            ("request without its end", sx.parse_param_request, request[:13] + b"\x00"),
            ("a dump is no request", sx.parse_param_request, H("F0 00 3C 21 00 4F 22 01 02 01 7A 00 0A F7")),
            ("dump shorter than its head", sx.parse_param_dump, dump[:10] + b"\xF7"),
            ("dump of another maker", sx.parse_param_dump, H("F0 00 3C 22") + dump[4:]),
            ("a request is no dump", sx.parse_param_dump, request),
        ]
        for name, parse, msg in cases:
            with self.subTest(name):
                self.assertIsNone(parse(msg))

    def test_dump_with_a_stray_byte_reads_its_pairs(self):
        self.assertEqual(sx.parse_param_dump(H("F0 00 3C 21 00 4F 22 01 02 00 05 00 07 11 F7")), (1, 2, 5, [7]))
        self.assertEqual(sx.parse_param_dump(H("F0 00 3C 21 00 4F 22 01 02 00 05 F7")), (1, 2, 5, []))

    def test_header(self):
        self.assertEqual(sx.parse_header(H("F0 00 3C 21 10 5C 2A 00 F7")), (0x10, 0x5C, 0x2A))
        self.assertIsNone(sx.parse_header(H("F0 00 3C 21 10 5C 2A")))
        self.assertIsNone(sx.parse_header(H("F0 00 3C 21 10 5C F7")))

    def test_meter_message(self):
        # Engine 3, eight meter bytes: F0 00 3C 21 unit model 2A engine data F7.
        msg = sx.meter_message(0, 0x46, 3, bytes(range(1, 9)))
        self.assertEqual(msg, H("F0 00 3C 21 00 46 2A 03 01 02 03 04 05 06 07 08 F7"))
        with self.assertRaises(ValueError):
            sx.meter_message(0, 0x46, 3, b"\x80")
        self.assertEqual(sx.meter_message(0, 0x46, 3, b"\x80", check=False)[8], 0x80)

    def test_unit_requests_and_their_parsers(self):
        # Hand-worked: preset 4097 is 20 01; selection 1 is 00 00 01; text length 96 is 00 60.
        cases = [
            ("'E'", sx.preset_request(0, 0x4F, 1, 4097, 2), H("F0 00 3C 21 00 4F 45 01 20 01 00 02 F7"),
             sx.parse_preset_request, (1, 4097, 2)),
            ("'I'", sx.bank_request(0x10, 0x4F, 0, 33), H("F0 00 3C 21 10 4F 49 00 21 01 F7"),
             sx.parse_bank_request, (0, 33)),
            ("'F'", sx.header_request(0, 0x4F, 0, 129, 200), H("F0 00 3C 21 00 4F 46 00 01 01 01 48 00 00 00 60 F7"),
             sx.parse_header_request, (0, 129, 200, 0, 96)),
            ("'J'", sx.meter_request(0, 0x4F, 0x4081), H("F0 00 3C 21 00 4F 4A 01 01 01 F7"),
             sx.parse_meter_request, 0x4081),
            ("'L'", sx.preset_command(0, 0x4F, 1, 4097, 1), H("F0 00 3C 21 00 4F 4C 01 20 01 01 01 F7"),
             sx.parse_preset_command, (1, 4097, 1, 1)),
            ("'M'", sx.media_command(0, 0x4F, 1, 0, 2, 1), H("F0 00 3C 21 00 4F 4D 01 00 02 01 F7"),
             sx.parse_media_command, (1, 0, 2, 1, None)),
            ("'M' with data", sx.media_command(0, 0x4F, 1, 1, 9, 1, b"abc"),
             H("F0 00 3C 21 00 4F 4D 01 01 09 01 06 01 06 02 06 03 5A F7"), sx.parse_media_command, (1, 1, 9, 1, b"abc")),
        ]
        for name, built, expected, parse, fields in cases:
            with self.subTest(name):
                self.assertEqual(built, expected)
                self.assertEqual(parse(built), fields)
                self.assertIsNone(parse(built[:-2] + b"\xF7"), "one byte short")
                self.assertIsNone(parse(built[:6] + b"\x22" + built[7:]), "another command")

    def test_unit_answers(self):
        cases = [
            ("edit preset", sx.preset_data(0, 0x4F, 1, 0, b"abc"), H("F0 00 3C 21 00 4F 20 01 00 00 06 01 06 02 06 03 5A F7")),
            ("no bank", sx.bank_info(0, 0x4F, 0, 4097), H("F0 00 3C 21 00 4F 29 00 20 01 F7")),
            ("header", sx.preset_header(0, 0x4F, 1, 2, b"abc"),
             H("F0 00 3C 21 00 4F 21 01 00 02 00 00 00 03 06 01 06 02 06 03 5A F7")),
            ("range end", sx.range_end(0, 0x4F, 0, 130, 3), H("F0 00 3C 21 00 4F 28 00 01 02 00 03 F7")),
            ("preset result", sx.preset_result(0, 0x4F, 1, 129, 1, 1, 0), H("F0 00 3C 21 00 4F 2C 01 01 01 01 01 00 F7")),
            ("media result", sx.media_result(0, 0x4F, 2, 1, 9, 1, 1, 100), H("F0 00 3C 21 00 4F 2D 02 01 09 01 01 64 F7")),
        ]
        for name, built, expected in cases:
            with self.subTest(name):
                self.assertEqual(built, expected)
        bank = sx.bank_info(0, 0x4F, 1, 1, b"Bank", 0x0102)
        self.assertEqual(len(bank), 11 + 69)
        self.assertEqual(sx.unpack_binary(bank[10:-1], 34), b"Bank" + bytes(28) + H("01 02"))

    def test_meter_items(self):
        self.assertEqual(sx.meter_items(["0=-100", "1=30o", "0x10=0"]), [(0, -100, False), (1, 30, True), (16, 0, False)])
        for words in (["5"], ["1=o"], ["x=1"]):
            with self.subTest(words=words), self.assertRaises(ValueError):
                sx.meter_items(words)

    def test_command_line_prints_a_builder(self):
        import subprocess
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sysex_codec.py")
        run = subprocess.run(["/usr/bin/python3", "-B", script, "bank_request", "0", "0x4F", "1", "32"],
                             capture_output=True, text=True)
        self.assertEqual((run.returncode, run.stdout), (0, "F0 00 3C 21 00 4F 49 01 20 01 F7\n"))
        for argv in (["frame", "1"], ["bank_request", "1"], ["bank_request", "a", "1", "1", "1"]):
            with self.subTest(argv=argv):
                self.assertEqual(subprocess.run(["/usr/bin/python3", "-B", script] + argv,
                                                capture_output=True).returncode, 2)

    def test_frame_refuses_data_with_bit_seven(self):
        with self.assertRaises(ValueError):
            sx.frame(0, 0x4F, 0x22, b"\x80")


class Collector(unittest.TestCase):
    def test_stream_cases(self):
        a = H("F0 00 3C 21 00 4F 22 00 00 00 05 00 07 F7")
        cases = [
            ("one message", a, [a]),
            ("timing clock inside", a[:5] + b"\xF8" + a[5:], [a]),
            ("0xF4 abandons", a[:5] + b"\xF4" + a[5:], []),
            ("a restart drops the first part", a[:6] + a, [a]),
            ("stray data and F7 before", b"\x10\x20\xF7" + a, [a]),
            ("two in a row", a + a, [a, a]),
        ]
        for name, stream, expected in cases:
            with self.subTest(name):
                self.assertEqual(sx.SysExCollector().feed(stream), expected)

    def test_real_time_and_split_feeds(self):
        c = sx.SysExCollector()
        cases = [
            ("timing clock inside", "F0 00 3C F8 21 F7", ["F0 00 3C 21 F7"]),
            ("F4 abandons", "F0 00 F4 21 F7", []),
            ("split over two feeds", "F0 01", []),
            ("second half, active sensing after", "02 F7 FE", ["F0 01 02 F7"]),
        ]
        for name, data, out in cases:
            with self.subTest(name):
                self.assertEqual(c.feed(H(data)), [H(o) for o in out])

    def test_limit_abandons_a_long_message(self):
        c = sx.SysExCollector(limit=4)
        self.assertEqual(c.feed(H("F0 01 02 03 04 F7")), [])
        self.assertEqual(c.feed(H("F0 01 02 F7")), [H("F0 01 02 F7")])

    def test_split_feeds(self):
        a = sx.identity_request()
        c = sx.SysExCollector()
        self.assertEqual(c.feed(a[:30]), [])
        self.assertEqual(c.feed(a[30:]), [a])

    def test_agrees_with_mido(self):
        try:
            import mido
        except ImportError:
            self.skipTest("python3-mido not installed")
        reply = sx.identity_reply(42, b"Hv_Wren", b"x")
        msgs = mido.Parser()
        msgs.feed(reply)
        parsed = msgs.get_message()
        self.assertEqual(parsed.type, "sysex")
        self.assertEqual(bytes(parsed.data), reply[1:-1])


if __name__ == "__main__":
    unittest.main()
