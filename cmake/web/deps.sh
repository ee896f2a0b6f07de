#!/usr/bin/env bash
# Builds the web build's libraries with emscripten from Debian's source packages, once: the result lands
# in a cache folder named after the compiler, every package version and this recipe, so that a later
# build (or CI on the same machine) reuses it. Prints the prefix on its last line.
#   cmake/web/deps.sh [CACHE_ROOT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-${TESSERA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessera-web}}"
jobs="${TESSERA_WEB_JOBS:-$(nproc)}"

# Source package, then the folder its upstream tarball unpacks to (a glob).
packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype sqlite3 fmtlib spdlog nlohmann-json3)

version_of() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1; }
# Read whole before it is cut: under pipefail, head leaving before emcc has written all fails the script.
emcc_says="$(emcc --version)"
key="emcc-$(sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p' <<<"$emcc_says")"
versions=""
for p in "${packages[@]}"; do
  v="$(version_of "$p")"
  if [ -z "$v" ]; then
    echo "web deps: no source package '$p' (is a deb-src entry configured? scripts/setup web adds one)" >&2
    exit 1
  fi
  versions+="$p=$v;"
done
recipe="$(sha256sum "$here/deps.sh" | cut -c1-12)"
key="$key-$(printf '%s' "$versions" | sha256sum | cut -c1-12)-$recipe"
prefix="$root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "web deps: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

work="$root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
cd "$work/src"
echo "web deps: fetching ${packages[*]}" >&2
apt-get source -q --download-only "${packages[@]}" >"$work/fetch.log" 2>&1 || {
  cat "$work/fetch.log" >&2
  exit 1
}
for t in *.orig.tar.*; do
  case "$t" in *.asc) continue ;; esac
  tar xf "$t"
done

# CMAKE_FIND_ROOT_PATH: emscripten's toolchain looks for packages only under its roots.
cm() {
  local src="$1" name="$2"
  shift 2
  echo "web deps: building $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || {
    tail -40 "$work/$name.log" >&2
    echo "web deps: $name failed; the whole log is $work/$name.log" >&2
    exit 1
  }
}

cm "$(echo SDL2-2.*)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cm "$(echo freetype-2.*)" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cm "$(echo SDL2_ttf-2.*)" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# PNG and JPEG through the stb_image that SDL_image carries: no libpng or zlib to build.
cm "$(echo SDL2_image-2.*)" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
# The game's sounds are WAV; Ogg comes through the stb_vorbis SDL_mixer carries.
cm "$(echo SDL2_mixer-2.*)" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=STB
cm "$(echo fmtlib-*)" fmt -DFMT_DOC=OFF -DFMT_TEST=OFF
cm "$(echo spdlog-1.*)" spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
  -DSPDLOG_NO_THREAD_ID=ON

# nlohmann/json is headers only.
mkdir -p "$prefix/include"
cp -r "$(echo json-3.*)/single_include/nlohmann" "$prefix/include/"

# SQLite: the upstream tree makes its one-file amalgamation with the host's tools, then emcc compiles it.
# No threads in the page, so the store commits on the main thread; exclusive locking keeps the WAL index
# in memory (a page has one connection and no shared memory between processes).
echo "web deps: building sqlite3" >&2
(
  mkdir -p "$work/build-sqlite3" && cd "$work/build-sqlite3" &&
    "$(echo "$work"/src/sqlite3-3.*/configure)" \
      --disable-tcl >"$work/sqlite3.log" 2>&1 &&
    make sqlite3.c >>"$work/sqlite3.log" 2>&1 &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
      -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 >>"$work/sqlite3.log" 2>&1 &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/"
) || {
  tail -40 "$work/sqlite3.log" >&2
  exit 1
}

printf '%s\n' "$versions" | tr ';' '\n' >"$prefix/VERSIONS"
touch "$prefix/.complete"
rm -rf "$work"
echo "web deps: built into $prefix" >&2
echo "$prefix"
