#!/usr/bin/env bash
# The game in a web browser.
#   tools/web.sh build         builds the page into build/web/ (index.html at its root, the program under
#                              content-hashed names, files.json, the assets, the icons, brotli and gzip copies)
#   tools/web.sh serve [PORT [HOST]]
#                              serves build/web/ on http://HOST:PORT/ (default 127.0.0.1:8080) with the
#                              compressed copies, validators, ranges and long caching of hashed names
#   tools/web.sh test          builds, then drives Debian's Chromium through the page's tests (tests/web/)
#   tools/web.sh tidy          clang-tidy over the sources only the web build compiles (after a build)
#   tools/web.sh libraries     builds the engine's libraries (zlib, minizip, libpng, libjpeg, HarfBuzz,
#                              FreeType) for the web from Debian's source packages into the cache's sysroot
#                              (build does it once)
# Uses Debian's emscripten with a writable copy of its packaged cache in build/em-cache.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/web
objects=$root/build/web-cmake

export EM_CACHE=$root/build/em-cache
export NODE_PATH=/usr/share/nodejs

seed_cache() {
  if [ ! -d "$EM_CACHE/sysroot" ]; then
    rm -rf "$EM_CACHE"
    mkdir -p "$(dirname "$EM_CACHE")"
    cp -r /usr/share/emscripten/cache "$EM_CACHE"
  fi
}

# The engine's libraries for the web (zlib and its minizip, libpng, libjpeg-turbo, HarfBuzz, FreeType): the
# packaged cache has none of them, so each comes from its Debian source package (Debian's patches applied by
# apt-get source), fetched through a private source list (the machine's apt set-up is left alone), built static
# and single-threaded with the web toolchain and installed into the cache's sysroot, where the build's pkg-config
# finds it. A library already built by the same recipe is skipped, so only the first build pays for them; a
# changed recipe builds its library again.
deps=$root/build/web-deps

# The recipe of library $1 as a fingerprint: its step and the shared steps, without their comments.
recipe() {
  declare -f "web_$1" install_cmake debian_source | sha256sum | cut -c1-16
}

# Whether library $1 is in the sysroot, built by its present recipe.
installed() {
  [ "$(cat "$sysroot/lib/pomvilla-web/$1" 2>/dev/null)" = "$(recipe "$1")" ]
}

# Notes that library $1 is in the sysroot, built by its present recipe from the source tree $2 (since $started).
mark_installed() {
  mkdir -p "$sysroot/lib/pomvilla-web"
  recipe "$1" >"$sysroot/lib/pomvilla-web/$1"
  echo "$1 for the web installed from $(basename "$2") in $((SECONDS - started)) s"
}

# Unpacks Debian's source package $1 under $deps/src (once) and prints the tree's path.
debian_source() {
  local package=$1 tree
  tree=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" 2>/dev/null | head -n 1)
  if [ -z "$tree" ]; then
    local apt=(-o "Dir::Etc::SourceList=$deps/apt/sources.list" -o "Dir::Etc::SourceParts=$deps/apt/sources.list.d"
               -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache" -o "APT::Sandbox::User=root")
    # The package lists are read once per run of this script ($$ is the script's, also in a subshell).
    if [ "$(cat "$deps/apt/updated" 2>/dev/null)" != "$$" ]; then
      mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/apt/sources.list.d" "$deps/src"
      : >"$deps/apt/sources.list"
      cat >"$deps/apt/sources.list.d/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
      apt-get "${apt[@]}" update -qq
      echo "$$" >"$deps/apt/updated"
    fi
    (cd "$deps/src" && apt-get "${apt[@]}" source -qq "$package" >/dev/null)
    tree=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  fi
  echo "$tree"
}

# Configures, builds and installs the CMake project in $tree into the sysroot with the options given; $name
# and $tree are the caller's. Where the caller sets $target, only that target is built and the caller installs
# its files itself.
install_cmake() {
  local obj=$deps/obj/$name
  rm -rf "$obj"
  # The configure checks that run a test program (the sizeof checks) run it in node: without the flag emcmake
  # adds, which newer nodes refuse, and without node's own fetch, which this toolchain's loader would take for a
  # browser's and fail to load the program with. Either would make every such check fail.
  emcmake cmake -S "$tree" -B "$obj" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot" \
    -DBUILD_SHARED_LIBS=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" "$@" \
    >"$deps/$name.log" 2>&1 || { cat "$deps/$name.log"; return 1; }
  cmake --build "$obj" -j "$(jobs)" ${target:+--target "$target"} >>"$deps/$name.log" 2>&1 ||
    { tail -n 40 "$deps/$name.log"; return 1; }
  if [ -z "${target:-}" ]; then
    cmake --install "$obj" >>"$deps/$name.log" 2>&1 || { tail -n 40 "$deps/$name.log"; return 1; }
  fi
}

web_zlib() {
  installed zlib && return 0
  local started=$SECONDS
  local tree
  tree=$(debian_source zlib)
  # zlib's own configure (its CMake file would build a shared copy under the same name): the static library and
  # its headers only, built in a copy of the tree.
  rm -rf "$deps/obj/zlib"
  mkdir -p "$deps/obj"
  cp -r "$tree" "$deps/obj/zlib"
  (cd "$deps/obj/zlib" && emconfigure ./configure --static --prefix="$sysroot" && emmake make -j "$(jobs)" libz.a &&
     emmake make install) >"$deps/zlib.log" 2>&1 || { tail -n 40 "$deps/zlib.log"; return 1; }
  mark_installed zlib "$tree"
}

web_minizip() {
  installed minizip && return 0
  local started=$SECONDS
  local tree
  tree=$(debian_source zlib)
  # The zip library of zlib's source, contrib/minizip: its reader, writer and file hooks as a static library (not
  # its programs, nor the Windows file hooks), its headers under include/minizip as Debian lays them out.
  local src=$tree/contrib/minizip obj=$deps/obj/minizip
  rm -rf "$obj"
  mkdir -p "$obj" "$sysroot/include/minizip" "$sysroot/lib/pkgconfig"
  : >"$deps/minizip.log"
  for c in ioapi unzip zip; do
    emcc -O2 -I"$sysroot/include" -c "$src/$c.c" -o "$obj/$c.o" >>"$deps/minizip.log" 2>&1 ||
      { tail -n 40 "$deps/minizip.log"; return 1; }
  done
  emar rcs "$obj/libminizip.a" "$obj/ioapi.o" "$obj/unzip.o" "$obj/zip.o"
  cp "$obj/libminizip.a" "$sysroot/lib/"
  cp "$src/ioapi.h" "$src/unzip.h" "$src/zip.h" "$sysroot/include/minizip/"
  cat >"$sysroot/lib/pkgconfig/minizip.pc" <<PC
prefix=$sysroot
libdir=\${prefix}/lib
includedir=\${prefix}/include/minizip

Name: minizip
Description: zip archives over zlib
Version: $(basename "$tree" | sed 's/^zlib-//')
Requires: zlib
Libs: -L\${libdir} -lminizip
Cflags: -I\${includedir}
PC
  mark_installed minizip "$tree"
}

web_libpng() {
  installed libpng && return 0
  local started=$SECONDS
  local name=libpng tree
  tree=$(debian_source libpng1.6)
  install_cmake -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF
  mark_installed libpng "$tree"
}

web_libjpeg() {
  installed libjpeg && return 0
  local started=$SECONDS
  local name=libjpeg tree target=jpeg-static
  tree=$(debian_source libjpeg-turbo)
  # The game only decodes: no SIMD (none for wasm here), no TurboJPEG API, no arithmetic encoder. Its install
  # step would want the command-line tools built too, so the library, its four headers and its pkg-config file
  # are copied in by hand.
  install_cmake -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_ARITH_ENC=OFF \
    -DWITH_JAVA=OFF
  local obj=$deps/obj/libjpeg
  mkdir -p "$sysroot/lib/pkgconfig" "$sysroot/include"
  cp "$obj/libjpeg.a" "$sysroot/lib/"
  cp "$obj/jconfig.h" "$tree/jerror.h" "$tree/jmorecfg.h" "$tree/jpeglib.h" "$sysroot/include/"
  cp "$obj/pkgscripts/libjpeg.pc" "$sysroot/lib/pkgconfig/"
  mark_installed libjpeg "$tree"
}

web_harfbuzz() {
  installed harfbuzz && return 0
  local started=$SECONDS
  local name=harfbuzz tree
  tree=$(debian_source harfbuzz)
  # The labels read kerning from the font's own bytes: HarfBuzz's built-in OpenType code is enough, so no glib,
  # ICU, cairo or FreeType; HB_NO_MT drops its locks (the page has one thread).
  install_cmake -DHB_HAVE_FREETYPE=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON -DCMAKE_CXX_FLAGS=-DHB_NO_MT
  mark_installed harfbuzz "$tree"
}

web_freetype() {
  installed freetype && return 0
  local started=$SECONDS
  local name=freetype tree
  tree=$(debian_source freetype)
  # HarfBuzz is used beside FreeType, not through it. The gzip reader takes the zlib above: FreeType's own copy
  # of zlib would clash with it at the link.
  install_cmake -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  mark_installed freetype "$tree"
}

web_libraries() {
  seed_cache
  sysroot=$EM_CACHE/sysroot
  web_zlib
  web_minizip
  web_libpng
  web_libjpeg
  web_harfbuzz
  web_freetype
}

jobs() {
  echo "${POMVILLA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
}

build() {
  tools/install-deps.sh web
  seed_cache
  web_libraries
  emcmake cmake -S "$root" -B "$objects" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$objects" -j "$(jobs)" --target pomvilla
  rm -rf "$out"
  mkdir -p "$out/assets" "$out/icons"
  cp "$objects/web/pomvilla.js" "$objects/web/pomvilla.wasm" "$out/"
  cp web/page/index.html web/page/page.css web/page/manifest.webmanifest "$out/"
  # Every file the game may load.
  find assets -maxdepth 1 -type f \( -name '*.png' -o -name '*.jpg' -o -name '*.mp3' -o -name '*.ttf' -o -name 'picture-scales.txt' \) \
    -exec cp {} "$out/assets/" \;
  # The home-screen icons, drawn from the mascot's picture.
  # Debian's python, where python3-pil is installed (not a python that happens to come first on PATH).
  /usr/bin/python3 tools/content/app_icons.py assets "$out/icons"
  # Hashed program names, files.json (sizes, digests, arrival order), the version, the compressed copies.
  node tools/web-layout.mjs "$out" web/page
  echo "web build in $out: wasm $(stat -c %s "$out"/pomvilla.*.wasm) B, js $(stat -c %s "$out"/pomvilla.*.js) B," \
       "assets $(du -sb --exclude='*.br' --exclude='*.gz' "$out/assets" | cut -f1) B"
}

case "${1:-build}" in
  build)
    build
    ;;
  serve)
    [ -f "$out/index.html" ] || build
    exec node web/serve.mjs "$out" "${2:-8080}" "${3:-127.0.0.1}"
    ;;
  test)
    build
    exec tests/web/run.sh
    ;;
  libraries)
    tools/install-deps.sh web
    web_libraries
    ;;
  tidy)
    [ -f "$objects/compile_commands.json" ] || build
    # The compile database names em++; clang-tidy needs the target and sysroot that em++ adds by itself.
    sysroot=$EM_CACHE/sysroot
    files=(web/main.cpp web/web_host.cpp web/asset_arrival.cpp engine/backends/web_audio.cpp
           engine/backends/web_capture.cpp engine/backends/web_files.cpp engine/backends/web_storage.cpp)
    out=$(clang-tidy -quiet -p "$objects" --extra-arg=--target=wasm32-unknown-emscripten \
            "--extra-arg=--sysroot=$sysroot" "--extra-arg=-isystem$sysroot/include/compat" \
            --extra-arg=-D__EMSCRIPTEN__ --extra-arg=-DEMSCRIPTEN "${files[@]}" 2>/dev/null || true)
    warnings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' <<<"$out" | grep -v "^$sysroot" || true)
    if [ -n "$warnings" ]; then
      echo "$out"
      echo "web tidy: $(wc -l <<<"$warnings") warning(s)" >&2
      exit 1
    fi
    echo "web tidy: 0 warnings in ${#files[@]} files"
    ;;
  *)
    echo "usage: tools/web.sh build | serve [PORT] | test | tidy | libraries" >&2
    exit 2
    ;;
esac
