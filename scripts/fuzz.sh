#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from its seed corpus
# in fuzz/corpus/NAME, which is only read. An input that fails is kept in build/fuzz/findings.
# Usage: scripts/fuzz.sh [SECONDS for each target, default 20]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
"$root/scripts/build.sh" fuzz

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build="$root/build/fuzz"
findings="$build/findings"
mkdir -p "$findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failed=0
for corpus in "$root"/fuzz/corpus/*/; do
    name="$(basename "$corpus")"
    log="$build/$name.log"
    # New inputs go to a scratch folder: the repository keeps its small corpus.
    mkdir -p "$work/$name"
    if "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$findings/$name-" "$work/$name" "$corpus" >"$log" 2>&1; then
        echo "fuzz: fuzz_$name: $(grep -o 'Done [0-9]* runs' "$log" || echo 'ran') in $seconds s"
    else
        tail -n 40 "$log" >&2
        echo "fuzz: fuzz_$name failed; the whole log is $log, the input in $findings" >&2
        failed=1
    fi
done
exit "$failed"
