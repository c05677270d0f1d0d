"""The level map's plane "LS_Plane.png" and its propeller frames "LS_Plane_Fan_%d.png".

The plane faces left. In the plane's own coordinates (origin bottom left, y up) the pilot
sprite is centred at (197.01, 307.09) and the propeller at (13.71, 181.14); the drawing
below uses SVG coordinates (y down), so those points are (197.01, H - 307.09) and (13.71, H - 181.14).
"""
from characters import PLANE_RED, PLANE_RED_DARK
from svgkit import PALETTE as P, linear, render, svg_doc

PLANE = (330, 340)
FAN = (40, 132)
NOSE_Y = PLANE[1] - 181.14       # propeller axis, SVG y
PILOT_CENTRE = (197.01, PLANE[1] - 307.09)


def plane():
    w, h = PLANE
    ny = NOSE_Y
    defs = linear("wing", "#FFD23F", "#F2A900") + linear("belly", PLANE_RED, PLANE_RED_DARK)
    body = ""
    # wheels and struts
    for x in (118, 222):
        body += (f'<path d="M{x} 222 L{x - 8} 292" stroke="#6D6D80" stroke-width="10" stroke-linecap="round"/>'
                 f'<circle cx="{x - 8}" cy="300" r="28" fill="#3B2346"/><circle cx="{x - 8}" cy="300" r="12" fill="#D9D9E3"/>')
    # tail fin and tail plane
    body += (f'<path d="M250 110 L286 44 Q296 28 312 36 L320 70 Q322 104 296 140 Z" fill="{P["blue"]}" stroke="{P["blue_dark"]}" '
             f'stroke-width="6" stroke-linejoin="round"/>')
    # fuselage: a rounded body from the nose (left) to a tapered tail (right)
    body += (f'<path d="M40 {ny - 64} Q150 {ny - 76} 250 {ny - 56} Q318 {ny - 40} 322 {ny - 10} Q318 {ny + 12} 250 {ny + 34} '
             f'Q150 {ny + 72} 40 {ny + 64} Q14 {ny + 40} 14 {ny} Q14 {ny - 40} 40 {ny - 64} Z" fill="{PLANE_RED}" '
             f'stroke="{PLANE_RED_DARK}" stroke-width="6" stroke-linejoin="round"/>')
    body += (f'<path d="M40 {ny + 30} Q150 {ny + 52} 250 {ny + 22} Q150 {ny + 72} 40 {ny + 64} Q24 {ny + 52} 20 {ny + 34} Z" '
             f'fill="url(#belly)" opacity="0.8"/>')
    # stripes and round windows
    body += f'<path d="M70 {ny + 8} Q160 {ny + 18} 270 {ny - 4}" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>'
    # cockpit opening under the pilot
    px, py = PILOT_CENTRE
    # The pilot sprite (140 x 140, centred on PILOT_CENTRE) ends in a rim 28 px high; this hump carries it.
    left, top = px - 70, py - 70
    body += (f'<path d="M{left} {top + 112} Q{px} {top + 100} {left + 140} {top + 112} L{left + 150} {ny - 40} '
             f'L{left - 10} {ny - 40} Z" fill="{PLANE_RED}"/>'
             f'<path d="M{left} {top + 112} Q{px} {top + 100} {left + 140} {top + 112}" fill="none" '
             f'stroke="{PLANE_RED_DARK}" stroke-width="6" stroke-linecap="round"/>')
    # tail plane and wing
    body += (f'<ellipse cx="292" cy="{ny - 22}" rx="26" ry="9" fill="url(#wing)" stroke="#D08C00" stroke-width="5"/>'
             f'<path d="M96 {ny + 20} L250 {ny + 20} Q270 {ny + 40} 246 {ny + 54} L92 {ny + 54} Q74 {ny + 38} 96 {ny + 20} Z" '
             f'fill="url(#wing)" stroke="#D08C00" stroke-width="6" stroke-linejoin="round"/>')
    for x in (120, 170, 220):
        body += f'<circle cx="{x}" cy="{ny + 37}" r="6" fill="#FFFFFF" fill-opacity="0.8"/>'
    # nose ring and spinner (the propeller sprite turns in front of it)
    body += (f'<ellipse cx="26" cy="{ny}" rx="14" ry="50" fill="#FFD23F" stroke="#D08C00" stroke-width="5"/>'
             f'<path d="M20 {ny - 18} Q-2 {ny} 20 {ny + 18} Z" fill="#D9D9E3" stroke="#6D6D80" stroke-width="4"/>')
    return svg_doc(w, h, body, defs)


FAN_BLADES = [60, 36, 12]   # half length of the blade seen edge-on, per frame


def fan(frame):
    w, h = FAN
    half = FAN_BLADES[frame - 1]
    cx, cy = w / 2, h / 2
    body = (f'<ellipse cx="{cx}" cy="{cy}" rx="10" ry="62" fill="#FFFFFF" fill-opacity="0.25"/>'
            f'<rect x="{cx - 7}" y="{cy - half}" width="14" height="{2 * half}" rx="7" fill="#6D6D80"/>'
            f'<rect x="{cx - 4}" y="{cy - half + 3}" width="5" height="{max(2 * half - 6, 2)}" rx="2.5" fill="#D9D9E3"/>'
            f'<circle cx="{cx}" cy="{cy}" r="9" fill="#FFD23F" stroke="#D08C00" stroke-width="3"/>')
    return svg_doc(w, h, body)


def build(out, scratch):
    made = []
    render(plane(), out / "LS_Plane.png", *PLANE, scratch)
    made.append("LS_Plane.png")
    for i in range(1, 4):
        name = f"LS_Plane_Fan_{i}.png"
        render(fan(i), out / name, *FAN, scratch)
        made.append(name)
    return made
