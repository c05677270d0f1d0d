"""SVG building blocks shared by every picture of the pack, and the renderer call.

Pictures are written as SVG text and rendered by rsvg-convert at their exact pixel size.
Emoji sources are embedded as nested <svg> elements with their ids prefixed, so several can
share one drawing without their gradients clashing.
"""
import itertools
import re
import subprocess
from pathlib import Path

_embed_counter = itertools.count(1)

# The pack's palette: bright, friendly colours used by every drawn picture.
PALETTE = {
    "orange": "#FF9F1C", "orange_dark": "#E07A00",
    "yellow": "#FFD23F", "yellow_dark": "#E9A800",
    "pink": "#FF6FA8", "pink_dark": "#D94785",
    "red": "#FF5A5F", "red_dark": "#D13238",
    "green": "#5CC93B", "green_dark": "#3A9A22",
    "teal": "#2EC4B6", "teal_dark": "#16978B",
    "blue": "#3FA9F5", "blue_dark": "#1D7BC4",
    "purple": "#9B6BF2", "purple_dark": "#7042C7",
    "cream": "#FFF8E7", "cream_dark": "#F3DDB0",
    "brown": "#8A5A36", "ink": "#4A2C6F", "white": "#FFFFFF",
}


class SourceMissing(Exception):
    """A picture source named by the data file cannot be found."""


def svg_doc(width, height, body, defs=""):
    """A complete SVG document of the given pixel size."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
            f'<defs>{defs}</defs>{body}</svg>\n')


def emoji(source_path, x, y, size, extra=""):
    """Embed an emoji SVG file as a square of `size` px with its top-left corner at (x, y)."""
    path = Path(source_path)
    if not path.is_file():
        raise SourceMissing(str(path))
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    prefix = f"e{next(_embed_counter)}_"
    text = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
    text = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", text)
    text = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', text)
    match = re.search(r"<svg\b([^>]*)>", text)
    if not match:
        raise SourceMissing(f"{path} (not an SVG drawing)")
    attrs = match.group(1)
    view_box = re.search(r'viewBox="([^"]+)"', attrs)
    if not view_box:
        w = re.search(r'width="([\d.]+)', attrs)
        h = re.search(r'height="([\d.]+)', attrs)
        view_box_text = f"0 0 {w.group(1)} {h.group(1)}"
    else:
        view_box_text = view_box.group(1)
    inner = text[match.end():text.rfind("</svg>")]
    # Presentation attributes on the source's root (fill="none" above all) still apply to its content.
    kept = " ".join(f'{k}="{v}"' for k, v in re.findall(r'([\w:-]+)="([^"]*)"', attrs)
                    if k not in ("xmlns", "xmlns:xlink", "width", "height", "viewBox", "x", "y", "version"))
    return (f'<svg x="{x:.2f}" y="{y:.2f}" width="{size:.2f}" height="{size:.2f}" '
            f'viewBox="{view_box_text}" preserveAspectRatio="xMidYMid meet" {kept} {extra}>{inner}</svg>')


def linear(gid, top, bottom, x1=0, y1=0, x2=0, y2=1):
    """A two-stop linear gradient definition."""
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def radial(gid, inner, outer, cx=0.5, cy=0.5, r=0.5, inner_opacity=1, outer_opacity=1):
    """A two-stop radial gradient definition."""
    return (f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{inner}" stop-opacity="{inner_opacity}"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{outer_opacity}"/></radialGradient>')


def star_points(cx, cy, outer, inner, points=5, rotation=-90.0):
    """Corner points of a star as an SVG points string."""
    import math
    coords = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation + i * 180.0 / points)
        coords.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return " ".join(coords)


def render(svg_text, out_png, width, height, scratch):
    """Render SVG text to a PNG of exactly width x height pixels."""
    svg_path = Path(scratch) / (Path(out_png).stem + ".svg")
    svg_path.write_text(svg_text, encoding="utf-8")
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png",
                    "-o", str(out_png), str(svg_path)], check=True)
    return Path(out_png)
