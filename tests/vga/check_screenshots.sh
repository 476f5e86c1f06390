#!/usr/bin/env bash
# The README's pictures in doc/ are what the window draws now: drawn again
# into a scratch folder and compared pixel for pixel. `make screenshots`
# brings them up to date.
#
#   tests/vga/check_screenshots.sh WINDOW-SCREENSHOTS DOC-FOLDER
set -euo pipefail
program=${1:?usage: $0 WINDOW-SCREENSHOTS DOC-FOLDER}
doc=${2:?usage: $0 WINDOW-SCREENSHOTS DOC-FOLDER}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$program" "$scratch"
status=0
for picture in "$scratch"/*.png; do
  name=$(basename "$picture")
  if ! python3 "$doc/compress_png.py" --same "$picture" "$doc/$name"; then
    echo "doc/$name is not what the window draws now: run make screenshots"
    status=1
  fi
done
exit $status
