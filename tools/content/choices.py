"""The game chooser's five pictures "SubLevel_%d.png", each showing its game at a glance:
1 match (a card dragged onto its twin), 2 pair (a jigsaw piece going into its card),
3 group (cards gathered under two heads), 4 find (a magnifier over a scene), 5 odd one out.
"""
from svgkit import emoji, linear, render, svg_doc

CHOICE = (164, 204)


def _tile(top, bottom, content):
    w, h = CHOICE
    defs = linear("tile", top, bottom)
    body = (f'<rect x="4" y="10" width="{w - 8}" height="{h - 14}" rx="30" fill="#000000" fill-opacity="0.18"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="30" fill="#FFFFFF"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 30}" rx="23" fill="url(#tile)"/>' + content)
    return svg_doc(w, h, body, defs)


def _mini_card(x, y, size, picture=None, back=False, tilt=0, opacity=1.0):
    fill = "#6A63F0" if back else "#FFFDF6"
    rim = "#FFFFFF" if back else "#FFC233"
    out = (f'<g transform="rotate({tilt} {x + size / 2} {y + size / 2})" opacity="{opacity}">'
           f'<rect x="{x}" y="{y}" width="{size}" height="{size}" rx="{size * 0.16}" fill="{fill}" stroke="{rim}" '
           f'stroke-width="{max(size * 0.06, 2):.1f}"/>')
    if picture:
        inset = size * 0.14
        out += emoji(picture, x + inset, y + inset, size - 2 * inset)
    return out + "</g>"


def _arrow(x1, y1, x2, y2):
    return (f'<path d="M{x1} {y1} L{x2} {y2}" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" '
            f'stroke-dasharray="2 12"/><circle cx="{x2}" cy="{y2}" r="7" fill="#FFFFFF"/>')


def match(e):
    c = _mini_card(20, 24, 72, e("red-apple"), opacity=0.6) + _mini_card(74, 96, 72, e("red-apple"), tilt=10)
    c += _arrow(104, 110, 72, 76)
    return _tile("#7ED957", "#3A9A22", c)


def pair(e):
    c = _mini_card(46, 26, 96, e("banana"), opacity=0.55)
    c += (f'<g transform="rotate(-12 50 140)"><rect x="20" y="100" width="48" height="80" rx="12" fill="#FFFDF6" '
          f'stroke="#FFC233" stroke-width="5"/><circle cx="68" cy="140" r="12" fill="#FFFDF6" stroke="#FFC233" '
          f'stroke-width="5"/>{emoji(e("puzzle-piece"), 22, 118, 44)}</g>')
    c += _arrow(80, 140, 96, 110)
    return _tile("#FFD23F", "#F29F05", c)


def group(e):
    c = _mini_card(18, 22, 60, e("strawberry")) + _mini_card(86, 22, 60, e("carrot"))
    for i in range(2):
        c += _mini_card(22 + i * 28, 96 + i * 34, 46, e("strawberry"), tilt=-10 + 20 * i)
        c += _mini_card(92 + i * 28, 96 + i * 34, 46, e("carrot"), tilt=10 - 20 * i)
    return _tile("#FF8FC0", "#E0468E", c)


def find(e):
    c = (f'<path d="M12 120 Q50 96 82 116 Q116 136 152 112 L152 172 Q152 178 146 178 L18 178 Q12 178 12 172 Z" fill="#7ED957"/>')
    c += emoji(e("deciduous-tree"), 18, 60, 66) + emoji(e("house"), 90, 70, 56)
    c += emoji(e("rabbit"), 66, 122, 38)
    c += emoji(e("magnifying-glass-tilted-left"), 44, 96, 84)
    return _tile("#8FD8FF", "#3FA9F5", c)


def odd(e):
    c = ""
    pics = ["red-apple", "red-apple", "automobile", "red-apple"]
    for i, p in enumerate(pics):
        x, y = 22 + (i % 2) * 64, 28 + (i // 2) * 72
        c += _mini_card(x, y, 56, e(p))
    c += '<circle cx="50" cy="128" r="38" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-dasharray="14 8"/>'
    return _tile("#B89BFF", "#7042C7", c)


GAMES = [match, pair, group, find, odd]


def build(emoji_dir, out, scratch):
    made = []

    def e(name):
        return emoji_dir / f"{name}.svg"

    for number, draw in enumerate(GAMES, start=1):
        name = f"SubLevel_{number}.png"
        render(draw(e), out / name, *CHOICE, scratch)
        made.append(name)
    return made
