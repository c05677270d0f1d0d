#!/usr/bin/env bash
# The sprite benchmark side by side: our engine (render_bench) and its peers in bench/peers (a plain one-draw-call
# GL ES 2.0 program, SDL2's renderer, SFML) draw the same workload under Xvfb, interleaved round by round so that
# the machine's load falls on all of them alike; prints each one's median frame per sprite count (the median of
# the rounds' medians) and our ratio to each peer (below 1: we are faster).
# Usage: bench/sprite_bench.sh [BUILD_DIR]   (default build/release; builds the programs first)
#        ROUNDS=N (default 3) and COUNTS="100 1000 ..." (default 100 1000 5000 20000) change the runs;
#        OTHER_RENDER_BENCH=PATH adds another build's render_bench to the rounds, reported as "other".
# The SFML peer needs Debian's libsfml-dev: tools/install-deps.sh bench.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
rounds="${ROUNDS:-3}"
counts="${COUNTS:-100 1000 5000 20000}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset release >/dev/null
targets=(render_bench peer_gles2 peer_sdl2)
grep -q "SFML_DIR:PATH=/" "$build/CMakeCache.txt" && targets+=(peer_sfml)
cmake --build "$build" -j4 --target "${targets[@]}" >/dev/null
programs=("$build/bench/render_bench")
for t in "${targets[@]:1}"; do programs+=("$build/bench/peers/$t"); done
[ -n "${OTHER_RENDER_BENCH:-}" ] && programs+=("$OTHER_RENDER_BENCH")
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq "$rounds"); do
    for n in $counts; do
        # A different order each round, so that no program always runs first after another's load.
        for i in "${!programs[@]}"; do
            p="${programs[$(( (i + r) % ${#programs[@]} ))]}"
            line="$(xvfb-run -a -s "-screen 0 1280x1024x24" "$p" "$n" 2>/dev/null | grep '^peer=')"
            [ "$p" = "${OTHER_RENDER_BENCH:-}" ] && line="${line/peer=pomvilla/peer=other}"
            echo "$line" >>"$out"
        done
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    f = dict(kv.split("=", 1) for kv in line.split())
    runs.setdefault((int(f["sprites"]), f["peer"]), []).append(float(f["ms_per_frame_median"]))
for n in sorted({k[0] for k in runs}):
    ours = statistics.median(runs.get((n, "pomvilla"), [0]))
    parts = [f"sprites={n} pomvilla_ms={ours:.2f}"]
    for peer in ("gles2", "sdl2", "sfml", "other"):
        if (n, peer) in runs:
            theirs = statistics.median(runs[(n, peer)])
            parts.append(f"{peer}_ms={theirs:.2f} over_{peer}={ours / theirs:.3f}")
    print(" ".join(parts))
PY
