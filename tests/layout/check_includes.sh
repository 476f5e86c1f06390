#!/usr/bin/env bash
# Which folder may include which: the model knows no device and no screen,
# the terminal protocol makes no system call, the screens know only the
# model. Prints every include that breaks the rule and fails if there is one.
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
  [window]="console"
  [screens]="console"
)
# System headers that mean system calls or a device, kept out of the model
# and the terminal protocol.
system='(unistd|termios|poll|signal|fcntl|langinfo|term|curses|ncurses|windows|SDL2?/[^>]*|sys/[^>]*)\.h'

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
    console | terminal | screens)
      while IFS= read -r hit; do
        echo "$hit: no system header in $folder/"
        status=1
      done < <(grep -rnE "^#include <$system>" --include='*.h' --include='*.cpp' "$folder" || true)
      ;;
  esac
done
exit $status
