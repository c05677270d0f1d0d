"""The level map's signs "Level_%d.png" and the bunting ropes "LevelRope_%d.png" that join them.

A sign is LEVEL x LEVEL and is drawn at scale 0.75; neighbouring signs stand LEVEL + 30 apart,
so the ropes (anchored at their left middle) span ROPE[0] px, enough to reach behind the next sign.
"""
import math

from catalogue import LEVELS
from objects import picture_svg
from svgkit import emoji, linear, render, svg_doc

LEVEL = 280
ROPE = (170, 96)
ROPE_SAGS = [2, 6, 10, 14, 18]       # frames 1..5: how far the rope's middle hangs down
FLAG_COLOURS = ["#FF5A5F", "#FFD23F", "#5CC93B", "#3FA9F5", "#9B6BF2"]


def _shade(hex_colour, factor):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#" + "".join(f"{max(0, min(255, int(c * factor))):02X}" for c in (r, g, b))


def level_sign(level, emoji_dir):
    s = LEVEL
    colour = level["colour"]
    defs = linear("signFill", _shade(colour, 1.18), colour)
    body = (f'<rect x="14" y="20" width="{s - 28}" height="{s - 30}" rx="56" fill="{_shade(colour, 0.72)}"/>'
            f'<rect x="14" y="12" width="{s - 28}" height="{s - 30}" rx="56" fill="#FFFFFF"/>'
            f'<rect x="26" y="24" width="{s - 52}" height="{s - 54}" rx="44" fill="url(#signFill)"/>'
            f'<ellipse cx="{s / 2}" cy="58" rx="{s * 0.32}" ry="18" fill="#FFFFFF" fill-opacity="0.22"/>')
    # rings where the ropes tie on, at the left and right middle; the last level's rope comes in from
    # the left only, so its sign has no ring on the right to hang loose
    for x in (10, s - 10) if level["number"] != LEVELS[-1] else (10,):
        body += f'<circle cx="{x}" cy="{s / 2}" r="11" fill="none" stroke="#8A5A36" stroke-width="6"/>'
    objs = {o["number"]: o for o in level["objects"]}
    back_l, front, back_r = level["badge"][1], level["badge"][0], level["badge"][2]
    body += picture_svg(objs[back_l], emoji_dir, 34, 62, 110)
    body += picture_svg(objs[back_r], emoji_dir, s - 144, 62, 110)
    body += picture_svg(objs[front], emoji_dir, s / 2 - 75, 96, 150)
    # level number badge
    body += (f'<circle cx="58" cy="56" r="32" fill="{_shade(colour, 0.72)}"/>'
             f'<circle cx="58" cy="52" r="32" fill="#FFFFFF"/>'
             f'<text x="58" y="66" font-family="Andika" font-weight="bold" font-size="42" text-anchor="middle" '
             f'fill="{_shade(colour, 0.6)}">{level["number"]}</text>')
    return svg_doc(s, s, body, defs)


def rope(frame):
    w, h = ROPE
    sag = ROPE_SAGS[frame - 1]
    mid = h / 2
    sway = (frame - 3) * 5.0
    body = (f'<path d="M0 {mid} Q{w / 2} {mid + 2 * sag} {w} {mid}" fill="none" stroke="#8A5A36" stroke-width="7" '
            f'stroke-linecap="round"/>'
            f'<path d="M0 {mid} Q{w / 2} {mid + 2 * sag} {w} {mid}" fill="none" stroke="#C98F5E" stroke-width="3" '
            f'stroke-dasharray="6 6" stroke-linecap="round"/>')
    for i, t in enumerate((0.2, 0.4, 0.6, 0.8)):
        x = w * t
        y = mid + 2 * sag * 2 * t * (1 - t)      # point on the quadratic curve
        c = FLAG_COLOURS[(i + frame) % len(FLAG_COLOURS)]
        body += (f'<g transform="translate({x:.2f} {y:.2f}) rotate({sway + (i - 1.5) * 2:.2f})">'
                 f'<path d="M-13 0 L13 0 L0 28 Z" fill="{c}" stroke="#FFFFFF" stroke-width="2.5" stroke-linejoin="round"/></g>')
    return svg_doc(w, h, body)


def build(levels, emoji_dir, out, scratch):
    made = []
    for level in levels:
        name = f"Level_{level['number']}.png"
        render(level_sign(level, emoji_dir), out / name, LEVEL, LEVEL, scratch)
        made.append(name)
    for frame in range(1, len(ROPE_SAGS) + 1):
        name = f"LevelRope_{frame}.png"
        render(rope(frame), out / name, *ROPE, scratch)
        made.append(name)
    return made
