"""Proposed hiding places for the find-the-items game on levels whose layout is not fixed elsewhere.

Writes find-layouts.json: per level twelve entries [x, y, scale] (landscape design units, object
centres), non-overlapping, clear of the card at the top and of the corner buttons, inside
x 70.62..944.17, y 53.25..636.93 and scales 0.4..1.65. Levels 5 and 10 use scale 1 throughout;
level 6 keeps its first entry (719.87, 103.42, 1.65). Last, a place whose object would reach past the
1024 x 768 tablet area is moved in just far enough to hold it whole (inside()). Deterministic (fixed seed
per level).
Run: python3 find_layouts.py > find-layouts.json
"""
import json
import math
import random

OBJECT = 150
X_RANGE = (70.62, 944.17)
Y_RANGE = (53.25, 636.93)
BUTTONS = [(55, 708), (969, 708), (55, 60), (969, 60)]
LEVELS = [2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13]


def card_centre(level):
    return (712.0 if level == 4 else 512.0, 643.0)


def fits(x, y, s, placed, level):
    r = OBJECT * s / 2
    if not (X_RANGE[0] <= x <= X_RANGE[1] and Y_RANGE[0] <= y <= Y_RANGE[1]):
        return False
    cx, cy = card_centre(level)
    if abs(x - cx) < 112 + r and abs(y - cy) < 112 + r:
        return False
    for bx, by in BUTTONS:
        if abs(x - bx) < 48 + r * 0.8 and abs(y - by) < 48 + r * 0.8:
            return False
    for px, py, ps in placed:
        if math.hypot(x - px, y - py) < (r + OBJECT * ps / 2) * 0.9:
            return False
    return True


def inside(x, y, s):
    """The place moved in, if need be, so the object's OBJECT * s square lies wholly on the tablet screen."""
    half = OBJECT * s / 2
    return [round(min(max(x, half), 1024 - half), 2), round(min(max(y, half), 768 - half), 2), s]


def layout(level):
    rng = random.Random(1000 + level)
    for _attempt in range(2000):
        placed = [(719.87, 103.42, 1.65)] if level == 6 else []
        while len(placed) < 12:
            for _try in range(400):
                s = 1.0 if level in (5, 10) else round(rng.uniform(0.6, 1.25), 2)
                x = round(rng.uniform(*X_RANGE), 2)
                y = round(rng.uniform(*Y_RANGE), 2)
                if fits(x, y, s, placed, level):
                    placed.append((x, y, s))
                    break
            else:
                break
        if len(placed) == 12:
            return [inside(*p) for p in placed]
    raise RuntimeError(f"no layout found for level {level}")


if __name__ == "__main__":
    print(json.dumps({str(level): layout(level) for level in LEVELS}, indent=1))
