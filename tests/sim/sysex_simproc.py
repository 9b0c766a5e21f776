"""Starts a serial-port simulator (as a child process, or on a thread of the test process for
speed) and talks to it like the program would.

Used by the simulators' own tests; other Python tests may use it too.
"""

import importlib
import os
import select
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sysex_serial import control  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


class _Sim:
    """The program's side of one simulator: its line opened raw, its control socket and its log,
    all in a temporary folder."""

    def __init__(self, script, args, attach):
        self.dir = tempfile.TemporaryDirectory(prefix="helm-sim-")
        self.control_path = os.path.join(self.dir.name, "ctl")
        self.log_path = os.path.join(self.dir.name, "log")
        self.link_path = os.path.join(self.dir.name, "tty")
        self.argv = ["--control", self.control_path, "--log", self.log_path]
        if attach:
            self.argv.append(attach)
        else:
            self.argv += ["--pty-link", self.link_path]
        self.argv += [str(a) for a in args]
        self.fd = None

    def open(self, path=None):
        """Opens the line as the program would (raw, non-blocking)."""
        self.fd = os.open(path or self.pty_path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        tty.setraw(self.fd, termios.TCSANOW)   # keeps what the simulator sent before the open
        return self

    def write(self, data):
        os.write(self.fd, bytes(data))

    def read(self, count=None, timeout=3.0):
        """Reads until count bytes came (or, with no count, until the line stays quiet for 100 ms)."""
        out = bytearray()
        deadline = time.monotonic() + timeout
        while True:
            now = time.monotonic()
            if count is not None and len(out) >= count:
                break
            if now >= deadline:
                break
            wait = min(deadline - now, 0.1) if count is None else deadline - now
            r, _, _ = select.select([self.fd], [], [], wait)
            if not r:
                if count is None:
                    break
                continue
            try:
                out += os.read(self.fd, 4096)
            except BlockingIOError:
                pass
        return bytes(out)

    def ctl(self, line):
        return control(self.control_path, line)

    def wait_until(self, predicate, timeout=2.0):
        """Polls predicate() every 10 ms until it holds; returns its last result."""
        deadline = time.monotonic() + timeout
        while True:
            result = predicate()
            if result or time.monotonic() >= deadline:
                return result
            time.sleep(0.01)

    def log_lines(self):
        with open(self.log_path) as f:
            return [line.rstrip("\n") for line in f]

    def close_line(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None

    def close(self):
        self.stop()
        self.dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class SimThread(_Sim):
    """A simulator run on a thread of the test process: starts in no time; no signals, no stdout."""

    def __init__(self, script, *args, attach=None):
        super().__init__(script, args, attach)
        module = importlib.import_module(os.path.splitext(script)[0])
        self.sim = module.make(self.argv)
        self.sim.echo_notes = False
        self.pty_path = self.sim.endpoint.path
        self.thread = threading.Thread(target=self.sim.run, kwargs={"announce": False}, daemon=True)
        self.thread.start()

    def stop(self):
        self.close_line()
        if self.thread is not None:
            self.sim.stop()
            self.thread.join(5)
            self.sim.release()
            self.thread = None
        return 0


class SimProcess(_Sim):
    """A simulator run as a child process, exactly as scripts start it."""

    def __init__(self, script, *args, attach=None):
        super().__init__(script, args, attach)
        cmd = [PYTHON, os.path.join(HERE, script)] + self.argv
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        if not line.startswith("PTY "):
            self.proc.kill()
            raise RuntimeError("simulator did not start: %r %r" % (line, self.proc.stderr.read()))
        self.pty_path = line.split(None, 1)[1].strip()

    def stop(self):
        """SIGTERM; returns the exit status."""
        self.close_line()
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            rc = self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            rc = self.proc.wait()
        self.proc.stdout.close()
        self.proc.stderr.close()
        return rc
