"""The nine cooking steps of the rainbow cake (frames 4 to 12 of the main clip)."""
import math
import re

from drawings import D, RAINBOW, WORKTOP
from lib import P, K, Sym, stop, call, sound, goto, tint
from screens_front import HUB_XY

CREAM_BATTER = "#FFE49E"
# the batter in the blender jug, deeper than the bowls' so it stands out against the window
# behind the glass
JUG_BATTER = "#FFC93C"
FLOUR = "#FFE9B8"
JUG_FLOUR = "#FFE3A0"
# the tops of the wall shelves the upper ingredients of steps 2, 3 and 4 stand on
S2_SHELF, S3_SHELF, S4_SHELF = 338, 346, 350
# the whirl that shows the batter being stirred: a deeper shade of it, so it shows on it
STIR = "#D9A441"
# where the big bowl of steps 3 and 4 stands (its foot on the worktop), the colour bowl of step 6
BOWL_Y = WORKTOP - 80
COLOUR_BOWL = (520, WORKTOP - 36)
# step 8: the oven on the worktop under the jar shelf, clear of the window; the clock on the
# wall; the pans in a row along the worktop's front; the skip button in the corner below
OVEN, OVEN_SCALE = (622, 349), 0.9
CLOCK = (240, 280)
PAN_ROW_Y = WORKTOP + 10 - 12
SKIP = (738, 536)
# the golden-brown top of a baked layer, laid over its colour
CRUST, CRUST_ALPHA = "#D9A05B", 0.35


def on_shelf(drawing, item_y, shelf_top):
    """The art's drop inside its clip at item_y so that it stands on a wall shelf whose board's
    top is at shelf_top (the viewBox keeps a few units of margin under the drawing)."""
    x, y, w, h = (float(v) for v in re.search(r'viewBox="([^"]+)"', D[drawing]()).group(1).split())
    return round(shelf_top - item_y - (y + h) + 3)


def takeable(symbols, name, art, emptied=None):
    """Ingredient frames: 1 not yet offered, 2 used, 3 taken, 4 offered (5: emptied)."""
    s = Sym(5 if emptied else 4)
    s.layer("glow", P("r3Pulse", frames=[4, 4], scale=0.6))
    places = []
    for f, alpha in ((1, 1), (2, 0.35), (3, 0.18), (4, 1)):
        for p in art:
            q = dict(p, frames=[f, f])
            if alpha != 1:
                q["keys"] = [dict(q["keys"][0], alpha=alpha)]
            places.append(q)
    if emptied:
        for p in emptied:
            places.append(dict(p, frames=[5, 5]))
    s.layer("art", *places)
    for f in range(1, s.frames + 1):
        s.act(f, stop())
    symbols[name] = s
    return name


def controller(symbols, name, frames, rows, stops):
    """A step controller: rows (frame, op, with_effect); stops (frame, op) stop and call."""
    s = Sym(frames)
    s.act(1, stop())
    for f, op, eff in rows:
        s.act(f, call(op))
        if eff:
            s.act(f, sound("effectsound"))
    for f, op in stops:
        s.act(f, stop(), call(op))
    symbols[name] = s


def cook_out(pos, fast=False):
    return "cookOut%d%s" % (pos, "Fast" if fast else "")


def hint(symbols, name, frames):
    """arrowMc1 of one step: frame -> (arrow x, y, hit zone (x, y, scale) or None[, turn]).
    The arrow points down; a turn of -90 makes it point right."""
    s = Sym(28)
    arrows, zones = [], []
    for f, pose in frames.items():
        ax, ay, hit = pose[:3]
        turn = pose[3] if len(pose) > 3 else 0
        arrows.append(P("r3HintBob", frames=[f, f], x=ax, y=ay, rotation=turn, mouse=False))
        if hit:
            hx, hy, sc = hit
            zones.append(P("r3HitZoneClip", "hitMc1", [f, f], hx, hy, scale=sc))
    s.layer("arrow", *arrows)
    s.layer("hit", *zones)
    for f in range(1, 29):
        s.act(f, stop())
    symbols[name] = s


def bubble(symbols):
    pics = {1: [P("r3_jug", y=4, tint="#FFFFFF"), P("r3_jug_glass_fill", y=10, tint=JUG_BATTER)],
            2: [P("r3_spoon", y=10, rotation=-30), P("r3_spoon_batter", x=3, y=12, tint=CREAM_BATTER)],
            3: [P("r3_layer", y=30 - i * 12, scale=0.5, tint=c) for i, c in enumerate(RAINBOW)],
            4: [P("r3_bowl_back", y=-8, scale=0.6), P("r3_yolk", x=-14, y=-8, scale=0.8), P("r3_yolk", x=16, y=-10, scale=0.8),
                P("r3_bowl_front", y=-8, scale=0.6)],
            5: [P("r3_food_colours", y=0, scale=1.4)],
            6: [P("r3_small_bowl", y=10, scale=0.8)],
            7: [P("r3_slice", x=0, y=50, scale=0.55)]}
    def under_word(p, k=0.72, dy=18):
        # the picture a little smaller and lower, so the word above it stays clear of it
        key = dict(p["keys"][0])
        key["x"] = key.get("x", 0) * k
        key["y"] = key.get("y", 0) * k + dy
        key["scaleX"] = key.get("scaleX", 1) * k
        key["scaleY"] = key.get("scaleY", 1) * k
        return dict(p, keys=[key])
    pics = {f: [under_word(p) for p in ps] for f, ps in pics.items()}
    for side, draw_ in (("L", "r3_bubble"), ("R", "r3_bubble_r")):
        s = Sym(8, {"end": 8})
        places = []
        for f in range(1, 8):
            places.append(P(draw_, frames=[f, f]))
            for p in pics[f]:
                places.append(dict(p, frames=[f, f]))
            places.append(P("r3_word_yummy" if f in (2, 7) else "r3_word_great", frames=[f, f], y=-46, scale=0.66))
        s.layer("art", *places)
        for f in range(1, 9):
            s.act(f, stop())
        symbols["r3Bubble" + side] = s


def mixer_loop(symbols):
    s = Sym(73)
    s.act(1, stop()).act(3, sound("mixersound")).act(37, sound("mixersound")).act(73, goto(2, play=True))
    symbols["r3MixerLoop"] = s


def switch(symbols):
    s = Sym(2)
    s.layer("art", P("r3_switch_off", frames=[1, 1]), P("r3_switch_on", frames=[2, 2]))
    s.act(1, stop()).act(2, stop())
    symbols["r3Switch"] = s


def jitter(first, last, amp=2.0, step=2, base_x=0, base_y=0):
    keys = []
    for i, f in enumerate(range(first, last + 1, step)):
        keys.append(K(f, "linear", x=base_x + (amp if i % 2 else -amp), y=base_y))
    keys.append(K(last + 1 if last + 1 > keys[-1]["frame"] else last, x=base_x, y=base_y))
    return keys


def behind_counter(f, side="l"):
    """The cook, and the counter in front of her place drawn again over her: she stands behind
    the worktop, and everything standing on it is placed after these."""
    return [P("r3Cook", "modelClip1", [f, f]), P("r3_counter_front_" + side, None, [f, f])]


def step_common(main, f, cook_pose_frames, bubble_side, bubble_xy, hint_sym, controller_sym=None, ctrl_name=None):
    pl = [P("r3Bubble" + bubble_side, "dreamMc1", [f, f], *bubble_xy),
          P(hint_sym, "arrowMc1", [f, f]),
          P("kitHubBtn", "menuBut", [f, f], *HUB_XY)]
    if controller_sym:
        pl.append(P(controller_sym, ctrl_name, [f, f]))
    return pl


# --- step 2/11: the blender jug ---------------------------------------------------------------

def step2(symbols, main):
    for i, d in enumerate(["r3_food_flour", "r3_food_sugar", "r3_food_milk", "r3_food_butter"], start=1):
        takeable(symbols, "r3S2Item%d" % i, [P(d, y=on_shelf(d, 290, S2_SHELF) if i <= 2 else 0)])
    bm = Sym(1).layer("switch", P("r3Switch", "onMc1", x=0, y=50))
    symbols["r3BlenderMc"] = bm
    bl = Sym(1).layer("base", P("r3_blender_base")).layer("mc", P("r3BlenderMc", "mc"))
    symbols["r3Blender"] = bl
    j = Sym(245)
    j.layer("back", P("r3_jug_glass", frames=[1, 245], alpha=0.3))
    # the batter: flour, sugar, milk, then whirled smooth
    j.layer("batter", P("r3_jug_fill", frames=[9, 245], keys=[
        K(9, "quadOut", x=0, y=-2, scaleX=0.96, scaleY=0.02, tint=JUG_FLOUR), K(21, scaleY=0.16),
        K(30, "linear", scaleY=0.16), K(60, scaleY=0.26, tint="#FFDD85"),
        K(95, "linear", scaleY=0.26, tint="#FFDD85"), K(133, scaleY=0.62, tint="#FFE08A"),
        K(135, "linear", scaleY=0.62, tint="#FFE08A"), K(232, scaleY=0.7, tint=JUG_BATTER),
        K(245, scaleY=0.7, tint=JUG_BATTER)]))
    j.layer("falling", P("r3_food_flour", frames=[2, 12], keys=[K(2, "quadIn", x=0, y=-300, rotation=-20), K(9, y=-120, rotation=160, alpha=1),
                                                                 K(12, y=-90, scale=0.4, alpha=0)]),
            P("r3_food_sugar", frames=[22, 79], keys=[K(22, "quadOut", x=60, y=-250, rotation=0, alpha=0), K(30, x=40, y=-230, rotation=120, alpha=1),
                                                       K(60, "quadIn", x=40, y=-230, rotation=120), K(79, x=90, y=-260, rotation=20, alpha=0)]),
            *[P("r3_drop", frames=[30 + k * 6, 42 + k * 6], keys=[K(30 + k * 6, "quadIn", x=(k % 3 - 1) * 8, y=-200, scale=0.7, tint="#FFFFFF"),
                                                                  K(42 + k * 6, y=-40, alpha=0.2)]) for k in range(5)],
            P("r3_food_milk", frames=[80, 133], keys=[K(80, "quadOut", x=70, y=-260, rotation=0, alpha=0), K(90, x=52, y=-250, rotation=130, alpha=1),
                                                       K(125, "quadIn", x=52, y=-250, rotation=130), K(133, x=90, y=-280, rotation=30, alpha=0)]),
            P("r3_stream", frames=[93, 129], keys=[K(93, "quadOut", x=0, y=-220, scaleX=0.9, scaleY=0.1, tint="#FFFFFF"),
                                                    K(100, scaleY=1.3), K(122, "quadIn", scaleY=1.3), K(129, y=-100, scaleY=0.1)]),
            P("r3_food_butter", frames=[134, 170], keys=[K(134, "linear", x=0, y=-96, scale=0.6), K(170, y=-90, scale=0.2, alpha=0)]))
    j.layer("whirl", P("r3_swirl", frames=[135, 245], keys=[K(135, "linear", x=0, y=-96, rotation=0, scale=0.8, tint=STIR),
                                                           K(232, "quadOut", rotation=4320, scale=0.9), K(245, rotation=4500, alpha=0)]),
            *[P("r3_drop", frames=[140 + k * 18, 156 + k * 18], keys=[K(140 + k * 18, "quadOut", x=(-1) ** k * 20, y=-150, scale=0.5, tint=CREAM_BATTER),
                                                                   K(156 + k * 18, y=-200, alpha=0)]) for k in range(5)])
    j.layer("glass", P("r3_jug_glass", frames=[1, 245]))
    j.layer("blender", P("r3Blender", "blender", [1, 245], keys=[K(1, x=0, y=0)] + jitter(135, 231)))
    j.act(1, stop()).act(9, sound("mixsound")).act(21, stop(), call("stepone1"))
    for f in (32, 38, 44, 51, 57):
        j.act(f, sound("mixsound"))
    j.act(79, stop(), call("stepone2")).act(93, sound("teapoursound")).act(129, call("stopTeasoundChannel"))
    j.act(133, stop(), call("stepone3"))
    for f in (135, 173, 205):
        j.act(f, sound("mixersound"))
    j.act(232, stop(), call("stepone8")).act(245, stop(), call("stepone4"))
    symbols["r3Jug"] = j
    controller(symbols, "r3Ctrl1", 34,
               [(3, "revealIn_itemMc1", True), (6, "revealIn_itemMc2", False), (9, "revealIn_mainItem1", True),
                (12, "revealIn_itemMc3", False), (20, "revealOut_itemMc1", True), (23, "revealOut_itemMc2", False),
                (26, "revealOut_mainItem1", True), (29, "revealOut_itemMc3", False), (31, cook_out(4, True), False),
                (34, "revealOut_itemMc4", False)],
               [(15, "startFunc02"), (34, "stepone6")])
    symbols["r3Ctrl1"].act(15, call("revealIn_itemMc4"), sound("effectsound")).act(31, sound("giftsound1"))
    hint(symbols, "r3Hint2", {2: (400, 150, None), 27: (400, 366, (400, 402, 1.1))})
    f = 4
    main.layer("step 2", P("r3MixerLoop", "mixsudCtrl", [f, f]), *behind_counter(f), P("r3_wall_shelf", None, [f, f], 645, S2_SHELF),
               P("r3Jug", "mainItem1", [f, f], 400, 352),
               P("r3S2Item1", "itemMc1", [f, f], 590, 290), P("r3S2Item2", "itemMc2", [f, f], 700, 290),
               P("r3S2Item3", "itemMc3", [f, f], 590, 420), P("r3S2Item4", "itemMc4", [f, f], 700, 420),
               *step_common(main, f, None, "L", (250, 150), "r3Hint2", "r3Ctrl1", "ctrlMc1"))


# --- steps 3/11 and 4/11: the mixing bowl ---------------------------------------------------------

def big_bowl(symbols):
    b = Sym(427)
    b.layer("back", P("r3_bowl_back", frames=[1, 427]))
    eggs = []
    for n, (f0, x) in enumerate(((2, 0), (19, 20), (37, -20))):
        eggs.append(P("r3_egg", frames=[f0, f0 + 7], keys=[K(f0, "quadIn", x=x, y=-130), K(f0 + 7, y=-34)]))
        eggs.append(P("r3_egg_crack", frames=[f0 + 7, f0 + 13], keys=[K(f0 + 7, "quadOut", x=x, y=-34), K(f0 + 13, y=-60, alpha=0)]))
        eggs.append(P("r3_yolk", frames=[f0 + 8, 80], keys=[K(f0 + 8, "quadIn", x=x, y=-30, scale=0.7), K(f0 + 15, y=4, scale=1),
                                                            K(58, "linear", y=4, scale=1), K(80, y=2, scale=0.6, alpha=0)]))
    b.layer("eggs", *eggs)
    b.layer("batter", P("r3_batter", frames=[58, 427], keys=[
        K(58, "quadOut", x=0, y=6, scaleX=0.4, scaleY=0.3, tint="#FFE39A"), K(105, y=2, scaleX=0.7, scaleY=0.6),
        K(153, "linear", y=0, scaleX=0.8, scaleY=0.8, tint="#FFE7A8"), K(205, y=-2, scaleX=0.86, scaleY=0.9, tint="#FFEBB5"),
        K(269, "linear", y=-6, scaleX=0.9, scaleY=1.0, tint="#FFEEC0"), K(305, y=-10, scaleX=0.92, scaleY=1.1, tint="#FFF0C6"),
        K(417, "linear", y=-12, scaleX=0.94, scaleY=1.2, tint=CREAM_BATTER), K(427, y=-12, scaleX=0.94, scaleY=1.2, tint=CREAM_BATTER)]))
    pours = [("r3_food_sugar", 58, 105), ("r3_food_vanilla", 106, 153), ("r3_food_powder", 154, 205),
             ("r3_food_flour", 206, 269), ("r3_food_milk", 270, 305)]
    pl = []
    for d, f0, f1 in pours:
        pl.append(P(d, frames=[f0, f1], keys=[K(f0, "quadOut", x=90, y=-150, rotation=0, alpha=0), K(f0 + 8, x=60, y=-130, rotation=120, alpha=1),
                                              K(f1 - 10, "quadIn", x=60, y=-130, rotation=120), K(f1, x=100, y=-170, rotation=20, alpha=0)]))
        for k in range(4):
            g = f0 + 10 + k * 7
            pl.append(P("r3_drop", frames=[g, g + 10], keys=[K(g, "quadIn", x=30 - k * 6, y=-110, scale=0.7, tint="#FFFFFF"), K(g + 10, y=-10, alpha=0.3)]))
    pl.append(P("r3_food_butter", frames=[306, 340], keys=[K(306, "linear", x=0, y=-30, scale=0.6), K(340, y=-20, scale=0.2, alpha=0)]))
    b.layer("pours", *pl)
    b.layer("stir", P("r3_swirl", frames=[60, 427], keys=[
        K(60, "linear", x=0, y=-8, rotation=0, scale=0.7, alpha=0.9, tint=STIR), K(205, rotation=1440), K(206, "linear", rotation=1440),
        K(305, rotation=2400), K(307, "linear", rotation=2400), K(417, "quadOut", rotation=8000), K(427, rotation=8200, alpha=0.3)]))
    b.layer("front", P("r3_bowl_front", frames=[1, 427]))
    b.layer("blender", P("r3StandMixer", "blender", [206, 427], keys=[K(206, "quintOut", x=0, y=-260, alpha=0), K(222, x=0, y=0, alpha=1),
                                                                      K(306, x=0, y=0)] + jitter(307, 416)))
    # while the mixer runs, the batter whirls round the beater's foot, over it: a swirl turning
    # flat on the batter's top (the turn inside a clip squashed from outside), in step with the bowl
    top = Sym(121)
    top.layer("swirl", P("r3_swirl", frames=[1, 121], keys=[K(1, "linear", rotation=0, scale=1.0, tint=STIR),
                                                            K(111, "quadOut", rotation=5600), K(121, rotation=5800, alpha=0)]))
    top.act(121, stop())
    symbols["r3StirTop"] = top
    b.layer("whirl over beater", P("r3StirTop", None, [307, 427], x=0, y=-8, scaleX=1.0, scaleY=0.38, alpha=0.95, mouse=False))
    b.act(1, stop())
    for f in (2, 19, 37):
        b.act(f, sound("eggsound"))
    b.act(18, stop(), call("steptwo1")).act(36, stop(), call("steptwo1")).act(57, stop(), call("steptwo2"))
    for f in (65, 71, 77, 84, 114, 120, 125, 130, 135, 165, 170, 176, 182, 188, 227, 233, 239, 247, 254):
        b.act(f, sound("mixsound"))
    b.act(105, stop(), call("steptwo3")).act(153, stop(), call("steptwo4")).act(205, stop(), call("steptwo5"))
    b.act(269, stop(), call("stepfour1"))
    for f in (274, 278, 285, 291, 296):
        b.act(f, sound("spraysound"))
    b.act(305, stop(), call("stepfour2"))
    for f in (308, 345, 383):
        b.act(f, sound("mixersound"))
    b.act(417, stop(), call("stepfour7")).act(427, stop(), call("stepfour3"))
    symbols["r3BigBowl"] = b
    sm = Sym(1)
    # the stand's foot on the worktop beside the bowl's; the head high enough that the whirl
    # in the batter shows under it
    sm.layer("stand", P("r3_mixer_stand", x=0, y=70))
    sm.layer("head", P("r3_mixer_head", x=0, y=-44))
    sm.layer("mc", P("r3StandMixerMc", "mc"))
    symbols["r3StandMixer"] = sm
    symbols["r3StandMixerMc"] = Sym(1).layer("switch", P("r3Switch", "onMc1", x=-95, y=-40))


def step3(symbols, main):
    box = Sym(4)
    box.layer("box", P("r3_eggbox", frames=[1, 4]))
    box.layer("eggs", P("r3_egg", frames=[1, 3], x=-36, y=-18), P("r3_egg", frames=[1, 2], x=0, y=-18), P("r3_egg", frames=[1, 1], x=36, y=-18))
    for f in range(1, 5):
        box.act(f, stop())
    symbols["r3EggBox"] = box
    for i, d in ((2, "r3_food_sugar"), (3, "r3_food_vanilla"), (4, "r3_food_powder")):
        takeable(symbols, "r3S3Food%d" % i, [P(d, y=on_shelf(d, 300, S3_SHELF))])
    controller(symbols, "r3Ctrl2", 34,
               [(3, "revealIn_foodMc1", True), (6, "revealIn_foodMc2", False), (9, "revealIn_mainItem2", True),
                (12, "revealIn_foodMc4", False), (20, "revealOut_foodMc1", True), (23, "revealOut_foodMc2", False),
                (26, "revealOut_mainItem2", True), (29, "revealOut_foodMc4", False), (31, cook_out(6), False),
                (34, "revealOut_foodMc3", False)],
               [(15, "startFunc03"), (34, "steptwo7")])
    symbols["r3Ctrl2"].act(15, call("revealIn_foodMc3"), sound("effectsound")).act(31, sound("giftsound1"))
    hint(symbols, "r3Hint3", {7: (170, 440, None), 8: (430, 290, None)})  # the eggs' arrow clear of the shelf
    f = 5
    main.layer("step 3", *behind_counter(f, "r"), P("r3_wall_shelf_long", None, [f, f], 170, S3_SHELF),
               P("r3BigBowl", "mainItem2", [f, f], 430, BOWL_Y),
               P("r3EggBox", "foodMc1", [f, f], 170, WORKTOP - 24),
               P("r3S3Food2", "foodMc2", [f, f], 70, 300), P("r3S3Food3", "foodMc3", [f, f], 170, 300),
               P("r3S3Food4", "foodMc4", [f, f], 270, 300),
               *step_common(main, f, None, "R", (560, 140), "r3Hint3", "r3Ctrl2", "ctrlMc2"))


def step4(symbols, main):
    for i, d in ((1, "r3_food_flour"), (2, "r3_food_milk"), (3, "r3_food_butter")):
        takeable(symbols, "r3S4Item%d" % i, [P(d, y=on_shelf(d, 300, S4_SHELF) if i <= 2 else 0)])
    controller(symbols, "r3Ctrl3", 31,
               [(3, "revealIn_itemMc1", True), (6, "revealIn_itemMc2", False), (9, "revealIn_mainItem3", True),
                (20, "revealOut_itemMc1", True), (23, "revealOut_itemMc2", False), (26, "revealOut_mainItem3", True),
                (28, cook_out(4), False), (31, "revealOut_itemMc3", False)],
               [(12, "startFunc04"), (31, "stepfour5")])
    symbols["r3Ctrl3"].act(12, call("revealIn_itemMc3")).act(28, sound("giftsound1"))
    hint(symbols, "r3Hint4", {8: (440, 240, None), 28: (325, 314, (325, 350, 1.1))})
    f = 6
    main.layer("step 4", P("r3MixerLoop", "mixsudCtrl", [f, f]), *behind_counter(f), P("r3_wall_shelf", None, [f, f], 670, S4_SHELF),
               P("r3BigBowl", "mainItem3", [f, f], 440, BOWL_Y),
               P("r3S4Item1", "itemMc1", [f, f], 620, 300), P("r3S4Item2", "itemMc2", [f, f], 720, 300),
               P("r3S4Item3", "itemMc3", [f, f], 670, 430),
               *step_common(main, f, None, "L", (250, 150), "r3Hint4", "r3Ctrl3", "ctrlMc3"))


# --- step 5/11: one spoonful ---------------------------------------------------------------------

def step5(symbols, main):
    takeable(symbols, "r3S5Spoon", [P("r3_spoon", rotation=-30)])
    b1 = Sym(20)
    b1.layer("bowl", P("r3_small_bowl", frames=[1, 20], scale=1.2))
    b1.layer("batter", P("r3_batter", frames=[1, 20], keys=[K(1, "linear", y=-34, scaleX=0.72, scaleY=0.9, tint=CREAM_BATTER),
                                                            K(12, y=-30, scaleX=0.72, scaleY=0.75), K(20, y=-30, scaleX=0.72, scaleY=0.75)]))
    # the spoon dips in behind the bowl's front wall, into the batter, and comes up full
    b1.layer("spoon", P("r3_spoon", frames=[2, 19], keys=[K(2, "quadIn", x=30, y=-120, rotation=-30), K(10, "quadOut", x=10, y=-14, rotation=-10),
                                                           K(19, x=30, y=-130, rotation=-30, alpha=0.4)]),
             P("r3_spoon_batter", frames=[10, 19], keys=[K(10, "quadOut", x=10, y=-10, tint=CREAM_BATTER), K(19, x=32, y=-126)]))
    # the bowl's front wall over the spoon while it is in the batter
    b1.layer("front", P("r3_small_bowl_front", frames=[1, 20], scale=1.2))
    b1.act(1, stop()).act(20, stop(), call("stepseven1"))
    symbols["r3BatterBowl"] = b1
    b2 = Sym(30)
    b2.layer("bowl", P("r3_small_bowl", frames=[1, 30], scale=1.2))
    b2.layer("batter", P("r3_batter", frames=[14, 30], keys=[K(14, "quadOut", y=-20, scaleX=0.2, scaleY=0.2, tint=CREAM_BATTER),
                                                             K(30, y=-30, scaleX=0.6, scaleY=0.6)]))
    b2.layer("spoon", P("r3_spoon", frames=[2, 28], keys=[K(2, "quadOut", x=20, y=-130, rotation=-30), K(10, x=0, y=-110, rotation=-120),
                                                           K(20, "quadIn", x=0, y=-110, rotation=-120), K(28, x=20, y=-140, rotation=-40, alpha=0)]),
             P("r3_spoon_batter", frames=[8, 20], keys=[K(8, "quadIn", x=-10, y=-100, tint=CREAM_BATTER), K(20, x=0, y=-24, scale=1.4)]))
    b2.layer("front", P("r3_small_bowl_front", frames=[1, 30], scale=1.2))
    b2.layer("sparkle", P("r3_sparkle", frames=[22, 30], keys=[K(22, "quadOut", x=-40, y=-60, scale=0.3), K(30, x=-50, y=-80, scale=1.2, alpha=0)]))
    b2.act(1, stop()).act(30, stop(), call("stepseven2"))
    symbols["r3SecondBowl"] = b2
    controller(symbols, "r3Ctrl4", 28,
               [(3, "revealIn_spoonMc", True), (6, "revealIn_bowlMc1", False), (20, "revealOut_spoonMc", True),
                (23, "revealOut_bowlMc1", False), (25, cook_out(4), False), (28, "revealOut_bowlMc2", False)],
               [(9, "startFunc07"), (28, "stepseven4")])
    symbols["r3Ctrl4"].act(9, call("revealIn_bowlMc2"), sound("effectsound")).act(25, sound("giftsound1"))
    hint(symbols, "r3Hint5", {11: (350, 310, None), 10: (620, 310, None)})
    f = 7
    main.layer("step 5", *behind_counter(f), P("r3BatterBowl", "bowlMc1", [f, f], 350, 450), P("r3SecondBowl", "bowlMc2", [f, f], 620, 450),
               P("r3S5Spoon", "spoonMc", [f, f], 490, 404),  # leaning on the counter between the bowls
               *step_common(main, f, None, "L", (250, 150), "r3Hint5", "r3Ctrl4", "ctrlMc4"))


# --- steps 6/11 and 7/11: seven colours, seven pans -----------------------------------------------

POUR6 = [(22, 50, 66), (24, 49, 65), (24, 49, 65), (25, 50, 65), (25, 49, 65), (25, 50, 65), (24, 49, 65)]
POUR7 = [(14, 47, 65), (12, 46, 60), (13, 46, 60), (15, 47, 60), (14, 48, 60), (13, 46, 60), (13, 47, 60)]


def step6(symbols, main):
    for n in range(1, 8):
        c = RAINBOW[n - 1]
        takeable(symbols, "r3Paint%d" % n, [P("r3_bottle", tint=c), P("r3_bottle_label")],
                 emptied=[P("r3_bottle", tint="#EEEEEE", alpha=0.6), P("r3_bottle", scaleY=0.25, y=30, tint=c)])
        snd, mark, end = POUR6[n - 1]
        a = Sym(end)
        a.layer("batter", P("r3_batter", frames=[1, end], keys=[K(1, x=0, y=-26, scaleX=0.7, scaleY=0.8, tint=CREAM_BATTER),
                                                                 K(snd, "quadInOut", tint=CREAM_BATTER), K(end - 4, tint=c), K(end, tint=c)]))
        a.layer("bottle", P("r3_bottle", frames=[2, end - 6], keys=[K(2, "quadOut", x=70, y=-150, rotation=0, alpha=0, tint=c),
                                                                   K(12, x=40, y=-120, rotation=-130, alpha=1), K(mark, "quadIn", x=40, y=-120, rotation=-130),
                                                                   K(end - 6, x=90, y=-170, rotation=-20, alpha=0)]))
        a.layer("drops", *[P("r3_drop", frames=[14 + k * 5, 24 + k * 5], keys=[K(14 + k * 5, "quadIn", x=10 + (k % 2) * 6, y=-90, tint=c),
                                                                           K(24 + k * 5, y=-24, alpha=0.2)]) for k in range(6)])
        # a thin stream of colour from the bottle's mouth into the batter while it pours
        a.layer("stream", P("r3_stream", frames=[13, mark], keys=[K(13, "quadOut", x=10, y=-84, scaleX=0.55, scaleY=0.05, tint=c),
                                                                 K(17, scaleY=0.5), K(mark - 4, "quadIn", scaleY=0.5),
                                                                 K(mark, y=-34, scaleY=0.05)]))
        a.layer("swirl", P("r3_swirl", frames=[snd, end], keys=[K(snd, "linear", y=-26, scale=0.6, rotation=0, tint=c),
                                                               K(end, rotation=900, alpha=0)]))
        a.act(1, stop()).act(snd, sound("dressupsound")).act(mark, call("colourEmptied"))
        a.act(end, stop(), call("stepfive13" if n == 7 else "stepfive%d" % (2 * n - 1)))
        symbols["r3ColourAnim%d" % n] = a
    bowl = Sym(7)
    bowl.layer("bowl", P("r3_small_bowl", frames=[1, 7], scale=1.2))
    bowl.layer("pour", *[P("r3ColourAnim%d" % n, "colorAnim", [n, n]) for n in range(1, 8)])
    for f in range(1, 8):
        bowl.act(f, stop())
    symbols["r3ColourBowls"] = bowl
    rows = []
    for k, fr in enumerate((3, 6, 9, 13, 17, 21), start=1):
        rows.append((fr, "revealIn_paintMc%d" % k, fr in (3, 9, 17)))
    rows += [(30, "revealOut_bowlMc", True), (34, cook_out(6), False)]
    controller(symbols, "r3Ctrl5", 38, rows, [(24, "startFunc05"), (38, "stepfive15")])
    symbols["r3Ctrl5"].act(24, call("revealIn_paintMc7"), sound("effectsound")).act(34, sound("giftsound1"))
    hint(symbols, "r3Hint6", {9: (COLOUR_BOWL[0], COLOUR_BOWL[1] - 120, None)})
    f = 8
    # the bowl on the worktop between the bottles and the cook, who stands on the right: it
    # slides in from the right behind her
    main.layer("step 6", P("r3ColourBowls", "bowlMc", [f, f], *COLOUR_BOWL), *behind_counter(f, "r"),
               *[P("r3Paint%d" % n, "paintMc%d" % n, [f, f], 44 + (n - 1) * 62, WORKTOP - 41, scale=0.9) for n in range(1, 8)],
               *step_common(main, f, None, "R", (560, 140), "r3Hint6", "r3Ctrl5", "ctrlMc5"))


def step7(symbols, main):
    for n in range(1, 8):
        c = RAINBOW[n - 1]
        takeable(symbols, "r3Batter%d" % n, [P("r3_jug", scale=0.72, tint="#FFFFFF"), P("r3_jug_glass_fill", y=4, scale=0.72, tint=c)])
        snd, stop_at, end = POUR7[n - 1]
        a = Sym(end)
        a.layer("fill", P("r3_pan_fill", frames=[snd + 2, end], keys=[K(snd + 2, "quadOut", x=0, y=-14, scaleX=0.2, scaleY=0.4, tint=c),
                                                                     K(stop_at, x=0, y=-18, scaleX=1, scaleY=1), K(end, y=-18, scaleX=1, scaleY=1)]))
        a.layer("jug", P("r3_jug", frames=[2, end - 4], keys=[K(2, "quadOut", x=90, y=-140, rotation=0, alpha=0, scale=0.8),
                                                              K(10, x=60, y=-110, rotation=-110, alpha=1), K(stop_at, "quadIn", x=60, y=-110, rotation=-110),
                                                              K(end - 4, x=110, y=-160, rotation=-10, alpha=0)]),
                P("r3_jug_glass_fill", frames=[2, end - 4], keys=[K(2, "quadOut", x=90, y=-136, rotation=0, alpha=0, scale=0.8, tint=c),
                                                                  K(10, x=57, y=-108, rotation=-110, alpha=1), K(stop_at, "quadIn", x=57, y=-108, rotation=-110),
                                                                  K(end - 4, x=110, y=-156, rotation=-10, alpha=0)]))
        a.layer("stream", P("r3_stream", frames=[snd, stop_at], keys=[K(snd, "quadOut", x=20, y=-120, scaleX=0.9, scaleY=0.1, tint=c),
                                                                     K(snd + 6, scaleY=0.85), K(stop_at - 5, "quadIn", scaleY=0.85),
                                                                     K(stop_at, y=-30, scaleY=0.1)]))
        a.act(1, stop()).act(snd, sound("teapoursound")).act(stop_at, call("stopTeasoundChannel"))
        a.act(end, stop(), call("stepsix13" if n == 7 else "stepsix%d" % (2 * n - 1)))
        symbols["r3PanAnim%d" % n] = a
    pan = Sym(7)
    pan.layer("pan", P("r3_pan", frames=[1, 7], scale=1.2))
    pan.layer("pour", *[P("r3PanAnim%d" % n, "colorAnim", [n, n], scale=1.2) for n in range(1, 8)])
    for f in range(1, 8):
        pan.act(f, stop())
    symbols["r3Pans"] = pan
    rows = [(fr, "revealIn_colorCake%d" % k, fr in (3, 9, 17)) for k, fr in enumerate((3, 6, 9, 13, 17, 21), start=1)]
    rows += [(30, "revealOut_panMc", True), (34, cook_out(4), False)]
    controller(symbols, "r3Ctrl6", 38, rows, [(24, "startFunc06"), (38, "stepsix15")])
    symbols["r3Ctrl6"].act(24, call("revealIn_colorCake7"), sound("effectsound")).act(34, sound("giftsound1"))
    hint(symbols, "r3Hint7", {10: (470, 300, None)})
    f = 9
    # the pan at the back of the worktop, the seven jugs in a row in front of it
    main.layer("step 7", *behind_counter(f), P("r3Pans", "panMc", [f, f], 470, 420),
               *[P("r3Batter%d" % n, "colorCake%d" % n, [f, f], 250 + (n - 1) * 82, WORKTOP + 10 - 27, scale=0.86)
                 for n in range(1, 8)],
               *step_common(main, f, None, "L", (250, 150), "r3Hint7", "r3Ctrl6", "ctrlMc6"))


# --- step 8/11: baking seven layers ------------------------------------------------------------------

def door_keys(frames_and_scale):
    ks = []
    for f, s, ease in frames_and_scale:
        ks.append(K(f, ease, x=0, y=98 * (1 - s), scaleX=1, scaleY=max(s, 0.001), alpha=1 if s > 0.02 else 0))
    return ks


def step8(symbols, main):
    for n in range(1, 8):
        c = RAINBOW[n - 1]
        s = Sym(5)
        s.layer("glow", P("r3Pulse", frames=[5, 5], scale=0.6))
        pl = []
        for f, a in ((1, 1), (2, 1), (3, 1), (4, 0.18), (5, 1)):
            pl += [P("r3_pan", frames=[f, f], alpha=a, scale=0.55), P("r3_pan_fill", frames=[f, f], y=-10, scale=0.55, alpha=a, tint=c)]
        s.layer("art", *pl)
        for f in range(1, 6):
            s.act(f, stop())
        symbols["r3CakePan%d" % n] = s
        # the batter rises slowly while the pan is in the oven, then shows baked
        rise = Sym(120)
        # the oven's light in the layer's colour, growing as it bakes, shows through the door's window
        rise.layer("light", P("r3_glow_white", frames=[1, 120], keys=[K(1, "quadOut", x=0, y=-24, scaleX=1.2, scaleY=0.8, tint=c, alpha=0.6),
                                                                      K(60, "quadInOut", scaleX=1.45, scaleY=1.0, alpha=1),
                                                                      K(120, scaleX=1.4, scaleY=0.95, alpha=0.9)]))
        rise.layer("batter", P("r3_pan_baked", frames=[1, 120], keys=[K(1, "quadInOut", x=0, y=-12, scaleX=0.8, scaleY=0.35, tint=c),
                                                                      K(120, y=-16, scaleX=0.8, scaleY=0.8, tint=c)]))
        # and its top turns golden brown as it bakes
        rise.layer("crust", P("r3_pan_baked", frames=[1, 120], keys=[K(1, "quadIn", x=0, y=-12, scaleX=0.8, scaleY=0.35, tint=CRUST, alpha=0),
                                                                     K(120, y=-16, scaleX=0.8, scaleY=0.8, tint=CRUST, alpha=CRUST_ALPHA)]))
        rise.act(120, stop())
        symbols["r3PanRise%d" % n] = rise
        mc = Sym(4)
        mc.layer("art", P("r3_pan", frames=[1, 3], scale=0.8), P("r3PanRise%d" % n, None, [1, 1]),
                 P("r3_pan_baked", frames=[2, 3], y=-14, scale=0.8, tint=c),
                 P("r3_pan_baked", frames=[2, 3], y=-14, scale=0.8, tint=CRUST, alpha=CRUST_ALPHA))
        for f in range(1, 5):
            mc.act(f, stop())
        symbols["r3PanBakeMc%d" % n] = mc
        t = Sym(30)
        end = (28, 29, 30, 28, 29, 30, 28)[n - 1]
        t.layer("board", P("r3_board", frames=[1, 30]))
        t.layer("layer", P("r3_layer", frames=[10, 30], keys=[K(10, "bounceOut", x=0, y=-80, scale=0.9, tint=c, alpha=0), K(12, alpha=1),
                                                              K(22, x=0, y=-26, scale=0.9), K(30, y=-26)]))
        t.layer("pan", P("r3_pan", frames=[1, end], keys=[K(1, "quadInOut", x=0, y=-120, rotation=0), K(9, x=0, y=-110, rotation=180),
                                                          K(14, "quadIn", y=-110, rotation=180), K(end, x=160, y=-170, rotation=180, alpha=0)]))
        t.layer("sparkle", *[P("r3_sparkle", frames=[20, end], keys=[K(20, "quadOut", x=0, y=-30, scale=0.3),
                                                                     K(end, x=dx, y=-60, scale=1, alpha=0)]) for dx in (-90, 90)])
        # a small cheer as the layer lands: a clap, stars in its colour and a word over it
        t.layer("cheer", *[P("r3_star", frames=[21, end], keys=[K(21, "quadOut", x=0, y=-40, scale=0.2, tint=c, rotation=0),
                                                                 K(end, x=sx, y=sy, scale=0.9, rotation=140, tint=c, alpha=0.2)])
                           for sx, sy in ((-110, -70), (-60, -110), (0, -125), (60, -110), (110, -70))],
                P("r3_word_yummy" if n % 2 == 0 else "r3_word_great", frames=[21, end],
                  keys=[K(21, "elasticOut", x=0, y=-70, scale=0.3), K(26, x=0, y=-96, scale=0.8), K(end, x=0, y=-100, scale=0.8)]))
        # reaching far off the left on the last frame, so that the fly to the right edge that
        # follows carries the board clear of the stage at once instead of easing to a stop on its edge
        t.layer("reach", P("r3_hit_zone", frames=[end, end], x=-560, y=-26, mouse=False))
        t.act(21, sound("clap1sound"))
        t.act(end, stop(), call("stepeight5"))
        symbols["r3TurnOut%d" % n] = t
    pb = Sym(7)
    pb.layer("pan", *[P("r3PanBakeMc%d" % n, "mc", [n, n]) for n in range(1, 8)])
    for f in range(1, 8):
        pb.act(f, stop())
    symbols["r3PanBake"] = pb
    on = Sym(2)
    on.layer("glow", P("r3_oven_glow", frames=[2, 2], x=-60, y=129))
    on.layer("knob", P("r3_switch_off", frames=[1, 1]), P("r3_switch_on", frames=[2, 2]))
    on.act(1, stop()).act(2, stop())
    symbols["r3OvenSwitch"] = on
    o = Sym(31)
    o.layer("body", P("r3_oven_body", frames=[1, 31]))
    o.layer("inside", P("r3PanBake", "panbake", [1, 31], 0, 22))
    o.layer("door", P("r3_oven_door", frames=[1, 31], keys=door_keys([(1, 1, None), (2, 1, "quadIn"), (7, 0, None), (9, 0, "quadOut"),
                                                                      (16, 1, None), (17, 1, "quadIn"), (22, 0, None), (25, 0, "quadOut"),
                                                                      (31, 1, None)])))
    o.layer("open door", P("r3_oven_door_open", frames=[6, 10], alpha=1), P("r3_oven_door_open", frames=[21, 26]))
    o.layer("switch", P("r3OvenSwitch", "onBut", [1, 31], 60, -120))
    o.act(1, stop()).act(3, sound("doorsound")).act(8, stop(), call("stepeight1")).act(9, sound("doorsound"))
    o.act(16, stop(), call("stepeight3")).act(17, sound("doorsound")).act(24, stop(), call("stepeight4")).act(31, stop())
    symbols["r3Oven"] = o
    ck = Sym(129)
    ck.layer("face", P("r3_clock", frames=[2, 129]))
    # the dots the hand has passed light up one by one, so the time going by shows
    ck.layer("lit", *[P("r3_clock_dot", frames=[2 + round(k * 127 / 12), 129], x=round(30 * math.sin(k * math.pi / 6), 1),
                        y=round(-30 * math.cos(k * math.pi / 6), 1)) for k in range(1, 12)])
    ck.layer("hand", P("r3_clock_hand", frames=[2, 129], keys=[K(2, "linear", rotation=0), K(129, rotation=360)]))
    ck.act(1, stop()).act(118, call("stopTimesoundChannel")).act(129, stop(), call("stepeight2"))
    symbols["r3Clock"] = ck
    bd = Sym(9, {"empty": 8, "end": 9})
    bd.layer("turn out", *[P("r3TurnOut%d" % n, None, [n, n]) for n in range(1, 8)])
    bd.layer("board", P("r3_board", frames=[8, 8]))
    for f in range(1, 10):
        bd.act(f, stop())
    symbols["r3BakeBoard"] = bd
    skip = Sym(1)
    skip.layer("art", P("r3_btn_blue"), P("r3_icon_skip"))
    symbols["r3SkipBtn"] = skip
    rows = [(fr, "revealIn_cakePan%d" % k, fr in (3, 9, 17)) for k, fr in enumerate((3, 6, 9, 13, 17, 21), start=1)]
    rows += [(30, "revealOut_ovenMc", True), (34, "revealOut_bakeMc", False), (38, cook_out(4), False)]
    controller(symbols, "r3Ctrl7", 42, rows, [(24, "startFunc08"), (42, "stepeight7")])
    symbols["r3Ctrl7"].act(24, call("revealIn_cakePan7"), sound("effectsound")).act(38, sound("giftsound1"))
    def at(x, y, sc=None):
        # a point of the oven's own drawing on the stage (the hints were drawn for it unscaled at 600, 280)
        p = (round(OVEN[0] + OVEN_SCALE * (x - 600)), round(OVEN[1] + OVEN_SCALE * (y - 280)))
        return p + (round(sc * OVEN_SCALE, 2),) if sc else p
    door = at(600, 300, 2.6)
    hint(symbols, "r3Hint8", {12: at(600, 190) + (door,), 13: (470, PAN_ROW_Y - 38, None),
                              14: at(600, 200) + (at(600, 330, 1.8),),
                              15: at(632, 160) + (at(660, 160, 1.1), -90), 21: at(632, 160) + (at(660, 160, 1.1), -90),
                              19: at(600, 250) + (None,), 18: (330, 300, None), 20: at(600, 190) + (door,)})
    f = 10
    main.layer("step 8", *behind_counter(f), P("r3Oven", "ovenMc", [f, f], *OVEN, scale=OVEN_SCALE),
               P("r3Clock", "clockmc", [f, f], *CLOCK, scale=1.25),
               P("r3BakeBoard", "bakeMc", [f, f], 320, 422),
               *[P("r3CakePan%d" % n, "cakePan%d" % n, [f, f], 230 + (n - 1) * 80, PAN_ROW_Y) for n in range(1, 8)],
               P("r3SkipBtn", "skipBut", [f, f], *SKIP),
               *step_common(main, f, None, "L", (250, 130), "r3Hint8", "r3Ctrl7", "ctrlMc7"))


# --- step 9/11: stacking and creaming ------------------------------------------------------------

def step9(symbols, main):
    stand = Sym(1)
    stand.layer("stand", P("r3_stand"))
    stack = []
    for n in range(1, 8):
        y = -16 - (n - 1) * 26
        cc = Sym(2)
        cc.layer("art", P("r3_layer", frames=[1, 1], tint=RAINBOW[n - 1]), P("r3_place_glow", frames=[2, 2]))
        cc.act(1, stop()).act(2, stop())
        symbols["r3Place%d" % n] = cc
        cr = Sym(73)
        cr.layer("cream", P("r3_cream_coat", frames=[2, 73], keys=[K(2, "linear", x=-88, y=-8, scaleX=0.05, scaleY=0.6),
                                                                   K(73, x=0, y=-8, scaleX=1, scaleY=0.6 if n < 7 else 1.0)]))
        cr.act(1, stop())
        for f in (5, 19, 33, 47, 60):
            cr.act(f, sound("spraysound"))
        cr.act(73, stop(), call("step_one2"))
        symbols["r3Cream%d" % n] = cr
        stack += [P("r3Place%d" % n, "creamClip%d" % n, x=0, y=y), P("r3Cream%d" % n, "cream%d" % n, x=0, y=y)]
    stand.layer("stack", *stack)
    symbols["r3CakeStand"] = stand
    for n in range(1, 8):
        s = Sym(3)
        s.layer("glow", P("r3Pulse", frames=[3, 3], scale=0.8))
        s.layer("art", P("r3_layer", frames=[1, 1], tint=RAINBOW[n - 1]), P("r3_layer", frames=[2, 2], alpha=0.18, tint=RAINBOW[n - 1]),
                P("r3_layer", frames=[3, 3], tint=RAINBOW[n - 1]))
        for f in (1, 2, 3):
            s.act(f, stop())
        symbols["r3Layer%d" % n] = s
    src = Sym(21)
    src.layer("bowl", P("r3_piping_bowl", frames=[1, 21]))
    src.layer("fill", P("r3_piping_bag", frames=[2, 20], keys=[K(2, "quadOut", x=30, y=-70, alpha=0), K(12, x=30, y=-140, alpha=1),
                                                               K(20, x=40, y=-180, alpha=0)]))
    src.act(1, stop()).act(21, stop(), call("step_one1"))
    symbols["r3CreamSource"] = src
    symbols["r3Inst"] = Sym(1).layer("art", P("r3_inst_rub"))
    symbols["r3KnifeFlat"] = Sym(1).layer("art", P("r3_knife_flat"))
    controller(symbols, "r3Ctrl10", 19, [(4, "revealOut_knifeMc", True), (7, "revealOut_cakeFlour", False),
                                         (11, "fadeOut_mainCakeMc", True), (11, "fadeOut_tableMc", False),
                                         (15, cook_out(4), False)], [(19, "step_one4")])
    symbols["r3Ctrl10"].act(15, sound("giftsound1"))
    hint(symbols, "r3Hint9", {23: (700, 340, (700, 430, 1.6))})
    f = 11
    pos = {1: (280, 416), 2: (280, 470), 3: (280, 416), 4: (280, 470), 5: (280, 416), 6: (280, 470), 7: (280, 416)}
    # the stand on its mat on the worktop, the knife in front of it
    symbols["r3StandMat"] = Sym(1).layer("art", P("r3_stand_mat"))
    main.layer("step 9", *behind_counter(f), P("r3StandMat", "tableMc", [f, f], 520, WORKTOP - 10),
               P("r3CakeStand", "mainCakeMc", [f, f], 520, WORKTOP - 10 - 72),
               P("r3KnifeFlat", "knifeMc", [f, f], 600, WORKTOP + 6),
               *[P("r3Layer%d" % n, "cake_%d" % n, [f, f], *pos[n]) for n in range(1, 8)],
               P("r3CreamSource", "cakeFlour", [f, f], 700, 440),
               P("r3Inst", "instMc", [f, f], 560, 200),
               *step_common(main, f, None, "L", (250, 150), "r3Hint9", "r3Ctrl10", "ctrlMc10"))


# --- step 10/11: cutting the cake ---------------------------------------------------------------------

def step10(symbols, main):
    k = Sym(3)
    k.layer("glow", P("r3Pulse", frames=[3, 3], scale=0.7))
    k.layer("art", P("r3_knife_flat", frames=[1, 1], alpha=0.5), P("r3_knife_flat", frames=[2, 2], alpha=0.18),
            P("r3_knife_flat", frames=[3, 3]))
    for f in (1, 2, 3):
        k.act(f, stop())
    symbols["r3KnifeSpot"] = k
    c = Sym(37, {"stop": 21, "start": 22})
    c.layer("cake", P("r3_whole_cake", frames=[1, 37]))
    c.layer("gap", P("r3_slice", frames=[30, 37], keys=[K(30, x=0, y=-18, scaleX=0.9, scaleY=1.08, color=[0.8, 0.8, 0.8, 1, 0, 0, 0, 0])]))
    c.layer("slice", P("r3_slice", frames=[30, 36], keys=[K(30, "quadOut", x=0, y=-18, scaleX=0.9, scaleY=1.08),
                                                          K(36, x=-60, y=-60, scaleX=0.9, scaleY=1.08, alpha=0)]))
    c.layer("cuts", P("r3_cut_line", frames=[10, 37], keys=[K(10, "quadOut", x=-36, y=-176, scaleY=0.1, tint="#B0A090"), K(21, scaleY=1.05)]),
            P("r3_cut_line", frames=[26, 37], keys=[K(26, "quadOut", x=36, y=-176, scaleY=0.1, tint="#B0A090"), K(32, scaleY=1.05)]))
    c.layer("knife", P("r3_knife", frames=[2, 20], keys=[K(2, "quadInOut", x=-36, y=-280), K(12, y=-140), K(20, y=-280, alpha=0)]),
            P("r3_knife", frames=[22, 30], keys=[K(22, "quadInOut", x=36, y=-280), K(27, y=-140), K(30, y=-280, alpha=0)]))
    c.act(1, stop()).act(6, sound("spraysound")).act(14, sound("spraysound")).act(21, stop(), call("steptwo_3"))
    c.act(28, sound("spraysound")).act(37, stop(), call("steptwo_1"))
    symbols["r3CutCake"] = c
    ln = Sym(30)
    ln.layer("guide", P("r3_cut_line", frames=[1, 1], x=-36, y=-176), P("r3_cut_line", frames=[21, 21], x=36, y=-176))
    ln.layer("markers", P("r3Marker1", "arrowhit1", [1, 1], -36, -180), P("r3Marker4", "arrowhit4", [1, 1], -36, -10),
             P("r3Marker1", "arrowhit1", [21, 21], 36, -180), P("r3Marker4", "arrowhit4", [21, 21], 36, -10))
    for f in range(1, 31):
        ln.act(f, stop())
    symbols["r3CutLine"] = ln
    symbols["r3Marker1"] = Sym(1).layer("art", P("r3_marker_start"))
    symbols["r3Marker4"] = Sym(1).layer("art", P("r3_marker_end"))
    pl = Sym(2)
    pl.layer("plate", P("r3_plate", frames=[1, 2]))
    pl.layer("slice", P("r3_slice", frames=[2, 2], y=6, scale=0.7))
    pl.act(1, stop()).act(2, stop())
    symbols["r3Plate"] = pl
    bg = Sym(3)
    bg.layer("art", P("r3_bg_kitchen", frames=[1, 3]))
    for f in (1, 2, 3):
        bg.act(f, stop())
    symbols["r3StepBackdrop"] = bg
    hint(symbols, "r3Hint10", {25: (250, 350, (250, 420, 2.0))})
    f = 12
    common = step_common(main, f, None, "L", (250, 150), "r3Hint10")
    main.layer("step 10", P("r3StepBackdrop", "backgroundMc", [f, f]), *behind_counter(f),
               P("r3Plate", "plateMc1", [f, f], 250, 430), P("r3KnifeSpot", "knifeMc1", [f, f], 250, WORKTOP + 4),
               P("r3CutCake", "mainCake2", [f, f], 520, 480), P("r3CutLine", "lineMc", [f, f], 520, 480),
               # the veil dims the cook too, but not the hub button, which still works
               *common[:-1], P("r3Veil", "veilMc", [f, f], mouse=False), common[-1],
               P("r3Panel", "pannelClip1", [f, f], 400, 300))


def cooking(symbols, main):
    bubble(symbols)
    mixer_loop(symbols)
    switch(symbols)
    symbols["r3HitZoneClip"] = Sym(1).layer("art", P("r3_hit_zone"))
    big_bowl(symbols)
    main.layer("kitchen", P("r3_bg_kitchen", frames=[4, 11]))
    for fn in (step2, step3, step4, step5, step6, step7, step8, step9, step10):
        fn(symbols, main)
