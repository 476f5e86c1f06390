#!/usr/bin/env bash
# CPU used by the program while it waits at its first line entry for 10 s
# with nothing typed. Goal: 0 ticks.
#
#   bench/idle.sh PROGRAM [ARGUMENT...]
#
# FINAL is typed at the end (as for latency.sh).
set -euo pipefail

final=${FINAL:-'\r8\r'}
if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
probe=$(dirname "$0")/pty_probe.py

result=$(python3 "$probe" --idle 10 --final "$final" --json -- "$@")
python3 - "$1" "$result" <<'REPORT'
import json
import sys

program, summary = sys.argv[1], json.loads(sys.argv[2])["summary"]
idle = summary.get("idle_s", {}).get("median") or 0
if idle == 0:
    print(f"idle: {program} ended before the idle time was over; skipped")
    sys.exit(0)
print(f"idle over {idle:.1f} s ({program}): {summary['idle_cpu_ticks']['median']} ticks, "
      f"{summary['idle_cpu_s_sched']['median'] * 1e6:.0f} us scheduled, "
      f"{summary['idle_ctx_switches']['median']} context switches, "
      f"{summary['idle_bytes']['median']} bytes written (goal: 0 ticks)")
REPORT
