"""Contact sheets for review: all object pictures by level, and every other picture."""
import subprocess

MONTAGE = "/usr/bin/montage"
CONVERT = "/usr/bin/convert"
NO_DATES = ["-define", "png:exclude-chunks=date,time", "-strip"]


def _save_small(args, out_png):
    """Run montage into a full-colour sheet, then store it with 256 colours to keep the repository small."""
    full = out_png.with_name(out_png.stem + ".full.png")
    subprocess.run(args + NO_DATES + [str(full)], check=True)
    subprocess.run([CONVERT, str(full), "-colors", "256"] + NO_DATES + [str(out_png)], check=True)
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
