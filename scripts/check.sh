#!/usr/bin/env bash
# Checks the habits that the compiler cannot: every source file is formatted by the project's
# .clang-format, the engine layer (src/platform) includes nothing of the game, and the run,
# the player, the road's actors and the characters include neither the interface nor the
# adverts (those listen to the run's events).
# Names every offending file and fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
failed=0

if ! command -v clang-format >/dev/null; then
    echo "check: clang-format is not installed; run scripts/setup.sh" >&2
    exit 1
fi

mapfile -d '' sources < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
mapfile -t unformatted < <(clang-format --dry-run --Werror "${sources[@]}" 2>&1 |
    sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u)
if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "check: not formatted by .clang-format (fix with: clang-format -i FILE...):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    failed=1
fi

# A header of ours is one that exists under src/; the engine layer may only reach its own.
game_includes=()
while IFS=: read -r file line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
    if [[ "$header" == *..* || ( "$header" != platform/* && -e "src/$header" ) ]]; then
        game_includes+=("$file:$line: $header")
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src/platform)
if [[ ${#game_includes[@]} -gt 0 ]]; then
    echo "check: the engine layer (src/platform) includes code outside it:" >&2
    printf '  %s\n' "${game_includes[@]}" >&2
    failed=1
fi

# The run speaks in events; the screens and the advert controller subscribe.
mapfile -t upward < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(ui|ads)/' \
    src/run src/player src/actors src/characters | sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*/: /')
if [[ ${#upward[@]} -gt 0 ]]; then
    echo "check: the run, player, actors or characters include the interface or the adverts:" >&2
    printf '  %s\n' "${upward[@]}" >&2
    failed=1
fi

exit "$failed"
