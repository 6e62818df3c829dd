# What the tests that drive the game's real window on a virtual display share; sourced, not run.

# Skips the test (code 77) unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is missing (install the packages xvfb, xdotool and imagemagick)"
      exit 77
    fi
  done
}

# Usage: start_game PROGRAM LOG [ARGS...]
# Starts PROGRAM with ARGS, its standard error going to LOG (or staying where it is when LOG is
# empty), and waits for its window: sets $game to its process and $window to its window, or
# fails the test when no window appears.
start_game() {
  local program=$1 log=$2
  shift 2
  if [[ -n $log ]]; then
    "$program" "$@" 2>"$log" &
  else
    "$program" "$@" &
  fi
  game=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Cinderfall$' | head -1)
  if [[ -z $window ]]; then
    echo "FAIL: no window appeared for $program $*"
    kill "$game" 2>/dev/null
    exit 1
  fi
}

# Usage: await_end SECONDS
# Waits at most SECONDS for $game to end and sets $status to its exit code; returns 1 when it is
# still running.
await_end() {
  local _
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && return 1
  wait "$game"
  status=$?
}

# The mean brightness (0 to 255) of the lower 40% of a picture of the window, where the staff
# console has no rows: the game's sky and ground are bright there, the console's panel is dark.
lower_brightness() {
  convert "$1" -gravity south -crop 100%x40%+0+0 -colorspace gray -format '%[fx:int(255*mean)]' \
    info:
}
