"""What a child hears of the names while playing: a headless run's trace and its mix (pomvilla-headless
--audio-out) are read together, each object name that no other name overlaps is cut from the mix from its
trace time to its end, and the recogniser (recognise.py, the 156-name grammar) listens to it. The count heard
right is given per game.

    hearing.py --headless BIN --assets DIR --script FILE [--script FILE ...] [--json FILE] [--floor PERCENT]
               [--before-headless BIN]

--json writes the result (the content report shows tools/content/hearing-report.json as its section on names
heard in play); --before-headless measures a second program too, such as one built without the names in
front, and keeps its result beside the first.

Each script is one run; its level is the one most of its names belong to. With --floor, fails (status 1) when
the share of names heard right on some level is under PERCENT.
"""
import argparse
import json
import re
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import recognise

HERE = Path(__file__).resolve().parent
NAME = re.compile(r"^Lang_(\d+)_Level_(\d+)_(\d+)\.mp3$")
# The game screens of the chain, by the class of the scene's first layer.
GAMES = {"MatchCard": "match", "PairCard": "pairing", "GroupCard": "grouping", "FindItems": "find",
         "OddItems": "odd one out"}


def voice_seconds(mp3, scratch, cache):
    """The length of a voice as the game decodes it, in seconds."""
    if mp3 not in cache:
        wav = Path(scratch) / (Path(mp3).name + ".wav")
        subprocess.run(["lame", "--quiet", "--decode", str(mp3), str(wav)], check=True)
        with wave.open(str(wav)) as w:
            cache[mp3] = w.getnframes() / w.getframerate()
    return cache[mp3]


def names_in(trace_lines, assets, scratch, cache):
    """The object names played in a trace: (game, start s, end s, level, object), in order."""
    game = None
    out = []
    for line in trace_lines:
        ev = json.loads(line)
        if ev["ev"] == "scene":
            game = GAMES.get(ev["layers"][0] if ev["layers"] else "")
        elif ev["ev"] == "effect" and ev.get("call") == "play":
            m = NAME.match(ev["file"])
            if m and game:
                pitch = ev.get("pitch") or 1.0
                length = voice_seconds(Path(assets) / ev["file"], scratch, cache) / pitch
                out.append((game, ev["t"], ev["t"] + length, int(m.group(2)), int(m.group(3))))
    return out


def alone(names):
    """The names that no other name overlaps."""
    keep = []
    for i, (_, start, end, _, _) in enumerate(names):
        if all(j == i or e <= start or s >= end for j, (_, s, e, _, _) in enumerate(names)):
            keep.append(names[i])
    return keep


def cut(mix, start, end, dst):
    subprocess.run(["sox", str(mix), str(dst), "trim", f"{start:.4f}", f"={end:.4f}", "fade", "0.01", "-0", "0.01"], check=True)


def object_names(levels_file):
    levels = json.loads(Path(levels_file).read_text(encoding="utf-8"))
    levels = levels["levels"] if isinstance(levels, dict) else levels
    return {(lv["number"], o["number"]): o["name"] for lv in levels for o in lv["objects"]}


def measure(headless, assets, scripts, scratch, levels_file=HERE / "levels.json"):
    """{level: {game: {"heard": n, "names": n, "misheard": [...]}}} over the runs of `scripts`."""
    names_by_key = object_names(levels_file)
    every = sorted(set(names_by_key.values()))
    cache = {}
    items = []
    where = {}
    for k, script in enumerate(scripts):
        trace = Path(scratch) / f"run{k}.trace"
        mix = Path(scratch) / f"run{k}.wav"
        subprocess.run([str(headless), "--script", str(script), "--trace", str(trace), "--audio-out", str(mix)],
                       check=True)
        played = names_in(trace.read_text().splitlines(), assets, scratch, cache)
        # The run's level is the one most of its names belong to (odd one out brings in names of others).
        run_level = max({p[3] for p in played}, key=[p[3] for p in played].count) if played else 0
        for n, (game, start, end, level, obj) in enumerate(alone(played)):
            piece = Path(scratch) / f"run{k}_{n:03d}.wav"
            cut(mix, start, end, piece)
            key = (k, n)
            items.append((key, piece, names_by_key[(level, obj)]))
            where[key] = (run_level, game)
    heard = recognise.recognise(items, scratch, grammar_names=every)
    result = {}
    for key, _, name in items:
        level, game = where[key]
        entry = result.setdefault(str(level), {}).setdefault(game, {"heard": 0, "names": 0, "misheard": []})
        entry["names"] += 1
        if recognise.same(heard[key], name):
            entry["heard"] += 1
        else:
            entry["misheard"].append(f"{name} -> {heard[key] or '(nothing)'}")
    return result


GAME_ORDER = ["match", "pairing", "grouping", "find", "odd one out"]


def _counts(games):
    parts = [f"{games[g]['heard']}/{games[g]['names']}" for g in GAME_ORDER if g in games]
    heard = sum(e["heard"] for e in games.values())
    names = sum(e["names"] for e in games.values())
    return f"{', '.join(parts)}: {heard} of {names} ({100.0 * heard / names:.1f} %)" if names else "none"


def report_lines(path):
    """The content report's section on the names heard in play, from a file written with --json; none when
    the file is missing."""
    if not Path(path).is_file():
        return []
    kept = json.loads(Path(path).read_text(encoding="utf-8"))
    lines = ["## Object names heard in play", "",
             "The chain of five games played headless with the mix written (tools/content/hearing.py; scripts",
             ", ".join(kept["scripts"]) + " in tests/e2e/scripts/): each name that no other name overlaps,",
             "cut from the mix and heard by the recogniser. Per game: match, pairing, grouping, find, odd one out.",
             "",
             "| Level | Before (no names in front) | After |", "| --- | --- | --- |"]
    before = kept.get("before", {})
    for level in sorted(kept["after"], key=int):
        lines.append(f"| {level} | {_counts(before[level]) if level in before else '-'} | "
                     f"{_counts(kept['after'][level])} |")
    misheard = [m for level in sorted(kept["after"], key=int) for g in GAME_ORDER
                for m in kept["after"][level].get(g, {}).get("misheard", [])]
    lines += ["", "Misheard (after): " + (", ".join(misheard) or "none") + "."]
    return lines + [""]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--headless", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--script", action="append", required=True)
    ap.add_argument("--json")
    ap.add_argument("--floor", type=float)
    ap.add_argument("--before-headless")
    args = ap.parse_args()
    before = None
    with tempfile.TemporaryDirectory() as scratch:
        try:
            result = measure(args.headless, args.assets, args.script, scratch)
            if args.before_headless:
                with tempfile.TemporaryDirectory() as other:
                    before = measure(args.before_headless, args.assets, args.script, other)
        except (recognise.RecogniserError, subprocess.CalledProcessError, OSError) as error:
            print(f"hearing: FAILED: {error}", file=sys.stderr)
            return 2
    text = json.dumps(result, indent=1, sort_keys=True)
    if args.json:
        kept = {"after": result, "scripts": [Path(s).name for s in args.script]}
        if before is not None:
            kept["before"] = before
        Path(args.json).write_text(json.dumps(kept, indent=1, sort_keys=True) + "\n", encoding="utf-8")
    print(text)
    status = 0
    for level, games in sorted(result.items(), key=lambda kv: int(kv[0])):
        for game, e in games.items():
            print(f"level {level} {game}: {e['heard']} of {e['names']}", file=sys.stderr)
        heard = sum(e["heard"] for e in games.values())
        names = sum(e["names"] for e in games.values())
        share = 100.0 * heard / names if names else 0.0
        print(f"level {level}: {heard} of {names} ({share:.1f} %)", file=sys.stderr)
        if args.floor is not None and share < args.floor:
            print(f"FAILED: level {level} heard {share:.1f} %, under {args.floor} %", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
