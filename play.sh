#!/usr/bin/env bash
# Builds Pomvilla in the release preset and starts the desktop game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pomvilla
exec build/release/desktop/pomvilla --assets "$PWD/assets" "$@"
