# Sourced: starts a private X server (Xvfb) on a free display and exports
# DISPLAY; `xvfb` holds its process id for the caller's clean-up.
#   start_x_server WORK_FOLDER SCREEN_SIZE   (for example 1600x1000)
start_x_server() {
  local work=$1 size=$2
  rm -f "$work/x-display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/x-display" \
    2>"$work/x-server.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/x-display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/x-display" ]; then
    echo "Xvfb did not start (see $work/x-server.log)" >&2
    return 1
  fi
  export DISPLAY=:$(head -1 "$work/x-display")
}

# Ends the calling script as skipped (status 77, with the reason) when one
# of the programs is not installed.
#   skip_without PROGRAM...
skip_without() {
  local program
  for program in "$@"; do
    if ! command -v "$program" >/dev/null; then
      echo "skipped: $program is not installed (scripts/need window installs it)"
      exit 77
    fi
  done
}
