#!/usr/bin/env bash
# Walks the staff console of a developer's build in its real window on a virtual display, with
# real key events: the backquote key opens it; on its command line, the object search finds the
# volcano, the inspector changes one of its fields (read back from a fresh inspection), and runs
# its EarthquakeBoost, whose earthquake bursts houses of the city. Each step is checked by what
# the game logs on standard error, the boost also by the flames it leaves in the city. Skips
# (code 77) when the virtual display or its tools are missing.
#
# Usage: console_walk_test.sh PROGRAM [SCREENSHOT_DIR]
# With SCREENSHOT_DIR, it keeps the window as it looked at each step there, as PNGs.
set -uo pipefail

program=$1
shots=${2:-}

source "$(dirname "${BASH_SOURCE[0]}")/game_window.sh"
require_tools xvfb-run Xvfb xdotool import convert

if [[ ${1:-} == --inside ]]; then
  program=$2 shots=${3:-}
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  log="$data/game.log"
  start_game "$program" "$log" --size 540x960 --data-dir "$data/player"
  sleep 3  # the city loaded and a few frames drawn, even by a build with sanitizers

  fail() {
    echo "FAIL: $1"
    [[ -n $shots ]] && import -window "$window" "$shots/console_failed.png"
    echo "--- the game's log, last lines:"
    tail -n 15 "$log"
    kill "$game" 2>/dev/null
    exit 1
  }
  shot() {
    import -window "$window" "$data/$1.png"
    [[ -n $shots ]] && cp "$data/$1.png" "$shots/console_$1.png"
  }
  # Waits until the game has logged the text on $2 lines (1 by default), at most 10 seconds. A
  # line is typed only once the one before it has run: a frame knows what was typed and which
  # keys went down, but not in which order.
  expect_log() {
    local text=$1 times=${2:-1}
    for _ in $(seq 100); do
      (($(grep -cF -- "$text" "$log") >= times)) && return 0
      sleep 0.1
    done
    fail "the game never logged (${times}x): $text"
  }
  # Types a line on the console's command line with the keyboard and presses Enter.
  enter() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool type --delay 60 -- "$1"
    xdotool key Return
  }
  # How many pixels of the city (the middle of the 540 x 960 window, between the title and the
  # button) are the bright orange of flames.
  flames() {
    convert "$data/$1.png" -crop 540x330+0+350 +repage \
      -fx '(r>0.9 && g>0.3 && g<0.75 && b<0.3)' -format '%[fx:int(mean*w*h)]' info:
  }

  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key grave
  sleep 1.5
  shot home
  brightness=$(lower_brightness "$data/home.png")
  ((brightness <= 60)) || fail "the backquote key did not open the console (brightness $brightness)"

  enter "Inspect Game Object"
  expect_log 'Console: pressed "Inspect Game Object"'
  # The city's volcano, placed from its template as "Volcano 1" (the loading screen has a picture
  # named so too). The city may still be loading: search again until the volcano is listed.
  for attempt in $(seq 10); do
    enter "Name = Volcano"
    expect_log 'Console: Name = Volcano' "$attempt"
    ((attempt == 1)) && sleep 1 && shot search
    enter "Volcano 1"
    for _ in $(seq 100); do
      grep -qF 'Console: pressed "Volcano 1"' "$log" && break 2
      (($(grep -cF 'Console: no row "Volcano 1"' "$log") >= attempt)) && break
      sleep 0.1
    done
    sleep 1
  done
  expect_log 'Console: pressed "Volcano 1"'
  enter "Volcano > Volcano Variables"
  expect_log 'Console: "Volcano Variables" is open'
  enter "logPull = true"
  expect_log 'Console: logPull = true'
  sleep 1
  shot inspector

  # Inspected again, the row reads the field anew.
  enter "back"
  expect_log 'Console: back to'
  enter "Volcano 1"
  expect_log 'Console: pressed "Volcano 1"' 2
  enter "logPull"
  expect_log 'Console: logPull = true' 2

  # The earthquake sets houses on fire: flames spread over the city within seconds.
  enter "close"
  expect_log 'Console: closed'
  sleep 1
  shot before
  calm=$(flames before)
  xdotool key grave
  sleep 1.5
  enter "Volcano > Volcano Methods > EarthquakeBoost()"
  expect_log 'Console: pressed "public void EarthquakeBoost()"'
  enter "close"
  expect_log 'Console: closed'
  burning=0
  for _ in $(seq 12); do
    sleep 1
    shot after
    burning=$(flames after)
    ((burning > 5 * calm + 500)) && break
  done
  ((burning > 5 * calm + 500)) ||
    fail "the earthquake set no houses on fire ($burning pixels of flames, $calm before it)"

  grep -q '^\[error\] Console\|runtime error\|AddressSanitizer' "$log" && fail "the game logged a fault"
  kill "$game"
  wait "$game" 2>/dev/null
  echo "ok: the console opened, found the volcano, set and read back logPull, and its" \
    "earthquake set the city on fire ($burning pixels of flames, $calm before)"
  exit 0
fi

xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside "$program" "$shots"
