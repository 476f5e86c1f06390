#!/usr/bin/env bash
# The number checks on the WebAssembly build, under node: the number-parse
# tests, then NumberImage against the exact reference in as many parts side
# by side as there are cores, every STRIDE-th magnitude (1: every finite
# single, which takes minutes per core).
#
#   tests/web/number_checks.sh WASM-BUILD [STRIDE]
set -euo pipefail
build=$1
stride=${2:-1}
node "$build/number_wasm_tests.js"
parts=$(nproc)
echo "NumberImage against the exact reference on WebAssembly: every ${stride}th magnitude, $parts parts"
pids=()
for ((part = 0; part < parts; part++)); do
  node "$build/number_image_range.js" "$part" "$parts" "$stride" >"$build/number_image_range.$part.log" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
cat "$build"/number_image_range.*.log | grep -v '^part ' || true
awk '/^part /{checked += $5; differences += $8} END {printf "%.0f singles checked, %.0f differences\n", checked, differences}' \
  "$build"/number_image_range.*.log
exit $status
