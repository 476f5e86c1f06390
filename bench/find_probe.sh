# Sourced by the whole-process measurements: finds the pseudo-terminal probe
# (PTYPROBE, or the shared folder beside the project) and sets `probe`, or
# says why the measurement is skipped and ends the script that sourced it.
#
#   source "$(dirname "$0")/find_probe.sh" NAME
probe=${PTYPROBE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/shared/tools/ptyprobe.py}
if [ ! -f "$probe" ]; then
  echo "$1: the probe $probe is not there; skipped"
  exit 0
fi
