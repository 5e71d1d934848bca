#!/usr/bin/env bash
# Sets up, builds and plays. Options are passed to the game (try --help). With --web, builds
# the web build and serves it on 127.0.0.1 (PORT, else 8080) until Ctrl-C; open the address
# it prints in a browser.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "${1:-}" == --web ]]; then
    "$root/scripts/build.sh" web
    port="${PORT:-8080}"
    echo "Lanefire is served at http://127.0.0.1:$port/index.html (Ctrl-C stops it)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web"
fi
"$root/scripts/build.sh" release
exec "$root/build/release/lanefire" "$@"
