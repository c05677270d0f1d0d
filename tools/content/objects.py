"""Object pictures "Level_%d_Obj_%d.png": each level object's emoji (or the pack's own drawing, see
drawn_objects.py), drawn as large as its outline allows and outlined so it stands out on every surface
it is shown on.

A picture is shown on the card face, on the match board's faded cards (card and picture at opacity 150
over any backdrop colour) and in its level's find scene. So that its edge reads on all of them, pale or
dark, every picture gets a dark line (OUTLINE, OUTLINE_PX wide) round its shape and a thin white halo
(HALO_PX) outside that: the dark line stands out on light surfaces, the halo on dark ones.
"""
import subprocess

from cards import OBJECT
import drawn_objects
from svgkit import SourceMissing, emoji, render, svg_doc

OUTLINE = "#120C1C"
OUTLINE_PX = 3
HALO_PX = 2
MARGIN = OUTLINE_PX + HALO_PX + 1     # free pixels between the drawing's widest point and the picture's edge
CONVERT = "/usr/bin/convert"
NO_DATES = ["-define", "png:exclude-chunks=date,time", "-strip"]


class ObjectPictureError(Exception):
    """An object's picture source is missing or unusable; names the level and object."""


def source_path(emoji_dir, obj):
    return emoji_dir / f"{obj['picture']}.svg"


def picture_svg(obj, emoji_dir, x, y, size):
    """The object's drawing as SVG content: a square of `size` px with its top-left corner at (x, y)."""
    if drawn_objects.is_drawn(obj["picture"]):
        return drawn_objects.drawn(drawn_objects.drawing_name(obj["picture"]), x, y, size)
    return emoji(source_path(emoji_dir, obj), x, y, size)


def check_sources(levels, emoji_dir):
    """Stop before anything is drawn if any object's picture source is missing."""
    for level in levels:
        for obj in level["objects"]:
            picture = obj["picture"]
            if drawn_objects.is_drawn(picture):
                found = drawn_objects.drawing_name(picture) in drawn_objects.DRAWINGS
                where = "the pack's drawings (drawn_objects.py)"
            else:
                found = source_path(emoji_dir, obj).is_file()
                where = str(source_path(emoji_dir, obj))
            if not found:
                raise ObjectPictureError(
                    f"level {level['number']} ({level['name']}), object {obj['number']} ({obj['name']}): "
                    f"picture source '{picture}' not found in {where}")


def drawing_box(png):
    """(left, top, width, height) of the picture's visible pixels."""
    text = subprocess.run([CONVERT, str(png), "-alpha", "extract", "-threshold", "3%", "-format", "%@", "info:"],
                          capture_output=True, text=True, check=True).stdout.strip()
    extent, left, top = text.split("+")
    width, height = (int(v) for v in extent.split("x"))
    return int(left), int(top), width, height


def fitted_svg(obj, emoji_dir, first_png, scratch):
    """The drawing scaled and moved so its visible part fills OBJECT - 2 * MARGIN pixels, centred."""
    render(svg_doc(OBJECT, OBJECT, picture_svg(obj, emoji_dir, 0, 0, OBJECT)), first_png, OBJECT, OBJECT, scratch)
    left, top, width, height = drawing_box(first_png)
    k = (OBJECT - 2 * MARGIN) / max(width, height)
    size = OBJECT * k
    x = OBJECT / 2 - k * (left + width / 2)
    y = OBJECT / 2 - k * (top + height / 2)
    return svg_doc(OBJECT, OBJECT, picture_svg(obj, emoji_dir, x, y, size))


def outline(png):
    """Draws the dark line and the white halo round the picture's shape, under the picture itself."""
    # The shape's mask is made solid first (soft, feathered edges would give a see-through ring), and each
    # ring's edge is softened by a fraction of a pixel so it is not jagged.
    ring = ["-alpha", "extract", "-threshold", "8%", "-morphology", "Dilate"]
    soft = ["-blur", "0x0.6"]
    subprocess.run([CONVERT, str(png), "-write", "mpr:picture", "+delete",
                    "(", "mpr:picture", *ring, f"Disk:{OUTLINE_PX + HALO_PX}", *soft, "-background", "#FFFFFF",
                    "-alpha", "shape", ")",
                    "(", "mpr:picture", *ring, f"Disk:{OUTLINE_PX}", *soft, "-background", OUTLINE, "-alpha", "shape", ")",
                    "mpr:picture", "-background", "none", "-flatten", *NO_DATES, str(png)], check=True)


def build(levels, emoji_dir, out, scratch):
    made = []
    for level in levels:
        for obj in level["objects"]:
            name = f"Level_{level['number']}_Obj_{obj['number']}.png"
            try:
                svg = fitted_svg(obj, emoji_dir, scratch / f"first-{name}", scratch)
                render(svg, out / name, OBJECT, OBJECT, scratch)
                outline(out / name)
            except (SourceMissing, OSError, ValueError, subprocess.CalledProcessError) as error:
                raise ObjectPictureError(f"level {level['number']} ({level['name']}), object {obj['number']} "
                                         f"({obj['name']}): cannot draw {name}: {error}") from error
            made.append(name)
    return made
