#!/usr/bin/env bash
# Configures and builds one flavour of the project: "release" (to play), "test"
# (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors), "release-test" (the
# tests built as the game is, where the memory pools that sanitizers turn off are in use) or
# "fuzz" (the fuzz targets, built with clang for libFuzzer) or "web" (the game as a static
# page for a browser, with emscripten: index.html, lanefire.js, lanefire.wasm, lanefire.data).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"

case "$flavour" in
    release) flags=(-DCMAKE_BUILD_TYPE=Release -DLANEFIRE_TESTS=OFF -DLANEFIRE_BENCHMARKS=ON) ;;
    test) flags=(-DCMAKE_BUILD_TYPE=Debug -DLANEFIRE_SANITIZE=ON -DLANEFIRE_WERROR=ON) ;;
    release-test) flags=(-DCMAKE_BUILD_TYPE=Release -DLANEFIRE_BENCHMARKS=OFF) ;;
    fuzz) flags=(-DCMAKE_BUILD_TYPE=Debug -DLANEFIRE_FUZZ=ON -DLANEFIRE_TESTS=OFF
                 -DLANEFIRE_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER=clang++-14) ;;
    web) flags=(-DCMAKE_BUILD_TYPE=Release -DLANEFIRE_TESTS=OFF -DLANEFIRE_BENCHMARKS=OFF) ;;
    *) echo "usage: $0 [release|test|release-test|fuzz|web]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh"
if [[ "$flavour" == web ]]; then
    # emscripten's tools load Debian's node modules, which a node from elsewhere does not see.
    export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
    deps="$("$root/scripts/web-deps.sh" | tail -n 1)"
    emcmake cmake -S "$root" -B "$root/build/web" "${flags[@]}" -DLANEFIRE_WEB_DEPS="$deps" >/dev/null
    cmake --build "$root/build/web" -j "$(nproc)"
    exit 0
fi
cmake -S "$root" -B "$root/build/$flavour" "${flags[@]}" >/dev/null
cmake --build "$root/build/$flavour" -j "$(nproc)"
