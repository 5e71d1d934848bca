#!/usr/bin/env bash
# The menus played from the keyboard alone, as a player without a mouse would: the tutorial,
# the start screen's focus frame walked with the arrow keys, the settings panel, the garage, a
# click that hides the frame, a run and its game-over screen. A screenshot (F12) at each step.
# Usage: tools/focus_tour.sh [path/to/lanefire] [output folder]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
display=":${LANEFIRE_TOUR_DISPLAY:-87}"
game_options="--seed 4"
source "$(dirname "$0")/tour-start.sh"

key() { xdotool key "$1"; sleep 0.7; }
shot() { xdotool key F12; sleep 0.8; }

shot                                      # the tutorial: its NEXT framed
key Return; key Return; key Return; key Return; shot  # read away: the frame on PLAY
key Down; key Down; key Left; shot        # down to SETTINGS
key Return; sleep 0.5; shot               # the panel: its first switch framed
key Down; key Down; key Down; shot        # down to FACEBOOK
key Escape; sleep 0.5; shot               # closed: back on PLAY
key Down; key Down; key Right; key Return; sleep 1; shot  # the garage: CHOOSE framed
key Down; shot                            # BACK
key Return; sleep 0.5; shot               # closed: back on PLAY
xdotool mousemove --window "$window" 500 600 click 1; sleep 0.7; shot  # a click hides it
key Up; shot                              # an arrow shows it again, where it was
key Up; key Up; key Return; sleep 4; shot  # PLAY pressed: a run, no frame
sleep 25; key Escape; sleep 1.5; shot     # the crash, its advert closed: RESTART framed
key Up; shot                              # up into the share strip
key Down; key Return; sleep 2; shot       # restart: straight into a new run
kill "$game_pid"
ls "$shots"/*.png
