#!/usr/bin/env bash
# The desktop scene path under Xvfb, three runs of each script, interleaved: each screen's median drawn frame,
# the chooser's against the map's, each scene change's longest frame against the median frame of the screen it
# enters, and the CPU time of a still screen (the match board left untouched, bench/still_match.txt, its last
# 10 s) against the animated title's; then a virtual minute of the real game through the headless runner.
# Usage: bench/scene_path_bench.sh [BUILD_DIR [BENCH_OPTIONS...]]   (default build/release; options such as
#        --assets DIR or --budget-mb N go to scene_path_bench). With OTHER_BUILD=DIR set, the same runs of that
#        build's scene_path_bench are interleaved with these and reported beside them (another branch, say).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
shift || true
runs="${RUNS:-3}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
builds=("$build")
[ -n "${OTHER_BUILD:-}" ] && builds+=("$OTHER_BUILD")

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$runs"); do
    for b in "${!builds[@]}"; do
        bin="${builds[$b]}/bench/scene_path_bench"
        xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" "$@" >"$out/path$b.$i.txt"
        xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" "$@" "$root/bench/still_match.txt" >"$out/still$b.$i.txt"
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# One virtual minute: the match path, then the map idles until 60 s.
sed 's/^at 30.000 quit$//' "$root/tests/e2e/scripts/match_level2.txt" >"$out/minute.txt"
echo "at 60 quit" >>"$out/minute.txt"
for i in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$build/tools/headless/pomvilla-headless" --script "$out/minute.txt" >/dev/null
    end=$(date +%s.%N)
    echo "$start $end" | awk '{printf "headless_minute_ms=%.1f\n", ($2 - $1) * 1000}' >>"$out/minute_times.txt"
done

python3 - "$out" "$runs" "${builds[@]}" <<'PY'
import statistics, sys
out, runs, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]

def read(path):
    screens, changes = [], []
    for line in open(path):
        f = dict(kv.split("=", 1) for kv in line.split() if "=" in kv)
        if "screen" in f and "name" in f:
            screens.append(f)
        elif "change" in f:
            changes.append(f)
    return screens, changes

def first(screens, name):
    return next((s for s in screens if s["name"] == name), None)

med = statistics.median
for b, build in enumerate(builds):
    print(f"== {build}")
    medians, chooser_ratio, change_ratio, still_ratio = {}, [], {}, []
    for i in range(1, runs + 1):
        screens, changes = read(f"{out}/path{b}.{i}.txt")
        for s in screens:
            medians.setdefault(s["name"], []).append(float(s["median_drawn_ms"]))
        m, c = first(screens, "LevelScreen"), first(screens, "LevelScreen+SubLevelScreen")
        if m and c and float(m["median_drawn_ms"]) > 0:
            chooser_ratio.append(float(c["median_drawn_ms"]) / float(m["median_drawn_ms"]))
        for ch in changes:
            key = (int(ch["change"]), ch["screen"])
            change_ratio.setdefault(key, []).append((float(ch["longest_ms"]), float(ch.get("ratio", "0"))))
        still, _ = read(f"{out}/still{b}.{i}.txt")
        title, board = first(still, "MainScreen"), first(still, "MatchCard")
        if title and board and float(title["cpu_ms_per_s"]) > 0:
            still_ratio.append((float(board["last10s_cpu_ms_per_s"]), float(title["cpu_ms_per_s"])))
    for name, values in medians.items():
        print(f"screen={name} median_drawn_ms={med(values):.2f} runs=[{' '.join(f'{v:.2f}' for v in values)}]")
    if chooser_ratio:
        print(f"chooser_over_map={med(chooser_ratio):.2f} runs=[{' '.join(f'{r:.2f}' for r in chooser_ratio)}]")
    for (n, screen), values in sorted(change_ratio.items()):
        print(f"change={n} screen={screen} longest_ms_median={med(v[0] for v in values):.2f} "
              f"over_entered_median={med(v[1] for v in values):.2f}")
    if still_ratio:
        print(f"still_cpu_ms_per_s={med(s for s, _ in still_ratio):.1f} title_cpu_ms_per_s="
              f"{med(t for _, t in still_ratio):.1f} still_over_title={med(s / t for s, t in still_ratio):.3f}")
minutes = [float(l.split("=")[1]) for l in open(f"{out}/minute_times.txt")]
print(f"headless_minute_ms_median={med(minutes):.1f} runs=[{' '.join(f'{m:.0f}' for m in minutes)}]")
PY
