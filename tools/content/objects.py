"""Object pictures "Level_%d_Obj_%d.png": each level object's emoji, rendered at one size.

A pale picture (a cloud, a white sheep) nearly vanishes on the match board's faded cards (card and
picture both at opacity 150 over a colour backdrop). Every picture is measured there (contrast_share);
one that falls under MIN_CONTRAST is drawn again a little smaller with a dark rim around its outline,
widened until it stands out.
"""
import subprocess

from cards import FACE_FILL, OBJECT
from svgkit import SourceMissing, emoji, render, svg_doc

FADED = 150 / 255                 # opacity of the board's cards and their pictures
PALETTE = [(255, 145, 188), (97, 196, 52), (196, 164, 226), (0, 186, 229), (247, 218, 116), (175, 139, 216),
           (0, 133, 193), (255, 69, 81), (246, 74, 151)]
MIN_CONTRAST = 0.20               # share of the picture that must stand out on the faded card
LUMA_STEP = 0.12                  # a pixel stands out when its luminance differs by this much
RIMS = (4, 6, 8)                  # rim widths tried in turn, in pixels
RIM_COLOUR = "#43385A"


def _luma(r, g, b):
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0


def faded_card_colour():
    """The board card's face at opacity 150 over the palette's average backdrop colour."""
    face = tuple(int(FACE_FILL[i:i + 2], 16) for i in (1, 3, 5))
    backdrop = tuple(sum(c[j] for c in PALETTE) / len(PALETTE) for j in range(3))
    return tuple(FADED * f + (1 - FADED) * b for f, b in zip(face, backdrop))


def contrast_share(png):
    """Share of the picture's opaque pixels that stand out from the faded card when drawn at opacity 150."""
    data = subprocess.run(["/usr/bin/convert", str(png), "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    card = faded_card_colour()
    base = _luma(*card)
    opaque = standing_out = 0
    for i in range(0, len(data), 4):
        alpha = data[i + 3] / 255.0
        if alpha < 0.5:
            continue
        opaque += 1
        k = FADED * alpha
        shown = [k * data[i + j] + (1 - k) * card[j] for j in range(3)]
        if abs(_luma(*shown) - base) >= LUMA_STEP:
            standing_out += 1
    return standing_out / opaque if opaque else 0.0


def _add_rim(png, rim):
    subprocess.run(["/usr/bin/convert", str(png), "(", "+clone", "-alpha", "extract", "-morphology", "Dilate",
                    f"Disk:{rim}", "-background", RIM_COLOUR, "-alpha", "shape", ")", "+swap", "-composite",
                    "-strip", str(png)], check=True)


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
                for rim in RIMS:
                    if contrast_share(out / name) >= MIN_CONTRAST:
                        break
                    inset = rim + 1
                    svg = svg_doc(OBJECT, OBJECT, emoji(source_path(emoji_dir, obj), inset, inset, OBJECT - 2 * inset))
                    render(svg, out / name, OBJECT, OBJECT, scratch)
                    _add_rim(out / name, rim)
            except (SourceMissing, OSError, subprocess.CalledProcessError) as error:
                raise ObjectPictureError(f"level {level['number']} ({level['name']}), object {obj['number']} "
                                         f"({obj['name']}): cannot draw {name}: {error}") from error
            made.append(name)
    return made
