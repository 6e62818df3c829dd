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

for tool in xvfb-run Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (install the packages xvfb, xdotool and imagemagick)"
    exit 77
  fi
done

if [[ ${1:-} == --inside ]]; then
  program=$2 expected=$3 shot=$4
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  "$program" --size 540x960 --data-dir "$data" &
  game=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Cinderfall$' | head -1)
  if [[ -z $window ]]; then
    echo "FAIL: no window appeared"
    kill "$game" 2>/dev/null
    exit 1
  fi
  sleep 2.5  # a few frames drawn, even by a build with sanitizers
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" grave
  sleep 2
  picture="$data/window.png"
  import -window "$window" "$picture"
  [[ -n $shot ]] && cp "$picture" "$shot"
  kill "$game"
  wait "$game" 2>/dev/null
  # The mean brightness of the window's lower half, where the console has no rows: the game's
  # sky and ground are bright, the console's panel is dark.
  brightness=$(convert "$picture" -gravity south -crop 100%x40%+0+0 -colorspace gray \
    -format '%[fx:int(255*mean)]' info:)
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
