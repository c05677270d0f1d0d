"""Object pictures "Level_%d_Obj_%d.png": each level object's emoji, rendered at one size."""
from cards import OBJECT
from svgkit import SourceMissing, emoji, render, svg_doc


class ObjectPictureError(Exception):
    """An object's picture source is missing or unusable; names the level and object."""


def source_path(emoji_dir, obj):
    return emoji_dir / f"{obj['picture']}.svg"


def check_sources(levels, emoji_dir):
    """Stop before anything is drawn if any object's emoji source is missing."""
    for level in levels:
        for obj in level["objects"]:
            path = source_path(emoji_dir, obj)
            if not path.is_file():
                raise ObjectPictureError(
                    f"level {level['number']} ({level['name']}), object {obj['number']} ({obj['name']}): "
                    f"picture source '{obj['picture']}' not found at {path}")


def build(levels, emoji_dir, out, scratch):
    made = []
    for level in levels:
        for obj in level["objects"]:
            name = f"Level_{level['number']}_Obj_{obj['number']}.png"
            try:
                svg = svg_doc(OBJECT, OBJECT, emoji(source_path(emoji_dir, obj), 0, 0, OBJECT))
                render(svg, out / name, OBJECT, OBJECT, scratch)
            except (SourceMissing, OSError) as error:
                raise ObjectPictureError(f"level {level['number']} ({level['name']}), object {obj['number']} "
                                         f"({obj['name']}): cannot draw {name}: {error}") from error
            made.append(name)
    return made
