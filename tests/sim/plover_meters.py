#!/usr/bin/python3
"""A model of the Plover link's meter store: the Heron store's values, holds, flags and ballistics
(heron_meters.py), with the Plover's meter blocks, whose valid flag is the block's last meter word.

Written from the protocol description alone, so a C++ test can hold the program's meter store
against it. Integer division truncates towards zero as in C++.

Command line: `plover_meters.py run` reads a script on stdin, the commands of heron_meters.py
(`block ID T V...` takes the Plover's blocks of program status ids), and prints one line per `show`;
`count` is the change count the link serves (always 0 for meter type 0).
"""

import sys

import heron_meters as hmeters

# Status modules carrying meters (program numbering): module -> (meter type, first id, meter length).
MODULES = {1: (0, 2023, 51), 2: (1, 2074, 26), 3: (hmeters.ROUTER, 2100, 44), 4: (hmeters.LOUD_1, 2144, 45),
           5: (hmeters.LOUD_2, 2550, 45), 6: (hmeters.PROC_1, 2956, 52), 7: (hmeters.PROC_2, 3308, 52)}


class PloverMeterStore(hmeters.MeterStore):
    def served_count(self, kind, index):
        return 0 if kind == 0 else self.meter(kind, index).count

    def block(self, first_id, values, t):
        """A meter block of program status ids from first_id arriving so that t = arrival + 200:
        the items it passes (kind, index, value), or a text saying why it passes none. Block word
        k is value k; the valid flag is word n - 1 and values 1..n - 1 are passed when it is 1."""
        return hmeters.block_valid_last(self, MODULES, first_id, values, t)


if __name__ == "__main__":
    sys.exit(hmeters.main(sys.argv[1:], PloverMeterStore(), "plover_meters", __doc__))
