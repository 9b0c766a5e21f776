#!/usr/bin/python3
"""Oracle for the MIDI byte-stream parser. Reads byte streams from stdin, one per line as hex
(spaces ignored); feeds each to a fresh mido parser and prints one line per stream with the
complete System Exclusive messages mido found, F0 .. F7 inclusive, as lower-case hex separated by
single spaces (an empty line when there are none)."""
import sys

import mido


def split(data):
    parser = mido.Parser()
    parser.feed(data)
    return [bytes(m.bytes()).hex() for m in parser if m.type == "sysex"]


def main():
    for line in sys.stdin:
        data = bytes.fromhex("".join(line.split()))
        sys.stdout.write(" ".join(split(data)) + "\n")


if __name__ == "__main__":
    main()
