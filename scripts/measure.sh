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
# The software GL driver keeps each variant it compiles of a program (one for each pass, target
# and kind of texture the warm-up draws) under a hash of the program's code, but compiling a
# variant rewrites that code in place: a variant looked up after another of its program was
# compiled in the same launch is looked up under another key. A first launch stores the first
# variant of each program under one key and the rest under the other; the second reads its
# programs from the driver's cache in another form and compiles nearly every variant again;
# from then on a launch finds its variants up to the first it lacks, compiles that one (of the
# lit program and of the flat one: two new entries), and finds the rest. Nothing the game draws
# differs between launches; the cache settles once every variant has been the first one compiled
# in some launch, after a dozen launches (the lit program has twelve variants). So the second and
# third launches are measured as they come, then the cache is settled by launches until one adds
# nothing to it, and the settled figure is the median of three runs. Those launches run under
# valgrind too (without a tool, which is quicker): valgrind shows the driver another processor,
# and the driver keeps a separate cache for each. What a settled launch still compiles (about
# 4 % of it) the driver never caches.
driver_cache_entries() {
    find "$XDG_CACHE_HOME/mesa_shader_cache" -type f 2>/dev/null | wc -l
}
# Runs the command (a one-frame launch) until a run leaves the driver's cache as it found it;
# prints how many runs it took.
settle_driver_cache() {
    local runs=0 before
    while ((runs < 40)); do
        before=$(driver_cache_entries)
        "$@" >/dev/null 2>&1
        runs=$((runs + 1))
        if (($(driver_cache_entries) == before)); then
            echo "$runs"
            return
        fi
    done
    echo "the GL driver's cache did not settle in $runs launches" >&2
    exit 1
}
echo "   a second launch: the driver compiles nearly every variant again"
main_thread_instructions "$game" --frames 1 --data-dir "$work/window-second"
echo "   a third launch: one variant of each program compiled"
main_thread_instructions "$game" --frames 1 --data-dir "$work/window-third"
settled=$(settle_driver_cache valgrind --tool=none "$game" --frames 1 --data-dir "$work/settle")
echo "   both warm, the driver's cache settled (after $((settled + 3)) launches in all, the last adding"
echo "   nothing to it): three runs, their median and spread"
for run in 1 2 3; do
    main_thread_instructions "$game" --frames 1 --data-dir "$work/window2-$run"
done | sort -n | awk '
    { count[NR] = $1; print "   " $1 }
    END {
        printf "   median %d, spread %.1f %% of it\n", count[2], 100 * (count[3] - count[1]) / count[2]
    }'
echo "   the sound cache cold, the GL driver's cache settled"
XDG_CACHE_HOME="$work/sound-cold" MESA_SHADER_CACHE_DIR="$work/cache" \
    main_thread_instructions "$game" --frames 1 --data-dir "$work/window3"
settle_driver_cache valgrind --tool=none "$game" --scene RenderCheck --frames 1 \
    --data-dir "$work/settle" >/dev/null
echo "   the window and GL driver alone (--scene RenderCheck), its cache settled"
main_thread_instructions "$game" --scene RenderCheck --frames 1 --data-dir "$work/window4"
# Outside valgrind the driver has a cache of its own to settle.
settle_driver_cache "$game" --frames 1 --data-dir "$work/settle" >/dev/null
echo "   wall seconds of three warm starts, the driver's cache settled"
for run in 1 2 3; do
    start=$(date +%s.%N)
    "$game" --frames 1 --data-dir "$work/wall$run" >/dev/null
    echo "   $(echo "$(date +%s.%N) - $start" | bc) s"
done

# The hitch figure comes from a run with a crash and a restart in it, the same each time: a
# headless autopilot run of seed 1 (its first crash comes at 31 s), recorded, then replayed in
# a window. Its longest frame of main-thread work against the median.
"$game" --headless --autopilot --seconds 45 --seed 1 --data-dir "$work/recorded" \
    --record "$work/hitch.replay" >/dev/null
hitch_run() {
    "$game" --replay "$work/hitch.replay" --frame-stats |
        grep -E "^(Frame stats|Draw calls|End state):" | awk '
            { print "   " $0 }
            /busy: median/ {
                match($0, /busy: median [0-9.]+/); median = substr($0, RSTART + 13, RLENGTH - 13)
                match($0, /longest [0-9.]+ ms$/); longest = substr($0, RSTART + 8, RLENGTH - 11)
                printf "   longest busy frame %.1f x the median\n", longest / median
            }'
}

echo "== hitches and draw calls: seed 1's recorded autopilot run (45 s, a crash and a restart),"
echo "   replayed in a window"
echo "   a first launch: the GL driver's shader cache and the sound cache cold"
XDG_CACHE_HOME="$work/hitch-cache" hitch_run
# A second launch still compiles nearly every shader variant again (above): settle it first.
XDG_CACHE_HOME="$work/hitch-cache" settle_driver_cache "$game" --frames 1 \
    --data-dir "$work/settle" >/dev/null
echo "   again, with both warm (the driver's cache settled)"
XDG_CACHE_HOME="$work/hitch-cache" hitch_run

# Smooth motion: the window draws at the display's rate (under Xvfb: no vsync, capped at 60)
# while the game keeps its 30 game frames a second. The main thread's processor time a drawn
# frame says what a slower machine needs; the same run held to two cores shows one holds it.
echo "== smooth motion in a window: seed 2's autopilot for 30 s (--offline), drawn and game"
echo "   frames a second and the main thread's processor time a drawn frame"
smooth_run() {
    local folder="$work/smooth-$1"
    shift
    "$@" --autopilot --offline --seconds 30 --seed 2 --frame-stats --data-dir "$folder" |
        sed -n 's/^Frame rates: //p' | awk '
            { print "   " $0 }
            {
                match($0, /^[0-9.]+/); drawn = substr($0, RSTART, RLENGTH)
                match($0, /, [0-9.]+ game/); game = substr($0, RSTART + 2, RLENGTH - 7)
                verdict = drawn >= 55 && game >= 29.5 && game <= 30.5 ? "holds" : "falls short of"
                printf "   %s 55 drawn and 30 game frames a second\n", verdict
            }'
}
echo "   every core"
smooth_run all "$game"
echo "   two cores (taskset -c 0,1)"
smooth_run two taskset -c 0,1 "$game"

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

# The steady driving frame, before the first restart: seed 18's autopilot drives for minutes
# without a crash, so 180 s less 60 s of its run is two minutes of driving alone.
echo "== a steady driving frame, headless (seed 18's autopilot, 180 s less 60 s): instructions"
for seconds in 60 180; do
    valgrind --tool=callgrind --callgrind-out-file="$work/steady.$seconds" \
        "$game" --headless --autopilot --seconds "$seconds" --seed 18 \
        --data-dir "$work/steady$seconds" >/dev/null 2>&1
done
short=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/steady.60")
long=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/steady.180")
echo "   $(((long - short) / 3600)) instructions a frame"
rm -f "$work"/steady.*
echo "== heap allocations of a real run between 60 s and 180 s (memcheck, seed 18's autopilot)"
for seconds in 60 180; do
    valgrind --tool=memcheck "$game" --headless --autopilot --seconds "$seconds" --seed 18 \
        --data-dir "$work/heap$seconds" 2>&1 >/dev/null |
        sed -n 's/.*total heap usage: *\([0-9,]*\) allocs.*/\1/p' | tr -d ,
done | paste -sd' ' | awk '{ print "   " $2 - $1 " allocations" }'

echo "== driving frames headless (bench_scene): allocations per frame (pool growths included)"
echo "   and game seconds per second of wall time and of the main thread's processor time"
"$root/build/release/bench_scene"
echo "== the physics layer against bare Bullet (bench_physics, on one core, median of five)"
taskset -c "$(($(nproc) - 1))" "$root/build/release/bench_physics" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep _median | awk '
        { print "   " $0; time[$1] = $2 }
        END {
            printf "   with rays %.2f x bare Bullet, without %.2f x\n",
                time["OurLayerStep/1_median"] / time["BareBulletStep/1_median"],
                time["OurLayerStep/0_median"] / time["BareBulletStep/0_median"]
        }'
echo "== drawing under the software rasteriser (bench_render): a field of meshes, and the road"
"$root/build/release/bench_render" --benchmark_filter='RenderFrame|RoadFrame'
echo "== a drawing between two game frames (bench_render): the road at the latest frame (100)"
echo "   and halfway from the one before (50), every moved pose and interface item blended"
"$root/build/release/bench_render" --benchmark_filter='RoadDrawnBetweenFrames'

echo "== restarts (bench_restarts): a frame and the memory after 1, 10 and 100 restarts in one process"
echo "   seed 1, the autopilot driving; runs longer than 120 s end in a game over; the three"
echo "   measured runs are given the same road, so only what the restarts left behind differs"
"$root/build/release/bench_restarts" --benchmark_format=console 2>/dev/null |
    sed -n 's/^FrameAfterRestarts\/\([0-9]*\)\/.* heap_MB=\([0-9.]*\) objects=\([0-9.k]*\) resident_MB=\([0-9.]*\) tweens=\([0-9.k]*\).*/   after \1: heap \2 MB, resident \4 MB, \3 objects, \5 tweens/p'
# Each call of the measured frames is counted alone and dumped as it returns: .1, .2 and .3.
valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrames*' \
    --dump-after='(anonymous namespace)::MeasuredFrames(lf::Engine&)' \
    --callgrind-out-file="$work/restarts.%p" "$root/build/release/bench_restarts" >/dev/null 2>&1
for dump in 1 2 3; do
    file=$(ls "$work"/restarts.*."$dump")
    sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$file"
done | paste -s -d ' ' | awk '{ printf "   instructions a frame (300 frames of driving at the start of a run): after 1: %d, after 10: %d (%+.1f %%), after 100: %d (%+.1f %%)\n", $1 / 300, $2 / 300, 100 * ($2 / $1 - 1), $3 / 300, 100 * ($3 / $1 - 1) }'
rm -f "$work"/restarts.*

echo "== the web build's page (build/web): bytes of its files, as served and gzip-compressed"
"$root/scripts/build.sh" web >/dev/null
for file in index.html lanefire.js lanefire.wasm lanefire.data; do
    printf '   %-14s %9d %9d\n' "$file" "$(stat -c %s "$root/build/web/$file")" \
        "$(gzip -9 -c "$root/build/web/$file" | wc -c)"
done

# A long session in the browser: seed 3's autopilot (verbose, to count its crashes) plays,
# crashes and restarts in headless chromium for LANEFIRE_WEB_MINUTES (30 by default). The
# game's frames are timed where the page hands them to requestAnimationFrame: each minute its
# frames per second, the wasm memory, the JS heap kept (the console lines the DevTools keep for
# this script are part of it) and the WebGL objects held; for the first minute the time to the
# first picture (the first frame sets the game up, as loading does) and, after it, the longest
# frame against the median, a stall on first use.
minutes="${LANEFIRE_WEB_MINUTES:-30}"
echo "== the web build in headless chromium: $minutes minutes of seed 3's autopilot"
if [[ ! -d "$root/tests/web/node_modules/puppeteer-core" ]]; then
    (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
# Read from standard input, the script finds puppeteer-core from the folder it runs in.
(cd "$root/tests/web" && LANEFIRE_WEB_URL="http://127.0.0.1:$port/index.html?autopilot&seed=3&verbose" \
    LANEFIRE_WEB_MINUTES="$minutes" LANEFIRE_WEB_PROFILE="$work/chromium" \
    node --input-type=module - <<'SESSION'
import puppeteer from 'puppeteer-core';

const minutes = Number(process.env.LANEFIRE_WEB_MINUTES);
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=540,960'];
if (process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: process.env.LANEFIRE_CHROMIUM || '/usr/bin/chromium',
                                        headless: true, args, userDataDir: process.env.LANEFIRE_WEB_PROFILE});
const page = await browser.newPage();
await page.setViewport({width: 540, height: 960});
let crashes = 0;
page.on('console', (message) => {
  if (message.text().includes('Autopilot: crashed')) crashes++;
  if (message.type() === 'error') console.log(`   console error: ${message.text()}`);
});
page.on('pageerror', (error) => console.log(`   page error: ${error.message}`));
const started = Date.now();
let loads = 0;
page.on('load', () => {
  if (++loads > 1) console.log(`   the page loaded again after ${((Date.now() - started) / 1000).toFixed(0)} s`);
});
// An animation frame in which the game drew (cleared the canvas) is one of its frames: its time
// stamp, and the milliseconds it kept the main thread. With smooth motion on, every one draws.
await page.evaluateOnNewDocument(() => {
  const request = window.requestAnimationFrame.bind(window);
  const clear = WebGL2RenderingContext.prototype.clear;
  let drew = false;
  WebGL2RenderingContext.prototype.clear = function (...args) {
    drew = true;
    return clear.apply(this, args);
  };
  // WebGL objects the game holds: made less deleted, of each kind.
  window.lanefireGl = {Buffer: 0, Texture: 0, VertexArray: 0, Framebuffer: 0};
  for (const kind of Object.keys(window.lanefireGl)) {
    const make = WebGL2RenderingContext.prototype['create' + kind];
    const remove = WebGL2RenderingContext.prototype['delete' + kind];
    WebGL2RenderingContext.prototype['create' + kind] = function (...args) {
      window.lanefireGl[kind]++;
      return make.apply(this, args);
    };
    WebGL2RenderingContext.prototype['delete' + kind] = function (object) {
      if (object) window.lanefireGl[kind]--;
      return remove.call(this, object);
    };
  }
  window.lanefireFrames = [];
  window.requestAnimationFrame = (callback) => request((stamp) => {
    const start = performance.now();
    drew = false;
    callback(stamp);
    if (!drew) return;
    const end = performance.now();
    window.lanefireFrames.push(stamp, end - start);
    if (window.lanefireFirstPicture === undefined) window.lanefireFirstPicture = end;
  });
});
await page.goto(process.env.LANEFIRE_WEB_URL, {waitUntil: 'load'});

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
// A page that went away meanwhile (a link followed in the tab) is said and sampled once back.
const take = async () => {
  for (;;) {
    try {
      return await page.evaluate(() => {
        const frames = window.lanefireFrames;
        window.lanefireFrames = [];
        return {frames, wasm: HEAP8.buffer.byteLength, firstPicture: window.lanefireFirstPicture,
                gl: {...window.lanefireGl}};
      });
    } catch (error) {
      console.log(`   the page at ${page.url()} could not be sampled (${error.message})`);
      await new Promise((resolve) => setTimeout(resolve, 5000));
    }
  }
};
const cdp = await page.createCDPSession();
const mb = (bytes) => (bytes / 1048576).toFixed(1);
let previous = null;
for (let minute = 1; minute <= minutes; minute++) {
  await new Promise((resolve) => setTimeout(resolve, 60000));
  const {frames, wasm, firstPicture, gl} = await take();
  // What the heap keeps, not the garbage a collection has yet to take.
  await cdp.send('HeapProfiler.collectGarbage');
  const {JSHeapUsedSize} = await page.metrics();
  const stamps = frames.filter((_, i) => i % 2 === 0);
  const busy = frames.filter((_, i) => i % 2 === 1);
  const gaps = stamps.slice(1).map((stamp, i) => stamp - stamps[i]);
  if (previous !== null) gaps.unshift(stamps[0] - previous);
  previous = stamps[stamps.length - 1];
  console.log(`   minute ${minute}: ${(stamps.length / 60).toFixed(1)} frames/s, wasm memory ` +
              `${mb(wasm)} MB, JS heap ${mb(JSHeapUsedSize)} MB, ${crashes} crashes so far, ` +
              `main-thread time of a frame median ${median(busy).toFixed(2)} ms, longest ` +
              `${Math.max(...busy).toFixed(1)} ms; WebGL buffers ${gl.Buffer}, textures ` +
              `${gl.Texture}, vertex arrays ${gl.VertexArray}, framebuffers ${gl.Framebuffer}`);
  if (minute === 1) {
    console.log(`   first picture ${firstPicture.toFixed(0)} ms after the page began to load; its ` +
                `frame, which sets the game up, ${busy[0].toFixed(1)} ms`);
    // The first interval holds the first frame.
    const played = gaps.slice(1);
    const longest = Math.max(...played);
    const longestAt = (stamps[played.indexOf(longest) + 1] - stamps[0]) / 1000;
    console.log(`   first minute after the first picture: frame interval median ` +
                `${median(played).toFixed(1)} ms, longest ${longest.toFixed(1)} ms ` +
                `(${(longest / median(played)).toFixed(1)} x, at ${longestAt.toFixed(1)} s), ` +
                `main-thread time of a frame ` +
                `longest ${Math.max(...busy.slice(1)).toFixed(1)} ms; the frames over 20 ms:`);
    busy.forEach((ms, i) => {
      if (ms > 20) {
        console.log(`     frame ${i + 1} at ${((stamps[i] - stamps[0]) / 1000).toFixed(1)} s: ` +
                    `${ms.toFixed(1)} ms`);
      }
    });
  }
}
await browser.close();
SESSION
)
