"""White glyphs for buttons and panels, drawn in a 100 x 100 box centred on (50, 50)."""
import math

from svgkit import star_points


def home(c="#FFFFFF"):
    return (f'<path d="M50 16 L86 48 L76 48 L76 82 L24 82 L24 48 L14 48 Z" fill="{c}" stroke="{c}" '
            f'stroke-width="6" stroke-linejoin="round"/>'
            f'<rect x="42" y="58" width="16" height="24" rx="4" fill="#000" fill-opacity="0.22"/>')


def hint(c="#FFFFFF"):
    rays = "".join(
        f'<line x1="{50 + 34 * math.cos(a):.1f}" y1="{42 + 34 * math.sin(a):.1f}" '
        f'x2="{50 + 44 * math.cos(a):.1f}" y2="{42 + 44 * math.sin(a):.1f}" stroke="{c}" stroke-width="6" '
        f'stroke-linecap="round"/>' for a in [math.radians(d) for d in (-160, -125, -90, -55, -20)])
    return (rays + f'<circle cx="50" cy="42" r="22" fill="{c}"/>'
            f'<path d="M38 56 L62 56 L60 72 L40 72 Z" fill="{c}"/>'
            f'<rect x="40" y="75" width="20" height="9" rx="4" fill="{c}"/>')


def replay(c="#FFFFFF"):
    return (f'<path d="M74 58 A26 26 0 1 1 66 30" fill="none" stroke="{c}" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M56 14 L80 28 L58 44 Z" fill="{c}" stroke="{c}" stroke-width="4" stroke-linejoin="round"/>')


def next_arrow(c="#FFFFFF"):
    return (f'<path d="M22 50 L70 50" stroke="{c}" stroke-width="13" stroke-linecap="round"/>'
            f'<path d="M52 26 L80 50 L52 74" fill="none" stroke="{c}" stroke-width="13" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def close(c="#FFFFFF"):
    return (f'<path d="M28 28 L72 72 M72 28 L28 72" stroke="{c}" stroke-width="14" stroke-linecap="round"/>')


def gear(c="#FFFFFF"):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 5.6)
        r = 40 if (i % 4) in (0, 1) else 30
        pts.append(f"{50 + r * math.cos(a):.2f},{50 + r * math.sin(a):.2f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{c}" stroke="{c}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="50" cy="50" r="13" fill="#000" fill-opacity="0.25"/>')


def music_note(c="#FFFFFF"):
    return (f'<path d="M36 70 L36 24 L78 14 L78 60" fill="none" stroke="{c}" stroke-width="9" stroke-linejoin="round"/>'
            f'<path d="M36 24 L78 14 L78 28 L36 38 Z" fill="{c}"/>'
            f'<ellipse cx="27" cy="72" rx="13" ry="10" fill="{c}" transform="rotate(-20 27 72)"/>'
            f'<ellipse cx="69" cy="62" rx="13" ry="10" fill="{c}" transform="rotate(-20 69 62)"/>')


def microphone(c="#FFFFFF"):
    """A stand microphone: a round-topped head with a grille, its cradle, stem and foot."""
    grille = "".join(f'<path d="M43 {y} L57 {y}" stroke="#000" stroke-opacity="0.22" stroke-width="4" '
                     f'stroke-linecap="round"/>' for y in (26, 35, 44))
    return (f'<rect x="35" y="10" width="30" height="48" rx="15" fill="{c}"/>' + grille +
            f'<path d="M25 42 A25 25 0 0 0 75 42" fill="none" stroke="{c}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M50 67 L50 82 M35 86 L65 86" stroke="{c}" stroke-width="8" stroke-linecap="round"/>')


def cross_out(c="#FFFFFF"):
    return f'<path d="M16 16 L84 84" stroke="{c}" stroke-width="12" stroke-linecap="round"/>'


def padlock(c="#FFFFFF"):
    return (f'<path d="M32 46 L32 34 A18 18 0 0 1 68 34 L68 46" fill="none" stroke="{c}" stroke-width="10"/>'
            f'<rect x="22" y="44" width="56" height="42" rx="10" fill="{c}"/>'
            f'<circle cx="50" cy="62" r="6" fill="#000" fill-opacity="0.3"/>')


def star(c="#FFFFFF"):
    return f'<polygon points="{star_points(50, 53, 44, 20)}" fill="{c}" stroke="{c}" stroke-width="4" stroke-linejoin="round"/>'


def place(glyph, cx, cy, size):
    """Place a 100-box glyph centred on (cx, cy) at `size` px."""
    s = size / 100.0
    return f'<g transform="translate({cx - size / 2:.2f} {cy - size / 2:.2f}) scale({s:.4f})">{glyph}</g>'
