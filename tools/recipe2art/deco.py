"""Recipe 2's decorating screen and the finished cake: the party room, the cake on its
stand with six places for decorations, the panel of six categories with its scrolling
strip, the category buttons, and the finished-cake screen's buttons and banner."""
import math
import re
from r2lib import *
from items import berry
from shared import kitart

F = "recipe2.deco.json"
TOOLS = {}
HOME = [-63, 37, 35, 45, 140, 41]
SLOT = 210   # panel y of the strip's first visible slot
GAP = 80
CATS = ["Berries", "Roses", "Cream", "Sprinkles", "Toppers", "Ribbons"]
PANEL_X, CAT_BTN_X = 65, 740


def cat_btn_y(k):
    return 110 + 70 * (k - 1)


def rose(x, y, r, c=ROSE, edge=None):
    e = edge or deeper(c)
    return (f'<g transform="translate({x} {y})"><circle r="{r}" fill="{c}" stroke="{e}" stroke-width="2.5"/>'
            f'<path d="M {-r*0.55:.1f} {r*0.1:.1f} Q 0 {-r*0.9:.1f} {r*0.55:.1f} {r*0.1:.1f} Q 0 {r*0.6:.1f} {-r*0.55:.1f} {r*0.1:.1f} Z" fill="none" stroke="{e}" stroke-width="2"/>'
            f'<path d="M {-r*0.25:.1f} {-r*0.05:.1f} Q 0 {-r*0.45:.1f} {r*0.25:.1f} {-r*0.05:.1f}" fill="none" stroke="{e}" stroke-width="2"/></g>')


def leaf(x, y, rot, s=1.0):
    return (f'<path transform="translate({x} {y}) rotate({rot}) scale({s})" d="M 0 0 Q 10 -10 22 0 Q 10 10 0 0 Z" '
            f'fill="{LEAF}" stroke="{deeper(LEAF)}" stroke-width="2"/>')


def decorations():
    """36 drawings: decoration f of category k, each as it sits on the cake (origin = place)."""
    d = {}
    # 1 berries on top, around the centre
    ring = lambda n, rx, ry, r=10: "".join(berry(round(rx * math.cos(a)), round(ry * math.sin(a)) - 4, r) for a in [i / n * 2 * math.pi for i in range(n)])
    d[1] = [
        ring(8, 90, 16),
        berry(-14, -6, 13) + berry(14, -6, 13) + berry(0, -22, 13) + leaf(-30, -10, 200) + leaf(26, -14, -20),
        ring(6, 60, 12, 12) + berry(0, -10, 14),
        "".join(berry(x, -4, 9) for x in range(-100, 101, 25)),
        ring(10, 110, 18, 9) + "".join(f'<circle cx="{x}" cy="-8" r="8" fill="#5B6FD6" stroke="#3A4AA0" stroke-width="2"/>' for x in (-30, 0, 30)),
        "".join(berry(x, y, 10) for x, y in ((-40, -6), (-20, -20), (0, -30), (20, -20), (40, -6), (0, -8))) + leaf(-6, -44, -60) + leaf(6, -44, -120),
    ]
    # 2 roses, two clusters at the front of the top
    d[2] = [
        rose(0, -14, 22),
        rose(-60, -6, 15) + rose(0, -12, 18) + rose(60, -6, 15),
        rose(-40, -10, 16, "#FFFFFF", "#D9A0B4") + rose(40, -10, 16, "#FFFFFF", "#D9A0B4") + leaf(-70, -8, 180) + leaf(60, -8, 0),
        "".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="5" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="2" transform="rotate({x} {x} {y})"/>' for x, y in ((-80, -6), (-50, -18), (-20, -4), (10, -20), (40, -6), (70, -16), (-60, 6), (20, 6))),
        rose(-90, -2, 14, RASP) + rose(90, -2, 14, RASP) + rose(0, -16, 20, "#F9C6D8") + leaf(-20, -18, 200) + leaf(18, -20, -20),
        "".join(rose(round(100 * math.cos(a)), round(18 * math.sin(a)) - 4, 11, "#F9C6D8" if i % 2 else ROSE) for i, a in enumerate([i / 9 * 2 * math.pi for i in range(9)])),
    ]
    # 3 cream piped round the top edge
    swirl = lambda c: "".join(f'<g transform="translate({round(140*math.cos(a))} {round(28*math.sin(a))})"><path d="M -12 4 Q -14 -10 0 -16 Q 14 -10 12 4 Z" {paint(c,2.5)}/><path d="M -6 -2 Q 0 -10 6 -2" fill="none" stroke="{deeper(c)}" stroke-width="2"/></g>' for a in [i / 14 * 2 * math.pi for i in range(14)] if math.sin(a) > -0.2)
    dots = lambda c, r: "".join(f'<circle cx="{round(140*math.cos(a))}" cy="{round(28*math.sin(a))}" r="{r}" {paint(c,2.5)}/>' for a in [i / 18 * 2 * math.pi for i in range(18)] if math.sin(a) > -0.2)
    d[3] = [swirl("#FFFFFF"), swirl(ROSE), dots("#FFFFFF", 8), dots("#FCD3E2", 10),
            "".join(f'<path transform="translate({round(140*math.cos(a))} {round(28*math.sin(a))})" d="M 0 -14 L 4 -4 L 13 -4 L 6 3 L 9 12 L 0 7 L -9 12 L -6 3 L -13 -4 L -4 -4 Z" {paint("#FFF4E0",2)}/>' for a in [i / 16 * 2 * math.pi for i in range(16)] if math.sin(a) > -0.2),
            f'<path d="M -150 -4 Q -150 26 0 30 Q 150 26 150 -4 L 150 14 Q 140 30 130 16 Q 118 40 104 22 Q 86 44 70 26 Q 50 48 30 30 Q 10 50 -10 30 Q -30 48 -50 28 Q -70 44 -88 24 Q -104 40 -118 20 Q -132 32 -150 14 Z" fill="#FFFFFF" stroke="#E0B8C8" stroke-width="3"/>']
    # 4 sprinkles over the top
    pts = [(-100, -4), (-70, -14), (-40, 6), (-10, -18), (20, 2), (50, -14), (80, 4), (105, -8), (-60, 12), (0, 12), (60, 14), (-20, -6), (30, -24), (-90, 10), (90, -18)]
    cols = ["#FF8FB8", "#FFD34E", "#7CC576", "#7FC8F8", "#C59CF0", "#FFFFFF"]
    d[4] = [
        "".join(f'<rect x="{x-7}" y="{y-2}" width="14" height="4" rx="2" fill="{cols[i % 6]}" transform="rotate({(i*37)%180} {x} {y})"/>' for i, (x, y) in enumerate(pts)),
        "".join(f'<path transform="translate({x} {y}) scale(0.45)" d="M 0 14 Q -18 2 -16 -8 Q -13 -16 -4 -13 Q 0 -11 0 -7 Q 0 -11 4 -13 Q 13 -16 16 -8 Q 18 2 0 14 Z" fill="{RASP}" stroke="#8A1040" stroke-width="3"/>' for x, y in pts),
        "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{cols[i % 6]}" stroke="{deeper(cols[i % 6])}" stroke-width="1"/>' for i, (x, y) in enumerate(pts)),
        "".join(f'<path transform="translate({x} {y}) scale(0.4)" d="M 0 -21 L 6 -7 L 21 -6 L 9 4 L 13 19 L 0 11 L -13 19 L -9 4 L -21 -6 L -6 -7 Z" fill="{BUTTER}" stroke="#D9A23A" stroke-width="3"/>' for x, y in pts),
        "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFFFFF" stroke="#D8C8D0" stroke-width="1.5"/><circle cx="{x-1.5}" cy="{y-1.5}" r="1.5" fill="#FFFFFF"/>' for x, y in pts),
        "".join(f'<rect x="{x-6}" y="{y-2}" width="12" height="4" rx="2" fill="{c}" transform="rotate({(i*53)%180} {x} {y})"/>' for i, ((x, y), c) in enumerate(zip(pts, ["#C2185B", "#F7A8C4"] * 8))),
    ]
    # 5 toppers standing on the top
    d[5] = [
        f'<rect x="-7" y="-70" width="14" height="62" rx="4" {paint("#FCD3E2",2.5)}/>' + "".join(f'<path d="M -7 {y} L 7 {y-8}" stroke="{RASP}" stroke-width="3"/>' for y in (-56, -40, -24))
        + '<path d="M 0 -96 Q 10 -82 0 -72 Q -10 -82 0 -96 Z" fill="#FFB23E" stroke="#E07A1F" stroke-width="2"/><path d="M 0 -88 Q 4 -80 0 -76 Q -4 -80 0 -88 Z" fill="#FFF1A8"/>',
        f'<path d="M -2 -10 L -2 -100" stroke="{WOOD}" stroke-width="4"/><path d="M 0 -100 L 60 -86 L 0 -70 Z" {paint(ROSE,3,RASP)}/>' + text(22, -81, "Yum!", 12, RASP),
        f'<path d="M 0 -10 L 0 -60" stroke="{WOOD}" stroke-width="4"/><path transform="translate(0 -78) scale(1.6)" d="M 0 14 Q -18 2 -16 -8 Q -13 -16 -4 -13 Q 0 -11 0 -7 Q 0 -11 4 -13 Q 13 -16 16 -8 Q 18 2 0 14 Z" {paint(RASP,2)}/>',
        f'<ellipse cx="0" cy="-22" rx="26" ry="10" {paint("#F9C6D8",3)}/><rect x="-24" y="-32" width="48" height="8" rx="4" fill="{CREAM}" stroke="#D9C3A0" stroke-width="2"/><ellipse cx="0" cy="-38" rx="26" ry="10" {paint("#F9C6D8",3)}/>',
        f'<path d="M 0 -50 Q -36 -90 -40 -56 Q -38 -36 0 -46 Q 38 -36 40 -56 Q 36 -90 0 -50 Z" {paint("#C59CF0",3)}/><path d="M 0 -46 Q -26 -30 -20 -16 Q -4 -20 0 -40 Q 4 -20 20 -16 Q 26 -30 0 -46 Z" {paint(ROSE,3)}/><rect x="-3" y="-62" width="6" height="34" rx="3" fill="{BROWN}"/>',
        f'<path d="M -36 -14 L -40 -60 L -20 -40 L 0 -70 L 20 -40 L 40 -60 L 36 -14 Z" {paint(BUTTER,3,"#D9A23A")}/>' + "".join(f'<circle cx="{x}" cy="-26" r="5" fill="{c}"/>' for x, c in ((-20, RASP), (0, LEAF), (20, RASP))),
    ]
    # 6 ribbons round the side of the cake
    band = lambda c, extra="": f'<path d="M -150 -14 Q 0 4 150 -14 L 150 14 Q 0 32 -150 14 Z" {paint(c,3)}/>' + extra
    bow = f'<path d="M 0 8 Q -30 -14 -34 8 Q -30 28 0 8 Q 30 -14 34 8 Q 30 28 0 8 Z" {paint(RASP,3)}/><circle cx="0" cy="8" r="7" {paint(RASP,2.5)}/>'
    d[6] = [
        band(ROSE, bow),
        band("#FFFFFF", "".join(f'<circle cx="{x}" cy="{round(6 + 10*(1-(x/150)**2))}" r="5" fill="{RASP}"/>' for x in range(-130, 131, 26))),
        band("#E8F5D8", "".join(leaf(x, 4 + round(12 * (1 - (x / 150) ** 2)), -20 if i % 2 else 160, 0.8) for i, x in enumerate(range(-130, 131, 24)))),
        "".join(f'<circle cx="{x}" cy="{round(12*(1-(x/150)**2))}" r="7" fill="#FFFFFF" stroke="#D8C8D0" stroke-width="2"/>' for x in range(-144, 145, 16)),
        band("#FFF8EE", "".join(f'<path d="M {x-10} {round(20 + 12*(1-(x/150)**2))} Q {x} {round(34 + 12*(1-(x/150)**2))} {x+10} {round(20 + 12*(1-(x/150)**2))}" fill="#FFF8EE" stroke="#E0C8B0" stroke-width="2"/>' for x in range(-130, 131, 20))),
        band(RASP, "".join(berry(x, round(6 + 10 * (1 - (x / 150) ** 2)), 7) for x in range(-120, 121, 40))),
    ]
    return d


# each category's drawings fit in this box around the place's origin
DECO_BOX = {1: (-124, -58, 248, 80), 2: (-118, -46, 236, 66), 3: (-158, -34, 316, 84), 4: (-112, -34, 224, 56),
            5: (-66, -104, 132, 104), 6: (-156, -22, 312, 62)}

# where each category's place sits on the cake (in the cake's coordinates)
PLACES = {1: (0, -150), 2: (0, -142), 3: (0, -150), 4: (0, -152), 5: (0, -150), 6: (0, -64)}


def room(A):
    A.svg("r2_party_bg", (0, 0, 800, 600),
          f'<rect width="800" height="600" fill="#FCE4EE"/>'
          + "".join(f'<path d="M {x} 0 Q {x+40} 60 {x+80} 0" fill="{c}" stroke="{deeper(c)}" stroke-width="3"/>' for x, c in zip(range(-20, 820, 80), [ROSE, BUTTER, LEAF, SKY] * 3)) +
          "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" fill-opacity="0.5"/>' for x, y, r in ((120, 180, 40), (680, 220, 56), (560, 120, 26), (240, 300, 22))) +
          f'<rect x="0" y="470" width="800" height="130" fill="#F6D9C4"/>'
          f'<path d="M 0 470 L 800 470" stroke="{WOOD}" stroke-width="10"/>'
          + "".join(f'<path d="M {x} 480 Q {x+50} 520 {x+100} 480" fill="none" stroke="#F2C6A0" stroke-width="6"/>' for x in range(0, 800, 100)),
          pixel_scale=1)
    A.svg("r2_cake_stand", (-200, -20, 400, 110),
          f'<ellipse cx="0" cy="0" rx="190" ry="26" {paint("#FFFFFF",4,"#D8C8D0")}/>'
          f'<path d="M -30 20 L -20 70 L 20 70 L 30 20 Z" {paint("#FFFFFF",4,"#D8C8D0")}/>'
          f'<ellipse cx="0" cy="74" rx="70" ry="12" {paint("#FFFFFF",4,"#D8C8D0")}/>' + shine(-120, -6, 30, 5, 0, 0.8), pixel_scale=1)
    A.svg("r2_cake_body", (-156, -186, 312, 200),
          f'<path d="M -150 -150 L -150 -10 Q 0 20 150 -10 L 150 -150 Z" {paint(ROSE,4)}/>'
          f'<path d="M -150 -96 Q 0 -70 150 -96 L 150 -82 Q 0 -56 -150 -82 Z" fill="{RASP}" stroke="#8A1040" stroke-width="3"/>'
          f'<path d="M -150 -104 Q 0 -78 150 -104 L 150 -96 Q 0 -70 -150 -96 Z" fill="{SPONGE}"/>'
          f'<ellipse cx="0" cy="-150" rx="150" ry="30" {paint("#FCD3E2",4,deeper(ROSE))}/>'
          + shine(-120, -60, 8, 36, 0, 0.4), pixel_scale=1)



def ring_samples():
    """Rings with nothing in their middle are shown by an arc of three of their pieces."""
    arc = ((-28, 2), (0, 8), (28, 2))
    swirl = lambda c: "".join(f'<g transform="translate({x} {y + 8}) scale(1.5)"><path d="M -12 4 Q -14 -10 0 -16 Q 14 -10 12 4 Z" {paint(c, 2.5)}/>'
                              f'<path d="M -6 -2 Q 0 -10 6 -2" fill="none" stroke="{deeper(c)}" stroke-width="2"/></g>' for x, y in arc)
    dots = lambda c, r, pts: "".join(f'<circle cx="{x}" cy="{y}" r="{r}" {paint(c, 2.5)}/>' for x, y in pts)
    star = ('<path transform="translate({x} {y}) scale(1.5)" d="M 0 -14 L 4 -4 L 13 -4 L 6 3 L 9 12 L 0 7 L -9 12 L -6 3 L -13 -4 L -4 -4 Z" '
            f'{paint("#FFF4E0", 2)}/>')
    return {(1, 1): berry(-28, 4, 14) + berry(0, 10, 14) + berry(28, 4, 14),
            (2, 6): rose(-28, 2, 15, ROSE) + rose(28, 2, 15, ROSE) + rose(0, 8, 16, "#F9C6D8"),
            (3, 1): swirl("#FFFFFF"), (3, 2): swirl(ROSE),
            (3, 3): dots("#FFFFFF", 10, ((-30, 2), (-10, 8), (10, 8), (30, 2))), (3, 4): dots("#FCD3E2", 13, arc),
            (3, 5): "".join(star.format(x=x, y=y) for x, y in arc)}


def preview(A, k, f, body):
    """Decoration f of category k big and bright on a white tile: drawn for the whole cake,
    it is scaled to the tile's height and its middle shown, so a ring of little berries
    reads as a few big berries, not as a row of dots."""
    x, y, w, h = DECO_BOX[k]
    s = round(min(60 / h, 1.8), 3)
    cx, cy = x + w / 2, y + h / 2
    sample = ring_samples().get((k, f))
    if sample:
        body, s, cx, cy = sample, 1, 0, 4
    if (k, f) == (3, 6):  # the frill round the edge: its front, big
        s, cx, cy = 1.2, 0, 22
    if k == 4:  # fine sprinkles: their middle, bigger still
        s = 1.6
    tile = "#FBD3E2" if k == 3 else "#FFFFFF"  # white cream shows on a pink cake top
    return A.svg(f"r2_preview{k}_{f}", (-48, -36, 96, 72),
                 f'<rect x="-46" y="-34" width="92" height="68" rx="14" fill="{tile}" stroke="{RASP}" stroke-width="3"/>'
                 f'<g clip-path="url(#tile)"><g transform="scale({s}) translate({-cx:g} {-cy:g})">{body}</g></g>',
                 defs='<clipPath id="tile"><rect x="-43" y="-31" width="86" height="62" rx="11"/></clipPath>')


def build(A):
    room(A)
    decs = decorations()
    for k in range(1, 7):
        for f in range(1, 7):
            n = f"r2_deco{k}_{f}"
            A.svg(n, DECO_BOX[k], decs[k][f - 1])
            TOOLS[59 + 6 * (k - 1) + f] = (n, {"scaleX": 0.6, "scaleY": 0.6})
            # the decoration lands with a little bounce when played from frame 2
            A.sym(F, f"r2DecoAnim{k}_{f}", 12, [layer("d", pl(n, keys=[key(1, scaleX=1, scaleY=1), key(2, scaleX=1.35, scaleY=1.35, y=-20, ease="bounceOut"), key(12, scaleX=1, scaleY=1, y=0)]))],
                  actions={1: [STOP], 12: [STOP]})
        A.sym(F, f"r2Place{k}", 6, [layer("d", *[pl(f"r2DecoAnim{k}_{f}", name="anim", frames=(f, f)) for f in range(1, 7)])], actions={1: [STOP]})
    cake_places = [pl(f"r2Place{k}", name=f"decoClip{k}", x=PLACES[k][0], y=PLACES[k][1], mouse=False) for k in (1, 2, 3, 4, 5)]
    A.sym(F, "r2CakeBody", 1, [layer("body", pl("r2_cake_body")),
                               layer("ribbon", pl("r2Place6", name="decoClip6", x=PLACES[6][0], y=PLACES[6][1], mouse=False))])
    A.sym(F, "r2MainCake", 1, [layer("stand", pl("r2_cake_stand")),
                               layer("cake", pl("r2CakeBody", name="cake", mouse=False)),
                               layer("cream", cake_places[2]), layer("berries and roses", cake_places[0], cake_places[1]),
                               layer("sprinkles", cake_places[3]), layer("toppers", cake_places[4]),
                               layer("drop area", hit_rect(A, -170, -290, 340, 300, name="hitMc"))])
    A.sym(F, "r2FinalCook", 40, [layer("pose", pl("r2CookCheer"))])
    A.sym(F, "r2Picture", 1, [layer("room", pl("r2_party_bg")),
                              layer("cook", pl("r2FinalCook", name="modelMc", x=252, y=590, scaleX=0.92, scaleY=0.92, mouse=False)),
                              layer("cake", pl("r2MainCake", name="mainCake", x=470, y=440))])
    # the panel: a window onto the strip of the category shown, arrows and the clear button
    # the panel's top stays below the sound toggles; its foot makes room for a taller clear button
    A.svg("r2_panel", (-70, 66, 140, 478),
          f'<rect x="-64" y="72" width="128" height="466" rx="24" {paint(CREAM,5,RASP)}/>'
          f'<rect x="-52" y="{SLOT-44}" width="104" height="{3*GAP+8}" rx="14" fill="#FCE4EE" stroke="{ROSE}" stroke-width="3"/>', pixel_scale=1)
    for k in range(1, 7):
        A.svg(f"r2_panel_title{k}", (-60, -16, 120, 32), text(0, 9, CATS[k - 1], 20, RASP))
    A.svg("r2_arrow_btn", (-40, -30, 80, 60),
          f'<rect x="-38" y="-28" width="76" height="56" rx="18" {paint(RASP,3.5)}/><path d="M -16 -7 L 0 11 L 16 -7" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    A.svg("r2_clear_btn", (-54, -30, 108, 60),
          f'<rect x="-52" y="-28" width="104" height="56" rx="22" {paint(LEAF,3.5)}/>' + text(0, 8, "Clear", 24, WHITE))
    # the clear button takes a press over a full 64 units of height, more than it shows; the
    # arrow, between the strip's window and the clear button, as much as it shows
    A.sym(F, "r2ArrowBtn", 1, [layer("press area", hit_rect(A, -42, -28, 84, 56)), layer("b", pl("r2_arrow_btn"))])
    A.sym(F, "r2ClearBtn", 1, [layer("press area", hit_rect(A, -55, -32, 110, 64)), layer("b", pl("r2_clear_btn"))])
    panel_ps = []
    for k in range(1, 7):
        icons = [pl(f"r2DecoIcon{k}_{f}", name=f"decoMc{f}", x=0, y=SLOT - HOME[k - 1] + GAP * (f - 1) + (HOME[k - 1] - (HOME[k - 1])) ) for f in range(1, 7)]
        for f in range(1, 7):
            A.sym(F, f"r2DecoIcon{k}_{f}", 1, [layer("d", pl(preview(A, k, f, decs[k][f - 1])))])
        A.sym(F, f"r2Strip{k}", 1, [layer("icons", *icons)])
        panel_ps.append(pl(f"r2Strip{k}", name="decoslideMc", frames=(k, k), y=HOME[k - 1]))
    acts = {k: [call("buttontrue"), {"do": "set", "prop": "visible", "value": False, "target": "arrowClip2"}] for k in range(1, 7)}
    acts[1] = [STOP] + acts[1]
    A.svg("r2_cat_mark", (-52, -52, 104, 104),
          f'<circle r="45" fill="{BUTTER}" fill-opacity="0.55" stroke="{RASP}" stroke-width="5"/>'
          f'<circle r="45" fill="none" stroke="#FFFFFF" stroke-width="2" stroke-dasharray="6 8"/>', pixel_scale=1)
    A.sym(F, "r2CatMarkPulse", 40, [layer("ring", pl("r2_cat_mark", keys=[key(1, scaleX=1, scaleY=1, ease="quadInOut"), key(20, scaleX=1.08, scaleY=1.08, ease="quadInOut"),
                                                                          key(40, scaleX=1, scaleY=1)]))])
    # the first category's ring waits for the panel's first flight in (2 s), the others for its flight on a change (1 s)
    for name, wait in (("r2CatMarkFirst", 64), ("r2CatMark", 32)):
        A.sym(F, name, wait + 10, [layer("ring", pl("r2CatMarkPulse", keys=[key(1, alpha=0), key(wait, alpha=0, ease="quadOut"), key(wait + 10, alpha=1)]))],
              actions={wait + 10: [STOP]})
    # frame k rings category k's button; the code shows the open category's frame
    A.sym(F, "r2OpenCategory", 6, [layer("ring", *[pl("r2CatMarkFirst" if k == 1 else "r2CatMark", frames=(k, k), x=CAT_BTN_X, y=cat_btn_y(k)) for k in range(1, 7)])],
          actions={k: [STOP] for k in range(1, 7)})
    A.sym(F, "r2Panel", 6, [
        layer("panel", pl("r2_panel", frames=(1, 6))),
        layer("title", *[pl(f"r2_panel_title{k}", frames=(k, k), y=110) for k in range(1, 7)]),
        layer("window", hit_rect(A, -52, SLOT - 44, 104, 3 * GAP + 8, name="stripWindow", frames=(1, 6))),
        layer("strip", *panel_ps, mask="stripWindow"),
        layer("arrows", pl("r2ArrowBtn", name="arrowClip1", frames=(1, 6), y=SLOT + 3 * GAP - 8),
              pl("r2ArrowBtn", name="arrowClip2", frames=(1, 6), y=SLOT + 3 * GAP - 8, scaleY=-1)),
        layer("clear", pl("r2ClearBtn", name="clearBut", frames=(1, 6), y=504)),
    ], actions=acts)
    # category buttons, flown in by the screen's sequencer
    # each category's button shows one big, plain picture of what it holds
    icons = {
        1: berry(-10, 4, 15) + berry(12, 6, 13) + leaf(-4, -16, -70, 1.0) + leaf(2, -16, -110, 1.0),
        2: rose(0, 2, 20) + leaf(-30, 14, 200, 0.9) + leaf(14, 16, -20, 0.9),
        3: f'<path d="M -20 18 Q -24 -2 -8 -8 Q -16 -20 0 -26 Q 16 -20 8 -8 Q 24 -2 20 18 Z" {paint("#FFFFFF",3,"#D9A0B4")}/>'
           f'<path d="M -10 4 Q 0 -4 10 4 M -6 -10 Q 0 -16 6 -10" fill="none" stroke="#E8C0D0" stroke-width="2.5"/>',
        4: "".join(f'<rect x="{x-7}" y="{y-2}" width="14" height="5" rx="2.5" fill="{c}" transform="rotate({r} {x} {y})"/>'
                   for x, y, c, r in ((-14, -12, "#FF8FB8", 30), (8, -16, "#FFD34E", -40), (16, 2, "#7CC576", 60), (-4, 2, "#7FC8F8", -10),
                                      (-18, 12, "#C59CF0", 80), (6, 16, RASP, 20))),
        5: f'<rect x="-6" y="-10" width="12" height="34" rx="4" {paint("#FCD3E2",2.5)}/>'
           f'<path d="M -6 0 L 6 -6 M -6 12 L 6 6" stroke="{RASP}" stroke-width="3"/>'
           f'<path d="M 0 -32 Q 9 -20 0 -12 Q -9 -20 0 -32 Z" fill="#FFB23E" stroke="#E07A1F" stroke-width="2"/>',
        6: f'<path d="M 0 4 Q -26 -16 -28 4 Q -26 24 0 4 Q 26 -16 28 4 Q 26 24 0 4 Z" {paint(ROSE,3,RASP)}/>'
           f'<path d="M -4 8 L -12 26 M 4 8 L 12 26" stroke="{RASP}" stroke-width="5" stroke-linecap="round"/><circle cx="0" cy="4" r="6" {paint(RASP,2)}/>',
    }
    for k in range(1, 7):
        A.svg(f"r2_cat_btn{k}", (-38, -38, 76, 76), f'<circle r="34" {paint(WHITE,4,RASP)}/>' + icons[k])
        A.sym(F, f"r2CatBtn{k}", 1, [layer("b", pl(f"r2_cat_btn{k}"))])
    seq = {3: [call("decoFly1")], 6: [call("decoFly2")], 9: [call("decoFly3")], 12: [call("decoFly4")], 15: [call("decoFly6")], 18: [call("decoFly5"), STOP]}
    A.sym(F, "r2DecoSeq", 18, [layer("nothing")], actions=seq)
    A.svg("r2_finish_btn", (-94, -38, 188, 76),
          f'<rect x="-90" y="-32" width="180" height="64" rx="32" {paint(LEAF,4.5)}/>'
          f'<circle cx="-56" cy="0" r="22" {paint(WHITE,3,deeper(LEAF))}/>'
          f'<path d="M -67 0 L -59 9 L -44 -9" fill="none" stroke="#3E8E3A" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
          + text(20, 10, "Finish!", 28, WHITE) + shine(-20, -18, 24, 5, 0, 0.5))
    A.sym(F, "r2FinishBtn", 1, [layer("b", pl("r2_finish_btn"))])
    # the finished-cake screen's banner; its buttons and saved tick are the kit's (shared.controls)
    A.svg("r2_dd1", (-220, -50, 440, 100),
          f'<path d="M -200 -34 L 200 -34 L 186 0 L 200 34 L -200 34 L -186 0 Z" {paint(ROSE,5,RASP)}/>'
          + text(0, 11, "Ta-da! Your cake is ready!", 26, WHITE, stroke=RASP, sw=4))
    return [
        layer("deco room and cake", pl("r2Picture", name="bgMc", frames=(11, 12))),
        layer("deco panel", pl("r2Panel", name="panneldecoMc", frames=(11, 11), x=PANEL_X, y=0)),
        layer("deco open category", pl("r2OpenCategory", name="openCatMc", frames=(11, 11), mouse=False)),
        layer("deco buttons", *[pl(f"r2CatBtn{k}", name=f"clickObj{k}", frames=(11, 11), x=CAT_BTN_X, y=cat_btn_y(k)) for k in range(1, 7)],
              pl("r2FinishBtn", name="finishBut", frames=(11, 11), x=630, y=555),
              pl("r2DecoSeq", name="decoSeq", frames=(11, 11))),
        layer("final buttons", *[pl(sym, name=name, frames=(12, 12), x=kitart.FINISH[job][0], y=kitart.FINISH[job][1])
                                 for sym, name, job in (("kitAgainBtn", "replaybtn", "again"), ("kitSaveBtn", "saveBut", "save"),
                                                        ("kitPrintBtn", "printBut", "print"))],
              pl("kitSavedTick", name="savedMc", frames=(12, 12), x=kitart.FINISH["save"][0], y=kitart.FINISH["save"][1], mouse=False),
              pl("r2_dd1", name="dd1", frames=(12, 12), x=450, y=150, mouse=False),
              pl("r2SparkleE", name="starmcc", frames=(12, 12), x=430, y=260, mouse=False)),
    ]
