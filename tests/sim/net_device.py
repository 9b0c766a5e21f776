#!/usr/bin/python3
"""Simulated processors on the network, for tests of the program's network code.

Each simulated processor lives on an address of its own (127.0.0.x on loopback, or an
address inside the test's network namespace), answers discovery on UDP and offers the
services of its kind over TCP and UDP. It plays one family record (families.py), by default
the one of its kind. See README-net.md.
"""

import argparse
import asyncio
import ipaddress
import os
import signal
import stat
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families                                          # noqa: E402
from netsim import wire                                  # noqa: E402
from netsim.control import Controller, serve_control     # noqa: E402
from netsim.device import DeviceConfig, Log, SimDevice   # noqa: E402

_ip_addr_lines = None     # `ip -o -4 addr` output, read once


def interface_broadcast(address):
    """The broadcast address that goes with `address` on its interface, or None.

    Read from `ip -o -4 addr`, which also lists secondary addresses.
    """
    global _ip_addr_lines
    if _ip_addr_lines is None:
        try:
            _ip_addr_lines = subprocess.run(["ip", "-o", "-4", "addr", "show"], capture_output=True,
                                            text=True, timeout=5).stdout.splitlines()
        except (OSError, subprocess.SubprocessError):
            _ip_addr_lines = []
    for line in _ip_addr_lines:
        words = line.split()
        for i, w in enumerate(words[:-1]):
            if w == "inet" and words[i + 1].split("/")[0] == address:
                if "brd" in words:
                    return words[words.index("brd") + 1]
                net = ipaddress.IPv4Interface(words[i + 1]).network
                return str(net.broadcast_address) if net.prefixlen < 31 else None
    return None


def broadcast_addresses(address, option):
    if option == ["none"]:
        return []
    if option:
        return option
    if ipaddress.IPv4Address(address).is_loopback:
        return ["127.255.255.255"]
    out = []
    brd = interface_broadcast(address)
    if brd:
        out.append(brd)
    out.append("255.255.255.255")
    return out


def make_parser(description=None):
    """The options every network simulator takes; a simulator of one kind adds its own."""
    p = argparse.ArgumentParser(description=description or __doc__.splitlines()[0])
    p.add_argument("--bind", default="127.0.0.2", help="address of the first device")
    p.add_argument("--count", type=int, default=1, help="number of devices")
    p.add_argument("--addr-step", type=int, default=1,
                   help="address step between devices (0: all on one address, ports apart)")
    p.add_argument("--disc-port", type=int, default=17, help="discovery port (0: any free port)")
    p.add_argument("--port", type=int, default=0,
                   help="first service port (device i uses PORT + 16*(i-1) onward; 0: free ports)")
    p.add_argument("--family", help="the family record to play: %s (default: the kind's, condor for frame,"
                                     " heron for avocet)" % ", ".join(families.names()))
    p.add_argument("--kind", choices=families.NETWORK_KINDS,
                   help="the services offered (default: the family's; frame without a family)")
    p.add_argument("--name", help="device name; {n} becomes the device number (default: the family's)")
    p.add_argument("--device-id", type=lambda t: int(t, 0), help="device id of the first device (default: the family's)")
    p.add_argument("--description", help="second text of the discovery replies (default: the family's)")
    p.add_argument("--unit", type=lambda t: int(t, 0), default=0, help="MIDI unit byte")
    p.add_argument("--model", type=lambda t: int(t, 0), help="MIDI model byte (default: the family's)")
    p.add_argument("--keepalive-ms", type=int, default=1000, help="device keepalive period (0: none)")
    p.add_argument("--meter-ms", type=int, default=100, help="meter burst period")
    p.add_argument("--conn-index", type=int, default=2, help="HvMsg connection index")
    p.add_argument("--bcast", action="append", default=[],
                   help="broadcast address to listen on (repeatable; 'none': none; default: the interface's)")
    p.add_argument("--reboot-ms", type=int, default=3000, help="reboot time after a reboot command")
    p.add_argument("--meter-flags", type=lambda t: int(t, 0), default=0, help="flags of the meter services")
    p.add_argument("--engines", type=int, default=4, help="engines in the frame's meter bursts")
    p.add_argument("--extra-type", type=int, action="append", default=[],
                   help="also advertise a service of this type (port 0)")
    p.add_argument("--rx-timeout-ms", type=int, default=0,
                   help="drop a TCP connection after this much silence from the program (0: never)")
    p.add_argument("--meter-strict", action="store_true",
                   help="stream HvMsg meters only to a log-on carrying the index of an open control connection")
    p.add_argument("--disk-file", action="append", default=[],
                   help="[BASE:]NAME=PATH: a file on the remote disk (BASE 0 or 50)")
    p.add_argument("--disc-len", type=int, default=wire.DISCOVERY_REPLY_LEN,
                   help="length of the discovery replies (155 and 157 are wrong on purpose)")
    p.add_argument("--disc-magic", choices=("normal", "swapped"), default="normal",
                   help="magic of the discovery replies")
    p.add_argument("--silent", action="store_true", help="start silent (control: silence off)")
    p.add_argument("--no-signon", action="store_true", help="send no sign-on on new connections")
    p.add_argument("--signon-delay-ms", type=int, default=0, help="send the sign-on this late")
    p.add_argument("--log", help="log file (RX/TX/EV lines)")
    p.add_argument("--control", help="control path: a UNIX socket (created), a FIFO, or - for stdin")
    return p


def finish_args(p, args):
    """Resolves the family record and the kind; errors end the program through `p`."""
    if args.family is None:
        args.family = families.KIND_DEFAULTS[args.kind or families.FRAME]
    family, reason = families.choose(args.family, args.kind or families.NETWORK)
    if family is None:
        p.error(reason)
    args.family = family
    args.kind = family.network_kind()
    return args


def parse_args(argv):
    p = make_parser()
    return finish_args(p, p.parse_args(argv))


def in_own_network_namespace():
    """True when an ancestor of this process (or process 1) runs in another network namespace,
    i.e. the namespace was made below the system's own, as `unshare -n` does."""
    try:
        own = os.readlink("/proc/self/ns/net")
    except OSError:
        return False
    pid = os.getppid()
    seen = set()
    while pid > 0 and pid not in seen:
        seen.add(pid)
        try:
            if os.readlink("/proc/%d/ns/net" % pid) != own:
                return True
            with open("/proc/%d/stat" % pid) as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            return False
    return False


def is_fifo(path):
    return os.path.exists(path) and stat.S_ISFIFO(os.stat(path).st_mode)


def build_configs(args):
    first = ipaddress.IPv4Address(args.bind)
    if first.is_unspecified:
        raise SystemExit("net_device: bind to a device address, not 0.0.0.0")
    last = first + (args.count - 1) * args.addr_step
    # Outside loopback only inside a network namespace of the test's own: never on a real network.
    if not (first.is_loopback and last.is_loopback) and not in_own_network_namespace():
        raise SystemExit("net_device: %s is not a loopback address and this is not a network "
                         "namespace of its own (unshare -n)" % args.bind)
    configs = []
    for i in range(args.count):
        n = i + 1
        address = str(first + i * args.addr_step)
        family = args.family
        name = (args.name or family.identity.name).replace("{n}", str(n))
        configs.append(DeviceConfig(
            index=n, name=name, kind=args.kind, family=family, address=address,
            discovery_port=args.disc_port,
            base_port=args.port + 16 * i if args.port else 0,
            device_id=(args.device_id if args.device_id is not None else family.identity.device_id) + i,
            description=args.description if args.description is not None else family.identity.description,
            unit=args.unit,
            model=args.model if args.model is not None else family.model,
            keepalive_ms=args.keepalive_ms, meter_ms=args.meter_ms,
            connection_index=args.conn_index,
            broadcast=broadcast_addresses(address, args.bcast),
            reboot_ms=args.reboot_ms, meter_flags=args.meter_flags, engines=args.engines,
            extra_types=args.extra_type, rx_timeout_ms=args.rx_timeout_ms,
            meter_strict=args.meter_strict))
    return configs


def load_disk_files(device, specs):
    for spec in specs:
        base = 0
        if ":" in spec.split("=", 1)[0]:
            b, spec = spec.split(":", 1)
            base = int(b)
        name, path = spec.split("=", 1)
        with open(path, "rb") as f:
            device.disks[base][wire.disk_name_text(wire.disk_name(name))] = f.read()


def plain_device(cfg, log, args):
    return SimDevice(cfg, log)


async def run(args, hooks=None, make_device=plain_device, make_controller=Controller):
    """Runs the devices until `quit` or a signal.

    `hooks` (optional, for running inside a test process): its `loop` and `stop` are set once
    the devices listen, then `ready(lines)` is called with the DEVICE and READY lines.
    `make_device(cfg, log, args)` and `make_controller(devices, stop)` let a simulator of one
    kind bring its own device and control commands.
    """
    log = Log(args.log)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    if threading.current_thread() is threading.main_thread():
        for sig in (signal.SIGINT, signal.SIGTERM):
            loop.add_signal_handler(sig, stop.set)
    devices = []
    # Devices on separate addresses share one discovery port, also when the system picked it.
    for cfg in build_configs(args):
        if devices and args.disc_port == 0 and args.addr_step != 0:
            cfg.discovery_port = devices[0].discovery_port
        dev = make_device(cfg, log, args)
        dev.reply_len = args.disc_len
        dev.reply_magic = wire.MAGIC_SWAPPED if args.disc_magic == "swapped" else wire.MAGIC
        dev.silent = args.silent
        dev.signon = not args.no_signon
        dev.signon_delay_ms = args.signon_delay_ms
        load_disk_files(dev, args.disk_file)
        await dev.start()
        devices.append(dev)
    controller = make_controller(devices, stop)
    control_task = None
    server = None
    if args.control:
        if args.control == "-" or is_fifo(args.control):
            control_task = loop.create_task(serve_control(controller, args.control))
        else:
            server = await serve_control(controller, args.control)
    lines = [dev.describe() for dev in devices]
    ports = []
    for dev in devices:
        ports += dev.ready_ports()
    lines.append("READY " + " ".join(str(p) for p in ports))
    if hooks is not None:
        hooks.loop, hooks.stop = loop, stop
        hooks.ready(lines)
    else:
        for line in lines:
            print(line, flush=True)
    await stop.wait()
    if control_task is not None and not control_task.done():
        control_task.cancel()
    if server is not None:
        server.close()
    for dev in devices:
        if dev.reboot_handle is not None:
            dev.reboot_handle.cancel()
        await dev.close()
    if server is not None and os.path.exists(args.control):
        os.unlink(args.control)
    log.close()


def send_control(path, line):
    """One control command over the UNIX socket at `path`; prints the answer, 0 when it is OK."""
    import socket
    with socket.socket(socket.AF_UNIX) as s:
        s.settimeout(5)
        s.connect(path)
        s.sendall((line + "\n").encode())
        answer = s.makefile().readline().strip()
    print(answer)
    return 0 if answer.startswith("OK") else 1


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["ctl"]:
        if len(argv) < 3:
            print("usage: net_device.py ctl SOCKET COMMAND [ARGS...]", file=sys.stderr)
            return 2
        try:
            return send_control(argv[1], " ".join(argv[2:]))
        except OSError as exc:
            print("net_device: %s" % exc, file=sys.stderr)
            return 1
    args = parse_args(argv)
    if args.addr_step == 0 and args.count > 1 and args.disc_port != 0:
        print("net_device: devices on one address need --disc-port 0", file=sys.stderr)
        return 2
    try:
        asyncio.run(run(args))
    except OSError as exc:
        print("net_device: %s" % exc, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
