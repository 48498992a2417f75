#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html, the program's .js and .wasm, the
# packed resources, the manifest, the service worker and the icons.
#   bash scripts/web.sh            install what is missing, build the libraries once, build the game
#   bash scripts/web.sh --serve    the same, then serve build-web/ on 127.0.0.1 and print the address
#   bash scripts/web.sh --libs     only the libraries (CI warms its cache with this)
#   bash scripts/web.sh --test     the same build, then its tests in headless Chromium (tests/web/)
#   bash scripts/web.sh --test-wasm  the tests that need no GL, built as WebAssembly, run by node
#                                  (build-web/tests/grel-tests-wasm.js; gtest options follow --)
#   bash scripts/web.sh -j N       N compilers at once (default: one per processor, or JOBS=N)
# The libraries (SDL2, SDL2_mixer, SDL2_ttf, freetype, Bullet, yaml-cpp, pugixml) are built from
# Debian's own source packages into a cache outside the tree, one folder per set of versions:
# GREL_WEB_CACHE (default ~/.cache/grel-web). A version change builds a new folder; nothing else does.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${JOBS:-$(nproc)}"
serve=0
libs_only=0
run_tests=0
wasm_tests=0
wasm_test_args=()
port="${PORT:-8080}"
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --libs) libs_only=1 ;;
    --test) run_tests=1 ;;
    --test-wasm) wasm_tests=1 ;;
    --) shift; wasm_test_args=("$@"); break ;;
    -j) jobs="${2:?-j needs a number}"; shift ;;
    -j*) jobs="${1#-j}" ;;
    *) echo "web.sh: unknown option '$1' (--serve, --libs, --test, --test-wasm, -j N)" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "web.sh: the job count must be a whole number above 0, not '$jobs'" >&2
  exit 2
fi

# --- What the build needs from Debian ----------------------------------------------------------
packages=(emscripten node-acorn dpkg-dev cmake make python3 fonts-dejavu-core libglm-dev libstb-dev)
# The browser tests: Debian's Chromium, driven by puppeteer-core from npm.
if [ "$run_tests" -eq 1 ]; then
  packages+=(chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
bash scripts/install-deps.sh --only "${packages[@]}"
# The tool chain's own JavaScript needs acorn, which only Debian's node finds by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

emver=$(dpkg-query -W -f='${Version}' emscripten)
cache_root="${GREL_WEB_CACHE:-$HOME/.cache/grel-web}"

# --- The libraries, from Debian's source packages ---------------------------------------------
sources=(libsdl2 libsdl2-mixer libsdl2-ttf freetype bullet yaml-cpp pugixml)
apt_dir="$cache_root/apt"
src_dir="$cache_root/src"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$src_dir"
# A private sources list and state folder: the machine's own apt configuration is left alone.
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)
echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt_dir/parts/bookworm-src.list"
if [ -z "$(ls "$apt_dir/lists" 2>/dev/null | grep -v partial)" ]; then
  apt-get "${apt_opts[@]}" update >/dev/null
fi
declare -A version
for s in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$s" | awk '/^Version:/ {print $2; exit}')
  [ -n "$v" ] || { echo "web.sh: no source package '$s' in the private list ($apt_dir)" >&2; exit 1; }
  version[$s]=$v
done
# One folder per set of versions and per recipe (this script's library part).
recipe=$(sed -n '/^# --- The libraries/,/^# --- The game/p' "$0" | sha1sum | cut -c1-10)
key=$(for s in "${sources[@]}"; do echo "$s=${version[$s]}"; done; echo "emscripten=$emver"; echo "$recipe")
key=$(echo "$key" | sha1sum | cut -c1-12)
prefix="$cache_root/libs-$key"

# Unpacks a source package into $src_dir/NAME-VERSION and prints that folder.
unpack() {
  local s=$1 v=${version[$1]} dir="$src_dir/$1-${version[$1]}"
  if [ ! -d "$dir" ]; then
    local dl; dl=$(mktemp -d "$src_dir/dl.XXXX")
    (cd "$dl" && apt-get "${apt_opts[@]}" source --download-only "$s=$v" >/dev/null 2>&1 \
      && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
    mv "$dl/unpacked" "$dir"
    rm -rf "$dl"
  fi
  echo "$dir"
}

# emcmake cmake + emmake make of one source package, installed into $prefix.
build_lib() {
  local s=$1; shift
  local dir; dir=$(unpack "$s")
  local b="$prefix.work/$s"
  rm -rf "$b"; mkdir -p "$b"
  echo "web.sh: building $s ${version[$s]}"
  (cd "$b" && emcmake cmake "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
      > configure.log 2>&1 || { tail -30 configure.log >&2; exit 1; }
   emmake make -j "$jobs" install > build.log 2>&1 || { tail -40 build.log >&2; exit 1; })
}

if [ ! -f "$prefix/.done" ]; then
  rm -rf "$prefix" "$prefix.work"
  mkdir -p "$prefix/include" "$prefix/lib"
  build_lib pugixml
  build_lib yaml-cpp -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF \
    -DYAML_BUILD_SHARED_LIBS=OFF -DCMAKE_CXX_FLAGS="-fexceptions"
  build_lib bullet -DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF
  build_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  build_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF
  # The tool chain's find rules look only in its own sysroot: freetype is named outright.
  build_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
  # Header-only libraries, the same on every target.
  cp -r /usr/include/glm "$prefix/include/"
  cp -r /usr/include/stb "$prefix/include/"
  rm -rf "$prefix.work"
  touch "$prefix/.done"
fi
echo "web.sh: libraries in $prefix"
[ "$libs_only" -eq 1 ] && exit 0

# --- The game ---------------------------------------------------------------------------------
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The tests that need no GL, as WebAssembly under node (the tool chain's .js wants node's own
# fetch left off), in a build folder of their own; Debian's googletest sources (libgtest-dev).
if [ "$wasm_tests" -eq 1 ]; then
  [ -d /usr/src/googletest ] || { echo "web.sh: --test-wasm needs /usr/src/googletest (libgtest-dev)" >&2; exit 1; }
  emcmake cmake -S . -B build-web/tests -DCMAKE_BUILD_TYPE=Release -DGREL_WEB_PREFIX="$prefix" -DGREL_WEB_TESTS=ON \
    -DGREL_WITH_JDK=OFF -DGREL_BUILD_TESTS=OFF -DGREL_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build build-web/tests -j "$jobs" --target grel-tests-wasm
  # Left out unless asked for: three tests that expect the desktop's own words and folders (glibc's
  # "Input/output error", where this C library says "I/O error"; the per-user data folder, which
  # SDL puts under /libsdl in a browser, where the page passes --data-dir instead).
  if [ "${#wasm_test_args[@]}" -eq 0 ]; then
    wasm_test_args=(--gtest_filter=-PersistentStoreTest.RecoveryLeavesAWholeStoreFileAtEveryStepWhateverFailsOrWhereverTheProcessDies:PersistentStoreTest.AFileThatCannotBeReadIsMovedAsideAndAnEmptyStoreTakesItsPlace:PersistentStoreTest.DefaultFileWithoutFolderIsInThePerUserDataFolder)
  fi
  exec node --no-experimental-fetch build-web/tests/grel-tests-wasm.js "${wasm_test_args[@]}"
fi
emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release -DGREL_WEB_PREFIX="$prefix" \
  -DGREL_WITH_JDK=OFF -DGREL_BUILD_TESTS=OFF -DGREL_BUILD_BENCH=OFF "${launcher[@]}" ${GREL_WEB_CMAKE_ARGS:-} >/dev/null
cmake --build build-web/cmake -j "$jobs" --target grel-arcade

# The page, the program and its packed resources, side by side in build-web/.
out=build-web
cp build-web/cmake/grel-arcade.js build-web/cmake/grel-arcade.wasm build-web/cmake/grel-arcade.data "$out/"
cp web/index.html web/page.js web/manifest.webmanifest "$out/"

# The icons, drawn by the game's own renderer: the splash scene, square, from a desktop build,
# once the knight has faded in.
native="${GREL_NATIVE_BUILD:-build}"
if [ ! -f "$native/CMakeCache.txt" ]; then
  native=build-web/native
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DGREL_BUILD_TESTS=OFF -DGREL_BUILD_BENCH=OFF \
    "${launcher[@]}" >/dev/null
fi
# Brought up to date first: an old program would draw with old scenes, or refuse new ones.
cmake --build "$native" -j "$jobs" --target grel-arcade
# The window cannot be smaller than 320 wide, so the small icon is the large one scaled down.
if [ ! -f "$out/icon-512.png" ] || [ "$native/grel-arcade" -nt "$out/icon-512.png" ]; then
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$native/grel-arcade" --scene Splash --screen 512x512 \
    --frame-time 0.016667 --frames 60 --data-dir "$(mktemp -d)" --log-level error --screenshot "$out/icon-512.png"
  node web/scale-icon.js "$out/icon-512.png" "$out/icon-192.png" 192
fi

# The service worker, with every file of this build and a version that changes with any of them.
files=(./ index.html page.js grel-arcade.js grel-arcade.wasm grel-arcade.data manifest.webmanifest icon-192.png icon-512.png)
version=$(cd "$out" && cat "${files[@]:1}" | sha1sum | cut -c1-12)
list=$(printf '"%s",' "${files[@]}"); list="[${list%,}]"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" web/sw.js > "$out/sw.js"
echo "web.sh: the game is in $out/ (build $version)"

if [ "$run_tests" -eq 1 ]; then
  if ! command -v npm >/dev/null 2>&1; then echo "web.sh: the browser tests need npm" >&2; exit 1; fi
  (cd tests/web && npm ci --no-audit --no-fund >/dev/null)
  node tests/web/browser-test.js "$out"
fi

if [ "$serve" -eq 1 ]; then
  echo "web.sh: serving $out/ at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
