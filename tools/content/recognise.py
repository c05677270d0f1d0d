"""How well a listener hears the object names: Debian's speech recogniser (pocketsphinx, US English
model) listens to each object voice with a grammar that allows exactly the 156 object names, and
the share of names it hears right is the measure by which the voices are made and checked.

Run by the pipeline on the synthesiser's raw output and on the shipped voices (the report keeps both),
and by the content tests on the shipped voices, which must be heard at least as well as the raw ones:

    recognise.py --assets DIR [--report FILE] [--floor-from FILE]
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

MODEL = Path("/usr/share/pocketsphinx/model/en-us")
RATE = 16000
LISTEN_PAD = 0.3
HERE = Path(__file__).resolve().parent


class RecogniserError(Exception):
    """The recogniser could not be run, or a name cannot be put into its grammar."""


def words_of(name):
    """The grammar's words for an object name: lower case, split at spaces ("ice cream")."""
    return [w for w in re.split(r"\s+", name.lower().strip()) if w]


def load_dictionary():
    path = MODEL / "cmudict-en-us.dict"
    if not path.is_file():
        raise RecogniserError(f"pocketsphinx's dictionary {path} is missing (Debian package pocketsphinx-en-us)")
    out = {}
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        parts = line.split()
        if parts:
            out.setdefault(parts[0], []).append(" ".join(parts[1:]))
    return out


def write_grammar(names, folder):
    """A dictionary restricted to the names' words and a JSGF grammar of the names, in `folder`."""
    full = load_dictionary()
    entries = []
    for word in sorted({w for n in names for w in words_of(n)}):
        prons = full.get(word)
        if not prons and "-" in word and all(full.get(part) for part in word.split("-")):
            # a hyphenated word the dictionary lacks ("yo-yo") is said as its parts
            prons = [" ".join(full[part][0] for part in word.split("-"))]
        if not prons:
            raise RecogniserError(f"no pronunciation for '{word}' in pocketsphinx's dictionary")
        for i, pron in enumerate(prons):
            entries.append(f"{word if i == 0 else f'{word}({i + 1})'} {pron}")
    dictionary = folder / "names.dict"
    dictionary.write_text("\n".join(entries) + "\n", encoding="utf-8")
    grammar = folder / "names.gram"
    choices = " | ".join(" ".join(words_of(n)) for n in sorted(set(names)))
    grammar.write_text(f"#JSGF V1.0;\ngrammar names;\npublic <name> = {choices} ;\n", encoding="utf-8")
    return dictionary, grammar


def to_recogniser_wav(src, dst):
    """Decode (MP3 or WAV) to the recogniser's 16 kHz 16-bit mono WAV, with LISTEN_PAD seconds of silence
    before and after, as a voice is heard in the game: the live decoder needs a moment of quiet to
    settle before speech starts."""
    if src.suffix.lower() == ".mp3":
        mid = dst.with_suffix(".mp3.wav")
        subprocess.run(["lame", "--quiet", "--decode", str(src), str(mid)], check=True)
        src = mid
    subprocess.run(["sox", "-R", "-D", str(src), "-r", str(RATE), "-c", "1", "-b", "16", str(dst),
                    "pad", str(LISTEN_PAD), str(LISTEN_PAD)], check=True, stdout=subprocess.DEVNULL)


def _listen(wav, dictionary, grammar):
    """One utterance through pocketsphinx's live decoder (voice detection and running normalisation,
    as a microphone would feed it); returns the words it heard."""
    run = subprocess.run(["pocketsphinx_continuous", "-hmm", str(MODEL / "en-us"), "-dict", str(dictionary),
                          "-jsgf", str(grammar), "-samprate", str(RATE), "-infile", str(wav)],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=False)
    if run.returncode != 0:
        raise RecogniserError(f"pocketsphinx_continuous failed on {wav.name} ({run.returncode}): {run.stderr[-300:]}")
    return " ".join(run.stdout.split())


def recognise(items, scratch, jobs=None, grammar_names=None):
    """items: (key, audio file, expected name). Returns {key: heard text} for every item. The grammar holds
    `grammar_names` (default: the items' names)."""
    names = list(grammar_names) if grammar_names else [name for _, _, name in items]
    work = Path(tempfile.mkdtemp(dir=scratch))
    dictionary, grammar = write_grammar(names, work)

    def one(indexed):
        i, (key, path, _) = indexed
        wav = work / f"u{i:04d}.wav"
        to_recogniser_wav(Path(path), wav)
        return key, _listen(wav, dictionary, grammar)

    with ThreadPoolExecutor(max_workers=jobs or min(8, os.cpu_count() or 2)) as pool:
        return dict(pool.map(one, enumerate(items)))


def same(heard, name):
    return words_of(heard) == words_of(name)


def object_items(levels, folder, pattern="Lang_1_Level_{level}_{obj}.mp3"):
    return [((lv["number"], o["number"]), folder / pattern.format(level=lv["number"], obj=o["number"]), o["name"])
            for lv in levels for o in lv["objects"]]


def score(levels, folder, scratch, pattern="Lang_1_Level_{level}_{obj}.mp3"):
    """Per level and in total, how many object names the recogniser hears right; and what it misheard."""
    items = object_items(levels, folder, pattern)
    heard = recognise(items, scratch)
    per_level = {}
    missed = []
    for (level, obj), _, name in items:
        right = same(heard[(level, obj)], name)
        per_level[level] = per_level.get(level, 0) + int(right)
        if not right:
            missed.append({"level": level, "object": obj, "name": name, "heard": heard[(level, obj)]})
    return {"total": sum(per_level.values()), "of": len(items), "perLevel": per_level, "missed": missed}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", type=Path, required=True, help="folder with Lang_1_Level_L_O.mp3")
    parser.add_argument("--levels", type=Path, default=HERE / "levels.json")
    parser.add_argument("--report", type=Path, help="write the result as JSON")
    parser.add_argument("--floor-from", type=Path,
                        help="the pipeline's report: fail unless the voices score at least its raw synthesiser score")
    args = parser.parse_args()
    levels = json.loads(args.levels.read_text(encoding="utf-8"))["levels"]
    with tempfile.TemporaryDirectory() as tmp:
        try:
            result = score(levels, args.assets, Path(tmp))
        except (RecogniserError, subprocess.CalledProcessError, OSError) as error:
            print(f"recognise: FAILED: {error}", file=sys.stderr)
            return 2
    if args.report:
        args.report.write_text(json.dumps(result, indent=1) + "\n", encoding="utf-8")
    print(f"recognised {result['total']} of {result['of']} object names")
    for miss in result["missed"]:
        print(f"  level {miss['level']} object {miss['object']}: '{miss['name']}' heard as '{miss['heard']}'")
    if args.floor_from:
        report = json.loads(args.floor_from.read_text(encoding="utf-8"))
        floor = report["recogniser"]["raw"]["total"]
        shipped = report["recogniser"]["shipped"]["total"]
        if result["total"] < floor:
            print(f"FAILED: {result['total']} recognised, under the raw synthesiser's {floor}", file=sys.stderr)
            return 1
        if result["total"] != shipped:
            print(f"FAILED: {result['total']} recognised, but the report says the shipped voices give {shipped}",
                  file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
