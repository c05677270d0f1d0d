#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pomvilla need, if any is missing.
# `tools/install-deps.sh web` installs what the browser build and its tests need instead, and
# `tools/install-deps.sh bench` adds the sprite benchmark's SFML peer (bench/sprite_bench.sh).
set -euo pipefail
if [ "${1:-}" = bench ]; then
  packages=(libsfml-dev)
elif [ "${1:-}" = web ]; then
  packages=(emscripten binaryen cmake make nodejs libstb-dev chromium chromium-driver dpkg-dev xz-utils bzip2
            python3 python3-pil)
  # npm may come with the machine's nodejs rather than as a package of its own.
  command -v npm >/dev/null || packages+=(npm)
else
  packages=(build-essential cmake pkg-config g++ libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
            libsdl2-dev libasound2-dev libx11-dev libfreetype-dev libharfbuzz-dev libpng-dev libjpeg-dev libminizip-dev
            libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth libmpg123-dev android-liblog-dev
            openjdk-17-jdk-headless clang-format clang-tidy clang libclang-rt-14-dev fonts-dejavu-core
            python3 sox lame pocketsphinx pocketsphinx-en-us)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
