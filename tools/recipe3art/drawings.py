"""The drawings of the rainbow cake, one SVG each, written into assets/recipes/recipe3/art/.

Every drawing is built from a few rounded shapes with an outline in a deeper shade of its own
fill. Things that come in the seven layer colours are drawn once in white and light greys and
tinted by the timeline (a colour transform multiplies), so a grey outline becomes a deeper
shade of whatever colour it is given.
"""
import math

RAINBOW = ["#F44336", "#FF9800", "#FFEB3B", "#4CAF50", "#2196F3", "#3F51B5", "#9C27B0"]
CREAM, BUTTER, WOOD, COUNTER = "#FFF4E0", "#FFD98A", "#C98B55", "#F2C6A0"
OUTLINE, SKY = "#6B3F2A", "#BFE7F5"
FONT = 'font-family="Quicksand" font-weight="bold"'


def deeper(hex_colour, k=0.62):
    """A deeper shade of a colour, for its outline."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % (int(r * k), int(g * k), int(b * k))


def rgb01(hex_colour):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)]


def svg(view, body, pixel_scale=None):
    x, y, w, h = view
    extra = ' data-pixel-scale="1"' if pixel_scale else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%g %g %g %g"%s>\n%s\n</svg>\n'
            % (x, y, w, h, extra, body))


def fs(fill, sw=4, stroke=None):
    return 'fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (
        fill, stroke or deeper(fill), sw)


def shine(x, y, rx, ry, rot=-30, a=0.7):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FFFFFF" opacity="%g" transform="rotate(%g %g %g)"/>' % (
        x, y, rx, ry, a, rot, x, y)


def text(x, y, size, s, fill="#FFFFFF", stroke=None, anchor="middle", sw=5):
    st = ' stroke="%s" stroke-width="%g" paint-order="stroke" stroke-linejoin="round"' % (stroke, sw) if stroke else ""
    return '<text x="%g" y="%g" font-size="%g" %s text-anchor="%s" fill="%s"%s>%s</text>' % (
        x, y, size, FONT, anchor, fill, st, s)


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


def heart_path(cx, cy, s):
    return ("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        cx, cy + s * 0.9, cx - s * 1.3, cy, cx - s * 0.7, cy - s * 0.9, cx, cy - s * 0.35,
        cx + s * 0.7, cy - s * 0.9, cx + s * 1.3, cy, cx, cy + s * 0.9))


D = {}


def draw(name):
    def deco(fn):
        D[name] = fn
        return fn
    return deco


# --- backdrops ------------------------------------------------------------------------

def bunting(y0, colours=RAINBOW, n=15, x0=0, x1=800):
    out = ['<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="3"/>' % (
        x0, y0, (x0 + x1) / 2, y0 + 26, x1, y0, OUTLINE)]
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        y = y0 + 26 * 4 * t * (1 - t) * 0.5 * 2 - 2
        c = colours[i % len(colours)]
        out.append('<path d="M%g,%g L%g,%g L%g,%g Z" %s/>' % (x - 16, y, x + 16, y, x, y + 34, fs(c, 2.5)))
    return "\n".join(out)


def rainbow_arc(cx, cy, r, band, colours=RAINBOW, alpha=1.0):
    out = []
    for i, c in enumerate(colours):
        rr = r - i * band
        out.append('<path d="M%g,%g A%g,%g 0 0 1 %g,%g" fill="none" stroke="%s" stroke-width="%g" opacity="%g"/>' % (
            cx - rr, cy, rr, rr, cx + rr, cy, c, band + 0.5, alpha))
    return "\n".join(out)


def cloud(cx, cy, s):
    return ('<g transform="translate(%g %g) scale(%g)"><path d="M-60,10 Q-62,-18 -34,-20 Q-26,-46 4,-40 Q26,-58 44,-30 '
            'Q70,-28 64,4 Q66,22 40,22 L-40,22 Q-62,24 -60,10 Z" fill="#FFFFFF" stroke="#9CCBE0" stroke-width="3"/></g>'
            % (cx, cy, s))


@draw("r3_bg_kitchen")
def _():
    b = ['<rect x="0" y="0" width="800" height="600" fill="%s"/>' % CREAM]
    # wallpaper stripes
    for i in range(0, 800, 40):
        b.append('<rect x="%d" y="0" width="20" height="430" fill="#FCE9CC"/>' % i)
    # window with a rainbow outside
    b.append('<rect x="300" y="70" width="200" height="150" rx="14" %s/>' % fs(SKY, 5, deeper(WOOD)))
    b.append('<clipPath id="w"><rect x="303" y="73" width="194" height="144" rx="12"/></clipPath>')
    b.append('<g clip-path="url(#w)">%s%s</g>' % (rainbow_arc(400, 230, 120, 12, alpha=0.85), cloud(340, 200, 0.5)))
    b.append('<path d="M400,72 L400,218 M302,145 L498,145" stroke="%s" stroke-width="6"/>' % deeper(WOOD))
    b.append('<rect x="290" y="214" width="220" height="14" rx="6" %s/>' % fs(WOOD, 3))
    b.append(bunting(16))
    # shelves with jars on either side
    for sx in (60, 590):
        b.append('<rect x="%d" y="170" width="150" height="12" rx="5" %s/>' % (sx, fs(WOOD, 3)))
        for j, c in enumerate(RAINBOW[:4] if sx == 60 else RAINBOW[3:]):
            x = sx + 14 + j * 34
            b.append('<rect x="%d" y="128" width="26" height="42" rx="8" %s/>' % (x, fs("#FFFFFF", 2.5, "#B9A38C")))
            b.append('<rect x="%d" y="146" width="20" height="20" rx="5" fill="%s"/>' % (x + 3, c))
            b.append('<rect x="%d" y="122" width="30" height="10" rx="4" %s/>' % (x - 2, fs(BUTTER, 2.5)))
    b += counter()
    return svg((0, 0, 800, 600), "\n".join(b), pixel_scale=True)


# The worktop: its top from the wall (430) to its front edge (WORKTOP_FRONT), deep enough for
# things to stand on; the cupboards below it. Things stand with their bottoms between the wall
# and the front edge, at WORKTOP for most.
WORKTOP, WORKTOP_FRONT = 488, 502


def counter():
    top = "#E9B888"
    b = ['<rect x="0" y="430" width="800" height="%d" fill="%s"/>' % (WORKTOP_FRONT - 430, top),
         '<path d="M0,430 L800,430" stroke="%s" stroke-width="4"/>' % deeper(WOOD),
         '<path d="M0,446 L800,446" stroke="#F3CDA4" stroke-width="5" opacity="0.8"/>',
         '<rect x="-4" y="%d" width="808" height="16" rx="4" %s/>' % (WORKTOP_FRONT, fs(WOOD, 4)),
         '<rect x="0" y="%d" width="800" height="%d" fill="%s"/>' % (WORKTOP_FRONT + 16, 600 - WORKTOP_FRONT - 16, COUNTER)]
    for i in range(0, 800, 160):
        b.append('<rect x="%d" y="%d" width="140" height="90" rx="10" fill="none" stroke="#E0AE84" stroke-width="4"/>'
                 % (i + 10, WORKTOP_FRONT + 28))
        b.append('<circle cx="%d" cy="%d" r="6" fill="%s"/>' % (i + 80, WORKTOP_FRONT + 44, deeper(COUNTER, 0.8)))
    return b


@draw("r3_counter_front")
def _():
    # the kitchen's counter alone, drawn again in front of a cook who stands behind it
    return svg((0, 428, 800, 172), "\n".join(counter()), pixel_scale=True)


def counter_part(x0, x1):
    # the counter in front of the cook's place only, so that a thing sliding in behind her
    # stays in front of the rest of it
    return svg((x0, 428, x1 - x0, 172), '<clipPath id="c"><rect x="%d" y="428" width="%d" height="172"/></clipPath>'
               '<g clip-path="url(#c)">%s</g>' % (x0, x1 - x0, "\n".join(counter())), pixel_scale=True)


COOK_COUNTER = {"l": (0, 200), "r": (612, 800)}
for _side, (_a, _b) in COOK_COUNTER.items():
    D["r3_counter_front_" + _side] = (lambda a, b: lambda: counter_part(a, b))(_a, _b)


def wall_shelf(w):
    # a wooden shelf on the wall; origin at the middle of its board's top
    b = ['<path d="M%g,12 L%g,40 L%g,12 Z" %s/>' % (x - 10, x, x + 10, fs(deeper(WOOD, 0.85), 3)) for x in (-w / 2 + 30, w / 2 - 30)]
    b.append('<rect x="%g" y="0" width="%g" height="14" rx="5" %s/>' % (-w / 2, w, fs(WOOD, 3)))
    return svg((-w / 2 - 3, -3, w + 6, 46), "\n".join(b))


@draw("r3_wall_shelf")
def _():
    return wall_shelf(230)


@draw("r3_wall_shelf_long")
def _():
    return wall_shelf(310)


@draw("r3_bg_hub")
def _():
    b = ['<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9ED8F0"/>'
         '<stop offset="1" stop-color="#E9F7FC"/></linearGradient></defs>',
         '<rect x="0" y="0" width="800" height="600" fill="url(#s)"/>',
         rainbow_arc(400, 640, 520, 34, alpha=0.55),
         cloud(130, 130, 1.0), cloud(680, 110, 0.8), cloud(600, 520, 1.2), cloud(150, 540, 1.1),
         '<path d="M0,560 Q200,520 400,560 T800,550 L800,600 L0,600 Z" fill="#A5D98A" stroke="#6DAA55" stroke-width="4"/>']
    return svg((0, 0, 800, 600), "\n".join(b), pixel_scale=True)


@draw("r3_bg_shop")
def _():
    b = ['<rect x="0" y="0" width="800" height="600" fill="#FDF0DC"/>']
    for i in range(0, 800, 50):
        b.append('<rect x="%d" y="0" width="25" height="600" fill="#F8E6C9"/>' % i)
    b.append('<rect x="0" y="452" width="800" height="148" fill="#E9C9A1"/>')
    for i in range(0, 800, 60):
        b.append('<rect x="%d" y="452" width="58" height="148" fill="none" stroke="#D7B086" stroke-width="2"/>' % i)
    # awning
    for i in range(0, 800, 50):
        c = RAINBOW[(i // 50) % 7]
        b.append('<path d="M%d,0 L%d,0 L%d,56 Q%d,76 %d,56 Z" %s/>' % (i, i + 50, i + 50, i + 25, i, fs(c, 2.5)))
    return svg((0, 0, 800, 600), "\n".join(b), pixel_scale=True)


@draw("r3_veil")
def _():
    # one flat colour: drawn small and stretched over the stage by the timeline
    return svg((0, 0, 20, 15), '<rect x="0" y="0" width="20" height="15" fill="#3A2418" opacity="0.45"/>',
               pixel_scale=True)


@draw("r3_table")
def _():
    # the cake's table; origin 211 left of its middle (the cake's own origin is 81 right of it)
    b = ['<ellipse cx="211" cy="28" rx="200" ry="28" %s/>' % fs("#FFFFFF", 4, "#C9B29A"),
         '<path d="M11,28 L11,60 Q211,100 411,60 L411,28" %s/>' % fs("#FFE3EC", 4, "#C99AAA")]
    for i in range(8):
        x = 30 + i * 50
        b.append('<path d="M%d,62 Q%d,80 %d,62" fill="none" stroke="%s" stroke-width="4"/>' % (x, x + 25, x + 50, RAINBOW[i % 7]))
    b.append('<rect x="191" y="70" width="40" height="90" rx="8" %s/>' % fs(WOOD, 4))
    b.append('<ellipse cx="211" cy="162" rx="80" ry="14" %s/>' % fs(WOOD, 4))
    b.append(shine(120, 20, 50, 6, 0, 0.5))
    return svg((0, -4, 424, 182), "\n".join(b))


# --- the cook ---------------------------------------------------------------------------

SKIN, HAIR, APRON = "#FFD1B3", "#8A4B2A", "#FFFFFF"


def cook_head(happy):
    b = ['<path d="M-44,-6 Q-50,-52 -20,-62 Q0,-70 22,-62 Q52,-52 44,-6 Z" %s/>' % fs(HAIR, 4),
         '<circle cx="0" cy="0" r="42" %s/>' % fs(SKIN, 4),
         '<path d="M-40,-14 Q-30,-44 0,-44 Q30,-44 40,-14 Q20,-30 0,-28 Q-22,-30 -40,-14 Z" fill="%s"/>' % HAIR,
         # chef hat with a rainbow band
         '<path d="M-34,-42 Q-54,-80 -26,-90 Q-14,-118 12,-104 Q40,-116 44,-86 Q60,-72 34,-42 Z" %s/>' % fs("#FFFFFF", 4, "#BFAE9E"),
         ]
    for i, c in enumerate(RAINBOW):
        b.append('<rect x="%g" y="-50" width="10.3" height="12" fill="%s"/>' % (-36 + i * 10.3, c))
    b.append('<rect x="-36" y="-50" width="72" height="12" rx="3" fill="none" stroke="#BFAE9E" stroke-width="3"/>')
    b.append('<circle cx="-22" cy="14" r="8" fill="#FF8A9A" opacity="0.7"/><circle cx="22" cy="14" r="8" fill="#FF8A9A" opacity="0.7"/>')
    if happy:
        b.append('<path d="M-20,-4 Q-14,-12 -8,-4 M8,-4 Q14,-12 20,-4" fill="none" stroke="%s" stroke-width="4"/>' % OUTLINE)
        b.append('<path d="M-16,10 Q0,34 16,10 Z" %s/>' % fs("#E0485E", 3, OUTLINE))
        b.append('<path d="M-8,20 Q0,26 8,20" fill="#FF9FB0"/>')
    else:
        for x in (-14, 14):
            b.append('<circle cx="%d" cy="-4" r="7" fill="%s"/><circle cx="%d" cy="-7" r="2.5" fill="#FFFFFF"/>' % (x, OUTLINE, x + 2))
        b.append('<path d="M-10,14 Q0,22 10,14" fill="none" stroke="%s" stroke-width="4"/>' % OUTLINE)
    return "\n".join(b)


def cook_body(cheer):
    b = []
    if cheer:
        for s in (-1, 1):
            b.append('<path d="M%g,70 Q%g,30 %g,-6" fill="none" stroke="%s" stroke-width="20"/>' % (s * 36, s * 62, s * 58, deeper(RAINBOW[4], 0.8)))
            b.append('<path d="M%g,70 Q%g,30 %g,-6" fill="none" stroke="%s" stroke-width="13"/>' % (s * 36, s * 62, s * 58, RAINBOW[4]))
            b.append('<circle cx="%g" cy="-12" r="12" %s/>' % (s * 58, fs(SKIN, 3)))
    else:
        for s in (-1, 1):
            b.append('<path d="M%g,70 Q%g,110 %g,140" fill="none" stroke="%s" stroke-width="20"/>' % (s * 38, s * 56, s * 40, deeper(RAINBOW[4], 0.8)))
            b.append('<path d="M%g,70 Q%g,110 %g,140" fill="none" stroke="%s" stroke-width="13"/>' % (s * 38, s * 56, s * 40, RAINBOW[4]))
            b.append('<circle cx="%g" cy="146" r="12" %s/>' % (s * 40, fs(SKIN, 3)))
    body = ['<rect x="-30" y="196" width="22" height="60" rx="8" %s/>' % fs("#5C6BC0", 4),
            '<rect x="8" y="196" width="22" height="60" rx="8" %s/>' % fs("#5C6BC0", 4),
            '<ellipse cx="-20" cy="258" rx="20" ry="10" %s/><ellipse cx="20" cy="258" rx="20" ry="10" %s/>' % (fs("#8D5A3B", 3), fs("#8D5A3B", 3)),
            '<path d="M-44,74 Q-50,60 -30,56 L30,56 Q50,60 44,74 L56,206 L-56,206 Z" %s/>' % fs(RAINBOW[4], 4),
            '<path d="M-30,80 L30,80 L40,196 L-40,196 Z" %s/>' % fs(APRON, 4, "#C9B8A8"),
            '<rect x="-16" y="120" width="32" height="26" rx="6" %s/>' % fs("#FFE3EC", 3, "#C99AAA"),
            '<path d="M-8,126 L8,126" stroke="#C99AAA" stroke-width="3"/>',
            '<rect x="-12" y="40" width="24" height="20" rx="6" fill="%s"/>' % SKIN]
    return "\n".join(body[:4] + body[4:] + b) if not cheer else "\n".join(body + b)


@draw("r3_cook_idle")
def _():
    return svg((-78, -124, 156, 396), cook_body(False) + "\n" + cook_head(False))


@draw("r3_cook_happy")
def _():
    return svg((-78, -124, 156, 396), cook_body(True) + "\n" + cook_head(True))


@draw("r3_cook_think")
def _():
    b = cook_body(False) + "\n" + cook_head(False)
    b += '\n<circle cx="52" cy="-70" r="6" %s/><circle cx="66" cy="-92" r="9" %s/>' % (fs("#FFFFFF", 2, "#9CCBE0"), fs("#FFFFFF", 2, "#9CCBE0"))
    return svg((-78, -124, 156, 396), b)


# --- buttons and marks ------------------------------------------------------------------

def round_btn(r, fill):
    return ('<circle cx="0" cy="4" r="%g" fill="%s"/>' % (r, deeper(fill, 0.5)) +
            '<circle cx="0" cy="0" r="%g" %s/>' % (r, fs(fill, 4)) + shine(-r * 0.35, -r * 0.45, r * 0.35, r * 0.16))


@draw("r3_btn_green")
def _():
    return svg((-44, -44, 88, 92), round_btn(40, "#43A047"))


@draw("r3_btn_orange")
def _():
    return svg((-44, -44, 88, 92), round_btn(40, "#FB8C00"))


@draw("r3_btn_blue")
def _():
    return svg((-44, -44, 88, 92), round_btn(40, "#1E88E5"))


@draw("r3_icon_next")
def _():
    return svg((-26, -24, 52, 48), '<path d="M-16,0 L14,0 M2,-14 L16,0 L2,14" fill="none" stroke="#FFFFFF" '
               'stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/>')


@draw("r3_icon_check")
def _():
    return svg((-26, -24, 52, 48), '<path d="M-16,2 L-4,14 L18,-12" fill="none" stroke="#FFFFFF" '
               'stroke-width="9" stroke-linejoin="round" stroke-linecap="round"/>')


@draw("r3_icon_clear")
def _():
    # an eraser rubbing out a line: clear, not close
    b = ['<g transform="rotate(-35)">',
         '<rect x="-18" y="-11" width="36" height="22" rx="5" fill="#FFFFFF"/>',
         '<rect x="-18" y="-11" width="15" height="22" rx="5" fill="#F48FB1"/>',
         '<path d="M-4,-11 L-4,11" stroke="#1E88E5" stroke-width="2.5"/>', '</g>',
         '<path d="M-20,19 Q-8,13 4,19 Q12,23 20,17" fill="none" stroke="#FFFFFF" stroke-width="3.5" stroke-linecap="round" opacity="0.8"/>']
    return svg((-24, -24, 48, 48), "\n".join(b))


@draw("r3_icon_skip")
def _():
    return svg((-26, -20, 52, 40), '<path d="M-18,-14 L0,0 L-18,14 Z M0,-14 L18,0 L0,14 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>')


@draw("r3_play_btn")
def _():
    b = ['<rect x="-92" y="-36" width="184" height="80" rx="40" fill="%s"/>' % deeper("#43A047", 0.5),
         '<rect x="-92" y="-40" width="184" height="80" rx="40" %s/>' % fs("#43A047", 5),
         '<path d="M-62,-18 L-30,0 L-62,18 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>',
         text(22, 14, 40, "Play"), shine(-40, -26, 34, 7, 0)]
    return svg((-96, -44, 192, 92), "\n".join(b))


@draw("r3_title_sign")
def _():
    b = [rainbow_arc(0, 40, 190, 14),
         '<rect x="-200" y="20" width="400" height="86" rx="30" %s/>' % fs("#FFFFFF", 5, "#D59FB0"),
         text(0, 78, 50, "Rainbow Cake", "#EC407A", "#FFFFFF", sw=2),
         cloud(-196, 86, 0.55), cloud(196, 86, 0.55)]
    return svg((-236, -154, 472, 286), "\n".join(b))


@draw("r3_hint_arrow")
def _():
    b = ['<path d="M-16,-64 L16,-64 L16,-26 L32,-26 L0,6 L-32,-26 L-16,-26 Z" %s/>' % fs("#FFEB3B", 5, "#E65100"),
         shine(-6, -48, 5, 12, 0, 0.8)]
    return svg((-36, -68, 72, 78), "\n".join(b))


@draw("r3_hit_zone")
def _():
    return svg((-30, -30, 60, 60), '<rect x="-30" y="-30" width="60" height="60" fill="#FFFFFF" opacity="0"/>')


@draw("r3_hot_spot")
def _():
    return svg((-5, -5, 10, 10), '<rect x="-5" y="-5" width="10" height="10" fill="#FFFFFF" opacity="0"/>')


@draw("r3_glow")
def _():
    return svg((-70, -70, 140, 140), '<defs><radialGradient id="g"><stop offset="0.35" stop-color="#FFF59D" stop-opacity="0.95"/>'
               '<stop offset="1" stop-color="#FFF59D" stop-opacity="0"/></radialGradient></defs>'
               '<circle cx="0" cy="0" r="70" fill="url(#g)"/>')


@draw("r3_glow_white")
def _():
    # a soft white light, tinted by the timeline into any colour
    return svg((-70, -70, 140, 140), '<defs><radialGradient id="g"><stop offset="0.3" stop-color="#FFFFFF" stop-opacity="1"/>'
               '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
               '<circle cx="0" cy="0" r="70" fill="url(#g)"/>')


@draw("r3_star")
def _():
    return svg((-24, -24, 48, 48), '<path d="%s" %s/>' % (star_path(0, 0, 22, 10), fs("#FFD54F", 3, "#F57F17")) + shine(-4, -8, 3, 6, 20, 0.8))


@draw("r3_sparkle")
def _():
    return svg((-14, -14, 28, 28), '<path d="M0,-13 Q2,-2 13,0 Q2,2 0,13 Q-2,2 -13,0 Q-2,-2 0,-13 Z" fill="#FFFFFF" stroke="#FFD54F" stroke-width="2"/>')


@draw("r3_wrong")
def _():
    b = ['<circle cx="0" cy="0" r="44" %s/>' % fs("#FFCDD2", 5, "#E57373"),
         '<path d="M-18,-18 L18,18 M18,-18 L-18,18" stroke="#E53935" stroke-width="11" stroke-linecap="round"/>']
    return svg((-48, -48, 96, 96), "\n".join(b))


@draw("r3_lock")
def _():
    b = ['<path d="M-14,-4 L-14,-18 A14,14 0 0 1 14,-18 L14,-4" fill="none" stroke="#78909C" stroke-width="7"/>',
         '<rect x="-22" y="-6" width="44" height="34" rx="8" %s/>' % fs("#B0BEC5", 4),
         '<circle cx="0" cy="8" r="5" fill="#546E7A"/><rect x="-2" y="10" width="4" height="10" fill="#546E7A"/>']
    return svg((-26, -38, 52, 70), "\n".join(b))


@draw("r3_badge_done")
def _():
    b = ['<circle cx="0" cy="0" r="26" %s/>' % fs("#66BB6A", 4),
         '<path d="M-12,1 L-3,10 L13,-8" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>']
    return svg((-30, -30, 60, 60), "\n".join(b))


@draw("r3_hub_card")
def _():
    b = ['<rect x="-100" y="-110" width="200" height="230" rx="34" fill="%s"/>' % deeper("#FFFFFF", 0.7),
         '<rect x="-100" y="-116" width="200" height="230" rx="34" %s/>' % fs("#FFFFFF", 5, "#D8B89A"),
         shine(-50, -96, 30, 8, 0, 0.8)]
    return svg((-104, -120, 208, 244), "\n".join(b))


def number_tag(n, c):
    return ('<circle cx="0" cy="0" r="24" %s/>' % fs(c, 4)) + text(0, 11, 32, str(n))


for _n, _c in ((1, RAINBOW[0]), (2, RAINBOW[3]), (3, RAINBOW[6])):
    D["r3_hub_num%d" % _n] = (lambda n, c: lambda: svg((-28, -28, 56, 56), number_tag(n, c)))(_n, _c)


@draw("r3_word_tap")
def _():
    return svg((-60, -24, 120, 48), '<rect x="-56" y="-20" width="112" height="40" rx="20" %s/>' % fs("#EC407A", 4) + text(0, 11, 26, "Tap me!"))


@draw("r3_cover_door")
def _():
    # the left half of the cover; the right half is the same drawing mirrored
    b = ['<rect x="0" y="0" width="404" height="600" fill="#FFF4E0" stroke="#C98B55" stroke-width="6"/>']
    for i, c in enumerate(RAINBOW):
        b.append('<rect x="0" y="%g" width="404" height="30" fill="%s"/>' % (90 + i * 60, c))
        b.append('<rect x="0" y="%g" width="404" height="30" fill="#FFFFFF" opacity="0.35"/>' % (120 + i * 60))
    b.append('<rect x="370" y="0" width="34" height="600" fill="%s" stroke="%s" stroke-width="4"/>' % (WOOD, deeper(WOOD)))
    b.append('<circle cx="385" cy="300" r="12" %s/>' % fs(BUTTER, 3))
    return svg((-2, -2, 408, 604), "\n".join(b), pixel_scale=True)


@draw("r3_cover_badge")
def _():
    b = ['<circle cx="0" cy="0" r="66" %s/>' % fs("#FFFFFF", 6, "#D59FB0"), rainbow_arc(0, 16, 48, 6),
         cloud(-30, 20, 0.3), cloud(30, 20, 0.3)]
    return svg((-72, -72, 144, 144), "\n".join(b))


def bubble_shape(w, h, tail=True):
    b = ['<ellipse cx="0" cy="0" rx="%g" ry="%g" %s/>' % (w / 2, h / 2, fs("#FFFFFF", 4, "#9CCBE0"))]
    if tail:
        b.append('<circle cx="%g" cy="%g" r="12" %s/>' % (-w * 0.36, h * 0.56, fs("#FFFFFF", 3, "#9CCBE0")))
        b.append('<circle cx="%g" cy="%g" r="7" %s/>' % (-w * 0.48, h * 0.78, fs("#FFFFFF", 3, "#9CCBE0")))
    return "\n".join(b)


@draw("r3_bubble")
def _():
    return svg((-104, -74, 208, 166), bubble_shape(200, 140))


@draw("r3_bubble_r")
def _():
    return svg((-104, -74, 208, 166), '<g transform="scale(-1 1)">%s</g>' % bubble_shape(200, 140))


@draw("r3_panel")
def _():
    b = ['<rect x="-230" y="-150" width="460" height="300" rx="40" fill="%s"/>' % deeper("#FFFFFF", 0.6),
         '<rect x="-230" y="-158" width="460" height="300" rx="40" %s/>' % fs("#FFFFFF", 6, "#D59FB0"),
         # the rainbow inside the panel's border, the words under its feet
         rainbow_arc(0, -34, 100, 11), text(0, 30, 52, "Well done!", "#EC407A", "#FFFFFF", sw=3)]
    for x in (-170, 170):
        b.append('<path d="%s" %s/>' % (star_path(x, -84, 26, 12), fs("#FFD54F", 3, "#F57F17")))
    return svg((-236, -164, 472, 320), "\n".join(b))


