"""The mascot's animation frames: the title screen's run and hello frames and the plane's pilot frames."""
import mascot
from svgkit import render, svg_doc

SPLASH = (320, 360)        # Splash_Run_%d / Splash_Hello_%d; the feet touch the bottom edge
SPLASH_SCALE = 1.0
PILOT = (140, 140)         # LS_Plane_Hello_%d, centred on the plane's cockpit
PILOT_SCALE = 0.55
RUN_FRAMES = 11
HELLO_FRAMES = 9

PLANE_RED = "#FF5A5F"      # fuselage colour shared with the plane so the cockpit rim matches
PLANE_RED_DARK = "#D13238"


def splash_frame(pose):
    w, h = SPLASH
    feet = max(y for _, y in mascot.foot_points(pose))
    dy = (h - 4) - feet * SPLASH_SCALE
    body = f'<g transform="translate({w / 2} {dy:.2f}) scale({SPLASH_SCALE})">{mascot.figure(pose)}</g>'
    return svg_doc(w, h, body, mascot.DEFS)


def pilot_frame(arm_angle):
    """The mascot in the cockpit; only head, arms and chest show above the rim."""
    w, h = PILOT
    pose = {"arm_l": 18, "arm_r": arm_angle, "mouth": "open" if arm_angle > 40 else "smile"}
    body = f'<g transform="translate({w / 2} 76) scale({PILOT_SCALE})">{mascot.figure(pose, legs=False)}</g>'
    # Cockpit rim in the plane's colour, and a windshield in front (the plane faces left).
    body += (f'<path d="M0 112 Q{w / 2} 100 {w} 112 L{w} {h} L0 {h} Z" fill="{PLANE_RED}"/>'
             f'<path d="M0 112 Q{w / 2} 100 {w} 112" fill="none" stroke="{PLANE_RED_DARK}" stroke-width="6" stroke-linecap="round"/>'
             f'<path d="M4 110 Q8 72 30 62 L38 106 Z" fill="#BFEAFF" fill-opacity="0.75" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>')
    return svg_doc(w, h, body, mascot.DEFS)


PILOT_ARMS = [16, 55, 95, 135, 168]   # frames 0 (resting) to 4 (arm high)


def build(out, scratch):
    made = []
    w, h = SPLASH
    for i in range(1, RUN_FRAMES + 1):
        name = f"Splash_Run_{i}.png"
        render(splash_frame(mascot.run_pose(i, RUN_FRAMES)), out / name, w, h, scratch)
        made.append(name)
    for i in range(1, HELLO_FRAMES + 1):
        name = f"Splash_Hello_{i}.png"
        render(splash_frame(mascot.hello_pose(i)), out / name, w, h, scratch)
        made.append(name)
    pw, ph = PILOT
    for i, angle in enumerate(PILOT_ARMS):
        name = f"LS_Plane_Hello_{i}.png"
        render(pilot_frame(angle), out / name, pw, ph, scratch)
        made.append(name)
    return made
