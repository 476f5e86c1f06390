#!/usr/bin/env bash
# Key-to-echo latency at the program's first line entry, against a raw echo
# (cat in raw mode) through the same kind of pseudo-terminal in the same run.
# Goal: the program's median no more than 1.2 times the raw echo's.
#
#   bench/latency.sh PROGRAM [ARGUMENT...]
#
# Typed keys are x and Backspace in turn, so every key changes the entry.
# RUNS and KEYS size the measurement; FINAL is typed at the end (default:
# ENTER at the entry, then 8 and ENTER, which leaves the calculator from
# its main menu).
set -euo pipefail

runs=${RUNS:-5}
keys=${KEYS:-200}
final=${FINAL:-'\r8\r'}
if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
probe=$(dirname "$0")/pty_probe.py

measure() {
  python3 "$probe" --runs "$runs" --keys "$keys" --json "$@"
}
raw=$(measure --startup-limit 0.5 --stop hup -- sh -c 'stty raw -echo; exec cat')
ours=$(measure --key-bytes 'x\x7f' --final "$final" -- "$@")

python3 - "$1" "$raw" "$ours" <<'REPORT'
import json
import sys

program, raw, ours = sys.argv[1], json.loads(sys.argv[2])["summary"], json.loads(sys.argv[3])["summary"]
if ours.get("key_lat_us_pooled", {}).get("n", 0) == 0:
    print(f"latency: {program} echoed no key (it does not wait at a line entry); skipped")
    sys.exit(0)
r, o = raw["key_lat_us_pooled"], ours["key_lat_us_pooled"]
print(f"key-to-echo over {o['n']} keys in {ours['runs']} runs ({program}):")
for name in ("median", "p90", "p99"):
    print(f"  {name:6} raw echo {r[name]:8.1f} us   program {o[name]:8.1f} us   ratio {o[name] / r[name]:.2f}")
print(f"  goal: median ratio <= 1.20; bytes per key {ours['bytes_per_key_median']['median']}")
REPORT
