"""Recipe 2's cooking steps 1 to 8: the kitchen, the step clips every step shares (the cook,
the instruction card, the praise display and the staging clip), and each step's clips."""
from r2lib import *
import items
import steps_art as sa

TOOLS = {}
ARROW = {}
FS = "recipe2.steps.json"
STEP_FRAMES = (3, 10)
PRAISE_AT = (540, 215)  # the praise words, between the instruction card and the cook's hat
PACKS_AT = (400, 300)  # where a cut's stars burst

INSTRUCTIONS = {
    1: ("Step 1 of 9", "Snip the packs open!", "Snip, snip, hooray!"),
    2: ("Step 2 of 9", "Pour the packs in!", "All poured!"),
    3: ("Step 3 of 9", "Butter, sugar, then mix!", "Creamy!"),
    4: ("Step 4 of 9", "Mix it, then pour!", "Into the pan!"),
    5: ("Step 5 of 9", "Bake the sponge!", "Baked and sliced!"),
    6: ("Step 6 of 9", "Make the raspberry jam!", "Berry nice!"),
    7: ("Step 7 of 9", "Whip the rose cream!", "So fluffy!"),
    8: ("Step 8 of 9", "Build the cake!", "What a cake!"),
}


def kitchen():
    """The kitchen behind every step: striped rose wallpaper with bunting, a shelf of jars, a
    window with raspberry curtains, a tiled splashback and the worktop the goods stand on."""
    wall = '<rect width="800" height="380" fill="#FDE6EF"/>' + "".join(
        f'<rect x="{x}" y="0" width="26" height="380" fill="#FAD6E4"/>' for x in range(14, 800, 64))
    wall += "".join(f'<circle cx="{x + 46}" cy="{y}" r="3" fill="#FFFFFF" fill-opacity="0.8"/>' for x in range(14, 800, 64) for y in range(40, 330, 70))
    # bunting along the top, clear of the sound buttons in the corner
    flags = "".join(
        f'<path d="M {x} {14 + (x - 140) * (x - 800) / -9000:.1f} l 34 0 l -17 30 Z" fill="{(ROSE, RASP, CREAM)[i % 3]}" stroke="{deeper((ROSE, RASP, CREAM)[i % 3])}" stroke-width="2"/>'
        for i, x in enumerate(range(150, 780, 46)))
    bunting = f'<path d="M 140 14 Q 470 64 800 14" fill="none" stroke="{RASP}" stroke-width="3"/>' + flags
    # a shelf of jars above the window
    jars = "".join(
        f'<g transform="translate({x} 150)"><rect x="-15" y="{-h}" width="30" height="{h}" rx="7" fill="{c}" stroke="{deeper(c)}" stroke-width="3"/>'
        f'<rect x="-17" y="{-h - 8}" width="34" height="10" rx="4" fill="{RASP}" stroke="{deeper(RASP)}" stroke-width="2"/>'
        f'<rect x="-9" y="{-h + 10}" width="18" height="12" rx="3" fill="#FFFFFF" fill-opacity="0.85"/></g>'
        for x, h, c in ((48, 40, "#FFF1B8"), (90, 30, ROSE), (132, 44, "#FFFFFF")))
    pot = (f'<path d="M 162 150 L 166 124 L 194 124 L 198 150 Z" fill="{RASP}" stroke="{deeper(RASP)}" stroke-width="3"/>'
           f'<path d="M 180 124 Q 170 100 160 96 M 180 124 Q 184 96 196 90 M 180 124 Q 178 104 180 92" fill="none" stroke="{LEAF}" stroke-width="5" stroke-linecap="round"/>'
           f'<circle cx="180" cy="90" r="7" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="2"/>')
    shelf = jars + pot + f'<rect x="18" y="150" width="196" height="12" rx="4" {paint(WOOD, 3)}/>' + \
        f'<path d="M 40 162 L 40 176 L 54 162 M 192 162 L 192 176 L 178 162" fill="none" stroke="{deeper(WOOD)}" stroke-width="4"/>'
    # the window: sky, a cloud and the sun, white bars, curtains tied back and a sill
    window = (f'<rect x="36" y="196" width="166" height="138" rx="10" fill="{RASP}" stroke="{deeper(RASP)}" stroke-width="4"/>'
              f'<rect x="46" y="206" width="146" height="118" rx="6" fill="{SKY}"/>'
              f'<circle cx="160" cy="236" r="16" fill="#FFE45C" stroke="#E8B92E" stroke-width="3"/>'
              f'<path d="M 64 262 Q 64 248 78 250 Q 84 238 98 244 Q 112 240 114 254 Q 124 256 120 266 L 66 266 Q 58 266 64 262 Z" fill="#FFFFFF"/>'
              f'<path d="M 46 300 Q 90 282 130 296 Q 160 288 192 298 L 192 324 L 46 324 Z" fill="{LEAF}" fill-opacity="0.8"/>'
              f'<path d="M 119 206 L 119 324 M 46 265 L 192 265" stroke="#FFFFFF" stroke-width="6"/>'
              f'<path d="M 30 190 Q 64 190 60 250 Q 56 300 44 336 L 30 336 Z" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="3"/>'
              f'<path d="M 208 190 Q 174 190 178 250 Q 182 300 194 336 L 208 336 Z" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="3"/>'
              f'<rect x="26" y="184" width="186" height="12" rx="6" {paint(RASP, 3)}/>'
              f'<rect x="24" y="334" width="190" height="12" rx="4" {paint(CREAM, 3, deeper(WOOD))}/>')
    # a splashback of small tiles behind the worktop
    tiles = '<rect x="0" y="338" width="800" height="40" fill="#FFFFFF"/>' + "".join(
        f'<rect x="{x + 2}" y="{y + 2}" width="16" height="16" rx="3" fill="{"#F9C9DB" if (x // 20 + y // 20) % 2 else "#FDEAF1"}"/>'
        for x in range(0, 800, 20) for y in (338, 358))
    # the worktop: a raspberry edge at the back, a cream top with a soft shadow, a rose lip at the front
    top = (f'<rect x="0" y="380" width="800" height="220" fill="#FBE9DC"/>'
           f'<rect x="0" y="392" width="800" height="26" fill="#F4D8C8"/>'
           + "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.5:.1f}" fill="#F2D2C0" fill-opacity="0.7"/>'
                     for x, y, r in ((70, 470, 16), (210, 560, 12), (460, 440, 10), (600, 580, 14), (760, 450, 12), (330, 590, 9)))
           + f'<rect x="0" y="372" width="800" height="20" fill="{RASP}" stroke="{deeper(RASP)}" stroke-width="4"/>'
           + f'<path d="M 0 376 L 800 376" stroke="#E8508A" stroke-width="3"/>'
           + f'<rect x="0" y="588" width="800" height="12" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="3"/>')
    return wall + bunting + tiles + window + shelf + top


def shared(A):
    A.svg("r2_kitchen_bg", (0, 0, 800, 600), kitchen(), pixel_scale=1)
    # the instruction card: one card per look, the words of each step on it
    # the badge's white words need a deep fill to be read: raspberry, and a deep leaf green
    for kind, colour in (("do", RASP), ("done", "#3E8E3A")):
        A.svg(f"r2_text_card_{kind}", (-230, -40, 460, 80),
              f'<rect x="-224" y="-34" width="448" height="68" rx="24" {paint(CREAM,4,RASP)}/>'
              f'<rect x="-216" y="-26" width="120" height="52" rx="18" fill="{colour}"/>', pixel_scale=1)
    for n, (badge, say, done) in INSTRUCTIONS.items():
        for kind, words in (("do", say), ("done", done)):
            A.svg(f"r2_text{n}_{kind}", (-216, -14, 432, 32),
                  text(-156, 7, badge, 17, WHITE) + text(60, 10, words, 23, RASP if kind == "do" else "#3E7A38"))
        A.sym(FS, f"r2Text{n}", 2, [layer("card", pl("r2_text_card_done", frames=(1, 1)), pl("r2_text_card_do", frames=(2, 2))),
                                    layer("words", pl(f"r2_text{n}_done", frames=(1, 1)), pl(f"r2_text{n}_do", frames=(2, 2)))],
              actions={1: [STOP]})
    # the praise display: 2-4 the cuts, 5 a pour, 6 a bowl step, 7 the oven, 8 a placing
    praise = {2: "r2BurstStars", 3: "r2Burst", 4: "r2Praise", 5: "r2Praise", 6: "r2Praise", 7: "r2Praise", 8: "r2Praise"}
    # the words show beside the cook's head, above the far side of the bowl, so they never
    # cover a hint or the next pour; a cut's burst of stars stays over the packs
    at = {f: (dict(x=PACKS_AT[0] - PRAISE_AT[0], y=PACKS_AT[1] - PRAISE_AT[1]) if s != "r2Praise" else dict(x=0, y=0, scaleX=0.8, scaleY=0.8))
          for f, s in praise.items()}
    A.sym(FS, "r2StarDisplay", 8, [layer("p", *[pl(s, frames=(f, f), keys=[key(f, **at[f])]) for f, s in praise.items()])],
          actions={1: [STOP], **{f: [STOP] for f in range(2, 9)}})
    A.sym(FS, "r2StarDisplayFrames", 1, [])


GOAL_AT = (258, 0)  # on the instruction card, right of the words


def goal_pictures(A):
    """A small round picture of each step's goal at the end of its instruction card, so a
    child who cannot read the words still sees what the step makes."""
    A.svg("r2_goal_disc", (-44, -44, 88, 88), f'<circle r="42" {paint(WHITE, 4, RASP)}/><circle r="35" fill="#FDEAF1"/>', pixel_scale=1)
    bowl = lambda front, fill, extra=(): [pl("r2_bowl_back", y=-6, scaleX=0.27, scaleY=0.27), *fill,
                                          pl(f"r2_bowl_front{front}", y=-6, scaleX=0.27, scaleY=0.27), *extra]
    s = dict(scaleX=0.27, scaleY=0.27)
    goals = {
        1: [pl("r2_pack_sugar_cut", x=-10, y=10, scaleX=0.36, scaleY=0.36), pl("r2_scissors", x=40, y=-22, scaleX=0.5, scaleY=0.5)],
        2: bowl(0, [pl("r2_heap1", y=-8, **s)]),
        3: bowl(2, [pl("r2_batter_FFE9A8", y=-9, **s)], [pl("r2_ing_mixer", x=12, y=-16, scaleX=0.3, scaleY=0.3, rotation=20)]),
        4: [pl("r2_pan_back", y=-4, scaleX=0.33, scaleY=0.33), pl("r2_batter_F7B8CC", y=-5, scaleX=0.32, scaleY=0.32), pl("r2_pan_front", y=-4, scaleX=0.33, scaleY=0.33)],
        5: [pl("r2TinSponge", y=2, scaleX=0.36, scaleY=0.36)],
        6: bowl(1, [pl("r2_batter_C2185B", y=-9, **s)], [pl("r2_drop", x=-4, y=-20, scaleX=1.1, scaleY=1.1)]),
        7: bowl(0, [pl("r2_batter_F9C6D8", y=-9, **s)], [pl("r2_cream_dollops", y=-12, scaleX=0.24, scaleY=0.24)]),
        8: [pl("r2_stand", y=18, scaleX=0.27, scaleY=0.27), pl("r2_sponge_half", y=16, **s), pl("r2_jam", y=10, scaleX=0.26, scaleY=0.26),
            pl("r2_sponge_half", y=4, **s), pl("r2_rose_cream", y=-4, scaleX=0.26, scaleY=0.26), pl("r2_berries_ring", y=-8, scaleX=0.26, scaleY=0.26)],
    }
    for n, parts in goals.items():
        A.sym(FS, f"r2Goal{n}", 1, [layer("disc", pl("r2_goal_disc")), layer("goal", *parts)])
        A.files[FS][f"r2Text{n}"]["layers"].append(layer("goal", pl(f"r2Goal{n}", frames=(1, 2), x=GOAL_AT[0], y=GOAL_AT[1], scaleX=1.15, scaleY=1.15)))


def stage_sequencer(A, name, shows, callback):
    """A staging animation: every 10 frames one item of the step comes in, then the step's
    first callback, and the staging clip goes back to its empty frame 1."""
    acts = {}
    for i, op in enumerate(shows):
        acts[5 + 10 * i] = [call(op), snd("appear1sound")]
    last = 5 + 10 * len(shows)
    acts[last] = [STOP, call(callback), goto(1, target="parent")]
    A.sym(FS, name, last, [layer("nothing")], actions=acts)


STAGING = {  # staging frame of anicallMc -> items shown (clip, frame) and callback
    2: ([("pack01", 2), ("pack02", 2), ("pack03", 2), ("cut01", 2)], "cookFunc_3"),
    3: ([("fullbowlMc", 3), ("set01", 3), ("set02", 2), ("set03", 2)], "cookFunz_2"),
    4: ([("fullbowlMc1", 1), ("set011", 2), ("set012", 2), ("set013", 4), ("set014", 2)], "cookFunx_2"),
    5: ([("oven01", 2), ("pan01", 2)], "cookFunq_2"),
    6: ([("sfullbowlMc", 2), ("sset01", 2), ("sset02", 2), ("sset03", 2)], "cookFunzz_2"),
    7: ([("zfullbowlMc", 2), ("zset01", 2), ("zset02", 2), ("zset03", 2)], "cookFunzx_2"),
}


READY = {2, 3, 4, 5, 6, 7}


def staging_op(frame, clip, shown):
    return f"staging{frame}_{clip}_{shown}"


def build(A):
    shared(A)
    seqs = []
    for f, (shows, cb) in STAGING.items():
        if f not in READY:
            continue
        stage_sequencer(A, f"r2Staging{f}", [staging_op(f, c, s) for c, s in shows], cb)
        seqs.append(pl(f"r2Staging{f}", frames=(f, f)))
    A.sym(FS, "r2StagingClip", 7, [layer("seq", *seqs)], actions={1: [STOP], **{f: [STOP] for f in range(2, 8)}})
    # the cook stands behind the counter, so the goods in front of it stay in sight
    step_layers = [l for n in range(1, 9) for l in sa.STEPS[n](A, TOOLS, ARROW)]
    goal_pictures(A)
    behind = [l for l in step_layers if l["name"].endswith("behind the cook")]
    layers = [layer("kitchen", pl("r2_kitchen_bg", frames=STEP_FRAMES)), *behind,
              layer("step cook", pl("r2StepCook", name="modelmc", frames=STEP_FRAMES, x=690, y=590))]
    layers += [l for l in step_layers if l not in behind]
    # the praise's hearts fly behind the instruction card, so its words stay readable
    layers += [
        layer("step praise", pl("r2StarDisplay", name="starMc", frames=STEP_FRAMES, x=PRAISE_AT[0], y=PRAISE_AT[1], mouse=False)),
        layer("step text", *[pl(f"r2Text{n}", name="textmc", frames=(n + 2, n + 2), x=430, y=110) for n in range(1, 9)]),
        layer("step staging", pl("r2StagingClip", name="anicallMc", frames=STEP_FRAMES)),
    ]
    return layers
