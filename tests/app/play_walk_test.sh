#!/usr/bin/env bash
# Plays the game in its real window on a virtual display with the pointer alone, as a player
# does: starts the first city, drags the lava it sees on the screen toward the target markers,
# buys each of the three boosts once it can, burns the city, replays it, burns it again, answers
# the travel popup and moves on to the next city, quits, and comes back to find that city on
# Home. Each step is checked by what the window shows and by what the game logs on standard
# error. Skips (code 77) when the virtual display or its tools are missing.
#
# Usage: play_walk_test.sh PROGRAM CITY_BUILDER [SCREENSHOT_DIR]
# CITY_BUILDER is the program that makes a city's scene from its street map. With
# SCREENSHOT_DIR, it keeps the window as it looked at each step there, as PNGs, and one picture
# every few seconds of play.
set -uo pipefail

program=$1
builder=${2:-}
shots=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/game_window.sh"
require_tools xvfb-run Xvfb xdotool import convert compare

if [[ ${1:-} == --inside ]]; then
  program=$2 builder=$3 shots=${4:-}
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  launches=0
  # Lava and fire wear a building down by the same amount each frame, and the cities are tuned
  # for sixty frames a second; a software renderer on a virtual display draws about a third of
  # them, and the lava flows a third as far in a second. The walk plays a lighter copy of the
  # content, so that its city burns in a few minutes there: buildings have a third of their hit
  # points, and the first city keeps only the first of its targets, the one nearest the volcano.
  assets=${CF_ASSETS:-$(dirname "$(realpath "$0")")/../../assets}
  cp -r "$assets" "$data/assets" && cp -r "${CF_GENERATED_ASSETS:?}" "$data/generated" ||
    { echo "FAIL: cannot copy the content"; exit 1; }
  perl -pi -e 's/"hp": (\d+)/sprintf("\"hp\": %d", ($1 + 2) \/ 3)/e' \
    "$data"/assets/tuning/destructibles/*.json
  map=$data/assets/cities/first_city.city
  awk '/^---$/ { body = 1; print; next }
       body { while ((i = index($0, "*")) > 0) {
                if (kept) $0 = substr($0, 1, i - 1) "H" substr($0, i + 1)
                else { kept = 1; $0 = substr($0, 1, i - 1) "@" substr($0, i + 1) } }
              gsub("@", "*") }
       { print }' "$map" >"$map.light" && mv "$map.light" "$map"
  "$builder" "$map" "$data/assets/cities/catalogue.json" "$data/generated/scenes/first_city.json" \
    >/dev/null || { echo "FAIL: cannot build the lighter first city"; exit 1; }
  export CF_ASSETS=$data/assets CF_GENERATED_ASSETS=$data/generated
  # The window is 540 x 960 points: the screens' canvas of 1080 x 1920 units at half size. Each
  # launch logs to a file of its own.
  launch() {
    log="$data/game_$((++launches)).log"
    start_game "$program" "$log" --size 540x960 --data-dir "$data/player"
  }
  fail() {
    echo "FAIL: $*"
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
  # Waits for Home once the loading screen has shown $2 times since the launch, and takes the
  # picture $1 of it as it stays.
  await_home() {
    expect_log 'WaitTime' "$2" 30
    await_orange "$1" 120 745 15 || fail "Home's TAP TO ERUPT button is not shown"
    sleep 1 # the loading overlay fades out
    shot "$1"
  }
  click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
  # Holds the pointer down at ($2, $3) and moves it through each point that follows, two and a
  # half points every tenth of a second, then keeps it at the last one for $1 seconds: the lava
  # follows a finger that stays on it, and keeps up with a slow one only.
  drag() {
    local hold=$1 x=$2 y=$3 i steps
    shift 3
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    while (($# >= 2)); do
      steps=$(awk -v a="$x" -v b="$y" -v c="$1" -v d="$2" \
        'BEGIN { n = int(sqrt((c - a) ^ 2 + (d - b) ^ 2) / 2.5); print n < 1 ? 1 : n }')
      for i in $(seq 1 "$steps"); do
        xdotool mousemove --window "$window" $((x + ($1 - x) * i / steps)) $((y + ($2 - y) * i / steps))
        sleep 0.1
      done
      x=$1 y=$2
      shift 2
    done
    sleep "$hold"
    xdotool mouseup 1
  }
  other=0 last_markers=0 stalled=0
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
  # Where to steer, as "x0 y0 x1 y1 markers": a stroke from the lava's edge nearest a target
  # marker (or from the volcano's foot, with $2 set to 1) toward the street before the building
  # under that marker (the marker second nearest, with $3 set to 1), and how many markers show;
  # nothing when none shows. Read from a half-size copy of the picture $1, clear of the bars at
  # the top and of the shop. A marker is a patch of its magenta; the building stands just under
  # its tip. The lava glows orange to yellow (brighter and yellower than the roofs). The glow
  # highest on the screen is the crater with its spray, on top of the volcano: a touch there
  # lands behind the volcano, so strokes start from the lava below it, or from the volcano's foot
  # while none has come down.
  steer_goal() {
    convert "$data/$1.png" -scale 50% -depth 8 txt:- | awk -v fresh="${2:-0}" -v other="${3:-0}" '
      /^[0-9]/ {
        split($1, at, /[,:]/)
        x = 2 * at[1]; y = 2 * at[2]
        if (y < 140 || y > 765 || !match($0, /\([0-9]+,[0-9]+,[0-9]+/)) next
        split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
        if (c[1] > 190 && c[2] < 110 && c[3] > 130 && c[1] - c[2] > 120) {
          n++; mx[n] = x; my[n] = y
        } else if (c[1] > 225 && c[3] < 110 && c[2] - c[3] > 55 && c[2] < 222) {
          glow[int(x / 20) "," int(y / 20)]++
        }
      }
      END {
        # Markers: magenta pixels within 40 of the first of a group.
        for (i = 1; i <= n; i++) {
          for (g = 1; g <= groups; g++)
            if ((mx[i] - gx0[g]) ^ 2 + (my[i] - gy0[g]) ^ 2 < 40 ^ 2) break
          if (g > groups) { groups++; gx0[g] = mx[i]; gy0[g] = my[i] }
          size[g]++; sx[g] += mx[i]
          if (my[i] > tip[g]) tip[g] = my[i]
        }
        # Glowing cells of 20 x 20, each with a glowing neighbour: small orange things are not
        # lava.
        top = 10000
        for (k in glow) {
          if (glow[k] < 6) continue
          split(k, p, ",")
          hot[p[1], p[2]] = 1
        }
        for (k in hot) {
          split(k, p, SUBSEP)
          lone = 1
          for (dx = -1; dx <= 1; dx++)
            for (dy = -1; dy <= 1; dy++)
              if ((dx || dy) && ((p[1] + dx, p[2] + dy) in hot)) lone = 0
          if (lone) continue
          cells++; cx[cells] = p[1] * 20 + 10; cy[cells] = p[2] * 20 + 10
          if (cy[cells] < top) top = cy[cells]
        }
        if (!cells) exit
        for (i = 1; i <= cells; i++)
          if (cy[i] < top + 100) { crater++; craterx += cx[i] }
        craterx /= crater
        footx = craterx; footy = top + 200
        best = -1; second = -1
        for (g = 1; g <= groups; g++) {
          if (size[g] < 4) continue
          goalx = int(sx[g] / size[g]); goaly = tip[g] + 60
          if (goaly > 760) goaly = 760
          # The lava nearest this building, or the foot.
          fromx = footx; fromy = footy; d = (goalx - footx) ^ 2 + (goaly - footy) ^ 2
          for (i = 1; i <= cells; i++) {
            if (cy[i] < top + 150 && (cx[i] - craterx) ^ 2 < 120 ^ 2) continue
            e = (goalx - cx[i]) ^ 2 + (goaly - cy[i]) ^ 2
            if (e < d) { d = e; fromx = cx[i]; fromy = cy[i] }
          }
          shown++
          if (best < 0 || d < best) {
            second = best; sax = ax; say = ay; sbx = bx; sby = by
            best = d; ax = fromx; ay = fromy; bx = goalx; by = goaly
          } else if (second < 0 || d < second) {
            second = d; sax = fromx; say = fromy; sbx = goalx; sby = goaly
          }
        }
        if (best < 0) exit
        if (other && second >= 0) { ax = sax; ay = say; bx = sbx; by = sby }
        # Every other stroke draws fresh lava from the foot of the volcano: what lies nearest may have
        # cooled where it stands.
        if (fresh) { ax = footx; ay = footy }
        print int(ax), int(ay), int(bx), int(by), shown
      }'
  }
  # One stroke toward the nearest target marker on the picture $1, the $2th of the city: in turn
  # from the lava nearest the marker straight, or along one of the street grid's two directions
  # and then the other, as the streets lead round the blocks (a finger over a tall building
  # pulls at its roof, not at the lava in the street), and from the foot of the volcano. Waits
  # a moment instead when no marker shows (a target falling, or the win).
  steer() {
    local stroke markers
    stroke=$(steer_goal "$1" $(($2 % 4 == 3)) "$other")
    if [[ -z $stroke ]]; then
      sleep 0.5
      return
    fi
    # A target that holds out for eight strokes may be walled in: the next is tried meanwhile.
    markers=${stroke##* }
    stroke=${stroke% *}
    if ((markers != last_markers)); then
      last_markers=$markers stalled=0
    elif ((++stalled % 8 == 0)); then
      other=$((1 - other))
    fi
    # The streets run along (0.866, 0.5) and (-0.866, 0.5) on the screen.
    drag "$3" $(echo "$stroke" | awk -v turn=$(($2 % 4)) '{
      dx = $3 - $1; dy = $4 - $2
      along = (dx / 0.866 + dy / 0.5) / 2; across = (dy / 0.5 - dx / 0.866) / 2
      if (turn == 1) print $1, $2, int($1 + 0.866 * along), int($2 + 0.5 * along), $3, $4
      else if (turn == 2) print $1, $2, int($1 - 0.866 * across), int($2 + 0.5 * across), $3, $4
      else print $1, $2, $3, $4
    }')
  }
  # Whether the boost button at $2 on the picture $1 is greyed out, as while it is too dear.
  greyed() {
    local r g b
    read -r r g b < <(pixel "$1" "$(($2 + 45))" "$button_y")
    ((r > 140 && g > 130 && b > 160))
  }
  # Whether it cools down after a purchase: the seconds left, on a dark cover.
  cooling() {
    local r g b
    read -r r g b < <(pixel "$1" "$(($2 + 45))" "$button_y")
    ((r < 70 && g < 60 && b < 100))
  }
  # Presses each boost that can be bought: neither greyed out nor cooling down.
  buy_boosts() {
    local x
    for x in "${buttons[@]}"; do
      greyed "$1" "$x" || cooling "$1" "$x" && continue
      click "$x" "$button_y"
      sleep 0.2
    done
  }
  # Steers as a player does, a stroke at a time, buying the boosts as they come within reach,
  # until the results' NEXT CITY button shows or $1 seconds passed.
  burn_city() {
    local limit=$1 strokes=0 start=$SECONDS
    while ((SECONDS - start < limit)); do
      shot play
      [[ -n $shots ]] && cp "$data/play.png" "$shots/walk_play_$((++frame)).png"
      orange play 100 797 && return 0
      buy_boosts play
      steer play $((++strokes)) 3
    done
    fail "the city was not burned in $limit seconds"
  }

  launch
  await_home home 1 # Home as it stays, to tell the cities apart by later

  # Strokes earn the coins that the boosts cost. A boost that is dear is greyed out; a bought one
  # shows its cooldown over its button.
  erupt
  shot in_play
  strokes=0
  for i in 2 1 0; do
    x=${buttons[$i]}
    for _ in $(seq 30); do
      shot "boost_$i"
      greyed "boost_$i" "$x" || break
      steer "boost_$i" $((++strokes)) 1.5
    done
    click "$x" "$button_y"
    sleep 0.5
    shot "boost_$i"
    cooling "boost_$i" "$x" || fail "boost $i was not bought: its button is not cooling down" \
      "($(pixel "boost_$i" "$((x + 45))" "$button_y"))"
  done

  burn_city 240
  sleep 0.5
  shot results
  click 390 797 # REPLAY: the same city from Home
  await_home replay_home 2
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
  await_home next_city 3
  (($(grep -cF 'unlock new city event' "$log") == 1)) || fail "travelling moved on more than one city"
  diff=$(compare -metric AE -fuzz 10% "$data/home.png" "$data/next_city.png" null: 2>&1)
  ((diff > 40000)) || fail "Home after travelling still shows the first city ($diff pixels differ)"

  # Quitting, as closing the window does, and coming back: Home on the city reached.
  kill -TERM "$game"
  await_end 10 || fail "the game did not quit"
  ((status == 0)) || fail "the game quit with status $status"
  launch
  await_home back 1
  diff=$(compare -metric AE -fuzz 10% "$data/next_city.png" "$data/back.png" null: 2>&1)
  ((diff < 40000)) || fail "Home after coming back is not the city reached ($diff pixels differ)"

  cat "$data"/game_*.log | grep -q '^\[error\]\|runtime error\|AddressSanitizer' &&
    fail "the game logged a fault"
  kill "$game"
  wait "$game" 2>/dev/null
  echo "ok: started, steered, bought the three boosts, burned the city, replayed it, burned it" \
    "again, travelled on through the popup, quit and came back to the city reached"
  exit 0
fi

xvfb-run -a -s "-screen 0 1280x1400x24" "$0" --inside "$program" "$builder" "$shots"
