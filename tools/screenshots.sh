#!/usr/bin/env bash
# Renders the README's screenshots with the desktop build under a virtual X server:
# the title at 3 s and 8 s, the map, the parental gate, the settings popup, the match board, the review, the
# pairing board, a grouping turn and an odd-one-out deal just answered.
# Usage: tools/screenshots.sh [path/to/pomvilla]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/desktop/pomvilla}
out=docs/screens
mkdir -p "$out"
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --assets "$PWD/assets" "$@" >/dev/null 2>&1; }

run --window 1024 768 --screenshot 3 "$out/title-3s.png" --screenshot 8 "$out/title-8s.png" \
    --screenshot 12.5 "$out/map.png" --quit-after 12.6
run --script tests/screens/scripts/gate_pass.txt --screenshot 14.2 "$out/gate.png" \
    --screenshot 16.2 "$out/settings.png" --quit-after 16.3
run --script tests/e2e/scripts/match_level2.txt --screenshot 16.45 "$out/match.png" \
    --screenshot 21.1 "$out/match-half.png" --screenshot 28.7 "$out/review.png" --quit-after 28.75
# Portrait: the gate and the settings popup, and a match board.
run --script tests/screens/scripts/gate_pass_portrait.txt --screenshot 14.2 "$out/gate-portrait.png" \
    --screenshot 16.2 "$out/settings-portrait.png" --quit-after 16.3
run --script tests/screens/scripts/match_portrait_start.txt --screenshot 17.5 "$out/match-portrait.png" --quit-after 17.6
run --script tests/e2e/scripts/pair_level2.txt --screenshot 23.05 "$out/pair.png" --quit-after 23.1
run --script tests/e2e/scripts/group_level2.txt --screenshot 35.45 "$out/group.png" --quit-after 35.5
run --script tests/e2e/scripts/odd_level2.txt --screenshot 20.45 "$out/odd.png" --quit-after 20.5
# The find game: level 2 halfway through (landscape), and the farm scene on a portrait tablet.
run --script tests/e2e/scripts/find_level2.txt --screenshot 29.4 "$out/find.png" --quit-after 29.5
run --script tests/screens/scripts/find_portrait_start.txt --screenshot 17.5 "$out/find-portrait.png" --quit-after 17.6
