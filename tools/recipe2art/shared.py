"""Recipe 2's shared art: the cook, the sound toggles and menu button, the screen cover,
the entrance mask, the praise clip and sparkles, the backgrounds of the kitchen."""
import os
import sys

from r2lib import *

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kitart"))
import kitart  # noqa: E402

F = "recipe2.json"


def cook(A):
    """The cook: one design in three poses (idle, pointing, cheering)."""
    A.svg("r2_cook_body", (-70, -10, 140, 190),
          f'<path d="M -40 150 L -34 176 L -8 176 L -6 150 Z M 6 150 L 8 176 L 34 176 L 40 150 Z" {paint("#8E5A7A",3.5)}/>'
          f'<path d="M -56 10 Q -62 90 -60 156 L 60 156 Q 62 90 56 10 Q 0 -6 -56 10 Z" {paint(RASP,4)}/>'
          f'<path d="M -36 36 Q -40 100 -38 148 L 38 148 Q 40 100 36 36 Q 0 28 -36 36 Z" {paint(CREAM,3.5)}/>'
          f'<path d="M -36 36 Q -20 20 0 30 Q 20 20 36 36" fill="none" stroke="{deeper(CREAM)}" stroke-width="3"/>'
          f'<rect x="-26" y="92" width="52" height="30" rx="10" {paint(ROSE,3)}/>'
          f'<circle cx="0" cy="64" r="9" {paint(ROSE,3)}/><circle cx="-8" cy="58" r="5" fill="{LEAF}" stroke="{deeper(LEAF)}" stroke-width="2"/>'
          + shine(-40, 40, 6, 22, 8, 0.35))
    A.svg("r2_cook_arm", (-16, -8, 32, 92),
          f'<path d="M -12 0 Q -14 40 -9 60 L 9 60 Q 14 40 12 0 Z" {paint(RASP,3.5)}/>'
          f'<circle cx="0" cy="70" r="13" {paint(SKIN,3.5)}/>')
    A.svg("r2_cook_arm_point", (-16, -8, 32, 100),
          f'<path d="M -12 0 Q -14 40 -9 60 L 9 60 Q 14 40 12 0 Z" {paint(RASP,3.5)}/>'
          f'<ellipse cx="0" cy="70" rx="12" ry="11" {paint(SKIN,3.5)}/>'
          f'<rect x="-5" y="72" width="10" height="20" rx="5" {paint(SKIN,3)}/>')

    def head(name, mouth):
        A.svg(name, (-74, -178, 148, 186),
              # chef's hat with a rose band
              f'<path d="M -42 -96 L -44 -128 Q -74 -130 -68 -156 Q -60 -178 -34 -170 Q -28 -178 0 -176 Q 28 -178 34 -170 Q 60 -178 68 -156 Q 74 -130 44 -128 L 42 -96 Z" {paint(WHITE,4,"#D7B8C4")}/>'
              f'<rect x="-46" y="-112" width="92" height="20" rx="8" {paint(ROSE,3.5)}/>'
              f'<circle cx="30" cy="-102" r="7" {paint(RASP,2.5)}/>'
              # hair, ears, face
              f'<ellipse cx="-58" cy="-46" rx="11" ry="14" {paint(SKIN,4)}/>'
              f'<ellipse cx="58" cy="-46" rx="11" ry="14" {paint(SKIN,4)}/>'
              f'<ellipse cx="0" cy="-48" rx="58" ry="54" {paint(SKIN,4)}/>'
              f'<path d="M -56 -60 Q -52 -98 -10 -96 Q -30 -86 -34 -70 Q -46 -74 -56 -60 Z" {paint("#B5543A",3)}/>'
              f'<path d="M 56 -60 Q 52 -98 10 -96 Q 30 -86 34 -70 Q 46 -74 56 -60 Z" {paint("#B5543A",3)}/>'
              f'<path d="M -32 -78 Q -22 -85 -12 -79 M 12 -79 Q 22 -85 32 -78" fill="none" stroke="#7A3A26" stroke-width="4" stroke-linecap="round"/>'
              # round, wide-open eyes, each with a big and a small shine
              f'<ellipse cx="-22" cy="-58" rx="11" ry="12" fill="#4A2418"/><ellipse cx="22" cy="-58" rx="11" ry="12" fill="#4A2418"/>'
              f'<circle cx="-18" cy="-63" r="4.5" fill="#FFFFFF"/><circle cx="26" cy="-63" r="4.5" fill="#FFFFFF"/>'
              f'<circle cx="-26" cy="-53" r="2" fill="#FFFFFF"/><circle cx="18" cy="-53" r="2" fill="#FFFFFF"/>'
              f'<ellipse cx="-38" cy="-32" rx="12" ry="8" fill="#F47A9E" fill-opacity="0.55"/>'
              f'<ellipse cx="38" cy="-32" rx="12" ry="8" fill="#F47A9E" fill-opacity="0.55"/>'
              f'<ellipse cx="0" cy="-40" rx="8" ry="6" fill="#F0A888" stroke="#C98A64" stroke-width="3"/>'
              + mouth +
              f'<rect x="-14" y="0" width="28" height="10" fill="{SKIN}"/>')
    head("r2_cook_head", '<path d="M -20 -22 Q 0 -6 20 -22" fill="none" stroke="#8E2A3A" stroke-width="4.5" stroke-linecap="round"/>')
    head("r2_cook_head_cheer",
         '<path d="M -24 -26 Q 0 -26 24 -26 Q 20 2 0 2 Q -20 2 -24 -26 Z" fill="#8E2A3A" stroke="#6E1A2A" stroke-width="3.5" stroke-linejoin="round"/>'
         '<path d="M -12 -6 Q 0 -14 12 -6 Q 6 0 0 0 Q -6 0 -12 -6 Z" fill="#F27A94"/>')
    # a blink: the whole eye closes to one smiling line (the lids cover the round eye and its shine)
    A.svg("r2_cook_blink", (-38, -76, 76, 36),
          f'<ellipse cx="-22" cy="-58" rx="14" ry="16" fill="{SKIN}"/><ellipse cx="22" cy="-58" rx="14" ry="16" fill="{SKIN}"/>'
          '<path d="M -33 -59 Q -22 -51 -11 -59 M 11 -59 Q 22 -51 33 -59" fill="none" stroke="#4A2418" stroke-width="4" stroke-linecap="round"/>')

    # a quick blink (0.1 s) now and then (every 3.3 s), on a clock of its own
    A.sym(F, "r2CookBlinks", 100, [layer("lids", pl("r2_cook_blink", frames=(98, 100)))])

    def pose(name, head_sym, left, right, bob=True, hop=False):
        n = 40
        body_keys = [key(1, y=0, ease="quadInOut"), key(20, y=-3 if bob else 0, ease="quadInOut"), key(40, y=0)]
        if hop:
            body_keys = [key(1, y=0, ease="quadOut"), key(8, y=-22, ease="quadIn"), key(15, y=0), key(20, y=0, ease="quadOut"),
                         key(27, y=-22, ease="quadIn"), key(34, y=0)]
        A.sym(F, name + "Inner", n, [
            layer("arm behind", pl(left[0], keys=[key(1, x=-50, y=-150 + 24, rotation=left[1], ease="quadInOut"),
                                                  key(20, rotation=left[2], ease="quadInOut"), key(40, rotation=left[1])])),
            layer("body", pl("r2_cook_body", y=-176)),
            layer("arm front", pl(right[0], keys=[key(1, x=50, y=-150 + 24, rotation=right[1], ease="quadInOut"),
                                                 key(20, rotation=right[2], ease="quadInOut"), key(40, rotation=right[1])])),
            layer("head", pl(head_sym, keys=[key(1, x=0, y=-176, rotation=0, ease="quadInOut"), key(20, rotation=3 if not hop else -4, ease="quadInOut"), key(40, rotation=0)])),
            layer("blink", pl("r2CookBlinks", x=0, y=-176)) if head_sym == "r2_cook_head" else layer("blink"),
        ])
        A.sym(F, name, n, [layer("hop", pl(name + "Inner", keys=body_keys))])

    pose("r2CookIdle", "r2_cook_head", ("r2_cook_arm", 14, 10), ("r2_cook_arm", -14, -10))
    pose("r2CookPoint", "r2_cook_head", ("r2_cook_arm", 14, 10), ("r2_cook_arm_point", -110, -120))
    pose("r2CookCheer", "r2_cook_head_cheer", ("r2_cook_arm", 150, 165), ("r2_cook_arm", -150, -165), hop=True)
    # the step screens' cook: 1 pointing, 2 cheering, 3 idle
    # the step screens' cook stands a little smaller and to the right of its place, so the
    # goods and plates the steps bring in beside it are not drawn over its apron
    # it stands left of and above the menu button in the corner, its feet on the worktop
    at = dict(x=-10, y=-50, scaleX=0.8, scaleY=0.8)
    A.sym(F, "r2StepCook", 3, [layer("pose", pl("r2CookPoint", frames=(1, 1), **at), pl("r2CookCheer", frames=(2, 2), **at),
                                     pl("r2CookIdle", frames=(3, 3), **at))], actions={1: [STOP]})


def controls(A):
    """The menu button, the two sound toggles and the finished screen's buttons: the kit's,
    drawn by tools/kitart for every library alike."""
    drawings = kitart.drawings()
    for name in sorted(kitart.used_drawings()):
        A.svgs[name] = drawings[name]
    A.files.setdefault(F, {}).update(kitart.symbols())
    A.svg("r2_hotspot", (-6, -6, 12, 12), '<rect x="-6" y="-6" width="12" height="12" fill="#FF00FF" opacity="0"/>')


def cover(A):
    """The screen cover: two rose curtains close over the stage (frames 2-30), stay for the
    change of screen, and open again (31-45)."""
    petals = ''.join(
        f'<g transform="translate({x} {y})"><circle r="22" fill="{lighter(ROSE,0.3)}"/>'
        f'<circle cx="-9" cy="-6" r="10" fill="{ROSE}"/><circle cx="9" cy="-6" r="10" fill="{ROSE}"/>'
        f'<circle cx="0" cy="8" r="10" fill="{ROSE}"/><circle r="6" fill="{RASP}"/></g>'
        for x in (70, 230) for y in (80, 240, 400, 560)) + ''.join(
        f'<g transform="translate({x} {y})"><circle r="14" fill="{lighter(ROSE,0.45)}"/><circle r="5" fill="#E58BAA"/></g>'
        for x in (150, 330) for y in (160, 320, 480))
    A.svg("r2_curtain", (0, 0, 410, 600),
          f'<path d="M 0 0 L 400 0 Q 410 300 400 600 L 0 600 Z" fill="{ROSE}" stroke="{RASP}" stroke-width="5"/>'
          + petals +
          f'<path d="M 392 0 Q 402 300 392 600" fill="none" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="4"/>',
          pixel_scale=1)
    A.svg("r2_cover_badge", (-70, -70, 140, 140),
          f'<circle r="62" {paint(CREAM,5,RASP)}/>'
          f'<path d="M -30 18 Q -36 -18 0 -22 Q 36 -18 30 18 Z" {paint(SPONGE,4)}/>'
          f'<path d="M -34 4 Q 0 -10 34 4 L 34 16 Q 0 2 -34 16 Z" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="3"/>'
          f'<circle cx="0" cy="-30" r="9" {paint(RASP,3)}/><path d="M 2 -38 Q 10 -48 16 -42" fill="none" stroke="{LEAF}" stroke-width="4" stroke-linecap="round"/>')
    acts = {1: [STOP], 8: [snd("appear1sound")], 30: [STOP, call("coverShow")], 36: [snd("appear1sound")]}
    A.sym(F, "r2Cover", 45, [
        layer("left", pl("r2_curtain", frames=(2, 45), keys=[key(2, x=-420, ease="quintOut"), key(14, x=0), key(31, x=0, ease="quintIn"), key(45, x=-420)])),
        layer("right", pl("r2_curtain", frames=(2, 45), keys=[key(2, x=1220, scaleX=-1, ease="quintOut"), key(14, x=800), key(31, x=800, ease="quintIn"), key(45, x=1220)])),
        layer("badge", pl("r2_cover_badge", frames=(12, 33), keys=[key(12, x=400, y=300, scaleX=0.1, scaleY=0.1, ease="elasticOut"), key(22, scaleX=1, scaleY=1),
                                                               key(31, scaleX=1, scaleY=1, alpha=1, ease="quadIn"), key(33, scaleX=0.3, scaleY=0.3, alpha=0)])),
    ], actions=acts)


def mask(A):
    """The entrance mask: a rose veil that opens from the centre as the screen appears."""
    flat(A, "r2_veil", lighter(ROSE, 0.35))
    A.svg("r2_veil_ring", (-200, -200, 400, 400),
          ''.join(f'<circle cx="{140*__import__("math").cos(a/6*3.14159*2):.1f}" cy="{140*__import__("math").sin(a/6*3.14159*2):.1f}" r="26" fill="{WHITE}" fill-opacity="0.8"/>' for a in range(6))
          + f'<circle r="60" fill="none" stroke="{WHITE}" stroke-width="8" stroke-opacity="0.7"/>', pixel_scale=1)
    A.sym(F, "r2Mask", 20, [
        layer("veil", pl("r2_veil", frames=(2, 20), keys=[key(2, scaleX=100, scaleY=100, alpha=1, ease="quadIn"), key(20, alpha=0)])),
        layer("ring", pl("r2_veil_ring", frames=(2, 20), keys=[key(2, x=400, y=300, scaleX=0.2, scaleY=0.2, rotation=0, alpha=1, ease="quintOut"),
                                                          key(20, scaleX=2.2, scaleY=2.2, rotation=90, alpha=0)])),
    ], actions={1: [STOP], 4: [snd("appearsound")]})


def sparkles(A):
    """Stars, twinkles and the praise clip with its four words."""
    A.svg("r2_star", (-24, -24, 48, 48),
          f'<path d="M 0 -21 L 6 -7 L 21 -6 L 9 4 L 13 19 L 0 11 L -13 19 L -9 4 L -21 -6 L -6 -7 Z" {paint(BUTTER,3,"#D9A23A")}/>'
          + shine(-4, -6, 4, 2.5, -30, 0.8))
    A.svg("r2_twinkle", (-16, -16, 32, 32),
          '<path d="M 0 -15 Q 2 -2 15 0 Q 2 2 0 15 Q -2 2 -15 0 Q -2 -2 0 -15 Z" fill="#FFFFFF" stroke="#F7A8C4" stroke-width="2"/>')
    A.svg("r2_heart", (-20, -18, 40, 36),
          f'<path d="M 0 14 Q -18 2 -16 -8 Q -13 -16 -4 -13 Q 0 -11 0 -7 Q 0 -11 4 -13 Q 13 -16 16 -8 Q 18 2 0 14 Z" {paint(RASP,3)}/>'
          + shine(-7, -7, 3.5, 2, -30, 0.8))
    import math

    def burst(name, n, sound_frames, stop_at, sound, drawing="r2_star", radius=120, rest=True):
        ps = []
        for i in range(n):
            a = i / n * 2 * math.pi
            d = drawing if i % 2 == 0 else "r2_twinkle"
            ps.append(pl(d, frames=(2, stop_at), keys=[key(2, x=0, y=0, scaleX=0.3, scaleY=0.3, rotation=0, alpha=1, ease="quadOut"),
                                                         key(stop_at - 4, x=round(radius * math.cos(a)), y=round(radius * math.sin(a)), scaleX=1.1, scaleY=1.1, rotation=120, ease="linear"),
                                                         key(stop_at, alpha=0)]))
        acts = {1: [STOP]} if rest else {}
        for f in sound_frames:
            add(acts, f, snd(sound))
        if not rest:
            acts[stop_at] = [STOP]
        add(acts, stop_at, STOP)
        A.sym(F, name, stop_at, [layer("stars", *ps)], actions=acts)

    # sparkles that rest on frame 1 and burst when played
    # the bag's sparkle (a twinkle on frame 2) and the big one of the finished cake (on 2 to 8)
    burst("r2SparkleC", 10, [2], 21, "giftsound")
    burst("r2SparkleE", 12, list(range(2, 9)), 30, "giftsound", "r2_star", 170)
    # bursts that play by themselves when they appear: the praise display's
    burst("r2Burst", 10, [], 40, "", "r2_heart", 150, rest=False)
    burst("r2BurstStars", 8, [], 30, "", "r2_star", 120, rest=False)
    # a gently twinkling pair for the title's play button
    A.sym(F, "r2Twinkles", 30, [layer("t", pl("r2_twinkle", keys=[key(1, x=-40, y=-30, scaleX=0.4, scaleY=0.4, ease="quadInOut"), key(15, scaleX=1, scaleY=1, ease="quadInOut"), key(30, scaleX=0.4, scaleY=0.4)]),
                                            pl("r2_twinkle", keys=[key(1, x=46, y=24, scaleX=1, scaleY=1, ease="quadInOut"), key(15, scaleX=0.4, scaleY=0.4, ease="quadInOut"), key(30, scaleX=1, scaleY=1)]))])
    A.sym(F, "r2StarShow", 2, [layer("t", pl("r2Twinkles", frames=(2, 2)))], actions={1: [STOP], 2: [STOP]})

    words = ["Yummy!", "Well done!", "Super!", "Lovely!"]
    for i, w in enumerate(words, 1):
        A.svg(f"r2_word{i}", (-130, -40, 260, 80),
              f'<path d="M -120 -26 Q -124 -36 -110 -36 L 110 -36 Q 124 -36 120 -26 L 122 26 Q 124 36 110 36 L -110 36 Q -124 36 -122 26 Z" {paint(CREAM,4,RASP)}/>'
              + text(0, 13, w, 36, RASP))
    A.sym(F, "r2Words", 4, [layer("w", *[pl(f"r2_word{i}", frames=(i, i)) for i in range(1, 5)])], actions={1: [STOP]})
    # the sparkle child that ends the praise: fades the words at 50, empties the clip at 65
    A.sym(F, "r2PraiseSparkle", 65, [layer("s", pl("r2Burst", keys=[key(1, x=0, y=0)]))],
          actions={50: [call("praiseFadeWords")], 65: [STOP, goto(2, target="parent")]})
    A.sym(F, "r2Praise", 2, [layer("words", pl("r2Words", name="wordsmc", frames=(1, 1))),
                             layer("sparkle", pl("r2PraiseSparkle", frames=(1, 1)))],
          actions={1: [STOP, call("praiseWords")]})


def tool_frames_symbol(A, tools, total=113):
    """dragMc: frame 1 no tool; each tool frame shows its drawing or clip at the origin."""
    ps = []
    for frame, item in sorted(tools.items()):
        sym, kw = item if isinstance(item, tuple) else (item, {})
        ps.append(pl(sym, frames=(frame, frame), mouse=False, **kw))
    A.sym(F, "r2ToolCursor", total, [layer("tools", *ps), layer("hot spot", pl("r2_hotspot", name="hitMc", frames=(1, total)))],
          actions={1: [STOP]})
