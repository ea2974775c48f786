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
          '<circle r="60" fill="none" stroke="#FFF38A" stroke-width="10" stroke-opacity="0.85" stroke-dasharray="14 10"/>')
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
    A.sym(FS, "r2CutLine", 20, [layer("l", pl("r2_cutline", keys=[key(1, alpha=1, ease="quadInOut"), key(10, alpha=0.3, ease="quadInOut"), key(20, alpha=1)]))])
    A.svg("r2_checkpoint", (-14, -14, 28, 28), '<circle r="13" fill="#FFFFFF" opacity="0"/>')
    A.svg("r2_puff", (-40, -30, 80, 60), '<circle cx="-16" cy="0" r="14" fill="#FFFFFF" fill-opacity="0.9"/><circle cx="6" cy="-8" r="17" fill="#FFFFFF" fill-opacity="0.9"/><circle cx="20" cy="6" r="12" fill="#FFFFFF" fill-opacity="0.9"/>')
    A.sym(FS, "r2Puff", 25, [layer("p", pl("r2_puff", frames=(1, 24), keys=[key(1, y=-70, scaleX=0.3, scaleY=0.3, alpha=1, ease="quadOut"), key(24, y=-120, scaleX=1.3, scaleY=1.3, alpha=0)]))],
          actions={25: [STOP]})
    ps = []
    for i, (kind, *_r) in enumerate(PACKS, 1):
        sym = A.sym(FS, f"r2CutPack{i}", 5, [
            layer("pack", pl(f"r2_pack_{kind}", frames=(1, 3)), pl(f"r2_pack_{kind}_cut", frames=(4, 4))),
            layer("hint", pl("r2CutLine", frames=(3, 3))),
            layer("puff", pl("r2Puff", frames=(4, 4))),
            layer("checkpoints", pl("r2_checkpoint", name="h01", frames=(3, 3), x=-36, y=-64),
                  pl("r2_checkpoint", name="h02", frames=(3, 3), x=0, y=-64),
                  pl("r2_checkpoint", name="h03", frames=(3, 3), x=36, y=-64)),
        ], actions={1: [STOP]})
        ps.append(pl(sym, name=f"pack0{i}", frames=frame_of(1), x=120 + 150 * i, y=380))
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
HEAPS = ["#FFFFFF", "#F4F8FF", "#FFF3C4"]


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
            layer("stream", pl("r2_stream", frames=(8, 30), keys=[key(8, x=20, y=-130, scaleY=0.1, ease="quadOut"), key(14, scaleY=1, alpha=1), key(26, scaleY=1, alpha=1, ease="quadIn"), key(30, scaleY=0.2, alpha=0)])),
            layer("pack", pl(f"r2_pack_{kind}_cut", frames=(3, 32), keys=[key(3, x=70, y=-190, rotation=0, alpha=1, ease="quadOut"), key(10, x=60, y=-180, rotation=-120),
                                                                         key(28, rotation=-120, alpha=1, ease="quadIn"), key(32, x=110, y=-200, rotation=-60, alpha=0)])),
            layer("spoon", pl("r2_spoon", frames=(34, end - 2), keys=[key(34, x=-30, y=-10, rotation=-20, ease="quadInOut"), key(40, x=30, rotation=20, ease="quadInOut"),
                                                                      key(46, x=-30, rotation=-20, ease="quadInOut"), key(52, x=30, rotation=20, ease="quadInOut"), key(end - 2, x=0, rotation=0)])),
        ], actions={1: [STOP], 2: [STOP], mix: [snd("mixsound")], end: [STOP, call(f"a1{r}End")]})
        ps_bowl.append((r, pour))
        # the opened pack in the hand: its mouth is the working point
        A.sym(FS, f"r2HeldPack{r}", 1, [layer("p", pl(f"r2_pack_{kind}_cut", x=0, y=60, rotation=-30))])
        TOOLS[2 + r] = f"r2HeldPack{r}"
    A.svg("r2_bowl_hit", (-100, -120, 200, 200), '<rect x="-100" y="-120" width="200" height="200" fill="#00FF00" opacity="0"/>')
    layers_b = [layer("back", *[pl("r2_bowl_back", frames=(4 + r, 4 + r)) for r in (1, 2, 3)]),
                layer("part", *[pl(p, name=f"a1{r}", frames=(4 + r, 4 + r)) for r, p in ps_bowl]),
                layer("front", *[pl(f"r2_bowl_front{r-1}", frames=(4 + r, 4 + r)) for r in (1, 2, 3)]),
                layer("finished", *[pl("r2_bowl_back", frames=(8, 8), x=dx, scaleX=0.6, scaleY=0.6) for dx in (-130, 0, 130)],
                      *[pl(f"r2_heap{r}", frames=(8, 8), x=-260 + 130 * r, scaleX=0.6, scaleY=0.6) for r in (1, 2, 3)],
                      *[pl(f"r2_bowl_front{r-1}", frames=(8, 8), x=-260 + 130 * r, scaleX=0.6, scaleY=0.6) for r in (1, 2, 3)]),
                layer("drop area", pl("r2_bowl_hit", name="hitMc", frames=(5, 8)))]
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


for _n in range(3, 9):
    STEPS[_n] = lambda A, TOOLS, ARROW: []
