"""Builds the whole content pack from levels.json into the repository's assets/ folder.

Everything is made in a staging folder beside assets/; only when every file the game loads
exists does the staging folder replace assets/ (and the contact sheets replace docs/contact-*.png).
Any failure stops the build with a message naming what could not be made, and leaves assets/ as it was.
"""
import argparse
import json
import shutil
import sys
import tempfile
from pathlib import Path

import cards
import catalogue
import characters
import choices
import contact
import credits
import fonts
import map_pictures
import objects
import particles
import report
import plane
import scenes
import sounds
import ui
import voices

HERE = Path(__file__).resolve().parent
MAX_PACK_BYTES = 30 * 1024 * 1024


class PackError(Exception):
    """The pack could not be made; the message says what and why."""


def validate(data):
    levels = data.get("levels", [])
    if [lv.get("number") for lv in levels] != list(catalogue.LEVELS):
        raise PackError("levels.json: levels must be numbered 1 to 13 in order")
    for level in levels:
        numbers = [o.get("number") for o in level.get("objects", [])]
        if numbers != list(catalogue.OBJECTS):
            raise PackError(f"levels.json: level {level['number']} ({level.get('name')}): objects must be numbered 1 to 12")
        for obj in level["objects"]:
            if not obj.get("name") or not obj.get("picture"):
                raise PackError(f"levels.json: level {level['number']}, object {obj['number']}: needs a name and a picture")
        if sorted(level.get("badge", [])) != sorted(set(level.get("badge", []))) or len(level.get("badge", [])) != 3:
            raise PackError(f"levels.json: level {level['number']}: badge must name three different objects")
    if [g.get("number") for g in data.get("games", [])] != list(catalogue.GAMES):
        raise PackError("levels.json: games must be numbered 1 to 5")
    if len(data.get("greetings", [])) != 3 or not data.get("titleVoice"):
        raise PackError("levels.json: needs a title voice and three greetings")


def build_into(data, emoji_dir, emoji_root, staging, scratch, jobs):
    made = []
    made += objects.build(data["levels"], emoji_dir, staging, scratch)
    made += cards.build(staging, scratch)
    made += ui.build(staging, scratch)
    made += choices.build(emoji_dir, staging, scratch)
    made += map_pictures.build(data["levels"], emoji_dir, staging, scratch)
    made += plane.build(staging, scratch)
    made += characters.build(staging, scratch)
    made += particles.build(staging, scratch)
    made += scenes.build(staging, scratch)
    made += fonts.build(staging)
    made += voices.build(data, staging, scratch, jobs)
    made += sounds.build(staging, scratch, report.median_voice_lufs(staging))
    credits.write(data, emoji_root, staging / "CREDITS.md")
    missing = [n for n in catalogue.everything() if not (staging / n).is_file()]
    if missing:
        raise PackError("not made: " + ", ".join(missing))
    size = sum(p.stat().st_size for p in staging.iterdir())
    if size > MAX_PACK_BYTES:
        raise PackError(f"pack is {size} bytes, over the {MAX_PACK_BYTES} byte limit")
    return made, size


def replace_dir(staging, target):
    old = target.with_name(target.name + ".old")
    if old.exists():
        shutil.rmtree(old)
    if target.exists():
        target.rename(old)
    staging.rename(target)
    if old.exists():
        shutil.rmtree(old)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--repo", type=Path, default=HERE.parent.parent)
    parser.add_argument("--emoji-root", type=Path, required=True, help="the installed fluentui-emoji package folder")
    parser.add_argument("--scratch", type=Path, required=True)
    parser.add_argument("--jobs", type=int, default=8)
    args = parser.parse_args()

    data = json.loads((HERE / "levels.json").read_text(encoding="utf-8"))
    repo = args.repo.resolve()
    assets = repo / "assets"
    docs = repo / "docs"
    staging = repo / ".assets-staging"
    sheets = repo / ".docs-staging"
    for folder in (staging, sheets):
        if folder.exists():
            shutil.rmtree(folder)
    try:
        validate(data)
        emoji_dir = args.emoji_root / data["pictureSource"]["folder"]
        objects.check_sources(data["levels"], emoji_dir)
        args.scratch.mkdir(parents=True, exist_ok=True)
        staging.mkdir()
        sheets.mkdir()
        with tempfile.TemporaryDirectory(dir=args.scratch) as tmp:
            made, size = build_into(data, emoji_dir, args.emoji_root, staging, Path(tmp), args.jobs)
            findings = report.measure(data, staging, Path(tmp))
            report.check(findings)
            contact.objects_sheet(data, staging, sheets / "contact-objects.png")
            others = sorted(n for n in catalogue.pictures() if "_Obj_" not in n)
            contact.other_sheet(others, staging, sheets / "contact-other.png")
            contact.find_sheet(data, staging, Path(tmp), scenes.SIZE, sheets / "contact-find.png")
    except Exception as error:  # noqa: BLE001 - every failure ends the build the same way
        for folder in (staging, sheets):
            if folder.exists():
                shutil.rmtree(folder)
        print(f"make-assets: FAILED: {error}", file=sys.stderr)
        return 1
    replace_dir(staging, assets)
    report.write(findings, HERE / "content-report.json", HERE / "content-report.md")
    docs.mkdir(exist_ok=True)
    for sheet in sheets.iterdir():
        shutil.move(str(sheet), str(docs / sheet.name))
    shutil.rmtree(sheets)
    print(f"make-assets: {len(made)} files, {size / (1024 * 1024):.1f} MB in {assets}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
