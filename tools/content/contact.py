"""Contact sheets for review: all object pictures by level, and every other picture."""
import subprocess

MONTAGE = "/usr/bin/montage"
CONVERT = "/usr/bin/convert"
NO_DATES = ["-define", "png:exclude-chunks=date,time", "-strip"]


def _save_small(args, out_png):
    """Run montage into a full-colour sheet, then store it as an 8-bit palette picture of 256 colours to keep
    the repository small."""
    full = out_png.with_name(out_png.stem + ".full.png")
    subprocess.run(args + NO_DATES + [str(full)], check=True)
    subprocess.run([CONVERT, str(full), "-colors", "256"] + NO_DATES + [f"PNG8:{out_png}"], check=True)
    full.unlink()


def objects_sheet(data, assets, out_png):
    args = [MONTAGE, "-font", "DejaVu-Sans", "-pointsize", "13", "-background", "#FFF8E7", "-fill", "#4A2C6F"]
    for level in data["levels"]:
        for obj in level["objects"]:
            args += ["-label", f"{level['number']}.{obj['number']} {obj['name']}",
                     str(assets / f"Level_{level['number']}_Obj_{obj['number']}.png")]
    args += ["-tile", "12x", "-geometry", "110x110+6+4", "-title", "Object pictures by level (rows: levels 1-13)"]
    _save_small(args, out_png)


def other_sheet(names, assets, out_png):
    args = [MONTAGE, "-font", "DejaVu-Sans", "-pointsize", "12", "-background", "#7FC8F0", "-fill", "#1B2A4A"]
    for name in names:
        args += ["-label", name, str(assets / name)]
    args += ["-tile", "10x", "-geometry", "180x180>+6+6", "-title", "Other pictures (larger ones shrunk to fit)"]
    _save_small(args, out_png)


# Rotations (degrees, clockwise on screen) of level 9's objects in the find-the-items game.
FIND_ROTATIONS = {9: {1: -85, 2: -5, 3: -75, 6: -45}}


def find_scene_view(level, assets, scratch, size):
    """The landscape tablet view (1024 x 768) of a level's find-the-items picture with its twelve objects
    placed as the game places them; a PNG in scratch."""
    import find_places as fp

    half = size / 2
    body = f'<image x="{512 - half}" y="{384 - half}" width="{size}" height="{size}" xlink:href="Level_BG_{level}.jpg"/>'
    for obj, place in enumerate(fp.places(level), start=1):
        left, bottom, right, top = fp.box(level, obj, place)
        x, y, _ = place
        cx, cy = (left + right) / 2, 768 - (bottom + top) / 2
        w = right - left
        angle = -FIND_ROTATIONS.get(level, {}).get(obj, 0)   # engine: positive is clockwise; SVG the same on screen
        rx, ry = (x, 768 - y) if obj in fp.LEFT_ANCHORED.get(level, ()) else (cx, cy)
        body += (f'<g transform="rotate({-angle} {rx:.1f} {ry:.1f})"><image x="{cx - w / 2:.1f}" y="{cy - w / 2:.1f}" '
                 f'width="{w:.1f}" height="{w:.1f}" xlink:href="Level_{level}_Obj_{obj}.png"/></g>')
    body += ('<rect x="442" y="55" width="140" height="140" rx="20" fill="#FFFFFF" fill-opacity="0.55" stroke="#FFC233" '
             'stroke-width="5"/>' if level != 4 else '<rect x="642" y="55" width="140" height="140" rx="20" '
             'fill="#FFFFFF" fill-opacity="0.55" stroke="#FFC233" stroke-width="5"/>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1024" '
           f'height="768" viewBox="0 0 1024 768">{body}</svg>\n')
    svg_path = assets / f".find-view-{level}.svg"
    png = scratch / f"find-view-{level}.png"
    svg_path.write_text(svg, encoding="utf-8")
    try:
        subprocess.run(["rsvg-convert", "-w", "1024", "-h", "768", "-f", "png", "-o", str(png), str(svg_path)], check=True)
    finally:
        svg_path.unlink()
    return png


def find_sheet(data, assets, scratch, size, out_png):
    """The thirteen find-the-items scenes as a tablet shows them, objects in their places (the outline
    at the top is where the game's card stands)."""
    args = [MONTAGE, "-font", "DejaVu-Sans", "-pointsize", "16", "-background", "#FFF8E7", "-fill", "#4A2C6F"]
    for level in data["levels"]:
        args += ["-label", f"{level['number']} {level['name']}", str(find_scene_view(level["number"], assets, scratch, size))]
    args += ["-tile", "4x", "-geometry", "512x384+8+8", "-title", "Find the items: the level pictures with their objects"]
    _save_small(args, out_png)
