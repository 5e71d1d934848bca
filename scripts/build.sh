#!/usr/bin/env bash
# Configures and builds one flavour of the project: "release" (to play), "test"
# (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors) or "release-test" (the
# tests built as the game is, where the memory pools that sanitizers turn off are in use).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"

case "$flavour" in
    release) flags=(-DCMAKE_BUILD_TYPE=Release -DLANEFIRE_TESTS=OFF -DLANEFIRE_BENCHMARKS=ON) ;;
    test) flags=(-DCMAKE_BUILD_TYPE=Debug -DLANEFIRE_SANITIZE=ON -DLANEFIRE_WERROR=ON) ;;
    release-test) flags=(-DCMAKE_BUILD_TYPE=Release -DLANEFIRE_BENCHMARKS=OFF) ;;
    *) echo "usage: $0 [release|test|release-test]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/$flavour" "${flags[@]}" >/dev/null
cmake --build "$root/build/$flavour" -j "$(nproc)"
