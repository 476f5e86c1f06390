#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR for SECONDS each, starting from
# its committed seeds; new inputs go to corpus-work/ (not committed) and a
# finding (a crash, a failed check, a hang) is written to BUILD_DIR/findings/.
# Fails if any target found something.
set -euo pipefail
build_dir=${1:?usage: run_fuzz.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run_fuzz.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build_dir/findings"
status=0
for target in "$build_dir"/tests/fuzz/*_fuzz; do
  name=$(basename "$target")
  seeds="$here/corpus/$name"
  work="$here/corpus-work/$name"
  mkdir -p "$work" "$seeds"
  echo "== $name: $seconds s"
  # An input that takes 10 s is a hang, and a finding like a crash.
  if ! "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build_dir/findings/$name-" "$work" "$seeds" \
      2>"$build_dir/findings/$name.log"; then
    tail -n 60 "$build_dir/findings/$name.log"
    echo "!! $name found a fault; the input is in $build_dir/findings/" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units' "$build_dir/findings/$name.log" || true
done
exit $status
