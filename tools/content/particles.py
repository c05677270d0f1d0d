"""The two particle textures: "ParticleStar.png" (a five-point star for the big burst) and
"ParticleStar1.png" (a four-point sparkle). Both are white so the emitter's colours tint them."""
from svgkit import radial, render, star_points, svg_doc

SIZE = 64


def star():
    defs = radial("glow", "#FFFFFF", "#FFFFFF", inner_opacity=0.6, outer_opacity=0)
    body = (f'<circle cx="32" cy="32" r="31" fill="url(#glow)"/>'
            f'<polygon points="{star_points(32, 34, 27, 12)}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" '
            f'stroke-linejoin="round"/>')
    return svg_doc(SIZE, SIZE, body, defs)


def sparkle():
    defs = radial("glow", "#FFFFFF", "#FFFFFF", inner_opacity=0.7, outer_opacity=0)
    body = (f'<circle cx="32" cy="32" r="30" fill="url(#glow)"/>'
            f'<path d="M32 2 Q36 28 62 32 Q36 36 32 62 Q28 36 2 32 Q28 28 32 2 Z" fill="#FFFFFF"/>')
    return svg_doc(SIZE, SIZE, body, defs)


def build(out, scratch):
    render(star(), out / "ParticleStar.png", SIZE, SIZE, scratch)
    render(sparkle(), out / "ParticleStar1.png", SIZE, SIZE, scratch)
    return ["ParticleStar.png", "ParticleStar1.png"]
