#!/usr/bin/python3
"""A simulated System-Exclusive unit on a serial line (pseudo-terminal).

It plays one family record (families.py; the test unit unless --family says otherwise): it
answers the identity request with the 142-byte reply, answers 'G' parameter requests with
0x22 parameter dumps out of a table it keeps, stores the 0x22 messages it receives in that
table, and on command sends unsolicited dumps, garbage or nothing at all.
Usage: see README.md in this folder.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import sysex_codec as sx  # noqa: E402
from sysex_serial import Simulator  # noqa: E402


def _int(text):
    return int(text, 0)


def _model(text):
    """A model byte as a number or a family name (wren, finch, gannet, egret, mainframe, kite, merlin, avocet)."""
    return sx.MODELS[text.lower()] if text.lower() in sx.MODELS else int(text, 0)


class SysExUnit(Simulator):
    def __init__(self, args):
        super().__init__(args)
        self.family = args.family
        self.unit = args.unit & 0x7F
        self.model = args.model & 0x7F
        self.collector = sx.SysExCollector()
        self.silent = args.silent
        self.replies_sent = 0
        self.received = 0
        self.table = families.ParamTable(self.family)
        for spec in args.value or []:
            key, _, value = spec.partition("=")
            t, g, i = (_int(x) for x in key.split(":"))
            self.table.values[(t, g, i)] = _int(value)

    # The table.
    def get(self, t, g, i):
        return self.table.get(t, g, i)

    def dump(self, t, g, first, count):
        """One 0x22 dump of ids first..first+count-1 (clipped to the table), or b'' when none remain."""
        values = self.table.answer(t, g, first, count)
        if values is None:
            return b""
        return sx.param_dump(self.unit, self.model, t, g, first, values)

    def reply(self, data):
        self.send_after(self.args.delay_ms, data)

    # The line.
    def on_bytes(self, data):
        for msg in self.collector.feed(data):
            self.received += 1
            self.log(sx.to_hex(msg))
            self.handle(msg)

    def handle(self, msg):
        if len(msg) < 8 or msg[1:4] != sx.MAKER_ID:
            self.note("message of another maker or too short ignored: " + sx.to_hex(msg))
            return
        command = msg[6]
        if command == sx.CMD_IDENTITY_REQUEST:
            if not sx.is_identity_request(msg):
                self.note("malformed identity request ignored: " + sx.to_hex(msg))
                return
            if not self.silent:
                self.send_identity()
            return
        if msg[5] != self.model:
            self.note("message for model 0x%02X ignored" % msg[5])
            return
        if self.args.match_unit and msg[4] not in (self.unit, 0x7F):
            return
        if command == sx.CMD_PARAM_REQUEST:
            req = sx.parse_param_request(msg)
            if req is None:
                self.note("malformed parameter request ignored: " + sx.to_hex(msg))
                return
            if not self.silent:
                self.reply(self.dump(*req))
        elif command == sx.CMD_PARAM_DUMP:
            parsed = sx.parse_param_dump(msg)
            if parsed is None or (len(msg) - 12) % 2:
                self.note("malformed parameter message ignored: " + sx.to_hex(msg))
                return
            t, g, first, values = parsed
            for n, v in enumerate(values):
                if not self.table.set(t, g, first + n, v):
                    self.note("parameter %d:%d:%d outside the table" % (t, g, first + n))

    def send_identity(self):
        a = self.args
        out = bytearray()
        if a.noise:
            out += self.garbage(a.noise)
        good = sx.identity_reply(a.id, a.name.encode("latin-1"), a.description.encode("latin-1"),
                                 self.unit, self.model)
        if self.replies_sent == 0:
            if a.truncated_first:
                out += good[:60]
            if a.bad_end_first:
                out += good[:141] + b"\x00"
        out += good
        self.replies_sent += 1
        self.reply(bytes(out))

    # The control channel.
    def _address(self, args, n_tail):
        """[type group] then n_tail more numbers; the type and group default to --type and --group."""
        nums = [_int(x) for x in args]
        if len(nums) == n_tail:
            return [self.args.type, self.args.group] + nums
        if len(nums) == n_tail + 2:
            return nums
        raise ValueError("expected %d or %d numbers" % (n_tail, n_tail + 2))

    def on_command(self, word, args):
        if word == "set":
            t, g, i, v = self._address(args, 2)
            if not self.table.set(t, g, i, v):
                raise ValueError("id outside the table")
            self.send(self.dump(t, g, i, 1))
            return "OK"
        if word == "get":
            t, g, i = self._address(args, 1)
            return "OK %d" % self.get(t, g, i)
        if word == "dump":
            if args:
                t, g, first, count = self._address(args, 2)
            else:
                block = self.table.block(self.args.type, self.args.group)
                size = block.size if block is not None and block.size is not None else 0
                t, g, first, count = self.args.type, self.args.group, 0, size
            self.send(self.dump(t, g, first, count))
            return "OK"
        if word == "silence":
            self.silent = args[0] == "on"
            return "OK"
        if word == "garbage":
            self.send(self.garbage(_int(args[0])))
            return "OK"
        if word == "send":
            self.send(sx.from_hex("".join(args)))
            return "OK"
        if word == "cc":
            channel, controller, value = (_int(x) for x in args)
            self.send(bytes([0xB0 | (channel & 0x0F), controller & 0x7F, value & 0x7F]))
            return "OK"
        if word == "identity":
            self.send_identity()
            return "OK"
        if word == "received":
            return "OK %d" % self.received
        return "ERR unknown command %s" % word


def make(argv=None):
    """The simulator for these command-line arguments, not yet running."""
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    Simulator.add_common_arguments(p)
    p.add_argument("--family", default="test-unit",
                   help="the family record to play: %s (default test-unit)" % ", ".join(families.names()))
    p.add_argument("--name", help="device name of the identity reply (Latin-1; default: the family's)")
    p.add_argument("--description", help="second text of the identity reply (default: the family's)")
    p.add_argument("--id", type=_int, help="28-bit device id (default: the family's)")
    p.add_argument("--model", type=_model,
                   help="model byte: a number or a family name (wren 0x4F, finch 0x51, gannet 0x5A, egret 0x5B, ...;"
                        " default: the family's)")
    p.add_argument("--unit", type=_int, default=0, help="unit byte of the messages the unit sends")
    p.add_argument("--match-unit", action="store_true",
                   help="answer only messages for this unit byte or 0x7F (default: any unit byte)")
    p.add_argument("--params", type=_int,
                   help="parameter ids per type and group (0..N-1; default: the sizes of the family's blocks)")
    p.add_argument("--fill", choices=("zero", "id"),
                   help="initial value of a parameter not given by --value: 0, or its id (default: the family's)")
    p.add_argument("--value", action="append", metavar="T:G:ID=V", help="initial value of one parameter")
    p.add_argument("--type", type=_int, default=0, help="preset type the short control commands use")
    p.add_argument("--group", type=_int, default=0, help="group the short control commands use")
    p.add_argument("--noise", type=_int, default=0, help="random bytes sent before every identity reply")
    p.add_argument("--truncated-first", action="store_true",
                   help="send the first 60 bytes of a reply before the first whole reply")
    p.add_argument("--bad-end-first", action="store_true",
                   help="send a 142-byte reply ending in 0x00 instead of 0xF7 before the first whole reply")
    p.add_argument("--delay-ms", type=_int, default=0, help="delay before every answer")
    p.add_argument("--silent", action="store_true", help="start silent (answer nothing)")
    args = p.parse_args(argv)
    family, reason = families.choose(args.family, families.SERIAL)
    if family is None:
        p.error(reason)
    if args.params is not None:
        family = families.with_block_size(family, args.params)
    if args.fill is not None:
        family = families.with_fill(family, args.fill)
    args.family = family
    args.name = family.identity.name.replace("{n}", "1") if args.name is None else args.name
    args.description = family.identity.description if args.description is None else args.description
    args.id = family.identity.device_id if args.id is None else args.id
    args.model = family.model if args.model is None else args.model
    return SysExUnit(args)


def main(argv=None):
    make(argv).run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
