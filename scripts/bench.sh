#!/usr/bin/env bash
# Sets up, builds optimised and runs every benchmark. Arguments go to each benchmark
# (for example --benchmark_filter=Prefs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" release
for bench in "$root"/build/release/bench_*; do
    [[ -x "$bench" ]] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
