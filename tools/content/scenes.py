"""Full-screen backgrounds: the title, the map and one scene per level (".jpg").

Every background is drawn unscaled, centred on the design area, in both orientations. The screens
shrink their long axis by phoneScale on phone-shaped windows; on the widest window the game supports
(19.5:9, e.g. 2340 x 1080) that shows 1024 / phoneScale = 1664 design units along the long axis and
768 across it. A landscape screen needs 1664 x 768 and a portrait one 768 x 1664, and one picture
serves both, so each background is SIZE x SIZE = 1664 x 1664: the smallest square that covers both.
The scenes are drawn on a DRAW x DRAW canvas and cropped to the middle SIZE x SIZE; the middle
1024 x 768 (landscape) and 768 x 1024 (portrait) hold the scene's main features.

The scenes are flat drawings with soft edges, so each is stored at half resolution (STORED x STORED
pixels, a quarter of the memory once decoded) and listed in picture-scales.txt at UNITS_PER_PIXEL design
units a pixel: the game draws it at SIZE x SIZE design units all the same.

The level scenes are the find-the-items game's pictures: under each of the level's twelve hiding
places (find_places.py) sits a seat that suits its object (find_seats.py).
"""
import subprocess

import scenery as s
from find_seats import Seats
from svgkit import render

DRAW = 1680
BG = DRAW
SIZE = 1664
UNITS_PER_PIXEL = 2
STORED = SIZE // UNITS_PER_PIXEL
SCALES_FILE = "picture-scales.txt"
C = BG / 2
JPEG_QUALITY = "86"
FIELD = 640          # horizon of the field scenes (design y 584): the field holds every hiding place


def cropped_doc(body):
    """The scene as an SVG document of SIZE x SIZE pixels: the middle of the DRAW x DRAW canvas."""
    m = (DRAW - SIZE) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{SIZE}" height="{SIZE}" viewBox="{m} {m} {SIZE} {SIZE}"><defs></defs>{body}</svg>\n')


def lifted(svg, dy):
    """Scenery moved up (negative dy) or down."""
    return f'<g transform="translate(0 {dy})">{svg}</g>' if svg else ""


def outdoor(sky_top, sky_bottom, hill_back, hill_front, horizon=900, extras_back="", extras_front="", sun=True):
    body = s.sky(BG, BG, sky_top, sky_bottom)
    if sun:
        body += s.sun(1180, 560, 70)
    body += s.cloud(560, 520, 1.1) + s.cloud(1020, 430, 0.8) + s.cloud(250, 380, 0.9) + s.cloud(1450, 330, 1.0)
    body += s.cloud(820, 250, 0.9) + s.cloud(1380, 760, 0.6, opacity=0.8)
    body += s.hills(BG, BG, horizon - 40, 90, hill_back, waves=2.2, phase=0.5)
    body += extras_back
    body += s.hills(BG, BG, horizon + 60, 60, hill_front, waves=1.6, phase=2.0)
    body += extras_front
    return body


def farm():
    back = s.barn(1030, 930, 1.0) + s.tree(380, 900, 1.1) + s.tree(1500, 860, 0.9) + s.tree(200, 930, 0.8)
    front = s.fence(0, 1680, 1000)
    front += "".join(s.flower(x, y, 1.0, p) for x, y, p in [(420, 1380, "#FF6FA8"), (760, 1430, "#FFD23F"),
                                                              (1180, 1400, "#FFFFFF"), (1460, 1350, "#FF9F1C"), (250, 1300, "#9B6BF2")])
    return outdoor("#6CCBFF", "#CFF1FF", "#8ED46A", "#6CC24A", horizon=FIELD, extras_back=lifted(back, FIELD - 900),
                   extras_front=lifted(front, FIELD - 900))


def savanna():
    back = ''.join(f'<g transform="translate({x} {y}) scale({k})"><rect x="-12" y="-150" width="24" height="150" fill="#8A5A36"/>'
                   f'<ellipse cx="0" cy="-160" rx="150" ry="40" fill="#6B9E2F"/><ellipse cx="0" cy="-185" rx="100" ry="28" fill="#7DB338"/></g>'
                   for x, y, k in [(420, 900, 1.2), (1270, 880, 1.0), (160, 920, 0.8), (1560, 910, 0.9)])
    back += s.mountain(700, 880, 420, 200, "#D9A066", "#F2CF9B")
    return outdoor("#FFB35C", "#FFE3A8", "#E8C15A", "#D9A441", horizon=FIELD, extras_back=lifted(back, FIELD - 900),
                   extras_front="".join(f'<path d="M{x} 1300 q10 -40 20 0 q10 -50 20 0" fill="none" stroke="#B8862E" stroke-width="6"/>'
                                        for x in range(120, 1600, 170)))


def underwater():
    body = s.sky(BG, BG, "#3FC1F0", "#1565A8")
    for y in range(120, 700, 160):
        body += f'<path d="M0 {y} Q420 {y + 40} 840 {y} T1680 {y}" fill="none" stroke="#FFFFFF" stroke-opacity="0.12" stroke-width="30"/>'
    body += "".join(f'<path d="M{x} 0 L{x + 120} 0 L{x + 320} 1300 L{x + 180} 1300 Z" fill="#FFFFFF" fill-opacity="0.06"/>' for x in (200, 700, 1200))
    body += s.hills(BG, BG, 1240, 70, "#F2D08A", waves=1.4, phase=1.0)
    body += "".join(s.seaweed(x, 1300, h) for x, h in [(250, 420), (380, 300), (1330, 380), (1470, 460), (860, 220)])
    body += s.bubbles([(520, 700, 20), (560, 620, 12), (1160, 560, 18), (1200, 480, 10), (300, 500, 14), (1500, 700, 22)])
    body += "".join(f'<ellipse cx="{x}" cy="{y}" rx="34" ry="20" fill="{c}"/>' for x, y, c in [(620, 1300, "#FF9F8A"), (1080, 1320, "#FFB8D0"), (1240, 1280, "#FFD23F")])
    return body


def garden():
    back = s.tree(300, 920, 1.6) + s.tree(1420, 900, 1.3) + s.house(1000, 900, 200, 150, "#FFE08A", "#FF6FA8")
    front = "".join(s.flower(x, y, k, p) for x, y, k, p in [
        (360, 1150, 1.3, "#FF6FA8"), (520, 1250, 1.1, "#FFD23F"), (700, 1180, 1.2, "#9B6BF2"), (900, 1280, 1.0, "#FF5A5F"),
        (1100, 1160, 1.3, "#FFFFFF"), (1280, 1260, 1.1, "#FF9F1C"), (1460, 1180, 1.2, "#FF6FA8"), (200, 1280, 1.0, "#3FA9F5")])
    return outdoor("#7FD3FF", "#E0F7FF", "#9BE07A", "#78CF55", horizon=FIELD, extras_back=lifted(back, FIELD - 900),
                   extras_front=front)


def orchard():
    back = "".join(s.tree(x, y, k, "#45B552") + "".join(
        f'<circle cx="{x + dx * k:.1f}" cy="{y + dy * k:.1f}" r="{11 * k:.1f}" fill="#FF5A5F"/>' for dx, dy in [(-40, -120), (20, -150), (50, -100), (-10, -95)])
        for x, y, k in [(280, 920, 1.4), (640, 880, 1.0), (1040, 880, 1.0), (1400, 920, 1.4), (110, 900, 0.9), (1600, 900, 0.9)])
    return outdoor("#8FDCFF", "#E8FAFF", "#A6DB6E", "#86C94C", horizon=FIELD, extras_back=lifted(back, FIELD - 900))


def veggie_patch():
    back = s.house(1150, 900, 230, 170, "#FFFFFF", "#3FA9F5") + s.tree(420, 900, 1.0)
    front = "".join(f'<path d="M0 {y} Q840 {y - 30} 1680 {y} L1680 {y + 60} Q840 {y + 30} 0 {y + 60} Z" fill="#9A6A42"/>'
                    f'<path d="M0 {y + 8} Q840 {y - 22} 1680 {y + 8}" fill="none" stroke="#7A4E2E" stroke-width="8"/>' for y in (1040, 1160, 1280, 1400))
    front += "".join(f'<path d="M{x} {y} q-14 -36 0 -50 q14 14 0 50" fill="#5CC93B"/>' for y in (1060, 1180, 1300, 1420) for x in range(100, 1680, 160))
    return outdoor("#7FD3FF", "#E0F7FF", "#96D36A", "#7CC452", horizon=FIELD, extras_back=lifted(back, FIELD - 900),
                   extras_front=front)


def kitchen():
    body = s.wall_and_floor(BG, BG, 980, "#FFF0C9", "#FFE6AE", "#E8B27A", "#D49A5E")
    body += s.room_window(640, 360, 400, 320)
    body += "".join(f'<rect x="{x}" y="760" width="{w}" height="220" rx="18" fill="#7EC8E3"/><rect x="{x}" y="740" width="{w}" height="34" rx="10" fill="#FFFFFF"/>'
                    f'<circle cx="{x + w / 2}" cy="860" r="12" fill="#FFFFFF"/>' for x, w in [(120, 400), (1160, 400)])
    body += f'<rect x="420" y="1120" width="840" height="40" rx="16" fill="#FF9F8A"/><rect x="470" y="1160" width="30" height="240" fill="#C9785E"/><rect x="1180" y="1160" width="30" height="240" fill="#C9785E"/>'
    body += "".join(f'<rect x="{x}" y="1110" width="48" height="18" fill="#FFFFFF" fill-opacity="0.6"/>' for x in range(440, 1240, 96))
    return body


def town():
    body = s.sky(BG, BG, "#6CCBFF", "#D6F4FF") + s.sun(1250, 420, 60)
    body += s.cloud(420, 360, 1.0) + s.cloud(900, 280, 0.8) + s.cloud(1500, 520, 0.9)
    body += "".join(s.building(x, 1000, w, h, c) for x, w, h, c in [
        (60, 220, 420, "#FF9F8A"), (300, 180, 300, "#9B6BF2"), (500, 240, 480, "#3FA9F5"), (760, 200, 340, "#FFD23F"),
        (980, 260, 440, "#5CC93B"), (1260, 200, 320, "#FF6FA8"), (1470, 200, 400, "#2EC4B6")])
    body += f'<rect y="1000" width="{BG}" height="{BG - 1000}" fill="#8ED46A"/>'
    body += s.road(BG, 1090, 200)
    body += "".join(s.tree(x, 1060, 0.6) for x in (120, 640, 1120, 1560))
    return body


def bedroom():
    body = s.wall_and_floor(BG, BG, 1000, "#E6D9FF", "#DACBFF", "#F2C28C", "#DDA870")
    body += s.room_window(720, 380, 360, 300)
    body += (f'<rect x="110" y="360" width="360" height="640" rx="24" fill="#C98F5E"/>'
             f'<rect x="130" y="380" width="150" height="600" rx="14" fill="#E0A877"/><rect x="300" y="380" width="150" height="600" rx="14" fill="#E0A877"/>'
             f'<circle cx="265" cy="690" r="12" fill="#8A5A36"/><circle cx="315" cy="690" r="12" fill="#8A5A36"/>')
    body += f'<path d="M1200 560 L1600 520" stroke="#8A5A36" stroke-width="8"/>' + "".join(
        f'<path d="M{x} {560 - (x - 1200) * 0.1 - 14} l0 28" stroke="#FFFFFF" stroke-width="8"/>' for x in (1260, 1380, 1500))
    body += s.rug(900, 1230, 360, 110, ["#FF9F8A", "#FFD23F", "#FF6FA8"])
    return body


def living_room():
    body = s.wall_and_floor(BG, BG, 1000, "#D6F1E8", "#C5EADD", "#E8B27A", "#D49A5E")
    body += s.room_window(360, 360, 340, 300) + s.room_window(1000, 360, 340, 300)
    body += s.shelf(1250, 760, 300) + s.shelf(150, 760, 300)
    body += s.rug(840, 1230, 440, 120, ["#9B6BF2", "#B89BFF", "#FFFFFF"])
    body += f'<path d="M840 260 L840 320" stroke="#8A5A36" stroke-width="6"/><path d="M790 360 L890 360 L860 320 L820 320 Z" fill="#FFD23F"/>'
    return body


def playroom():
    body = s.wall_and_floor(BG, BG, 1000, "#FFE0EC", "#FFD1E3", "#9FD7A0", "#86C488")
    body += s.room_window(680, 340, 320, 280)
    # closed cupboards: nothing on the walls or the floor that a child could take for a toy to tap
    body += s.cupboard(170, 640, 340, 346) + s.cupboard(1170, 640, 340, 346)
    body += s.rug(840, 1240, 480, 130, ["#FFD23F", "#FF9F1C", "#FFFFFF"])
    body += "".join(f'<path d="M{x} 120 L{x + 60} 120 L{x + 30} 180 Z" fill="{c}"/>' for x, c in zip(range(60, 1680, 110), ["#FF5A5F", "#FFD23F", "#5CC93B", "#3FA9F5", "#9B6BF2"] * 4))
    body += '<path d="M0 110 Q840 170 1680 110" fill="none" stroke="#8A5A36" stroke-width="6"/>'
    return body


def stage():
    body = s.sky(BG, BG, "#4B2A7B", "#7A3FA8")
    body += "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" fill-opacity="0.6"/>' for x, y, r in [
        (300, 200, 6), (600, 300, 4), (900, 180, 5), (1200, 260, 6), (1450, 160, 4), (1550, 380, 5), (150, 420, 4)])
    body += '<path d="M500 0 L840 1050 L1180 0 Z" fill="#FFF3B0" fill-opacity="0.12"/>'
    body += f'<rect y="1000" width="{BG}" height="{BG - 1000}" fill="#C98F5E"/>'
    body += "".join(f'<rect x="0" y="{y}" width="{BG}" height="6" fill="#A8714A"/>' for y in range(1060, BG, 70))
    body += f'<ellipse cx="840" cy="1060" rx="640" ry="70" fill="#FFF3B0" fill-opacity="0.25"/>'
    body += s.curtain(0, 0, 380, 1000, "#E2453C") + s.curtain(1300, 0, 380, 1000, "#E2453C", flip=True)
    body += f'<path d="M0 0 H1680 V110 Q1260 170 840 110 Q420 170 0 110 Z" fill="#C1292E"/>'
    for i in range(12):
        x = 100 + i * 135
        body += f'<path d="M{x} 990 l0 -30 M{x - 18} 990 l36 0" stroke="#FFD23F" stroke-width="6" stroke-linecap="round"/>'
    return body


def meadow():
    back = (s.mountain(200, 900, 620, 380, "#8E9BD6") + s.mountain(700, 900, 520, 300, "#A7B2E6")
            + s.mountain(1080, 900, 640, 420, "#8E9BD6") + s.pine(300, 930, 0.9) + s.pine(1450, 930, 1.0) + s.pine(1560, 940, 0.8))
    front = "".join(s.flower(x, y, 1.0, p) for x, y, p in [(300, 1240, "#FF6FA8"), (620, 1320, "#FFD23F"), (1000, 1250, "#FFFFFF"), (1380, 1320, "#9B6BF2")])
    return outdoor("#7FD3FF", "#E4F8FF", "#8FD46E", "#70C150", horizon=1330, extras_back=lifted(back, 430),
                   extras_front=lifted(front, 200), sun=False)


def splash():
    back = s.rainbow(840, 980, 620, 34, 0.75)
    back += s.house(330, 930, 200, 160, "#FFE08A", "#FF5A5F") + s.house(1150, 920, 220, 170, "#BDE6FF", "#9B6BF2")
    back += s.house(560, 950, 160, 120, "#FFD1E3", "#3FA9F5") + s.house(960, 950, 160, 120, "#D6F1E8", "#FF9F1C")
    back += s.tree(150, 940, 1.0) + s.tree(1540, 930, 1.1) + s.tree(800, 960, 0.7)
    front = "".join(s.flower(x, y, 1.1, p) for x, y, p in [(250, 1300, "#FF6FA8"), (480, 1380, "#FFD23F"), (1200, 1360, "#9B6BF2"), (1450, 1290, "#FFFFFF")])
    return outdoor("#58C3FF", "#D8F5FF", "#9BE07A", "#6CC24A", horizon=1020, extras_back=back, extras_front=front)


def map_sky():
    body = s.sky(BG, BG, "#4FB8F5", "#C8EEFF")
    for x, y, k in [(200, 300, 1.2), (650, 200, 0.8), (1100, 330, 1.0), (1500, 230, 0.9), (380, 700, 0.7), (1300, 640, 0.8),
                    (860, 560, 0.6), (150, 1100, 1.0), (700, 1200, 0.9), (1250, 1120, 1.1), (1560, 980, 0.7), (500, 1450, 1.2), (1150, 1500, 1.0)]:
        body += s.cloud(x, y, k, opacity=0.85)
    body += s.hills(BG, BG, 1520, 80, "#9BE07A", waves=2.5) + s.hills(BG, BG, 1600, 50, "#6CC24A", waves=1.7, phase=1.3)
    return body


LEVEL_SCENES = {1: farm, 2: savanna, 3: underwater, 4: garden, 5: orchard, 6: veggie_patch, 7: kitchen, 8: town,
                9: bedroom, 10: living_room, 11: playroom, 12: stage, 13: meadow}


def _to_jpeg(png, jpg):
    subprocess.run(["/usr/bin/convert", str(png), "-strip", "-sampling-factor", "4:2:0", "-quality", JPEG_QUALITY,
                    "-interlace", "none", str(jpg)], check=True)


def level_scene(number):
    """A level's picture: its topic's scenery and a seat under each hiding place."""
    return LEVEL_SCENES[number]() + Seats(number, DRAW).draw()


def build(out, scratch):
    made = []
    jobs = [("SplashBG.jpg", splash), ("Level_BG.jpg", map_sky)]
    jobs += [(f"Level_BG_{n}.jpg", lambda n=n: level_scene(n)) for n in LEVEL_SCENES]
    for name, draw in jobs:
        png = render(cropped_doc(draw()), scratch / (name[:-4] + ".png"), STORED, STORED, scratch)
        _to_jpeg(png, out / name)
        made.append(name)
    lines = ["# Pictures stored at a lower resolution than they are drawn at: file name, design units per pixel."]
    lines += [f"{name} {UNITS_PER_PIXEL}" for name in made]
    (out / SCALES_FILE).write_text("\n".join(lines) + "\n", encoding="utf-8")
    return made + [SCALES_FILE]
