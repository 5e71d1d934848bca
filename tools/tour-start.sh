# Sourced by the tours: starts a virtual display and the game on it, and sets $game_pid,
# $window and $shots (the folder of its screenshots). Needs $game, $out and $display, and
# either $game_options or $seed and $seconds (a run started at once with --autostart).
# $screen sets the display's size; with $window_manager set, openbox (when installed) manages
# the windows, as full screen needs.
mkdir -p "$out"
Xvfb "$display" -screen 0 "${screen:-720x1080x24}" -nolisten tcp &
xvfb=$!
game_pid=""
trap 'kill "$game_pid" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
# A display that is taken belongs to someone else: the tour must not play on it.
if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "tour: display $display is in use; set LANEFIRE_TOUR_DISPLAY to a free number" >&2
    exit 1
fi
export DISPLAY="$display"
# Before the game, so that no change of focus pauses the run at its start.
if [ -n "${window_manager:-}" ] && command -v openbox > /dev/null; then
    openbox > /dev/null 2>&1 &
    sleep 1
fi
if [ -z "${game_options:-}" ]; then game_options="--autostart --seed $seed --seconds $seconds"; fi
# The screenshots (F12) and shared pictures go to $shots, not the player's pictures folder.
pictures="${XDG_PICTURES_DIR:-$out/pictures}"
shots="$pictures/Lanefire"
# --verbose: the tours read the game's info lines from run.log.
# shellcheck disable=SC2086 # the options are words
XDG_CONFIG_HOME="$out/config" XDG_PICTURES_DIR="$pictures" \
    "$game" $game_options --verbose --data-dir "$out" > "$out/run.log" 2>&1 &
game_pid=$!
sleep 2
window="$(xdotool search --sync --name Lanefire | head -1)"
# The tours click in the pixels of a 540 x 960 window; the game opens at the screen's size.
xdotool windowsize --sync "$window" 540 960
xdotool windowfocus --sync "$window"
