"""The file-transfer service of a simulated unit: pyftpdlib on the unit's address, one login
given by the test (never a built-in one), on a thread of its own beside the asyncio loop.

Events reach the simulator's log through `report(text)`, which the owner makes thread-safe.
"""

import logging
import os
import socket
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.ioloop import RetryError
from pyftpdlib.servers import FTPServer


def read_login(path):
    """(user, password) from a file of two lines; None when it does not hold both."""
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f]
    if len(lines) < 2 or not lines[0] or not lines[1]:
        return None
    return lines[0], lines[1]


def login_from_args(args, prog):
    """(user, password) from --ftp-login or --ftp-user/--ftp-password; None: no file-transfer
    service. A login file without both lines ends the simulator."""
    if args.ftp_login:
        login = read_login(args.ftp_login)
        if login is None:
            raise SystemExit("%s: %s does not hold a user and a password line" % (prog, args.ftp_login))
        return login
    if args.ftp_user:
        return args.ftp_user, args.ftp_password
    return None


class CutProducer:
    """Hands out its bytes, then closes the whole session instead of ending the transfer."""

    def __init__(self, data, handler):
        self.data, self.handler = data, handler

    def more(self):
        if self.data:
            data, self.data = self.data, b""
            return data
        self.handler.close()
        return b""


class CutWriter:
    """A received file that keeps its first `count` bytes, then closes the whole session: the link
    dropped in the middle of a put."""

    def __init__(self, f, count, handler, report):
        self.f, self.left, self.handler, self.report = f, count, handler, report
        self.kept = 0

    def write(self, data):
        if self.left is None:
            return len(data)
        take = min(len(data), self.left)
        self.f.write(data[:take])
        self.left -= take
        self.kept += take
        if self.left <= 0:
            self.left = None
            self.report("cut STOR %s after %d" % (self.f.name, self.kept))
            self.handler.ioloop.call_later(0, self.handler.close)
        return len(data)

    def __getattr__(self, name):
        return getattr(self.f, name)


class StallingDTP(DTPHandler):
    """A data channel that can stop in the middle of a transfer. Its session's `stall_at` (set for
    each get and put; None: an ordinary transfer) is the byte count after which it neither sends nor
    reads any more: the channel stays open, no end-of-transfer reply comes, and only the peer
    closing the session (or the idle limit of several minutes) ends it."""

    stalled = False

    def stall_point(self):
        return getattr(self.cmd_channel, "stall_at", None)

    def stall(self):
        if self.stalled:
            return
        self.stalled = True
        if self.file_obj is not None and not self.file_obj.closed:
            self.file_obj.flush()
        self.modify_ioloop_events(0)    # no more reads or writes; a reset still closes it
        self.cmd_channel.on_stalled(self.tot_bytes_sent + self.tot_bytes_received)

    def initiate_send(self):
        at = self.stall_point()
        if at is not None and self.tot_bytes_sent >= at:
            self.stall()
            return
        super().initiate_send()

    def handle_read(self):
        at = self.stall_point()
        if at is None:
            super().handle_read()
            return
        if self.stalled:
            return
        left = at - self.tot_bytes_received
        if left <= 0:
            self.stall()
            return
        try:
            chunk = self.recv(min(self.ac_in_buffer_size, left))
        except RetryError:
            return
        except socket.error:
            self.handle_error()
            return
        self.tot_bytes_received += len(chunk)
        if not chunk:                   # the whole file came before the stall point
            self.transfer_finished = True
            return
        self.file_obj.write(chunk)
        if self.tot_bytes_received >= at:
            self.stall()

    handle_read_event = handle_read


class Stall:
    """Which preset transfers stop in the middle: `mode` "once" (the next one, then off) or
    "always", `ways` a subset of {"get", "put"}, `after` the bytes that pass first (None: half of a
    fetched file, PUT_STALL_BYTES of a stored one)."""

    PUT_STALL_BYTES = 64

    def __init__(self, mode, ways=("get", "put"), after=None):
        self.mode, self.ways, self.after = mode, frozenset(ways), after

    def point(self, way, size=None):
        """The byte count a transfer passes before it stops; a fetched file keeps at least one byte
        back, so it never arrives whole."""
        if way == "get":
            at = size // 2 if self.after is None else self.after
            return max(0, min(at, size - 1))
        return self.PUT_STALL_BYTES if self.after is None else self.after


class FtpService:
    def __init__(self, address, port, root, user, password, report):
        self.fail = False           # refuse every transfer (550), a fault for tests
        self.cut = None             # the next get sends this many bytes, then the link drops
        self.cut_put = None         # the next put keeps this many bytes, then the link drops
        self.stall = None           # Stall: preset transfers stop in the middle and stay open
        self.stall_names = None     # the file names a stall acts on (the unit's bank files); None: every file
        self.login = (user, password, report)
        service = self

        class Handler(FTPHandler):
            banner = "Simulated unit ready."
            dtp_handler = StallingDTP
            stall_at = None

            def on_stalled(self, count):
                report("stall %s %s after %d" % (self.stall_way, self.stall_file, count))

            def ftp_RETR(self, file):
                if service.fail:
                    report("refused RETR %s" % file)
                    self.respond("550 Transfer refused.")
                    return None
                if service.cut is not None:
                    count, service.cut = service.cut, None
                    return self.cut_retr(file, count)
                self.stall_at = None
                stall = service.take_stall("get", file)
                if stall is not None:
                    return self.stall_retr(file, stall)
                return super().ftp_RETR(file)

            def stall_retr(self, file, stall):
                """The file's first bytes, then nothing: the data channel stays open with no
                end-of-transfer reply (a unit that stopped in the middle of a preset transfer)."""
                try:
                    with open(file, "rb") as f:
                        data = f.read()
                except OSError as exc:
                    self.respond("550 %s." % exc.strerror)
                    return None
                self.stall_way, self.stall_file = "RETR", file
                self.stall_at = stall.point("get", len(data))
                self.push_dtp_data(data[:self.stall_at], cmd="RETR")
                return file

            def cut_retr(self, file, count):
                """The first `count` bytes of the file, then the session (control and data) closes
                with no end-of-transfer reply: the link dropped in the middle."""
                try:
                    with open(file, "rb") as f:
                        data = f.read(count)
                except OSError as exc:
                    self.respond("550 %s." % exc.strerror)
                    return None
                report("cut RETR %s after %d" % (file, len(data)))
                self.push_dtp_data(CutProducer(data, self), isproducer=True, cmd="RETR")
                return file

            def ftp_STOR(self, file, mode="w"):
                if service.fail:
                    report("refused STOR %s" % file)
                    self.respond("550 Transfer refused.")
                    return None
                self.stall_at = None
                stall = service.take_stall("put", file)
                if stall is not None:
                    self.stall_way, self.stall_file = "STOR", file
                    self.stall_at = stall.point("put")
                if service.cut_put is not None:
                    count, service.cut_put = service.cut_put, None
                    fs, opened = self.fs, self.fs.open
                    fs.open = lambda path, how: CutWriter(opened(path, how), count, self, report)
                    try:
                        return super().ftp_STOR(file, mode)
                    finally:
                        del fs.open
                return super().ftp_STOR(file, mode)

            def on_login(self, username):
                report("login %s" % username)

            def on_login_failed(self, username, password):
                report("login-failed %s" % username)   # never the password

            def on_file_sent(self, file):
                report("sent %s" % file)

            def on_file_received(self, file):
                report("received %s" % file)

            def on_incomplete_file_sent(self, file):
                report("incomplete-sent %s" % file)

            def on_incomplete_file_received(self, file):
                report("incomplete-received %s" % file)

        # The simulator's log has the events; pyftpdlib's own lines would only fill stderr.
        quiet = logging.getLogger("pyftpdlib")
        if not quiet.handlers:
            quiet.addHandler(logging.NullHandler())
        quiet.propagate = False
        authorizer = DummyAuthorizer()
        authorizer.add_user(user, password, root, perm="elradfmw")
        Handler.authorizer = authorizer
        Handler.passive_ports = None
        self.server = FTPServer((address, port), Handler)
        self.port = self.server.socket.getsockname()[1]
        self.root = root
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._serve, name="ftp-%s" % address, daemon=True)
        self._thread.start()

    def take_stall(self, way, path):
        """The Stall when this transfer stops in the middle, else None; a "once" stall is used up."""
        stall = self.stall
        if stall is None or way not in stall.ways:
            return None
        if self.stall_names is not None and os.path.basename(path) not in self.stall_names:
            return None
        if stall.mode == "once":
            self.stall = None
        return stall

    def take_faults(self, old):
        """Carries the fault switches of the service this one replaces (a unit that moved)."""
        self.fail, self.cut, self.cut_put = old.fail, old.cut, old.cut_put
        self.stall, self.stall_names = old.stall, old.stall_names

    def _serve(self):
        while not self._stop.is_set():
            self.server.ioloop.loop(0.2, blocking=False)
        self.server.close_all()

    def stop(self):
        self._stop.set()
        self._thread.join(5)
