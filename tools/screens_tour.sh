#!/usr/bin/env bash
# A tour of the screens as a player sees them: a first launch on a virtual display, played
# with the mouse and keys: the tutorial, settings (sound and music switched off), the store,
# the garage, a run to its crash, its advert, the game-over screen and a restart. A screenshot (F12) is
# taken at each step. Usage: tools/screens_tour.sh [path/to/lanefire] [output folder]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
display=":${LANEFIRE_TOUR_DISPLAY:-96}"
game_options="--seed 4"
source "$(dirname "$0")/tour-start.sh"

# Window pixels of the 540 x 960 window: the reference canvas at half size.
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; sleep 0.7; }
key() { xdotool key "$1"; sleep 0.7; }
shot() { xdotool key F12; sleep 0.8; }

shot                       # the tutorial of a first launch
click 270 612; shot        # its second page
click 270 612; shot        # the third: rockets
click 270 612; shot        # the fourth: coins and cards
key Return; key Return     # read away with Enter: the first shows the frame the clicks hid
click 95 835; shot         # settings
click 385 197; click 385 268; shot  # sound and music off
click 270 800              # close
click 270 835; shot        # the store
key Escape                 # closed with Escape
click 445 835; shot        # the garage
click 270 822              # back
click 270 480; sleep 4; shot  # play
sleep 25; shot             # the crash, and the advert that follows it
click 486 54; shot         # the advert closed: the game-over screen
click 270 630; sleep 2; shot  # restart: straight into a new run
kill "$game_pid"
ls "$shots"/*.png
