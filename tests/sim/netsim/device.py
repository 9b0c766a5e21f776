"""A simulated processor on the network: discovery, service connections, meters, uploads.

One `SimDevice` is one processor with its own address. All devices of a process share
one asyncio loop; nothing here blocks.
"""

import asyncio
import errno
import random
import socket
import struct
import time
from dataclasses import dataclass, field

import families
import sysex_codec as sx

from . import wire

KIND_SERVICES = {
    "frame": (wire.SVC_DISK, wire.SVC_MIDI, wire.SVC_METER, wire.SVC_UPLOAD),
    "avocet": (wire.SVC_HVMSG, wire.SVC_HVUPLOAD, wire.SVC_HVMETER),
}

# Services that send keepalives of their own on a TCP connection.
KEEPALIVE_SERVICES = (wire.SVC_MIDI, wire.SVC_HVMSG)


class Log:
    """One line per event: "<ms> <RX|TX|EV> <device> <service> <text>", flushed at once."""

    def __init__(self, path=None):
        self.start = time.monotonic()
        self.file = open(path, "a", buffering=1) if path else None

    def write(self, direction, device, service, text):
        if self.file is None:
            return
        ms = int((time.monotonic() - self.start) * 1000)
        self.file.write("%d %s %d %s %s\n" % (ms, direction, device, service, text))

    def close(self):
        if self.file is not None:
            self.file.close()
            self.file = None


@dataclass
class DeviceConfig:
    index: int = 1
    name: str = "Sim_Condor_1"
    kind: str = "frame"
    family: families.Family = None     # the record played; None: the kind's
    address: str = "127.0.0.2"
    discovery_port: int = 17
    base_port: int = 0                 # 0: every service on a port the system picks
    device_id: int = 0x00510001
    description: str = "Simulated processor"
    unit: int = 0
    model: int = 0x46
    keepalive_ms: int = 1000
    meter_ms: int = 100
    connection_index: int = 2
    broadcast: list = field(default_factory=list)
    reboot_ms: int = 3000
    meter_flags: int = 0
    engines: int = 4
    extra_types: list = field(default_factory=list)
    rx_timeout_ms: int = 0
    disk_block: int = 256
    meter_strict: bool = False         # HvMsg meters only for the index of an open control connection


@dataclass
class ReplyRule:
    status: int = None      # status byte / result word instead of the normal one
    alt: bool = False       # answer with the alternative reply
    none: bool = False      # do not answer at all
    short: bool = False     # legacy: no status byte; HvMsg: too few items
    delay_ms: int = 0       # answer this late
    once: bool = False      # forget the rule after one use


ALT_REPLY = {6: 198, 7: 198, 202: 110, 207: 398, 208: 398}


def fill_template(template, request):
    """A canned reply: ints stay, "$N" is item N of the request (0 when it has none),
    "$N+K" adds K to it, "$len" is the request's length."""
    out = []
    for item in template:
        if isinstance(item, int):
            out.append(item)
        elif item == "$len":
            out.append(len(request))
        else:
            index, _, add = item[1:].partition("+")
            i = int(index)
            out.append((request[i] if i < len(request) else 0) + (int(add, 0) if add else 0))
    return out


class TcpConnection(asyncio.Protocol):
    """One accepted connection to one TCP service of a device."""

    def __init__(self, device, svc_type):
        self.device = device
        self.svc = svc_type
        self.name = wire.service_name(svc_type)
        self.transport = None
        self.peer = None
        self.splitter = wire.FrameSplitter(wire.max_payload(svc_type))
        self.midi = sx.SysExCollector(limit=10000)
        self.words = []                 # HvMsg control: words of a message split over frames
        self.timers = []
        self.keepalive_count = 0
        self.last_rx = time.monotonic()
        self.put = None                 # remote disk: the file being received
        self.closed = False
        self.index = None               # HvMsg control: this connection's index
        self.held = None                # frames kept back while a split message is on its way

    # -- transport ------------------------------------------------------------

    def connection_made(self, transport):
        self.transport = transport
        self.peer = transport.get_extra_info("peername")
        sock = transport.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if self.svc == wire.SVC_HVMSG:
            self.index = self.device.free_connection_index()
        self.device.connections.add(self)
        self.device.ev(self.name, "accept %s:%d" % self.peer[:2]
                       + ("" if self.index is None else " conn=%d" % self.index))
        if self.device.signon:
            self.later(self.device.signon_delay_ms, self.send_signon)
        if self.svc in KEEPALIVE_SERVICES:
            self.later(self.device.cfg.keepalive_ms, self.keepalive_tick)
        if self.device.cfg.rx_timeout_ms > 0:
            self.later(self.device.cfg.rx_timeout_ms, self.rx_timeout_tick)
        self.device.on_accept(self)

    def connection_lost(self, exc):
        self.closed = True
        for t in self.timers:
            t.cancel()
        self.timers.clear()
        self.device.connections.discard(self)
        self.device.ev(self.name, "closed %s:%d" % self.peer[:2])

    def later(self, ms, fn, *args):
        if self.closed:
            return
        handle = asyncio.get_running_loop().call_later(max(ms, 0) / 1000.0, self._run, fn, args)
        self.timers.append(handle)

    def _run(self, fn, args):
        self.timers = [t for t in self.timers if not t.cancelled() and t.when() > asyncio.get_running_loop().time()]
        if not self.closed:
            fn(*args)

    def send(self, raw, force=False, through=False):
        """Writes raw bytes; a silent device writes nothing. While frames are held back (`hold`)
        they queue behind the held message, unless `through`."""
        if self.closed or self.transport is None or self.transport.is_closing():
            return
        if self.held is not None and not through:
            self.held.append((raw, force))
            return
        if self.device.silent and not force:
            return
        self.transport.write(raw)
        self.device.log.write("TX", self.device.cfg.index, self.name, raw.hex())

    def send_frame(self, payload, msg_id=None):
        self.send(wire.frame(self.svc if msg_id is None else msg_id, payload))

    def send_words(self, words, msg_id=None):
        self.send(wire.hvmsg_frame(self.svc if msg_id is None else msg_id, words))

    def hold(self):
        """Keeps every later frame back until `release`, so that nothing lands inside a message
        sent in pieces. Besides frames, `held` may take callables, run in their turn."""
        if self.held is None:
            self.held = []

    def release(self):
        held, self.held = self.held or [], None
        while held:
            item = held.pop(0)
            if callable(item):
                item()
            else:
                self.send(*item)
            if self.held is not None:
                # The item started another message in pieces: the rest waits for that one.
                self.held[:0] = held
                return

    def drop(self):
        if self.transport is not None and not self.closed:
            self.transport.abort()

    # -- periodic -------------------------------------------------------------

    def send_signon(self):
        if self.svc == wire.SVC_HVMSG:
            self.send_words([0, 3, self.index])
        elif self.svc == wire.SVC_MIDI:
            self.send_frame(bytes((wire.MIDI_KEEPALIVE,)))
        elif self.svc == wire.SVC_HVUPLOAD:
            self.send_words([0, 2])
        else:
            self.send_frame(b"\0\0")

    def keepalive_tick(self):
        ms = self.device.cfg.keepalive_ms
        if ms <= 0:
            # Switched off: look again later, so that switching on counts for open connections.
            self.later(100, self.keepalive_tick)
            return
        if self.device.keepalives_on:
            if self.svc == wire.SVC_MIDI:
                self.send_frame(bytes((wire.MIDI_KEEPALIVE,)))
            else:
                self.keepalive_count += 1
                if self.keepalive_count % 3 == 0:
                    self.send_words([0, 3, self.index])
                else:
                    self.send_words([0, 2])
        self.later(ms, self.keepalive_tick)

    def rx_timeout_tick(self):
        limit = self.device.cfg.rx_timeout_ms / 1000.0
        idle = time.monotonic() - self.last_rx
        if idle >= limit:
            self.device.ev(self.name, "rx-timeout")
            self.drop()
            return
        self.later(int((limit - idle) * 1000) + 1, self.rx_timeout_tick)

    # -- receive --------------------------------------------------------------

    def data_received(self, data):
        self.last_rx = time.monotonic()
        for msg_id, payload, raw in self.splitter.feed(data):
            self.device.log.write("RX", self.device.cfg.index, self.name, raw.hex())
            if self.device.down:
                continue
            try:
                self.handle(msg_id, payload)
            except Exception as exc:  # a handler bug must not kill the simulator
                self.device.ev(self.name, "handler-error %r" % (exc,))
        if self.splitter.error is not None:
            self.device.ev(self.name, "badframe-rx %s" % self.splitter.error.hex())
            self.drop()

    def handle(self, msg_id, payload):
        if msg_id != self.svc:
            self.device.ev(self.name, "unexpected-id %d" % msg_id)
            return
        if self.svc == wire.SVC_MIDI:
            if payload == bytes((wire.MIDI_KEEPALIVE,)):
                return
            for msg in self.midi.feed(payload):
                self.device.handle_sysex(self, msg)
        elif self.svc == wire.SVC_HVMSG:
            words = wire.bytes_to_words(payload)
            if wire.is_keepalive(words):
                return
            self.words += words
            self.cut_hvmsg()
        elif self.svc == wire.SVC_HVUPLOAD:
            words = wire.bytes_to_words(payload)
            if not wire.is_keepalive(words) and len(words) >= 2:
                self.device.handle_hvupload(self, words)
        elif self.svc == wire.SVC_UPLOAD:
            if len(payload) >= 2:
                self.device.handle_upload(self, payload)
        elif self.svc == wire.SVC_DISK:
            if len(payload) >= 2:
                self.device.handle_disk(self, payload)

    def cut_hvmsg(self):
        # Word 1 of a control message is its length in words, header included.
        while len(self.words) >= 2:
            total = self.words[1]
            if total < 2 or total > 100000:
                self.device.ev(self.name, "bad-length %d %d" % (self.words[0], total))
                self.words.clear()
                return
            if len(self.words) < total:
                return
            msg = self.words[:total]
            del self.words[:total]
            self.device.handle_hvmsg(self, msg)


class DiscoveryProtocol(asyncio.DatagramProtocol):
    def __init__(self, device, unicast):
        self.device = device
        self.unicast = unicast
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        self.device.on_discovery(data, addr)


class MeterProtocol(asyncio.DatagramProtocol):
    def __init__(self, device, svc_type):
        self.device = device
        self.svc = svc_type
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        self.device.on_meter_datagram(self.svc, data, addr)


def _udp_socket(address, port, reuse=False):
    """A UDP socket bound to address:port. Only broadcast listeners share their port
    (`reuse`); a device's own port stays its own, so a second device there fails loudly."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    if reuse:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind((address, port))
    s.setblocking(False)
    return s


# Ports a device picks for itself come from below the system's ephemeral range: after a reboot it
# binds them again, and a port the system hands out would be free for any socket made while the
# device was down (the program's own, probing for it) to take.
OWN_PORTS = range(20000, 32768)


def _own_port(make, address, port):
    """make(address, port) on `port`, or when it is 0 on a free port of OWN_PORTS."""
    if port:
        return make(address, port)
    for _ in range(200):
        try:
            return make(address, random.choice(OWN_PORTS))
        except OSError as exc:
            if exc.errno != errno.EADDRINUSE:
                raise
    return make(address, 0)


def _tcp_socket(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, port))
    s.listen(16)
    s.setblocking(False)
    return s


class SimDevice:
    def __init__(self, cfg, log):
        self.cfg = cfg
        self.log = log
        self.services = list(KIND_SERVICES[cfg.kind])
        self.ports = {}                 # service type -> port, fixed after the first start
        self.discovery_port = cfg.discovery_port
        self.servers = []
        self.udp = {}                   # service type -> MeterProtocol
        self.discovery = []             # DiscoveryProtocol, the unicast one first
        self.connections = set()
        self.down = False
        self.silent = False
        self.keepalives_on = True
        self.signon = True
        self.signon_delay_ms = 0
        self.connection_index = cfg.connection_index
        self.reply_len = wire.DISCOVERY_REPLY_LEN
        self.reply_magic = wire.MAGIC
        self.meter_targets = {}         # service type -> {addr: connection index or None}
        self.meter_task = None
        self.meter_wake = None
        self.meter_counter = 0
        self.meter_bad = None           # 'over' or 'short' for the next meter datagram
        self.meter_bytes = None         # fixed System Exclusive data bytes of meter messages
        self.hvmeter_words = None       # fixed words of the HvMsg meter message
        family = cfg.family or families.find(families.KIND_DEFAULTS[cfg.kind])
        self.table = families.ParamTable(family)   # System Exclusive parameters
        self.hvwords = {}               # HvMsg address -> word
        self.echo_writes = False
        self.rules = {}                 # (service type, command) -> ReplyRule
        self.canned = {}                # (service type, command) -> [reply templates]
        self.upload_state = None        # fixed (state, file type, type, percent) or None
        self.upload_percent = 0
        self.hv_log_status = 3
        self.disks = {0: {}, 50: {}}    # base -> {8.3 name: bytes}
        self.disk_error = False
        self.disk_protect = False
        self.disk_full = False
        self.disk_seqerr = False
        self.reboot_handle = None
        self.reboot_end = None          # set: a running reboot ends now

    # -- helpers --------------------------------------------------------------

    def ev(self, service, text):
        self.log.write("EV", self.cfg.index, service, text)

    def on_accept(self, conn):
        """Called for every accepted connection, after its sign-on is under way."""

    def free_connection_index(self):
        """The configured index, or the next one up that no open control connection holds."""
        used = {c.index for c in self.conns(wire.SVC_HVMSG)}
        index = self.connection_index
        while index in used:
            index += 1
        return index

    def conns(self, svc_type=None):
        return [c for c in list(self.connections) if svc_type is None or c.svc == svc_type]

    def describe(self):
        parts = ["DEVICE %d" % self.cfg.index, "name=%s" % self.cfg.name, "kind=%s" % self.cfg.kind,
                 "addr=%s" % self.cfg.address, "id=0x%08x" % self.cfg.device_id,
                 "disc=%d" % self.discovery_port]
        for svc in self.services:
            parts.append("%s=%d" % (wire.service_name(svc), self.ports[svc]))
        return " ".join(parts)

    def ready_ports(self):
        """The device's ports in the order of the READY line: discovery, then its services."""
        return [self.discovery_port] + [self.ports[s] for s in self.services]

    async def close(self):
        """Stops the device for good (a reboot only stops it for a while)."""
        await self.stop()

    # -- start, stop, reboot -------------------------------------------------

    async def start(self):
        loop = asyncio.get_running_loop()
        cfg = self.cfg
        for i, svc in enumerate(self.services):
            port = self.ports.get(svc, cfg.base_port + i if cfg.base_port else 0)
            if svc in wire.UDP_SERVICES:
                sock = _own_port(_udp_socket, cfg.address, port)
                _, proto = await loop.create_datagram_endpoint(
                    lambda s=svc: MeterProtocol(self, s), sock=sock)
                self.udp[svc] = proto
            else:
                sock = _own_port(_tcp_socket, cfg.address, port)
                # Listening starts once the device is up: a request that came in while it still
                # opened its other services would be dropped as sent to a device that is down.
                server = await loop.create_server(lambda s=svc: TcpConnection(self, s), sock=sock,
                                                  start_serving=False)
                self.servers.append(server)
            self.ports[svc] = sock.getsockname()[1]
        sock = _own_port(_udp_socket, cfg.address, self.discovery_port)
        self.discovery_port = sock.getsockname()[1]
        _, proto = await loop.create_datagram_endpoint(lambda: DiscoveryProtocol(self, True), sock=sock)
        self.discovery = [proto]
        for addr in cfg.broadcast:
            try:
                bsock = _udp_socket(addr, self.discovery_port, reuse=True)
            except OSError as exc:
                self.ev("disc", "no-broadcast %s %s" % (addr, exc))
                continue
            _, bproto = await loop.create_datagram_endpoint(lambda: DiscoveryProtocol(self, False), sock=bsock)
            self.discovery.append(bproto)
        self.down = False
        for server in self.servers:
            await server.start_serving()
        self.meter_task = loop.create_task(self.meter_loop())
        self.ev("dev", "up")

    async def stop(self):
        self.down = True
        if self.meter_task is not None:
            self.meter_task.cancel()
            self.meter_task = None
        # Stop listening first, so that nobody connects again while the connections drop.
        for server in self.servers:
            server.close()
        for c in self.conns():
            c.drop()
        for server in self.servers:
            await server.wait_closed()
        self.servers = []
        for proto in list(self.udp.values()) + self.discovery:
            if proto.transport is not None:
                proto.transport.close()
        self.udp = {}
        self.discovery = []
        self.meter_targets = {}
        await asyncio.sleep(0)

    def reboot(self, ms):
        if self.reboot_handle is not None:
            return False
        self.ev("dev", "reboot %d" % ms)
        loop = asyncio.get_running_loop()

        self.reboot_end = asyncio.Event()

        async def run():
            await self.stop()
            try:
                await asyncio.wait_for(self.reboot_end.wait(), ms / 1000.0)
            except asyncio.TimeoutError:
                pass
            self.reboot_handle = None
            await self.start()

        self.reboot_handle = loop.create_task(run())
        return True

    # -- discovery ------------------------------------------------------------

    def on_discovery(self, data, addr):
        self.log.write("RX", self.cfg.index, "disc", data.hex())
        if self.down or self.silent:
            return
        if wire.parse_discovery_request(data) is None:
            self.ev("disc", "ignored %d bytes from %s:%d" % (len(data), addr[0], addr[1]))
            return
        sender = self.discovery[0].transport
        entries = [(svc, self.ports[svc]) for svc in self.services]
        entries += [(t, 0) for t in self.cfg.extra_types]
        for svc, port in entries:
            flags = self.cfg.meter_flags if svc in wire.UDP_SERVICES else 0
            reply = wire.build_discovery_reply(self.cfg.device_id, port, flags, svc, self.cfg.name,
                                               self.cfg.description, magic=self.reply_magic)
            if self.reply_len < len(reply):
                reply = reply[: self.reply_len]
            else:
                reply += bytes(self.reply_len - len(reply))
            sender.sendto(reply, addr)
            self.log.write("TX", self.cfg.index, "disc", reply.hex())

    # -- meters ---------------------------------------------------------------

    def on_meter_datagram(self, svc, data, addr):
        name = wire.service_name(svc)
        self.log.write("RX", self.cfg.index, name, data.hex())
        if self.down:
            return
        logon = wire.parse_meter_logon(data)
        if logon is None:
            self.ev(name, "ignored %d bytes from %s:%d" % (len(data), addr[0], addr[1]))
            return
        targets = self.meter_targets.setdefault(svc, {})
        if logon["state"] == 1 and svc == wire.SVC_HVMETER and self.cfg.meter_strict \
                and logon["connection"] not in {c.index for c in self.conns(wire.SVC_HVMSG)}:
            self.ev(name, "logon-refused %s:%d conn=%s" % (addr[0], addr[1], logon["connection"]))
            return
        if logon["state"] == 1:
            targets[addr] = logon["connection"]
            self.ev(name, "logon %s:%d conn=%s" % (addr[0], addr[1], logon["connection"]))
        elif logon["state"] == 0:
            targets.pop(addr, None)
            self.ev(name, "logoff %s:%d" % addr[:2])
        else:
            self.ev(name, "logon-state %d" % logon["state"])

    def set_meter_period(self, ms):
        self.cfg.meter_ms = ms
        if self.meter_wake is not None:
            self.meter_wake.set()

    async def meter_loop(self):
        """A burst to every subscriber each meter period; a period of 0 pauses the streams."""
        self.meter_wake = asyncio.Event()
        while True:
            period = self.cfg.meter_ms
            try:
                await asyncio.wait_for(self.meter_wake.wait(), period / 1000.0 if period > 0 else None)
                self.meter_wake.clear()
                continue
            except asyncio.TimeoutError:
                pass
            self.send_meter_bursts()

    def send_meter_bursts(self):
        """One burst to every subscriber, now; answers how many subscribers it went to."""
        if self.down or self.silent:
            return 0
        self.meter_counter += 1
        sent = 0
        for svc, targets in list(self.meter_targets.items()):
            for addr in list(targets):
                for raw in self.meter_burst(svc):
                    self.send_meter(svc, raw, addr)
                sent += 1
        return sent

    def meter_burst(self, svc):
        n = self.meter_counter
        if svc == wire.SVC_HVMETER:
            values = self.hvmeter_words
            if values is None:
                values = [(n * 3 + i * 7) % 1000 for i in range(16)]
            return [wire.hvmsg_frame(svc, [8, len(values) + 2] + list(values))]
        out = []
        for engine in range(self.cfg.engines):
            data = self.meter_bytes
            if data is None:
                data = bytes(((n + engine * 5 + i) & 0x7F) for i in range(8))
            msg = sx.meter_message(self.cfg.unit, self.cfg.model, engine, data, check=False)
            out.append(wire.frame(svc, msg))
        out.append(wire.frame(svc, bytes((0xFE,))))
        return out

    def send_meter(self, svc, raw, addr):
        proto = self.udp.get(svc)
        if proto is None or proto.transport is None:
            return
        if self.meter_bad is not None:
            limit = wire.max_payload(svc)
            if self.meter_bad == "over":
                raw = wire.frame_header(svc, limit + 1) + raw[4:]
            else:
                raw = wire.frame_header(svc, len(raw) - 4 + 3) + raw[4:]
            self.meter_bad = None
        proto.transport.sendto(raw, addr)
        self.log.write("TX", self.cfg.index, wire.service_name(svc), raw.hex())

    # -- MIDI service ---------------------------------------------------------

    def handle_sysex(self, conn, msg):
        head = sx.parse_header(msg)
        if head is None:
            return
        _, model, cmd = head
        if model != self.cfg.model:
            self.ev("midi", "other-model 0x%02x" % model)
            return
        canned = self.canned.get((wire.SVC_MIDI, cmd))
        if canned:
            for template in canned:
                self.send_midi(conn, bytes(b & 0xFF for b in fill_template(template, msg)))
            return
        if cmd == sx.CMD_PARAM_REQUEST:
            req = sx.parse_param_request(msg)
            if req is None:
                self.ev("midi", "bad-request %s" % msg.hex())
                return
            ptype, group, first, count = req
            # One dump per request, as much of it as the family's table answers.
            values = self.table.answer(ptype, group, first, count)
            if values is None:
                self.ev("midi", "no-block %d:%d:%d+%d" % (ptype, group, first, count))
                return
            self.send_midi(conn, sx.param_dump(self.cfg.unit, self.cfg.model, ptype, group, first, values))
        elif cmd == sx.CMD_PARAM_DUMP:
            dump = sx.parse_param_dump(msg)
            if dump is None:
                return
            ptype, group, first, values = dump
            for i, v in enumerate(values):
                if not self.table.set(ptype, group, first + i, v):
                    self.ev("midi", "outside %d:%d:%d" % (ptype, group, first + i))

    def send_midi(self, conn, data, msg_id=wire.SVC_MIDI):
        for i in range(0, len(data), 512):
            conn.send_frame(data[i:i + 512], msg_id)

    # -- HvMsg control service ------------------------------------------------

    def handle_hvmsg(self, conn, words):
        cmd = words[0]
        canned = self.canned.get((wire.SVC_HVMSG, cmd))
        if canned:
            for template in canned:
                reply = [w & 0xFFFFFFFF for w in fill_template(template, words)]
                self.respond(conn, cmd, lambda r=reply: r)
            return
        if cmd == 1 and len(words) >= 3:
            address = words[2]
            for i, v in enumerate(words[3:]):
                self.hvwords[(address + 4 * i) & 0xFFFFFFFF] = v
            if self.echo_writes:
                self.respond(conn, cmd, lambda: [2, len(words)] + words[2:])
        elif cmd == 2 and len(words) >= 4:
            address, count = words[2], words[3]
            self.respond(conn, cmd, lambda: self.read_reply(address, count))
        elif cmd == 19 and len(words) >= 7:
            self.respond(conn, cmd, lambda: [19, 8] + words[2:7] + [self.rule_status(conn.svc, cmd, 0)])
        elif cmd == 27 and len(words) >= 6:
            self.respond(conn, cmd, lambda: [27, 7] + words[2:6] + [self.rule_status(conn.svc, cmd, 0)])

    def send_reply(self, conn, words):
        """One reply message of words; a device kind may send it another way."""
        conn.send_words(words)

    def read_reply(self, address, count):
        count = min(count, wire.HVMSG_MAX_WORDS - 3)
        values = [self.hvwords.get((address + 4 * i) & 0xFFFFFFFF, 0) for i in range(count)]
        return [2, count + 3, address] + values

    # -- reply rules ----------------------------------------------------------

    def rule(self, svc, cmd):
        r = self.rules.get((svc, cmd))
        if r is not None and r.once:
            del self.rules[(svc, cmd)]
        return r

    def rule_status(self, svc, cmd, default):
        r = self.rules.get((svc, cmd))
        return r.status if r is not None and r.status is not None else default

    def respond(self, conn, cmd, build):
        """Sends what `build` gives (words or a payload), unless a rule says otherwise."""
        r = self.rule(conn.svc, cmd)
        delay = 0
        if r is not None:
            if r.none:
                self.ev(conn.name, "no-reply %d" % cmd)
                return
            delay = r.delay_ms
        reply = build()
        if isinstance(reply, list):
            send = lambda: self.send_reply(conn, reply)
        else:
            send = lambda: conn.send_frame(reply)
        if delay > 0:
            conn.later(delay, send)
        else:
            send()

    # -- legacy software upload -----------------------------------------------

    def handle_upload(self, conn, payload):
        cmd = struct.unpack_from(">H", payload, 0)[0]
        r = self.rules.get((conn.svc, cmd))
        if cmd == 202:
            state = self.upload_state
            if state is None:
                self.upload_percent = min(self.upload_percent + 25, 100)
                state = (2 if self.upload_percent >= 100 else 1, 1, 1, self.upload_percent)
            extra = bytes(state)
        elif cmd in (203, 207):
            extra = bytes((self.rule_status(conn.svc, cmd, 0), 0))
        elif cmd == 208:
            extra = bytes((self.rule_status(conn.svc, cmd, 0), 1))
        elif cmd in (1, 2, 3, 4, 5, 6, 7, 10, 205, 206):
            extra = bytes((self.rule_status(conn.svc, cmd, 0),))
        else:
            self.ev("upload", "unknown-command %d" % cmd)
            return
        if cmd in (1, 5):
            self.upload_percent = 0
        if r is not None and r.alt and cmd in ALT_REPLY:
            reply_cmd, extra = ALT_REPLY[cmd], b"\0"
        else:
            reply_cmd = cmd + 100
        if r is not None and r.short:
            extra = b""
        self.respond(conn, cmd, lambda: struct.pack(">H", reply_cmd) + extra)
        if cmd in (4, 7) and (r is None or not r.none):
            delay = (r.delay_ms if r is not None else 0) + 200
            conn.later(delay, self.reboot, self.cfg.reboot_ms)

    # -- HvMsg software upload ------------------------------------------------

    def handle_hvupload(self, conn, words):
        cmd = words[0]
        args = words[2:]
        r = self.rules.get((conn.svc, cmd))
        status = self.rule_status(conn.svc, cmd, 0)
        if cmd in (3, 4, 5, 6):
            reply = [cmd, 3, status]
            if cmd == 4 and len(args) >= 17:
                self.ev("hvupload", "store %s size=%d" % (wire.words_to_text(args[:16]), args[16]))
        elif cmd == 7:
            reply = [cmd, 125, status] + self.upload_info()
        elif cmd in (23, 26):
            reply = [cmd, 5, status, args[0] if args else 0, 0]
        elif cmd == 24:
            reply = [cmd, 5, status, args[0] if args else 0, self.hv_log_status]
        else:
            reply = [99, 3, cmd]
        if r is not None and r.alt:
            reply = [99, 3, cmd]
        elif r is not None and r.short:
            reply = [cmd, 2, status]
        self.respond(conn, cmd, lambda: reply)
        if cmd == 5 and (r is None or not r.none):
            delay = (r.delay_ms if r is not None else 0) + 200
            # Not tied to the connection: the program disconnects right after the reboot command.
            asyncio.get_running_loop().call_later(delay / 1000.0, self.reboot, self.cfg.reboot_ms)

    def upload_info(self):
        """Reply words 3..124: four numbers, then the text area (17, 17, 17, 17 and 33 bytes)."""
        numbers = [1, 2, 3, 4567]
        texts = [("COMP_A", 17), ("PLAT_A", 17), ("COMP_B", 17), ("PLAT_B", 17), ("SIM_PRODUCT", 33)]
        area = b""
        for text, size in texts:
            raw = text.encode("latin-1")[: size - 1]
            area += raw + bytes(size - len(raw))
        area_words = wire.bytes_to_le_words(area)
        area_words += [0] * (125 - 7 - len(area_words))
        return numbers + area_words

    # -- remote disk ----------------------------------------------------------

    def handle_disk(self, conn, payload):
        cmd = struct.unpack_from(">H", payload, 0)[0]
        base = 50 if cmd >= 150 else 0
        op = cmd - base - 100
        disk = self.disks[base]
        reply = lambda code, data=b"": conn.send_frame(struct.pack(">H", code) + data)
        if op == 4:
            self.disk_block_in(conn, payload, base)
            return
        if self.disk_error and op in (0, 1, 3, 5, 6):
            reply(12)
            return
        name = wire.disk_name_text(payload[2:14]) if len(payload) >= 13 else ""
        if op == 0:
            for fname in sorted(disk):
                reply(10, wire.disk_name(fname))
            reply(11)
        elif op == 1:
            data = disk.get(name)
            if data is None:
                reply(12)
                return
            blocks = [(off, data[off:off + self.cfg.disk_block])
                      for off in range(0, max(len(data), 1), self.cfg.disk_block)]
            for i, (off, chunk) in enumerate(blocks):
                if i == 1 and self.disk_seqerr:
                    # The second block claims an offset 256 bytes too far.
                    off += 256
                    self.disk_seqerr = False
                reply(13, struct.pack(">II", off, len(data)) + chunk)
            reply(14)
        elif op == 3:
            if self.disk_protect:
                reply(16)
            elif self.disk_full:
                reply(17)
            else:
                conn.put = {"base": base, "name": name, "data": bytearray(), "blocks": 0}
                reply(13)
        elif op == 5:
            if self.disk_protect:
                reply(16)
            elif disk.pop(name, None) is None:
                reply(12)
            else:
                reply(14)
        elif op == 6:
            if self.disk_protect:
                reply(16)
                return
            disk.clear()
            for i in range(3):
                conn.later(100 * i, reply, 13)
            conn.later(300, reply, 14)
        else:
            self.ev("disk", "unknown-command %d" % cmd)

    def disk_block_in(self, conn, payload, base):
        put = conn.put
        reply = lambda code: conn.send_frame(struct.pack(">H", code))
        if put is None or put["base"] != base or len(payload) < 10:
            reply(12)
            return
        offset, total = struct.unpack_from(">II", payload, 2)
        if offset != len(put["data"]):
            self.ev("disk", "put-offset %d expected %d" % (offset, len(put["data"])))
            reply(12)
            conn.put = None
            return
        put["data"] += payload[10:10 + max(0, min(256, total - offset))]
        put["blocks"] += 1
        if len(put["data"]) >= total:
            self.disks[base][put["name"]] = bytes(put["data"][:total])
            conn.put = None
            reply(14)
        elif put["blocks"] % (8 if base == 50 else 2) == 0:
            reply(13)

    # -- control --------------------------------------------------------------

    def send_udp(self, svc, raw, source=None):
        """A raw datagram to every subscriber of a meter service, optionally from another
        local address with the service's port. Returns the number sent."""
        proto = self.udp.get(svc)
        if proto is None or proto.transport is None:
            return 0
        targets = list(self.meter_targets.get(svc, {}))
        if source is None:
            for addr in targets:
                proto.transport.sendto(raw, addr)
                self.log.write("TX", self.cfg.index, wire.service_name(svc), raw.hex())
            return len(targets)
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.bind((source, self.ports[svc]))
            for addr in targets:
                s.sendto(raw, addr)
                self.log.write("TX", self.cfg.index, wire.service_name(svc), "from %s %s" % (source, raw.hex()))
        return len(targets)

    def send_raw(self, svc_type, raw):
        n = 0
        for c in self.conns(svc_type):
            c.send(raw)
            n += 1
        return n
