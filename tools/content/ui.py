"""Buttons and popup panels: round candy buttons with white glyphs, cream boards with a bright rim."""
import icons
from svgkit import PALETTE as P, linear, render, star_points, svg_doc

BUTTON = 96            # Home, Hint, RePlay, Next, Settings
CLOSE = 84             # the popups' close button
MUSIC = 170            # music on / off toggle
MICROPHONE = 156       # the settings popup's way to the recording screen; covers the panel's music emblem
DIGIT = (136, 128)     # the parental gate's digit button

# Popup boards (width, height); each close button sits centred on the board's right edge.
CHOOSER = (840, 680)     # its cream holds the five choices (164 x 204 at x 212 to 812, y 189 to 439)
GATE = (900, 690)
SETTINGS = (600, 540)


def round_button(size, top, bottom, rim, glyph, glyph_scale=0.62):
    r = size / 2
    defs = linear("g", top, bottom) + linear("shine", "#FFFFFF", "#FFFFFF")
    body = (f'<circle cx="{r}" cy="{r + 3}" r="{r - 3}" fill="{rim}"/>'
            f'<circle cx="{r}" cy="{r}" r="{r - 3}" fill="#FFFFFF"/>'
            f'<circle cx="{r}" cy="{r}" r="{r - 9}" fill="url(#g)"/>'
            f'<ellipse cx="{r}" cy="{r * 0.55}" rx="{r * 0.55}" ry="{r * 0.25}" fill="#FFFFFF" fill-opacity="0.28"/>')
    body += f'<g opacity="0.25" transform="translate(0 3)">{icons.place(glyph("#000000"), r, r, size * glyph_scale)}</g>'
    body += icons.place(glyph("#FFFFFF"), r, r, size * glyph_scale)
    return svg_doc(size, size, body, defs)


def digit_button():
    w, h = DIGIT
    defs = linear("g", "#FFF6D8", "#FFE08A")
    body = (f'<rect x="3" y="7" width="{w - 6}" height="{h - 10}" rx="28" fill="{P["orange_dark"]}"/>'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 10}" rx="28" fill="{P["orange"]}"/>'
            f'<rect x="11" y="11" width="{w - 22}" height="{h - 26}" rx="21" fill="url(#g)"/>'
            f'<ellipse cx="{w / 2}" cy="30" rx="{w * 0.32}" ry="10" fill="#FFFFFF" fill-opacity="0.5"/>')
    return svg_doc(w, h, body, defs)


def music_button(on):
    top, bottom, rim = ((P["green"], P["green_dark"], "#2B7A17") if on else ("#B8B8C8", "#8E8EA3", "#6D6D80"))
    glyph = (lambda c: icons.music_note(c)) if on else (lambda c: icons.music_note(c) + icons.cross_out(c))
    return round_button(MUSIC, top, bottom, rim, glyph, 0.56)


def microphone_button():
    return round_button(MICROPHONE, P["pink"], P["pink_dark"], "#A8305F", icons.microphone, 0.64)


def board(size, rim, rim_dark, header):
    """A cream board with a thick rounded rim and a decoration along its top."""
    w, h = size
    defs = linear("fill", "#FFFDF4", "#FFF0CF")
    body = (f'<rect x="8" y="14" width="{w - 16}" height="{h - 20}" rx="52" fill="{rim_dark}"/>'
            f'<rect x="8" y="6" width="{w - 16}" height="{h - 20}" rx="52" fill="{rim}"/>'
            f'<rect x="26" y="24" width="{w - 52}" height="{h - 56}" rx="38" fill="url(#fill)"/>'
            f'<rect x="40" y="38" width="{w - 80}" height="{h - 84}" rx="28" fill="none" stroke="{rim}" '
            f'stroke-opacity="0.35" stroke-width="4" stroke-dasharray="14 10" stroke-linecap="round"/>')
    body += header
    return svg_doc(w, h, body, defs)


def star_row(w, y, colours):
    out = ""
    n = len(colours)
    for i, colour in enumerate(colours):
        x = w / 2 + (i - (n - 1) / 2) * 46
        out += f'<polygon points="{star_points(x, y, 18, 8)}" fill="{colour}" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>'
    return out


def chooser_panel():
    w, h = CHOOSER
    header = star_row(w, 62, [P["red"], P["orange"], P["yellow"], P["green"], P["blue"]])
    return board(CHOOSER, P["orange"], P["orange_dark"], header)


def gate_panel():
    w, h = GATE
    header = (f'<circle cx="{w / 2}" cy="64" r="30" fill="{P["teal"]}"/>' + icons.place(icons.padlock("#FFFFFF"), w / 2, 64, 40))
    return board(GATE, P["teal"], P["teal_dark"], header)


def settings_panel():
    w, h = SETTINGS
    header = (f'<circle cx="{w / 2}" cy="150" r="84" fill="{P["purple"]}" fill-opacity="0.12"/>'
              f'<circle cx="{w / 2}" cy="150" r="62" fill="{P["purple"]}"/>' + icons.place(icons.gear("#FFFFFF"), w / 2, 150, 92))
    for i, x in enumerate((w / 2 - 170, w / 2 + 170)):
        header += icons.place(icons.music_note(P["pink"] if i == 0 else P["teal"]), x, 150 + (i * 2 - 1) * 16, 56)
    # The music toggle stands at board offset (+161, -145) from the centre; a note emblem faces it on the left.
    ex, ey = w / 2 - 150, h / 2 + 145
    header += (f'<circle cx="{ex}" cy="{ey}" r="70" fill="{P["yellow"]}" fill-opacity="0.45"/>'
               + icons.place(icons.music_note(P["purple"]), ex, ey, 100)
               + f'<path d="M{ex + 90} {ey} L{ex + 150} {ey}" stroke="{P["purple"]}" stroke-opacity="0.5" '
                 f'stroke-width="10" stroke-linecap="round" stroke-dasharray="2 18"/>')
    return board(SETTINGS, P["purple"], P["purple_dark"], header)


BUTTONS = {
    "Button_Home.png": (BUTTON, P["orange"], P["orange_dark"], "#B85F00", icons.home),
    "Button_Hint.png": (BUTTON, "#FFD83D", P["yellow_dark"], "#B88200", icons.hint),
    "Button_RePlay.png": (BUTTON, P["green"], P["green_dark"], "#2B7A17", icons.replay),
    "Button_Next.png": (BUTTON, P["blue"], P["blue_dark"], "#135A94", icons.next_arrow),
    "Button_Settings.png": (BUTTON, P["purple"], P["purple_dark"], "#52299C", icons.gear),
    "Button_Close.png": (CLOSE, P["red"], P["red_dark"], "#A3151B", icons.close),
}


def build(out, scratch):
    made = []
    for name, (size, top, bottom, rim, glyph) in BUTTONS.items():
        render(round_button(size, top, bottom, rim, glyph), out / name, size, size, scratch)
        made.append(name)
    for name, svg, (w, h) in [("MusicON.png", music_button(True), (MUSIC, MUSIC)),
                              ("MusicOFF.png", music_button(False), (MUSIC, MUSIC)),
                              ("Button_Microphone.png", microphone_button(), (MICROPHONE, MICROPHONE)),
                              ("ParentalControlBtn.png", digit_button(), DIGIT),
                              ("SubLevel_Popup.png", chooser_panel(), CHOOSER),
                              ("ParentalControl.png", gate_panel(), GATE),
                              ("SettingPopup.png", settings_panel(), SETTINGS)]:
        render(svg, out / name, w, h, scratch)
        made.append(name)
    return made
