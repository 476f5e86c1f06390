#!/usr/bin/env bash
# quadrell-window at rest and at a key, on a private X server with a window
# manager, at the smallest window (720x400, scale 1, on a 1024x768 screen)
# and at 3840x2160 (scale 5): the clock ticks of the whole process over 5 s
# at option 1's prompt (the cursor blinking), the same minimised (or
# hidden, where the window manager does not iconify), its
# threads and memory, and key-to-pixel (an XTest press until the cell's
# dots change). Goals: at 3840x2160 no more than twice the ticks at
# 720x400, nothing minimised, key-to-pixel within 16.7 ms.
#
#   bench/window_desktop.sh BUILD/quadrell-window BUILD/window_key_to_pixel_probe
# Needs xvfb, xdotool and evilwm.
set -euo pipefail
program=${1:?usage: $0 QUADRELL_WINDOW KEY_TO_PIXEL_PROBE}
probe=${2:?usage: $0 QUADRELL_WINDOW KEY_TO_PIXEL_PROBE}
seconds=5
work=$(mktemp -d)

source "$(dirname "$0")/../tests/sdl/private_x_server.sh"
xvfb= wm= pid=
stop_all() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  pid= wm= xvfb=
}
trap 'stop_all; rm -rf "$work"' EXIT

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
idle() {
  sleep 1  # let the last frame settle
  local t0
  t0=$(ticks)
  sleep "$seconds"
  echo "$(($(ticks) - t0))"
}

for screen in 1024x768 3840x2160; do
  start_x_server "$work" "$screen"
  evilwm -fn fixed >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$program" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name '^QUADRELL$' | head -1)
  xdotool windowfocus --sync "$window"
  xdotool key Return
  xdotool type 1
  xdotool key Return
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 720 < HEIGHT / 400 ? WIDTH / 720 : HEIGHT / 400))
  left=$(((WIDTH - 720 * scale) / 2)) top=$(((HEIGHT - 400 * scale) / 2))
  threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")
  memory=$(awk '/^VmRSS/ {print $2 / 1024}' "/proc/$pid/status")
  resting=$(idle)
  # The cell where option 1's value is typed (row 9, column 53), above
  # the underline cursor's scan line.
  latency=$("$probe" "$window" $((left + 52 * 9 * scale)) $((top + 8 * 16 * scale)) \
    $((9 * scale)) $((14 * scale)) 20)
  # A window manager that does not iconify (evilwm) leaves it mapped: it is
  # then unmapped, as hiding does.
  away=minimised
  xdotool windowminimize "$window"
  sleep 0.3
  if xprop -id "$window" WM_STATE | grep -q 'window state: Normal'; then
    xdotool windowunmap "$window"
    away=hidden
  fi
  minimised=$(idle)
  echo "window ${WIDTH}x$HEIGHT (scale $scale) on $screen: $resting ticks in $seconds s at rest," \
    "$minimised $away; $threads threads, $memory MB; key-to-pixel $latency"
  stop_all
done
