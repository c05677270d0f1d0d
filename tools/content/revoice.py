"""Makes every voice again exactly as the pack does (voices.build from levels.json) and says which of them
differ from the ones in assets/; with --apply, copies only those into assets/ and writes the content report
again (the recogniser's scores and the loudness table, measured as make-assets.sh measures them), so a change
to one word's delivery touches only that word's file.

    revoice.py [--repo DIR] [--apply] [--jobs N]

Needs the pipeline's Debian packages (flite, sox, lame, pocketsphinx); tools/make-assets.sh installs them.
"""
import argparse
import filecmp
import json
import shutil
import sys
import tempfile
from pathlib import Path

import catalogue
import report
import voices

HERE = Path(__file__).resolve().parent


def changed_voices(made, assets):
    """The voice files in `made` that are missing from `assets` or differ from them, by name."""
    return sorted(name for name in catalogue.voices()
                  if not (assets / name).is_file() or not filecmp.cmp(made / name, assets / name, shallow=False))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repo", type=Path, default=HERE.parent.parent)
    parser.add_argument("--apply", action="store_true", help="copy the changed voices and write the report again")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    data = json.loads((HERE / "levels.json").read_text(encoding="utf-8"))
    assets = args.repo.resolve() / "assets"
    with tempfile.TemporaryDirectory() as tmp:
        made, scratch = Path(tmp) / "made", Path(tmp) / "scratch"
        made.mkdir()
        scratch.mkdir()
        try:
            voices.build(data, made, scratch, args.jobs)
            changed = changed_voices(made, assets)
            for name in changed:
                print(f"changed: {name}")
            if not args.apply or not changed:
                return 0
            # Measured on a copy of the pack with the new voices in it: assets/ changes only when they pass.
            staged = Path(tmp) / "staged"
            shutil.copytree(assets, staged)
            for name in changed:
                shutil.copyfile(made / name, staged / name)
            findings = report.measure(data, staged, scratch)
            report.check(findings)
            for name in changed:
                shutil.copyfile(made / name, assets / name)
        except (voices.VoiceError, report.ReportError, OSError) as error:
            print(f"revoice: FAILED: {error}", file=sys.stderr)
            return 1
    report.write(findings, HERE / "content-report.json", HERE / "content-report.md")
    print(f"revoice: {len(changed)} voices copied into {assets}; content report written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
