#!/usr/bin/env bash
# Sets up, builds and plays. Options are passed to the game (try --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" release
exec "$root/build/release/lanefire" "$@"
