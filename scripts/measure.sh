#!/usr/bin/env bash
# Measures the performance figures the same way each time, on the optimised build: instruction
# counts (valgrind) where wall time is too noisy on a shared machine, the benchmarks and the
# game's own --frame-stats for the rest. Windowed figures run under xvfb-run without a display.
# Takes a few minutes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ -z "${DISPLAY:-}" ]]; then
    # 1130 tall: the window opens at 540 x 960 (85 % of the height), the size of every figure.
    exec xvfb-run -a -s "-screen 0 1280x1130x24" "$0" "$@"
fi
"$root/scripts/build.sh" release
game="$root/build/release/lanefire"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"  # cold caches first, then warm ones

# Instructions of the main thread of a run of the arguments.
main_thread_instructions() {
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/cg.%p" \
        "$@" >/dev/null 2>&1
    local file
    file=$(ls -S "$work"/cg.*-01 | head -1)  # the game, not a helper process it starts
    sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$file"
    rm -f "$work"/cg.*
}

echo "== headless cold start (--headless --frames 1): instructions"
main_thread_instructions "$game" --headless --frames 1 --data-dir "$work/cold"

echo "== windowed start to the first frame (--frames 1): main-thread instructions"
echo "   a first launch: the sound cache and the GL driver's shader cache cold"
main_thread_instructions "$game" --frames 1 --data-dir "$work/window1"
# A one-frame run under valgrind exits before the driver has written all it compiled; one more
# such run fills its cache.
main_thread_instructions "$game" --frames 1 --data-dir "$work/fill" >/dev/null
echo "   both warm"
main_thread_instructions "$game" --frames 1 --data-dir "$work/window2"
echo "   the sound cache cold, the GL driver's cache warm"
XDG_CACHE_HOME="$work/sound-cold" MESA_SHADER_CACHE_DIR="$work/cache" \
    main_thread_instructions "$game" --frames 1 --data-dir "$work/window3"
echo "   the window and GL driver alone (--scene RenderCheck), its cache warm"
main_thread_instructions "$game" --scene RenderCheck --frames 1 --data-dir "$work/window4"
echo "   wall seconds of three warm starts"
for run in 1 2 3; do
    start=$(date +%s.%N)
    "$game" --frames 1 --data-dir "$work/wall$run" >/dev/null
    echo "   $(echo "$(date +%s.%N) - $start" | bc) s"
done

# A windowed autopilot run of 150 s with a restart in it (seed 6), with its longest frame of
# main-thread work against the median.
hitch_run() {
    "$game" --autopilot --frame-stats --seconds 150 --seed 6 --data-dir "$1" |
        grep -E "^(Frame stats|Draw calls|Autopilot):" | awk '
            { print }
            /busy: median/ {
                match($0, /busy: median [0-9.]+/); median = substr($0, RSTART + 13, RLENGTH - 13)
                match($0, /longest [0-9.]+ ms$/); longest = substr($0, RSTART + 8, RLENGTH - 11)
                printf "   longest busy frame %.1f x the median\n", longest / median
            }'
}

echo "== hitches and draw calls: a windowed autopilot run of 150 s with a restart in it (seed 6)"
echo "   a first launch: the GL driver's shader cache and the sound cache cold"
XDG_CACHE_HOME="$work/hitch-cache" hitch_run "$work/hitch1"
echo "   again, with both warm"
XDG_CACHE_HOME="$work/hitch-cache" hitch_run "$work/hitch2"

echo "== autopilot: survival of the first run of 20 seeds, headless"
for seed in $(seq 1 20); do
    "$game" --headless --autopilot --seconds 1200 --seed "$seed" --data-dir "$work/pilot$seed" |
        sed -n 's/.*the first after \([0-9.]*\) s.*/\1/p'
done | sort -n | awk '{ s[NR] = $1 } END { printf "   median %.1f s, shortest %.1f s, longest %.1f s\n", (s[10] + s[11]) / 2, s[1], s[NR] }'

echo "== headless autopilot run of 600 s (seed 6): game seconds per real second, crashes and restarts included"
start=$(date +%s.%N)
"$game" --headless --autopilot --seconds 600 --seed 6 --data-dir "$work/speed" >/dev/null
echo "   $(echo "600 / ($(date +%s.%N) - $start)" | bc) x real time"

echo "== the economy (bench_economy): a beginner's second car, and the hours the whole roster takes"
echo "   ten minutes of game time on a fresh saved game for each of ten seeds, the autopilot's runs"
echo "   cut short at 30, 45 or 60 points, seeking coins or only taking those in its way (seeks:0,"
echo "   a beginner's one coin a run); seeds_bought: seeds on which the second car could be"
echo "   bought, at the latest after latest_minutes"
"$root/build/release/bench_economy" 2>/dev/null | grep -E "^(SecondCar|WholeRoster)"

echo "== driving frames headless (bench_scene): allocations per frame and game seconds per real second"
"$root/build/release/bench_scene"
echo "== the physics layer against bare Bullet (bench_physics)"
"$root/build/release/bench_physics"
echo "== drawing under the software rasteriser (bench_render): a field of meshes, and the road"
"$root/build/release/bench_render" --benchmark_filter='RenderFrame|RoadFrame'

echo "== the web build's page (build/web): bytes of its files, as served and gzip-compressed"
"$root/scripts/build.sh" web >/dev/null
for file in index.html lanefire.js lanefire.wasm lanefire.data; do
    printf '   %-14s %9d %9d\n' "$file" "$(stat -c %s "$root/build/web/$file")" \
        "$(gzip -9 -c "$root/build/web/$file" | wc -c)"
done
