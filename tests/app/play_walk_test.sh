#!/usr/bin/env bash
# Plays the game in its real window on a virtual display with the pointer alone, as a player
# does: starts the first city, drags the lava from the volcano's foot toward the target markers,
# buys each of the three boosts, burns the city, replays it, burns it again, answers the travel
# popup and moves on to the next city, quits, and comes back to find that city on Home. Each step is
# checked by what the window shows and by what the game logs on standard error. Skips (code 77)
# when the virtual display or its tools are missing.
#
# Usage: play_walk_test.sh PROGRAM [SCREENSHOT_DIR]
# With SCREENSHOT_DIR, it keeps the window as it looked at each step there, as PNGs, and one
# picture every few seconds of play.
set -uo pipefail

program=$1
shots=${2:-}

for tool in xvfb-run Xvfb xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (install the packages xvfb, xdotool and imagemagick)"
    exit 77
  fi
done

if [[ ${1:-} == --inside ]]; then
  program=$2 shots=${3:-}
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  log="$data/game.log"
  : >"$log"
  # The window is 540 x 960 points: the screens' canvas of 1080 x 1920 units at half size.
  launch() {
    "$program" --size 540x960 --data-dir "$data/player" 2>>"$log" &
    game=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Cinderfall$' | head -1)
    [[ -n $window ]] || fail "no window appeared"
  }
  fail() {
    echo "FAIL: $1"
    [[ -n $shots && -n ${window:-} ]] && import -window "$window" "$shots/walk_failed.png"
    echo "--- the game's log, last lines:"
    tail -n 15 "$log"
    [[ -n ${game:-} ]] && kill "$game" 2>/dev/null
    exit 1
  }
  shot() {
    import -window "$window" "$data/$1.png" || fail "no picture of the window"
    [[ -n $shots ]] && cp "$data/$1.png" "$shots/walk_$1.png"
  }
  # Waits until the game has logged the text on $2 lines, at most $3 seconds.
  expect_log() {
    local text=$1 times=$2 seconds=$3
    for _ in $(seq $((seconds * 10))); do
      (($(grep -cF -- "$text" "$log") >= times)) && return 0
      sleep 0.1
    done
    fail "the game never logged (${times}x): $text"
  }
  # The colour of one pixel of the picture $1, as "r g b" from 0 to 255.
  pixel() {
    convert "$data/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
  }
  # Whether that pixel is the orange of the lava buttons.
  orange() {
    local r g b
    read -r r g b < <(pixel "$@")
    ((r > 200 && g > 70 && g < 170 && b < 90))
  }
  # Waits until the pixel ($2, $3) of the window turns the lava buttons' orange, at most $4
  # seconds: the game's pauses run in game time, which a slow frame rate stretches.
  await_orange() {
    for _ in $(seq $(($4 * 4))); do
      shot "$1"
      orange "$1" "$2" "$3" && return 0
      sleep 0.25
    done
    return 1
  }
  click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
  # Holds the pointer down from ($1, $2) to ($3, $4), moving it a little every tenth of a second:
  # the lava follows a finger that stays on it.
  drag() {
    local i
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    for i in $(seq 0 30); do
      xdotool mousemove --window "$window" $(($1 + ($3 - $1) * i / 30)) $(($2 + ($4 - $2) * i / 30))
      sleep 0.1
    done
    xdotool mouseup 1
  }
  # The shop's buy buttons, left to right: earthquake, explosion, lava flow.
  buttons=(125 270 415)
  frame=0
  button_y=903
  # Erupts from Home: Home's button, pressed again until play starts.
  erupt() {
    local plays
    plays=$(grep -cF 'start game event' "$log")
    for _ in $(seq 20); do
      click 270 745
      sleep 0.5
      (($(grep -cF 'start game event' "$log") > plays)) && break
    done
    expect_log 'start game event' $((plays + 1)) 5
    sleep 3 # the lava comes out of the crater
  }
  # Where to steer at: below the tip of the target marker nearest the volcano's foot, as "x y",
  # or nothing when no marker shows. A marker is a patch of its magenta, found on a half-size copy
  # of the picture $1; the building it floats over stands just under its tip.
  marker_goal() {
    convert "$data/$1.png" -scale 50% -depth 8 txt:- | awk -v fx=250 -v fy=380 '
      /^[0-9]/ {
        split($1, at, /[,:]/)
        if (!match($0, /\([0-9]+,[0-9]+,[0-9]+/)) next
        split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
        if (c[1] > 190 && c[2] < 110 && c[3] > 130 && c[1] - c[2] > 120) {
          n++; x[n] = 2 * at[1]; y[n] = 2 * at[2]
        }
      }
      END {
        if (n < 4) exit
        best = 0
        for (i = 1; i <= n; i++) {
          d = (x[i] - fx) ^ 2 + (y[i] - fy) ^ 2
          if (!best || d < bestd) { best = i; bestd = d }
        }
        for (i = 1; i <= n; i++)
          if ((x[i] - x[best]) ^ 2 + (y[i] - y[best]) ^ 2 < 40 ^ 2) {
            k++; sx += x[i]
            if (y[i] > tip) tip = y[i]
          }
        if (k < 4) exit
        gx = int(sx / k); gy = tip + 30
        if (gy > 760) gy = 760
        print gx, gy
      }'
  }
  # Strokes from the volcano's foot toward the nearest target marker still shown, pressing every
  # buy button between them, until the results' NEXT CITY button shows or $1 seconds passed. With
  # no marker in sight it fans the strokes out over the city instead.
  burn_city() {
    local limit=$1 goal x
    # The camera closes in on each target that falls, which can leave the last ones beyond the
    # window's sides: the blind strokes reach out to both edges too.
    local ends=("535 450" "5 450" "60 470" "120 560" "200 620" "280 660" "360 610" "440 540"
      "500 470" "535 540" "5 540" "160 500" "380 500" "270 560")
    local start=$SECONDS blind=0
    while ((SECONDS - start < limit)); do
      shot play
      [[ -n $shots ]] && cp "$data/play.png" "$shots/walk_play_$((++frame)).png"
      orange play 100 797 && return 0
      goal=$(marker_goal play)
      [[ -n $goal ]] || goal=${ends[$((blind++ % ${#ends[@]}))]}
      drag 250 380 $goal
      for x in "${buttons[@]}"; do
        click "$x" "$button_y"
        sleep 0.2
      done
    done
    fail "the city was not burned in $limit seconds"
  }

  launch
  expect_log 'WaitTime' 1 30
  await_orange home 120 745 15 || fail "Home's TAP TO ERUPT button is not shown"
  sleep 1 # the loading overlay fades out

  # Strokes earn the coins that the boosts cost. A boost that is dear is greyed out; a bought one
  # shows its cooldown over its button.
  erupt
  shot in_play
  strokes=("180 440" "120 500" "200 560" "300 480" "380 520" "140 420")
  stroke=0
  for i in 2 1 0; do
    x=${buttons[$i]}
    for _ in $(seq 15); do
      shot "boost_$i"
      read -r r g b < <(pixel "boost_$i" "$((x + 45))" "$button_y")
      ((r > 140 && g > 130 && b > 160)) || break
      drag 250 380 ${strokes[$((stroke++ % ${#strokes[@]}))]}
    done
    click "$x" "$button_y"
    sleep 0.5
    shot "boost_$i"
    # Right of the seconds left, the cooldown's dark cover.
    read -r r g b < <(pixel "boost_$i" "$((x + 45))" "$button_y")
    ((r < 70 && g < 60 && b < 100)) ||
      fail "boost $i was not bought: its button is not cooling down ($r $g $b)"
  done

  burn_city 240
  sleep 0.5
  shot results
  click 390 797 # REPLAY: the same city from Home
  expect_log 'WaitTime' 2 30
  await_orange replay_home 120 745 15 || fail "Home's TAP TO ERUPT button is not shown"
  sleep 1
  shot replay_home
  (($(grep -cF 'unlock new city event' "$log") == 0)) || fail "the replay moved on to another city"
  diff=$(compare -metric AE -fuzz 10% "$data/home.png" "$data/replay_home.png" null: 2>&1)
  ((diff < 40000)) || fail "Home after the replay shows another city ($diff pixels differ)"

  erupt
  burn_city 240
  sleep 0.5
  click 185 797 # NEXT CITY: the travel popup asks first
  await_orange travel_popup 120 573 15 || fail "the travel popup's TRAVEL button is not shown"
  sleep 0.5 # it takes touches once it has faded in
  read -r r g b < <(pixel travel_popup 270 900)
  ((r < 160)) || fail "the travel popup does not dim the results ($r $g $b)"
  (($(grep -cF 'unlock new city event' "$log") == 0)) || fail "NEXT CITY moved on before the popup"
  click 200 573
  expect_log 'unlock new city event' 1 5
  expect_log 'WaitTime' 3 30
  await_orange next_city 120 745 15 || fail "Home's TAP TO ERUPT button is not shown"
  sleep 1
  shot next_city
  (($(grep -cF 'unlock new city event' "$log") == 1)) || fail "travelling moved on more than one city"
  diff=$(compare -metric AE -fuzz 10% "$data/home.png" "$data/next_city.png" null: 2>&1)
  ((diff > 40000)) || fail "Home after travelling still shows the first city ($diff pixels differ)"

  # Quitting, as closing the window does, and coming back: Home on the city reached.
  kill -TERM "$game"
  for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "the game did not quit"
  wait "$game"
  status=$?
  ((status == 0)) || fail "the game quit with status $status"
  launch
  expect_log 'WaitTime' 4 30
  await_orange back 120 745 15 || fail "Home's TAP TO ERUPT button is not shown"
  sleep 1
  shot back
  diff=$(compare -metric AE -fuzz 10% "$data/next_city.png" "$data/back.png" null: 2>&1)
  ((diff < 40000)) || fail "Home after coming back is not the city reached ($diff pixels differ)"

  grep -q '^\[error\]\|runtime error\|AddressSanitizer' "$log" && fail "the game logged a fault"
  kill "$game"
  wait "$game" 2>/dev/null
  echo "ok: started, steered, bought the three boosts, burned the city, replayed it, burned it" \
    "again, travelled on through the popup, quit and came back to the city reached"
  exit 0
fi

xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside "$program" "$shots"
