#!/usr/bin/env bash
# Medians of three: the desktop path benchmark (longest frame at each scene change, peak resident memory) under
# Xvfb, and a virtual minute of the real game through the headless runner.
# Usage: bench/scene_path_bench.sh [BUILD_DIR [BENCH_OPTIONS...]]   (default build/release; options such as
#        --assets DIR or --budget-mb N go to scene_path_bench)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
shift || true
runs=3
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

for i in $(seq "$runs"); do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/scene_path_bench" "$@" >"$out/path$i.txt"
done
# One virtual minute: the match path, then the map idles until 60 s.
sed 's/^at 30.000 quit$//' "$root/tests/e2e/scripts/match_level2.txt" >"$out/minute.txt"
echo "at 60 quit" >>"$out/minute.txt"
for i in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$build/tools/headless/pomvilla-headless" --script "$out/minute.txt" >/dev/null
    end=$(date +%s.%N)
    echo "$start $end" | awk '{printf "headless_minute_ms=%.1f\n", ($2 - $1) * 1000}' >>"$out/minute_times.txt"
done

python3 - "$out" "$runs" <<'PY'
import re, statistics, sys
out, runs = sys.argv[1], int(sys.argv[2])
changes, totals = {}, []
for i in range(1, runs + 1):
    for line in open(f"{out}/path{i}.txt"):
        f = dict(kv.split("=", 1) for kv in line.split())
        if "change" in f:
            changes.setdefault((int(f["change"]), f["screen"]), []).append(float(f["longest_ms"]))
        elif "frames" in f:
            totals.append(f)
for (n, screen), values in sorted(changes.items()):
    runs_text = " ".join(f"{v:.1f}" for v in values)
    print(f"change={n} screen={screen} longest_ms_median={statistics.median(values):.1f} runs=[{runs_text}]")
print(f"longest_ms_median={statistics.median(float(t['longest_ms']) for t in totals):.1f} "
      f"peak_rss_mb_median={statistics.median(float(t['peak_rss_mb']) for t in totals):.1f} "
      f"runs=[{' '.join(t['peak_rss_mb'] for t in totals)}]")
minutes = [float(l.split("=")[1]) for l in open(f"{out}/minute_times.txt")]
print(f"headless_minute_ms_median={statistics.median(minutes):.1f} runs=[{' '.join(f'{m:.0f}' for m in minutes)}]")
PY
