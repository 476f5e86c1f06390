#!/usr/bin/env bash
# The manual formats without a single warning from man, groff or tbl.
#
#   tests/doc/check_man_page.sh PAGE
set -euo pipefail
if ! command -v man >/dev/null; then
  echo "skipped: man is not installed (scripts/need test installs it)"
  exit 77
fi
warnings=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
