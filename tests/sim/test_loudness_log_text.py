"""Self-test of the independent loudness-log converter (loudness_log_text.py) on logs written by
loudness_log_make.py: the hand-worked lines of the text log, file naming, failures, the header display."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import loudness_log_make  # noqa: E402
import loudness_log_text as lt  # noqa: E402

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
DUMP = 1710000000           # 2024-03-09 16:00:00 UTC


class Converter(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="loudtext-")
        self.addCleanup(self.dir.cleanup)

    def make(self, *args):
        path = os.path.join(self.dir.name, "in.bin")
        subprocess.run([PYTHON, "-B", os.path.join(HERE, "loudness_log_make.py"), path] + list(args), check=True)
        return path

    def convert(self, binary, *args, existing=()):
        out = os.path.join(self.dir.name, "out")
        os.makedirs(out, exist_ok=True)
        for name in existing:
            open(os.path.join(out, name), "w").close()
        r = subprocess.run([PYTHON, "-B", os.path.join(HERE, "loudness_log_text.py"), "convert", binary, out,
                            "--dump", str(DUMP), "--tz", "UTC"] + list(args), capture_output=True, text=True)
        name = r.stdout.strip()
        text = None
        if r.returncode == 0:
            with open(os.path.join(out, name), "rb") as f:
                text = f.read().decode("utf-8")
        left = sorted(set(os.listdir(out)) - set(existing) - {name})
        return r.returncode, name, text, left, r.stderr.strip()

    def test_frame_log_lines(self):
        code, name, text, left, _ = self.convert(self.make("--values=-2305,-2300,1", "--max-mode", "0.4 sec"),
                                                 "--type", "4", "--serial", "4587520")
        self.assertEqual((code, name, left), (0, "Zoisite 4587520 E1 20240309 0000.txt", []))
        for line in ("# Condor serial number 4587520 - DSP Firmware 1.05\r\n",
                     "# Preset U1.7: Broadcast \r\n#\r\n",
                     "# Start time:\t2024-03-09\t15:59:57\r\n# End time:  \t2024-03-09\t16:00:00\r\n#\r\n",
                     "# Program Loudness:    \t -23.0\t LUFS\r\n",
                     "# Loudness Max 0.4 sec:\t -18.5\t LUFS\r\n",
                     "# Loudness Range:      \t   7.2\t LUFS\r\n",
                     "Date      \tTime    \tShortterm Loudness (LUFS)\r\n\r\n2024-03-09\t15:59:57\t-23.05\r\n"
                     "2024-03-09\t15:59:58\t-23.00\r\n2024-03-09\t15:59:59\t0.01\r\n"):
            self.assertIn(line, text)
        self.assertTrue(text.endswith("0.01\r\n"))

    def test_unit_meter_numbers(self):
        for meter, line in ((0, "# Meter M1\r\n"), (1, "# Meter M2\r\n"), (2, "# Meter M1\r\n"), (3, "# Meter M2\r\n")):
            with self.subTest(meter=meter):
                code, name, text, _, _ = self.convert(self.make("--kind", "unit", "--meter", str(meter),
                                                                "--firmware", "0x010203"),
                                                      "--type", "15", "--serial", "9", "--type-name", "Heron",
                                                      "--algorithm", "Zoisite", "--meter", "1")
                self.assertEqual(code, 0)
                self.assertIn(line, text)
                self.assertIn("# Heron serial number 9 - Firmware 1.02.03\r\n", text)
                self.assertTrue(name.startswith("Zoisite 9 M2 20240309"))
                os.unlink(os.path.join(self.dir.name, "out", name))

    def test_failures_leave_no_files(self):
        # (name, maker options, error text on stderr)
        cases = [
            ("length disagrees with the values", ["--values", "1,2", "--length-delta", "2"], ""),
            ("empty file", ["--cut", "0"], "Error reading the transfered data"),
        ]
        for name, make, error in cases:
            with self.subTest(name):
                code, _, _, left, err = self.convert(self.make(*make), "--type", "4", "--serial", "1")
                self.assertEqual((code, left, err), (1, [], error))

    def test_counter(self):
        # (names already there, the new name's counter)
        cases = [
            ([], "0000"),
            (["Zoisite 1 E1 20240309 0000.txt"], "0001"),
            (["zoisite 1 e1 20240309 0129.TXT"], "0130"),
            (["Zoisite 1 E1 20240309 9999.txt"], "0000"),
            (["Zoisite 1 E1 20240308 0005.txt"], "0000"),
        ]
        for existing, counter in cases:
            with self.subTest(existing):
                self.assertEqual(lt.text_file_name(4, "1", 0, "20240309", existing)[-8:-4], counter)

    def test_header_display(self):
        _, name, _, _, _ = self.convert(self.make("--values", "1"), "--type", "4", "--serial", "1")
        with open(os.path.join(self.dir.name, "out", name), "rb") as f:
            shown = lt.trim(f.read(1024)).decode()
        self.assertTrue(shown.startswith("--- Zoisite log file -------------------------\nHalvern Zoisite"))
        self.assertIn("\nProgram Loudness:         -23.0     LUFS\n", shown)
        self.assertNotIn("#", shown)
        self.assertNotIn("Loudness log", shown)
        self.assertEqual(lt.trim(b"x" * 2000), b"x" * 1023)


class EgretText(unittest.TestCase):
    """The Egret's text file, hand-worked from the line formats, on logs loudness_log_make.py writes."""

    def setUp(self):
        old = os.environ.get("TZ")
        os.environ["TZ"] = "UTC"
        time.tzset()
        self.addCleanup(self.restore_tz, old)

    @staticmethod
    def restore_tz(old):
        if old is None:
            os.environ.pop("TZ", None)
        else:
            os.environ["TZ"] = old
        time.tzset()

    def text(self, *args):
        _, data = loudness_log_make.build(["-", "--kind", "egret"] + list(args))
        text = lt.egret_text(data, 5963776, DUMP)
        return None if text is None else text.decode("utf-8")

    def test_lines(self):
        values = "--values=" + ",".join(["-235"] * 349 + ["7"])
        # (options, lines the text holds, lines it must not hold)
        cases = [
            ([values, "--firmware", "0x0133"],
             ["# --- Egret log file -------------------------\r\n#\r\n# Halvern Egret Stereo Loudness Meter\r\n"
              "# Egret serial number 5963776 - Firmware 1.51\r\n# Preset U1.7: Broadcast \r\n#\r\n"
              "# --- Overall Statistics ----------------------\r\n#\r\n",
              "# Start time:\t2024-03-09\t15:54:10\r\n# End time:  \t2024-03-09\t16:00:00\r\n#\r\n",
              "# Program Loudness:    \t-23.0\t LUFS\r\n# Loudness Max ST:     \t-18.5\t LUFS\r\n"
              "# Loudness Range:      \t  7.2\t LU\r\n# True-Peak Max:       \t -1.2\t dBFS\r\n#\r\n",
              "Shortterm Loudness (LUFS)\r\n\r\n2024-03-09\t15:54:10\t-23.5\r\n",
              "2024-03-09\t15:59:59\t0.7\r\n"],
             ["Warning", "Update firmware"]),
            ([values, "--firmware", "50"],
             ["Firmware 0.50\r\n# Update firmware to get Log header info...\r\n# --- Loudness log"],
             ["Preset", "Overall"]),
            ([values, "--firmware", "0x0133", "--max-mode", "ABC", "--edited", "--clock-interrupted"],
             ["# Loudness Max ABC:    \t", "Broadcast (Edited)\r\n",
              "# --- Warning! ------------------------------\r\n#\r\n# System clock was interrupted during the "
              "measurement.\r\n# Time stamps in this log may therefore be invalid!\r\n#\r\n"],
             []),
        ]
        for options, present, absent in cases:
            with self.subTest(options=options[1:]):
                text = self.text(*options)
                for line in present:
                    self.assertTrue(line in text, line)
                for word in absent:
                    self.assertFalse(word in text, word)
                self.assertEqual(text.count("\t-23.5\r\n"), 349)
                self.assertNotIn("\n", text.replace("\r\n", ""))

    def test_no_blocks_no_text(self):
        self.assertIsNone(self.text("--values="))
        self.assertIsNone(self.text("--values=-235", "--blocks", "0"))

    def test_command_line(self):
        with tempfile.TemporaryDirectory(prefix="egrettext-") as tmp:
            log, out = os.path.join(tmp, "log.bin"), os.path.join(tmp, "log.txt")
            # (values of the log, exit status, whether a file is written)
            for values, status, written in (("-235,7", 0, True), ("", 1, False)):
                with self.subTest(values=values):
                    subprocess.run([PYTHON, "-B", os.path.join(HERE, "loudness_log_make.py"), log, "--kind", "egret",
                                    "--values=" + values], check=True)
                    r = subprocess.run([PYTHON, "-B", os.path.join(HERE, "loudness_log_text.py"), "egret", log, out,
                                        "--serial", "5963776", "--end", str(DUMP), "--tz", "UTC"])
                    self.assertEqual((r.returncode, os.path.exists(out)), (status, written))
                    if written:
                        with open(out, "rb") as f, open(log, "rb") as g:
                            self.assertEqual(f.read(), lt.egret_text(g.read(), 5963776, DUMP))
                        os.unlink(out)


if __name__ == "__main__":
    unittest.main()
