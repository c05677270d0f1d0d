"""The two fonts, copied unchanged from Debian font packages (SIL Open Font License 1.1)."""
import shutil
from pathlib import Path

FONTS = {
    # Quicksand Bold: rounded letters for the title.
    "SplashFont.ttf": ("fonts-quicksand", Path("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")),
    # Andika Bold: clear digits made for beginning readers; "40 + 40 = 80" at 120 px is about 707 px wide.
    "NumberFont.ttf": ("fonts-sil-andika", Path("/usr/share/fonts/truetype/andika/Andika-Bold.ttf")),
}


class FontMissing(Exception):
    """A font file of the pack cannot be found on this machine."""


def build(out):
    made = []
    for name, (package, source) in FONTS.items():
        if not source.is_file():
            raise FontMissing(f"{name}: {source} not found (Debian package {package})")
        shutil.copyfile(source, out / name)
        made.append(name)
    return made
