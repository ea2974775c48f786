"""The clips of each cooking step of recipe 2, one function per step. Each adds its
drawings and symbols and returns the main clip's layers for its frame."""
from r2lib import *
import items

FS = "recipe2.steps.json"
STEPS = {}


def step(n):
    def reg(fn):
        STEPS[n] = fn
        return fn
    return reg


def frame_of(n):
    return (n + 2, n + 2)


def glow(A):
    if "r2_glow" in A.svgs:
        return
    A.svg("r2_glow", (-70, -70, 140, 140),
          '<circle r="60" fill="none" stroke="#FFF38A" stroke-width="10" stroke-opacity="0.85" stroke-dasharray="14 10"/>', pixel_scale=1)
    A.sym(FS, "r2Glow", 30, [layer("g", pl("r2_glow", keys=[key(1, scaleX=0.9, scaleY=0.9, rotation=0, alpha=1, ease="quadInOut"),
                                                             key(15, scaleX=1.08, scaleY=1.08, rotation=20, alpha=0.7, ease="quadInOut"),
                                                             key(30, scaleX=0.9, scaleY=0.9, rotation=40, alpha=1)]))])
    A.svg("r2_down_arrow", (-30, -40, 60, 80),
          f'<path d="M -14 -36 L 14 -36 L 14 0 L 28 0 L 0 34 L -28 0 L -14 0 Z" {paint("#FFE15A",4,"#D9A23A")}/>')
    A.sym(FS, "r2DownArrow", 20, [layer("a", pl("r2_down_arrow", keys=[key(1, y=-10, ease="quadInOut"), key(10, y=6, ease="quadInOut"), key(20, y=-10)]))])


def pack_art(A, kind, colour, label, icon):
    """A paper pack: closed, with the dashed cutting line, cut open, and poured out."""
    body = (f'<path d="M -42 -62 L 42 -62 L 46 62 Q 46 68 40 68 L -40 68 Q -46 68 -46 62 Z" {paint(colour,4)}/>'
            f'<rect x="-30" y="-20" width="60" height="56" rx="12" {paint(WHITE,3,deeper(colour))}/>' + icon
            + text(0, 58, label, 13, deeper(colour, 0.5)) + shine(-30, -10, 4, 26, 0, 0.45))
    top = f'<path d="M -42 -62 L -36 -84 L 36 -84 L 42 -62 Z" {paint(lighter(colour,0.3),4,deeper(colour))}/>'
    A.svg(f"r2_pack_{kind}", (-50, -90, 100, 164), body + top)
    A.svg(f"r2_pack_{kind}_cut", (-50, -90, 100, 164),
          body + f'<path d="M -42 -62 L 42 -62" stroke="{deeper(colour)}" stroke-width="4"/>'
          + f'<ellipse cx="0" cy="-62" rx="38" ry="8" fill="{deeper(colour,0.5)}"/>'
          + f'<path d="M 30 -84 L 40 -80 L 36 -70" fill="none" stroke="{deeper(colour)}" stroke-width="3"/>')
    A.svg(f"r2_pack_{kind}_empty", (-50, -90, 100, 164),
          f'<path d="M -40 -50 Q -30 -60 -20 -52 Q 0 -64 20 -52 Q 32 -62 40 -48 L 44 62 Q 44 68 38 68 L -38 68 Q -44 68 -44 62 Z" {paint(lighter(colour,0.2),4,deeper(colour))}/>'
          f'<path d="M -30 0 Q 0 10 30 -4 M -26 30 Q 0 22 28 34" fill="none" stroke="{deeper(colour)}" stroke-width="2.5"/>')


PACKS = [("flour", "#F3E9D8", "FLOUR", '<path d="M -8 24 Q 0 -6 8 24 M 0 26 L 0 2" fill="none" stroke="#D9A441" stroke-width="3.5" stroke-linecap="round"/>'),
         ("sugar", "#DDEFFA", "SUGAR", ''.join(f'<rect x="{x}" y="{y}" width="10" height="10" rx="2" {paint(WHITE,2,"#9CB8CC")}/>' for x, y in ((-14, -6), (4, -8), (-5, 10)))),
         ("raising", "#FFE29A", "RAISING", '<circle cx="-7" cy="8" r="8" fill="#FFFFFF" stroke="#D9A441" stroke-width="2.5"/><circle cx="9" cy="0" r="5" fill="#FFFFFF" stroke="#D9A441" stroke-width="2.5"/>')]


@step(1)
def step1(A, TOOLS, ARROW):
    glow(A)
    for p in PACKS:
        pack_art(A, *p)
    A.svg("r2_cutline", (-50, -74, 100, 20), '<path d="M -44 -64 L 44 -64" stroke="#C2185B" stroke-width="4" stroke-dasharray="8 6" stroke-linecap="round"/>')
    # a bright arrow runs along the line again and again: swipe this way
    A.svg("r2_swipe_arrow", (-22, -16, 44, 32), f'<path d="M -18 -6 L 2 -6 L 2 -14 L 18 0 L 2 14 L 2 6 L -18 6 Z" {paint("#FFE15A",3,"#D9A23A")}/>')
    A.sym(FS, "r2CutLine", 20, [layer("l", pl("r2_cutline", keys=[key(1, alpha=1, ease="quadInOut"), key(10, alpha=0.3, ease="quadInOut"), key(20, alpha=1)])),
                                layer("arrow", pl("r2_swipe_arrow", keys=[key(1, x=-40, y=-86, alpha=0.9, ease="quadOut"), key(8, alpha=1, ease="linear"),
                                                                          key(18, x=40, alpha=1, ease="quadIn"), key(20, x=46, alpha=0)]))])
    A.svg("r2_puff", (-40, -30, 80, 60), '<circle cx="-16" cy="0" r="14" fill="#FFFFFF" fill-opacity="0.9"/><circle cx="6" cy="-8" r="17" fill="#FFFFFF" fill-opacity="0.9"/><circle cx="20" cy="6" r="12" fill="#FFFFFF" fill-opacity="0.9"/>')
    A.sym(FS, "r2Puff", 25, [layer("p", pl("r2_puff", frames=(1, 24), keys=[key(1, y=-70, scaleX=0.3, scaleY=0.3, alpha=1, ease="quadOut"), key(24, y=-120, scaleX=1.3, scaleY=1.3, alpha=0)]))],
          actions={25: [STOP]})
    ps = []
    for i, (kind, *_r) in enumerate(PACKS, 1):
        sym = A.sym(FS, f"r2CutPack{i}", 5, [
            layer("pack", pl(f"r2_pack_{kind}", frames=(1, 3)), pl(f"r2_pack_{kind}_cut", frames=(4, 4))),
            layer("hint", pl("r2CutLine", frames=(3, 3))),
            layer("puff", pl("r2Puff", frames=(4, 4))),
            layer("checkpoints", hit_disc(A, -36, -64, 26, 26, name="h01", frames=(3, 3)),
                  hit_disc(A, 0, -64, 26, 26, name="h02", frames=(3, 3)),
                  hit_disc(A, 36, -64, 26, 26, name="h03", frames=(3, 3))),
        ], actions={1: [STOP]})
        ps.append(pl(sym, name=f"pack0{i}", frames=frame_of(1), x=100 + 150 * i, y=380))
    # scissors: the tips of the blades are the working point
    A.svg("r2_scissors", (-110, -30, 120, 60),
          f'<path d="M 0 -2 L -52 -14 L -58 -4 Z" {paint("#D8E3EA",3,"#7D8E99")}/>'
          f'<path d="M 0 2 L -52 14 L -58 4 Z" {paint("#C9D6DE",3,"#7D8E99")}/>'
          f'<ellipse cx="-80" cy="-14" rx="20" ry="13" fill="none" stroke="{RASP}" stroke-width="8"/>'
          f'<ellipse cx="-80" cy="14" rx="20" ry="13" fill="none" stroke="{RASP}" stroke-width="8"/>'
          f'<circle cx="-56" cy="0" r="5" fill="#7D8E99"/>')
    A.svg("r2_tool_place", (-60, -30, 120, 60), f'<ellipse cx="0" cy="0" rx="56" ry="22" fill="#E8B890" fill-opacity="0.5"/>')
    A.sym(FS, "r2Cutter", 4, [layer("place", pl("r2_tool_place", frames=(1, 4))),
                              layer("glow", pl("r2Glow", frames=(3, 3))),
                              layer("scissors", pl("r2_scissors", frames=(1, 3), x=50, y=0))], actions={1: [STOP]})
    TOOLS[2] = "r2_scissors"
    return [layer("step1", *ps, pl("r2Cutter", name="cut01", frames=frame_of(1), x=560, y=520))]


BOWL_COLOURS = [ROSE, "#BFE8B8", BUTTER]
HEAPS = ["#FFFFFF", "#F4F8FF", "#FFFDF5"]  # white powders, so they show in the butter-yellow bowl too


def bowl_art(A):
    if "r2_bowl_back" in A.svgs:
        return
    A.svg("r2_bowl_back", (-110, -30, 220, 50), f'<ellipse cx="0" cy="-6" rx="104" ry="20" fill="#E9DCE2" stroke="#B89AA8" stroke-width="4"/>')
    for i, c in enumerate(BOWL_COLOURS):
        A.svg(f"r2_bowl_front{i}", (-110, -20, 220, 120),
              f'<path d="M -104 -6 Q -100 80 0 90 Q 100 80 104 -6 Q 0 14 -104 -6 Z" {paint(c,4)}/>' + shine(-70, 24, 8, 26, -20, 0.5))
    A.svg("r2_spoon", (-14, -110, 28, 120),
          f'<path d="M -4 -104 L 4 -104 L 5 -20 L -5 -20 Z" {paint(WOOD,3)}/><ellipse cx="0" cy="-6" rx="12" ry="16" {paint(WOOD,3)}/>')


def heap(A, name, colour, rx=70, ry=22):
    A.svg(name, (-rx - 4, -ry * 2 - 4, 2 * rx + 8, ry * 2 + 12),
          f'<path d="M {-rx} 0 Q {-rx*0.6} {-ry*2} 0 {-ry*1.8} Q {rx*0.6} {-ry*2} {rx} 0 Q 0 {ry*0.6} {-rx} 0 Z" {paint(colour,3,deeper(colour,0.8))}/>')


@step(2)
def step2(A, TOOLS, ARROW):
    bowl_art(A)
    A.svg("r2_stream", (-10, 0, 20, 120), '<rect x="-7" y="0" width="14" height="120" rx="7" fill="#FFFFFF" stroke="#E0D0C0" stroke-width="2"/>')
    ps_bowl = []
    ends = {1: 62, 2: 61, 3: 65}
    for r in (1, 2, 3):
        kind, colour = PACKS[r - 1][0], PACKS[r - 1][1]
        heap(A, f"r2_heap{r}", HEAPS[r - 1])
        end = ends[r]
        mix = 18 if r < 3 else 19
        pour = A.sym(FS, f"r2Pour{r}", end, [
            layer("hint", pl("r2Glow", frames=(2, 2), y=-10), pl("r2DownArrow", frames=(2, 2), y=-110)),
            layer("heap", pl(f"r2_heap{r}", frames=(3, end), keys=[key(3, y=10, scaleX=0.2, scaleY=0.2, ease="quadOut"), key(30, y=0, scaleX=1, scaleY=1),
                                                                   key(34, rotation=0, ease="quadInOut"), key(44, rotation=-4, ease="quadInOut"), key(54, rotation=4, ease="quadInOut"), key(end, rotation=0)])),
            # the pack tips just above the rim; the stream runs from its mouth down to the heap
            layer("stream", pl("r2_stream", frames=(9, 30), keys=[key(9, x=8, y=-92, scaleY=0.1, ease="quadOut"), key(14, scaleY=0.7, alpha=1), key(26, scaleY=0.7, alpha=1, ease="quadIn"), key(30, scaleY=0.2, alpha=0)])),
            layer("pack", pl(f"r2_pack_{kind}_cut", frames=(3, 32), keys=[key(3, x=70, y=-170, rotation=0, alpha=1, ease="quadOut"), key(10, x=62, y=-122, rotation=-120),
                                                                         key(28, rotation=-120, alpha=1, ease="quadIn"), key(32, x=110, y=-180, rotation=-60, alpha=0)])),
            layer("spoon", pl("r2_spoon", frames=(34, end - 2), keys=[key(34, x=-30, y=-10, rotation=-20, ease="quadInOut"), key(40, x=30, rotation=20, ease="quadInOut"),
                                                                      key(46, x=-30, rotation=-20, ease="quadInOut"), key(52, x=30, rotation=20, ease="quadInOut"), key(end - 2, x=0, rotation=0)])),
        ], actions={1: [STOP], 2: [STOP], mix: [snd("mixsound")], end: [STOP, call(f"a1{r}End")]})
        ps_bowl.append((r, pour))
        # the opened pack in the hand: its mouth is the working point
        A.sym(FS, f"r2HeldPack{r}", 1, [layer("p", pl(f"r2_pack_{kind}_cut", x=0, y=60, rotation=-30))])
        TOOLS[2 + r] = f"r2HeldPack{r}"
    layers_b = [layer("back", *[pl("r2_bowl_back", frames=(4 + r, 4 + r)) for r in (1, 2, 3)]),
                layer("part", *[pl(p, name=f"a1{r}", frames=(4 + r, 4 + r)) for r, p in ps_bowl]),
                layer("front", *[pl(f"r2_bowl_front{r-1}", frames=(4 + r, 4 + r)) for r in (1, 2, 3)]),
                layer("finished", *[pl("r2_bowl_back", frames=(8, 8), x=dx, scaleX=0.6, scaleY=0.6) for dx in (-130, 0, 130)],
                      *[pl(f"r2_heap{r}", frames=(8, 8), x=-260 + 130 * r, scaleX=0.6, scaleY=0.6) for r in (1, 2, 3)],
                      *[pl(f"r2_bowl_front{r-1}", frames=(8, 8), x=-260 + 130 * r, scaleX=0.6, scaleY=0.6) for r in (1, 2, 3)]),
                layer("drop area", hit_rect(A, -100, -120, 200, 200, name="hitMc", frames=(5, 8)))]
    A.sym(FS, "r2Bowls", 8, layers_b, actions={f: [STOP] for f in range(1, 9)})
    packs = []
    for r in (1, 2, 3):
        kind = PACKS[r - 1][0]
        A.sym(FS, f"r2PourPackIn{r}", 12, [layer("p", pl(f"r2_pack_{kind}_cut", keys=[key(1, y=-40, alpha=0, ease="bounceOut"), key(12, y=0, alpha=1)]))], actions={12: [STOP]})
        A.sym(FS, f"r2PourPack{r}", 4, [layer("place", pl("r2_tool_place", frames=(1, 4), y=66)),
                                       layer("glow", pl("r2Glow", frames=(3, 3))),
                                       layer("pack", pl(f"r2_pack_{kind}_empty", frames=(1, 1)), pl(f"r2PourPackIn{r}", frames=(2, 2)),
                                             pl(f"r2_pack_{kind}_cut", frames=(3, 3)))], actions={1: [STOP]})
        packs.append(pl(f"r2PourPack{r}", name=f"pack00{r}", frames=frame_of(2), x=1200, y=400))
    return [layer("step2", pl("r2Bowls", name="bowlMc", frames=frame_of(2), x=260, y=440), *packs)]




# --- the bowl steps (3, 4, 6, 7) --------------------------------------------------------

def ingredient_drawings(A):
    if "r2_ing_butter" in A.svgs:
        return
    foil = '<path d="M -46 10 L 46 10 L 38 30 L -38 30 Z" fill="#E6ECF0" stroke="#9AA8B2" stroke-width="3"/>'
    A.svg("r2_ing_butter_wrapped", (-50, -40, 100, 74),
          f'<path d="M -40 -20 L 40 -20 L 44 24 L -44 24 Z" {paint("#E6ECF0",3.5,"#9AA8B2")}/><rect x="-30" y="-8" width="60" height="20" rx="4" fill="{ROSE}"/>' + text(0, 7, "BUTTER", 12, WHITE))
    A.svg("r2_ing_butter", (-50, -40, 100, 74), foil + f'<path d="M -30 10 L -30 -18 L 26 -18 L 34 -6 L 34 10 Z" {paint("#FFF1B8",3.5)}/>' + shine(-16, -8, 10, 3, 0, 0.7))
    A.svg("r2_ing_foil", (-50, -40, 100, 74), foil)
    A.svg("r2_ing_sugar", (-50, -40, 100, 80),
          f'<path d="M -40 -6 L 40 -6 Q 38 34 0 36 Q -38 34 -40 -6 Z" {paint("#BFE7F5",3.5)}/><path d="M -36 -6 Q 0 -30 36 -6 Z" {paint(WHITE,3,"#9CB8CC")}/>'
          + "".join(f'<rect x="{x}" y="{y}" width="6" height="6" fill="#FFFFFF" stroke="#9CB8CC" stroke-width="1.5"/>' for x, y in ((-16, -16), (4, -20), (18, -12))))
    A.svg("r2_ing_sugar_empty", (-50, -40, 100, 80), f'<path d="M -40 -6 L 40 -6 Q 38 34 0 36 Q -38 34 -40 -6 Z" {paint("#BFE7F5",3.5)}/><ellipse cx="0" cy="-6" rx="40" ry="8" fill="#E9F6FC" stroke="#8CC4DC" stroke-width="3"/>')
    A.svg("r2_ing_flour", (-50, -40, 100, 80),
          f'<path d="M -40 -6 L 40 -6 Q 38 34 0 36 Q -38 34 -40 -6 Z" {paint(LEAF,3.5)}/><path d="M -36 -6 Q 0 -34 36 -6 Z" {paint("#FFFFFF",3,"#D8CFC4")}/>')
    A.svg("r2_ing_flour_empty", (-50, -40, 100, 80), f'<path d="M -40 -6 L 40 -6 Q 38 34 0 36 Q -38 34 -40 -6 Z" {paint(LEAF,3.5)}/><ellipse cx="0" cy="-6" rx="40" ry="8" fill="#E8F5D8" stroke="#6AAE64" stroke-width="3"/>')
    A.svg("r2_ing_mixer", (-40, -70, 90, 130),
          f'<path d="M -30 -60 L 30 -60 Q 40 -60 40 -48 L 40 -30 Q 40 -20 28 -20 L -28 -20 Q -40 -20 -40 -32 L -40 -48 Q -40 -60 -30 -60 Z" {paint(ROSE,4,RASP)}/>'
          f'<path d="M 10 -60 Q 44 -66 40 -30" fill="none" stroke="{RASP}" stroke-width="8" stroke-linecap="round"/>'
          f'<path d="M -14 -20 L -14 30 M 14 -20 L 14 30" stroke="#9AA8B2" stroke-width="5"/>'
          f'<ellipse cx="-14" cy="40" rx="9" ry="16" fill="none" stroke="#9AA8B2" stroke-width="4"/><ellipse cx="14" cy="40" rx="9" ry="16" fill="none" stroke="#9AA8B2" stroke-width="4"/>'
          + shine(-20, -48, 10, 4, 0, 0.6))
    # the same mixer lying on its side, beaters to the right
    A.svg("r2_ing_mixer_rest", (-36, -66, 120, 96), '<g transform="translate(30 -12) rotate(-90) scale(0.85)">' + A.svgs["r2_ing_mixer"].split(">", 1)[1].rsplit("</svg>", 1)[0] + '</g>')
    A.svg("r2_ing_carton", (-70, -30, 140, 56), f'<path d="M -64 -4 L 64 -4 L 58 22 L -58 22 Z" {paint("#F3D9B8",3.5)}/>'
          + "".join(f'<path d="M {x} -2 Q {x+14} 14 {x+28} -2" fill="none" stroke="#C9A98A" stroke-width="2.5"/>' for x in (-60, -30, 2, 32)))
    A.svg("r2_ing_egg", (-16, -20, 32, 40), f'<ellipse cx="0" cy="0" rx="13" ry="17" {paint("#FFF6EA",3,"#C9A98A")}/>' + shine(-5, -7, 3, 5, -20, 0.8))
    A.svg("r2_ing_milk", (-40, -56, 80, 100),
          f'<path d="M -26 -40 L 26 -40 L 30 36 Q 30 42 24 42 L -24 42 Q -30 42 -30 36 Z" {paint(WHITE,3.5,"#9CB8CC")}/>'
          f'<path d="M 26 -30 Q 44 -24 40 0 Q 36 14 28 14" fill="none" stroke="#9CB8CC" stroke-width="6"/>'
          f'<rect x="-26" y="-8" width="52" height="46" rx="4" fill="{SKY}"/>' + text(0, 20, "MILK", 13, "#3C7A99"))
    A.svg("r2_ing_milk_empty", (-40, -56, 80, 100),
          f'<path d="M -26 -40 L 26 -40 L 30 36 Q 30 42 24 42 L -24 42 Q -30 42 -30 36 Z" {paint(WHITE,3.5,"#9CB8CC")}/>'
          f'<path d="M 26 -30 Q 44 -24 40 0 Q 36 14 28 14" fill="none" stroke="#9CB8CC" stroke-width="6"/>')
    A.svg("r2_ing_rosewater", (-28, -62, 56, 110),
          f'<rect x="-8" y="-58" width="16" height="16" rx="4" {paint(RASP,3)}/>'
          f'<path d="M -8 -42 L -8 -30 Q -24 -20 -24 0 L -24 34 Q -24 42 -16 42 L 16 42 Q 24 42 24 34 L 24 0 Q 24 -20 8 -30 L 8 -42 Z" fill="#FCD3E2" stroke="#D9708F" stroke-width="3.5"/>'
          f'<circle cx="0" cy="12" r="12" fill="#FFFFFF" stroke="#D9708F" stroke-width="2.5"/><circle cx="0" cy="12" r="6" fill="{ROSE}"/>')
    A.svg("r2_ing_rosewater_open", (-28, -62, 56, 110),
          f'<path d="M -8 -42 L -8 -30 Q -24 -20 -24 0 L -24 34 Q -24 42 -16 42 L 16 42 Q 24 42 24 34 L 24 0 Q 24 -20 8 -30 L 8 -42 Z" fill="#FCD3E2" stroke="#D9708F" stroke-width="3.5"/>'
          f'<circle cx="0" cy="12" r="12" fill="#FFFFFF" stroke="#D9708F" stroke-width="2.5"/><circle cx="0" cy="12" r="6" fill="{ROSE}"/>'
          f'<rect x="16" y="-64" width="16" height="16" rx="4" transform="rotate(30 24 -56)" {paint(RASP,3)}/>')
    A.svg("r2_ing_rosewater_empty", (-28, -62, 56, 110),
          f'<path d="M -8 -42 L -8 -30 Q -24 -20 -24 0 L -24 34 Q -24 42 -16 42 L 16 42 Q 24 42 24 34 L 24 0 Q 24 -20 8 -30 L 8 -42 Z" fill="#FFF4F8" stroke="#D9708F" stroke-width="3.5"/>')
    A.svg("r2_ing_punnet", (-48, -40, 96, 76),
          f'<path d="M -40 -4 L 40 -4 L 34 30 L -34 30 Z" {paint(WHITE,3,"#C9B0BC")}/>' + "".join(f'<rect x="{x}" y="-4" width="6" height="34" fill="{ROSE}" fill-opacity="0.6"/>' for x in (-28, -14, 0, 14))
          + items.berry(-20, -10) + items.berry(0, -14) + items.berry(20, -10) + items.berry(-10, -4) + items.berry(10, -4))
    A.svg("r2_ing_punnet_lid", (-48, -40, 96, 76),
          f'<path d="M -40 -4 L 40 -4 L 34 30 L -34 30 Z" {paint(WHITE,3,"#C9B0BC")}/>' + "".join(f'<rect x="{x}" y="-4" width="6" height="34" fill="{ROSE}" fill-opacity="0.6"/>' for x in (-28, -14, 0, 14))
          + f'<path d="M -44 -10 Q 0 -34 44 -10 L 44 -2 L -44 -2 Z" fill="#E8F6FA" fill-opacity="0.85" stroke="#8CC4DC" stroke-width="3"/>')
    A.svg("r2_ing_punnet_empty", (-48, -40, 96, 76),
          f'<path d="M -40 -4 L 40 -4 L 34 30 L -34 30 Z" {paint(WHITE,3,"#C9B0BC")}/>' + "".join(f'<rect x="{x}" y="-4" width="6" height="34" fill="{ROSE}" fill-opacity="0.6"/>' for x in (-28, -14, 0, 14)))
    A.svg("r2_ing_lemon", (-40, -34, 80, 64),
          f'<ellipse cx="0" cy="0" rx="30" ry="22" {paint("#FFE45C",3.5)}/><path d="M -30 0 L -38 -4 M 30 0 L 38 4" stroke="#D9B83A" stroke-width="4" stroke-linecap="round"/>'
          + shine(-10, -8, 10, 4, -10, 0.6))
    A.svg("r2_ing_cream", (-34, -56, 68, 104),
          f'<path d="M -22 -30 L -26 40 Q -26 44 -22 44 L 22 44 Q 26 44 26 40 L 22 -30 Z" {paint("#FFF8EE",3.5,"#C9A98A")}/>'
          f'<path d="M -22 -30 L -12 -48 L 12 -48 L 22 -30 Z" {paint(ROSE,3)}/><rect x="-18" y="-4" width="36" height="24" rx="6" fill="{ROSE}"/>' + text(0, 13, "CREAM", 10, WHITE))
    A.svg("r2_ing_cream_empty", (-34, -56, 68, 104),
          f'<path d="M -22 -30 L -26 40 Q -26 44 -22 44 L 22 44 Q 26 44 26 40 L 22 -30 Z" {paint("#FFF8EE",3.5,"#C9A98A")}/><path d="M -22 -30 L -12 -48 L 4 -48 L 22 -30 Z" {paint(lighter(ROSE,0.4),3,deeper(ROSE))}/>')
    A.svg("r2_ing_syrup", (-26, -60, 52, 106),
          f'<rect x="-6" y="-56" width="12" height="20" rx="6" {paint(RASP,3)}/>'
          f'<path d="M -18 -36 L 18 -36 L 20 40 Q 20 44 16 44 L -16 44 Q -20 44 -20 40 Z" fill="{RASP}" fill-opacity="0.85" stroke="#7E0F3B" stroke-width="3.5"/>'
          f'<rect x="-14" y="-6" width="28" height="26" rx="5" fill="#FFFFFF"/>' + text(0, 12, "ROSE", 9, RASP))
    A.svg("r2_ing_syrup_empty", (-26, -60, 52, 106),
          f'<path d="M -18 -36 L 18 -36 L 20 40 Q 20 44 16 44 L -16 44 Q -20 44 -20 40 Z" fill="#FFF0F5" stroke="#7E0F3B" stroke-width="3.5"/>')
    A.svg("r2_drop", (-8, -10, 16, 22), f'<path d="M 0 -9 Q 8 4 0 10 Q -8 4 0 -9 Z" {paint(RASP,2)}/>')
    A.svg("r2_egg_shell_left", (-16, -20, 18, 40), f'<path d="M 0 -17 Q -13 -17 -13 2 Q -13 17 0 17 L -4 10 L 1 4 L -4 -3 L 1 -9 Z" {paint("#FFF6EA",3,"#C9A98A")}/>')
    A.svg("r2_egg_shell_right", (-2, -20, 18, 40), f'<path d="M 0 -17 Q 13 -17 13 2 Q 13 17 0 17 L -4 10 L 1 4 L -4 -3 L 1 -9 Z" {paint("#FFF6EA",3,"#C9A98A")}/>')
    A.svg("r2_egg_yolk", (-24, -14, 48, 28), '<ellipse cx="0" cy="0" rx="22" ry="12" fill="#FFFFFF" stroke="#E8DCC8" stroke-width="2"/><circle cx="0" cy="0" r="8" fill="#FFC83D" stroke="#E0A020" stroke-width="2"/>')


STREAMS = {"r2_ing_sugar": ("#FFFFFF", "#9CB8CC"), "r2_ing_flour": ("#FFFFFF", "#D8CFC4"), "r2_ing_cream": ("#FFF8EE", "#C9A98A"),
           "r2_ing_punnet": (RASP, "#7E0F3B")}


def pour_stream(A, item):
    """The falling stream of a poured ingredient: its own colour, berries for the punnet."""
    fill, edge = STREAMS.get(item, ("#FFFFFF", "#C9A98A"))
    name = f"r2_bowl_stream_{item[7:]}"
    if name not in A.svgs:
        if item == "r2_ing_punnet":
            body = "".join(items.berry(x, y, 9) for x, y in ((-2, 8), (4, 34), (-4, 60), (3, 86)))
        else:
            body = f'<rect x="-8" y="0" width="16" height="96" rx="8" fill="{fill}" stroke="{edge}" stroke-width="2.5"/>'
        A.svg(name, (-14, -4, 28, 104), body)
    return name


def batter(A, name, colour):
    if name in A.svgs:
        return
    A.svg(name, (-100, -30, 200, 50),
          f'<ellipse cx="0" cy="-4" rx="96" ry="18" {paint(colour,3,deeper(colour,0.8))}/>'
          f'<path d="M -40 -8 Q -10 -18 20 -8 Q 40 -2 60 -10" fill="none" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="4" stroke-linecap="round"/>')


def make_ingredient(A, sym, looks, frames):
    """An ingredient clip: each frame shows one look (a drawing, with a glow when ready)."""
    ps = []
    for f in range(1, frames + 1):
        look = looks.get(f)
        if not look:
            continue
        drawing, kind = look
        if kind == "ready":
            ps.append(pl("r2Glow", frames=(f, f), scaleX=0.8, scaleY=0.8))
        if kind == "staged":
            A.sym(FS, f"{sym}In{f}", 12, [layer("d", pl(drawing, keys=[key(1, y=-50, alpha=0, ease="bounceOut"), key(12, y=0, alpha=1)]))], actions={12: [STOP]})
            ps.append(pl(f"{sym}In{f}", frames=(f, f)))
        elif drawing:
            ps.append(pl(drawing, frames=(f, f)))
    # a small lemon or a flat carton still takes a child's press all round it
    shown = [f for f in range(1, frames + 1) if looks.get(f)]
    press = [hit_disc(A, 0, -4, 100, 100, frames=(f, f)) for f in shown]
    A.sym(FS, sym, frames, [layer("press area", *press), layer("look", *ps)], actions={f: [STOP] for f in range(1, frames + 1)})


def bowl_clip(A, sym, total, stops, hints, segments, actions, holds, hidden=(), front=0):
    """A mixing bowl: each segment drops one ingredient in (or mixes) and the batter takes
    its new colour; hint frames glow; `holds` shows the batter so far on the frames between
    segments; on the `hidden` frames the bowl is not there."""
    ps_item, ps_batter, ps_tool, ps_hint = [], [], [], []
    for (s, e, item, kind, before, after) in segments:
        if before:
            batter(A, f"r2_batter_{before[1:]}", before)
            ps_batter.append(pl(f"r2_batter_{before[1:]}", frames=(s, s + 13), y=-6))
        batter(A, f"r2_batter_{after[1:]}", after)
        first = s + 14 if before else s
        ps_batter.append(pl(f"r2_batter_{after[1:]}", frames=(first, e), keys=[
            key(first, y=4 if not before else -6, scaleX=0.8 if not before else 1, scaleY=0.8 if not before else 1, ease="quadInOut"),
            key(e, y=-6, scaleX=1, scaleY=1)]))
        if kind == "pour":
            # tipped over the bowl, it holds while a stream of what it holds runs in
            ps_item.append(pl(item, frames=(s, s + 24), keys=[key(s, x=30, y=-160, rotation=0, alpha=1, ease="quadOut"),
                                                             key(s + 8, x=40, y=-82, rotation=-100, alpha=1), key(s + 20, rotation=-100, alpha=1, ease="quadIn"),
                                                             key(s + 24, x=70, y=-130, rotation=-40, alpha=0)]))
            stream = pour_stream(A, item)
            ps_item.insert(0, pl(stream, frames=(s + 8, s + 21), keys=[key(s + 8, x=34, y=-76, scaleY=0.1, alpha=1, ease="quadOut"), key(s + 12, scaleY=0.72),
                                                                       key(s + 18, scaleY=0.72, alpha=1, ease="quadIn"), key(s + 21, y=-20, scaleY=0.2, alpha=0)]))
        elif kind in ("drop", "egg"):
            fall = [key(s, x=30, y=-180, rotation=0, alpha=1, ease="quadIn"), key(s + 10, x=10, y=-70, rotation=0, alpha=1)]
            if kind == "drop":
                ps_item.append(pl(item, frames=(s, s + 14), keys=fall + [key(s + 14, y=-40, alpha=0)]))
            else:
                ps_item.append(pl(item, frames=(s, s + 10), keys=fall))
            if kind == "egg":
                # the egg cracks on the rim: two shell halves fly apart and the yolk drops in
                for half, dx, rot in (("r2_egg_shell_left", -34, -50), ("r2_egg_shell_right", 34, 50)):
                    ps_item.append(pl(half, frames=(s + 11, s + 20), keys=[key(s + 11, x=10, y=-70, rotation=0, scaleX=1.4, scaleY=1.4, alpha=1, ease="quadOut"),
                                                                         key(s + 17, x=10 + dx, y=-92, rotation=rot, alpha=1, ease="quadIn"),
                                                                         key(s + 20, y=-80, alpha=0)]))
                ps_item.append(pl("r2_egg_yolk", frames=(s + 11, e), keys=[key(s + 11, x=10, y=-64, scaleX=0.4, scaleY=0.4, ease="quadIn"),
                                                                          key(s + 15, x=0, y=-14, scaleX=0.5, scaleY=0.5, ease="bounceOut"),
                                                                          key(min(s + 22, e), scaleX=0.8, scaleY=0.8)]))
            if e - s > 40:
                sweeps = (e - s - 22) // 8
                ps_tool.append(pl("r2_spoon", frames=(s + 18, e - 2), keys=[key(s + 18, x=-40, y=-10, rotation=-25, ease="quadInOut"),
                                                                         *[key(s + 18 + 8 * i, x=40 if i % 2 else -40, rotation=25 if i % 2 else -25, ease="quadInOut") for i in range(1, sweeps)],
                                                                         key(e - 2, x=0, rotation=0)]))
        elif kind == "drops":
            for j in range(3):
                ps_item.append(pl("r2_drop", frames=(s + 12 + 8 * j, s + 20 + 8 * j), keys=[key(s + 12 + 8 * j, x=40, y=-60, ease="quadIn"), key(s + 20 + 8 * j, y=-10)]))
            ps_item.append(pl(item, frames=(s, s + 44), keys=[key(s, x=30, y=-190, rotation=0, alpha=1, ease="quadOut"), key(s + 8, y=-122, rotation=170),
                                                             key(s + 38, rotation=170, alpha=1, ease="quadIn"), key(s + 44, rotation=60, alpha=0)]))
        elif kind == "mixer":
            # the whisks beat a swirl into the batter that grows and turns while they run
            turns = (e - 10 - (s + 8)) // 6
            swirl = [key(s + 8 + 6 * i, y=-6, scaleX=(0.3 + 0.7 * i / turns) * (1 if i % 2 else -1), scaleY=0.3 + 0.7 * i / turns,
                         alpha=0.3 + 0.6 * i / turns, ease="linear") for i in range(turns + 1)]
            swirl_name = f"r2_batter_swirl_{after[1:]}"
            if swirl_name not in A.svgs:
                A.svg(swirl_name, (-90, -20, 180, 40), '<path d="M -70 0 Q -60 -14 -20 -12 Q 30 -10 40 0 Q 44 8 10 8 Q -24 6 -20 -2 Q -14 -6 6 -4 M 70 0 Q 60 12 24 12" '
                      f'fill="none" stroke="{deeper(after, 0.82)}" stroke-width="6" stroke-linecap="round"/>')
            ps_tool.append(pl(swirl_name, frames=(s + 8, e), keys=swirl + [key(e, alpha=0)]))
            n = (e - s - 16) // 2
            ps_tool.append(pl("r2_ing_mixer", frames=(s, e - 2), keys=[key(s, x=20, y=-170, ease="quadOut"), key(s + 8, x=0, y=-60),
                                                                       *[key(s + 8 + 2 * i, x=-3 if i % 2 else 3, y=-62 if i % 2 else -58) for i in range(1, n)],
                                                                       key(e - 8, x=0, y=-60, ease="quadIn"), key(e - 2, x=30, y=-170)]))
    for f in hints:
        ps_hint.append(pl("r2Glow", frames=(f, f), y=-20, scaleX=1.4, scaleY=0.8))
        ps_hint.append(pl("r2DownArrow", frames=(f, f), y=-130))
    for colour, frames in holds:
        batter(A, f"r2_batter_{colour[1:]}", colour)
        ps_batter += [pl(f"r2_batter_{colour[1:]}", frames=(f, f), y=-6) for f in frames]
    spans, start = [], None
    for f in range(1, total + 2):
        inside = f <= total and f not in hidden
        if inside and start is None:
            start = f
        if not inside and start is not None:
            spans.append((start, f - 1))
            start = None
    layers = [
        layer("back", *[pl("r2_bowl_back", frames=sp) for sp in spans]),
        layer("batter", *ps_batter),
        layer("falling", *ps_item),
        layer("tool", *ps_tool),
        layer("front", *[pl(f"r2_bowl_front{front}", frames=sp) for sp in spans]),
        layer("hint", *ps_hint),
    ]
    acts = {f: [STOP] for f in stops}
    for f, a in actions.items():
        acts.setdefault(f, []).extend(a)
    A.sym(FS, sym, total, layers, actions=acts)


def hold_batter(colour, frames):
    return [pl(f"r2_batter_{colour[1:]}", frames=(f, f), y=-6) for f in frames]


def mixer_looks(entry, staged, ready, held, after):
    # at rest the mixer lies on the counter beside the bowl, not stood on its beaters
    return {entry: None, staged: ("r2_ing_mixer_rest", "staged"), ready: ("r2_ing_mixer_rest", "ready"), held: None, after: ("r2_ing_mixer_rest", "plain")}


# the goods left and right of the bowl; the right ones stand clear of the cook
POS = [(100, 410), (130, 530), (520, 500)]


def bowl_step(A, TOOLS, n, bowl, ingredients, bowl_args, front, tools):
    glow(A)
    bowl_art(A)
    ingredient_drawings(A)
    bowl_clip(A, f"r2Bowl{n}", front=front, **bowl_args)
    ps = [pl(f"r2Bowl{n}", name=bowl, frames=frame_of(n), x=330, y=470)]
    for i, (name, looks, frames) in enumerate(ingredients):
        make_ingredient(A, f"r2Ing{n}_{i+1}", looks, frames)
        x, y = POS[i] if i < 3 else (545, 400)
        ps.append(pl(f"r2Ing{n}_{i+1}", name=name, frames=frame_of(n), x=x, y=y))
    TOOLS.update(tools)
    return ps


@step(3)
def step3(A, TOOLS, ARROW):
    segs = [(5, 47, "r2_ing_butter", "drop", None, "#FFF1B8"), (50, 109, "r2_ing_sugar", "pour", "#FFF1B8", "#FFF6D8"),
            (112, 215, None, "mixer", "#FFF6D8", "#FFE9A8")]
    acts = {18: [snd("toy3sound")], 47: [call("cookFunz_4")], 67: [snd("mixsound")], 109: [call("cookFunz_5")],
            113: [snd("mixersound")], 215: [call("stopMixersoundChannel"), call("cookFunz_6")]}
    args = dict(total=215, stops=[1, 2, 3, 4, 48, 49, 110, 111, 215], hints=[2, 49, 111], segments=segs, actions=acts,
                holds=[("#FFF1B8", [48, 49]), ("#FFF6D8", [110, 111])], hidden=(4,))
    ings = [("set01", {1: ("r2_ing_foil", "plain"), 2: ("r2_ing_foil", "plain"), 3: ("r2_ing_butter_wrapped", "staged"),
                       4: ("r2_ing_butter_wrapped", "ready"), 5: ("r2_ing_butter", "ready")}, 6),
            ("set02", {1: ("r2_ing_sugar_empty", "plain"), 2: ("r2_ing_sugar", "staged"), 3: ("r2_ing_sugar_empty", "plain"), 4: ("r2_ing_sugar", "ready")}, 5),
            ("set03", mixer_looks(4, 2, 3, 4, 1), 5)]
    return [layer("step3", *bowl_step(A, TOOLS, 3, "fullbowlMc", ings, args, 0, {6: "r2_ing_butter", 7: "r2_ing_sugar", 8: "r2_ing_mixer"}))]


@step(4)
def step4(A, TOOLS, ARROW):
    ingredient_drawings(A)
    for k in range(5):
        A.sym(FS, f"r2Carton{k}", 1, [layer("eggs", *[pl("r2_ing_egg", x=-45 + 30 * i, y=-10) for i in range(k)]), layer("carton", pl("r2_ing_carton"))])
    egg_segs = [(3, 23, 5), (26, 44, 28), (47, 64, 49), (67, 91, 70)]
    colours = ["#FFF6D8", "#FFEFB8", "#FFE8A0", "#FFE08A", "#FFDC80"]
    segs = [(s, e, "r2_ing_egg", "egg", colours[i] if i else None, colours[i + 1]) for i, (s, e, _) in enumerate(egg_segs)]
    segs += [(94, 153, "r2_ing_flour", "pour", "#FFDC80", "#FCEBC4"), (156, 217, "r2_ing_rosewater_open", "drops", "#FCEBC4", "#F9DCE4"),
             (220, 319, None, "mixer", "#F9DCE4", "#F7B8CC")]
    acts = {f: [snd("egg1sound")] for _, _, f in egg_segs}
    acts.update({23: [call("cookFunx_3")], 44: [call("cookFunx_3")], 64: [call("cookFunx_3")], 91: [call("cookFunx_4")],
                 114: [snd("mixsound")], 153: [call("cookFunx_5")], 169: [snd("saucesound")], 217: [call("cookFunx_7")],
                 221: [snd("mixersound")], 319: [call("stopMixersoundChannel"), call("cookFunx_8")]})
    holds = [(colours[1], [24, 25]), (colours[2], [45, 46]), (colours[3], [65, 66]), (colours[4], [92, 93]),
             ("#FCEBC4", [154, 155]), ("#F9DCE4", [218, 219]), ("#F7B8CC", [320, 321])]
    stops = [1, 2, 24, 25, 45, 46, 65, 66, 92, 93, 154, 155, 218, 219, 320, 321, 322]
    args = dict(total=322, stops=stops, hints=[2, 25, 46, 66, 93, 155, 219, 321], segments=segs, actions=acts, holds=holds, hidden=(322,))
    carton = {1: ("r2Carton0", "plain"), 2: ("r2Carton4", "staged"), 10: ("r2Carton0", "plain")}
    for i, f in enumerate((3, 5, 7, 9)):
        carton[f] = (f"r2Carton{4 - i}", "ready")
        carton[f + 1] = (f"r2Carton{3 - i}", "plain")
    ings = [("set011", carton, 11),
            ("set012", {1: ("r2_ing_flour_empty", "plain"), 2: ("r2_ing_flour", "staged"), 3: ("r2_ing_flour_empty", "plain"), 4: ("r2_ing_flour", "ready")}, 5),
            ("set013", {1: ("r2_ing_rosewater", "plain"), 2: ("r2_ing_rosewater_open", "plain"), 3: ("r2_ing_rosewater", "plain"), 4: ("r2_ing_rosewater", "staged"),
                        5: ("r2_ing_rosewater", "ready"), 6: ("r2_ing_rosewater_open", "ready"), 8: ("r2_ing_rosewater_empty", "plain")}, 8),
            ("set014", mixer_looks(4, 2, 3, 4, 1), 4)]
    # the filled bowl in the hand, and the cake pan it is poured into
    A.sym(FS, "r2HeldBowl", 1, [layer("b", pl("r2_bowl_back", y=40)), layer("batter", pl("r2_batter_F7B8CC", y=34)), layer("f", pl("r2_bowl_front2", y=40))])
    A.svg("r2_pan_back", (-110, -30, 220, 50), f'<ellipse cx="0" cy="-4" rx="100" ry="20" fill="#D9DDE2" stroke="#8E99A4" stroke-width="4"/>')
    A.svg("r2_pan_front", (-110, -30, 220, 90), f'<path d="M -100 -4 L -96 44 Q 0 62 96 44 L 100 -4 Q 0 16 -100 -4 Z" {paint("#C9D1D8",4,"#8E99A4")}/>' + shine(-70, 20, 6, 14, 0, 0.6), pixel_scale=1)
    A.svg("r2_stream_pink", (-10, 0, 20, 120), '<rect x="-8" y="0" width="16" height="120" rx="8" fill="#F7B8CC" stroke="#D98AA4" stroke-width="2"/>')
    A.sym(FS, "r2Pan", 90, [
        layer("back", pl("r2_pan_back", frames=(1, 90))),
        layer("batter", pl("r2_batter_F7B8CC", frames=(6, 90), keys=[key(6, y=20, scaleX=0.3, scaleY=0.3, ease="quadOut"), key(60, y=-2, scaleX=0.95, scaleY=1)])),
        layer("front", pl("r2_pan_front", frames=(1, 90))),
        # the tipped bowl's lip is over the pan; the stream runs from it into the pan
        layer("stream", pl("r2_stream_pink", frames=(10, 56), keys=[key(10, x=34, y=-78, scaleY=0.1, ease="quadOut"), key(14, scaleY=0.64), key(50, scaleY=0.64, alpha=1, ease="quadIn"), key(56, scaleY=0.1, alpha=0)])),
        layer("bowl", pl("r2HeldBowl", frames=(4, 64), keys=[key(4, x=70, y=-220, rotation=0, alpha=1, ease="quadOut"), key(10, x=39, y=-186, rotation=-70),
                                                             key(54, rotation=-70, alpha=1, ease="quadIn"), key(64, x=120, y=-240, rotation=-20, alpha=0)])),
        layer("hint", pl("r2Glow", frames=(3, 3), scaleX=1.5, scaleY=0.8), pl("r2DownArrow", frames=(3, 3), y=-110)),
        layer("shine", pl("r2Burst", frames=(70, 90), y=-20)),
    ], actions={1: [STOP], 2: [STOP], 3: [STOP], 20: [snd("meltsound")], 90: [STOP, call("cookFunx_13")]})
    ps = bowl_step(A, TOOLS, 4, "fullbowlMc1", ings, args, 2, {9: "r2_ing_egg", 10: "r2_ing_flour", 11: "r2_ing_rosewater_open", 12: "r2_ing_mixer", 13: "r2HeldBowl"})
    # step 4 lays its goods out along the counter: the eggs and flour left, the rosewater and mixer right
    for p, (x, y) in zip(ps[1:], [(100, 400), (130, 530), (540, 400), (548, 548)]):
        p["keys"] = [{"x": x, "y": y}]
    ps.append(pl("r2Pan", name="panMc01", frames=frame_of(4), x=-400, y=480))
    return [layer("step4", *ps)]


@step(6)
def step6(A, TOOLS, ARROW):
    ingredient_drawings(A)
    segs = [(5, 65, "r2_ing_punnet", "pour", None, "#E0457A"), (68, 121, "r2_ing_lemon", "drops", "#E0457A", "#D93A6E"),
            (124, 221, None, "mixer", "#D93A6E", "#C2185B")]
    acts = {22: [snd("sauce2sound")], 65: [call("cookFunzz_4")], 85: [snd("dropsound")], 92: [snd("dropsound")], 100: [snd("dropsound")],
            121: [call("cookFunzz_5")], 125: [snd("mixersound")], 221: [call("stopMixersoundChannel"), call("cookFunzz_6")]}
    args = dict(total=221, stops=[1, 2, 3, 4, 66, 67, 122, 123, 221], hints=[3, 67, 123], segments=segs, actions=acts,
                holds=[("#E0457A", [66, 67]), ("#D93A6E", [122, 123])], hidden=(4,))
    ings = [("sset01", {1: ("r2_ing_punnet", "plain"), 2: ("r2_ing_punnet_lid", "staged"), 3: ("r2_ing_punnet_lid", "ready"), 4: ("r2_ing_punnet", "plain"),
                        5: ("r2_ing_punnet", "plain"), 6: ("r2_ing_punnet", "ready"), 8: ("r2_ing_punnet_empty", "plain")}, 8),
            ("sset02", {1: ("r2_ing_lemon", "plain"), 2: ("r2_ing_lemon", "staged"), 3: ("r2_ing_lemon", "ready")}, 4),
            ("sset03", mixer_looks(4, 2, 3, 4, 1), 4)]
    return [layer("step6", *bowl_step(A, TOOLS, 6, "sfullbowlMc", ings, args, 1, {18: "r2_ing_punnet", 19: "r2_ing_lemon", 20: "r2_ing_mixer"}))]


@step(7)
def step7(A, TOOLS, ARROW):
    ingredient_drawings(A)
    segs = [(5, 71, "r2_ing_cream", "pour", None, "#FFF8EE"), (74, 126, "r2_ing_syrup", "drops", "#FFF8EE", "#FCE0EA"),
            (129, 230, None, "mixer", "#FCE0EA", "#F9C6D8")]
    acts = {24: [snd("mixsound")], 71: [call("cookFunzx_4")], 95: [snd("dropsound")], 102: [snd("dropsound")], 109: [snd("dropsound")],
            126: [call("cookFunzx_5")], 130: [snd("mixersound")], 230: [call("stopMixersoundChannel"), call("cookFunzx_6")]}
    args = dict(total=230, stops=[1, 2, 3, 4, 72, 73, 127, 128, 230], hints=[3, 73, 128], segments=segs, actions=acts,
                holds=[("#FFF8EE", [72, 73]), ("#FCE0EA", [127, 128])], hidden=(4,))
    ings = [("zset01", {1: ("r2_ing_cream", "plain"), 2: ("r2_ing_cream", "staged"), 3: ("r2_ing_cream_empty", "plain"), 4: ("r2_ing_cream", "ready")}, 5),
            ("zset02", {1: ("r2_ing_syrup_empty", "plain"), 2: ("r2_ing_syrup", "staged"), 3: ("r2_ing_syrup", "ready")}, 4),
            ("zset03", mixer_looks(4, 2, 3, 4, 1), 4)]
    return [layer("step7", *bowl_step(A, TOOLS, 7, "zfullbowlMc", ings, args, 0, {21: "r2_ing_cream", 22: "r2_ing_syrup", 23: "r2_ing_mixer"}))]


for _n in range(1, 9):
    STEPS.setdefault(_n, lambda A, TOOLS, ARROW: [])


# --- step 5: the oven --------------------------------------------------------------------

def oven_art(A):
    A.svg("r2_oven_body", (-160, -230, 320, 390),
          f'<rect x="-150" y="-220" width="300" height="370" rx="26" {paint("#FFFFFF",5,"#D9708F")}/>'
          f'<rect x="-140" y="-210" width="280" height="86" rx="18" fill="{ROSE}" stroke="{RASP}" stroke-width="4"/>'
          f'<rect x="-130" y="-104" width="260" height="238" rx="18" fill="#5A3A48" stroke="#3E2432" stroke-width="4"/>'
          f'<rect x="-120" y="40" width="240" height="8" rx="3" fill="#9A8090"/>'
          f'<circle cx="90" cy="-167" r="26" {paint(WHITE,4,RASP)}/><rect x="86" y="-190" width="8" height="22" rx="4" fill="{RASP}"/>'
          f'<circle cx="-90" cy="-167" r="16" fill="#FFE8A0" stroke="#D9A23A" stroke-width="4"/>'
          f'<rect x="-40" y="-186" width="80" height="36" rx="10" fill="#3E2432"/>' + text(0, -160, "180°", 18, "#FFB3C8"))
    A.svg("r2_oven_light_on", (-24, -24, 48, 48), '<circle r="22" fill="#FFE15A" fill-opacity="0.6"/><circle r="14" fill="#FFE15A" stroke="#E0A020" stroke-width="3"/>')
    A.svg("r2_oven_window_glow", (-104, -72, 208, 156), '<rect x="-100" y="-68" width="200" height="146" rx="14" fill="#FFB35C" fill-opacity="0.55"/>', pixel_scale=1)
    A.svg("r2_oven_door", (0, -110, 264, 250),
          f'<rect x="2" y="-104" width="260" height="238" rx="18" {paint("#FFFFFF",5,"#D9708F")}/>'
          f'<rect x="30" y="-70" width="204" height="150" rx="14" fill="#BFE7F5" fill-opacity="0.3" stroke="#8CC4DC" stroke-width="4"/>'
          f'<path d="M 50 -60 L 90 -60 L 56 0 Z" fill="#FFFFFF" fill-opacity="0.7"/>'
          f'<rect x="60" y="100" width="144" height="16" rx="8" {paint(RASP,3)}/>', pixel_scale=1)
    A.svg("r2_oven_glow", (-130, -104, 260, 238), '<rect x="-124" y="-98" width="248" height="226" rx="16" fill="#FF9A3C" fill-opacity="0.45"/>', pixel_scale=1)
    A.svg("r2_tin_back", (-80, -20, 160, 36), f'<ellipse cx="0" cy="-4" rx="74" ry="14" fill="#D9DDE2" stroke="#8E99A4" stroke-width="3.5"/>')
    A.svg("r2_tin_front", (-80, -20, 160, 70), f'<path d="M -74 -4 L -70 34 Q 0 48 70 34 L 74 -4 Q 0 12 -74 -4 Z" {paint("#C9D1D8",3.5,"#8E99A4")}/>' + shine(-50, 14, 5, 10, 0, 0.6))
    A.svg("r2_tin_batter", (-72, -20, 144, 30), '<ellipse cx="0" cy="-4" rx="70" ry="13" fill="#F7B8CC" stroke="#D98AA4" stroke-width="3"/>')
    A.svg("r2_tin_sponge", (-74, -40, 148, 56), f'<path d="M -70 0 Q -72 -30 0 -34 Q 72 -30 70 0 Q 0 14 -70 0 Z" {paint(SPONGE,3.5,"#C9A05A")}/>'
          f'<path d="M -40 -22 Q 0 -30 40 -22" fill="none" stroke="#E0B060" stroke-width="3"/>')
    A.svg("r2_steam", (-30, -60, 60, 70), '<path d="M -14 0 Q -24 -16 -14 -30 Q -4 -44 -14 -56 M 10 0 Q 0 -16 10 -30 Q 20 -44 10 -56" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-opacity="0.8"/>')
    A.svg("r2_glove", (-50, -50, 100, 100),
          f'<path d="M -30 30 L -34 -10 Q -36 -34 -14 -36 L 14 -36 Q 34 -34 32 -8 L 30 30 Z" {paint(ROSE,4,RASP)}/>'
          f'<path d="M 30 -6 Q 48 -14 46 4 Q 44 18 30 16" {paint(ROSE,4,RASP)}/><rect x="-34" y="24" width="66" height="18" rx="6" {paint(WHITE,3,RASP)}/>'
          + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="#FFFFFF"/>' for x, y in ((-16, -18), (6, -22), (-8, 0), (14, 4))))
    A.svg("r2_plate", (-130, -24, 260, 50), f'<ellipse cx="0" cy="0" rx="124" ry="20" {paint("#FFFFFF",4,"#D8C8D0")}/><ellipse cx="0" cy="-2" rx="90" ry="12" fill="none" stroke="#F1E4EA" stroke-width="4"/>')
    A.svg("r2_sponge_whole", (-84, -64, 168, 80), f'<path d="M -78 0 L -78 -44 Q 0 -62 78 -44 L 78 0 Q 0 16 -78 0 Z" {paint(SPONGE,4,"#C9A05A")}/><ellipse cx="0" cy="-46" rx="78" ry="14" fill="#F9DEA0" stroke="#C9A05A" stroke-width="3"/>')
    A.svg("r2_sponge_half", (-84, -40, 168, 50), f'<path d="M -78 0 L -78 -24 Q 0 -36 78 -24 L 78 0 Q 0 16 -78 0 Z" {paint(SPONGE,4,"#C9A05A")}/><ellipse cx="0" cy="-26" rx="78" ry="12" fill="#FBE7B8" stroke="#C9A05A" stroke-width="3"/>')
    A.svg("r2_knife", (-20, -130, 40, 140),
          f'<path d="M -8 -124 Q 10 -110 8 -40 L -8 -40 Z" {paint("#E3EAEE",3,"#7D8E99")}/><rect x="-9" y="-42" width="18" height="48" rx="6" {paint(RASP,3)}/>')
    A.svg("r2_knife_flat", (-70, -14, 140, 28), f'<path d="M -64 -4 Q -50 -12 20 -8 L 20 6 L -64 4 Z" {paint("#E3EAEE",3,"#7D8E99")}/><rect x="18" y="-9" width="48" height="18" rx="6" {paint(RASP,3)}/>')
    A.svg("r2_hint_arrow", (-26, -70, 52, 70), f'<path d="M -12 -66 L 12 -66 L 12 -34 L 24 -34 L 0 -4 L -24 -34 L -12 -34 Z" {paint("#FFE15A",4,"#D9A23A")}/>')
    A.sym(FS, "r2HintArrow", 20, [layer("a", pl("r2_hint_arrow", keys=[key(1, y=-14, ease="quadInOut"), key(10, y=0, ease="quadInOut"), key(20, y=-14)])),
                                  layer("ring", pl("r2Glow", scaleX=0.6, scaleY=0.6, y=26))])


@step(5)
def step5(A, TOOLS, ARROW):
    glow(A)
    oven_art(A)
    tin = lambda fill: [pl("r2_tin_back"), pl(fill) if fill else None, pl("r2_tin_front")]
    A.sym(FS, "r2TinBatter", 1, [layer("t", *tin("r2_tin_batter"))])
    A.sym(FS, "r2TinSponge", 1, [layer("t", *[p for p in tin("r2_tin_sponge") if p])])
    A.files[FS]["r2TinSponge"]["layers"][0]["placements"][1]["keys"] = [{"frame": 1, "color": [0.97, 0.86, 0.72, 1, 0, 0, 0, 0]}]
    # the sponge rising while the oven bakes, then a nudge to its parent: baked
    # the sponge rises from pale batter colour to a golden crust
    PALE = [1, 0.92, 0.92, 1, 12, 10, 10, 0]
    GOLDEN = [0.97, 0.86, 0.72, 1, 0, 0, 0, 0]
    count = {5: [snd("toy3sound")], 159: [snd("toy3sound")], 170: [STOP, nxt("parent")]}
    for f in (20, 40, 60, 79, 97, 115, 135):
        count[f] = [snd("pointsound")]
    A.sym(FS, "r2Baking", 170, [layer("glow", pl("r2_oven_window_glow", keys=[key(1, x=0, y=5, alpha=0.4, ease="quadInOut"), key(40, alpha=1, ease="quadInOut"), key(80, alpha=0.6, ease="quadInOut"), key(120, alpha=1, ease="quadInOut"), key(170, alpha=0.7)])),
                               layer("tin", pl("r2_tin_back", y=0)),
                               layer("rising", pl("r2_tin_batter", frames=(1, 60), y=-4), pl("r2_tin_sponge", frames=(61, 170), keys=[key(61, y=0, scaleY=0.4, color=PALE, ease="quadOut"), key(150, y=-4, scaleY=1, color=GOLDEN)])),
                               layer("front", pl("r2_tin_front", y=0)),
                               layer("light", pl("r2_oven_light_on", x=-90, y=-167))],
          actions=count)
    door = lambda frames, keys: pl("r2_oven_door", frames=frames, keys=keys)
    closed = dict(x=-132, scaleX=1)
    opened = dict(x=-132, scaleX=0.14)
    layers = [
        layer("body", pl("r2_oven_body", frames=(1, 18))),
        layer("inside", pl("r2TinBatter", frames=(6, 9), y=0),
              pl("r2TinSponge", frames=(11, 15), y=0), pl("r2_oven_glow", frames=(11, 12), alpha=0.5)),
        layer("hints", pl("r2Glow", frames=(3, 3), y=10, scaleX=1.6, scaleY=1.6), pl("r2Glow", frames=(5, 5), y=10, scaleX=1.4, scaleY=1.2),
              pl("r2Glow", frames=(13, 13), y=10, scaleX=1.6, scaleY=1.6)),
        layer("door", door((1, 3), [key(1, **closed)]), door((4, 4), [key(4, **closed)]), door((5, 7), [key(5, **opened)]),
              door((8, 8), [key(8, **opened)]), door((9, 13), [key(9, **closed)]), door((14, 14), [key(14, **closed)]),
              door((15, 17), [key(15, **opened)]), door((18, 18), [key(18, **opened)])),
        layer("light", pl("r2_oven_light_on", frames=(11, 11), x=-90, y=-167), pl("r2Baking", frames=(10, 10))),
        layer("drop area", hit_rect(A, -110, -80, 220, 190, name="ff", frames=(1, 18))),
    ]
    # the door swings: frames 4 and 14 open it, 8 and 18 close it, each over a third of a second
    A.sym(FS, "r2OvenDoorOpen", 10, [layer("d", pl("r2_oven_door", keys=[key(1, x=-132, scaleX=1, ease="quadOut"), key(10, scaleX=0.14)]))], actions={10: [STOP]})
    A.sym(FS, "r2OvenDoorClose", 10, [layer("d", pl("r2_oven_door", keys=[key(1, x=-132, scaleX=0.14, ease="quadIn"), key(10, scaleX=1)]))], actions={10: [STOP]})
    layers[3] = layer("door", door((1, 3), [key(1, **closed)]), pl("r2OvenDoorOpen", frames=(4, 4)), door((5, 7), [key(5, **opened)]),
                      pl("r2OvenDoorClose", frames=(8, 8)), door((9, 13), [key(9, **closed)]), pl("r2OvenDoorOpen", frames=(14, 14)),
                      door((15, 17), [key(15, **opened)]), pl("r2OvenDoorClose", frames=(18, 18)))
    A.sym(FS, "r2OvenIn", 12, [layer("o", pl("r2_oven_body", keys=[key(1, y=-60, alpha=0, ease="bounceOut"), key(12, y=0, alpha=1)])),
                               layer("d", pl("r2_oven_door", keys=[key(1, x=-132, y=-60, alpha=0, ease="bounceOut"), key(12, y=0, alpha=1)]))], actions={12: [STOP]})
    layers[0] = layer("body", pl("r2_oven_body", frames=(1, 1)), pl("r2OvenIn", frames=(2, 2)), pl("r2_oven_body", frames=(3, 18)))
    layers[3]["placements"][0]["frames"] = [1, 1]
    layers[3]["placements"].append(door((3, 3), [key(3, **closed)]))
    # the glowing hints go above the door, which hid them, and the closed door's window
    # shows the tin inside before baking and the baked sponge after
    layers[4]["placements"] += [pl("r2TinBatter", frames=(9, 9), y=0), pl("r2TinSponge", frames=(11, 13), y=0),
                                pl("r2_oven_window_glow", frames=(11, 13), y=5, alpha=0.45)]
    layers.append(layers.pop(2))
    acts = {f: [STOP] for f in range(1, 20)}
    for f in (4, 8, 14, 18):
        acts[f].append(snd("waveopensound"))
    acts[11].append(call("cookFunq_6"))
    A.sym(FS, "r2Oven", 19, layers, actions=acts)
    # the pan: 7 its place, 2 staged, 3 waiting, 4 out of the oven, 5 glove on it, 6 waiting for the plate
    A.sym(FS, "r2PanIn", 12, [layer("p", pl("r2TinBatter", keys=[key(1, y=-50, alpha=0, ease="bounceOut"), key(12, y=0, alpha=1)]))], actions={12: [STOP]})
    A.sym(FS, "r2Steam", 30, [layer("s", pl("r2_steam", keys=[key(1, y=-10, alpha=0, ease="quadOut"), key(15, y=-30, alpha=1, ease="quadIn"), key(30, y=-50, alpha=0)]))])
    A.sym(FS, "r2BakePan", 7, [
        layer("place", pl("r2_tool_place", frames=(1, 7), y=30)),
        layer("glow", pl("r2Glow", frames=(3, 4)), pl("r2Glow", frames=(6, 6))),
        # 4: the glove holds the tin, the place glows where to put it down
        layer("pan", pl("r2TinSponge", frames=(1, 1)), pl("r2PanIn", frames=(2, 2)), pl("r2TinBatter", frames=(3, 3)), pl("r2TinSponge", frames=(5, 6))),
        layer("steam", pl("r2Steam", frames=(5, 5), y=-30)),
        layer("glove", pl("r2_glove", frames=(5, 5), x=60, y=-10, rotation=20, scaleX=0.7, scaleY=0.7)),
    ], actions={f: [STOP] for f in range(1, 8)})
    # the plate: 2 placed, 3 hint, 4-23 the sponge turned out, 24 hint for the knife, 25-60 cut
    A.sym(FS, "r2Plate", 60, [
        layer("plate", pl("r2_plate", frames=(1, 60))),
        layer("sponge", pl("r2_sponge_whole", frames=(14, 27), y=-8),
              pl("r2_sponge_half", frames=(28, 60), y=-8),
              pl("r2_sponge_half", frames=(28, 60), keys=[key(28, x=0, y=-8, ease="quadOut"), key(44, x=0, y=-60), key(60, x=0, y=-60)])),
        layer("tin", pl("r2TinSponge", frames=(4, 18), keys=[key(4, x=60, y=-160, rotation=0, scaleY=1, alpha=1, ease="quadInOut"), key(10, x=0, y=-40, rotation=180, scaleY=1),
                                                           key(13, y=-20, rotation=180, ease="quadIn"), key(18, y=-140, alpha=0, rotation=180)])),
        layer("knife", pl("r2_knife_flat", frames=(25, 44), keys=[key(25, x=160, y=-30, ease="quadInOut"), key(40, x=-20, y=-30, ease="quadIn"), key(44, x=-200, y=-30, alpha=0)])),
        layer("hint", pl("r2Glow", frames=(3, 3), scaleX=1.6, scaleY=0.6), pl("r2Glow", frames=(24, 24), y=-30, scaleX=1.4, scaleY=0.8)),
        layer("sparkle", pl("r2Burst", frames=(46, 60), y=-60)),
    ], actions={1: [STOP], 2: [STOP], 3: [STOP], 7: [snd("dooropensound")], 16: [snd("toy3sound")], 23: [STOP], 24: [STOP],
                28: [snd("meltsound")], 60: [STOP, call("cookFunq_15")]})
    # the knife lies left of its place, so it is not drawn over the cook beside it, and a
    # press anywhere round the thin blade takes it
    kx = -110
    A.sym(FS, "r2Knife", 4, [layer("press area", hit_disc(A, kx, 6, 160, 80, frames=(1, 4))),
                             layer("place", pl("r2_tool_place", frames=(1, 4), x=kx, y=10)),
                             layer("glow", pl("r2Glow", frames=(3, 3), x=kx, y=6, scaleX=1.3, scaleY=0.7)),
                             layer("k", pl("r2_knife_flat", frames=(1, 1), x=kx, y=0), pl("r2_knife", frames=(2, 3), x=kx - 60, y=10, rotation=90))],
          actions={f: [STOP] for f in range(1, 5)})
    TOOLS[14] = ("r2TinBatter", {})
    # the glove takes the tin out of the oven and they come to the counter together
    A.sym(FS, "r2GloveTin", 1, [layer("tin", pl("r2TinSponge", y=10)), layer("glove", pl("r2_glove", x=66, y=-4, rotation=20, scaleX=0.7, scaleY=0.7))])
    TOOLS[15] = ("r2GloveTin", {})
    TOOLS[16] = ("r2TinSponge", {})
    TOOLS[17] = ("r2_knife", {"rotation": 90})
    # the hint clip's arrows and press areas, in stage coordinates (the oven stands at 250, 420)
    spots = {3: ("hit01", 130, 440), 4: ("hit02", 340, 253), 5: ("hit03", 160, 253), 6: ("hit04", 250, 440), 7: ("hit05", 130, 440)}
    for f, (name, x, y) in spots.items():
        ARROW[f] = [("r2HintArrow", {"x": x, "y": y - 40, "mouse": False}), ("r2_hit_disc", {"name": name, "x": x, "y": y, "scaleX": 8.4, "scaleY": 8.4})]
    return [layer("step5", pl("r2Oven", name="oven01", frames=frame_of(5), x=-400, y=420),
                  pl("r2BakePan", name="pan01", frames=frame_of(5), x=500, y=480),
                  pl("r2Plate", name="plate01", frames=frame_of(5), x=-400, y=480),
                  pl("r2Knife", name="knife01", frames=frame_of(5), x=1400, y=500))]


# --- step 8: building the cake -----------------------------------------------------------

CAKE_X = 300
LAYER_Y = {1: 470, 2: 440, 3: 438, 4: 436, 5: 430, 6: 392, 7: 386, 8: 384, 9: 388}


@step(8)
def step8(A, TOOLS, ARROW):
    glow(A)
    oven_art(A) if "r2_sponge_half" not in A.svgs else None
    A.svg("r2_stand", (-150, -20, 300, 110), f'<ellipse cx="0" cy="0" rx="140" ry="22" {paint("#FFFFFF",4,"#D8C8D0")}/><path d="M -24 18 L -16 70 L 16 70 L 24 18 Z" {paint("#FFFFFF",4,"#D8C8D0")}/><ellipse cx="0" cy="74" rx="56" ry="10" {paint("#FFFFFF",4,"#D8C8D0")}/>', pixel_scale=1)
    A.svg("r2_mark_sponge", (-84, -40, 168, 50), '<path d="M -78 0 L -78 -24 Q 0 -36 78 -24 L 78 0 Q 0 16 -78 0 Z" fill="#FFFFFF" fill-opacity="0.35" stroke="#D98AA4" stroke-width="3" stroke-dasharray="8 6"/>')
    A.svg("r2_mark_top", (-84, -20, 168, 36), '<ellipse cx="0" cy="-2" rx="76" ry="14" fill="#FFFFFF" fill-opacity="0.35" stroke="#D98AA4" stroke-width="3" stroke-dasharray="8 6"/>')
    A.svg("r2_jam", (-80, -18, 160, 32), f'<ellipse cx="0" cy="-2" rx="76" ry="13" {paint(RASP,3)}/><path d="M -40 -6 Q 0 -12 40 -6" fill="none" stroke="#F06A96" stroke-width="3"/>')
    A.svg("r2_rose_cream", (-80, -18, 160, 32), f'<ellipse cx="0" cy="-2" rx="76" ry="13" {paint("#F9C6D8",3)}/><path d="M -40 -6 Q 0 -12 40 -6" fill="none" stroke="#FFFFFF" stroke-width="3"/>')
    A.svg("r2_cream_dollops", (-80, -24, 160, 36), "".join(f'<path transform="translate({x} {y})" d="M -12 4 Q -14 -10 0 -16 Q 14 -10 12 4 Z" {paint("#FFFFFF",2.5,"#E0C8D0")}/>' for x, y in ((-54, 0), (-18, -4), (18, -4), (54, 0), (0, 6))))
    A.svg("r2_berries_ring", (-90, -30, 180, 44), "".join(items.berry(x, y, 9) for x, y in ((-60, -2), (-30, -8), (0, -10), (30, -8), (60, -2), (-40, 6), (0, 6), (40, 6))))
    A.svg("r2_petals", (-90, -30, 180, 44), "".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="5" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="2" transform="rotate({x} {x} {y})"/>' for x, y in ((-50, -4), (-20, 4), (10, -8), (40, 2), (60, -6), (-64, 6))))
    A.svg("r2_dusting", (-84, -22, 168, 36), "".join(f'<circle cx="{x}" cy="{y}" r="2.4" fill="#FFFFFF"/>' for x in range(-70, 71, 9) for y in (-8, -2, 4) if (x * 7 + y * 13) % 3 != 0))
    A.svg("r2_spatula", (-20, -140, 40, 150), f'<rect x="-5" y="-70" width="10" height="76" rx="4" {paint(WOOD,3)}/><path d="M -14 -136 L 14 -136 L 10 -70 L -10 -70 Z" {paint("#E3EAEE",3,"#7D8E99")}/>')
    A.svg("r2_spatula_jam", (-20, -140, 40, 150), f'<rect x="-5" y="-70" width="10" height="76" rx="4" {paint(WOOD,3)}/><path d="M -14 -136 L 14 -136 L 10 -70 L -10 -70 Z" {paint("#E3EAEE",3,"#7D8E99")}/><ellipse cx="0" cy="-118" rx="12" ry="14" fill="{RASP}"/>')
    A.svg("r2_spatula_cream", (-20, -140, 40, 150), f'<rect x="-5" y="-70" width="10" height="76" rx="4" {paint(WOOD,3)}/><path d="M -14 -136 L 14 -136 L 10 -70 L -10 -70 Z" {paint("#E3EAEE",3,"#7D8E99")}/><ellipse cx="0" cy="-118" rx="12" ry="14" fill="#F9C6D8" stroke="#E0A0B8" stroke-width="2"/>')
    A.svg("r2_piping_bag", (-40, -40, 80, 90), f'<path d="M -30 -34 L 30 -34 L 4 40 L -4 40 Z" {paint("#FFFFFF",3.5,"#C9A98A")}/><path d="M -30 -34 Q 0 -44 30 -34" fill="none" stroke="{ROSE}" stroke-width="6"/><path d="M -4 40 L 0 48 L 4 40" {paint("#9AA8B2",2)}/>')
    A.svg("r2_sieve", (-60, -40, 120, 70), f'<path d="M -40 -20 Q 0 40 40 -20 Z" fill="#E6ECF0" stroke="#9AA8B2" stroke-width="3.5"/><ellipse cx="0" cy="-20" rx="40" ry="9" fill="#FFFFFF" stroke="#9AA8B2" stroke-width="3"/><path d="M 40 -20 L 58 -28" stroke="{RASP}" stroke-width="6" stroke-linecap="round"/>')
    A.svg("r2_berry_bowl", (-50, -40, 100, 70), f'<path d="M -40 -6 L 40 -6 Q 38 24 0 26 Q -38 24 -40 -6 Z" {paint(LEAF,3.5)}/>' + "".join(items.berry(x, y, 8) for x, y in ((-20, -10), (0, -14), (20, -10), (-10, -4), (10, -4))))
    A.svg("r2_petal_bowl", (-50, -40, 100, 70), f'<path d="M -40 -6 L 40 -6 Q 38 24 0 26 Q -38 24 -40 -6 Z" {paint(SKY,3.5)}/>' + "".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="5" fill="{ROSE}" stroke="{deeper(ROSE)}" stroke-width="2"/>' for x, y in ((-20, -10), (0, -14), (20, -10), (-8, -4), (12, -4))))
    A.svg("r2_serving_plate", (-90, -20, 180, 40), f'<ellipse cx="0" cy="0" rx="84" ry="16" {paint("#FFFFFF",4,"#D8C8D0")}/>')
    # the cake's places: 2 the empty mark, 3 the hint, 1 the part in place
    def place(sym, part, mark, part_y=0):
        A.sym(FS, sym, 3, [layer("p", pl(part, frames=(1, 1), y=part_y), pl(mark, frames=(2, 2)), pl(mark, frames=(3, 3))),
                           layer("hint", pl("r2Glow", frames=(3, 3), scaleX=1.3, scaleY=0.5))], actions={1: [STOP], 2: [STOP], 3: [STOP]})
    place("r2Order1", "r2_sponge_half", "r2_mark_sponge")
    place("r2Order4", "r2_cream_dollops", "r2_mark_top")
    place("r2Order5", "r2_sponge_half", "r2_mark_sponge")
    place("r2Order7", "r2_berries_ring", "r2_mark_top")
    place("r2Order8", "r2_petals", "r2_mark_top")
    place("r2Order9", "r2_dusting", "r2_mark_top")
    # a spreading area: each frame a little more is spread, with a sparkle of sound on the way
    def spread(sym, drawing):
        acts = {1: [STOP], 200: [STOP]}
        for f in (11, 47, 76, 104, 134, 163, 185):
            acts[f] = [snd("toy3sound")]
        A.sym(FS, sym, 200, [layer("area", hit_disc(A, 0, -2, 152, 26, frames=(1, 200))), layer("s", pl(drawing, frames=(2, 200), keys=[key(2, scaleX=0.12, scaleY=0.3, alpha=0.8, ease="linear"), key(200, scaleX=1, scaleY=1, alpha=1)]))], actions=acts)
    spread("r2Spread1", "r2_jam")
    spread("r2Spread2", "r2_rose_cream")
    A.sym(FS, "r2Berries", 30, [layer("b", *[pl("r2_berries_ring", frames=(2, 30), keys=[key(2, y=-80, alpha=0, ease="bounceOut"), key(20, y=0, alpha=1)])])], actions={1: [STOP], 30: [STOP]})
    cake = [
        layer("stand", pl("r2_stand", x=CAKE_X, y=LAYER_Y[1] + 14)),
        layer("bottom", pl("r2Order1", name="order1", x=CAKE_X, y=LAYER_Y[1])),
        layer("jam", pl("r2Spread1", name="order2", x=CAKE_X, y=LAYER_Y[2])),
        layer("berries", pl("r2Berries", name="order3", x=CAKE_X, y=LAYER_Y[3])),
        layer("cream", pl("r2Order4", name="order4", x=CAKE_X, y=LAYER_Y[4])),
        layer("top", pl("r2Order5", name="order5", x=CAKE_X, y=LAYER_Y[5])),
        layer("rose cream", pl("r2Spread2", name="order6", x=CAKE_X, y=LAYER_Y[6])),
        layer("finish", pl("r2Order7", name="order7", x=CAKE_X, y=LAYER_Y[7]), pl("r2Order8", name="order8", x=CAKE_X, y=LAYER_Y[8]),
              pl("r2Order9", name="order9", x=CAKE_X, y=LAYER_Y[9])),
    ]
    A.sym(FS, "r2Building", 1, cake)
    # the plates, each bringing one part: 2 with it (enabled), then without it
    def plate(sym, frames, looks):
        ps = [pl("r2_serving_plate", frames=(1, frames), y=30)]
        for f, (d, kw) in looks.items():
            ps.append(pl(d, frames=(f, f), **kw))
        glows = [pl("r2Glow", frames=(f, f), y=-10) for f in looks if f in (2, 4) and not (sym == "r2Plate1" and f == 2 and False)]
        # the whole plate takes the press, not only the thin spatula on it
        A.sym(FS, sym, frames, [layer("press area", hit_disc(A, 0, -10, 176, 116, frames=(1, frames))), layer("plate", *ps), layer("glow", *glows)],
              actions={f: [STOP] for f in range(1, frames + 1)})
    hit_disc(A, 0, 0, 1, 1)  # makes the shared round area
    half = ("r2_sponge_half", {"y": 20})
    plate("r2Plate1", 5, {2: ("r2_sponge_half", {"y": 10}), 3: half, 4: half})
    A.sym(FS, "r2TwoHalves", 1, [layer("h", pl("r2_sponge_half", y=30), pl("r2_sponge_half", y=0))])
    plate("r2Plate2", 3, {2: ("r2_spatula_jam", {"rotation": -45, "y": 10, "x": -10})})
    plate("r2Plate3", 4, {2: ("r2_berry_bowl", {"y": 6})})
    plate("r2Plate4", 3, {2: ("r2_piping_bag", {"y": -10, "rotation": -40})})
    plate("r2Plate5", 3, {1: ("r2_spatula", {"rotation": -45, "y": 10, "x": -10}), 2: ("r2_spatula_cream", {"rotation": -45, "y": 10, "x": -10})})
    plate("r2Plate6", 3, {2: ("r2_berry_bowl", {"y": 6})})
    plate("r2Plate7", 3, {2: ("r2_petal_bowl", {"y": 6})})
    plate("r2Plate8", 3, {2: ("r2_sieve", {"y": 0})})
    # plate 1 carries both halves first
    A.files[FS]["r2Plate1"]["layers"][1]["placements"][1] = pl("r2TwoHalves", frames=(2, 2), y=-4)
    # the plates stop beside the cook: what they carry is drawn left of their place
    for i in range(1, 9):
        for lay in A.files[FS][f"r2Plate{i}"]["layers"]:
            for p in lay["placements"]:
                for k in p.setdefault("keys", [{"frame": p.get("frames", [1])[0]}]):
                    k["x"] = k.get("x", 0) - 50
    TOOLS.update({24: ("r2_sponge_half", {"y": 10}), 25: ("r2_spatula_jam", {"y": 136}), 26: ("r2_berry_bowl", {"rotation": -30}),
                  27: ("r2_piping_bag", {"y": -44}), 28: ("r2_sponge_half", {"y": 10}), 29: ("r2_spatula_cream", {"y": 136}),
                  30: ("r2_berry_bowl", {"rotation": -30}), 31: ("r2_petal_bowl", {"rotation": -30}), 32: ("r2_sieve", {"rotation": -20})})
    # hints: 8 over the jam, 9 over the whole cake; 11 the next button
    ARROW[8] = [("r2HintArrow", {"x": CAKE_X, "y": LAYER_Y[2] - 60, "mouse": False})]
    ARROW[9] = [("r2HintArrow", {"x": CAKE_X, "y": LAYER_Y[6] - 70, "mouse": False})]
    ARROW[11] = [("r2NextBtn", {"name": "nn01", "x": 545, "y": 530})]  # on the counter, clear of the cook
    plates = [pl(f"r2Plate{i}", name=f"plate{i}", frames=frame_of(8), x=1400, y=470) for i in range(1, 9)]
    # the plates come and go behind the cook, not across its apron
    return [layer("step8 plates behind the cook", *plates),
            layer("step8", pl("r2Building", name="decoMc", frames=frame_of(8), x=-600),
                  pl("r2SparkleE", name="starmcc", frames=frame_of(8), x=CAKE_X, y=380, mouse=False))]
