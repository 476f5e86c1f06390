#!/usr/bin/env bash
# quadrell-window as a desktop user meets it, on a private X server with a
# window manager: the properties the desktop reads (the icon's sizes, the
# minimum size, the class the desktop entry names), a resize below the
# minimum, full screen and back, a paste from the clipboard and from the primary selection at
# option 1's prompt (the same picture as typing), and a copy of the whole
# screen (the screen's text).
#   xvfb_desktop.sh QUADRELL_WINDOW EXPECTED_PICTURE_TOOL DESKTOP_ENTRY WORK_FOLDER
set -euo pipefail
program=$1 expected_tool=$2 desktop_entry=$3 work=$4
mkdir -p "$work"
rm -f "$work"/desktop-*

fail() {
  echo "xvfb_desktop: $*" >&2
  exit 1
}

source "$(dirname "$0")/private_x_server.sh"
skip_without Xvfb xdotool xprop xclip evilwm import convert compare
xvfb= wm= program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
start_x_server "$work" 1600x1000 || fail "no X server"
# Its own font is "variable", which only the 75 and 100 dpi fonts have;
# "fixed" comes with the base fonts.
evilwm -fn fixed >"$work/desktop-wm.log" 2>&1 &
wm=$!
sleep 0.5

"$expected_tool" "{Enter}1{Enter}" "$work/desktop-prompt"
"$expected_tool" "{Enter}1{Enter}120" "$work/desktop-typed"

SDL_AUDIODRIVER=dummy "$program" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^QUADRELL$' | head -1) ||
  fail "no window appeared"
xdotool windowfocus --sync "$window"

# The properties.
properties=$(xprop -len 1000000 -id "$window" WM_NORMAL_HINTS WM_CLASS _NET_WM_ICON | grep -E 'Icon \(|minimum size|^WM_CLASS')
for size in 16 24 32 48 64 128 256; do
  grep -q "Icon ($size x $size)" <<<"$properties" || fail "no $size x $size icon: $properties"
done
grep -q "program specified minimum size: 720 by 400" <<<"$properties" ||
  fail "no minimum size in the normal hints: $properties"
class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
grep -q "^WM_CLASS(STRING) = \"$class\", \"$class\"" <<<"$properties" ||
  fail "the class is not the desktop entry's '$class': $properties"
echo "properties: icons 16 to 256, minimum 720x400, class $class"

# Smaller than the minimum: the window manager keeps it.
xdotool windowsize --sync "$window" 300 200 2>/dev/null || xdotool windowsize "$window" 300 200
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -ge 720 ] && [ "$HEIGHT" -ge 400 ] || fail "resized below the minimum: ${WIDTH}x$HEIGHT"
echo "resize to 300x200 leaves ${WIDTH}x$HEIGHT"
# The 4:3 picture has its own minimum.
xdotool key alt+a
sleep 0.3
xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: 720 by 540" ||
  fail "the 4:3 picture's minimum is not 720x540"
xdotool key alt+a
xdotool windowsize "$window" 1440 800
sleep 0.5

# F11 and Alt+Enter fill the screen and give the window its size back.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "${WIDTH}x$HEIGHT"
}
wait_for_geometry() {
  local what=$1 wanted=$2
  for _ in $(seq 30); do
    [ "$(geometry)" = "$wanted" ] && return
    sleep 0.1
  done
  fail "$what: the window is $(geometry), not $wanted"
}
windowed=$(geometry)
for keys in F11 alt+Return; do
  xdotool key "$keys"
  wait_for_geometry "$keys" 1600x1000
  xdotool key "$keys"
  wait_for_geometry "$keys again" "$windowed"
done
echo "F11 and Alt+Enter: full screen 1600x1000 and back to $windowed"
xdotool windowfocus --sync "$window"

# Waits until the window shows STEM's picture (the cursor in either phase).
expect_picture() {
  local what=$1 stem=$2 shot="$work/desktop-shot.png" small="$work/desktop-720x400.png"
  for _ in $(seq 50); do
    import -window "$window" "$shot"
    convert "$shot" -sample '720x400!' "$small"
    for phase in on off; do
      if compare -metric AE "$small" "$stem-cursor-$phase.png" "$work/desktop-difference.png" \
        2>/dev/null; then
        echo "$what: the expected picture"
        return
      fi
    done
    sleep 0.2
  done
  fail "$what: the screenshot $shot is not $stem-cursor-on.png"
}

xdotool key Return
xdotool type 1
xdotool key Return
expect_picture "option 1's prompt" "$work/desktop-prompt"

# Each paste gives what typing 120 gives; BackSpace takes it away again.
printf 120 | xclip -selection clipboard
xdotool key ctrl+shift+v
expect_picture "Ctrl+Shift+V" "$work/desktop-typed"
xdotool key BackSpace BackSpace BackSpace
expect_picture "erased" "$work/desktop-prompt"
xdotool key shift+Insert
expect_picture "Shift+Insert" "$work/desktop-typed"
xdotool key BackSpace BackSpace BackSpace
printf '120\n8\n' | xclip -selection primary
xdotool mousemove --window "$window" 700 400 click 2
expect_picture "the middle button (one line of two)" "$work/desktop-typed"

# A drag over the whole screen goes to the primary selection; Ctrl+Shift+C
# copies it to the clipboard.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 0 0 mousedown 1 \
  mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) \
  mousemove --window "$window" $((WIDTH - 1)) $((HEIGHT - 1)) mouseup 1
sleep 0.3
xclip -o -selection primary >"$work/desktop-primary.txt"
cmp -s "$work/desktop-primary.txt" "$work/desktop-typed.txt" ||
  fail "the primary selection is not the screen's text: diff $work/desktop-primary.txt $work/desktop-typed.txt"
printf nothing | xclip -selection clipboard
xdotool key ctrl+shift+c
sleep 0.3
xclip -o -selection clipboard >"$work/desktop-clipboard.txt"
cmp -s "$work/desktop-clipboard.txt" "$work/desktop-typed.txt" ||
  fail "the copy is not the screen's text: diff $work/desktop-clipboard.txt $work/desktop-typed.txt"
echo "copy: the screen's text, $(wc -l <"$work/desktop-typed.txt") line feeds"
