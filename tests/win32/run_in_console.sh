#!/usr/bin/env bash
# Runs a Windows test program under wine with a pseudo-terminal as its
# keyboard, so that wine gives it a console of its own. Its output goes to a
# file, since the console would draw it as a screen, and is shown after.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
command=$(printf '%q ' wine "$@")
script -qec "$command > $(printf '%q' "$log") 2>&1" /dev/null < /dev/null > /dev/null
status=$?
cat "$log"
exit $status
