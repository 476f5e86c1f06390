#!/usr/bin/env bash
# CPU used by the program while it waits at the main menu for 10 s with
# nothing typed: utime + stime from /proc/PID/stat before and after, and the
# context switches meanwhile (a program that polls would show them). Goal:
# 0 ticks.
#
#   bench/menu_idle.sh PROGRAM
set -euo pipefail

program=${1:?usage: $0 PROGRAM}
seconds=${IDLE_SECONDS:-10}
if ! command -v tmux >/dev/null; then
  echo "menu idle: tmux is not installed; skipped"
  exit 0
fi

dir=$(mktemp -d)
socket=$dir/socket
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
tmux -S "$socket" -f /dev/null new-session -d -s idle -x 80 -y 25 "exec $(printf %q "$program")"
pid=$(tmux -S "$socket" display-message -p -t idle '#{pane_pid}')

wait_for() {
  for _ in $(seq 1000); do
    if tmux -S "$socket" capture-pane -p -t idle | grep -qF "$1"; then
      return 0
    fi
    sleep 0.01
  done
  echo "menu idle: the program never showed \"$1\"" >&2
  exit 1
}
wait_for "Press <ENTER> to continue."
tmux -S "$socket" send-keys -t idle Enter
wait_for "Make a selection from the MAIN MENU"
sleep 0.5  # the cursor-shape answer and the last frame settle

# Fields 14 and 15 of stat (the program's name holds no blank).
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status"; }
ticks_before=$(ticks)
switches_before=$(switches)
sleep "$seconds"
ticks_after=$(ticks)
switches_after=$(switches)
echo "menu idle over $seconds s ($program): $((ticks_after - ticks_before)) ticks of CPU," \
  "$((switches_after - switches_before)) context switches (goal: 0 ticks)"
