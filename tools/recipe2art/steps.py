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


def shared(A):
    A.svg("r2_kitchen_bg", (0, 0, 800, 600),
          f'<rect width="800" height="600" fill="#FDEAF1"/>'
          + "".join(f'<rect x="{x}" y="{y}" width="48" height="48" rx="6" fill="{"#FBD9E6" if (x//50 + y//50) % 2 else "#FFFFFF"}" fill-opacity="0.9"/>'
                    for x in range(2, 800, 50) for y in range(2, 380, 50)) +
          f'<rect x="0" y="380" width="800" height="220" fill="{COUNTER}"/>'
          f'<rect x="0" y="372" width="800" height="20" fill="{WOOD}" stroke="{deeper(WOOD)}" stroke-width="4"/>'
          + "".join(f'<path d="M {x} 392 L {x-40} 600" stroke="#E8B890" stroke-width="3"/>' for x in range(40, 900, 110)),
          pixel_scale=1)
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
    behind = [l for l in step_layers if l["name"].endswith("behind the cook")]
    layers = [layer("kitchen", pl("r2_kitchen_bg", frames=STEP_FRAMES)), *behind,
              layer("step cook", pl("r2StepCook", name="modelmc", frames=STEP_FRAMES, x=690, y=590))]
    layers += [l for l in step_layers if l not in behind]
    layers += [
        layer("step text", *[pl(f"r2Text{n}", name="textmc", frames=(n + 2, n + 2), x=430, y=110) for n in range(1, 9)]),
        layer("step praise", pl("r2StarDisplay", name="starMc", frames=STEP_FRAMES, x=PRAISE_AT[0], y=PRAISE_AT[1], mouse=False)),
        layer("step staging", pl("r2StagingClip", name="anicallMc", frames=STEP_FRAMES)),
    ]
    return layers
