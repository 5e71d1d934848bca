#!/usr/bin/env bash
# A tour of the services on a virtual display, from a fresh data folder: the daily reward is
# collected from the start screen (its gift, count and congratulation), a run ends in a crash,
# the share panel shows the death picture and Share saves it as a PNG under the pictures folder
# (XDG_PICTURES_DIR, pointed into the output folder). A screenshot (F12) is taken at each step.
# Usage: tools/services_tour.sh [path/to/lanefire] [output folder]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
display=":${LANEFIRE_TOUR_DISPLAY:-97}"
mkdir -p "$out"
export XDG_PICTURES_DIR="$out/pictures"
game_options="--seed 4 --offline"  # no advert in front of the panels
source "$(dirname "$0")/tour-start.sh"

# Window pixels of the 540 x 960 window: the reference canvas at half size.
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; sleep 0.7; }
key() { xdotool key "$1"; sleep 0.7; }
shot() { xdotool key F12; sleep 0.8; }

key Return; key Return; key Return; key Return  # the tutorial of a first launch, read away
shot                       # the start screen offers the reward
click 270 775; shot        # collected: the gift shakes
sleep 1.5; shot            # the count
sleep 3; shot              # the congratulation
sleep 2; click 270 730; shot  # closed: the coins are in the header, the button has gone
click 270 480; sleep 4; shot  # play
sleep 25; shot             # the crash: the game-over screen with the share panel
click 283 530; shot        # Share: the picture is saved
kill "$game_pid"
ls "$shots"/*.png
