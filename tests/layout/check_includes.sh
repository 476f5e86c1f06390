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
  [win32]="console terminal"  # the key decoder, for a piped keyboard
  [vga]="console"
  [sdl]="console vga"
  [web]="console vga"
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

# Control sequences are the terminal protocol's alone.
for folder in "${!allowed[@]}" shell; do
  [ -d "$folder" ] || continue
  [ "$folder" = terminal ] && continue
  while IFS= read -r hit; do
    echo "$hit: a control sequence outside terminal/"
    status=1
  done < <(grep -rnE '\\(033|x1[bB]|e)\[' --include='*.h' --include='*.cpp' "$folder" || true)
done

# No two files of the program include each other's headers (a file and its
# header count as one).
pairs=$(for folder in "${!allowed[@]}" shell; do
  [ -d "$folder" ] || continue
  grep -rHoE '^#include "[^"]+\.h"' --include='*.h' --include='*.cpp' "$folder" || true
done | sed -E 's/^([^:]+)\.(h|cpp):#include "([^"]+)\.h"$/\1 \3/' | awk '$1 != $2' | sort -u)
while read -r from to; do
  [ -n "$from" ] || continue
  if grep -qxF "$to $from" <<<"$pairs"; then
    echo "$from and $to include each other's headers"
    status=1
  fi
done <<<"$pairs"
exit $status
