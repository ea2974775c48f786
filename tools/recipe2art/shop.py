"""Recipe 2's shop: a floral shop with a glass-fronted cabinet of sixteen compartments, the
shopkeeper with her praise bubble, the bag, the shopping list card and the next button."""
from r2lib import *
import items

F = "recipe2.shop.json"
COLS, ROWS, CX, CY, CW, CH = 4, 4, 236, 104, 138, 88
TOOLS = {}
ARROW = {}


def cell(n):
    """Top-left corner of compartment n (1-16)."""
    i = n - 1
    return CX + (i % COLS) * CW, CY + (i // COLS) * CH


# what stands in each compartment: right items 1-9 in 1-9, wrong items in 10-16 (two share)
WRONG_PLACES = {1: (10, 0), 2: (11, 0), 3: (12, -30), 8: (12, 30), 4: (13, 0), 5: (14, 0), 6: (15, -30), 9: (15, 30), 7: (16, 0)}


def art(A):
    A.svg("r2_shop_bg", (0, 0, 800, 600),
          f'<rect width="800" height="600" fill="#FDE9F0"/>'
          + ''.join(f'<path d="M {x} 0 L {x} 470" stroke="#F9D3E1" stroke-width="18"/>' for x in range(30, 800, 60)) +
          ''.join(f'<g transform="translate({x} {y})"><circle r="10" fill="{ROSE}"/><circle r="4" fill="{RASP}"/>'
                  f'<path d="M 8 6 Q 18 10 20 0" fill="none" stroke="{LEAF}" stroke-width="3" stroke-linecap="round"/></g>'
                  for x, y in ((60, 130), (160, 200), (80, 300), (190, 360))) +
          # the floor and the counter under the cabinet
          f'<rect x="0" y="470" width="800" height="130" fill="#F6D9C4"/>'
          + ''.join(f'<path d="M {x} 470 L {x-60} 600" stroke="#EBC4A8" stroke-width="3"/>' for x in range(0, 900, 90)) +
          f'<rect x="0" y="462" width="800" height="12" fill="{WOOD}" stroke="{deeper(WOOD)}" stroke-width="3"/>',
          pixel_scale=1)
    w, h = COLS * CW + 24, ROWS * CH + 24
    A.svg("r2_shop_cabinet", (0, 0, w + 10, h + 40),
          f'<path d="M 4 22 Q 4 4 22 4 L {w-18} 4 Q {w} 4 {w} 22 L {w} {h} L 4 {h} Z" {paint("#FFFFFF",5,"#D9708F")}/>'
          f'<rect x="0" y="{h-2}" width="{w+4}" height="22" rx="6" {paint(WOOD,4)}/>'
          + ''.join(f'<rect x="{12 + c*CW}" y="{12 + r*CH}" width="{CW-4}" height="{CH-4}" rx="8" fill="#FCEEF3" stroke="#E8B4C6" stroke-width="3"/>'
                    f'<rect x="{14 + c*CW}" y="{CH + r*CH - 4}" width="{CW-8}" height="8" rx="3" fill="#E8C3A4"/>'
                    for c in range(COLS) for r in range(ROWS)), pixel_scale=1)
    # a glass door hinged on its left edge; its handle on the right
    A.svg("r2_shop_door", (0, -2, CW - 2, CH - 2),
          f'<rect x="2" y="0" width="{CW-8}" height="{CH-8}" rx="8" fill="#D8F0FA" fill-opacity="0.12" stroke="#C2185B" stroke-width="4"/>'
          f'<path d="M 14 8 L 30 8 L 10 38 Z" fill="#FFFFFF" fill-opacity="0.6"/>'
          f'<path d="M 38 8 L 44 8 L 22 42 L 18 42 Z" fill="#FFFFFF" fill-opacity="0.4"/>'
          f'<rect x="{CW-24}" y="{CH/2-16}" width="8" height="26" rx="4" {paint(BUTTER,2.5)}/>')
    A.svg("r2_shop_empty", (-30, -6, 60, 12), '<ellipse cx="0" cy="0" rx="26" ry="4" fill="#EBC9D6" fill-opacity="0.8"/>')
    # the bag: back, front with a rose, and the drop area over its opening
    A.svg("r2_bag_back", (-92, -70, 184, 80),
          f'<path d="M -80 0 L -70 -40 L 70 -40 L 80 0 Z" {paint("#E9779F",4)}/>'
          f'<path d="M -40 -40 Q -40 -80 0 -80 Q 40 -80 40 -40" fill="none" stroke="{RASP}" stroke-width="8" stroke-linecap="round"/>', pixel_scale=1)
    A.svg("r2_bag_front", (-92, -44, 184, 140),
          f'<path d="M -84 -36 L 84 -36 L 74 86 Q 72 92 64 92 L -64 92 Q -72 92 -74 86 Z" {paint(ROSE,5,RASP)}/>'
          f'<path d="M -84 -36 L 84 -36 L 82 -18 L -82 -18 Z" fill="{RASP}" stroke="#8A1040" stroke-width="3"/>'
          f'<g transform="translate(0 34)"><circle r="22" fill="{WHITE}" stroke="{RASP}" stroke-width="3"/>'
          f'<circle cx="-7" cy="-5" r="9" fill="{ROSE}"/><circle cx="7" cy="-5" r="9" fill="{ROSE}"/><circle cx="0" cy="7" r="9" fill="{ROSE}"/><circle r="5" fill="{RASP}"/></g>'
          + shine(-64, 10, 5, 26, 4, 0.4), pixel_scale=1)
    # the praise bubble
    for i, word in enumerate(["Great choice!", "Yummy!", "Well done!", "Perfect!", "Lovely!"], 1):
        A.svg(f"r2_shop_say{i}", (-110, -56, 220, 112),
              f'<path d="M -100 -40 Q -100 -52 -86 -52 L 86 -52 Q 100 -52 100 -40 L 100 22 Q 100 34 86 34 L -30 34 L -56 54 L -50 34 L -86 34 Q -100 34 -100 22 Z" {paint(WHITE,4,RASP)}/>'
              + text(0, -2, word, 28, RASP))
    # the card
    rows = "".join(
        f'<text x="{-125 + (k % 3) * 125}" y="{-58 + (k // 3) * 110}" font-family="Quicksand" font-size="14" font-weight="bold" fill="{BROWN}" text-anchor="middle">{name}</text>'
        for k, (_, name) in enumerate(items.RIGHT))
    A.svg("r2_card", (-200, -220, 400, 440),
          f'<rect x="-190" y="-210" width="380" height="420" rx="26" {paint(CREAM,6,RASP)}/>'
          f'<rect x="-190" y="-210" width="380" height="64" rx="26" fill="{ROSE}" stroke="{RASP}" stroke-width="5"/>'
          + text(0, -166, "Shopping list", 30, WHITE) + rows)
    A.svg("r2_close_btn", (-30, -30, 60, 60),
          f'<circle r="26" {paint(RASP,4)}/><path d="M -10 -10 L 10 10 M 10 -10 L -10 10" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>')
    A.svg("r2_card_btn", (-44, -44, 88, 88),
          f'<rect x="-40" y="-40" width="80" height="80" rx="18" {paint(ROSE,4,RASP)}/>'
          f'<rect x="-22" y="-28" width="44" height="56" rx="6" {paint(CREAM,3,RASP)}/>'
          + ''.join(f'<circle cx="-12" cy="{y}" r="3.5" fill="{RASP}"/><rect x="-4" y="{y-3}" width="20" height="6" rx="3" fill="{ROSE}"/>' for y in (-14, 0, 14)))
    flat(A, "r2_dim", "#5A2A3A", 0.35)
    A.svg("r2_wrong_mark", (-50, -50, 100, 100),
          f'<circle r="44" fill="#FFFFFF" stroke="#E5738F" stroke-width="6"/>'
          f'<path d="M -18 -18 L 18 18 M 18 -18 L -18 18" stroke="#E5738F" stroke-width="11" stroke-linecap="round"/>')
    A.svg("r2_next_btn", (-58, -44, 116, 88),
          f'<path d="M -50 -22 L 10 -22 L 10 -40 L 54 0 L 10 40 L 10 22 L -50 22 Z" {paint(LEAF,5)}/>'
          + text(-12, 9, "Next", 24, WHITE) + shine(-30, -12, 16, 4, 0, 0.5))
    items.build(A)


def build(A):
    art(A)
    # a door: 1 closed; 2-15 swinging open on its hinge; 16-30 closing
    A.sym(F, "r2Door", 30, [layer("door", pl("r2_shop_door", keys=[
        key(1, scaleX=1), key(2, scaleX=1, ease="quadOut"), key(15, scaleX=0.14), key(16, scaleX=0.14, ease="quadIn"), key(30, scaleX=1)]))],
        actions={1: [STOP], 3: [snd("dooropensound")], 15: [STOP], 18: [snd("dooropensound")], 30: [STOP, goto(1)]})
    inside, doors = [], []
    for n, (drawing, _) in enumerate(items.RIGHT, 1):
        sym = A.sym(F, f"r2Good{n}", 2, [layer("item", pl(drawing, frames=(1, 1)), pl("r2_shop_empty", frames=(2, 2), y=30))], actions={1: [STOP]})
        x, y = cell(n)
        inside.append(pl(sym, name=f"objMc{n}", x=x + CW / 2 + 4, y=y + CH / 2 + 6))
        TOOLS[95 + n] = drawing
    for n, drawing in enumerate(items.WRONG, 1):
        sym = A.sym(F, f"r2Wrong{n}", 2, [layer("item", pl(drawing, frames=(1, 1), scaleX=0.85, scaleY=0.85), pl("r2_shop_empty", frames=(2, 2), y=30))], actions={1: [STOP]})
        c, dx = WRONG_PLACES[n]
        x, y = cell(c)
        inside.append(pl(sym, name=f"wrongItem{n}", x=x + CW / 2 + 4 + dx, y=y + CH / 2 + 6))
        TOOLS[104 + n] = drawing
    for n in range(1, 17):
        x, y = cell(n)
        doors.append(pl("r2Door", name=f"glassMc{n}", x=x + 8, y=y + 10))
    bag_pics = [pl(d, name=f"b{n}", x=-60 + ((n - 1) % 5) * 30 + ((n - 1) // 5) * 15, y=-42 - ((n - 1) // 5) * 26, scaleX=0.55, scaleY=0.55)
                for n, (d, _) in enumerate(items.RIGHT, 1)]
    A.sym(F, "r2Bag", 1, [layer("back", pl("r2_bag_back")), layer("goods", *bag_pics), layer("front", pl("r2_bag_front")),
                          layer("drop area", hit_rect(A, -80, -80, 160, 150, name="hitMc")),
                          layer("sparkle", pl("r2SparkleC", name="starAnim", y=-40, mouse=False))])
    # waiting, the shopkeeper now and then points at her cabinet
    A.sym(F, "r2ShopkeeperWaits", 150, [layer("pose", pl("r2CookIdle", frames=(1, 100)), pl("r2CookPoint", frames=(101, 150)))])
    A.sym(F, "r2Shopkeeper", 3, [layer("pose", pl("r2CookCheer", frames=(1, 1)), pl("r2CookPoint", frames=(2, 2)), pl("r2ShopkeeperWaits", frames=(3, 3)))], actions={1: [STOP]})
    A.sym(F, "r2ShopBubble", 6, [layer("words", *[pl(f"r2_shop_say{i}", frames=(i, i)) for i in range(1, 6)])],
          labels={"end": 6}, actions={1: [STOP]})
    A.sym(F, "r2ShopScene", 1, [
        layer("room", pl("r2_shop_bg")),
        layer("cabinet", pl("r2_shop_cabinet", x=CX - 12, y=CY - 12)),
        layer("goods", *inside),
        layer("doors", *doors),
        layer("shopkeeper", pl("r2Shopkeeper", name="model01", x=107, y=600)),
        layer("bubble", pl("r2ShopBubble", name="bubbleMc", x=130, y=172, mouse=False)),
        layer("bag", pl("r2Bag", name="bagMc", x=520, y=530)),
    ])
    # the card lists the nine goods in pictures
    pics = [pl(d, x=-125 + (k % 3) * 125, y=-110 + (k // 3) * 110, scaleX=0.8, scaleY=0.8) for k, (d, _) in enumerate(items.RIGHT)]
    A.sym(F, "r2Card", 1, [layer("card", pl("r2_card")), layer("goods", *pics), layer("close", pl("r2_close_btn", name="closeBut", x=168, y=-188))])
    A.sym(F, "r2CardBtn", 1, [layer("b", pl("r2_card_btn"))])
    A.sym(F, "r2Dim", 2, [layer("dim", pl("r2_dim", frames=(2, 2), scaleX=100, scaleY=100))], actions={1: [STOP]})
    A.sym(F, "r2WrongAnim", 26, [layer("mark", pl("r2_wrong_mark", frames=(2, 26), keys=[
        key(2, x=0, y=0, scaleX=0.2, scaleY=0.2, rotation=0, alpha=1, ease="elasticOut"), key(10, scaleX=1, scaleY=1, rotation=0, ease="quadInOut"),
        key(13, rotation=-12, ease="quadInOut"), key(16, rotation=12, ease="quadInOut"), key(19, rotation=0, alpha=1, ease="quadIn"), key(26, alpha=0, scaleX=0.6, scaleY=0.6)]))],
        actions={1: [STOP], 4: [snd("wrongsound")], 26: [STOP, goto(1)]})
    A.sym(F, "r2NextBtn", 30, [layer("b", pl("r2_next_btn", keys=[key(1, x=0, ease="quadInOut"), key(15, x=10, ease="quadInOut"), key(30, x=0)]))])
    ARROW[12] = ("r2NextBtn", {"name": "nn02", "x": 672, "y": 520})
    # the first hint once the list has gone: a hand taps the first door, which glows
    A.svg("r2_tap_hand", (-30, -8, 70, 100),
          f'<path d="M -7 4 Q -7 -4 0 -4 Q 7 -4 7 4 L 7 34 L 24 34 Q 34 34 34 46 L 34 70 Q 34 86 18 86 L -8 86 Q -22 86 -24 72 L -26 50 '
          f'Q -26 40 -16 42 L -7 46 Z" {paint(WHITE,4,BROWN)}/>'
          f'<path d="M 7 34 L 7 48 M 20 34 L 20 48" fill="none" stroke="{BROWN}" stroke-width="3" stroke-linecap="round"/>')
    A.sym(F, "r2TapHand", 24, [layer("hand", pl("r2_tap_hand", keys=[key(1, x=10, y=22, rotation=-18, ease="quadInOut"), key(12, x=4, y=6, rotation=-18, ease="quadInOut"),
                                                                     key(24, x=10, y=22, rotation=-18)]))])
    x, y = cell(1)
    door_mid = (x + 8 + CW / 2 - 4, y + 10 + CH / 2 - 4)
    ARROW[2] = [("r2Glow", {"x": door_mid[0], "y": door_mid[1], "scaleX": 1.25, "scaleY": 0.85, "mouse": False}),
                ("r2TapHand", {"x": door_mid[0] + 20, "y": door_mid[1], "scaleX": 0.85, "scaleY": 0.85, "mouse": False})]
    return [
        layer("shop", pl("r2ShopScene", name="bgClip", frames=(2, 2))),
        layer("shop wrong", pl("r2WrongAnim", name="wrongAnim", frames=(2, 2), x=520, y=500, mouse=False)),
        layer("shop card button", pl("r2CardBtn", name="clipMc", frames=(2, 2), x=330, y=540)),
        layer("shop dim", pl("r2Dim", name="screenMc", frames=(2, 2), mouse=False)),
        layer("shop card", pl("r2Card", name="ingredientsClip", frames=(2, 2), x=414, y=330)),
    ]
