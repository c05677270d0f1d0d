#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and undefined sanitizers) and runs each fuzz target for a
# bounded time on its seed corpus; prints the inputs run per target. New inputs go to a scratch folder under
# build/fuzz, never into the repository's corpus. A crash leaves its input in build/fuzz/artifacts and fails.
#   tools/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
mkdir -p build/fuzz/artifacts
status=0
for target in script picture font sound take zip; do
  scratch="build/fuzz/corpus-${target}"
  mkdir -p "$scratch"
  extra=()
  case "$target" in
    script) extra=(-dict=fuzz/script.dict -max_len=8192) ;;
    picture) extra=(-max_len=65536) ;;
    font) extra=(-seed_inputs=assets/SplashFont.ttf -max_len=131072) ;;
    sound) extra=(-seed_inputs=assets/TapItem.mp3,assets/TapButton.mp3 -max_len=16384) ;;
    take) extra=(-max_len=4096) ;;
    zip) extra=(-max_len=8192) ;;
  esac
  log="build/fuzz/${target}.log"
  if ! "build/fuzz/fuzz/fuzz_${target}" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/artifacts/ "${extra[@]}" "$scratch" "fuzz/corpus/${target}" >"$log" 2>&1; then
    echo "fuzz_${target}: FAILED (see $log)" >&2
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz_${target}: ${runs:-0} inputs in ${seconds} s"
done
exit "$status"
