"""The find-the-items game's hiding places and what each object stands on there.

Places are (x, y, scale) in landscape design units, y up, the object's centre: levels 1 and 9 are the
game's fixed values, the others come from find-layouts.json. Every object lies wholly on the 1024 x 768
tablet screen (level 1's duck and level 9's hat were moved in from the edge for it). Each level scene draws, under every place,
a seat that suits the object (a hilltop, a shelf, a pond, a branch, a rock on the sea floor), so every
object sits somewhere it naturally would.
"""
import json
from pathlib import Path

HERE = Path(__file__).resolve().parent
OBJECT = 150

FIXED = {
    1: [(934.19, 513.02, 0.8), (728.47, 478.21, 1.2), (350.8, 429.06, 0.6), (471.32, 105.47, 1.3),
        (112.07, 366.59, 0.85), (171.18, 81.92, 1), (899.65, 116.74, 0.8), (344.66, 281.6, 1),
        (619.47, 233.47, 1), (97.5, 195.58, 1.3), (697.76, 80.9, 1), (940.33, 290.82, 0.6)],
    # Objects 7, 8 and 11 are anchored at their left middle at the left screen edge (x 0 on a tablet,
    # further left on phones); object 12 stands at the right edge (989 on a tablet).
    9: [(817.15, 435.37, 0.5), (331.78, 531.46, 0.6), (232.45, 540.01, 0.4), (368.64, 406.53, 0.5),
        (684.03, 589.82, 0.7), (710.66, 448.51, 0.6), (0.0, 508.93, 0.85), (0.0, 329.73, 0.55),
        (785.41, 553.98, 0.7), (900.1, 481.28, 0.7), (0.0, 187.5, 2.5), (989.0, 278.53, 0.4)],
}
LEFT_ANCHORED = {9: (7, 8, 11)}

# What each object stands on, by level and object number; objects not named use the level's default.
DEFAULT_SEAT = {1: "hill", 2: "hill", 3: "water", 4: "hill", 5: "bush", 6: "soil", 7: "shelf", 8: "road",
                9: "shelf", 10: "shelf", 11: "shelf", 12: "riser", 13: "air"}
SEATS = {
    1: {10: "pond"},
    2: {6: "branch", 7: "pond", 10: "branch", 12: "pond"},
    3: {4: "rock", 5: "rock", 7: "rock", 9: "rock", 12: "rock"},
    4: {1: "branch", 2: "branch", 4: "pond", 5: "pond", 7: "flower", 8: "flower", 9: "flower"},
    5: {1: "tree", 5: "tree", 6: "tree", 8: "tree", 10: "tree", 11: "tree"},
    6: {12: "hill"},
    8: {3: "rail", 4: "air", 5: "pond", 11: "air", 12: "air"},
    9: {7: "peg", 8: "peg", 11: "floor", 12: "peg"},
    11: {2: "air", 4: "air", 5: "air"},
    13: {5: "storm", 8: "air", 6: "storm", 9: "hill", 10: "hill", 12: "hill"},
}


def places(level):
    """The twelve (x, y, scale) places of a level, object 1 first."""
    if level in FIXED:
        return FIXED[level]
    data = json.loads((HERE / "find-layouts.json").read_text(encoding="utf-8"))
    return [tuple(p) for p in data[str(level)]]


def seat(level, obj):
    return SEATS.get(level, {}).get(obj, DEFAULT_SEAT[level])


def box(level, obj, place):
    """(left, bottom, right, top) of the object's picture in design units, before any rotation."""
    x, y, s = place
    half = OBJECT * s / 2
    if obj in LEFT_ANCHORED.get(level, ()):
        return x, y - half, x + 2 * half, y + half
    return x - half, y - half, x + half, y + half
