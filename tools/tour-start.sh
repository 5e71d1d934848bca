# Sourced by the tours: starts a virtual display and a run on it with --autostart, and sets
# $game_pid and $window. Needs $game, $out, $display, $seed and $seconds.
mkdir -p "$out"
Xvfb "$display" -screen 0 720x1080x24 -nolisten tcp &
xvfb=$!
trap 'kill "$game_pid" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$display"
"$game" --autostart --seed "$seed" --seconds "$seconds" --data-dir "$out" > "$out/run.log" 2>&1 &
game_pid=$!
sleep 2
window="$(xdotool search --sync --name Lanefire | head -1)"
xdotool windowfocus --sync "$window"
