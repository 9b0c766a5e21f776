"""Starts a serial-port simulator as a child process and talks to it like the program would.

Used by the simulators' own tests; other Python tests may use it too.
"""

import os
import select
import signal
import subprocess
import sys
import tempfile
import time
import tty

from sysex_serial import control

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


class SimProcess:
    """One simulator: its pseudo-terminal opened raw, its control socket and its log in a temporary folder."""

    def __init__(self, script, *args, attach=None):
        self.dir = tempfile.TemporaryDirectory(prefix="helm-sim-")
        self.control_path = os.path.join(self.dir.name, "ctl")
        self.log_path = os.path.join(self.dir.name, "log")
        self.link_path = os.path.join(self.dir.name, "tty")
        cmd = [PYTHON, os.path.join(HERE, script), "--control", self.control_path, "--log", self.log_path]
        if attach:
            cmd.append(attach)
        else:
            cmd += ["--pty-link", self.link_path]
        cmd += [str(a) for a in args]
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        if not line.startswith("PTY "):
            self.proc.kill()
            raise RuntimeError("simulator did not start: %r %r" % (line, self.proc.stderr.read()))
        self.pty_path = line.split(None, 1)[1].strip()
        self.fd = None

    def open(self, path=None):
        """Opens the line as the program would (raw, non-blocking)."""
        self.fd = os.open(path or self.pty_path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        tty.setraw(self.fd)
        return self

    def write(self, data):
        os.write(self.fd, bytes(data))

    def read(self, count=None, timeout=1.0):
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

    def stop(self):
        """SIGTERM; returns the exit status."""
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None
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

    def close(self):
        self.stop()
        self.dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
