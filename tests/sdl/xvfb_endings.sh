#!/usr/bin/env bash
# How quadrell-window ends as a real window on a private X server (Xvfb):
# SIGTERM and SIGINT end it as the signal does (128 + its number, nothing
# on standard error), and a display that goes away (the X server killed)
# as a hang-up, with one line of its own.
#   xvfb_endings.sh QUADRELL_WINDOW WORK_FOLDER
set -euo pipefail
program=$1 work=$2
mkdir -p "$work"

fail() {
  echo "xvfb_endings: $*" >&2
  exit 1
}

source "$(dirname "$0")/private_x_server.sh"
skip_without Xvfb xdotool
xvfb= program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

# Starts the program and waits until its window is there. A job of a script
# starts with SIGINT ignored; the program gets it as from a terminal.
open_window() {
  SDL_AUDIODRIVER=dummy env --default-signal=INT "$program" 2>"$work/errors" &
  program_pid=$!
  timeout 20 xdotool search --sync --name '^QUADRELL$' >/dev/null || fail "no window appeared"
}

# Waits for the program; checks its status and what it wrote on standard
# error.
expect_ending() {
  local what=$1 expected_status=$2 expected_errors=$3 status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq "$expected_status" ] ||
    fail "$what: status $status, not $expected_status ($(cat "$work/errors"))"
  [ "$(cat "$work/errors")" = "$expected_errors" ] ||
    fail "$what: standard error says '$(cat "$work/errors")', not '$expected_errors'"
  echo "$what: status $status${expected_errors:+, \"$expected_errors\"}"
}

start_x_server "$work" 1024x768 || fail "no X server"
for signal in TERM INT; do
  open_window
  kill -s "$signal" "$program_pid"
  expect_ending "SIG$signal" $((128 + $(kill -l "$signal"))) ""
done

open_window
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
expect_ending "display lost" 129 "quadrell-window: the display was lost"
