#!/usr/bin/env bash
# Sets up, checks formatting and the engine layer's includes, builds with the sanitizers and
# runs every test, then runs them again built as the game is (optimised, with the memory pools
# that the sanitizers turn off), runs each fuzz target for 20 s, and last plays the web build in
# headless chromium. Fails on any failure or sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/check.sh"
"$root/scripts/build.sh" test

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="exitcode=23"
ctest --test-dir "$root/build/test" --output-on-failure -j "$(nproc)" "$@"
"$root/scripts/build.sh" release-test
ctest --test-dir "$root/build/release-test" --output-on-failure -j "$(nproc)" "$@"
"$root/scripts/fuzz.sh" 20
"$root/scripts/web-test.sh"
