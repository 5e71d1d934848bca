#!/usr/bin/env bash
# A first look at a run: plays one on a virtual display with --autostart, swipes through the
# lanes with the arrow keys (the window turns them into swipes) and takes a screenshot every
# two seconds. Usage: tools/swipe_tour.sh [path/to/lanefire] [output folder]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
display=":${LANEFIRE_TOUR_DISPLAY:-97}"
seed=5
seconds=20
source "$(dirname "$0")/tour-start.sh"

shot() { xdotool key F12; sleep 1.1; }
step() { xdotool key "$1"; sleep 0.9; }

shot                                # the start, in the middle lane
step Right; shot                    # one lane to the right
step Right; step Right; shot        # the right edge: the second press moves nothing
step Left; step Left; step Left; shot  # two lanes left of the middle
step Left; step Left; shot          # the left edge
step Up; shot                       # a boost (refused while the start-up ramp runs)
wait "$game_pid" || true
ls "$shots"/*.png
