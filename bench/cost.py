#!/usr/bin/env python3
"""cost.py - what the terminal program costs beside its yardsticks.

  cost.py first-frame QUADRELL HEADER
      runs QUADRELL once under an 80x25 xterm-256color pseudo-terminal and
      writes the bytes of its first frame as a C++ header for the floor.
  cost.py measure QUADRELL --floor FLOOR [--peer PEER] [--rounds N]
      one run, the programs interleaved round by round:
        start to first frame and peak memory, QUADRELL against FLOOR;
        system calls before the first frame (strace, where installed);
        CPU per screen change over a 60-key journey, QUADRELL against PEER
        (the program with ncurses drawing its frames), the two screens
        compared in tmux after every step;
        exit time after option 8, against a whiptail menu's.

Python 3 standard library only; Linux (/proc for CPU on the way and memory).
"""

import argparse
import atexit
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET_S = 0.15

# The journey: every kind of screen, refusals, the menu request, the editing
# keys as xterm-256color spells them in keypad mode. One item per key.
LEFT, RIGHT, HOME, END = b"\x1bOD", b"\x1bOC", b"\x1bOH", b"\x1bOF"
INSERT, DELETE = b"\x1b[2~", b"\x1b[3~"
CTRL_LEFT, CTRL_RIGHT = b"\x1b[1;5D", b"\x1b[1;5C"


def typed(text):
    return [b"\r" if c == "\n" else c.encode() for c in text]


JOURNEY = (typed("\n") + typed("9\nx\n") + typed("1\n12") +
           [LEFT, INSERT, b"3", HOME, DELETE, END, b"\x7f", b"0", CTRL_LEFT, CTRL_RIGHT] +
           typed("\nm\n") + typed("5\n100\ny\nm\n") + typed("7\n60\n2\n-3\n\nm\n") +
           typed("3\n-5\n\nm\n") + typed("abc\n\n"))
LEAVE = typed("8\n")


class Run:
    """One command under a fresh pseudo-terminal."""

    def __init__(self, argv, term="xterm-256color"):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {k: v for k, v in os.environ.items() if k not in ("COLUMNS", "LINES", "COLORTERM")}
        env.update(TERM=term, LANG="C.UTF-8")
        env.pop("LC_ALL", None)
        rd, wr = os.pipe2(os.O_CLOEXEC)
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.close(rd)
                os.close(self.master)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                os.close(slave)
                # Python ignores these two; a shell starts its programs without.
                signal.signal(signal.SIGPIPE, signal.SIG_DFL)
                signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
                os.write(wr, struct.pack("q", time.monotonic_ns()))
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(slave)
        os.close(wr)
        self.exec_ns = struct.unpack("q", os.read(rd, 8))[0]
        os.close(rd)
        self.output = bytearray()
        self.last_ns = None
        self.eof = False
        self.rusage = None

    def read_until_quiet(self, quiet=QUIET_S, limit=5.0):
        """Reads until nothing came for `quiet` s; returns the bytes read."""
        got = bytearray()
        end = time.monotonic() + limit
        while not self.eof and time.monotonic() < end:
            ready, _, _ = select.select([self.master], [], [], quiet)
            if not ready:
                break
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.eof = True
                break
            self.last_ns = time.monotonic_ns()
            got += chunk
        self.output += got
        return bytes(got)

    def send(self, data):
        os.write(self.master, data)

    def sched_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def peak_kb(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return None

    def wait_exit(self, limit=5.0):
        """Reads to the end; returns the monotonic ns when the process was reaped."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.rusage = usage
                done = time.monotonic_ns()
                self.close()
                return done
            ready, _, _ = select.select([self.master], [], [], 0.0002)
            if ready:
                try:
                    if not os.read(self.master, 65536):
                        self.eof = True
                except OSError:
                    self.eof = True
        os.kill(self.pid, signal.SIGKILL)
        os.wait4(self.pid, 0)
        self.close()
        return None

    def close(self):
        try:
            os.close(self.master)
        except OSError:
            pass


def first_frame(run):
    run.read_until_quiet()
    return (run.last_ns - run.exec_ns) / 1e6 if run.last_ns else float("nan")


# ---------------------------------------------------------------- the figures

def start_and_memory(argv, leave):
    run = Run(argv)
    frame_ms = first_frame(run)
    peak = run.peak_kb()
    run.send(leave)
    run.wait_exit()
    return frame_ms, peak, len(run.output)


def journey(argv):
    """CPU on the way through the journey per key (each of them changes the screen)."""
    run = Run(argv)
    first_frame(run)
    before = run.sched_ns()
    changes = 0
    for key in JOURNEY:
        run.send(key)
        if run.read_until_quiet(quiet=0.02):
            changes += 1
    after = run.sched_ns()
    screen = bytes(run.output)
    for key in LEAVE:
        run.send(key)
        run.read_until_quiet(quiet=0.02)
    run.wait_exit()
    total = run.rusage.ru_utime + run.rusage.ru_stime if run.rusage else float("nan")
    return (after - before) / 1e6 / len(JOURNEY), changes, total, screen


def exit_after_leave(argv, opening, leave):
    """ms from the last key sent to the process reaped."""
    run = Run(argv)
    first_frame(run)
    for key in opening:
        run.send(key)
        run.read_until_quiet(quiet=0.05)
    sent = time.monotonic_ns()
    run.send(leave)
    done = run.wait_exit()
    return (done - sent) / 1e6 if done else float("nan")


def exit_fast(argv):
    """ENTER and option 8 typed together, at once after the first frame."""
    run = Run(argv)
    first_frame(run)
    sent = time.monotonic_ns()
    run.send(b"\r8\r")
    done = run.wait_exit()
    return (done - sent) / 1e6 if done else float("nan")


def syscalls_before_first_frame(argv):
    """System calls up to the last write to the terminal before the first key."""
    with tempfile.TemporaryDirectory() as directory:
        log = os.path.join(directory, "trace")
        run = Run(["strace", "-f", "-qq", "-ttt", "-o", log, "--"] + argv)
        first_frame(run)
        key_time = time.time()
        run.send(b"\r")
        run.read_until_quiet()
        run.send(b"8\r")
        run.wait_exit()
        with open(log) as f:
            lines = f.read().splitlines()
    calls = []
    for line in lines:
        m = re.match(r"^\d+\s+(\d+\.\d+)\s+(\w+)\((\d*)", line)
        if not m or float(m.group(1)) > key_time:
            continue
        calls.append((m.group(2), m.group(3)))
    last_write = max((i for i, (name, fd) in enumerate(calls)
                      if name in ("write", "writev", "pwrite64") and fd == "1"), default=-1)
    counted = calls[:last_write + 1]
    names = {}
    for name, _ in counted:
        names[name] = names.get(name, 0) + 1
    top = sorted(names.items(), key=lambda item: -item[1])[:3]
    return len(counted), top


class Pane:
    """One program in a detached tmux pane of its own, 80x25, read as a screen."""

    def __init__(self, socket, name, argv):
        self.tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
        self.name = name
        # The pane's own entry: tmux repeats no line-drawing glyph by REP, which
        # xterm-256color offers. (The peer draws for xterm-256color whatever.)
        command = ["env", "TERM=tmux-256color", "LANG=C.UTF-8"] + argv
        # No status line, so that the pane has all 25 rows.
        subprocess.run(self.tmux + ["new-session", "-d", "-s", name, "-x", "80", "-y", "25",
                                    " ".join(command), ";", "set-option", "-g", "status", "off"],
                       check=True)
        subprocess.run(self.tmux + ["set-option", "-t", name, "remain-on-exit", "on"], check=True)

    def picture(self):
        shown = subprocess.run(self.tmux + ["capture-pane", "-p", "-e", "-N", "-t", self.name],
                               capture_output=True, text=True).stdout
        cursor = subprocess.run(self.tmux + ["display-message", "-p", "-t", self.name,
                                             "#{cursor_x},#{cursor_y},#{cursor_flag}"],
                                capture_output=True, text=True).stdout
        return cells_of(shown), cursor

    def settled(self):
        last = self.picture()
        while True:
            time.sleep(0.04)
            now = self.picture()
            if now == last:
                return now
            last = now

    def type(self, key):
        subprocess.run(self.tmux + ["send-keys", "-t", self.name, "-H"] +
                       [f"{b:02x}" for b in key], check=True)


def cells_of(shown):
    """The pane's rows as cells (glyph, foreground, background, attributes),
    whichever spelling of the colours the program sent. A blank's foreground
    is not seen and is left out, and so are a row's trailing blanks: tmux
    shows a cell cleared by an erase and one written with a blank differently."""
    rows = []
    # tmux carries the attributes over from one row to the next.
    state = {"fg": None, "bg": None, "attrs": frozenset()}
    for line in shown.splitlines():
        row = []
        for m in re.finditer(r"\x1b\[([0-9;:]*)m|(.)", line):
            if m.group(2) is not None:
                glyph = m.group(2)
                row.append((glyph, state["fg"] if glyph != " " else None, state["bg"],
                            state["attrs"]))
                continue
            params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))]
            i = 0
            while i < len(params):
                n = params[i]
                if n == 0:
                    state = {"fg": None, "bg": None, "attrs": frozenset()}
                elif n in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    state["fg" if n == 38 else "bg"] = params[i + 2]
                    i += 2
                elif n in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                    state["fg" if n == 38 else "bg"] = tuple(params[i + 2:i + 5])
                    i += 4
                elif 30 <= n <= 37 or 90 <= n <= 97:
                    state["fg"] = n - 30 if n < 90 else n - 82
                elif 40 <= n <= 47 or 100 <= n <= 107:
                    state["bg"] = n - 40 if n < 100 else n - 92
                elif n == 39:
                    state["fg"] = None
                elif n == 49:
                    state["bg"] = None
                elif 20 <= n <= 29:
                    state["attrs"] = state["attrs"] - {n - 20, 1 if n == 22 else n - 20}
                else:
                    state["attrs"] = state["attrs"] | {n}
                i += 1
        while row and row[-1][0] == " ":
            row.pop()
        rows.append(row)
    return rows


def screens_compared(quadrell, peer):
    """Steps of the journey at which the two screens differ, and the first."""
    if not shutil.which("tmux"):
        return None
    socket = f"cost-{os.getpid()}"
    try:
        ours, theirs = Pane(socket, "ours", [quadrell]), Pane(socket, "theirs", [peer])
        differ = []
        pictures = (ours.settled(), theirs.settled())
        if pictures[0] != pictures[1]:
            differ.append(0)
        for step, key in enumerate(JOURNEY, 1):
            ours.type(key)
            theirs.type(key)
            if ours.settled() != theirs.settled():
                differ.append(step)
        return differ
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)


WHIPTAIL = ["whiptail", "--menu", "Choose", "16", "50", "8", "1", "One", "2", "Two", "3",
            "Three", "4", "Four", "5", "Five", "6", "Six", "7", "Seven", "8", "Eight"]


STARTS_PER_ROUND = 4
# What ends each program at its first frame: the floor takes any key, the
# program goes from the title to the menu and takes option 8.
LEAVE_AFTER_START = {"quadrell": b"\r8\r", "floor": b"\r"}


def fresh_copy(program, folder):
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, copy)
    return copy


def measure(a):
    rounds = a.rounds
    programs = {"quadrell": [a.quadrell], "floor": [a.floor]}
    starts = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    cpu = {"quadrell": [], "ncurses": []}
    changes = {}
    totals = {"quadrell": [], "ncurses": []}
    screens = {}
    exits = {"quadrell": [], "quadrell, 8 typed at once": [], "whiptail": []}
    whiptail = shutil.which("whiptail")
    # The kernel maps a program's pages around each one touched only where
    # they are in memory and not marked for reading ahead: how much a run
    # maps depends on how its file was last read. Each program runs from a
    # fresh copy, wholly in memory as just installed, and all alike.
    copies = tempfile.mkdtemp(prefix="cost-")
    atexit.register(shutil.rmtree, copies, True)
    a.quadrell = programs["quadrell"][0] = fresh_copy(a.quadrell, copies)
    programs["floor"][0] = fresh_copy(a.floor, copies)
    if a.peer:
        a.peer = fresh_copy(a.peer, copies)
    for _ in range(rounds):
        # A start is short beside the machine's noise: several in each round,
        # the two programs in turn.
        for _ in range(STARTS_PER_ROUND):
            for name, argv in programs.items():
                frame_ms, peak, _ = start_and_memory(argv, LEAVE_AFTER_START[name])
                starts[name].append(frame_ms)
                peaks[name].append(peak)
        journeys = [("quadrell", [a.quadrell])]
        if a.peer:
            journeys.append(("ncurses", [a.peer]))
        for name, argv in journeys:
            per_change, count, total, screen = journey(argv)
            cpu[name].append(per_change)
            changes[name] = count
            totals[name].append(total)
            screens[name] = screen
        exits["quadrell"].append(exit_after_leave([a.quadrell], [b"\r"], b"8\r"))
        exits["quadrell, 8 typed at once"].append(exit_fast([a.quadrell]))
        if whiptail:
            exits["whiptail"].append(exit_after_leave(WHIPTAIL, [], b"\r"))

    med = statistics.median
    print(f"cost, {rounds} rounds, the programs interleaved in each (median; "
          f"{STARTS_PER_ROUND} starts of each program a round)")
    q, f = med(starts["quadrell"]), med(starts["floor"])
    print(f"  start to first frame   quadrell {q:7.2f} ms   floor {f:7.2f} ms   "
          f"ratio {q / f:5.2f}   goal <= 1.10")
    q, f = med(peaks["quadrell"]), med(peaks["floor"])
    print(f"  peak memory (VmHWM)    quadrell {q:7.0f} kB   floor {f:7.0f} kB   "
          f"ratio {q / f:5.2f}   goal <= 1.50")
    if shutil.which("strace"):
        for name, argv in programs.items():
            count, top = syscalls_before_first_frame(argv)
            most = ", ".join(f"{n} {c}" for n, c in top)
            print(f"  system calls before the first frame, {name:<8} {count:4d}   ({most})")
    else:
        print("  system calls before the first frame: strace not installed (scripts/need bench)")
    if a.peer:
        q, n = med(cpu["quadrell"]), med(cpu["ncurses"])
        print(f"  CPU per screen change  quadrell {q:7.3f} ms   ncurses {n:7.3f} ms   "
              f"ratio {q / n:5.2f}   goal <= 1.00")
        print(f"    on-CPU time over {len(JOURNEY)} keys, start and exit left out; keys "
              f"answered with bytes: quadrell {changes['quadrell']}, ncurses {changes['ncurses']}")
        print(f"  CPU of the whole run   quadrell {med(totals['quadrell']) * 1e3:7.2f} ms   "
              f"ncurses {med(totals['ncurses']) * 1e3:7.2f} ms   (rusage at exit)")
        print(f"  bytes of the journey   quadrell {len(screens['quadrell']):7d}      "
              f"ncurses {len(screens['ncurses']):7d}      (first frame included)")
        differ = screens_compared(a.quadrell, a.peer)
        if differ is None:
            print("  screens compared: tmux not installed (scripts/need bench)")
        elif differ:
            print(f"  screens compared in tmux after each of {len(JOURNEY)} steps: "
                  f"{len(differ)} differ (steps {differ[:10]})")
        else:
            print(f"  screens compared in tmux after each of {len(JOURNEY)} steps: all equal")
    else:
        print("  CPU per screen change: no ncurses peer built (libncurses-dev)")
    for name, times in exits.items():
        if times:
            print(f"  exit after option 8    {name:<26} {med(times):7.2f} ms")
    if exits["whiptail"]:
        w = med(exits["whiptail"])
        for name in ("quadrell", "quadrell, 8 typed at once"):
            print(f"  exit ratio to whiptail {name:<26} {med(exits[name]) / w:7.2f}   goal <= 1.50")
    else:
        print("  exit: whiptail not installed (scripts/need bench) - no comparison")


def write_first_frame(quadrell, header):
    run = Run([quadrell])
    run.read_until_quiet(quiet=0.3)
    frame = bytes(run.output)
    run.send(b"\r")
    run.read_until_quiet()
    run.send(b"8\r")
    run.wait_exit()
    if not frame:
        sys.exit(f"cost.py: {quadrell} wrote no first frame")
    body = ",".join(str(b) for b in frame)
    with open(header, "w") as f:
        f.write("// Made by bench/cost.py from the program's first frame.\n#pragma once\n")
        f.write(f"constexpr unsigned char kFirstFrame[{len(frame)}] = {{{body}}};\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    sub = ap.add_subparsers(dest="what", required=True)
    take = sub.add_parser("first-frame")
    take.add_argument("quadrell")
    take.add_argument("header")
    run = sub.add_parser("measure")
    run.add_argument("quadrell")
    run.add_argument("--floor", required=True)
    run.add_argument("--peer")
    run.add_argument("--rounds", type=int, default=int(os.environ.get("COST_ROUNDS", "15")))
    a = ap.parse_args()
    if a.what == "first-frame":
        write_first_frame(a.quadrell, a.header)
    else:
        measure(a)


if __name__ == "__main__":
    main()
