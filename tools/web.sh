#!/usr/bin/env bash
# The game in a web browser.
#   tools/web.sh build         builds the page into build/web/ (index.html at its root, the program, the assets)
#   tools/web.sh serve [PORT]  serves build/web/ on http://127.0.0.1:PORT/ (default 8080)
#   tools/web.sh test          builds, then drives Debian's Chromium through the page's tests (tests/web/)
#   tools/web.sh tidy          clang-tidy over the sources only the web build compiles (after a build)
#   tools/web.sh freetype      builds FreeType for the web from Debian's source package into the cache's sysroot
#                              (done by build when the engine links FreeType; the packaged cache has none)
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

# FreeType for the web: Debian's source package (with Debian's patches applied), fetched with apt-get through
# a private source list (the machine's apt set-up is left alone), built with the web toolchain and installed
# into the cache's sysroot, where find_package(Freetype) and pkg-config's freetype2 find it.
freetype() {
  seed_cache
  if [ -f "$EM_CACHE/sysroot/include/freetype2/ft2build.h" ]; then
    return 0
  fi
  local work=$root/build/web-freetype
  rm -rf "$work"
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" "$work/src"
  : >"$work/apt/sources.list"
  cat >"$work/apt/sources.list.d/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  local apt=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${apt[@]}" update -qq
  (cd "$work/src" && apt-get "${apt[@]}" source -qq freetype >/dev/null)
  local tree
  tree=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'freetype-*' | head -n 1)
  emcmake cmake -S "$tree" -B "$work/obj" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$EM_CACHE/sysroot" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$work/obj" -j "$(jobs)" >/dev/null
  cmake --install "$work/obj" >/dev/null
  echo "FreeType for the web installed from $(basename "$tree")"
}

jobs() {
  echo "${POMVILLA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
}

build() {
  tools/install-deps.sh web
  seed_cache
  if git grep -qi freetype -- '*CMakeLists.txt'; then
    freetype
  fi
  emcmake cmake -S "$root" -B "$objects" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$objects" -j "$(jobs)" --target pomvilla
  rm -rf "$out"
  mkdir -p "$out/assets"
  cp "$objects/web/pomvilla.js" "$objects/web/pomvilla.wasm" "$out/"
  cp web/page/index.html web/page/page.css web/page/manifest.webmanifest "$out/"
  # Every file the game may load, with its size for the progress bar.
  find assets -maxdepth 1 -type f \( -name '*.png' -o -name '*.jpg' -o -name '*.mp3' -o -name '*.ttf' \) \
    -exec cp {} "$out/assets/" \;
  node -e '
    const fs = require("fs");
    const dir = process.argv[1];
    const files = fs.readdirSync(dir).sort().map((name) => ({name, size: fs.statSync(dir + "/" + name).size}));
    fs.writeFileSync(process.argv[2], JSON.stringify({files}) + "\n");
  ' "$out/assets" "$out/files.json"
  local version
  version=$(cd "$out" && cat pomvilla.js pomvilla.wasm files.json index.html page.css ../../web/page/loader.js \
              ../../web/page/sw.js | sha256sum | cut -c1-16)
  sed "s/@VERSION@/$version/" web/page/loader.js >"$out/loader.js"
  sed "s/@VERSION@/$version/" web/page/sw.js >"$out/sw.js"
  echo "web build $version in $out: wasm $(stat -c %s "$out/pomvilla.wasm") B, js $(stat -c %s "$out/pomvilla.js") B," \
       "assets $(du -sb "$out/assets" | cut -f1) B"
}

case "${1:-build}" in
  build)
    build
    ;;
  serve)
    [ -f "$out/index.html" ] || build
    exec node web/serve.mjs "$out" "${2:-8080}"
    ;;
  test)
    build
    exec tests/web/run.sh
    ;;
  freetype)
    tools/install-deps.sh web
    freetype
    ;;
  tidy)
    [ -f "$objects/compile_commands.json" ] || build
    # The compile database names em++; clang-tidy needs the target and sysroot that em++ adds by itself.
    sysroot=$EM_CACHE/sysroot
    files=(web/main.cpp web/web_host.cpp engine/backends/web_audio.cpp)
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
    echo "usage: tools/web.sh build | serve [PORT] | test | tidy | freetype" >&2
    exit 2
    ;;
esac
