#!/usr/bin/env bash
# Builds the web build and plays it in the system's headless chromium (tests/web), on a page
# served from 127.0.0.1. Bounded in time: fails rather than hangs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" web >/dev/null

# The browser driver from npm; it downloads no browser of its own.
if [[ ! -d "$root/tests/web/node_modules/puppeteer-core" ]]; then
    (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 timeout 300 npm ci --no-audit --no-fund >/dev/null)
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" \
        2>/dev/null && break
    sleep 0.1
done

cd "$root/tests/web"
# The whole run is bounded here: the test runner of Debian's node has no timeout option.
LANEFIRE_WEB_URL="http://127.0.0.1:$port/index.html" timeout 400 \
    node --test play.test.mjs
