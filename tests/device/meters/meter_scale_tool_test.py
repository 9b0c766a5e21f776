#!/usr/bin/python3
"""meter_scale keeps the input and output formats its header describes, which an independent
reference reads: a scale function's answer per value, a section's strips, ticks and texts ending
with "end", and status 2 for a line it cannot read.   meter_scale_tool_test.py PATH/TO/meter_scale
"""
import subprocess
import sys


def run(tool, text):
    return subprocess.run([tool], input=text, capture_output=True, text=True)


def main(tool):
    faults = []
    out = run(tool, "# the header's example\nValueToPixels 0 8 201 0 0 -240 -480\n"
                    "CenterValueToPixels 8 100 0 144 0 -144\n")
    if out.returncode != 0 or out.stdout.splitlines() != ["ValueToPixels 0 150 200", "CenterValueToPixels 0 25 99"]:
        faults.append("scale functions: %r" % out.stdout)

    out = run(tool, "section plain 1 200 200 In\nmeter L 0 10 30 5\nmeter R 1 10 30 5\nmarks\n")
    lines = out.stdout.splitlines()
    if out.returncode != 0 or lines[:2] != ["strip 0 24 30 34 194", "strip 1 39 30 49 194"] or lines[-1] != "end":
        faults.append("section: %r" % lines[:3])
    words = [line.split()[0] for line in lines]
    if words.count("tick") != 24 or "text" not in words:
        faults.append("section marks: %d ticks" % words.count("tick"))
    texts = [line.split(" ", 6)[6] for line in lines if line.startswith("text ")]
    if texts[:1] != ["In"] or "-60" not in texts or texts[-2:] != ["L", "R"]:
        faults.append("section texts: %r" % texts)

    out = run(tool, "ValueToPixels 0 8\nnonsense 1 2\n")
    if out.returncode != 2 or "line 2" not in out.stderr:
        faults.append("a bad line: status %d, %r" % (out.returncode, out.stderr))

    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
