#!/usr/bin/env bash
# The game in a web browser.
#   tools/web.sh build         builds the page into build/web/ (index.html at its root, the program, the assets)
#   tools/web.sh serve [PORT]  serves build/web/ on http://127.0.0.1:PORT/ (default 8080)
#   tools/web.sh test          builds, then drives Debian's Chromium through the page's tests (tests/web/)
# Uses Debian's emscripten with a writable copy of its packaged cache in build/em-cache.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/web
objects=$root/build/web-cmake

export EM_CACHE=$root/build/em-cache
export NODE_PATH=/usr/share/nodejs

build() {
  tools/install-deps.sh web
  if [ ! -d "$EM_CACHE/sysroot" ]; then
    rm -rf "$EM_CACHE"
    mkdir -p "$(dirname "$EM_CACHE")"
    cp -r /usr/share/emscripten/cache "$EM_CACHE"
  fi
  local jobs=${POMVILLA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
  emcmake cmake -S "$root" -B "$objects" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$objects" -j "$jobs" --target pomvilla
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
  *)
    echo "usage: tools/web.sh build | serve [PORT] | test" >&2
    exit 2
    ;;
esac
