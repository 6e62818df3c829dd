#!/usr/bin/env bash
# Presses the sample interface's buttons with a real pointer: runs the program on a virtual
# display at two window sizes, clicks "Play" (which hides the panel's two lines of text and must
# not end the program) and then "Quit" (which must). Skips (code 77) when the virtual display or
# its tools are missing.
#
# Usage: ui_click_test.sh PROGRAM [SCREENSHOT_DIR]
# With SCREENSHOT_DIR, it also saves the window as it looked before the clicks, one PNG a size.
set -uo pipefail

program=$1
shots=${2:-}

source "$(dirname "${BASH_SOURCE[0]}")/game_window.sh"
require_tools xvfb-run Xvfb xdotool import convert

# How much the brightness varies (0 to 1) over the strip of the picture where the panel's two lines
# of text stand: well above 0 while they are shown, 0 on the bare panel.
text_strip_variation() {
  local width height strip
  read -r width height < <(convert "$1" -format '%w %h' info:)
  strip="$((width * 6 / 10))x$((height * 170 / 1920))+$((width * 2 / 10))+$((height * 470 / 1920))"
  convert "$1" -crop "$strip" -colorspace gray -format '%[fx:int(1000*standard_deviation)]' info:
}

# One run at one window size, inside the virtual display.
if [[ ${1:-} == --inside ]]; then
  program=$2 width=$3 height=$4 shots=${5:-}
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  fail() {
    echo "FAIL ${width}x${height}: $1"
    kill "$game" 2>/dev/null
    exit 1
  }
  start_game "$program" "" --scene ui_sample --size "${width}x${height}" --data-dir "$data"
  sleep 2.5  # a few frames drawn, even by a build with sanitizers
  import -window "$window" "$data/before.png"
  [[ -n $shots ]] && cp "$data/before.png" "$shots/ui_sample_${width}x${height}.png"
  (($(text_strip_variation "$data/before.png") >= 50)) ||
    fail "the panel's text is not where the test looks for it"
  # The buttons stand in a column centred at 30% of the height from the bottom, in a portrait
  # canvas of 1080 x 1920 units: "Play" is centred 696 units up, "Quit" 456 units up.
  click() {
    local x=$((width / 2)) y=$((height - height * $1 / 1920))
    xdotool mousemove --window "$window" "$x" "$y" click 1
  }
  click 696
  sleep 1
  kill -0 "$game" 2>/dev/null || fail "the program ended after a click on Play"
  import -window "$window" "$data/after.png"
  (($(text_strip_variation "$data/after.png") <= 5)) ||
    fail "a click on Play left the panel's text showing"
  click 456
  await_end 5 || fail "a click on Quit did not end the program"
  ((status == 0)) || fail "the program ended with code $status"
  echo "ok ${width}x${height}: Play hid the text and left the program running, Quit ended it"
  exit 0
fi

failed=0
for size in 540x960 720x1280; do
  xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside "$program" "${size%x*}" "${size#*x}" \
    "$shots" || failed=1
done
exit "$failed"
