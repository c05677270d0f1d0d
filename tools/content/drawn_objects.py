"""Object pictures the pack draws itself, for objects the emoji set shows in a way a small child would not
name with the game's word (or does not show at all).

A level object whose picture is "drawn:NAME" in levels.json is drawn by DRAWINGS[NAME]: SVG content in a
100 x 100 box, the shape filling most of it. objects.py places it like an emoji and outlines it the same way.
"""
import math

from svgkit import star_points


def _starfish():
    arms = star_points(50, 53, 47, 21)
    dots = "".join(f'<circle cx="{50 + r * math.cos(math.radians(a)):.1f}" cy="{53 + r * math.sin(math.radians(a)):.1f}" '
                   f'r="{3.2 - r / 20:.1f}" fill="#FFE2B8"/>'
                   for a in range(-90, 270, 72) for r in (14, 24, 33))
    return (f'<polygon points="{arms}" fill="#FF7A3D" stroke="#FF7A3D" stroke-width="9" stroke-linejoin="round"/>'
            f'<polygon points="{star_points(50, 53, 30, 13)}" fill="#FF9A5C" stroke="#FF9A5C" stroke-width="4" '
            f'stroke-linejoin="round"/>' + dots +
            '<circle cx="44" cy="50" r="3.6" fill="#3A2440"/><circle cx="56" cy="50" r="3.6" fill="#3A2440"/>'
            '<path d="M45 58 Q50 62 55 58" fill="none" stroke="#3A2440" stroke-width="2.4" stroke-linecap="round"/>')


def _sea_horse():
    body = "#FFB224"
    dark = "#E27D00"
    return (
        # the curled tail
        f'<path d="M54 70 C56 84 48 94 37 92 C27 90 27 78 36 77 C42 76 44 83 39 85" fill="none" stroke="{body}" '
        f'stroke-width="11" stroke-linecap="round"/>'
        # the back fin
        f'<path d="M38 44 L22 38 L24 50 L20 58 L36 60 Z" fill="#FFD86B" stroke="{dark}" stroke-width="2" '
        f'stroke-linejoin="round"/>'
        # neck and round belly
        f'<path d="M47 24 C34 34 34 46 40 54" fill="none" stroke="{body}" stroke-width="20" stroke-linecap="round"/>'
        f'<ellipse cx="52" cy="56" rx="18" ry="20" fill="{body}"/>'
        + "".join(f'<path d="M{44 + i * 2} {44 + i * 8} Q{58} {41 + i * 8} {68 - i} {47 + i * 8}" fill="none" '
                  f'stroke="{dark}" stroke-width="2.6" stroke-linecap="round"/>' for i in range(4)) +
        # the head with its crown and long snout
        f'<path d="M44 10 L47 3 L51 9 L55 2 L58 10 Z" fill="{dark}"/>'
        f'<ellipse cx="52" cy="19" rx="14" ry="12" fill="{body}"/>'
        f'<path d="M60 15 L84 19 Q89 21 84 25 L60 29 Z" fill="{body}"/>'
        f'<circle cx="54" cy="17" r="5" fill="#FFFFFF"/><circle cx="55" cy="17" r="2.8" fill="#2A1B33"/>'
    )


def _pumpkin():
    return ('<path d="M47 22 Q46 10 54 4 L59 8 Q53 13 54 22 Z" fill="#5E8C2A"/>'
            '<path d="M55 12 Q70 2 80 12 Q68 20 55 12 Z" fill="#6DBA3A"/>'
            '<ellipse cx="26" cy="58" rx="21" ry="31" fill="#E86A10"/>'
            '<ellipse cx="74" cy="58" rx="21" ry="31" fill="#E86A10"/>'
            '<ellipse cx="38" cy="58" rx="20" ry="34" fill="#F7821B"/>'
            '<ellipse cx="62" cy="58" rx="20" ry="34" fill="#F7821B"/>'
            '<ellipse cx="50" cy="58" rx="16" ry="35" fill="#FF9A2E"/>'
            '<path d="M44 30 Q40 58 44 86 M56 30 Q60 58 56 86" fill="none" stroke="#D05A08" stroke-width="2.2"/>'
            '<ellipse cx="46" cy="40" rx="4" ry="9" fill="#FFFFFF" fill-opacity="0.25"/>')


def _mitten(flip):
    shape = ('<path d="M14 40 C6 36 4 26 9 22 C13 19 17 23 19 28 L19 16 C19 4 41 4 41 16 L41 60 L19 60 Z" '
             'fill="#E8323C"/>'
             '<path d="M22 24 l4 4 l4 -4 l4 4 l4 -4 M22 36 l4 4 l4 -4 l4 4 l4 -4" fill="none" stroke="#FFFFFF" '
             'stroke-width="2.4" stroke-linejoin="round"/>'
             '<rect x="16" y="58" width="28" height="14" rx="5" fill="#FFFFFF"/>'
             '<path d="M20 62 v6 M26 62 v6 M32 62 v6 M38 62 v6" stroke="#D9D4E6" stroke-width="2.4"/>')
    if flip:
        return f'<g transform="translate(100 0) scale(-1 1) translate(0 14) rotate(-8 30 40)">{shape}</g>'
    return f'<g transform="translate(0 14) rotate(-8 30 40)">{shape}</g>'


def _mittens():
    return ('<path d="M30 84 Q50 96 70 84" fill="none" stroke="#E8323C" stroke-width="3"/>'
            + _mitten(False) + _mitten(True))


def _triangle():
    return ('<path d="M50 4 L50 16" stroke="#E8323C" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M44 22 L12 82 L88 82 L56 22" fill="none" stroke="#8F99AD" stroke-width="9" '
            'stroke-linejoin="round" stroke-linecap="round"/>'
            '<path d="M44 22 L12 82 L88 82 L56 22" fill="none" stroke="#D4DAE6" stroke-width="3.5" '
            'stroke-linejoin="round" stroke-linecap="round"/>'
            '<circle cx="50" cy="16" r="4" fill="none" stroke="#E8323C" stroke-width="3"/>'
            '<path d="M64 58 L94 30" stroke="#8F99AD" stroke-width="5" stroke-linecap="round"/>'
            '<path d="M82 41 L94 30" stroke="#5A4A7A" stroke-width="7" stroke-linecap="round"/>')


def _xylophone():
    colours = ["#E8323C", "#FF9F1C", "#FFD23F", "#5CC93B", "#2EC4B6", "#3FA9F5", "#9B6BF2"]
    bars = ""
    for i, colour in enumerate(colours):
        x = 12 + i * 11
        half = 26 - i * 2.4
        bars += (f'<rect x="{x}" y="{56 - half:.1f}" width="9" height="{2 * half:.1f}" rx="3" fill="{colour}"/>'
                 f'<circle cx="{x + 4.5}" cy="{56 - half + 5:.1f}" r="1.6" fill="#FFFFFF"/>'
                 f'<circle cx="{x + 4.5}" cy="{56 + half - 5:.1f}" r="1.6" fill="#FFFFFF"/>')
    frame = ('<path d="M8 27 L92 40 M8 85 L92 72" stroke="#A8693C" stroke-width="6" stroke-linecap="round"/>')
    mallets = ('<path d="M70 92 L92 14" stroke="#C98F5E" stroke-width="4" stroke-linecap="round"/>'
               '<circle cx="92" cy="13" r="6" fill="#E8323C"/>'
               '<path d="M58 94 L36 10" stroke="#C98F5E" stroke-width="4" stroke-linecap="round"/>'
               '<circle cx="35" cy="9" r="6" fill="#3FA9F5"/>')
    return frame + bars + mallets


def _tambourine():
    jingles = ""
    for k in range(6):
        a = math.radians(k * 60 - 90)
        x, y = 50 + 40 * math.cos(a), 50 + 40 * math.sin(a)
        jingles += (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="8" ry="5" transform="rotate({k * 60} {x:.1f} {y:.1f})" '
                    f'fill="#C9CFDB"/><ellipse cx="{x:.1f}" cy="{y:.1f}" rx="4.5" ry="2.6" '
                    f'transform="rotate({k * 60} {x:.1f} {y:.1f})" fill="#F2F4F8"/>')
    return ('<circle cx="50" cy="50" r="42" fill="#D98A3A"/>'
            '<circle cx="50" cy="50" r="34" fill="#FFF1CF"/>'
            '<circle cx="50" cy="50" r="34" fill="none" stroke="#B5652A" stroke-width="3"/>'
            f'<polygon points="{star_points(50, 51, 14, 6)}" fill="#FFC233"/>'
            '<path d="M24 86 Q18 96 8 94 M30 88 Q30 98 22 100" fill="none" stroke="#E8323C" stroke-width="4" '
            'stroke-linecap="round"/>' + jingles)


def _piano():
    wood = "#5B2C1E"
    keys = "".join(f'<rect x="{16 + i * 6.8:.1f}" y="52" width="6.2" height="16" fill="#FFFFFF"/>' for i in range(10))
    blacks = "".join(f'<rect x="{16 + i * 6.8 + 4.3:.1f}" y="52" width="3.8" height="9.5" fill="#1E1426"/>'
                     for i in (0, 1, 3, 4, 5, 7, 8))
    return (f'<rect x="8" y="10" width="84" height="10" rx="3" fill="{wood}"/>'
            f'<rect x="12" y="18" width="76" height="66" rx="2" fill="#7A3B26"/>'
            f'<rect x="18" y="24" width="64" height="20" rx="3" fill="#8E4A31"/>'
            f'<rect x="36" y="26" width="28" height="16" rx="1.5" fill="#FFFFFF"/>'
            f'<path d="M41 31 h18 M41 35 h18 M41 39 h18" stroke="#8A8AA0" stroke-width="0.9"/>'
            f'<circle cx="45" cy="37" r="2" fill="#1E1426"/><path d="M47 37 V30" stroke="#1E1426" stroke-width="1.2"/>'
            f'<circle cx="54" cy="34" r="2" fill="#1E1426"/><path d="M56 34 V28" stroke="#1E1426" stroke-width="1.2"/>'
            f'<rect x="10" y="48" width="80" height="5" rx="1" fill="{wood}"/>'
            + keys + blacks +
            f'<rect x="10" y="68" width="80" height="5" rx="1" fill="{wood}"/>'
            f'<rect x="14" y="73" width="7" height="19" fill="{wood}"/><rect x="79" y="73" width="7" height="19" fill="{wood}"/>'
            f'<rect x="6" y="90" width="88" height="5" rx="2" fill="{wood}"/>'
            f'<ellipse cx="44" cy="86" rx="3" ry="2" fill="#FFC233"/><ellipse cx="56" cy="86" rx="3" ry="2" fill="#FFC233"/>')


def _storm():
    puffs = [(30, 38, 16), (48, 28, 20), (68, 36, 16), (80, 46, 12), (18, 48, 11)]
    cloud = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#8E9AB4"/>' for x, y, r in puffs)
    cloud += '<rect x="18" y="40" width="66" height="19" rx="9.5" fill="#8E9AB4"/>'
    cloud += "".join(f'<circle cx="{x}" cy="{y - 3}" r="{r - 5}" fill="#A9B4CB"/>' for x, y, r in puffs[:3])
    bolt = ('<path d="M52 48 L34 76 L48 76 L40 98 L68 64 L53 64 L62 48 Z" fill="#FFD23F" stroke="#F29A00" '
            'stroke-width="2.5" stroke-linejoin="round"/>')
    return cloud + bolt


DRAWINGS = {
    "storm": _storm,
    "starfish": _starfish,
    "sea-horse": _sea_horse,
    "pumpkin": _pumpkin,
    "mittens": _mittens,
    "triangle": _triangle,
    "xylophone": _xylophone,
    "tambourine": _tambourine,
    "piano": _piano,
}

PREFIX = "drawn:"


def is_drawn(picture):
    return picture.startswith(PREFIX)


def drawing_name(picture):
    return picture[len(PREFIX):]


def drawn(name, x, y, size):
    """The named drawing as a square of `size` px with its top-left corner at (x, y)."""
    return (f'<svg x="{x:.2f}" y="{y:.2f}" width="{size:.2f}" height="{size:.2f}" viewBox="0 0 100 100">'
            f'{DRAWINGS[name]()}</svg>')
