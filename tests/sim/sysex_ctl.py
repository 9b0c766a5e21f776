#!/usr/bin/python3
"""Sends one command to a serial simulator's control socket and prints the reply.

    sysex_ctl.py SOCKET WORD [ARGS...]      e.g. sysex_ctl.py /tmp/t/unit.ctl set 5 100
Exit status 0 when the reply starts with OK, else 1.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sysex_serial import control  # noqa: E402


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    reply = control(argv[1], " ".join(argv[2:]))
    print(reply)
    return 0 if reply.startswith("OK") else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
