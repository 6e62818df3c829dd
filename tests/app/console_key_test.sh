#!/usr/bin/env bash
# Presses the backquote key in the real window on a virtual display: a developer's build opens the
# staff console over the game (the window turns dark where the game was bright), a store build
# leaves the game showing. Skips (code 77) when the virtual display or its tools are missing.
#
# Usage: console_key_test.sh PROGRAM open|shut [SCREENSHOT]
# With SCREENSHOT, it also saves the window as it looked after the key, as a PNG.
set -uo pipefail

program=$1
expected=$2
shot=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/game_window.sh"
require_tools xvfb-run Xvfb xdotool import convert

if [[ ${1:-} == --inside ]]; then
  program=$2 expected=$3 shot=$4
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  start_game "$program" "" --size 540x960 --data-dir "$data"
  sleep 2.5  # a few frames drawn, even by a build with sanitizers
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" grave
  sleep 2
  picture="$data/window.png"
  import -window "$window" "$picture"
  [[ -n $shot ]] && cp "$picture" "$shot"
  kill "$game"
  wait "$game" 2>/dev/null
  brightness=$(lower_brightness "$picture")
  if [[ $expected == open ]] && ((brightness > 60)); then
    echo "FAIL: the console did not open (brightness $brightness)"
    exit 1
  fi
  if [[ $expected == shut ]] && ((brightness <= 60)); then
    echo "FAIL: a store build opened the console (brightness $brightness)"
    exit 1
  fi
  echo "ok: the console is $expected after the backquote key (brightness $brightness)"
  exit 0
fi

xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside "$program" "$expected" "$shot"
