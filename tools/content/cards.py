"""The cards that carry object pictures: face, back, the place under a card and the two jigsaw cuts.

Sizes (pixels = design units): a card is CARD x CARD; an object picture OBJECT x OBJECT sits
centred on it, leaving a margin of (CARD - OBJECT) / 2 on every side.
"""
import math

from svgkit import PALETTE as P, linear, render, star_points, svg_doc

CARD = 200          # card face, back and both cut pieces together
OBJECT = 150        # object pictures, centred on the card
RADIUS = 28         # corner radius of a card
BORDER = 8          # width of the card's coloured rim
PLACE = 224         # the frame under the find game's card
KNOB_R = 24         # jigsaw knob radius
KNOB_X = 76         # knob centre x, in card coordinates (the cut runs at x = CARD / 2)
NECK = 14           # half height of the knob's neck

FACE_FILL = "#FFFDF6"
FACE_RIM = "#FFC233"
CUT_LINE = "#F0B41E"


def _face_rect(x=0, w=CARD):
    return (f'<rect x="{x + BORDER / 2}" y="{BORDER / 2}" width="{w - BORDER}" height="{CARD - BORDER}" '
            f'rx="{RADIUS}" fill="url(#face)" stroke="{FACE_RIM}" stroke-width="{BORDER}"/>')


FACE_DEFS = linear("face", "#FFFFFF", "#FFF3D6")


def face():
    body = _face_rect()
    body += (f'<rect x="{BORDER + 6}" y="{BORDER + 6}" width="{CARD - 2 * BORDER - 12}" height="{CARD - 2 * BORDER - 12}" '
             f'rx="{RADIUS - 10}" fill="none" stroke="#FFE7A8" stroke-width="3"/>')
    return svg_doc(CARD, CARD, body, FACE_DEFS)


def back():
    defs = linear("back", "#7F7BFF", "#5146D9")
    body = (f'<rect x="{BORDER / 2}" y="{BORDER / 2}" width="{CARD - BORDER}" height="{CARD - BORDER}" rx="{RADIUS}" '
            f'fill="url(#back)" stroke="#FFFFFF" stroke-width="{BORDER}"/>')
    body += (f'<rect x="{BORDER + 8}" y="{BORDER + 8}" width="{CARD - 2 * BORDER - 16}" height="{CARD - 2 * BORDER - 16}" '
             f'rx="{RADIUS - 12}" fill="none" stroke="#B9B6FF" stroke-width="3" stroke-dasharray="10 7"/>')
    for cx, cy, r in [(58, 58, 14), (142, 58, 10), (58, 142, 10), (142, 142, 14)]:
        body += f'<polygon points="{star_points(cx, cy, r, r * 0.45)}" fill="#C9C6FF" opacity="0.8"/>'
    body += f'<circle cx="100" cy="100" r="44" fill="{P["yellow"]}" stroke="#FFFFFF" stroke-width="6"/>'
    body += f'<polygon points="{star_points(100, 102, 30, 13)}" fill="#FFFFFF"/>'
    return svg_doc(CARD, CARD, body, defs)


def place():
    inset = 6
    body = (f'<rect x="{inset}" y="{inset}" width="{PLACE - 2 * inset}" height="{PLACE - 2 * inset}" rx="{RADIUS + 8}" '
            f'fill="#FFFFFF" fill-opacity="0.55" stroke="#FFFFFF" stroke-width="8" stroke-dasharray="18 10" '
            f'stroke-linecap="round"/>')
    return svg_doc(PLACE, PLACE, body)


def _knob_path():
    """Outline of the knob that the right piece pushes into the left one (card coordinates)."""
    cut = CARD / 2
    return (f'M {cut} {CARD / 2 - NECK} L {KNOB_X + KNOB_R * 0.6} {CARD / 2 - NECK} '
            f'A {KNOB_R} {KNOB_R} 0 1 0 {KNOB_X + KNOB_R * 0.6} {CARD / 2 + NECK} '
            f'L {cut} {CARD / 2 + NECK} Z')


def _cut_line():
    """The seam, drawn on both pieces; each piece's clip keeps only its own side of it."""
    half = CARD / 2
    return (f'<path d="{_knob_path()}" fill="none" stroke="{CUT_LINE}" stroke-width="5"/>'
            f'<line x1="{half}" y1="{BORDER}" x2="{half}" y2="{CARD / 2 - NECK}" stroke="{CUT_LINE}" stroke-width="5"/>'
            f'<line x1="{half}" y1="{CARD / 2 + NECK}" x2="{half}" y2="{CARD - BORDER}" stroke="{CUT_LINE}" stroke-width="5"/>')


def cut_left():
    """FlashCardCut_1.png: the left half of the card with a socket for the knob; CARD/2 wide."""
    half = CARD // 2
    clip = (f'<clipPath id="left"><path clip-rule="evenodd" d="M 0 0 H {half} V {CARD} H 0 Z {_knob_path()}"/></clipPath>')
    body = f'<g clip-path="url(#left)">{_face_rect(0, CARD)}{_cut_line()}</g>'
    return svg_doc(half, CARD, body, FACE_DEFS + clip)


def cut_right_width():
    """Width of the right piece: from the knob's leftmost point to the card's right edge, plus antialiasing room."""
    neck_end = KNOB_X + KNOB_R * 0.6
    knob_centre = neck_end - math.sqrt(KNOB_R ** 2 - NECK ** 2)
    return int(math.ceil(CARD - (knob_centre - KNOB_R))) + 2


def cut_right():
    """FlashCardCut_2.png: the rest of the card, the right half plus the knob; anchored on its right edge."""
    width = cut_right_width()
    shift = CARD - width      # card x of this picture's left edge
    half = CARD / 2
    clip = (f'<clipPath id="right"><path d="M {half} 0 H {CARD} V {CARD} H {half} Z"/><path d="{_knob_path()}"/></clipPath>')
    body = f'<g transform="translate({-shift} 0)"><g clip-path="url(#right)">{_face_rect(0, CARD)}{_cut_line()}</g></g>'
    return svg_doc(width, CARD, body, FACE_DEFS + clip)


def build(out, scratch):
    """Write the card pictures into `out`; returns the list of file names written."""
    made = []
    for name, svg, w, h in [("FlashCard_1.png", face(), CARD, CARD), ("FlashCard_2.png", back(), CARD, CARD),
                            ("FlashCardPlace.png", place(), PLACE, PLACE),
                            ("FlashCardCut_1.png", cut_left(), CARD // 2, CARD),
                            ("FlashCardCut_2.png", cut_right(), cut_right_width(), CARD)]:
        render(svg, out / name, w, h, scratch)
        made.append(name)
    return made
