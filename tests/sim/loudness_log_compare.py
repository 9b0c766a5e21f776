#!/usr/bin/python3
"""Compares the program's loudness-log converter (tools/loudness_log, its path the first argument)
with the independent one (loudness_log_text.py) on logs written by loudness_log_make.py: the same
exit status, the same text log name, byte for byte the same text log, no binary left behind, and
the same header display. Exit status 0 when every case agrees."""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
DUMP = 1710000000           # 2024-03-09 16:00:00 UTC

FRAME = ["--type", "4", "--serial", "4587520"]
UNIT = ["--type", "15", "--serial", "6029312", "--type-name", "Heron", "--algorithm", "Zoisite"]

# (name, loudness_log_make.py options, converter options, names already in the folder)
CASES = [
    ("frame log", ["--values=-2305,-2300,-1999,0,32767,-32768"], FRAME, []),
    ("frame log edited, interrupted clock, long mode text",
     ["--values=-100", "--edited", "--clock-interrupted", "--max-mode", "10 sec!!", "--engine", "3",
      "--firmware", "0x0A07"], FRAME + ["--meter", "3"], []),
    ("Kite frame, Latin-1 preset name", ["--values", "1,2", "--preset-name", "Caf\u00e9", "--program", "0",
                                        "--range", "-5", "--true-peak", "31"], ["--type", "6", "--serial", "7"], []),
    ("Merlin frame with its own id", ["--values", "5"], ["--type", "8", "--serial", "99", "--id", "Studio B"], []),
    ("header only", [], FRAME, []),
    ("length disagrees with the values", ["--values", "1,2,3", "--length-delta", "2"], FRAME, []),
    ("odd stream length", ["--values", "1,2", "--length-delta", "-1", "--cut", "135"], FRAME, []),
    ("empty file", ["--cut", "0"], FRAME, []),
    ("counter follows the newest name, in any case", ["--values", "7"], FRAME,
     ["Zoisite 4587520 E1 20240309 0000.txt", "ZOISITE 4587520 e1 20240309 0009.txt"]),
    ("counter wraps after 9999", ["--values", "7"], FRAME, ["Zoisite 4587520 E1 20240309 9999.txt"]),
    ("unit log meter 0", ["--kind", "unit", "--values=-2300,-2301", "--meter", "0",
                          "--firmware", "0x010203"], UNIT, []),
    ("unit log meter 3, Egret prefix", ["--kind", "unit", "--values", "1", "--meter", "3"],
     ["--type", "17", "--serial", "12", "--type-name", "Egret", "--algorithm", "Egret LM", "--meter", "1"], []),
    ("Snipe unit, header only", ["--kind", "unit", "--meter", "5"],
     ["--type", "18", "--serial", "2147483647", "--type-name", "Snipe", "--algorithm", "Loudness"], []),
]

# Without the marker the display is the first 1023 characters. The tabs stay few: where expanding
# them would pass 1024 characters the two converters stop at different tabs (README.md).
NO_MARKER = ("# a text log without the marker\r\n#\r\n" + "".join("# line %d\twith a tab -----\r\n#\r\n" % i
                                                                   for i in range(8))
             + "".join("# line %d without -----\r\n#\r\n" % i for i in range(8, 60)))


def run(cmd, cwd=None):
    return subprocess.run(cmd, capture_output=True, timeout=60, cwd=cwd, env=dict(os.environ, TZ="UTC"))


def convert(tool, binary, folder, existing, options):
    os.makedirs(folder)
    for name in existing:
        with open(os.path.join(folder, name), "w") as f:
            f.write("earlier\n")
    r = run(tool + ["convert", binary, folder, "--dump", str(DUMP), "--tz", "UTC"] + options)
    name = r.stdout.decode("utf-8", "replace").strip()
    text = None
    if r.returncode == 0 and name and os.path.isfile(os.path.join(folder, name)):
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read()
    leftovers = sorted(set(os.listdir(folder)) - set(existing) - {name})
    return r.returncode, name, text, leftovers


def trim(tool, path):
    r = run(tool + ["trim", path])
    return r.returncode, r.stdout.rstrip(b"\r\n")


def main(argv):
    if len(argv) != 1:
        print("usage: loudness_log_compare.py PATH-TO-loudness_log", file=sys.stderr)
        return 2
    program = [argv[0]]
    reference = [PYTHON, "-B", os.path.join(HERE, "loudness_log_text.py")]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="loudness-compare-") as d:
        for i, (name, make, options, existing) in enumerate(CASES):
            binary = os.path.join(d, "case%d.bin" % i)
            made = run([PYTHON, "-B", os.path.join(HERE, "loudness_log_make.py"), binary] + make)
            if made.returncode != 0:
                print("FAIL %s: loudness_log_make.py: %s" % (name, made.stderr.decode()))
                failures += 1
                continue
            got = convert(program, binary, os.path.join(d, "p%d" % i), existing, options)
            want = convert(reference, binary, os.path.join(d, "r%d" % i), existing, options)
            problems = []
            for label, g, w in zip(("status", "name", "text", "left over"), got, want):
                if g != w:
                    problems.append("%s: program %r, reference %r" % (label, g, w))
            if got[2] is not None and want[2] is not None:
                tp = trim(program, os.path.join(d, "p%d" % i, got[1]))
                tr = trim(reference, os.path.join(d, "r%d" % i, want[1]))
                if tp != tr:
                    problems.append("header display: program %r, reference %r" % (tp, tr))
            if problems:
                failures += 1
                print("FAIL %s:\n  %s" % (name, "\n  ".join(problems)))
            else:
                print("ok   %s (status %d%s)" % (name, got[0], ", " + got[1] if got[1] else ""))
        path = os.path.join(d, "no-marker.txt")
        with open(path, "wb") as f:
            f.write(NO_MARKER.encode())
        tp, tr = trim(program, path), trim(reference, path)
        if tp != tr:
            failures += 1
            print("FAIL header display without the marker: program %r, reference %r" % (tp, tr))
        else:
            print("ok   header display without the marker")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
