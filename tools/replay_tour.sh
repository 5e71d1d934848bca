#!/usr/bin/env bash
# A run played with keys and clicks on a virtual display and recorded (--record): a crash, its
# advert closed with a click, a revival through a rewarded advert, more driving. Then it is
# replayed in a window (--replay) with a screenshot of its last frame beside the recorded run's
# own: both must show the same picture and end state.
# Usage: tools/replay_tour.sh [path/to/lanefire] [output folder]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
display=":${LANEFIRE_TOUR_DISPLAY:-95}"
game_options="--seed 12 --ads-debug --record $out/run.replay --screenshot $out/recorded.png"
game_options+=" --at-seconds 100"
source "$(dirname "$0")/tour-start.sh"

key() { xdotool key "$1"; sleep "${2:-0.7}"; }
# Window pixels of the 540 x 960 window, y down.
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; sleep 0.7; }
# How many full-screen adverts the game has shown so far (its diagnostic lines say).
adverts() { grep -c -E "Calling :- Show(ing)? AdMob" "$out/run.log" || true; }
# Waits for the n-th full-screen advert, then for its close button.
advert() {
    for _ in $(seq 200); do
        [ "$(adverts)" -ge "$1" ] && break
        sleep 0.5
    done
    sleep "$2"
}
close_advert() { click 486 54; }

key Return               # the tutorial of a first launch, its four pages
key Return
key Return
key Return
key Return 1             # play
for _ in 1 2 3 4; do
    for side in Left Right Right Left space Left Right space Left Left Right Right; do
        key "$side" 1.3
    done
done
advert 1 2.5; close_advert   # the crash's interstitial
sleep 1.5; click 270 720     # revive
advert 2 5.5; close_advert   # the rewarded advert, watched to its reward
for side in Left Right space Right Left; do key "$side" 1.3; done
# Until the run's time is up: the advert of any later crash closed too, as the run is paused
# while one is open.
shown=2
while kill -0 "$game_pid" 2>/dev/null; do
    if [ "$(adverts)" -gt "$shown" ]; then
        shown=$((shown + 1))
        sleep 2.5
        close_advert
    fi
    sleep 1
done
grep -E "^(End state|Recorded)" "$out/run.log" || true

"$game" --replay "$out/run.replay" --screenshot "$out/replayed.png" > "$out/replay.log" 2>&1 || true
grep -E "^(End state|The replay)|diverged" "$out/replay.log" || true
if cmp -s "$out/recorded.png" "$out/replayed.png"; then
    echo "The screenshots are the same: $out/recorded.png"
else
    echo "The screenshots differ: $out/recorded.png $out/replayed.png"
fi
