#!/usr/bin/env python3
"""pty_probe.py - run a command under a fresh pseudo-terminal and time what it writes.

Python 3 standard library only.  Linux (reads /proc for CPU and memory figures).

What one probe run does, in order:
  1. opens a pty pair, sizes it ROWSxCOLS with TIOCSWINSZ (default 80x25),
     forks; the child makes the pty its controlling terminal and execs CMD.
     The child stamps CLOCK_MONOTONIC just before execve(); every time below
     is measured from that stamp ("exec").
  2. startup phase: reads everything CMD writes, stamping each read() chunk.
     Optional --send-at MS:BYTES inputs are written at MS ms after exec.
     The phase ends when no byte has arrived for --quiet-ms.  "first frame"
     = stamp of the last chunk before that quiet gap.
  3. idle phase (--idle S): sits S seconds without input and reads CPU
     (utime+stime from /proc/PID/stat, and the ns counter from
     /proc/PID/schedstat), context switches and any bytes written.
  4. key phase (--keys N): N times: write ONE byte (cycled from --key-bytes)
     to the pty master and time until the first output byte comes back
     (key-to-echo); then wait until output is quiet for --key-quiet-ms
     before the next key.
  5. final phase (--final BYTES): writes BYTES (e.g. ESC to leave a dialog,
     ^D to end cat), reads until the child closes the pty / exits
     (killed after --exit-timeout).  Peak RSS comes from wait4() (ru_maxrss)
     and, just before --final, from VmHWM in /proc/PID/status.

--runs R repeats the whole run R times and prints median (min-max) of each
figure across runs; key-to-echo figures are also pooled over all keys.

Byte strings on the command line use Python escapes: 'x\\x7f', '\\x1b', '\\r'.

Examples:
  # floor: raw echo through a pty (raw mode ignores ^C: end it with SIGHUP)
  python3 pty_probe.py --runs 5 --keys 200 --startup-limit 0.5 --stop hup \\
          -- sh -c 'stty raw -echo; exec cat'
  # dialog menu, first frame, then Enter
  python3 pty_probe.py --runs 10 --final '\\r' --frame-out menu.bin \\
          -- dialog --menu Choose 16 50 8 1 One 2 Two 3 Three 4 Four ...
  # dialog input box: key-to-echo over 200 keys ('x' and DEL in turn)
  python3 pty_probe.py --runs 5 --keys 200 --key-bytes 'x\\x7f' --final '\\r' \\
          -- dialog --inputbox 'Enter a value' 8 40
  # idle CPU over 10 s
  python3 pty_probe.py --idle 10 --final '\\r' -- dialog --inputbox 'Enter a value' 8 40
"""

import argparse
import codecs
import errno
import fcntl
import gc
import json
import os
import select
import signal
import statistics
import struct
import sys
import termios
import time

NS = 1_000_000_000
CLK_TCK = os.sysconf("SC_CLK_TCK")


def now():
    return time.monotonic_ns()


def unescape(s):
    return codecs.escape_decode(s.encode("utf-8"))[0]


# ---------------------------------------------------------------- /proc readers

def proc_cpu(pid):
    """utime, stime in clock ticks; schedstat on-cpu ns; ctx switches."""
    out = {}
    try:
        with open(f"/proc/{pid}/stat") as f:
            rest = f.read().rsplit(")", 1)[1].split()
        # rest[0] is field 3 (state); utime is field 14, stime 15
        out["utime_ticks"] = int(rest[11])
        out["stime_ticks"] = int(rest[12])
    except (OSError, IndexError, ValueError):
        return None
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            out["sched_ns"] = int(f.read().split()[0])
    except (OSError, IndexError, ValueError):
        out["sched_ns"] = None
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                k, _, v = line.partition(":")
                if k == "voluntary_ctxt_switches":
                    out["vcsw"] = int(v)
                elif k == "nonvoluntary_ctxt_switches":
                    out["nvcsw"] = int(v)
                elif k in ("VmHWM", "VmRSS"):
                    out[k] = int(v.split()[0])  # kB
    except OSError:
        pass
    return out


# ---------------------------------------------------------------- one run

class Probe:
    def __init__(self, argv, a):
        self.argv = argv
        self.a = a
        self.chunks = []      # (t_ns_rel_exec, phase, bytes)
        self.inputs = []      # (t_ns_rel_exec, phase, bytes)
        self.eof = False
        self.status = None
        self.rusage = None
        self.qbuf = b""

    # -- spawn
    def spawn(self):
        a = self.a
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", a.rows, a.cols, 0, 0))
        rd, wr = os.pipe2(os.O_CLOEXEC)
        env = dict(os.environ)
        for k in ("COLUMNS", "LINES"):
            env.pop(k, None)
        env["TERM"] = a.term
        if a.lang:
            env["LANG"] = a.lang
            env.pop("LC_ALL", None)
        for kv in a.env:
            k, _, v = kv.partition("=")
            env[k] = v
        pid = os.fork()
        if pid == 0:
            try:
                os.close(rd)
                os.close(master)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                if slave > 2:
                    os.close(slave)
                # Python ignores these two; a shell starts its programs without.
                signal.signal(signal.SIGPIPE, signal.SIG_DFL)
                signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
                os.write(wr, struct.pack("q", now()))
                os.execvpe(self.argv[0], self.argv, env)
            except BaseException as e:  # exec failed
                try:
                    os.write(wr, b"E" + str(e).encode()[:200])
                finally:
                    os._exit(127)
        os.close(slave)
        os.close(wr)
        buf = b""
        while True:
            b = os.read(rd, 512)
            if not b:
                break
            buf += b
        os.close(rd)
        self.t0 = struct.unpack("q", buf[:8])[0]
        if len(buf) > 8:
            raise SystemExit("exec failed: " + buf[9:].decode(errors="replace"))
        self.pid = pid
        self.master = master
        os.set_blocking(master, False)
        self.poll = select.poll()
        self.poll.register(master, select.POLLIN)

    # -- io helpers
    def rel(self):
        return now() - self.t0

    def send(self, data, phase):
        t = self.rel()
        os.write(self.master, data)
        self.inputs.append((t, phase, data))
        return t

    def read_once(self, timeout_ms, phase):
        """poll up to timeout_ms; returns (t_rel_ns, bytes) or None on timeout.
        Sets self.eof when the slave side is gone."""
        if self.eof:
            return None
        ev = self.poll.poll(timeout_ms)
        t = self.rel()
        if not ev:
            return None
        try:
            data = os.read(self.master, 65536)
        except BlockingIOError:
            return (t, b"")
        except OSError as e:
            if e.errno == errno.EIO:
                self.eof = True
                return None
            raise
        if not data:
            self.eof = True
            return None
        self.chunks.append((t, phase, data))
        if self.a.answer_queries:
            self.answer(data, phase)
        return (t, data)

    def answer(self, data, phase):
        # minimal replies for programs that query the terminal
        self.qbuf = (self.qbuf + data)[-16:]
        if b"\x1b[6n" in self.qbuf:
            self.send(b"\x1b[1;1R", phase + "-reply")
            self.qbuf = b""
        elif b"\x1b[c" in self.qbuf or b"\x1b[0c" in self.qbuf:
            self.send(b"\x1b[?1;2c", phase + "-reply")
            self.qbuf = b""

    def drain_until_quiet(self, quiet_ms, phase, limit_ms, sends=None):
        """read until nothing for quiet_ms (or eof, or limit). Returns stamp of
        last chunk (or None)."""
        last = None
        sends = sorted(sends or [], key=lambda s: s[0])
        deadline = self.rel() + limit_ms * 1_000_000
        while True:
            t = self.rel()
            if t > deadline:
                break
            # next scheduled send
            wait = quiet_ms
            if sends:
                dt = (sends[0][0] * 1_000_000 - t) / 1_000_000
                if dt <= 0:
                    self.send(sends.pop(0)[1], phase)
                    continue
                wait = min(wait, max(0, int(dt)) + 1)
            r = self.read_once(int(wait), phase)
            if self.eof:
                break
            if r is None:
                if sends:
                    continue
                # quiet: only counts after the first byte of this phase
                if last is not None or phase != "startup":
                    break
                continue
            if r[1]:
                last = r[0]
        return last

    def chunks_in(self, phase):
        return any(c[1] == phase for c in self.chunks)

    def phase_bytes(self, phase):
        return sum(len(c[2]) for c in self.chunks if c[1] == phase)

    def phase_data(self, phase):
        return b"".join(c[2] for c in self.chunks if c[1] == phase)

    # -- the run
    def run(self):
        a = self.a
        res = {}
        gc.disable()
        self.spawn()
        try:
            sends = [(ms, unescape(s)) for ms, s in a.send_at]
            last = self.drain_until_quiet(a.quiet_ms, "startup",
                                          a.startup_limit * 1000, sends)
            st = [c for c in self.chunks if c[1] == "startup"]
            res["first_byte_ms"] = st[0][0] / 1e6 if st else None
            res["first_frame_ms"] = last / 1e6 if last is not None else None
            res["startup_bytes"] = self.phase_bytes("startup")
            res["startup_chunks"] = len(st)

            if a.idle and not self.eof:
                c0 = proc_cpu(self.pid)
                t0 = self.rel()
                end = t0 + int(a.idle * NS)
                while not self.eof:
                    left = (end - self.rel()) // 1_000_000
                    if left <= 0:
                        break
                    self.read_once(int(left), "idle")
                c1 = proc_cpu(self.pid)
                t1 = self.rel()
                if c0 and c1:
                    res["idle_s"] = (t1 - t0) / NS
                    res["idle_cpu_ticks"] = (c1["utime_ticks"] + c1["stime_ticks"]
                                             - c0["utime_ticks"] - c0["stime_ticks"])
                    res["idle_cpu_s_stat"] = res["idle_cpu_ticks"] / CLK_TCK
                    if c0.get("sched_ns") is not None and c1.get("sched_ns") is not None:
                        res["idle_cpu_s_sched"] = (c1["sched_ns"] - c0["sched_ns"]) / NS
                    res["idle_ctx_switches"] = (c1.get("vcsw", 0) + c1.get("nvcsw", 0)
                                                - c0.get("vcsw", 0) - c0.get("nvcsw", 0))
                res["idle_bytes"] = self.phase_bytes("idle")

            lat = []
            lat_by_key = {}
            per_key_bytes = []
            missed = 0
            keys = unescape(a.key_bytes) if a.keys else b""
            for i in range(a.keys):
                if self.eof:
                    break
                k = keys[i % len(keys):i % len(keys) + 1]
                phase = "keys"
                n_before = len(self.chunks)
                ts = self.send(k, phase)
                r = None
                deadline = ts + a.key_timeout_ms * 1_000_000
                while not self.eof:
                    left = (deadline - self.rel()) // 1_000_000
                    if left < 0:
                        break
                    r = self.read_once(int(left), phase)
                    if r is not None and r[1]:
                        break
                    r = None
                if r is None:
                    missed += 1
                else:
                    lat.append((r[0] - ts) / 1000.0)  # us
                    lat_by_key.setdefault(k.hex(), []).append((r[0] - ts) / 1000.0)
                    self.drain_until_quiet(a.key_quiet_ms, phase, a.key_timeout_ms)
                per_key_bytes.append(sum(len(c[2]) for c in self.chunks[n_before:]))
            if a.keys:
                res["keys_sent"] = a.keys
                res["keys_missed"] = missed
                res["key_lat_us"] = lat
                res["key_lat_us_by_key"] = lat_by_key
                res["key_bytes"] = self.phase_bytes("keys")
                res["bytes_per_key_median"] = (statistics.median(per_key_bytes)
                                               if per_key_bytes else None)

            st = proc_cpu(self.pid)
            if st:
                res["VmHWM_kB_before_exit"] = st.get("VmHWM")
                res["cpu_s_before_exit"] = (st["utime_ticks"] + st["stime_ticks"]) / CLK_TCK
            if a.final is not None and not self.eof:
                self.send(unescape(a.final), "final")
            if a.stop:
                try:
                    os.kill(self.pid, getattr(signal, "SIG" + a.stop.upper()))
                except ProcessLookupError:
                    pass
            self.finish(res)
        finally:
            gc.enable()
        return res

    def finish(self, res):
        a = self.a
        t_end = self.rel() + int(a.exit_timeout * NS)
        killed = False
        while True:
            if not self.eof:
                left = max(0, (t_end - self.rel()) // 1_000_000)
                self.read_once(min(int(left), 50), "final")
            else:
                time.sleep(0.0005)
            p, status, ru = os.wait4(self.pid, os.WNOHANG)
            if p == self.pid:
                self.status, self.rusage = status, ru
                t_exit = self.rel()
                # collect whatever is still buffered
                while not self.eof and self.read_once(20, "final"):
                    pass
                break
            if self.rel() > t_end:
                if not killed:
                    os.kill(self.pid, signal.SIGKILL)
                    killed = True
                    t_end = self.rel() + NS
                else:
                    break
        try:
            os.close(self.master)
        except OSError:
            pass
        res["final_bytes"] = self.phase_bytes("final")
        res["total_bytes"] = sum(len(c[2]) for c in self.chunks)
        res["killed"] = killed
        if self.status is not None:
            res["exit_ms"] = t_exit / 1e6
            res["exit_status"] = (os.waitstatus_to_exitcode(self.status))
            # NB: the child was forked from this Python process, so the kernel
            # folds the pre-exec (Python) image into ru_maxrss: use VmHWM.
            res["wait4_maxrss_kB_incl_fork_image"] = self.rusage.ru_maxrss
            res["cpu_s_total_wait4"] = self.rusage.ru_utime + self.rusage.ru_stime


# ---------------------------------------------------------------- reporting

def pct(vals, p):
    if not vals:
        return None
    s = sorted(vals)
    k = (len(s) - 1) * p / 100.0
    lo = int(k)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def summarize(runs):
    out = {"runs": len(runs)}
    keys = []
    for r in runs:
        for k in r:
            if k not in keys:
                keys.append(k)
    for k in keys:
        if k in ("key_lat_us", "key_lat_us_by_key"):
            continue
        vals = [r[k] for r in runs if isinstance(r.get(k), (int, float))
                and not isinstance(r.get(k), bool)]
        if vals:
            out[k] = {"median": statistics.median(vals), "min": min(vals), "max": max(vals)}
        else:
            out[k] = [r.get(k) for r in runs]
    lat_runs = [r["key_lat_us"] for r in runs if r.get("key_lat_us")]
    if lat_runs:
        med = [statistics.median(x) for x in lat_runs]
        p99 = [pct(x, 99) for x in lat_runs]
        pooled = [v for x in lat_runs for v in x]
        out["key_lat_us_median_of_runs"] = {"median": statistics.median(med),
                                            "min": min(med), "max": max(med)}
        out["key_lat_us_p99_of_runs"] = {"median": statistics.median(p99),
                                         "min": min(p99), "max": max(p99)}
        by = {}
        for r in runs:
            for kk, v in r.get("key_lat_us_by_key", {}).items():
                by.setdefault(kk, []).extend(v)
        if len(by) > 1:
            for kk, v in sorted(by.items()):
                out[f"key_lat_us_pooled_key_0x{kk}"] = {
                    "n": len(v), "median": statistics.median(v), "p99": pct(v, 99)}
        out["key_lat_us_pooled"] = {"n": len(pooled),
                                    "median": statistics.median(pooled),
                                    "p90": pct(pooled, 90),
                                    "p99": pct(pooled, 99),
                                    "min": min(pooled), "max": max(pooled)}
    return out


def fmt(v):
    if isinstance(v, float) and v.is_integer() and abs(v) < 1e15:
        return str(int(v))
    if isinstance(v, float):
        return f"{v:.3f}" if abs(v) < 1000 else f"{v:.0f}"
    return str(v)


def print_human(summary, argv, a):
    print(f"command : {' '.join(argv)}")
    print(f"pty     : {a.cols}x{a.rows}  TERM={a.term}  LANG={a.lang}  runs={summary['runs']}")
    for k, v in summary.items():
        if k == "runs":
            continue
        if isinstance(v, dict) and "median" in v and "n" not in v:
            print(f"  {k:28s} {fmt(v['median']):>10s}  ({fmt(v['min'])} - {fmt(v['max'])})")
        elif isinstance(v, dict):
            print(f"  {k:28s} " + "  ".join(f"{kk}={fmt(vv)}" for kk, vv in v.items()))
        else:
            print(f"  {k:28s} {v}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n", 2)[2])
    ap.add_argument("--rows", type=int, default=25)
    ap.add_argument("--cols", type=int, default=80)
    ap.add_argument("--term", default="xterm-256color")
    ap.add_argument("--lang", default="C.UTF-8", help="LANG for the child ('' keeps ours)")
    ap.add_argument("--env", action="append", default=[], help="extra K=V for the child")
    ap.add_argument("--quiet-ms", type=float, default=300,
                    help="startup ends after this long without output (default 300)")
    ap.add_argument("--startup-limit", type=float, default=20, help="seconds (default 20)")
    ap.add_argument("--send-at", action="append", default=[], type=lambda s: (
        float(s.split(":", 1)[0]), s.split(":", 1)[1]),
        metavar="MS:BYTES", help="write BYTES at MS ms after exec (startup phase)")
    ap.add_argument("--idle", type=float, default=0, help="idle seconds to measure CPU")
    ap.add_argument("--keys", type=int, default=0, help="number of key-to-echo probes")
    ap.add_argument("--key-bytes", default="x", help="bytes cycled one per probe")
    ap.add_argument("--key-quiet-ms", type=float, default=30)
    ap.add_argument("--key-timeout-ms", type=float, default=1000)
    ap.add_argument("--final", default=None, help="bytes sent at the end (e.g. '\\x1b')")
    ap.add_argument("--stop", choices=["hup", "term", "int", "kill"],
                    help="signal sent to the child after --final (for raw-mode programs)")
    ap.add_argument("--exit-timeout", type=float, default=5,
                    help="after this the child is killed (SIGKILL)")
    ap.add_argument("--answer-queries", action="store_true",
                    help="reply to ESC[6n and ESC[c")
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--pause", type=float, default=0.05, help="seconds between runs")
    ap.add_argument("--json", action="store_true", help="print JSON summary")
    ap.add_argument("--log", help="write every chunk and input as JSON lines")
    ap.add_argument("--frame-out", help="write raw bytes of the first frame (last run)")
    ap.add_argument("--keys-out", help="write raw bytes of the key phase (last run)")
    ap.add_argument("cmd", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    argv = a.cmd[1:] if a.cmd and a.cmd[0] == "--" else a.cmd
    if not argv:
        ap.error("no command")

    runs = []
    logf = open(a.log, "w") if a.log else None
    for i in range(a.runs):
        p = Probe(argv, a)
        r = p.run()
        runs.append(r)
        if logf:
            ev = [(t, "out", ph, d) for t, ph, d in p.chunks] + \
                 [(t, "in", ph, d) for t, ph, d in p.inputs]
            for t, d_, ph, d in sorted(ev, key=lambda e: e[0]):
                logf.write(json.dumps({"run": i, "t_us": t / 1000, "dir": d_,
                                       "phase": ph, "hex": d.hex()}) + "\n")
        if a.frame_out and i == a.runs - 1:
            with open(a.frame_out, "wb") as f:
                f.write(p.phase_data("startup"))
        if a.keys_out and i == a.runs - 1:
            with open(a.keys_out, "wb") as f:
                f.write(p.phase_data("keys"))
        if a.pause:
            time.sleep(a.pause)
    if logf:
        logf.close()
    s = summarize(runs)
    if a.json:
        print(json.dumps({"command": argv, "cols": a.cols, "rows": a.rows,
                          "term": a.term, "lang": a.lang, "summary": s}, indent=1))
    else:
        print_human(s, argv, a)


if __name__ == "__main__":
    main()
