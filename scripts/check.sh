#!/usr/bin/env bash
# Checks the habits that the compiler cannot: every source file is formatted by the project's
# .clang-format, the engine layer (src/platform) includes nothing of the game, its folders
# include one another in one direction only, and the run, the player, the road's actors and the
# characters include neither the interface nor the adverts (those listen to the run's events).
# Names every offending file and fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
failed=0

# Names what broke a rule, one line each, under the rule's title; nothing when nothing did.
report() {
    local title="$1"
    shift
    (($# == 0)) && return
    echo "check: $title" >&2
    printf '  %s\n' "$@" >&2
    failed=1
}

if ! command -v clang-format >/dev/null; then
    echo "check: clang-format is not installed; run scripts/setup.sh" >&2
    exit 1
fi

mapfile -d '' sources < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
mapfile -t unformatted < <(clang-format --dry-run --Werror "${sources[@]}" 2>&1 |
    sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u)
report "not formatted by .clang-format (fix with: clang-format -i FILE...):" "${unformatted[@]}"

# A header of ours is one that exists under src/; the engine layer may only reach its own.
game_includes=()
while IFS=: read -r file line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
    if [[ "$header" == *..* || ( "$header" != platform/* && -e "src/$header" ) ]]; then
        game_includes+=("$file:$line: $header")
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src/platform)
report "the engine layer (src/platform) includes code outside it:" "${game_includes[@]}"

# Inside the engine layer the folders stand on one another in one direction: a folder may
# include its own headers and those of the folders its entry lists (all that lie below it),
# nothing above. The window shows the renderer's picture; the adverts draw over the interface
# and ask the system for the network; a recording or a replay stands above everything it
# records. Platform.{h,cpp} at the top ties them together and may include them all.
declare -A may_include=(
    [core]=""
    [physics]="core"
    [input]="core"
    [audio]="core"
    [prefs]="core"
    [system]="core"
    [tween]="core"
    [render]="core"
    [window]="core render"
    [ui]="core render input"
    [ads]="core render input ui system"
    [replay]="core render input ui ads prefs system"
)
upward_includes=()
while IFS=: read -r file line text; do
    folder=$(cut -d/ -f3 <<<"$file")
    [[ "$folder" == *.* ]] && continue
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform\/([^"]+)".*/\1/' <<<"$text")
    target=$(cut -d/ -f1 <<<"$header")
    [[ "$target" == "$folder" ]] && continue
    if [[ ! -v may_include[$folder] ]]; then
        upward_includes+=("$file: the folder $folder has no place in the table of layers")
    elif [[ "$target" == *.* || " ${may_include[$folder]} " != *" $target "* ]]; then
        upward_includes+=("$file:$line: $folder may not include platform/$header")
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/' src/platform)
report "an engine folder includes one above it (see the table in scripts/check.sh):" "${upward_includes[@]}"

# The run speaks in events; the screens and the advert controller subscribe.
mapfile -t upward < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(ui|ads)/' \
    src/run src/player src/actors src/characters | sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*/: /')
report "the run, player, actors or characters include the interface or the adverts:" "${upward[@]}"

exit "$failed"
