"""The page's home-screen icons, made from the mascot's waving picture in assets/ on a sky tile.

    python3 tools/content/app_icons.py ASSETS_DIR OUT_DIR

writes icon-192.png and icon-512.png (the mascot large on a full square tile), icon-maskable-512.png (the
mascot inside the middle 80 % circle that a launcher's mask always keeps) and apple-touch-icon.png (180).
The web build calls it; the icons are build output, never committed.
"""
import sys
from pathlib import Path

from PIL import Image

MASCOT = "Splash_Hello_5.png"
SKY_TOP = (124, 199, 240)  # the loading page's sky (#7cc7f0)
SKY_BOTTOM = (47, 143, 216)  # the page's theme colour (#2f8fd8)

# (file, side in pixels, fraction of the side the mascot's larger extent takes)
ICONS = [
    ("icon-192.png", 192, 0.86),
    ("icon-512.png", 512, 0.86),
    # The safe zone of a maskable icon is the circle of radius 0.4 side; the mascot's box fits inside it.
    ("icon-maskable-512.png", 512, 0.56),
    ("apple-touch-icon.png", 180, 0.80),
]


def sky(side):
    """A square of sky, lighter at the top, as the loading page shows."""
    tile = Image.new("RGBA", (side, side))
    for y in range(side):
        t = y / max(1, side - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM)) + (255,)
        tile.paste(colour, (0, y, side, y + 1))
    return tile


def icon(mascot, side, fraction):
    """The mascot, cropped to its drawn part, scaled to `fraction` of `side` and centred on a sky tile."""
    figure = mascot.crop(mascot.getbbox())
    scale = fraction * side / max(figure.size)
    size = (max(1, round(figure.width * scale)), max(1, round(figure.height * scale)))
    figure = figure.resize(size, Image.LANCZOS)
    tile = sky(side)
    tile.alpha_composite(figure, ((side - size[0]) // 2, (side - size[1]) // 2))
    return tile.convert("RGB")


def main(argv):
    if len(argv) != 3:
        print("usage: app_icons.py ASSETS_DIR OUT_DIR", file=sys.stderr)
        return 2
    assets, out = Path(argv[1]), Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    mascot = Image.open(assets / MASCOT).convert("RGBA")
    for name, side, fraction in ICONS:
        icon(mascot, side, fraction).save(out / name, optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
