#!/usr/bin/env bash
# The adverts as a player meets them, on a virtual display: the banner of a run, the
# interstitial after the crash (closed with its button), the game-over screen's revive button,
# a rewarded advert watched to the end (the run goes on), then after the next crash one closed
# early (the game-over screen stays). A screenshot (F12) at each step.
# Usage: tools/adverts_tour.sh [path/to/lanefire] [output folder]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
display=":${LANEFIRE_TOUR_DISPLAY:-95}"
game_options="--seed 4 --autostart"
source "$(dirname "$0")/tour-start.sh"

# Window pixels of the 540 x 960 window.
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; sleep 0.7; }
shot() { xdotool key F12; sleep 1.1; }
close_advert() { click 486 54; }  # the close button, top right as on a phone
revive() { click 270 720; }

sleep 4; shot                 # the banner under the run
sleep 24; shot                # the interstitial, two seconds after the crash
sleep 2; close_advert; shot   # closed: the game-over screen with its revive button
revive; sleep 1; shot         # the rewarded advert
sleep 5; shot                 # watched to the end: the reward is earned
close_advert; sleep 1; shot   # the run goes on
sleep 40; shot                # the next crash's interstitial
sleep 2; close_advert; sleep 1
revive; sleep 1; close_advert; sleep 1; shot  # closed early: no revival
kill "$game_pid"
ls "$shots"/*.png
