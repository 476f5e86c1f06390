#!/usr/bin/env bash
# Start-up: time from exec to the first frame written, and peak memory,
# measured under a fresh pseudo-terminal over many runs; compared with a
# dialog menu (first frame) and with cat (memory) in the same run.
# Usage: bench/startup.sh PATH-TO-QUADRELL [RUNS]
set -euo pipefail
program=${1:?path to quadrell}
runs=${2:-30}
probe=$(dirname "$0")/pty_probe.py

measure() {  # label, then the command; prints "label first-frame-ms peak-kB"
  local label=$1
  shift
  python3 "$probe" --runs "$runs" --quiet-ms 150 --startup-limit 3 --stop term --json -- "$@" 2>/dev/null |
    python3 -c '
import json, statistics, sys
s = json.load(sys.stdin)["summary"]
frame = s["first_frame_ms"]
frame = frame["median"] if isinstance(frame, dict) else float("nan")
peak = s["VmHWM_kB_before_exit"]["median"]
print(f"{sys.argv[1]:<10} first frame {frame:8.2f} ms   peak memory {peak:6.0f} kB")
' "$label"
}

echo "start-up over $runs runs (median)"
measure quadrell "$program"
if command -v dialog >/dev/null; then
  measure dialog dialog --menu Choose 16 50 8 1 One 2 Two 3 Three 4 Four 5 Five 6 Six 7 Seven 8 Eight
else
  echo "dialog        not installed (apt-get install dialog) - no comparison"
fi
measure cat sh -c 'stty raw -echo; exec cat'
