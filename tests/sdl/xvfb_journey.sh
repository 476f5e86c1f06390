#!/usr/bin/env bash
# quadrell-window as a real window on a private X server (Xvfb): the keys of
# a journey typed with xdotool, a screenshot at the result screen scaled back
# to 720x400 and compared dot for dot with the test painter's picture, then
# option 8 and exit status 0.
#   xvfb_journey.sh QUADRELL_WINDOW EXPECTED_PICTURE_TOOL WORK_FOLDER
set -euo pipefail
program=$1 expected_tool=$2 work=$3
mkdir -p "$work"
rm -f "$work"/journey-*

fail() {
  echo "xvfb_journey: $*" >&2
  exit 1
}

source "$(dirname "$0")/private_x_server.sh"
skip_without Xvfb xdotool import convert compare identify
xvfb= program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
# A screen of 1600x1000 holds the picture at scale 2 (1440x800), so the
# screenshot also shows that the scaling keeps every dot whole.
start_x_server "$work" 1600x1000 || fail "no X server"

"$expected_tool" "{Enter}1{Enter}120{Enter}" "$work/journey-expected"

SDL_AUDIODRIVER=dummy "$program" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^QUADRELL$' | head -1) ||
  fail "no window appeared"
xdotool windowfocus --sync "$window"

xdotool key Return
xdotool type 1
xdotool key Return
xdotool type 120
xdotool key Return

# The screenshot may catch the cursor in either half of its blink.
shot="$work/journey-screenshot.png"
small="$work/journey-720x400.png"
matched=
for _ in $(seq 50); do
  import -window "$window" "$shot"
  convert "$shot" -sample '720x400!' "$small"
  for phase in on off; do
    if compare -metric AE "$small" "$work/journey-expected-cursor-$phase.png" \
      "$work/journey-difference.png" 2>/dev/null; then
      matched=$phase
      break 2
    fi
  done
  sleep 0.2
done
[ -n "$matched" ] || fail "the screenshot $shot does not show the expected picture" \
  "$work/journey-expected-cursor-on.png (difference: $work/journey-difference.png)"
echo "screenshot $(identify -format '%wx%h' "$shot") matches with the cursor $matched"

xdotool key Return
xdotool type 8
xdotool key Return
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "quadrell-window ended with status $status"
