#!/usr/bin/env bash
# A look at rockets and crashes: plays a run on a virtual display with --autostart, weaves
# across the lanes to find rocket pickups, presses the fire button a few times a second (so a
# picked-up rocket flies at once) and takes a screenshot about every second until the run is
# well over. The run's log (run.log) says when a rocket was picked up and when one hit.
# Usage: tools/rocket_crash_tour.sh [path/to/lanefire] [output folder] [seed] [seconds]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
seed="${3:-5}"
seconds="${4:-40}"
display=":${LANEFIRE_TOUR_DISPLAY:-96}"
source "$(dirname "$0")/tour-start.sh"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The fire button's centre: 190 and 300 reference units in from the bottom-right corner of a
# 1080 x 1920 canvas that matches width and height half and half.
scale="$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { print sqrt(w / 1080 * h / 1920) }')"
fire_x="$(awk -v w="$WIDTH" -v s="$scale" 'BEGIN { printf "%d", w - 190 * s }')"
fire_y="$(awk -v h="$HEIGHT" -v s="$scale" 'BEGIN { printf "%d", h - 300 * s }')"

weave=(Left Left Right Right Right Right Left Left)
step=0
while kill -0 "$game_pid" 2>/dev/null; do
    xdotool key --window "$window" "${weave[step % ${#weave[@]}]}" 2>/dev/null || true
    step=$((step + 1))
    for _ in 1 2 3 4; do
        xdotool mousemove --window "$window" "$fire_x" "$fire_y" click 1 2>/dev/null || true
        sleep 0.26
    done
    xdotool key --window "$window" F12 2>/dev/null || true
done
ls "$shots"/*.png
