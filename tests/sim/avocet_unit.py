#!/usr/bin/python3
"""A simulated Avocet unit on the network, for tests of the program's unit link.

It takes every option of net_device.py (the kind is always avocet) and adds the unit's own:
its parameter table, banks, reports and meter stream, a file-transfer service, and fault
switches. `--family avocet-test` (the default) plays the program's test family with a small
table; `--family heron`, `plover`, `ibis`, `kestrel` and `osprey` a unit of that family: its memory, banks and meters.
See README-net.md
("avocet_unit.py").
"""

import argparse
import asyncio
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families                                          # noqa: E402
import net_device                                        # noqa: E402
from netsim import avocet, heron, ibis, kestrel, osprey, plover   # noqa: E402

INFO_SIZES = (17, 17, 17, 17, 33)       # the information reply's text fields, each ending in a zero
# The unit class of each family with a memory of its own.
UNITS = {"heron": heron.HeronUnit, "plover": plover.PloverUnit, "ibis": ibis.IbisUnit,
         "kestrel": kestrel.KestrelUnit, "osprey": osprey.OspreyUnit}


def _engine_name(text):
    engine, sep, name = text.partition("=")
    if not sep or engine not in ("1", "2", "3"):
        raise argparse.ArgumentTypeError("N=TEXT with N 1..3")
    return engine, name


def _upload_info(text):
    parts = text.split(",")
    if len(parts) != 5 or any(len(p.encode("latin-1", "replace")) > size - 1 for p, size in zip(parts, INFO_SIZES)):
        raise argparse.ArgumentTypeError("five texts, the components and platforms of at most 16 characters, "
                                         "the product of at most 32")
    return tuple(zip(parts, INFO_SIZES))


def parse_args(argv):
    p = net_device.make_parser(__doc__.splitlines()[0])
    p.set_defaults(kind=families.AVOCET, meter_flags=1, family="avocet-test")
    g = p.add_argument_group("unit")
    g.add_argument("--meter-port", type=int, default=5017,
                   help="meters go to this port of the log-on's sender (0: the log-on's own port)")
    g.add_argument("--meter-address", type=lambda t: int(t, 0), default=avocet.METER_ADDRESS,
                   help="address word of the meter messages")
    g.add_argument("--ftp-port", type=int, default=21, help="file-transfer port (0: any free port)")
    g.add_argument("--ftp-root", help="folder the file-transfer service serves (default: a fresh temporary one)")
    g.add_argument("--ftp-login", help="file of two lines, user and password, of the file-transfer login")
    g.add_argument("--ftp-user", help="file-transfer user (with --ftp-password)")
    g.add_argument("--ftp-password", help="file-transfer password (with --ftp-user)")
    g.add_argument("--moving-levels", action="store_true",
                   help="Heron and Plover: the router's level words move from burst to burst, as a unit's inputs "
                        "in use do (otherwise they stand at their start levels)")
    f = p.add_argument_group("faults")
    f.add_argument("--no-meters", action="store_true", help="withhold the meter stream (control: meters on)")
    f.add_argument("--no-reply-27", action="store_true", help="leave bank commands unanswered")
    f.add_argument("--split", action="store_true", help="send every reply as two frames")
    f.add_argument("--split-at", type=int, help="words in the first frame of a split reply (default: half)")
    f.add_argument("--split-gap-ms", type=int, default=100, help="time between the two frames of a split reply")
    f.add_argument("--unknown-id", type=lambda t: int(t, 0),
                   help="send {ID, 3, 0xFFFFFFFF} before the first reply on each control connection")
    f.add_argument("--drop-after-ms", type=int, default=0,
                   help="drop each control connection this long after it was accepted (0: never)")
    h = p.add_argument_group("units (with --family heron, plover, ibis or osprey)")
    h.add_argument("--control-version", type=lambda t: int(t, 0),
                   help="control id 0 (default 40 Heron, 4 Plover and Ibis, 2 Osprey); Heron 38 and "
                        "Osprey 1 lay the control memory out in the older numbering")
    h.add_argument("--status-version", type=lambda t: int(t, 0),
                   help="status version word (default 40 Heron, 3 Plover and Ibis, 2 Osprey); Heron 36 "
                        "and 39, Plover 2, Osprey 1 lay the status memory out in the older numberings")
    h.add_argument("--board", type=lambda t: {"sdi": 0, "aes": 1}.get(t) if t in ("sdi", "aes") else int(t, 0),
                   default=0, help="I/O board word (status 2012; Ibis 10012): sdi (0), aes (1) or a number")
    h.add_argument("--sw-version", type=lambda t: int(t, 0), help="software version word (status 2004)")
    h.add_argument("--serial", type=lambda t: int(t, 0), help="serial number (status 2003)")
    h.add_argument("--upload-info", type=_upload_info, metavar="COMP_A,PLAT_A,COMP_B,PLAT_B,PRODUCT",
                   help="the texts the upload service's information reply (command 7) gives: the two software "
                        "components with their platforms and the product (default COMP-1,HWP-11,COMP-2,HWP-12,PROD-1)")
    h.add_argument("--fill", dest="heron_fill", choices=("id", "zero"),
                   help="control words (and further status words) never set: their own id, or 0 "
                        "(default id; Osprey zero)")
    h.add_argument("--banks", action="append", default=[], metavar="T:F:U",
                   help="unit bank type T has F factory and U user banks (repeatable)")
    h.add_argument("--fault", action="append", default=[], metavar="'TARGET KIND [VALUE] [times=N] [at=K]'",
                   help="a fault, as the control command heron-fault (repeatable)")
    h.add_argument("--invalid", action="append", default=[], metavar="M",
                   help="meter module M (1..7, Ibis 1..6, Osprey 1, 3, 6, 7, or all) sends valid flag 0")
    h.add_argument("--sample-rate", type=int, choices=(48, 96), default=48,
                   help="Ibis and Kestrel: the unit's sample rate (its internal clock); at 96 an Ibis scene "
                        "recall (a Kestrel Studio recall) answers status 3")
    h.add_argument("--scene-name", dest="names", action="append", type=lambda t: ("scene", t), default=[],
                   help="Ibis: the scene name (default 'Sim scene')")
    h.add_argument("--engine-name", dest="names", action="append", type=_engine_name, metavar="N=TEXT",
                   help="Ibis: the name of engine N (1..3; default 'Chert N'), repeatable")
    args = p.parse_args(argv)
    if args.kind != families.AVOCET:
        p.error("a unit is of kind avocet")
    args = net_device.finish_args(p, args)
    if args.ftp_login and (args.ftp_user or args.ftp_password):
        p.error("give the login either as --ftp-login or as --ftp-user and --ftp-password")
    if bool(args.ftp_user) != bool(args.ftp_password):
        p.error("--ftp-user and --ftp-password go together")
    unit = UNITS.get(args.family.name)
    if unit is not None:
        try:
            for text in args.fault:
                heron.parse_fault(text.split())
            for text in args.banks:
                heron.parse_banks(text, unit.bank_types)
        except ValueError as exc:
            p.error(str(exc))
        for m in args.invalid:
            if m != "all" and m not in [str(i) for i in unit.meter_modules]:
                p.error("--invalid takes a meter module (%s) or all" % ", ".join(map(str, unit.meter_modules)))
    elif args.fault or args.banks or args.invalid:
        p.error("--fault, --banks and --invalid are the unit families' (--family %s)" % ", ".join(UNITS))
    if args.names and args.family.name != "ibis":
        p.error("--scene-name and --engine-name are the Ibis's (--family ibis)")
    return args


def ftp_login(args):
    """(user, password) or None (no file-transfer service)."""
    from netsim.ftp import login_from_args
    return login_from_args(args, "avocet_unit")


class UnitFactory:
    """Makes the units of one run; each unit with a login gets a file-transfer service on its
    address, serving the root folder (one sub-folder per unit when there are several)."""

    def __init__(self, args):
        self.args = args
        self.login = ftp_login(args)
        self.made_root = None
        if self.login is not None and not args.ftp_root:
            self.made_root = tempfile.mkdtemp(prefix="avocet-ftp-")

    def root(self, index):
        base = self.args.ftp_root or self.made_root
        if self.args.count == 1:
            return base
        path = os.path.join(base, "unit%d" % index)
        os.makedirs(path, exist_ok=True)
        return path

    def __call__(self, cfg, log, args):
        make = UNITS.get(args.family.name, avocet.AvocetUnit)
        unit = make(cfg, log, args)
        if self.login is not None:
            from netsim.ftp import FtpService
            loop = asyncio.get_running_loop()

            def report(text, unit=unit):
                loop.call_soon_threadsafe(unit.ev, "ftp", text)

            unit.ftp = FtpService(cfg.address, args.ftp_port, self.root(cfg.index),
                                  self.login[0], self.login[1], report)
            unit.ftp.stall_names = frozenset(unit.bank_files.values())   # a preset transfer moves a bank file
        return unit

    def cleanup(self):
        if self.made_root is not None:
            shutil.rmtree(self.made_root, ignore_errors=True)


async def run(args, hooks=None):
    factory = UnitFactory(args)
    try:
        await net_device.run(args, hooks, make_device=factory, make_controller=heron.HeronController)
    finally:
        factory.cleanup()


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["ctl"]:
        return net_device.main(argv)
    args = parse_args(argv)
    if args.addr_step == 0 and args.count > 1 and (args.disc_port != 0 or args.ftp_port != 0):
        print("avocet_unit: units on one address need --disc-port 0 and --ftp-port 0", file=sys.stderr)
        return 2
    try:
        asyncio.run(run(args))
    except OSError as exc:
        print("avocet_unit: %s" % exc, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
