#!/usr/bin/env bash
# Which folder may include which: the model knows no device and no screen,
# the terminal protocol makes no system call, the VGA picture is pure and
# knows no SDL, the screens know only the model. Prints every include that breaks the rule and fails if there is one.
#
#   tests/layout/check_includes.sh [SOURCE-ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# The project folders each folder may include from (besides its own).
declare -A allowed=(
  [console]=""
  [terminal]="console"
  [posix]="console terminal"
  [windows]="console terminal"  # the key decoder, for a piped keyboard
  [vga]="console"
  [sdl]="console vga"
  [screens]="console"
)
# System headers that mean system calls or a device, kept out of the model
# the terminal protocol and the VGA picture.
system='(unistd|termios|poll|signal|fcntl|dlfcn|langinfo|term|curses|ncurses|windows|SDL[^>]*|X11/[^>]*|sys/[^>]*)\.h'

status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  permitted=" $folder ${allowed[$folder]} "
  while IFS=: read -r file line text; do
    included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")
    if [[ $permitted != *" $included "* ]]; then
      echo "$file:$line: $folder/ may not include $included/: $text"
      status=1
    fi
  done < <(grep -rnE '^#include "[^"]+/' --include='*.h' --include='*.cpp' "$folder" || true)
  case $folder in
    console | terminal | vga | screens)
      while IFS= read -r hit; do
        echo "$hit: no system header in $folder/"
        status=1
      done < <(grep -rnE "^#include <$system>" --include='*.h' --include='*.cpp' "$folder" || true)
      ;;
  esac
done
exit $status
