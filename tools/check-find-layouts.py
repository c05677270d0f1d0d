#!/usr/bin/env python3
"""Checks that the find game's object places in games/FindLayout.cpp agree with the places the content
pipeline draws the level pictures around (tools/content/find-layouts.json).

Every level listed in the JSON must appear in the C++ table with the same twelve (x, y, scale) entries, to
within 0.005. Exit status 0 when they agree, 1 with one line per difference otherwise, 2 on unreadable input.
Usage: check-find-layouts.py [REPO_ROOT]
"""
import json
import pathlib
import re
import sys

TOLERANCE = 0.005
NUMBER = r"(-?\d+(?:\.\d*)?)F"
ENTRY = re.compile(r"\{\s*" + NUMBER + r"\s*,\s*" + NUMBER + r"\s*,\s*" + NUMBER + r"\s*\}")
LEVEL = re.compile(r"//\s*Level\s+(\d+)")


def table_of(source):
    """Level number -> list of (x, y, scale), read from the places table of the C++ source."""
    start = source.find("kPlaces{{")
    end = source.find("}};", start)
    if start < 0 or end < 0:
        raise ValueError("no places table (kPlaces) found")
    body = source[start:end]
    marks = list(LEVEL.finditer(body))
    levels = {}
    for i, mark in enumerate(marks):
        stop = marks[i + 1].start() if i + 1 < len(marks) else len(body)
        levels[int(mark.group(1))] = [tuple(float(v) for v in m.groups()) for m in ENTRY.finditer(body, mark.end(), stop)]
    return levels


def differences(table, layouts):
    faults = []
    for key, entries in sorted(layouts.items(), key=lambda kv: int(kv[0])):
        level = int(key)
        ours = table.get(level)
        if ours is None:
            faults.append(f"level {level}: missing from the C++ table")
            continue
        if len(ours) != len(entries):
            faults.append(f"level {level}: {len(ours)} entries in C++, {len(entries)} in the JSON")
            continue
        for number, (mine, theirs) in enumerate(zip(ours, entries), start=1):
            if any(abs(a - float(b)) > TOLERANCE for a, b in zip(mine, theirs)):
                faults.append(f"level {level} object {number}: C++ {list(mine)}, JSON {list(theirs)}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    try:
        table = table_of((root / "games" / "FindLayout.cpp").read_text())
        layouts = json.loads((root / "tools" / "content" / "find-layouts.json").read_text())
    except (OSError, ValueError) as error:
        print(f"check-find-layouts: {error}", file=sys.stderr)
        return 2
    faults = differences(table, layouts)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
