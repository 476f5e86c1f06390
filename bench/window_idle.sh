#!/usr/bin/env bash
# CPU used by quadrell-window while it waits, on a private X server: 5 s at
# the title screen (the cursor shows and blinks) and 5 s at the fatal stop's
# "Hit any key" (no cursor, nothing blinking). Reports the clock ticks of
# the whole process, the wake-ups of its main thread (voluntary context
# switches) and those of all its threads, which include the renderer's own
# (a software OpenGL such as llvmpipe runs a thread per core). Goals: 0
# ticks without a cursor; no more wake-ups than the cursor's blink (about 9
# a second) with it.
#
#   bench/window_idle.sh BUILD/quadrell-window
# Needs xvfb and xdotool.
set -euo pipefail
program=${1:?usage: $0 QUADRELL_WINDOW}
seconds=5
work=$(mktemp -d)

source "$(dirname "$0")/../tests/sdl/private_x_server.sh"
xvfb= pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_x_server "$work" 1024x768

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}' "$@"; }
wakeups() { echo "$(switches /proc/"$pid"/status) $(switches /proc/"$pid"/task/*/status)"; }
measure() {
  sleep 1  # let the last frame settle
  local t0 m0 a0 t1 m1 a1
  t0=$(ticks)
  read -r m0 a0 < <(wakeups)
  sleep "$seconds"
  t1=$(ticks)
  read -r m1 a1 < <(wakeups)
  echo "$1 over $seconds s: $((t1 - t0)) ticks; wake-ups $(((m1 - m0) / seconds)) a second" \
    "in the main thread, $(((a1 - a0) / seconds)) in all threads"
}

SDL_AUDIODRIVER=dummy "$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^QUADRELL$' | head -1)
xdotool windowfocus --sync "$window"
measure "title screen, cursor blinking"

# A selection beyond the double range ends in the fatal stop, which waits
# for a key with the cursor hidden.
xdotool key Return
xdotool type 1e999
xdotool key Return
measure "fatal stop's wait, no cursor"
xdotool key space
wait "$pid" || echo "quadrell-window ended with status $?"
pid=
