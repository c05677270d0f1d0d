"""Flat drawing primitives for the full-screen backgrounds: sky, hills, trees, houses, rooms.

Each function returns SVG markup; coordinates are background pixels (y down).
"""
import math


def sky(w, h, top, bottom, gid="sky"):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
            f'<rect width="{w}" height="{h}" fill="url(#{gid})"/>')


def sun(cx, cy, r, colour="#FFD23F", rays=True):
    out = ""
    if rays:
        for i in range(12):
            a = math.radians(i * 30)
            out += (f'<line x1="{cx + (r + 14) * math.cos(a):.1f}" y1="{cy + (r + 14) * math.sin(a):.1f}" '
                    f'x2="{cx + (r + 44) * math.cos(a):.1f}" y2="{cy + (r + 44) * math.sin(a):.1f}" stroke="{colour}" '
                    f'stroke-width="14" stroke-linecap="round" opacity="0.8"/>')
    return out + (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>'
                  f'<circle cx="{cx - r * 0.3}" cy="{cy - r * 0.3}" r="{r * 0.45}" fill="#FFFFFF" fill-opacity="0.25"/>')


def cloud(cx, cy, s, colour="#FFFFFF", opacity=0.95):
    parts = [(-60, 10, 42), (-20, -14, 56), (34, -4, 48), (70, 16, 34), (0, 22, 44)]
    out = f'<g opacity="{opacity}">'
    for dx, dy, r in parts:
        out += f'<circle cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" r="{r * s:.1f}" fill="{colour}"/>'
    out += f'<rect x="{cx - 70 * s:.1f}" y="{cy + 4 * s:.1f}" width="{140 * s:.1f}" height="{48 * s:.1f}" rx="{24 * s:.1f}" fill="{colour}"/>'
    return out + "</g>"


def hills(w, h, y, amplitude, colour, waves=3.0, phase=0.0):
    pts = [f"M0 {h}", f"L0 {y}"]
    steps = 48
    for i in range(steps + 1):
        x = w * i / steps
        yy = y - amplitude * (0.5 + 0.5 * math.sin(phase + waves * 2 * math.pi * i / steps))
        pts.append(f"L{x:.1f} {yy:.1f}")
    pts.append(f"L{w} {h} Z")
    return f'<path d="{" ".join(pts)}" fill="{colour}"/>'


def tree(x, y, s, leaf="#3FAE49", trunk="#8A5A36"):
    return (f'<rect x="{x - 14 * s:.1f}" y="{y - 90 * s:.1f}" width="{28 * s:.1f}" height="{90 * s:.1f}" rx="{8 * s:.1f}" fill="{trunk}"/>'
            f'<circle cx="{x:.1f}" cy="{y - 130 * s:.1f}" r="{62 * s:.1f}" fill="{leaf}"/>'
            f'<circle cx="{x - 46 * s:.1f}" cy="{y - 100 * s:.1f}" r="{40 * s:.1f}" fill="{leaf}"/>'
            f'<circle cx="{x + 46 * s:.1f}" cy="{y - 100 * s:.1f}" r="{40 * s:.1f}" fill="{leaf}"/>'
            f'<circle cx="{x - 18 * s:.1f}" cy="{y - 150 * s:.1f}" r="{22 * s:.1f}" fill="#FFFFFF" fill-opacity="0.15"/>')


def pine(x, y, s, colour="#2E9E5B"):
    return (f'<rect x="{x - 10 * s:.1f}" y="{y - 40 * s:.1f}" width="{20 * s:.1f}" height="{40 * s:.1f}" fill="#8A5A36"/>'
            f'<path d="M{x} {y - 200 * s:.1f} L{x + 70 * s:.1f} {y - 40 * s:.1f} L{x - 70 * s:.1f} {y - 40 * s:.1f} Z" fill="{colour}" '
            f'stroke="{colour}" stroke-width="{16 * s:.1f}" stroke-linejoin="round"/>')


def flower(x, y, s, petal="#FF6FA8", centre="#FFD23F"):
    out = f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y - 40 * s:.1f}" stroke="#3A9A22" stroke-width="{6 * s:.1f}" stroke-linecap="round"/>'
    for i in range(5):
        a = math.radians(i * 72 - 90)
        out += f'<circle cx="{x + 13 * s * math.cos(a):.1f}" cy="{y - 40 * s + 13 * s * math.sin(a):.1f}" r="{10 * s:.1f}" fill="{petal}"/>'
    return out + f'<circle cx="{x}" cy="{y - 40 * s:.1f}" r="{8 * s:.1f}" fill="{centre}"/>'


def fence(x0, x1, y, colour="#FFFFFF"):
    out = (f'<rect x="{x0}" y="{y - 60}" width="{x1 - x0}" height="12" rx="6" fill="{colour}"/>'
           f'<rect x="{x0}" y="{y - 30}" width="{x1 - x0}" height="12" rx="6" fill="{colour}"/>')
    x = x0
    while x <= x1:
        out += f'<path d="M{x - 10} {y} L{x - 10} {y - 76} L{x} {y - 90} L{x + 10} {y - 76} L{x + 10} {y} Z" fill="{colour}"/>'
        x += 56
    return out


def house(x, y, w, h, wall, roof, door="#8A5A36"):
    return (f'<rect x="{x}" y="{y - h}" width="{w}" height="{h}" rx="10" fill="{wall}"/>'
            f'<path d="M{x - 24} {y - h + 6} L{x + w / 2} {y - h - w * 0.45} L{x + w + 24} {y - h + 6} Z" fill="{roof}" '
            f'stroke="{roof}" stroke-width="14" stroke-linejoin="round"/>'
            f'<rect x="{x + w / 2 - w * 0.12}" y="{y - h * 0.45}" width="{w * 0.24}" height="{h * 0.45}" rx="8" fill="{door}"/>'
            f'<rect x="{x + w * 0.12}" y="{y - h * 0.75}" width="{w * 0.2}" height="{w * 0.2}" rx="6" fill="#BFEAFF" stroke="#FFFFFF" stroke-width="5"/>'
            f'<rect x="{x + w * 0.68}" y="{y - h * 0.75}" width="{w * 0.2}" height="{w * 0.2}" rx="6" fill="#BFEAFF" stroke="#FFFFFF" stroke-width="5"/>')


def barn(x, y, s):
    w, h = 300 * s, 220 * s
    return (f'<rect x="{x}" y="{y - h}" width="{w}" height="{h}" fill="#E2453C"/>'
            f'<path d="M{x - 20 * s} {y - h + 4} L{x + w * 0.2} {y - h - 90 * s} L{x + w * 0.8} {y - h - 90 * s} L{x + w + 20 * s} {y - h + 4} Z" fill="#8A2E2A"/>'
            f'<rect x="{x + w * 0.3}" y="{y - h * 0.62}" width="{w * 0.4}" height="{h * 0.62}" fill="#FFFFFF"/>'
            f'<rect x="{x + w * 0.33}" y="{y - h * 0.58}" width="{w * 0.34}" height="{h * 0.58}" fill="#B8322C"/>'
            f'<path d="M{x + w * 0.33} {y - h * 0.58} L{x + w * 0.67} {y} M{x + w * 0.67} {y - h * 0.58} L{x + w * 0.33} {y}" stroke="#FFFFFF" stroke-width="{8 * s}"/>'
            f'<circle cx="{x + w / 2}" cy="{y - h - 30 * s}" r="{24 * s}" fill="#FFFFFF"/>')


def mountain(x, y, w, h, colour="#8E9BD6", snow="#FFFFFF"):
    return (f'<path d="M{x} {y} L{x + w / 2} {y - h} L{x + w} {y} Z" fill="{colour}" stroke="{colour}" stroke-width="30" stroke-linejoin="round"/>'
            f'<path d="M{x + w / 2 - w * 0.14} {y - h * 0.72} L{x + w / 2} {y - h} L{x + w / 2 + w * 0.14} {y - h * 0.72} '
            f'Q{x + w / 2} {y - h * 0.64} {x + w / 2 - w * 0.14} {y - h * 0.72} Z" fill="{snow}" stroke="{snow}" stroke-width="20" stroke-linejoin="round"/>')


def rainbow(cx, cy, r, width=26, opacity=0.7):
    colours = ["#FF5A5F", "#FF9F1C", "#FFD23F", "#5CC93B", "#3FA9F5", "#9B6BF2"]
    out = f'<g opacity="{opacity}" fill="none">'
    for i, c in enumerate(colours):
        rr = r - i * width
        out += f'<path d="M{cx - rr} {cy} A{rr} {rr} 0 0 1 {cx + rr} {cy}" stroke="{c}" stroke-width="{width}"/>'
    return out + "</g>"


def bubbles(points, colour="#FFFFFF"):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="{colour}" stroke-opacity="0.6" stroke-width="5"/>'
                   f'<circle cx="{x - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" r="{r * 0.2:.1f}" fill="{colour}" fill-opacity="0.7"/>'
                   for x, y, r in points)


def seaweed(x, y, h, colour="#2EB872"):
    return (f'<path d="M{x} {y} Q{x - 30} {y - h * 0.25} {x} {y - h * 0.5} Q{x + 30} {y - h * 0.75} {x} {y - h}" '
            f'fill="none" stroke="{colour}" stroke-width="18" stroke-linecap="round"/>')


def wall_and_floor(w, h, floor_y, wall, wall_stripe, floor, floor_line):
    out = f'<rect width="{w}" height="{floor_y}" fill="{wall}"/>'
    for x in range(0, w, 80):
        out += f'<rect x="{x}" y="0" width="40" height="{floor_y}" fill="{wall_stripe}"/>'
    out += f'<rect y="{floor_y}" width="{w}" height="{h - floor_y}" fill="{floor}"/>'
    out += f'<rect y="{floor_y - 14}" width="{w}" height="20" fill="#FFFFFF" fill-opacity="0.8"/>'
    for y in range(floor_y + 60, h, 70):
        out += f'<rect x="0" y="{y}" width="{w}" height="6" fill="{floor_line}"/>'
    return out


def room_window(x, y, w, h, sky="#9FDFFF"):
    return (f'<rect x="{x - 16}" y="{y - 16}" width="{w + 32}" height="{h + 32}" rx="22" fill="#FFFFFF"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="{sky}"/>'
            + cloud(x + w * 0.35, y + h * 0.35, w / 500) +
            f'<rect x="{x + w / 2 - 7}" y="{y}" width="14" height="{h}" fill="#FFFFFF"/>'
            f'<rect x="{x}" y="{y + h / 2 - 7}" width="{w}" height="14" fill="#FFFFFF"/>')


def rug(cx, cy, rx, ry, colours):
    out = ""
    for i, c in enumerate(colours):
        k = 1 - i * 0.22
        out += f'<ellipse cx="{cx}" cy="{cy}" rx="{rx * k:.1f}" ry="{ry * k:.1f}" fill="{c}"/>'
    return out


def shelf(x, y, w, colour="#C98F5E"):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="22" rx="8" fill="{colour}"/>'
            f'<rect x="{x + 20}" y="{y + 22}" width="14" height="34" fill="{colour}"/>'
            f'<rect x="{x + w - 34}" y="{y + 22}" width="14" height="34" fill="{colour}"/>')


def cupboard(x, y, w, h, colour="#D9A27A", door="#E6B58E"):
    """A closed two-door cupboard standing on the floor, its top at y: plain furniture, nothing on or in it."""
    gap = 10
    half = (w - 3 * gap) / 2
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="{colour}"/>'
            f'<rect x="{x - 10}" y="{y - 14}" width="{w + 20}" height="24" rx="10" fill="{colour}"/>'
            + "".join(f'<rect x="{x + gap + i * (half + gap):.1f}" y="{y + 24}" width="{half:.1f}" height="{h - 48}" '
                      f'rx="10" fill="{door}"/>' for i in (0, 1))
            + "".join(f'<circle cx="{x + w / 2 + d * 16:.1f}" cy="{y + h / 2:.1f}" r="7" fill="{colour}"/>'
                      for d in (-1, 1))
            + f'<rect x="{x + 16}" y="{y + h}" width="22" height="14" fill="{colour}"/>'
              f'<rect x="{x + w - 38}" y="{y + h}" width="22" height="14" fill="{colour}"/>')


def curtain(x, y, w, h, colour, flip=False):
    d = -1 if flip else 1
    x0 = x if not flip else x + w
    return (f'<path d="M{x0} {y} L{x0 + d * w} {y} Q{x0 + d * w * 0.55} {y + h * 0.5} {x0 + d * w * 0.8} {y + h} '
            f'L{x0} {y + h} Z" fill="{colour}"/>'
            + "".join(f'<path d="M{x0 + d * w * t:.1f} {y} Q{x0 + d * w * t * 0.8:.1f} {y + h * 0.5} {x0 + d * w * t * 0.9:.1f} {y + h}" '
                      f'fill="none" stroke="#000" stroke-opacity="0.12" stroke-width="10"/>' for t in (0.25, 0.5, 0.75)))


def road(w, y, h):
    out = f'<rect x="0" y="{y}" width="{w}" height="{h}" fill="#6D6D80"/>'
    for x in range(0, w, 140):
        out += f'<rect x="{x + 20}" y="{y + h / 2 - 7}" width="80" height="14" rx="7" fill="#FFFFFF"/>'
    return out + f'<rect x="0" y="{y - 12}" width="{w}" height="14" fill="#D9D9E3"/><rect x="0" y="{y + h}" width="{w}" height="14" fill="#D9D9E3"/>'


def building(x, y, w, h, colour, window="#FFF3B0"):
    out = f'<rect x="{x}" y="{y - h}" width="{w}" height="{h}" rx="12" fill="{colour}"/>'
    cols = max(1, int((w - 20) // 60))
    rows = max(1, int((h - 40) // 80))
    for r in range(rows):
        for c in range(cols):
            wx = x + 20 + c * ((w - 40) / cols) + ((w - 40) / cols - 36) / 2
            out += f'<rect x="{wx:.1f}" y="{y - h + 30 + r * 80}" width="36" height="46" rx="8" fill="{window}"/>'
    return out
