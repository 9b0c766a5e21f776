"""Line commands that steer simulated devices from a test.

A line is "[@N] command args...": @N picks device N (1-based), otherwise the command
goes to every device. Each line is answered with one line, "OK ..." or "ERR ...".
"""

import asyncio
import os
import stat

from . import wire
from .device import ReplyRule

HELP = """commands (prefix @N for one device):
  status | help | quit
  silence on|off            stop answering, keepalives, meters and discovery replies
  keepalives on|off         device keepalives only
  badframe [len|id] [SVC]   send a frame with a too-long length / a wrong id
  drop [SVC]                close the TCP connections (of one service)
  reboot MS                 all sockets drop; the device comes back after MS
  reboot-end                a running reboot ends now
  meter-badlen [over|short] the next meter datagram carries a wrong length
  disc-len N                discovery replies of N bytes
  disc-magic normal|swapped
  signon on|off | signon-delay MS | conn-index N | keepalive-ms MS | meter-ms MS | reboot-ms MS
  meter-burst               one meter burst to every subscriber now (answers sent=N subscribers)
  send-midi HEX | send-aux HEX | send-hvmsg W... | send-raw SVC HEX
  send-udp SVC HEX [from=ADDR]   a datagram to the meter subscribers (from another address)
  meter-data HEX | hvmeter-words W... | meter-default
  param TYPE GROUP ID V... | hvset ADDR V... | echo-writes on|off
  reply SVC CMD [status=N] [alt] [none] [short] [delay=MS] [once] | reply-clear
  canned midi CMD HEX-BYTES... | canned hvmsg CMD WORDS...   ($N = request item N, $N+K, $len)
  canned-clear [SVC CMD]
  upload-status STATE FILETYPE TYPE PERCENT | upload-status auto | hv-log-status N
  disk-put BASE NAME HEX | disk-get BASE NAME | disk-list BASE | disk-clear | disk-error on|off | disk-protect on|off
  disk-full on|off | disk-seqerr          the next get: second block's offset 256 too far"""


def _int(text):
    return int(text, 0)


def _onoff(args):
    if len(args) != 1 or args[0] not in ("on", "off"):
        raise ValueError("expected on|off")
    return args[0] == "on"


def _svc(text):
    if text in wire.SERVICE_BY_NAME:
        return wire.SERVICE_BY_NAME[text]
    return _int(text)


class Controller:
    help_text = HELP

    def __init__(self, devices, stop_event):
        self.devices = devices
        self.stop_event = stop_event

    def execute(self, line):
        line = line.strip()
        if not line or line.startswith("#"):
            return None
        words = line.split()
        targets = self.devices
        if words[0].startswith("@"):
            try:
                n = int(words[0][1:])
                targets = [d for d in self.devices if d.cfg.index == n]
            except ValueError:
                targets = []
            if not targets:
                return "ERR no device %s" % words[0]
            words = words[1:]
            if not words:
                return "ERR missing command"
        cmd, args = words[0], words[1:]
        try:
            if cmd == "help":
                return "OK " + self.help_text.replace("\n", " | ")
            if cmd == "quit":
                self.stop_event.set()
                return "OK bye"
            results = [self.apply(d, cmd, args) for d in targets]
        except (ValueError, IndexError, KeyError) as exc:
            return "ERR %s: %s" % (cmd, exc)
        return "OK" + "".join(" " + r for r in results if r)

    def apply(self, d, cmd, args):
        if cmd == "status":
            return "[%s down=%d silent=%d conns=%d]" % (d.describe(), d.down, d.silent, len(d.connections))
        if cmd == "silence":
            d.silent = _onoff(args)
        elif cmd == "keepalives":
            d.keepalives_on = _onoff(args)
        elif cmd == "badframe":
            mode = args[0] if args and args[0] in ("len", "id") else "len"
            rest = args[1:] if args and args[0] in ("len", "id") else args
            svc = _svc(rest[0]) if rest else None
            for c in d.conns(svc):
                if mode == "len":
                    c.send(wire.frame_header(c.svc, wire.max_payload(c.svc) + 1))
                else:
                    c.send(wire.frame(9 if c.svc != 9 else 10, bytes((wire.MIDI_KEEPALIVE,))))
        elif cmd == "drop":
            svc = _svc(args[0]) if args else None
            for c in d.conns(svc):
                c.drop()
        elif cmd == "reboot":
            if not d.reboot(_int(args[0]) if args else d.cfg.reboot_ms):
                raise ValueError("already rebooting")
        elif cmd == "reboot-end":
            if d.reboot_handle is None or d.reboot_end is None:
                raise ValueError("not rebooting")
            d.ev("dev", "reboot-end")
            d.reboot_end.set()
        elif cmd == "meter-badlen":
            mode = args[0] if args else "over"
            if mode not in ("over", "short"):
                raise ValueError("expected over|short")
            d.meter_bad = mode
        elif cmd == "disc-len":
            d.reply_len = _int(args[0])
        elif cmd == "disc-magic":
            d.reply_magic = {"normal": wire.MAGIC, "swapped": wire.MAGIC_SWAPPED}[args[0]]
        elif cmd == "signon":
            d.signon = _onoff(args)
        elif cmd == "signon-delay":
            d.signon_delay_ms = _int(args[0])
        elif cmd == "conn-index":
            d.connection_index = _int(args[0])
        elif cmd == "keepalive-ms":
            d.cfg.keepalive_ms = _int(args[0])
        elif cmd == "reboot-ms":
            if not args or _int(args[0]) < 0:
                raise ValueError("expected MS")
            d.cfg.reboot_ms = _int(args[0])
        elif cmd == "meter-ms":
            d.set_meter_period(max(0, _int(args[0])))
        elif cmd == "meter-burst":
            return "sent=%d" % d.send_meter_bursts()
        elif cmd == "send-midi":
            for c in d.conns(wire.SVC_MIDI):
                d.send_midi(c, bytes.fromhex("".join(args)))
        elif cmd == "send-aux":
            for c in d.conns(wire.SVC_MIDI):
                d.send_midi(c, bytes.fromhex("".join(args)), wire.MIDI_AUX_ID)
        elif cmd == "send-hvmsg":
            words = [_int(a) for a in args]
            for c in d.conns(wire.SVC_HVMSG):
                c.send_words(words)
        elif cmd == "send-raw":
            return "sent=%d" % d.send_raw(_svc(args[0]), bytes.fromhex("".join(args[1:])))
        elif cmd == "send-udp":
            source = None
            rest = args[1:]
            if rest and rest[-1].startswith("from="):
                source = rest[-1][5:]
                rest = rest[:-1]
            return "sent=%d" % d.send_udp(_svc(args[0]), bytes.fromhex("".join(rest)), source)
        elif cmd == "meter-data":
            d.meter_bytes = bytes.fromhex("".join(args))
        elif cmd == "hvmeter-words":
            d.hvmeter_words = [_int(a) for a in args]
        elif cmd == "meter-default":
            d.meter_bytes = None
            d.hvmeter_words = None
        elif cmd == "param":
            ptype, group, first = _int(args[0]), _int(args[1]), _int(args[2])
            for i, v in enumerate(args[3:]):
                if not d.table.set(ptype, group, first + i, _int(v)):
                    raise ValueError("%d:%d:%d is outside the family's blocks" % (ptype, group, first + i))
        elif cmd == "hvset":
            address = _int(args[0])
            for i, v in enumerate(args[1:]):
                d.hvwords[(address + 4 * i) & 0xFFFFFFFF] = _int(v) & 0xFFFFFFFF
        elif cmd == "echo-writes":
            d.echo_writes = _onoff(args)
        elif cmd == "reply":
            svc, command = _svc(args[0]), _int(args[1])
            rule = ReplyRule()
            for opt in args[2:]:
                if opt.startswith("status="):
                    rule.status = _int(opt[7:])
                elif opt.startswith("delay="):
                    rule.delay_ms = _int(opt[6:])
                elif opt in ("alt", "none", "short", "once"):
                    setattr(rule, opt, True)
                else:
                    raise ValueError("unknown option %s" % opt)
            d.rules[(svc, command)] = rule
        elif cmd == "canned":
            svc, command = _svc(args[0]), _int(args[1])
            if svc not in (wire.SVC_MIDI, wire.SVC_HVMSG):
                raise ValueError("canned replies are for midi and hvmsg")
            if svc == wire.SVC_MIDI:
                template = [a if a.startswith("$") else int(a, 16) for a in args[2:]]
            else:
                template = [a if a.startswith("$") else _int(a) for a in args[2:]]
            for a in template:
                if isinstance(a, str) and a != "$len":
                    int(a[1:].partition("+")[0])
                    if a[1:].partition("+")[2]:
                        _int(a[1:].partition("+")[2])
            if not template:
                raise ValueError("empty reply")
            d.canned.setdefault((svc, command), []).append(template)
        elif cmd == "canned-clear":
            if args:
                d.canned.pop((_svc(args[0]), _int(args[1])), None)
            else:
                d.canned.clear()
        elif cmd == "reply-clear":
            d.rules.clear()
        elif cmd == "upload-status":
            if args == ["auto"]:
                d.upload_state = None
                d.upload_percent = 0
            else:
                d.upload_state = tuple(_int(a) & 0xFF for a in args[:4])
                if len(d.upload_state) != 4:
                    raise ValueError("expected STATE FILETYPE TYPE PERCENT")
        elif cmd == "hv-log-status":
            d.hv_log_status = _int(args[0])
        elif cmd == "disk-put":
            base = _int(args[0])
            d.disks[base][wire.disk_name_text(wire.disk_name(args[1]))] = bytes.fromhex("".join(args[2:]))
        elif cmd == "disk-get":
            data = d.disks[_int(args[0])].get(wire.disk_name_text(wire.disk_name(args[1])))
            if data is None:
                raise ValueError("no such file")
            return "size=%d hex=%s" % (len(data), data.hex())
        elif cmd == "disk-list":
            return "[%s]" % " ".join(sorted(d.disks[_int(args[0])]))
        elif cmd == "disk-clear":
            for disk in d.disks.values():
                disk.clear()
        elif cmd == "disk-error":
            d.disk_error = _onoff(args)
        elif cmd == "disk-protect":
            d.disk_protect = _onoff(args)
        elif cmd == "disk-full":
            d.disk_full = _onoff(args)
        elif cmd == "disk-seqerr":
            d.disk_seqerr = True
        else:
            raise ValueError("unknown command")
        return None


async def serve_stream(controller, reader, writer):
    while True:
        line = await reader.readline()
        if not line:
            break
        answer = controller.execute(line.decode("utf-8", "replace"))
        if answer is None:
            continue
        if writer is not None:
            writer.write((answer + "\n").encode())
            await writer.drain()
        else:
            print(answer, flush=True)
    if writer is not None:
        writer.close()


async def serve_control(controller, path):
    """Reads commands from stdin ("-"), a FIFO (when PATH is one) or a UNIX socket at PATH."""
    loop = asyncio.get_running_loop()
    if path == "-":
        reader = asyncio.StreamReader()
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), os.fdopen(0, "rb", 0))
        await serve_stream(controller, reader, None)
        controller.stop_event.set()
        return None
    if os.path.exists(path) and stat.S_ISFIFO(os.stat(path).st_mode):
        while True:
            # Opening read-write keeps the FIFO open between writers.
            fd = os.open(path, os.O_RDWR | os.O_NONBLOCK)
            reader = asyncio.StreamReader()
            await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), os.fdopen(fd, "rb", 0))
            await serve_stream(controller, reader, None)
    if os.path.exists(path):
        os.unlink(path)
    server = await asyncio.start_unix_server(lambda r, w: serve_stream(controller, r, w), path=path)
    return server
