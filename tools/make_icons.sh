#!/usr/bin/env bash
# Makes the PNG icons in data/icons from data/lanefire.svg, once after the SVG changed; the
# build and the install use the PNGs kept in the repository. Needs rsvg-convert (package
# librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v rsvg-convert > /dev/null; then
    echo "make_icons: needs rsvg-convert: apt-get install librsvg2-bin" >&2
    exit 1
fi
for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$root/data/lanefire.svg" -o "$root/data/icons/lanefire-$size.png"
done
