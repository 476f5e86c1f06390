#!/usr/bin/env python3
"""link_order.py - the order the terminal program's code and data are laid out in.

  link_order.py QUADRELL ORDER-FILE

The kernel maps a program's pages from its file 64 kB at a time around each
one touched, so what a run costs in memory is nearly every 64 kB of the file
that holds anything it touches. Laid out in the order written here (lld's
--symbol-ordering-file, CMakeLists.txt), what the start touches stands
together at the front and the rest of a run right after it.

Runs QUADRELL (a static build) twice under an 80x25 xterm-256color
pseudo-terminal:
  1. under gdb, natively, with a breakpoint at every function, each taken
     away once hit: the functions the start runs up to its first wait for
     a key, in the order first run, then those of cost.py's journey and
     option 8;
  2. under valgrind's lackey, from exec to the first frame: the data whose
     bytes are touched, in the order first touched. (valgrind gives the
     program no vDSO, and a processor of its own, so the code is taken
     from the native run.)
Writes ORDER-FILE, one symbol a line. Symbols that a later build no longer
has are passed over by the linker; new ones land after the listed ones, so
a stale order costs only memory. Needs gdb and valgrind; takes a minute.
"""

import bisect
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cost  # noqa: E402 (the pseudo-terminal runs and the journey)

# Under gdb and valgrind the program starts slowly.
QUIET_S = 3.0
KEY_QUIET_S = 0.3

HEADER = """\
# The terminal program's layout: the code its start runs and the data it
# touches, in the order first touched, then the code the rest of a run
# reaches. Written by bench/link_order.py; run it again after changes that
# move much: a stale order costs memory at start, nothing else.
"""

# Run inside gdb: every function a breakpoint that takes itself away once
# hit; the device's first wait, for a key, comes after the first frame.
GDB_SCRIPT = r"""
import gdb
names = [line.split() for line in open(ORDER_IN)]
hit = []
start = [None]
class Once(gdb.Breakpoint):
    def stop(self):
        hit.append(self.name_)
        self.enabled = False
        if self.address_ == FIRST_WAIT and start[0] is None:
            start[0] = len(hit)
        return False
for address, name in names:
    b = Once("*" + address, internal=True)
    b.name_, b.address_ = name, int(address, 16)
# gdb would tell the program the size in these.
gdb.execute("unset environment LINES")
gdb.execute("unset environment COLUMNS")
gdb.execute("run")
with open(ORDER_OUT, "w") as out:
    out.write("%d\n" % (start[0] or len(hit)))
    out.write("".join(name + "\n" for name in hit))
"""


def await_first_frame(run):
    """Until the program has written something and then nothing for a while."""
    for _ in range(40):
        if run.read_until_quiet(quiet=QUIET_S, limit=120) and not run.eof:
            return
    sys.exit("link_order.py: no first frame")


def symbols(binary):
    """(address, end, type, name) of every symbol, sorted by address; one
    without a size reaches the next."""
    listed = subprocess.run(["nm", "-S", "-n", "--defined-only", binary], capture_output=True,
                            text=True, check=True).stdout
    found = []
    for line in listed.splitlines():
        fields = line.split()
        if len(fields) == 4:
            address, size, kind, name = int(fields[0], 16), int(fields[1], 16), *fields[2:]
        elif len(fields) == 3:
            address, size, kind, name = int(fields[0], 16), None, *fields[1:]
        else:
            continue
        if kind.lower() in "tdrbw":
            found.append([address, size, kind, name])
    for here, after in zip(found, found[1:] + [None]):
        if here[1] is None:
            here[1] = (after[0] - here[0]) if after else 1
        here[1] = here[0] + max(here[1], 1)
    return found


def functions_run(binary, table):
    """Functions run natively: those of the start, then those of the journey."""
    with tempfile.TemporaryDirectory() as directory:
        order_in = os.path.join(directory, "functions")
        order_out = os.path.join(directory, "run")
        script = os.path.join(directory, "script.py")
        seen = set()
        with open(order_in, "w") as f:
            for address, _, kind, name in table:
                if kind.lower() in "tw" and address not in seen:
                    seen.add(address)
                    f.write(f"{address:#x} {name}\n")
        wait = next(address for address, _, _, name in table if "TerminalDevice4Wait" in name)
        with open(script, "w") as f:
            f.write(f"ORDER_IN = {order_in!r}\nORDER_OUT = {order_out!r}\nFIRST_WAIT = {wait}\n" +
                    GDB_SCRIPT)
        run = cost.Run(["gdb", "-batch", "-nx", "-x", script, binary])
        await_first_frame(run)
        for key in cost.JOURNEY + cost.LEAVE:
            run.send(key)
            run.read_until_quiet(quiet=KEY_QUIET_S, limit=60)
        if run.wait_exit(limit=60) is None or not os.path.exists(order_out):
            sys.exit("link_order.py: the journey did not end under gdb")
        with open(order_out) as f:
            start = int(f.readline())
            names = [line.strip() for line in f]
    return names[:start], names[start:]


def data_touched_at_start(binary, table):
    """Data touched from exec to the first frame, in the order first touched."""
    data = [row for row in table if row[2].lower() in "drb"]
    starts = [row[0] for row in data]
    with tempfile.TemporaryDirectory() as directory:
        log = os.path.join(directory, "lackey")
        run = cost.Run(["valgrind", "--tool=lackey", "--trace-mem=yes", f"--log-file={log}",
                        binary])
        await_first_frame(run)
        os.kill(run.pid, signal.SIGKILL)
        os.waitpid(run.pid, 0)
        run.close()
        order = {}
        with open(log) as trace:
            for line in trace:
                if line[:2] not in (" L", " S", " M"):
                    continue
                address = int(line[3:].split(",", 1)[0], 16)
                index = bisect.bisect_right(starts, address) - 1
                if index >= 0 and address < data[index][1]:
                    order.setdefault(data[index][3], None)
    return list(order)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, order_file = sys.argv[1], sys.argv[2]
    table = symbols(binary)
    start, journey = functions_run(binary, table)
    data = data_touched_at_start(binary, table)
    listed = set(start)
    later = [name for name in dict.fromkeys(journey) if name not in listed]
    with open(order_file, "w") as f:
        f.write(HEADER)
        f.write("".join(name + "\n" for name in dict.fromkeys(start + data + later)))
    print(f"link_order.py: the start runs {len(start)} functions and touches {len(data)} "
          f"data; the journey runs {len(later)} more functions")


if __name__ == "__main__":
    main()
