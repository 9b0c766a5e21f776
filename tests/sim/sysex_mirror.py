#!/usr/bin/python3
"""Preset images and unit values of a System-Exclusive unit, read and written through its family's
layout rows (families.py), written from the layout description alone.

A parameter address (type, group, id) inside a row lies in the image of kind `type` at the row's
offset + width x (id - first): one byte, or a big-endian word; read signed or unsigned as the row
says. Rows that are unit values are kept apart (one signed byte for width 1, one signed 16-bit
value for width 2). An address in no row reads 0.

The simulator keeps its images in a `Mirror`. From a C++ test, the command line gives the
reading of every row's ends:

    sysex_mirror.py [--family wren] [--image KIND=HEX] [--store T:G:ID=V]... ends

prints `message KIND HEX` (the edit preset 0x20 of each image as the unit sends it, unit byte 0),
`image KIND HEX` (the image after the stores), then one `value T G ID VALUE` line for the first
and the last id of every row and for each id just outside a row that lies in no other row
(those read 0). `--image` replaces the start of an image (the rest keeps the pattern); `--store`
writes one value through the layout before the images are printed.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import sysex_codec as sx  # noqa: E402


def pattern(kind, size):
    """The image a simulated unit starts with: every byte value turns up, so signed bytes and
    words with their top bit set are among the rows' ends."""
    return bytearray((i * 37 + 11 * kind + 5) & 0xFF for i in range(size))


def start_image(family, kind, size):
    """The image of `kind` a simulated unit of `family` starts with: the start pattern, with every
    value of the family's ranges folded into its range (the pattern's value, counted on from the
    minimum), so that a unit never starts on a value its rows do not allow."""
    image = pattern(kind, size)
    units = {}
    for ptype, group, first, last, low, high in family.ranges if family is not None else ():
        if ptype != kind:
            continue
        for pid in range(first, last + 1):
            raw = read(family, {kind: image}, units, ptype, group, pid)
            write(family, {kind: image}, units, ptype, group, pid, low + (raw - low) % (high - low + 1))
    return image


def _signed(value, bits):
    value &= (1 << bits) - 1
    return value - (1 << bits) if value & (1 << (bits - 1)) else value


def find_row(family, ptype, group, pid):
    for row in family.rows:
        if row.holds(ptype, group, pid):
            return row
    return None


def read(family, images, units, ptype, group, pid):
    """The value of one address per the layout; 0 outside every row."""
    row = find_row(family, ptype, group, pid)
    if row is None:
        return 0
    if not row.in_image:
        return units.get((ptype, group, pid), 0)
    image = images.get(row.ptype)
    at = row.place(pid)
    if image is None or at + row.width > len(image):
        return 0
    raw = int.from_bytes(image[at:at + row.width], "big")
    return _signed(raw, 8 * row.width) if row.signed else raw


def write(family, images, units, ptype, group, pid, value):
    """Stores one value per the layout (a byte takes the low 8 bits, a word the low 16 bits,
    big-endian); False when the address lies in no row."""
    row = find_row(family, ptype, group, pid)
    if row is None:
        return False
    if not row.in_image:
        units[(ptype, group, pid)] = _signed(value, 8 * row.width)
        return True
    image = images.get(row.ptype)
    at = row.place(pid)
    if image is None or at + row.width > len(image):
        return False
    image[at:at + row.width] = (value & ((1 << (8 * row.width)) - 1)).to_bytes(row.width, "big")
    return True


def ends(family):
    """(type, group, id) of every row's first and last id, and of the ids just outside a row that
    lie in no row, in row order."""
    out = []
    for row in family.rows:
        for pid in (row.first - 1, row.first, row.last, row.last + 1):
            inside = row.first <= pid <= row.last
            if pid < 0 or (not inside and find_row(family, row.ptype, row.group, pid) is not None):
                continue
            if (row.ptype, row.group, pid) not in out:
                out.append((row.ptype, row.group, pid))
    return out


def algorithm_address(family, images, ptype, group, pid):
    """The image offset of an algorithm-group address (families.AlgorithmGroup), None when the
    address is another group above 1 of the kind or an id past the group (those read 0), and
    False when the family has no algorithm group there."""
    ag = family.algorithm_group
    if ag is None or ptype != ag.kind or group in (0, 1) or find_row(family, ptype, group, pid) is not None:
        return False
    image = images.get(ag.kind)
    current = int.from_bytes(image[ag.selector_at:ag.selector_at + 2], "big")
    if group != current or not 0 <= pid <= ag.last:
        return None
    return ag.offset + 2 * pid


class Mirror(families.ParamTable):
    """A unit's images and unit values, answering 'G' and storing 0x22 like ParamTable does for
    the addresses of its blocks outside the rows."""

    def __init__(self, family):
        super().__init__(family)
        self.images = {kind: start_image(family, kind, size) for kind, size in family.images}
        self.units = {}
        for t, g, i, v in family.start_values:
            self.set(t, g, i, v)
        ag = family.algorithm_group
        if ag is not None:
            self.images[ag.kind][ag.selector_at:ag.selector_at + 2] = ag.start.to_bytes(2, "big")

    def algorithm(self):
        """The algorithm number the engine image holds, or None without an algorithm group."""
        ag = self.family.algorithm_group
        if ag is None:
            return None
        return int.from_bytes(self.images[ag.kind][ag.selector_at:ag.selector_at + 2], "big")

    def get(self, ptype, group, pid):
        at = algorithm_address(self.family, self.images, ptype, group, pid)
        if at is not False:
            return 0 if at is None else _signed(int.from_bytes(self.images[ptype][at:at + 2], "big"), 16)
        if find_row(self.family, ptype, group, pid) is not None:
            return read(self.family, self.images, self.units, ptype, group, pid)
        return super().get(ptype, group, pid)

    def set(self, ptype, group, pid, value):
        at = algorithm_address(self.family, self.images, ptype, group, pid)
        if at is not False:
            if at is None:
                return False
            self.images[ptype][at:at + 2] = (value & 0xFFFF).to_bytes(2, "big")
            return True
        if find_row(self.family, ptype, group, pid) is not None:
            return write(self.family, self.images, self.units, ptype, group, pid, value)
        return super().set(ptype, group, pid, value)

    def load(self, kind, data):
        """Replaces the start of an image with `data` (cut to the image's size)."""
        image = self.images[kind]
        data = bytes(data)[:len(image)]
        image[:len(data)] = data


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--family", default="wren")
    p.add_argument("--image", action="append", default=[], metavar="KIND=HEX")
    p.add_argument("--store", action="append", default=[], metavar="T:G:ID=V")
    p.add_argument("what", choices=("ends",))
    args = p.parse_args(argv)
    family = families.find(args.family)
    if family is None or not family.images:
        p.error("no family with preset images called %r" % args.family)
    mirror = Mirror(family)
    for spec in args.image:
        kind, _, text = spec.partition("=")
        if int(kind, 0) not in mirror.images:
            p.error("no image of kind %s" % kind)
        mirror.load(int(kind, 0), sx.from_hex(text))
    for spec in args.store:
        key, _, value = spec.partition("=")
        t, g, i = (int(x, 0) for x in key.split(":"))
        if not mirror.set(t, g, i, int(value, 0)):
            p.error("%s lies in no row" % key)
    for kind, image in sorted(mirror.images.items()):
        print("message %d %s" % (kind, sx.to_hex(sx.preset_data(0, family.model, kind, 0, image))))
    for kind, image in sorted(mirror.images.items()):
        print("image %d %s" % (kind, sx.to_hex(image)))
    for t, g, i in ends(family):
        print("value %d %d %d %d" % (t, g, i, mirror.get(t, g, i) if find_row(family, t, g, i) else 0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
