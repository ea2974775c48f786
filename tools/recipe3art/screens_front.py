"""The shared clips, the title, the select hub, the screen cover, the shopping, the decorating
and the finished-cake screen of the rainbow cake."""
import os
import re
import sys

from drawings import D, RAINBOW, deeper
from drawings_items import FOODS, WRONGS, CAKE_TOP, cake_surface
from lib import P, K, Sym, stop, call, sound, goto, stills, tint

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kitart"))
import kitart  # noqa: E402

GREY = "#B8B8B8"
# where the module's own buttons sit on every screen: the kit's corners (tools/kitart)
MENU_XY, SND_XY, HUB_XY = kitart.CORNERS["menu"], kitart.CORNERS["sound"], kitart.CORNERS["hub"]


def btn(base, icon, **kw):
    s = Sym(1)
    s.layer("art", P(base), P(icon, **kw))
    return s


def cook(symbols):
    symbols["r3CookIdle"] = Sym(1).layer("art", P("r3_cook_idle"))
    blink = Sym(1).layer("art", P("r3_cook_happy"))
    symbols["r3CookHappy"] = blink
    # frames 1 idle, 2 happy, 3 thinking (cook on the left); 4 idle, 5 happy (on the right)
    s = Sym(5)
    s.layer("art",
            P("r3_cook_idle", frames=[1, 1], x=110, y=290, scale=0.9),
            P("r3CookBounce", frames=[2, 2], x=110, y=290, scale=0.9),
            P("r3_cook_think", frames=[3, 3], x=110, y=290, scale=0.9),
            P("r3_cook_idle", frames=[4, 4], x=690, y=290, scaleX=-0.9, scaleY=0.9),
            P("r3CookBounce", frames=[5, 5], x=690, y=290, scaleX=-0.9, scaleY=0.9))
    for f in range(1, 6):
        s.act(f, stop())
    symbols["r3Cook"] = s
    b = Sym(16)
    b.layer("art", P("r3_cook_happy", frames=[1, 16], keys=[K(1, "quadOut", y=0), K(8, "quadIn", y=-18), K(16, y=0)]))
    symbols["r3CookBounce"] = b


# The kit's controls (menu, hub, the one sound toggle, the finished screen's buttons and tick),
# drawn by tools/kitart for every library alike; their symbols are plain JSON, not Syms.
KIT_SYMBOLS = kitart.symbols(toggles="single", hub=True)


def kit_drawings():
    drawn = kitart.drawings()
    for name in kitart.used_drawings(toggles="single", hub=True):
        D[name] = (lambda text: lambda: text)(drawn[name])


def shared(symbols, main):
    main.layer("menu button", P("kitMenuBtn", "newmenu", [1, 14], *MENU_XY))
    main.layer("sound toggle", P("kitSoundToggle", "snd_mc", [1, 14], *SND_XY))
    main.layer("tool cursor", P("r3ToolCursor", "dragMc", [1, 14], -100, -100, mouse=False))
    main.layer("screen cover", P("r3Cover", "screenClip", [1, 14], 0, 0))
    cover(symbols)


def cover(symbols):
    s = Sym(57)
    shut = [K(2, "quintOut", x=-420), K(16, x=0), K(48, "quintIn", x=0), K(56, x=-420)]
    shut_r = [K(2, "quintOut", x=1220, scaleX=-1), K(16, x=800, scaleX=-1), K(48, "quintIn", x=800, scaleX=-1),
              K(56, x=1220, scaleX=-1)]
    s.layer("doors", P("r3_cover_door", frames=[2, 56], keys=shut), P("r3_cover_door", frames=[2, 56], keys=shut_r))
    s.layer("badge", P("r3_cover_badge", frames=[12, 50], keys=[
        K(12, "elasticOut", x=400, y=300, scale=0.1, alpha=0), K(26, "linear", scale=1, alpha=1, rotation=0),
        K(44, "quadIn", scale=1, rotation=0), K(50, scale=0.2, alpha=0)]))
    s.act(1, stop()).act(4, sound("doorsound1")).act(47, call("coverRoute")).act(49, sound("doorsound1"))
    s.act(57, stop(), call("coverOpened"))
    symbols["r3Cover"] = s


def scene(symbols):
    """The cake scene bgMc: backdrop, table, cake with its five decoration places, cook."""
    places = Sym(1)
    m = Sym(1)
    m.layer("cake", P("r3_rainbow_cake"))
    m.layer("decorations",
            P("r3Deco5", "decoClip5", x=0, y=0), P("r3Deco4", "decoClip4", x=0, y=0),
            P("r3Deco3", "decoClip3", x=0, y=0), P("r3Deco2", "decoClip2", x=0, y=0),
            P("r3Deco1", "decoClip1", x=0, y=0))
    m.layer("drop zone", P("r3DropZone", "hitMc", x=130, y=-110))
    symbols["r3MainCake"] = m
    z = Sym(1)
    z.layer("zone", P("r3_hit_zone", scaleX=4.2, scaleY=4.0))
    symbols["r3DropZone"] = z
    s = Sym(1)
    s.layer("backdrop", P("r3_bg_kitchen"))
    # the cook of the title and the finished cake cheers
    # the cook stands behind the counter, her feet hidden by its front
    s.layer("cook", P("r3CookBounce", "modelMc", x=232, y=246, scale=0.85))
    s.layer("counter", P("r3_counter_front"))
    s.layer("table", P("r3Table", "tableclip", x=187, y=442))
    s.layer("cake", P("r3MainCake", "mainCake", x=268, y=470))
    symbols["r3Table"] = Sym(1).layer("art", P("r3_table"))
    symbols["r3Scene"] = s
    deco_places(symbols)


# --- decorations ------------------------------------------------------------------------

TOPPERS = ["r3_deco_star", "r3_deco_heart", "r3_deco_unicorn", "r3_deco_rainbow", "r3_deco_cherry", "r3_deco_flower"]
SIX = ["#F44336", "#FF9800", "#FFEB3B", "#4CAF50", "#2196F3", "#9C27B0"]


def deco_item(s, k):
    """Placements of decoration k of set s as held or offered (origin at its middle)."""
    c = SIX[k - 1]
    if s == 1:
        return [P(TOPPERS[k - 1], scale=1.3)]
    if s == 2:
        return [P("r3_deco_candle", tint=c, scale=1.2), P("r3_flame", y=-40, scale=1.2)]
    if s == 3:
        return [P("r3_deco_sprinkles", tint=c, scale=0.45), P("r3_deco_sprinkles", tint=c, y=10, scale=0.4, rotation=20)]
    if s == 4:
        return [P("r3_deco_drip", tint=c, scale=0.35)]
    return [P("r3_deco_rosette", tint=c, scale=1.6)]


def deco_choice(s, k):
    """Decoration k of set s as shown on its button: sprinkles and drips sit on a little cake,
    so that a thin line of colour reads as what it is."""
    c = SIX[k - 1]
    if s == 3:
        return [P("r3_mini_cake", y=6), P("r3_deco_sprinkles", tint=c, y=-8, scale=0.3),
                P("r3_deco_sprinkles", tint=c, y=-3, scale=0.26, rotation=10)]
    if s == 4:
        return [P("r3_mini_cake", y=6), P("r3_deco_drip", tint=c, y=-8, scale=0.29)]
    return deco_item(s, k)


# how far below its middle each topper's lowest point is (its tip or base), at scale 1
TOPPER_FOOT = {"r3_deco_star": 19.4, "r3_deco_heart": 16, "r3_deco_unicorn": 28, "r3_deco_rainbow": 11,
               "r3_deco_cherry": 22, "r3_deco_flower": 27}
TOPPER_SCALE, CANDLE_SCALE, CANDLE_FOOT = 1.6, 1.1, 21.5


def deco_on_cake(s, k):
    """Decoration k of set s on the cake, standing on its cream top (a topper's tip or base and
    a candle's foot sink a unit or two into the cream)."""
    c = SIX[k - 1]
    if s == 1:
        t = TOPPERS[k - 1]
        return [P(t, x=130, y=round(cake_surface(130) + 2 - TOPPER_FOOT[t] * TOPPER_SCALE, 1), scale=TOPPER_SCALE)]
    if s == 2:
        out = []
        for x in (62, 198):
            y = round(cake_surface(x) + 2 - CANDLE_FOOT * CANDLE_SCALE, 1)
            out += [P("r3_deco_candle", x=x, y=y, tint=c, scale=CANDLE_SCALE),
                    P("r3_flame", x=x, y=y - 36, scale=CANDLE_SCALE)]
        return out
    if s == 3:
        # scattered over the cream top, between its dome and its scallops
        return [P("r3_deco_sprinkles", x=130, y=CAKE_TOP - 3, tint=c, scaleX=1.0, scaleY=0.55)]
    if s == 4:
        # short drips, so the violet layer under them still shows
        return [P("r3_deco_drip", x=130, y=CAKE_TOP + 2, tint=c, scaleX=0.98, scaleY=0.45)]
    # piped round the cake's foot, over no more of the red layer than the cream top is over the violet
    return [P("r3_deco_rosette", x=26 + i * 34.5, y=12, tint=c) for i in range(7)]


def deco_places(symbols):
    for s in range(1, 6):
        d = Sym(7, {"end": 7})
        frames = []
        for k in range(1, 7):
            for p in deco_on_cake(s, k):
                q = dict(p)
                q["frames"] = [k, k]
                frames.append(q)
        d.layer("art", *frames)
        d.layer("flourish", P("r3Flourish", "anim", [1, 7], x=130, y=-150 if s < 5 else -10))
        for f in range(1, 8):
            d.act(f, stop())
        symbols["r3Deco%d" % s] = d
    f = Sym(20)
    sparks = []
    for i, (dx, dy) in enumerate(((-80, -30), (70, -50), (-40, 40), (90, 20), (0, -70), (-100, 10))):
        sparks.append(P("r3_sparkle", frames=[2, 20], keys=[K(2, "quadOut", x=0, y=0, scale=0.2, alpha=1),
                                                           K(14, "quadIn", x=dx, y=dy, scale=1.2, rotation=90),
                                                           K(20, x=dx * 1.1, y=dy * 1.1, scale=0.3, alpha=0)]))
    f.layer("sparks", *sparks)
    f.act(1, stop()).act(20, goto(1))
    symbols["r3Flourish"] = f


def tool_cursor(symbols):
    """dragMc: frame 1 no tool, then every tool and item that can be held."""
    n = 110
    s = Sym(n)
    frames = {}
    for st in range(1, 6):
        for k in range(1, 7):
            frames[6 * (st - 1) + k + 1] = deco_item(st, k)
    for i, d in enumerate(["r3_food_flour", "r3_food_sugar", "r3_food_milk", "r3_food_butter"], start=32):
        frames[i] = [P(d, scale=1.1)]
    for i in (36, 37, 38):
        frames[i] = [P("r3_egg", scale=1.3)]
    for i, d in enumerate(["r3_food_sugar", "r3_food_vanilla", "r3_food_powder"], start=39):
        frames[i] = [P(d)]
    for i, d in enumerate(["r3_food_flour", "r3_food_milk", "r3_food_butter"], start=42):
        frames[i] = [P(d)]
    frames[45] = [P("r3_spoon", y=-10, rotation=-30)]
    frames[46] = [P("r3_spoon", y=-10, rotation=-30), P("r3_spoon_batter", x=2, y=-4, tint="#FFF1C9")]
    for n_ in range(1, 8):
        c = RAINBOW[n_ - 1]
        frames[46 + n_] = [P("r3_bottle", tint=c), P("r3_bottle_label")]
        frames[53 + n_] = [P("r3_jug", tint="#FFFFFF"), P("r3_jug_glass_fill", y=6, tint=c)]
        frames[60 + n_] = [P("r3_pan"), P("r3_pan_fill", y=-18, tint=c)]
        frames[67 + n_] = [P("r3_pan"), P("r3_pan_baked", y=-18, tint=c), P("r3_pan_baked", y=-18, tint="#D9A05B", alpha=0.35)]
        frames[74 + n_] = [P("r3_layer", tint=c)]
    frames[84] = [P("r3_piping_bag", rotation=-20)]
    frames[85] = [P("r3Knife", "knife1")]
    frames[86] = [P("r3_slice", y=60, scale=0.8)]
    for i, f in enumerate(FOODS, start=1):
        frames[86 + i] = [P("r3_food_" + f, scale=1.1)]
    for j, w in enumerate(WRONGS, start=1):
        frames[95 + j] = [P("r3_wrong_" + w, scale=1.1)]
    places = []
    for f, ps in sorted(frames.items()):
        for p in ps:
            q = dict(p)
            q["frames"] = [f, f]
            places.append(q)
    s.layer("tools", *places)
    s.layer("hot spot", P("r3HotSpot", "hitMc", [1, n]))
    for f in range(1, n + 1):
        s.act(f, stop())
    symbols["r3ToolCursor"] = s
    symbols["r3HotSpot"] = Sym(1).layer("art", P("r3_hot_spot"))
    kn = Sym(2)
    kn.layer("art", P("r3_knife", frames=[1, 2], y=-20), P("r3_hub_num1", frames=[1, 1], x=22, y=-54, scale=0.6),
             P("r3_hub_num2", frames=[2, 2], x=22, y=-54, scale=0.6))
    kn.act(1, stop()).act(2, stop())
    symbols["r3Knife"] = kn


# --- title and hub ------------------------------------------------------------------------

def title(symbols, main):
    symbols["r3TitleSign"] = Sym(1).layer("art", P("r3_title_sign"))
    pb = Sym(30)
    pb.layer("art", P("r3_play_btn", frames=[1, 30], keys=[K(1, "quadInOut", scale=1), K(15, "quadInOut", scale=1.07),
                                                          K(30, scale=1)]))
    symbols["r3PlayBtn"] = pb
    main.layer("title scene", P("r3Scene", "bgMc", [1, 1]), P("r3Scene", "bgMc", [13, 14]))
    # the sign on the free wall below the jar shelf and right of the window, the play button
    # under it in front of the worktop
    main.layer("title", P("r3TitleSign", "titleMc", [1, 1], 652, 300, scale=0.6), P("r3PlayBtn", "playBut", [1, 1], 650, 462))


def hub(symbols, main):
    pics = {1: [P("r3_trolley_back", y=10, scale=0.6), P("r3_food_colours", y=-4, scale=0.6),
                P("r3_trolley_front", y=10, scale=0.6)],
            2: [P("r3_bowl_back", y=-6, scale=0.7), P("r3_batter", y=-4, scale=0.7, tint=RAINBOW[2]),
                P("r3_bowl_front", y=-6, scale=0.7)],
            3: [P("r3_rainbow_cake", x=-72, y=54, scale=0.55), P("r3_deco_star", x=0, y=-62, scale=0.8)]}
    for n in (1, 2, 3):
        s = Sym(3)
        s.layer("card", P("r3_hub_card", frames=[1, 1]), P("r3_hub_card", frames=[3, 3]),
                P("r3_hub_card", frames=[2, 2], color=[0.82, 0.82, 0.85, 1, 0, 0, 0, 0]))
        s.layer("glow", P("r3Pulse", frames=[1, 1], y=-10))
        arts = []
        for f, t in ((1, None), (2, "#C8C8C8"), (3, None)):
            for p in pics[n]:
                q = dict(p)
                q["frames"] = [f, f]
                if t:
                    q = dict(q)
                    q["keys"] = [dict(q["keys"][0], color=[0.75, 0.75, 0.75, 0.55, 40, 40, 40, 0])]
                arts.append(q)
        s.layer("picture", *arts)
        s.layer("marks", P("r3_hub_num%d" % n, frames=[1, 3], x=-70, y=-86),
                P("r3TapWord", frames=[1, 1], y=96), P("r3_lock", frames=[2, 2], x=0, y=72),
                P("r3_badge_done", frames=[3, 3], x=66, y=70))
        for f in (1, 2, 3):
            s.act(f, stop())
        symbols["r3HubIcon%d" % n] = s
    pulse = Sym(30)
    pulse.layer("art", P("r3_glow", frames=[1, 30], keys=[K(1, "quadInOut", scale=1.3, alpha=0.6), K(15, "quadInOut", scale=1.6, alpha=1),
                                                         K(30, scale=1.3, alpha=0.6)]))
    symbols["r3Pulse"] = pulse
    tap = Sym(20)
    tap.layer("art", P("r3_word_tap", frames=[1, 20], keys=[K(1, "quadInOut", y=0), K(10, "quadInOut", y=-6), K(20, y=0)]))
    symbols["r3TapWord"] = tap
    main.layer("hub", P("r3_bg_hub", frames=[2, 2]),
               P("r3HubIcon1", "iconMc1", [2, 2], 180, 320), P("r3HubIcon2", "iconMc2", [2, 2], 400, 320),
               P("r3HubIcon3", "iconMc3", [2, 2], 620, 320))


# --- shopping -------------------------------------------------------------------------------

# the shelves start low enough that the hub button above them stands clear of their top rail
SHELF_Y = 92
SLOT_ROWS = (SHELF_Y + 68, SHELF_Y + 178, SHELF_Y + 288)
BOARD_BELOW_SLOT = 36  # the top of the board under each slot row
# the shelf arrow at the right edge, and where it shows when it leads back (the left edge, in
# front of the floor beside the cook)
SHELF_ARROW, SHELF_BACK_X = (740, 520), 56


def shop_slots():
    slots = []
    for bay in range(4):
        for row in SLOT_ROWS:
            for col in (120, 300):
                slots.append((10 + bay * 406 + col, row))
    return slots


# which shelf slot each food and distractor takes: foods spread over both halves of the shelf
FOOD_SLOTS = [0, 7, 10, 14, 3, 19, 22, 5, 17]
WRONG_SLOTS = [s for s in range(24) if s not in FOOD_SLOTS]


def on_board(drawing):
    """How far to move a drawing down (or up) from its slot so that it stands on the shelf
    board below the slot instead of floating in the middle of the gap."""
    x, y, w, h = (float(v) for v in re.search(r'viewBox="([^"]+)"', D[drawing]()).group(1).split())
    return round(BOARD_BELOW_SLOT - (y + h) + 3)


def shopping(symbols, main):
    slots = shop_slots()
    shelf = Sym(1)
    shelf.layer("bays", *[P("r3_shelf_bay", x=10 + b * 406, y=SHELF_Y) for b in range(4)])
    items = []
    for i, f in enumerate(FOODS, start=1):
        x, y = slots[FOOD_SLOTS[i - 1]]
        items.append(P("r3Food%d" % i, "foodMc_%d" % i, x=x, y=y))
        s = Sym(3)
        dy = on_board("r3_food_" + f)
        s.layer("glow", P("r3Pulse", frames=[3, 3], y=dy, scale=0.7))
        s.layer("art", P("r3_food_" + f, frames=[1, 1], y=dy), P("r3_food_" + f, frames=[3, 3], y=dy),
                P("r3_food_" + f, frames=[2, 2], y=dy, alpha=0.0))
        s.act(1, stop()).act(2, stop()).act(3, stop())
        symbols["r3Food%d" % i] = s
    for j, w in enumerate(WRONGS, start=1):
        x, y = slots[WRONG_SLOTS[j - 1]]
        items.append(P("r3Wrong%d" % j, "wrongitem_%d" % j, x=x, y=y))
        s = Sym(2)
        dy = on_board("r3_wrong_" + w)
        s.layer("art", P("r3_wrong_" + w, frames=[1, 1], y=dy), P("r3_wrong_" + w, frames=[2, 2], y=dy, alpha=0.0))
        s.act(1, stop()).act(2, stop())
        symbols["r3Wrong%d" % j] = s
    shelf.layer("goods", *items)
    symbols["r3Shelf"] = shelf

    bg = Sym(3)
    bg.layer("art", P("r3_bg_shop", frames=[1, 3]))
    bg.act(1, stop()).act(2, stop()).act(3, stop())
    symbols["r3ShopBackdrop"] = bg

    arrow = Sym(2)
    # on to the second set of shelves at the right edge; back again at the left edge
    arrow.layer("art", P("r3_shelf_arrow", frames=[1, 1]),
                P("r3_shelf_arrow", frames=[2, 2], x=SHELF_BACK_X - SHELF_ARROW[0], rotation=180))
    arrow.act(1, stop()).act(2, stop())
    symbols["r3ShelfArrow"] = arrow

    t = Sym(1)
    t.layer("back", P("r3_trolley_back"))
    t.layer("items", *[P("r3_food_" + f, "item_%d" % i, x=-66 + ((i - 1) % 5) * 33, y=-44 + ((i - 1) // 5) * 26,
                         scale=0.48) for i, f in enumerate(FOODS, start=1)])
    t.layer("front", P("r3_trolley_front"))
    t.layer("stars", P("r3StarBurst", "starEff", x=0, y=-40))
    symbols["r3Trolley"] = t

    sb = Sym(29)
    stars = []
    for i in range(8):
        import math
        a = i * math.pi / 4
        stars.append(P("r3_star", frames=[2, 28], keys=[K(2, "quintOut", x=0, y=0, scale=0.2),
                                                        K(18, "quadIn", x=90 * math.cos(a), y=60 * math.sin(a) - 20, scale=1, rotation=120),
                                                        K(28, x=100 * math.cos(a), y=70 * math.sin(a) - 10, scale=0.2, alpha=0)]))
    sb.layer("stars", *stars)
    sb.act(1, stop()).act(29, stop(), call("purchaseOne1"))
    symbols["r3StarBurst"] = sb

    dream = Sym(10, {"end": 10})
    arts = []
    for i, f in enumerate(FOODS, start=1):
        arts.append(P("r3_bubble", frames=[i, i]))
        arts.append(P("r3_food_" + f, frames=[i, i], y=-6, scale=1.1))
    dream.layer("art", *arts)
    for f in range(1, 11):
        dream.act(f, stop())
    symbols["r3ShopBubble"] = dream

    wrong = Sym(24)
    wrong.layer("art", P("r3_wrong", frames=[2, 23], keys=[K(2, "elasticOut", scale=0.2), K(10, scale=1), K(18, "quadIn", scale=1),
                                                          K(23, scale=0.6, alpha=0)]))
    wrong.act(1, stop()).act(24, goto(1))
    symbols["r3WrongMark"] = wrong

    hint = Sym(26)
    hint.layer("art", P("r3HintBob", frames=[26, 26], x=480, y=410, mouse=False))
    for f in range(1, 27):
        hint.act(f, stop())
    symbols["r3ShopHint"] = hint

    main.layer("shop", P("r3ShopBackdrop", "backgroundMc", [3, 3]),
               P("r3Shelf", "purchaseBg", [3, 3], 0, 0),
               P("r3ShopCook", "modelMc3", [3, 3], 150, 500),
               P("r3Trolley", "tralleyMc", [3, 3], 480, 520),
               P("r3ShopBubble", "dreamClip1", [3, 3], 300, 408, scale=0.72),
               P("r3ShelfArrow", "bgArrow", [3, 3], *SHELF_ARROW),
               P("r3ShopHint", "arrowMc1", [3, 3]),
               P("r3WrongMark", "wrongMc", [3, 3], 420, 470),
               P("r3Veil", "veilMc", [3, 3], mouse=False),
               P("r3Panel", "pannelClip1", [3, 3], 400, 300),
               P("kitHubBtn", "menuBut", [3, 3], *HUB_XY))
    # the cook thinks of what to buy next
    symbols["r3ShopCook"] = Sym(1).layer("art", P("r3_cook_think", scale=0.72))


def common_step_clips(symbols):
    bob = Sym(16)
    bob.layer("art", P("r3_hint_arrow", frames=[1, 16], keys=[K(1, "quadInOut", y=0), K(8, "quadInOut", y=-16), K(16, y=0)]))
    symbols["r3HintBob"] = bob
    panel = Sym(2)
    panel.layer("veil stars", P("r3_panel", frames=[1, 2]))
    panel.layer("buttons", P("r3NextBtn", "nextBut1", [1, 1], 0, 96), P("r3NextBtn", "nextBut2", [2, 2], 0, 96))
    panel.act(1, stop()).act(2, stop())
    symbols["r3Panel"] = panel
    symbols["r3NextBtn"] = btn("r3_btn_green", "r3_icon_next")
    # the dimming under a completion panel, over everything on the screen but the panel and
    # the module's buttons: frame 1 clear, then a short fade to dim
    veil = Sym(12)
    veil.layer("art", P("r3_veil", frames=[2, 12], keys=[K(2, "quadOut", scale=40, alpha=0), K(12, scale=40, alpha=1)]))
    veil.act(1, stop()).act(12, stop())
    symbols["r3Veil"] = veil


# --- decorating and the finished cake ----------------------------------------------------------

def decorating(symbols, main):
    panel = Sym(5)
    panel.layer("board", P("r3_deco_panel", frames=[1, 5]))
    strip = Sym(1)
    strip.layer("items", *[P("r3DecoChoice1_%d" % k, "decoMc%d" % k, x=125, y=(k - 1) * 106) for k in range(1, 7)])
    symbols["r3DecoStrip"] = strip
    panel.layer("window", P("r3_hit_zone", "stripWindow", [1, 1], 125, 190, scaleX=3.8, scaleY=5.2))
    panel.layer("strip", P("r3DecoStrip", "decoslideMc", [1, 1], 0, 83), mask="stripWindow")
    grid = []
    for st in range(2, 6):
        for k in range(1, 7):
            x = 68 if k % 2 else 182
            y = 90 + ((k - 1) // 2) * 110
            grid.append(P("r3DecoChoice%d_%d" % (st, k), "decoMc%d" % k, [st, st], x, y))
    panel.layer("choices", *grid)
    # the strip's arrows are round buttons a finger can hit; on the strip's set the clear button
    # moves aside for them; only one of the two shows at a time, so they share a place below the strip
    panel.layer("arrows", P("r3StripArrowUp", "arrowClip1", [1, 1], 72, 388),
                P("r3StripArrowDown", "arrowClip2", [1, 1], 72, 388))
    panel.layer("clear", P("r3ClearBtn", "clearBut", [1, 5], keys=[K(1, x=180, y=388, scale=0.8), K(2, x=125, y=402, scale=0.8)]))
    panel.act(1, stop(), call("decoStrip"))
    for f in range(2, 6):
        panel.act(f, stop(), call("buttontrue"))
    symbols["r3DecoPanel"] = panel
    white = [0, 0, 0, 1, 255, 255, 255, 0]
    symbols["r3StripArrowUp"] = Sym(1).layer("art", P("r3_btn_orange", scale=0.8), P("r3_strip_arrow", y=-3, scale=0.72, color=white))
    symbols["r3StripArrowDown"] = Sym(1).layer("art", P("r3_btn_orange", scale=0.8),
                                               P("r3_strip_arrow", y=3, scale=0.72, rotation=180, color=white))
    symbols["r3ClearBtn"] = btn("r3_btn_blue", "r3_icon_clear")
    for st in range(1, 6):
        for k in range(1, 7):
            s = Sym(1)
            s.layer("slot", P("r3_deco_slot", scale=1.1))
            s.layer("art", *deco_choice(st, k))
            symbols["r3DecoChoice%d_%d" % (st, k)] = s
        # frame 1 a category, frame 2 the open one: ringed and lit
        c = Sym(2)
        c.layer("tab", P("r3_cat_tab", frames=[1, 1]), P("r3_cat_tab_open", frames=[2, 2]))
        c.act(1, stop()).act(2, stop())
        # each picture stays inside its 72-unit tab
        grow = {1: 0.75, 2: 0.75, 3: 1.0, 4: 1.0, 5: 0.9}[st]
        lower = 8 if st == 2 else 0  # the candle's flame inside the tab too
        c.layer("art", *[dict(p, keys=[dict(p["keys"][0], scaleX=p["keys"][0].get("scaleX", 1) * grow,
                                             scaleY=p["keys"][0].get("scaleY", 1) * grow,
                                             y=p["keys"][0].get("y", 0) * grow + lower)]) for p in deco_choice(st, 1 if st != 3 else 5)])
        symbols["r3CatBtn%d" % st] = c
    seq = Sym(16)
    for f, n in ((3, 1), (6, 2), (9, 3), (12, 4), (16, 5)):
        seq.act(f, call("flyInCat%d" % n))
    seq.act(16, stop())
    symbols["r3CatSequencer"] = seq
    main.layer("decorating",
               P("r3DecoPanel", "panneldecoMc", [13, 13], 545, 140),
               # the categories in a column along the left edge, clear of the window and the cake
               *[P("r3CatBtn%d" % n, "clickObj%d" % n, [13, 13], 58, 142 + n * 80) for n in range(1, 6)],
               P("r3FinishBtn", "finishBut", [13, 13], 336, 552),
               P("kitHubBtn", "menuBut1", [13, 13], *HUB_XY),
               P("r3CatSequencer", None, [13, 13]))
    symbols["r3FinishBtn"] = btn("r3_btn_green", "r3_icon_check")


def final(symbols, main):
    conf = Sym(60)
    conf.layer("art", P("r3_confetti", frames=[1, 60], keys=[K(1, "linear", y=-300), K(60, y=0)]),
               P("r3_confetti", frames=[1, 60], keys=[K(1, "linear", y=0), K(60, y=300)]))
    symbols["r3Confetti"] = conf
    main.layer("finished", P("r3Confetti", None, [14, 14], 0, 0, mouse=False),
               P("r3_banner_done", None, [14, 14], 500, 100),
               P("kitAgainBtn", "replayBut", [14, 14], *kitart.FINISH["again"]),
               P("kitSaveBtn", "saveBut", [14, 14], *kitart.FINISH["save"]),
               P("kitPrintBtn", "printBut", [14, 14], *kitart.FINISH["print"]),
               P("kitSavedTick", "savedMc", [14, 14], *kitart.FINISH["save"], mouse=False))
