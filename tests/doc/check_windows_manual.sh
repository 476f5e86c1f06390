#!/usr/bin/env bash
# The manual of quadrell.exe speaks of what a Windows user sees and does:
# no terminal, TERM, signals or man, keys written as Windows writes them
# (Ctrl+C), and lines that fit a console window of 80 columns.
#
#   tests/doc/check_windows_manual.sh MANUAL
set -euo pipefail
status=0
while IFS= read -r hit; do
  echo "$1:$hit: not a Windows user's word"
  status=1
done < <(grep -nE '\bTERM\b|\bSIG[A-Z]+|[Ss]ignal|\bman\b|terminfo|/dev/|\bCtrl-|\bkill\b|[Tt]erminal' "$1" |
  grep -v 'Windows Terminal' || true)
while IFS= read -r hit; do
  echo "$1:$hit: longer than 78 columns"
  status=1
done < <(awk 'length > 78 { print NR }' "$1")
exit $status
