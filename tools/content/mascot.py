"""Pom, the game's mascot: a round orange pom-pom creature, drawn from parameters so that
every frame (running, waving, sitting in the plane) is the same character.

Local drawing units: the body is a circle of radius 100 centred on (0, 0); y grows downwards.
"""
import math

from svgkit import linear, radial

BODY = "#FFA63D"
BODY_DARK = "#F07C16"
BELLY = "#FFE3B3"
EAR_IN = "#FF8FB1"
INK = "#3B2346"
CHEEK = "#FF7A9A"
SCARF = "#3FA9F5"

DEFS = (radial("pomBody", "#FFC36B", BODY_DARK, cx=0.4, cy=0.35, r=0.75)
        + linear("pomLimb", "#FFB04D", BODY_DARK))


def _limb(x, y, angle_deg, length, width, fill="url(#pomLimb)"):
    """A rounded limb hanging from (x, y), rotated by angle (0 = straight down, positive = towards +x)."""
    a = math.radians(angle_deg)
    ex, ey = x + length * math.sin(a), y + length * math.cos(a)
    return (f'<line x1="{x:.2f}" y1="{y:.2f}" x2="{ex:.2f}" y2="{ey:.2f}" stroke="{BODY_DARK}" '
            f'stroke-width="{width + 6}" stroke-linecap="round"/>'
            f'<line x1="{x:.2f}" y1="{y:.2f}" x2="{ex:.2f}" y2="{ey:.2f}" stroke="{fill}" '
            f'stroke-width="{width}" stroke-linecap="round"/>'), (ex, ey)


def foot_points(pose):
    """Where the feet end, in local units, for placing the figure on the ground."""
    points = []
    for side, angle in ((-1, pose.get("leg_l", 0)), (1, pose.get("leg_r", 0))):
        a = math.radians(angle)
        x, y = side * 42, 78 + pose.get("bob", 0)
        points.append((x + 62 * math.sin(a), y + 62 * math.cos(a) + 22))
    return points


def figure(pose, legs=True):
    """SVG of the whole mascot for a pose dictionary.

    Pose keys: bob (body shift, px), lean (degrees), leg_l, leg_r, arm_l, arm_r (limb angles),
    mouth ('smile' or 'open'), blink (bool).
    """
    bob = pose.get("bob", 0)
    lean = pose.get("lean", 0)
    out = []
    if legs:
        for side, key in ((-1, "leg_l"), (1, "leg_r")):
            seg, (fx, fy) = _limb(side * 42, 78 + bob, pose.get(key, 0), 62, 34)
            out.append(seg)
            out.append(f'<ellipse cx="{fx + side * 6:.2f}" cy="{fy + 6:.2f}" rx="28" ry="16" fill="{BODY_DARK}"/>'
                       f'<ellipse cx="{fx + side * 6:.2f}" cy="{fy + 3:.2f}" rx="25" ry="13" fill="{BELLY}"/>')
    body = []
    # arms behind the body edge
    for side, key in ((-1, "arm_l"), (1, "arm_r")):
        angle = pose.get(key, 20)
        seg, (hx, hy) = _limb(side * 78, 10, side * angle, 62, 30)
        body.append(seg)
        body.append(f'<circle cx="{hx:.2f}" cy="{hy:.2f}" r="19" fill="{BELLY}" stroke="{BODY_DARK}" stroke-width="4"/>')
    # ears, tuft, body
    for side in (-1, 1):
        body.append(f'<circle cx="{side * 62}" cy="-80" r="30" fill="{BODY}" stroke="{BODY_DARK}" stroke-width="5"/>'
                    f'<circle cx="{side * 62}" cy="-80" r="16" fill="{EAR_IN}"/>')
    for dx, dy, r in ((-14, -104, 18), (12, -108, 20), (0, -118, 16)):
        body.append(f'<circle cx="{dx}" cy="{dy}" r="{r}" fill="#FFD36E" stroke="{BODY_DARK}" stroke-width="4"/>')
    body.append(f'<circle cx="0" cy="0" r="100" fill="url(#pomBody)" stroke="{BODY_DARK}" stroke-width="5"/>')
    body.append(f'<ellipse cx="0" cy="42" rx="62" ry="50" fill="{BELLY}"/>')
    # face
    if pose.get("blink"):
        for side in (-1, 1):
            body.append(f'<path d="M{side * 34 - 14} -18 Q{side * 34} -8 {side * 34 + 14} -18" fill="none" '
                        f'stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    else:
        for side in (-1, 1):
            body.append(f'<ellipse cx="{side * 34}" cy="-20" rx="19" ry="23" fill="#FFFFFF"/>'
                        f'<ellipse cx="{side * 34 + 3}" cy="-17" rx="12" ry="15" fill="{INK}"/>'
                        f'<circle cx="{side * 34 + 8}" cy="-24" r="5" fill="#FFFFFF"/>')
    for side in (-1, 1):
        body.append(f'<ellipse cx="{side * 62}" cy="10" rx="15" ry="10" fill="{CHEEK}" fill-opacity="0.7"/>')
    body.append(f'<ellipse cx="0" cy="4" rx="9" ry="7" fill="{INK}"/>')
    if pose.get("mouth") == "open":
        body.append(f'<path d="M-22 18 Q0 50 22 18 Z" fill="#C2334E" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                    f'<ellipse cx="0" cy="34" rx="9" ry="6" fill="#FF8FA3"/>')
    else:
        body.append(f'<path d="M-20 18 Q0 38 20 18" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    # scarf
    body.append(f'<path d="M-78 60 Q0 96 78 60 L72 80 Q0 114 -72 80 Z" fill="{SCARF}" stroke="#1D7BC4" stroke-width="4"/>')
    out.append(f'<g transform="translate(0 {bob:.2f}) rotate({lean:.2f})">{"".join(body)}</g>')
    return "".join(out)


def run_pose(frame, frames=11):
    """Pose of run-cycle frame 1..frames."""
    phase = 2 * math.pi * (frame - 1) / frames
    swing = math.sin(phase)
    return {"bob": -10 * abs(math.cos(phase)), "lean": 7, "leg_l": 38 * swing, "leg_r": -38 * swing,
            "arm_l": 30 - 35 * swing, "arm_r": 30 + 35 * swing, "mouth": "open" if frame % 4 == 1 else "smile"}


def hello_pose(frame):
    """Pose of hello frame 1..9: the right arm rises (1-6) and waves at the top (7-9)."""
    raise_angles = [25, 50, 80, 110, 140, 160, 150, 162, 174]
    return {"arm_l": 22, "arm_r": raise_angles[frame - 1], "mouth": "open" if frame >= 4 else "smile",
            "blink": frame == 8}
