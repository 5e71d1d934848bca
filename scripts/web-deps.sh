#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, Bullet, SQLite) with emscripten,
# from Debian's own source packages, into a cache folder that every later web build reuses.
# emscripten's ports would be downloaded from elsewhere, which this project never does.
# The machine's apt configuration is left alone: its Debian sources are copied into a private
# folder as source entries. Prints the cache folder on its last line.
set -euo pipefail
cache="${LANEFIRE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/lanefire-web-deps}"
prefix="$cache/prefix"
mkdir -p "$cache"

# Two builds at once would unpack over each other.
exec 9>"$cache/lock"
flock 9

if [[ -f "$prefix/done" ]]; then
    echo "$cache"
    exit 0
fi

for tool in emcc emcmake emmake tclsh apt-get; do
    command -v "$tool" >/dev/null || {
        echo "web-deps: $tool is missing; run scripts/setup.sh as root" >&2
        exit 1
    }
done

apt_dir="$cache/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
shopt -s nullglob
# Both of apt's formats: deb822 files, and the one-line lists of older installations.
rm -f "$apt_dir/parts/"*
for source in /etc/apt/sources.list.d/*.sources; do
    sed -E 's/^Types:.*/Types: deb-src/' "$source" >"$apt_dir/parts/$(basename "$source")"
done
cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' >"$apt_dir/one-line.list" || true
if [[ -z "$(ls "$apt_dir/parts")" && ! -s "$apt_dir/one-line.list" ]]; then
    echo "web-deps: the machine's apt sources name no Debian archive to take source entries from" >&2
    exit 1
fi
apt_options=(-o Dir::Etc::SourceList="$apt_dir/one-line.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
src="$cache/src"
mkdir -p "$src"
if [[ ! -f "$src/fetched" ]]; then
    apt-get "${apt_options[@]}" -q update
    (cd "$src" && apt-get "${apt_options[@]}" -q source --download-only libsdl2 libsdl2-mixer bullet sqlite3)
    touch "$src/fetched"
fi

# Unpacks the upstream tarball of a source package into a fresh folder and prints it.
unpack() {
    local package="$1" tarball
    tarball=$(ls "$src/${package}_"*.orig.tar.* | grep -v '\.asc$' | head -n 1)
    rm -rf "$src/$package"
    mkdir -p "$src/$package"
    tar -xf "$tarball" -C "$src/$package" --strip-components=1
    echo "$src/$package"
}

jobs="$(nproc)"
mkdir -p "$prefix/lib" "$prefix/include"

sdl=$(unpack libsdl2)
emcmake cmake -S "$sdl" -B "$sdl/build" -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
emmake make -C "$sdl/build" -j "$jobs" >/dev/null
emmake make -C "$sdl/build" install >/dev/null

mixer=$(unpack libsdl2-mixer)
# Only WAV: the game makes its sounds itself, so no codec is needed.
emcmake cmake -S "$mixer" -B "$mixer/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
emmake make -C "$mixer/build" -j "$jobs" >/dev/null
emmake make -C "$mixer/build" install >/dev/null

bullet=$(unpack bullet)
emcmake cmake -S "$bullet" -B "$bullet/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF \
    -DBUILD_BULLET3=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
emmake make -C "$bullet/build" -j "$jobs" BulletDynamics BulletCollision LinearMath >/dev/null
for library in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$bullet/build" -name "lib$library.a" | head -n 1)" "$prefix/lib/"
done
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

sqlite=$(unpack sqlite3)
(cd "$sqlite" && ./configure >/dev/null && make sqlite3.c >/dev/null)
# One thread, no extensions; the journal mode is chosen at run time (a browser has no shared
# memory for a write-ahead log).
emcc -O2 -c "$sqlite/sqlite3.c" -o "$sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite/sqlite3.o"
cp "$sqlite/sqlite3.h" "$prefix/include/"

touch "$prefix/done"
echo "$cache"
