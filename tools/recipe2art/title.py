"""Recipe 2's title screen: the rose kitchen, the sponge cake and a slice, the title sign,
the waving cook, the play button and the title sequencer `tweenmc1`."""
from r2lib import *

F = "recipe2.title.json"


def wallpaper(w, h, step=70):
    out = []
    for j, y in enumerate(range(20, h, step)):
        for i, x in enumerate(range(20 + (j % 2) * step // 2, w, step)):
            out.append(f'<g transform="translate({x} {y})"><circle r="7" fill="#F9C6D8"/><circle r="3" fill="#F08FB3"/>'
                       f'<path d="M 6 4 Q 14 6 16 -2" fill="none" stroke="#A9DCA5" stroke-width="3" stroke-linecap="round"/></g>')
    return "".join(out)


def kitchen(A):
    A.svg("r2_title_bg", (0, 0, 800, 600),
          f'<rect width="800" height="600" fill="#FDE4EC"/>' + wallpaper(800, 430) +
          # window with sky and a rose bush
          f'<rect x="470" y="120" width="260" height="200" rx="14" {paint(WHITE,6,"#E3B7C6")}/>'
          f'<rect x="484" y="134" width="232" height="172" rx="6" fill="{SKY}"/>'
          f'<circle cx="680" cy="170" r="22" fill="#FFF1A8"/>'
          f'<ellipse cx="540" cy="300" rx="70" ry="34" fill="{LEAF}"/><ellipse cx="650" cy="306" rx="80" ry="30" fill="#8FD08A"/>'
          + ''.join(f'<circle cx="{x}" cy="{y}" r="9" fill="{RASP}"/><circle cx="{x}" cy="{y}" r="4" fill="{ROSE}"/>' for x, y in ((520, 288), (560, 296), (610, 292), (660, 288), (700, 298))) +
          f'<rect x="598" y="134" width="6" height="172" fill="{WHITE}"/><rect x="484" y="218" width="232" height="6" fill="{WHITE}"/>'
          # shelf with jars
          f'<rect x="24" y="190" width="176" height="16" rx="6" {paint(WOOD,4)}/>'
          + ''.join(f'<rect x="{x}" y="{150-h}" width="44" height="{h+40}" rx="10" {paint(c,3.5)}/><rect x="{x-3}" y="{144-h}" width="50" height="12" rx="5" {paint(RASP,3)}/>'
                    for x, h, c in ((36, 6, "#FBD3E1"), (92, 20, SPONGE), (148, 0, "#E8F5D8"))) +
          # counter
          f'<rect x="0" y="430" width="800" height="170" fill="{COUNTER}"/>'
          f'<rect x="0" y="424" width="800" height="22" fill="{WOOD}" stroke="{deeper(WOOD)}" stroke-width="4"/>'
          + ''.join(f'<rect x="{x}" y="470" width="170" height="110" rx="10" fill="none" stroke="#E0AE86" stroke-width="4"/><circle cx="{x+85}" cy="490" r="6" fill="#E0AE86"/>' for x in (30, 220, 410, 600)),
          pixel_scale=1)


def cake_art(A):
    # the whole sponge: two pink layers with raspberry jam, cream and berries
    A.svg("r2_title_cake", (-150, -190, 300, 200),
          f'<ellipse cx="0" cy="0" rx="146" ry="14" {paint("#FFFFFF",4,"#D8C8D0")}/>'
          f'<path d="M -120 -4 L -120 -66 L 120 -66 L 120 -4 Q 0 10 -120 -4 Z" {paint(SPONGE,4)}/>'
          f'<path d="M -120 -66 L -120 -82 Q 0 -70 120 -82 L 120 -66 Q 0 -54 -120 -66 Z" {paint(RASP,3)}/>'
          f'<path d="M -120 -82 L -120 -142 L 120 -142 L 120 -82 Q 0 -70 -120 -82 Z" {paint(ROSE,4)}/>'
          f'<ellipse cx="0" cy="-142" rx="120" ry="20" {paint("#FFF0F5",4,"#E0A0B8")}/>'
          + ''.join(f'<path d="M {x} -140 Q {x+6} -120 {x+12} -140" fill="#FFF0F5" stroke="#E0A0B8" stroke-width="3"/>' for x in range(-112, 110, 24)) +
          ''.join(f'<g transform="translate({x} {y})"><circle r="13" {paint(RASP,3)}/>'
                  + ''.join(f'<circle cx="{dx}" cy="{dy}" r="2.4" fill="#F06A96"/>' for dx, dy in ((-5, -4), (4, -5), (-1, 3), (6, 3), (-6, 5))) + '</g>'
                  for x, y in ((-60, -150), (-20, -158), (22, -156), (62, -150), (0, -144))) +
          f'<path d="M -8 -174 Q 0 -188 14 -182 Q 4 -172 -8 -174 Z" fill="{LEAF}" stroke="{deeper(LEAF)}" stroke-width="2.5"/>'
          f'<path d="M 28 -170 Q 40 -180 48 -170 Q 38 -164 28 -170 Z" fill="{LEAF}" stroke="{deeper(LEAF)}" stroke-width="2.5"/>'
          + shine(-90, -110, 8, 22, 0, 0.45), pixel_scale=1)
    A.svg("r2_title_slice", (-80, -110, 160, 120),
          f'<ellipse cx="0" cy="0" rx="76" ry="10" {paint("#FFFFFF",3.5,"#D8C8D0")}/>'
          f'<path d="M -60 -4 L -60 -40 L 50 -60 L 50 -10 Z" {paint(SPONGE,3.5)}/>'
          f'<path d="M -60 -40 L -60 -50 L 50 -70 L 50 -60 Z" {paint(RASP,3)}/>'
          f'<path d="M -60 -50 L -60 -84 L 50 -104 L 50 -70 Z" {paint(ROSE,3.5)}/>'
          f'<circle cx="0" cy="-96" r="12" {paint(RASP,3)}/>'
          f'<path d="M 4 -108 Q 12 -116 20 -110" fill="none" stroke="{LEAF}" stroke-width="4" stroke-linecap="round"/>')
    A.svg("r2_title_sign", (-240, -80, 480, 160),
          f'<path d="M -224 -60 Q -230 -74 -210 -74 L 210 -74 Q 230 -74 224 -60 L 228 56 Q 230 74 210 74 L -210 74 Q -230 74 -228 56 Z" {paint(CREAM,6,RASP)}/>'
          f'<path d="M -206 -56 L 206 -56 L 208 54 L -208 54 Z" fill="none" stroke="{ROSE}" stroke-width="4" stroke-dasharray="10 8"/>'
          + text(0, -12, "Rosewater &amp; Raspberry", 34, RASP) + text(0, 36, "Sponge Cake", 42, "#E0568A") +
          ''.join(f'<g transform="translate({x} -74)"><circle r="16" fill="{ROSE}" stroke="{RASP}" stroke-width="3"/><circle r="7" fill="{RASP}"/></g>' for x in (-200, 200)))
    A.svg("r2_play_btn", (-80, -48, 160, 96),
          f'<rect x="-76" y="-44" width="152" height="88" rx="44" {paint(RASP,5)}/>'
          f'<rect x="-66" y="-36" width="132" height="36" rx="18" fill="#FFFFFF" fill-opacity="0.25"/>'
          f'<path d="M -50 -20 L -50 20 L -20 0 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>'
          + text(22, 12, "Play", 32, "#FFFFFF"))


def build(A):
    kitchen(A)
    cake_art(A)
    A.sym(F, "r2TitleCook", 40, [layer("pose", pl("r2CookPoint"))])
    A.sym(F, "r2PlayBtn", 40, [layer("btn", pl("r2_play_btn", keys=[key(1, scaleX=1, scaleY=1, ease="quadInOut"), key(20, scaleX=1.06, scaleY=1.06, ease="quadInOut"), key(40, scaleX=1, scaleY=1)]))])
    acts = {1: [STOP]}
    for f in (2, 15, 25, 35, 45, 55, 65, 75):
        add(acts, f, call(f"tweenmc1_{f}"))
    add(acts, 75, STOP)
    A.sym(F, "r2TitleSeq", 80, [layer("nothing")], actions=acts)
    return [
        layer("title backdrop", pl("r2_title_bg", frames=(1, 1))),
        layer("title art",
              pl("r2_title_cake", name="cake01", frames=(1, 1), x=560, y=440),
              pl("r2_title_slice", name="cake02", frames=(1, 1), x=720, y=470),
              pl("r2_title_sign", name="titlemc", frames=(1, 1), x=440, y=196),
              pl("r2TitleCook", name="model01", frames=(1, 1), x=112, y=590),
              pl("r2PlayBtn", name="playbut", frames=(1, 1), x=300, y=510),
              pl("r2StarShow", name="starmc1a", frames=(1, 1), x=300, y=510, mouse=False),
              pl("r2TitleSeq", name="tweenmc1", frames=(1, 1))),
    ]
