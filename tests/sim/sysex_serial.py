"""Event loop, pseudo-terminal and control channel shared by the serial-port simulators.

A simulator owns one byte-stream endpoint (the master side of a pseudo-terminal it opened,
or a path it attached to, e.g. one end of a socat pair), an optional line-based control
socket (UNIX stream socket; one command per line, one reply line per command) and a log
file of what it received. Everything runs on one thread around a selector.
"""

import errno
import heapq
import itertools
import os
import selectors
import signal
import socket
import sys
import termios
import threading
import time
import tty


def _make_raw(fd):
    """Raw 8-bit, no echo, no translation: bytes pass unchanged before the program sets the line up."""
    try:
        tty.setraw(fd, termios.TCSANOW)
        attrs = termios.tcgetattr(fd)
        attrs[3] &= ~(termios.ECHO | termios.ECHONL | termios.ICANON | termios.ISIG | termios.IEXTEN)
        termios.tcsetattr(fd, termios.TCSANOW, attrs)
    except termios.error:
        pass  # not a terminal (a FIFO or socket path): nothing to set


class Endpoint:
    """The simulator's side of the serial line."""

    def __init__(self, attach_path=None, link_path=None):
        self.link_path = None
        self.slave_fd = None
        if attach_path:
            self.fd = os.open(attach_path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
            _make_raw(self.fd)
            self.path = attach_path
        else:
            self.fd, self.slave_fd = os.openpty()
            # Keeping the slave open ourselves means the master never reads EIO while the
            # program has the port closed (between its open attempts).
            _make_raw(self.slave_fd)
            _make_raw(self.fd)
            os.set_blocking(self.fd, False)
            self.path = os.ttyname(self.slave_fd)
            if link_path:
                try:
                    os.unlink(link_path)
                except FileNotFoundError:
                    pass
                os.symlink(self.path, link_path)
                self.link_path = link_path
        self.pending = bytearray()

    def read(self):
        try:
            return os.read(self.fd, 4096)
        except BlockingIOError:
            return b""
        except OSError as e:
            if e.errno == errno.EIO:
                return b""
            raise

    def write(self, data):
        self.pending += data
        self.flush()

    def flush(self):
        while self.pending:
            try:
                n = os.write(self.fd, self.pending[:1024])
            except BlockingIOError:
                return
            except OSError as e:
                if e.errno == errno.EIO:
                    return
                raise
            del self.pending[:n]

    def line_settings(self):
        """The slave's line settings as the program left them, or None when attached to a path."""
        if self.slave_fd is None:
            return None
        iflag, oflag, cflag, lflag, ispeed, ospeed, cc = termios.tcgetattr(self.slave_fd)
        speeds = {getattr(termios, n): int(n[1:]) for n in dir(termios)
                  if n.startswith("B") and n[1:].isdigit()}
        # A Linux pseudo-terminal forces 8 data bits and no parity, so those tell nothing.
        return {
            "speed": speeds.get(ospeed, ospeed),
            "stop": 2 if cflag & termios.CSTOPB else 1,
            "crtscts": "on" if cflag & termios.CRTSCTS else "off",
            "ixon": "on" if iflag & termios.IXON else "off",
            "ixoff": "on" if iflag & termios.IXOFF else "off",
            "icanon": "on" if lflag & termios.ICANON else "off",
            "echo": "on" if lflag & termios.ECHO else "off",
            "opost": "on" if oflag & termios.OPOST else "off",
        }

    def close(self):
        for fd in (self.fd, self.slave_fd):
            if fd is not None:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.fd = self.slave_fd = None
        if self.link_path:
            try:
                os.unlink(self.link_path)
            except OSError:
                pass


class Simulator:
    """Base of a serial-port simulator. Subclasses implement on_bytes and on_command."""

    def __init__(self, args):
        self.args = args
        self.sel = selectors.DefaultSelector()
        self.timers = []
        self.timer_seq = itertools.count()
        self.running = True
        self.notes = []
        self.echo_notes = True
        self.pace_at = 0.0
        self.log_file = open(args.log, "a", buffering=1) if args.log else None
        self.endpoint = Endpoint(args.attach, args.pty_link)
        self.sel.register(self.endpoint.fd, selectors.EVENT_READ, ("line", None))

        self.control = None
        self.control_path = args.control
        if args.control:
            try:
                os.unlink(args.control)
            except FileNotFoundError:
                pass
            self.control = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.control.bind(args.control)
            self.control.listen(8)
            self.control.setblocking(False)
            self.sel.register(self.control, selectors.EVENT_READ, ("accept", None))

        self.wake_r, self.wake_w = os.pipe()
        os.set_blocking(self.wake_r, False)
        os.set_blocking(self.wake_w, False)
        self.owns_signals = False
        self.sel.register(self.wake_r, selectors.EVENT_READ, ("signal", None))

    @staticmethod
    def add_common_arguments(parser):
        parser.add_argument("attach", nargs="?", help="attach to this path instead of opening a pseudo-terminal")
        parser.add_argument("--pty-link", help="make this path a symbolic link to the pseudo-terminal's slave")
        parser.add_argument("--control", help="UNIX socket path of the line-based control channel")
        parser.add_argument("--log", help="append every complete message received, as hex, one per line")
        parser.add_argument("--seed", type=int, default=1, help="seed of the garbage and noise bytes")
        parser.add_argument("--chunk", type=int, default=0,
                            help="write everything in pieces of this many bytes (0: as it comes)")
        parser.add_argument("--chunk-gap-ms", type=int, default=0, help="pause between two pieces")

    def _on_signal(self, signum, frame):
        self.running = False

    def stop(self):
        """Ends run() from another thread."""
        self.running = False
        if self.wake_w is not None:
            try:
                os.write(self.wake_w, b"x")
            except OSError:
                pass

    def release(self):
        """Closes the wake-up pipe once run() has returned (the other fds close when it returns)."""
        for fd in (self.wake_r, self.wake_w):
            if fd is not None:
                os.close(fd)
        self.wake_r = self.wake_w = None

    # Timers: callbacks run on the loop after a delay in milliseconds.
    def after(self, ms, callback):
        heapq.heappush(self.timers, (time.monotonic() + ms / 1000.0, next(self.timer_seq), callback))

    def send(self, data):
        if not data:
            return
        if self.args.chunk <= 0:
            self._write(bytes(data))
            return
        # Paced: every piece waits for the previous one's gap, in order.
        now = time.monotonic()
        self.pace_at = max(self.pace_at, now)
        for i in range(0, len(data), self.args.chunk):
            piece = bytes(data[i:i + self.args.chunk])
            delay_ms = (self.pace_at - now) * 1000.0
            if delay_ms <= 0:
                self._write(piece)
            else:
                self.after(delay_ms, lambda piece=piece: self._write(piece))
            self.pace_at += self.args.chunk_gap_ms / 1000.0

    def _write(self, data):
        if self.endpoint is not None:   # nothing goes out while unplugged
            self.endpoint.write(data)

    def unplug(self):
        """Closes the pseudo-terminal, as if the cable or the USB adapter were pulled."""
        if self.endpoint is not None:
            self.sel.unregister(self.endpoint.fd)
            self.endpoint.close()
            self.endpoint = None

    def replug(self):
        """A new pseudo-terminal (a new path); the --pty-link follows it."""
        self.unplug()
        self.endpoint = Endpoint(None, self.args.pty_link)
        self.sel.register(self.endpoint.fd, selectors.EVENT_READ, ("line", None))
        return self.endpoint.path

    def send_after(self, ms, data):
        if ms <= 0:
            self.send(data)
        else:
            self.after(ms, lambda: self.send(data))

    def log(self, line):
        if self.log_file:
            self.log_file.write(line + "\n")

    def note(self, text):
        """A remark on what was received (ignored messages and the like): to stderr, and kept."""
        self.notes.append(text)
        if self.echo_notes:
            sys.stderr.write("%s: %s\n" % (self.__class__.__name__, text))
            sys.stderr.flush()

    def announce(self):
        sys.stdout.write("PTY %s\n" % self.endpoint.path)
        sys.stdout.flush()

    def run(self, announce=True):
        # Signals only reach the main thread; a simulator run on another thread (inside a test
        # process) is ended with stop() instead.
        self.owns_signals = threading.current_thread() is threading.main_thread()
        if self.owns_signals:
            signal.set_wakeup_fd(self.wake_w)
            signal.signal(signal.SIGTERM, self._on_signal)
            signal.signal(signal.SIGINT, self._on_signal)
        if announce:
            self.announce()
        try:
            while self.running:
                timeout = None
                if self.timers:
                    timeout = max(0.0, self.timers[0][0] - time.monotonic())
                if self.endpoint is not None and self.endpoint.pending:
                    timeout = 0.005 if timeout is None else min(timeout, 0.005)
                for key, _ in self.sel.select(timeout):
                    kind, state = key.data
                    if kind == "line":
                        data = self.endpoint.read()
                        if data:
                            self.on_bytes(data)
                        else:
                            time.sleep(0.005)  # no program on the slave yet
                    elif kind == "accept":
                        self._accept()
                    elif kind == "client":
                        self._client(key.fileobj, state)
                    elif kind == "signal":
                        try:
                            os.read(self.wake_r, 64)
                        except BlockingIOError:
                            pass
                now = time.monotonic()
                while self.timers and self.timers[0][0] <= now and self.running:
                    _, _, callback = heapq.heappop(self.timers)
                    callback()
                if self.endpoint is not None:
                    self.endpoint.flush()
        finally:
            self.shutdown()

    def _accept(self):
        try:
            conn, _ = self.control.accept()
        except BlockingIOError:
            return
        conn.setblocking(False)
        self.sel.register(conn, selectors.EVENT_READ, ("client", bytearray()))

    def _client(self, conn, buf):
        try:
            data = conn.recv(4096)
        except BlockingIOError:
            return
        except OSError:
            data = b""
        if not data:
            self.sel.unregister(conn)
            conn.close()
            return
        buf += data
        while b"\n" in buf:
            line, _, rest = bytes(buf).partition(b"\n")
            buf[:] = rest
            text = line.decode("utf-8", "replace").strip()
            if not text:
                continue
            words = text.split()
            try:
                if words[0] == "quit":
                    reply = "OK"
                    self.running = False
                elif words[0] == "ping":
                    reply = "OK"
                elif words[0] == "unplug":
                    self.unplug()
                    reply = "OK"
                elif words[0] == "replug":
                    if self.args.attach:
                        reply = "ERR attached to a path"
                    else:
                        reply = "OK " + self.replug()
                elif words[0] == "line":
                    settings = self.endpoint.line_settings() if self.endpoint else None
                    if settings is None:
                        reply = "ERR not known when attached to a path"
                    else:
                        reply = "OK " + " ".join("%s=%s" % kv for kv in settings.items())
                else:
                    reply = self.on_command(words[0], words[1:])
            except (ValueError, IndexError) as e:
                reply = "ERR %s" % e
            try:
                conn.sendall((reply + "\n").encode())
            except OSError:
                pass

    def garbage(self, n):
        """n bytes of a fixed pseudo-random sequence (reproducible with --seed)."""
        import random
        if not hasattr(self, "_rng"):
            self._rng = random.Random(self.args.seed)
        return bytes(self._rng.randrange(256) for _ in range(n))

    def shutdown(self):
        if self.owns_signals:
            signal.set_wakeup_fd(-1)
        if self.endpoint is not None:
            self.endpoint.close()
        for key in list(self.sel.get_map().values()):
            if key.data[0] == "client":
                self.sel.unregister(key.fileobj)
                key.fileobj.close()
        if self.control:
            self.control.close()
            try:
                os.unlink(self.control_path)
            except OSError:
                pass
        if self.log_file:
            self.log_file.close()
            self.log_file = None

    # Subclass hooks.
    def on_bytes(self, data):
        raise NotImplementedError

    def on_command(self, word, args):
        return "ERR unknown command %s" % word


def control(path, line, timeout=5.0):
    """Sends one command line to a simulator's control socket and returns its reply line."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(timeout)
        s.connect(path)
        s.sendall(line.rstrip("\n").encode() + b"\n")
        reply = bytearray()
        while not reply.endswith(b"\n"):
            chunk = s.recv(4096)
            if not chunk:
                break
            reply += chunk
        return reply.decode("utf-8", "replace").strip()
