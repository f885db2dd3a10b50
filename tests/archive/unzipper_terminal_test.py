#!/usr/bin/env python3
"""unzipper on a terminal, driven through a pseudo-terminal as a person would use it: the
password prompt without echo, asked again after a wrong password and remembered for the next
entries; the overwrite question after a cleared progress line, answered All; Ctrl-C in the
middle of a file and at a question; SIGTERM and SIGHUP in the middle of a file.

usage: unzipper_terminal_test.py UNZIPPER"""
import os
import pty
import re
import select
import signal
import subprocess
import sys
import tempfile
import zipfile

UNZIPPER = os.path.abspath(sys.argv[1])
WAIT = 60  # seconds without any output before a run counts as hung


class Terminal:
    """unzipper with the pseudo-terminal as its terminal, in `cwd`."""

    def __init__(self, args, cwd):
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(cwd)
            os.execv(UNZIPPER, [UNZIPPER] + args)
        self.pid, self.fd, self.seen, self.pos = pid, fd, "", 0

    def _read(self):
        ready, _, _ = select.select([self.fd], [], [], WAIT)
        if not ready:
            raise AssertionError(f"no output for {WAIT} s; the terminal shows {self.seen!r}")
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # the program ended and closed the terminal
            data = b""
        self.seen += data.decode("utf-8", "replace")
        return bool(data)

    def expect(self, pattern):
        """Waits for `pattern` after what was expected before; returns what came in between."""
        rx = re.compile(pattern)
        while not (m := rx.search(self.seen, self.pos)):
            if not self._read():
                raise AssertionError(f"ended before {pattern!r}; the terminal shows {self.seen!r}")
        between, self.pos = self.seen[self.pos:m.start()], m.end()
        return between

    def send(self, text):
        os.write(self.fd, text.encode())

    def finish(self):
        """Reads to the end; the exit status."""
        while self._read():
            pass
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def passwords(work):
    for name, text in [("s1.txt", "one 1"), ("s2.txt", "one 2"), ("s3.txt", "two 3")]:
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
    subprocess.run(["zip", "-q", "-P", "one", "p.zip", "s1.txt", "s2.txt"], cwd=work, check=True)
    subprocess.run(["zip", "-q", "-P", "two", "p.zip", "s3.txt"], cwd=work, check=True)
    t = Terminal(["-d", "out", "p.zip"], work)
    t.expect(r"password for s1\.txt: ")
    t.send("nope\n")
    shown = t.expect(r"wrong password; password for s1\.txt: ")
    check("nope" not in shown, f"the password was echoed: {shown!r}")
    t.send("one\n")
    shown = t.expect(r"password for s3\.txt: ")
    check("for s2.txt" not in shown and "wrong" not in shown,
          f"s2.txt was asked for, or s3.txt's first ask called wrong: {shown!r}")
    t.send("two\n")
    t.expect(r"extracted 3 files")
    check(t.finish() == 0, "passwords: exit status")
    for name, text in [("s1.txt", b"one 1"), ("s2.txt", b"one 2"), ("s3.txt", b"two 3")]:
        check(read(os.path.join(work, "out", name)) == text, f"passwords: {name}")


def overwrite_all(work):
    with zipfile.ZipFile(os.path.join(work, "o.zip"), "w") as z:
        z.writestr("big.bin", os.urandom(1 << 20))  # stored: a progress line while it is written
        z.writestr("x.txt", "new x")
        z.writestr("y.txt", "new y")
    os.makedirs(os.path.join(work, "out"))
    for name in ["x.txt", "y.txt"]:
        with open(os.path.join(work, "out", name), "w") as f:
            f.write("old")
    t = Terminal(["-d", "out", "o.zip"], work)
    shown = t.expect(r"replace out/x\.txt\? \[y\]es, \[n\]o, \[A\]ll, \[N\]one, \[r\]ename: ")
    check(re.search(r"%[^\r]*\r *\r$", shown) is not None,
          f"the progress line was not cleared before the question: {shown!r}")
    t.send("A\n")
    t.expect(r"extracted 3 files")
    check("replace out/y.txt" not in t.seen, "All: asked again")
    check(t.finish() == 0, "overwrite: exit status")
    for name in ["x", "y"]:
        check(read(os.path.join(work, "out", name + ".txt")) == b"new " + name.encode(),
              f"All: {name}.txt not replaced")


def interrupted(work):
    with zipfile.ZipFile(os.path.join(work, "i.zip"), "w", zipfile.ZIP_DEFLATED,
                         compresslevel=1) as z:
        with z.open("zeros.bin", "w") as f:
            block = bytes(1 << 20)
            for _ in range(256):
                f.write(block)
    t = Terminal(["-d", "out", "i.zip"], work)
    t.expect(r"%")
    t.send("\x03")
    t.expect(r"interrupted")
    check(t.finish() == 130, "Ctrl-C while writing: exit status")
    left = os.listdir(os.path.join(work, "out"))
    check(left == [], f"Ctrl-C while writing left {left}")

    # Stopped by kill, timeout or a closed terminal while replacing a file: the file stays as
    # it was, and nothing of the entry is left beside it.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        out = os.path.join(work, f"out-{sig.name}")
        os.makedirs(out)
        with open(os.path.join(out, "zeros.bin"), "w") as f:
            f.write("mine")
        t = Terminal(["-o", "-d", out, "i.zip"], work)
        t.expect(r"%")
        os.kill(t.pid, sig)
        check(t.finish() == 128 + sig, f"{sig.name} while writing: exit status")
        left = os.listdir(out)
        check(left == ["zeros.bin"] and read(os.path.join(out, "zeros.bin")) == b"mine",
              f"{sig.name} while writing left {left}")

    subprocess.run(["zip", "-q", "-P", "pw", "l.zip", "i.zip"], cwd=work, check=True)
    t = Terminal(["-d", "out2", "l.zip"], work)
    t.expect(r"password for i\.zip: ")
    t.send("\x03")
    check(t.finish() == 130, "Ctrl-C at the password prompt: exit status")


for test in [passwords, overwrite_all, interrupted]:
    with tempfile.TemporaryDirectory() as work:
        try:
            test(work)
        except AssertionError as e:
            check(False, f"{test.__name__}: {e}")
print(f"unzipper_terminal: {len(failures)} failed")
sys.exit(1 if failures else 0)
