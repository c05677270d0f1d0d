"""Tries every candidate voice of voices.VOICES on the 156 object names and prints how many names the
recogniser hears right, from the synthesiser's raw output and after the pack's voice chain, with the
voice's speaking rate (median seconds per name after trimming) and sox's rough frequency (a
brightness measure, median over the names). Used to choose voices.VOICE.

Needs the candidates' Debian packages (see VOICES) besides the pipeline's own.
Run: python3 -B voice_trial.py [--only NAME ...]
"""
import argparse
import json
import statistics
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import audiokit
import recognise
import voices

HERE = Path(__file__).resolve().parent


def trial(voice, levels, scratch, jobs):
    folder = scratch / voice
    folder.mkdir()
    items = [(lv["number"], o["number"], o.get("say", o["name"])) for lv in levels for o in lv["objects"]]

    def one(item):
        level, obj, text = item
        raw = folder / f"Lang_1_Level_{level}_{obj}.raw.wav"
        voices.speak(text, raw, folder, voice)
        voices.finish(raw, folder / f"Lang_1_Level_{level}_{obj}.mp3", folder)
        trimmed = folder / f"Lang_1_Level_{level}_{obj}.trim.wav"
        samples, rate = audiokit.read_wav(trimmed)
        stat = subprocess.run(["sox", str(trimmed), "-n", "stat", "-freq"], capture_output=True, text=True).stderr
        rough = next((float(line.split(":")[1]) for line in stat.splitlines() if line.startswith("Rough")), 0.0)
        return len(samples) / rate, rough

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        measured = list(pool.map(one, items))
    lengths = [m[0] for m in measured]
    pitch = statistics.median(m[1] for m in measured)
    raw = recognise.score(levels, folder, scratch, "Lang_1_Level_{level}_{obj}.raw.wav")
    shipped = recognise.score(levels, folder, scratch)
    return raw["total"], shipped["total"], statistics.median(lengths), pitch


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--only", nargs="*")
    parser.add_argument("--jobs", type=int, default=8)
    args = parser.parse_args()
    levels = json.loads((HERE / "levels.json").read_text(encoding="utf-8"))["levels"]
    with tempfile.TemporaryDirectory() as tmp:
        for voice in args.only or voices.VOICES:
            raw, shipped, seconds, pitch = trial(voice, levels, Path(tmp), args.jobs)
            print(f"{voice:24s} raw {raw:3d}/156  shipped {shipped:3d}/156  median name {seconds:.2f} s  "
                  f"rough frequency {pitch:.0f} Hz", flush=True)


if __name__ == "__main__":
    main()
