#!/usr/bin/env bash
# The pause and the full screen as a player sees them, on a 1280 x 1024 virtual display: a run
# that drives itself is paused with P, resumed with Enter, paused with Escape, its settings
# opened and closed, then shown full screen with F11 and paused and resumed there with a click
# between the bars. A screenshot (F12, the picture without its bars) is taken at each step.
# F11 fills the screen only under a window manager: openbox runs when it is installed.
# Usage: tools/pause_tour.sh [path/to/lanefire] [output folder]
set -euo pipefail
game="${1:-build/release/lanefire}"
out="${2:-$(mktemp -d)}"
display=":${LANEFIRE_TOUR_DISPLAY:-93}"
screen=1280x1024x24
window_manager=openbox
game_options="--autopilot --offline --seed 4"
source "$(dirname "$0")/tour-start.sh"

# Window pixels of the 540 x 960 window: the reference canvas at half size.
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; sleep 0.7; }
key() { xdotool key "$1"; sleep 0.7; }
shot() { xdotool key F12; sleep 0.8; }

sleep 3
key p; shot                # the pause panel over the run
sleep 2; shot              # nothing has moved
key Return; sleep 2; shot  # resumed
key Escape; shot           # paused again
click 270 470; shot        # its settings
key Escape; sleep 0.5; shot  # back on the pause panel
key p; key F11; sleep 1; shot  # full screen: the picture 576 x 1024 between bars
key p; shot                # paused there
# RESUME in screen pixels: the picture starts 352 pixels in and is 1024 / 1920 of the canvas.
xdotool mousemove 640 400 mousedown 1 sleep 0.1 mouseup 1; sleep 1; shot
kill "$game_pid"
ls "$shots"/*.png
