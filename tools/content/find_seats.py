"""Seats: the piece of scenery under each hiding place of a level scene (see find_places.py), drawn in
the scene picture's own pixels (x right, y down) from the place's design units (x right, y up).

The scene picture of size BG is centred on the landscape design area (1024 x 768), so design (x, y)
lands on picture pixel (BG / 2 + x - 512, BG / 2 - (y - 384)).
"""
import math

import find_places as fp
import scenery as s

# Per level: the colours that seats are drawn in (far to near for hills).
HILLS = {1: ("#A7DD84", "#7CC95A"), 2: ("#EBCB7A", "#D9A441"), 4: ("#A5E08A", "#78CF55"), 5: ("#9ED66E", "#7BBF4A"),
         6: ("#A5D77A", "#86C452"), 8: ("#A9DD8A", "#84C962"), 13: ("#9FD98A", "#6FBF55")}
WOOD = {7: "#C98F5E", 9: "#B97C4E", 10: "#C98F5E", 11: "#E08A3C", 12: "#8A5A36"}


class Seats:
    """Draws the seats of one level into a scene picture of BG x BG pixels."""

    def __init__(self, level, bg):
        self.level = level
        self.bg = bg
        self.c = bg / 2

    def px(self, x, y):
        return self.c + x - 512, self.c - (y - 384)

    def items(self):
        """(object number, seat kind, left, foot, right, top) in picture pixels, farthest (highest) first."""
        out = []
        for obj, place in enumerate(fp.places(self.level), start=1):
            left, bottom, right, top = fp.box(self.level, obj, place)
            x0, foot = self.px(left, bottom)
            x1, head = self.px(right, top)
            if self.level == 9 and obj in fp.LEFT_ANCHORED[9]:
                x0 -= 360          # reaches past the tablet edge to the widest phone's edge
            # pictures leave a margin round the drawing: stand on the drawing's foot, not the frame's
            foot -= (foot - head) * 0.08
            out.append((obj, fp.seat(self.level, obj), x0, foot, x1, head))
        return sorted(out, key=lambda item: item[3])

    def draw(self):
        back = ""
        for obj, kind, x0, foot, x1, head in self.items():
            back += getattr(self, "_" + kind)(x0, foot, x1, head)
        return back

    # ---- outdoor seats -------------------------------------------------------------------------------
    def _hill_colour(self, foot):
        far, near = HILLS.get(self.level, ("#A7DD84", "#7CC95A"))
        t = min(1.0, max(0.0, (foot - self.c * 0.6) / (self.bg * 0.55)))
        mix = [round(int(far[i:i + 2], 16) * (1 - t) + int(near[i:i + 2], 16) * t) for i in (1, 3, 5)]
        return "#" + "".join(f"{v:02X}" for v in mix)

    def _hill(self, x0, foot, x1, head, top_colour=None):
        """A rounded hill rising from the bottom of the picture, its flat top under the object's feet."""
        w = x1 - x0
        cx = (x0 + x1) / 2
        half = w * 0.85
        colour = self._hill_colour(foot)
        bottom = self.bg
        d = (f"M{cx - half - w * 0.9:.1f} {bottom} C{cx - half:.1f} {bottom - 40:.1f} {cx - half:.1f} {foot:.1f} "
             f"{cx - w * 0.35:.1f} {foot - 4:.1f} L{cx + w * 0.35:.1f} {foot - 4:.1f} "
             f"C{cx + half:.1f} {foot:.1f} {cx + half:.1f} {bottom - 40:.1f} {cx + half + w * 0.9:.1f} {bottom} Z")
        out = f'<path d="{d}" fill="{colour}"/>'
        out += (f'<path d="M{cx - w * 0.45:.1f} {foot + 2:.1f} Q{cx:.1f} {foot - 8:.1f} {cx + w * 0.45:.1f} {foot + 2:.1f}" '
                f'fill="none" stroke="{top_colour or "#FFFFFF"}" stroke-opacity="0.35" stroke-width="6" stroke-linecap="round"/>')
        out += self._shadow(cx, foot, w * 0.42)
        for k, dx in enumerate((-0.5, 0.55)):
            gx = cx + dx * w
            out += (f'<path d="M{gx:.1f} {foot + 6:.1f} l-8 -{16 + 4 * k} M{gx:.1f} {foot + 6:.1f} l0 -{20 + 4 * k} '
                    f'M{gx:.1f} {foot + 6:.1f} l8 -{16 + 4 * k}" stroke="#3A9A22" stroke-width="5" stroke-linecap="round"/>')
        return out

    def _shadow(self, cx, foot, rx):
        return f'<ellipse cx="{cx:.1f}" cy="{foot:.1f}" rx="{rx:.1f}" ry="{max(6.0, rx * 0.16):.1f}" fill="#000000" fill-opacity="0.16"/>'

    def _bush(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        out = self._hill(x0, foot, x1, head)
        return out + "".join(f'<circle cx="{cx + dx * w:.1f}" cy="{foot - w * 0.05:.1f}" r="{w * 0.18:.1f}" fill="#3FA34A"/>'
                             for dx in (-0.5, 0.5))

    def _soil(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        out = self._hill(x0, foot + w * 0.05, x1, head)
        out += f'<ellipse cx="{cx:.1f}" cy="{foot:.1f}" rx="{w * 0.62:.1f}" ry="{w * 0.14:.1f}" fill="#8A5A36"/>'
        out += f'<ellipse cx="{cx:.1f}" cy="{foot - w * 0.03:.1f}" rx="{w * 0.5:.1f}" ry="{w * 0.08:.1f}" fill="#A8744A"/>'
        return out + "".join(f'<path d="M{cx + dx * w:.1f} {foot:.1f} q-10 -26 0 -38 q10 12 0 38" fill="#5CC93B"/>'
                             for dx in (-0.55, 0.55))

    def _pond(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        water = "#4FB3E8" if self.level != 2 else "#5FA8C8"
        out = self._hill(x0, foot + w * 0.12, x1, head) if self.level != 3 else ""
        out += (f'<ellipse cx="{cx:.1f}" cy="{foot - w * 0.12:.1f}" rx="{w * 0.78:.1f}" ry="{w * 0.24:.1f}" fill="#FFFFFF" fill-opacity="0.5"/>'
                f'<ellipse cx="{cx:.1f}" cy="{foot - w * 0.12:.1f}" rx="{w * 0.72:.1f}" ry="{w * 0.2:.1f}" fill="{water}"/>'
                f'<path d="M{cx - w * 0.4:.1f} {foot - w * 0.14:.1f} q{w * 0.1:.1f} -8 {w * 0.2:.1f} 0" fill="none" stroke="#FFFFFF" '
                f'stroke-opacity="0.7" stroke-width="5" stroke-linecap="round"/>')
        return out

    def _flower(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        # a tall flower whose bloom sits just under the insect
        out = self._hill(x0 - w * 0.2, min(self.bg - 40, foot + w * 1.3), x1 + w * 0.2, head)
        out += f'<path d="M{cx:.1f} {foot + w * 1.3:.1f} L{cx:.1f} {foot - w * 0.05:.1f}" stroke="#3A9A22" stroke-width="{max(6, w * 0.07):.1f}" stroke-linecap="round"/>'
        out += f'<ellipse cx="{cx - w * 0.18:.1f}" cy="{foot + w * 0.6:.1f}" rx="{w * 0.2:.1f}" ry="{w * 0.08:.1f}" fill="#4CB84A" transform="rotate(-25 {cx - w * 0.18:.1f} {foot + w * 0.6:.1f})"/>'
        for i in range(6):
            a = math.radians(i * 60)
            out += (f'<circle cx="{cx + w * 0.3 * math.cos(a):.1f}" cy="{foot + w * 0.08 * math.sin(a):.1f}" '
                    f'r="{w * 0.16:.1f}" fill="#FF8FC0"/>')
        return out + f'<ellipse cx="{cx:.1f}" cy="{foot:.1f}" rx="{w * 0.16:.1f}" ry="{w * 0.08:.1f}" fill="#FFD23F"/>'

    def _branch(self, x0, foot, x1, head):
        """A tree standing beside the place, with a branch reaching under the animal's feet."""
        w = x1 - x0
        cx = (x0 + x1) / 2
        side = -1 if cx > self.c else 1          # the trunk stands towards the middle of the picture
        trunk_x = cx + side * w * 0.9
        out = self._hill(trunk_x - w * 0.5, min(self.bg - 30, foot + w * 1.6), trunk_x + w * 0.5, head)
        out += (f'<rect x="{trunk_x - w * 0.1:.1f}" y="{foot - w * 0.4:.1f}" width="{w * 0.2:.1f}" height="{w * 2.0:.1f}" '
                f'rx="{w * 0.06:.1f}" fill="#8A5A36"/>')
        out += (f'<circle cx="{trunk_x:.1f}" cy="{foot - w * 0.55:.1f}" r="{w * 0.42:.1f}" fill="#3FAE49" fill-opacity="0.9"/>')
        out += (f'<path d="M{trunk_x:.1f} {foot + 10:.1f} Q{(trunk_x + cx) / 2:.1f} {foot + 14:.1f} {cx - side * w * 0.45:.1f} {foot:.1f}" '
                f'fill="none" stroke="#7A4E2E" stroke-width="{max(10, w * 0.09):.1f}" stroke-linecap="round"/>')
        return out + f'<ellipse cx="{cx - side * w * 0.4:.1f}" cy="{foot - 6:.1f}" rx="{w * 0.12:.1f}" ry="{w * 0.06:.1f}" fill="#4CB84A"/>'

    def _tree(self, x0, foot, x1, head):
        """A fruit tree whose crown holds the fruit."""
        w = x1 - x0
        cx = (x0 + x1) / 2
        cy = (foot + head) / 2
        out = self._hill(cx - w * 0.5, min(self.bg - 30, cy + w * 1.6), cx + w * 0.5, head)
        out += f'<rect x="{cx - w * 0.1:.1f}" y="{cy:.1f}" width="{w * 0.2:.1f}" height="{w * 1.6:.1f}" rx="8" fill="#8A5A36"/>'
        for dx, dy, r in ((0, 0, 0.8), (-0.55, 0.2, 0.55), (0.55, 0.2, 0.55), (0, -0.45, 0.55)):
            out += f'<circle cx="{cx + dx * w:.1f}" cy="{cy + dy * w:.1f}" r="{r * w:.1f}" fill="#45B552"/>'
        return out + f'<circle cx="{cx - w * 0.25:.1f}" cy="{cy - w * 0.3:.1f}" r="{w * 0.2:.1f}" fill="#FFFFFF" fill-opacity="0.12"/>'

    def _road(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        out = self._hill(x0 - w * 0.15, foot + w * 0.1, x1 + w * 0.15, head)
        out += (f'<rect x="{cx - w * 0.75:.1f}" y="{foot - w * 0.04:.1f}" width="{w * 1.5:.1f}" height="{w * 0.16:.1f}" '
                f'rx="{w * 0.08:.1f}" fill="#6D6D80"/>')
        return out + "".join(f'<rect x="{cx + dx * w - w * 0.08:.1f}" y="{foot + w * 0.025:.1f}" width="{w * 0.16:.1f}" '
                             f'height="{max(4, w * 0.025):.1f}" rx="3" fill="#FFFFFF"/>' for dx in (-0.45, 0, 0.45))

    def _rail(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        out = self._hill(x0 - w * 0.15, foot + w * 0.1, x1 + w * 0.15, head)
        out += "".join(f'<rect x="{cx + k * w * 0.16 - 5:.1f}" y="{foot - w * 0.02:.1f}" width="10" height="{w * 0.12:.1f}" fill="#8A5A36"/>'
                       for k in range(-4, 5))
        return out + (f'<rect x="{cx - w * 0.78:.1f}" y="{foot:.1f}" width="{w * 1.56:.1f}" height="6" fill="#5A5A6E"/>'
                      f'<rect x="{cx - w * 0.78:.1f}" y="{foot + w * 0.07:.1f}" width="{w * 1.56:.1f}" height="6" fill="#5A5A6E"/>')

    def _air(self, x0, foot, x1, head):
        return ""

    def _storm(self, x0, foot, x1, head):
        """A grey cloud just above a falling thing (rain under an umbrella, a bolt, snow)."""
        w = x1 - x0
        cx = (x0 + x1) / 2
        return s.cloud(cx, head + w * 0.05, w / 200, colour="#B9C3D6", opacity=0.9)

    # ---- sea seats ----------------------------------------------------------------------------------
    def _water(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        return s.bubbles([(cx + w * 0.55, head + w * 0.15, max(6, w * 0.06)), (cx + w * 0.62, head - w * 0.05, max(4, w * 0.04))])

    def _rock(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        d = (f"M{cx - w * 0.8:.1f} {self.bg} C{cx - w * 0.75:.1f} {foot + w * 0.1:.1f} {cx - w * 0.5:.1f} {foot - w * 0.02:.1f} "
             f"{cx:.1f} {foot - w * 0.04:.1f} C{cx + w * 0.5:.1f} {foot - w * 0.02:.1f} {cx + w * 0.75:.1f} {foot + w * 0.1:.1f} "
             f"{cx + w * 0.8:.1f} {self.bg} Z")
        return (f'<path d="{d}" fill="#8F7FA8"/><path d="M{cx - w * 0.45:.1f} {foot + w * 0.06:.1f} Q{cx:.1f} {foot - w * 0.02:.1f} '
                f'{cx + w * 0.45:.1f} {foot + w * 0.06:.1f}" fill="none" stroke="#FFFFFF" stroke-opacity="0.3" stroke-width="6"/>'
                + s.seaweed(cx - w * 0.7, foot + w * 0.3, w * 0.6) + self._shadow(cx, foot, w * 0.4))

    # ---- indoor seats -------------------------------------------------------------------------------
    def _shelf(self, x0, foot, x1, head):
        """A wall shelf on two brackets; on the floor, a soft shadow instead."""
        w = x1 - x0
        cx = (x0 + x1) / 2
        if foot > self.floor_y():
            return self._floor(x0, foot, x1, head)
        wood = WOOD.get(self.level, "#C98F5E")
        return (f'<rect x="{cx - w * 0.62:.1f}" y="{foot:.1f}" width="{w * 1.24:.1f}" height="{max(14, w * 0.1):.1f}" rx="6" fill="{wood}"/>'
                f'<rect x="{cx - w * 0.62:.1f}" y="{foot:.1f}" width="{w * 1.24:.1f}" height="5" rx="2" fill="#FFFFFF" fill-opacity="0.35"/>'
                f'<path d="M{cx - w * 0.4:.1f} {foot + 10:.1f} l0 {w * 0.22:.1f} l{w * 0.12:.1f} -{w * 0.22:.1f} Z" fill="{wood}"/>'
                f'<path d="M{cx + w * 0.4:.1f} {foot + 10:.1f} l0 {w * 0.22:.1f} l-{w * 0.12:.1f} -{w * 0.22:.1f} Z" fill="{wood}"/>'
                + self._shadow(cx, foot, w * 0.36))

    def _riser(self, x0, foot, x1, head):
        """A small stage box with a stand for an instrument."""
        w = x1 - x0
        cx = (x0 + x1) / 2
        if foot > self.floor_y():
            return self._floor(x0, foot, x1, head)
        return (f'<rect x="{cx - w * 0.55:.1f}" y="{foot:.1f}" width="{w * 1.1:.1f}" height="{w * 0.22:.1f}" rx="8" fill="#C1292E"/>'
                f'<rect x="{cx - w * 0.55:.1f}" y="{foot:.1f}" width="{w * 1.1:.1f}" height="7" rx="3" fill="#FFD23F"/>'
                f'<rect x="{cx - 5:.1f}" y="{foot + w * 0.22:.1f}" width="10" height="{w * 0.5:.1f}" fill="#5A3A22"/>'
                f'<path d="M{cx - w * 0.3:.1f} {foot + w * 0.72:.1f} L{cx + w * 0.3:.1f} {foot + w * 0.72:.1f}" stroke="#5A3A22" '
                f'stroke-width="8" stroke-linecap="round"/>' + self._shadow(cx, foot, w * 0.34))

    def _floor(self, x0, foot, x1, head):
        w = x1 - x0
        cx = (x0 + x1) / 2
        return self._shadow(cx, foot, w * 0.45)

    def _peg(self, x0, foot, x1, head):
        """A wooden peg on a board along the screen edge, the clothing hanging from it."""
        w = x1 - x0
        top = head + (foot - head) * 0.12
        left_edge = x0 < self.c
        board_x = x0 if left_edge else x1 - 60
        peg_x = x0 + 40 if not left_edge else self.c - 512 + 18
        return (f'<rect x="{board_x if left_edge else x1:.1f}" y="{top - 30:.1f}" width="{(self.c - 512 + 60 - board_x) if left_edge else 420:.1f}" '
                f'height="44" rx="10" fill="#B97C4E"/>'
                f'<circle cx="{peg_x if left_edge else x0 + w * 0.5:.1f}" cy="{top - 8:.1f}" r="12" fill="#8A5A36"/>')

    def floor_y(self):
        """Picture y of the room's floor line (design y 230)."""
        return self.px(0, 230)[1]
