#!/usr/bin/env bash
# Makes every picture of the README from the game as it is built now: short sessions on
# virtual displays, four at a time, played with the keys (the focus frame), by the autopilot or
# not at all, each picture an F12 screenshot saved under its name in the docs folder. It waits
# on the game's own log lines, not on guesses of time, where it can. Half a minute.
# Usage: tools/readme_pictures.sh [path/to/lanefire] [docs folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="$(realpath "${1:-build/release/lanefire}")"
docs="$(realpath "${2:-$here/../docs}")"
work="$(mktemp -d)"
base="${LANEFIRE_TOUR_DISPLAY:-70}"

# Each session: a data folder of its own, played headless before (by default a moment, enough
# for the tutorial to count as seen, however many pages it has), its own display, of a height
# the game opens its window at 540 x 960 on, and these helpers.
session() {
    out="$work/$1"
    display=":$2"
    game_options="$3"
    screen=720x1137x24
    mkdir -p "$out"
    # shellcheck disable=SC2086 # the options are words
    "$game" --headless ${4:---frames 3} --data-dir "$out" > /dev/null
    source "$here/tour-start.sh"
}
key() { xdotool key "$1"; sleep "${2:-0.7}"; }
# An F12 screenshot as docs/NAME.png, once the game says it has written it.
written() { grep -c '^\[info\] Screenshot written to ' "$out/run.log" || true; }
shot() {
    local before
    before=$(written)
    xdotool key F12
    for _ in $(seq 100); do
        if [ "$(written)" -gt "$before" ]; then
            cp "$(grep '^\[info\] Screenshot written to ' "$out/run.log" | tail -1 | cut -c30-)" \
                "$docs/$1.png"
            echo "$docs/$1.png"
            return
        fi
        sleep 0.1
    done
    echo "readme_pictures: the screenshot for $1 was not written (see $out/run.log)" >&2
    exit 1
}
# Waits (for at most two minutes of real time) until the game has asked for its n-th
# full-screen advert after a crash, which its diagnostic lines say.
advert_shown() {
    for _ in $(seq 240); do
        [ "$(grep -c -E "Calling :- Show(ing)? AdMob" "$out/run.log" || true)" -ge "$1" ] && return
        sleep 0.5
    done
    echo "readme_pictures: no advert was shown in $out" >&2
    exit 1
}

# The menus, from the keyboard as the focus frame shows it, each from a start screen with
# PLAY framed.
settings() {
    session settings "$base" "--seed 4"
    sleep 1; shot start-screen                       # PLAY framed
    key Down; key Down; key Left; shot focus-start-screen
    key Return 1; shot focus-settings                # the settings panel and its keys
    kill "$game_pid"
}
# A run long enough to fill the booster bar makes the next car one the garage shows.
garage() {
    session garage "$((base + 4))" "--seed 4" "--autopilot --seed 4 --seconds 70"
    sleep 1; key Down; key Down; key Right; key Return 1.5; shot garage-owned
    key Right 1.5; shot garage-locked                # the next car, not yet bought
    kill "$game_pid"
}
reward() {
    session reward "$((base + 5))" "--seed 4"
    sleep 1; key Down; key Return 6; shot reward-panel  # collected: the congratulation
    kill "$game_pid"
}
menus() { (settings) && (garage) && (reward); }

# A run the autopilot drives, paused once.
drive() {
    session drive "$((base + 1))" "--seed 4 --autopilot"
    sleep 3; shot advert-banner                      # the banner under the run
    sleep 7; shot hud
    key p 1; shot pause-panel
    kill "$game_pid"
}

# A run to its crash, with its adverts.
crash() {
    session crash "$((base + 2))" "--seed 4 --autostart --ads-debug"
    advert_shown 1; sleep 2.5; shot advert-interstitial  # the crash's, its X offered
    key Escape 1.5; shot game-over                   # closed: RESTART framed
    key Down; shot advert-revive-button              # the frame on REVIVE - WATCH AD
    key Return 1.5; shot advert-rewarded             # pressed: the rewarded advert plays
    kill "$game_pid"
}

# The same run to its crash, and the share card's SHARE pressed.
share() {
    session share "$((base + 3))" "--seed 4 --autostart --ads-debug"
    advert_shown 1; sleep 2.5; key Escape 1.5
    key Up; key Up; key Return 1; shot share-panel   # SHARE: the picture saved, and where
    kill "$game_pid"
}

pids=()
for part in menus drive crash share; do
    ("$part") > "$work/$part.txt" 2>&1 &
    pids+=("$!")
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
cat "$work"/*.txt
if [ "$failed" -ne 0 ]; then
    echo "readme_pictures: a session failed; its game's log is in $work" >&2
    exit 1
fi
rm -rf "$work"
