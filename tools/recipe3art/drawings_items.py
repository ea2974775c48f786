"""Foods, shop, kitchen tools and decorations of the rainbow cake."""
from drawings import (D, draw, svg, fs, shine, text, deeper, star_path, heart_path, RAINBOW, WOOD, BUTTER,
                      CREAM, OUTLINE)

# --- the nine foods of the recipe (origin at the middle) -----------------------------------


@draw("r3_food_flour")
def _():
    b = ['<path d="M-30,-36 L30,-36 L36,40 Q0,48 -36,40 Z" %s/>' % fs("#FFF8EC", 4, "#BFA27E"),
         '<path d="M-30,-36 L-22,-46 L22,-46 L30,-36" %s/>' % fs("#F5E6CC", 4, "#BFA27E"),
         '<ellipse cx="0" cy="4" rx="18" ry="14" fill="#FFD98A"/>',
         '<path d="M-6,12 Q0,-10 6,12 M-10,4 L0,10 L10,4" stroke="#C98B55" stroke-width="3" fill="none"/>',
         shine(-18, -20, 4, 12, 0)]
    return svg((-40, -50, 80, 100), "\n".join(b))


@draw("r3_food_sugar")
def _():
    b = ['<rect x="-30" y="-38" width="60" height="78" rx="8" %s/>' % fs("#E3F2FD", 4, "#7BA7C9"),
         '<rect x="-30" y="-8" width="60" height="24" fill="#90CAF9"/>',
         '<rect x="-12" y="-30" width="10" height="10" rx="2" %s/><rect x="2" y="-26" width="10" height="10" rx="2" %s/>' % (fs("#FFFFFF", 2, "#7BA7C9"), fs("#FFFFFF", 2, "#7BA7C9")),
         shine(-18, 24, 4, 10, 0)]
    return svg((-34, -42, 68, 86), "\n".join(b))


@draw("r3_food_eggs")
def _():
    b = ['<path d="M-44,0 L44,0 L38,26 L-38,26 Z" %s/>' % fs("#D7CCC8", 4, "#8D7B70")]
    for x in (-26, 0, 26):
        b.append('<ellipse cx="%d" cy="-8" rx="13" ry="17" %s/>' % (x, fs("#FFF3E0", 3, "#C9A27E")))
        b.append(shine(x - 4, -16, 3, 6, 0))
    return svg((-48, -30, 96, 60), "\n".join(b))


@draw("r3_food_butter")
def _():
    b = ['<path d="M-40,6 L-16,-18 L40,-18 L16,6 Z" %s/>' % fs("#FFF59D", 4, "#C9B037"),
         '<path d="M-40,6 L16,6 L16,28 L-40,28 Z" %s/>' % fs("#FFEE58", 4, "#C9B037"),
         '<path d="M16,6 L40,-18 L40,4 L16,28 Z" %s/>' % fs("#FDD835", 4, "#C9B037"),
         '<rect x="-32" y="10" width="40" height="10" rx="3" fill="#FFFFFF" opacity="0.6"/>']
    return svg((-44, -22, 88, 54), "\n".join(b))


@draw("r3_food_milk")
def _():
    b = ['<path d="M-20,-26 L-20,-40 L20,-40 L20,-26 L28,-10 L28,42 L-28,42 L-28,-10 Z" %s/>' % fs("#FFFFFF", 4, "#90A4AE"),
         '<rect x="-14" y="-48" width="28" height="10" rx="3" %s/>' % fs("#42A5F5", 3),
         '<rect x="-28" y="4" width="56" height="22" fill="#42A5F5"/>',
         text(0, 22, 16, "MILK"), shine(-18, -6, 4, 10, 0)]
    return svg((-32, -52, 64, 98), "\n".join(b))


@draw("r3_food_powder")
def _():
    b = ['<rect x="-26" y="-30" width="52" height="66" rx="8" %s/>' % fs("#EF5350", 4),
         '<rect x="-30" y="-38" width="60" height="12" rx="4" %s/>' % fs("#BDBDBD", 3),
         '<circle cx="0" cy="4" r="15" fill="#FFFFFF"/>',
         '<path d="M-7,8 Q0,-14 7,8 Z" fill="#FFD98A" stroke="#C98B55" stroke-width="2"/>', shine(-16, -14, 4, 10, 0)]
    return svg((-34, -42, 68, 82), "\n".join(b))


@draw("r3_food_vanilla")
def _():
    b = ['<path d="M-8,-44 L8,-44 L8,-26 Q22,-16 22,0 L22,38 L-22,38 L-22,0 Q-22,-16 -8,-26 Z" %s/>' % fs("#A1887F", 4),
         '<rect x="-10" y="-52" width="20" height="10" rx="3" %s/>' % fs("#FFCC80", 3),
         '<rect x="-22" y="6" width="44" height="20" fill="#FFF3E0"/>',
         '<path d="M-12,16 Q0,4 12,16" stroke="#6D4C41" stroke-width="4" fill="none"/>', shine(-12, -6, 3, 10, 0)]
    return svg((-26, -56, 52, 98), "\n".join(b))


@draw("r3_food_colours")
def _():
    b = ['<rect x="-46" y="6" width="92" height="30" rx="8" %s/>' % fs("#FFFFFF", 4, "#B0A090")]
    for i, c in enumerate(RAINBOW):
        x = -39 + i * 13
        b.append('<rect x="%g" y="-22" width="11" height="32" rx="4" %s/>' % (x - 5.5, fs(c, 2.5)))
        b.append('<rect x="%g" y="-30" width="7" height="9" rx="2" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="2"/>' % (x - 3.5))
    return svg((-50, -34, 100, 74), "\n".join(b))


@draw("r3_food_cheese")
def _():
    b = ['<path d="M-36,-8 L36,-8 L32,30 Q0,38 -32,30 Z" %s/>' % fs("#FFFFFF", 4, "#9FB7C9"),
         '<ellipse cx="0" cy="-8" rx="36" ry="10" %s/>' % fs("#E1F5FE", 4, "#9FB7C9"),
         '<path d="M-24,6 Q0,16 24,6" stroke="#F48FB1" stroke-width="6" fill="none"/>',
         '<path d="M-18,-12 Q-6,-22 0,-10 Q8,-22 18,-12" fill="#FFFFFF" stroke="#CFD8DC" stroke-width="3"/>']
    return svg((-40, -26, 80, 64), "\n".join(b))


FOODS = ["flour", "sugar", "eggs", "butter", "milk", "powder", "vanilla", "colours", "cheese"]

# --- fifteen things a rainbow cake does not need -----------------------------------------


def simple(name, view, body):
    D["r3_wrong_" + name] = lambda: svg(view, body)


simple("carrot", (-44, -26, 88, 52), '<path d="M-40,0 Q-20,-16 30,-6 Q36,0 30,6 Q-20,16 -40,0 Z" %s/><path d="M30,-4 L42,-16 M32,0 L44,0 M30,4 L42,14" stroke="#43A047" stroke-width="5" stroke-linecap="round"/>' % fs("#FF8A1C", 4))
simple("fish", (-46, -26, 92, 52), '<path d="M-30,0 Q0,-24 26,0 Q0,24 -30,0 Z" %s/><path d="M26,0 L42,-16 L42,16 Z" %s/><circle cx="-16" cy="-4" r="4" fill="%s"/>' % (fs("#81D4FA", 4), fs("#4FC3F7", 4), OUTLINE))
simple("cheesewedge", (-40, -30, 80, 60), '<path d="M-34,20 L-34,-4 L34,-24 L34,20 Z" %s/><circle cx="-10" cy="6" r="6" fill="#F9A825"/><circle cx="16" cy="-4" r="4" fill="#F9A825"/>' % fs("#FFD54F", 4))
simple("tomato", (-34, -36, 68, 70), '<circle cx="0" cy="4" r="28" %s/><path d="M-12,-22 L0,-14 L12,-22 L4,-24 L0,-32 L-4,-24 Z" %s/>' % (fs("#E53935", 4), fs("#66BB6A", 3)) + shine(-10, -6, 5, 9))
simple("broccoli", (-36, -40, 72, 80), '<rect x="-8" y="4" width="16" height="32" rx="6" %s/><circle cx="-16" cy="-10" r="16" %s/><circle cx="14" cy="-12" r="17" %s/><circle cx="0" cy="-24" r="14" %s/>' % (fs("#9CCC65", 4), fs("#43A047", 4), fs("#43A047", 4), fs("#43A047", 4)))
simple("sausage", (-46, -18, 92, 36), '<rect x="-42" y="-12" width="84" height="24" rx="12" %s/>' % fs("#C0644A", 4) + shine(-20, -5, 12, 3, 0))
simple("onion", (-32, -40, 64, 76), '<path d="M0,-34 Q4,-20 24,-6 Q36,14 16,30 L-16,30 Q-36,14 -24,-6 Q-4,-20 0,-34 Z" %s/><path d="M-6,28 L-8,34 M6,28 L8,34" stroke="#A1887F" stroke-width="3"/>' % fs("#CE93D8", 4))
simple("mushroom", (-36, -32, 72, 64), '<rect x="-10" y="0" width="20" height="28" rx="6" %s/><path d="M-32,4 Q-32,-28 0,-28 Q32,-28 32,4 Z" %s/><circle cx="-12" cy="-12" r="5" fill="#FFFFFF"/><circle cx="12" cy="-16" r="4" fill="#FFFFFF"/>' % (fs("#FFF3E0", 4, "#BCAAA4"), fs("#A1887F", 4)))
simple("chilli", (-44, -22, 88, 44), '<path d="M-36,-4 Q0,30 34,-6 Q20,4 -30,-12 Z" %s/><path d="M32,-6 L40,-16" stroke="#43A047" stroke-width="6" stroke-linecap="round"/>' % fs("#D32F2F", 4))
simple("corn", (-24, -44, 48, 88), '<ellipse cx="0" cy="-6" rx="14" ry="34" %s/><path d="M-20,38 Q-22,0 -6,-20 L0,30 Z M20,38 Q22,0 6,-20 L0,30 Z" %s/>' % (fs("#FFEB3B", 4), fs("#8BC34A", 3)))
simple("can", (-28, -36, 56, 72), '<rect x="-24" y="-30" width="48" height="62" rx="6" %s/><rect x="-24" y="-14" width="48" height="28" fill="#FFFFFF"/><text x="0" y="6" font-size="14" font-family="Quicksand" font-weight="bold" text-anchor="middle" fill="#E53935">SOUP</text>' % fs("#E53935", 4))
simple("ketchup", (-22, -46, 44, 92), '<path d="M-8,-40 L8,-40 L10,-26 Q18,-20 18,-4 L18,38 L-18,38 L-18,-4 Q-18,-20 -10,-26 Z" %s/><rect x="-12" y="0" width="24" height="20" rx="4" fill="#FFFFFF"/>' % fs("#C62828", 4))
simple("potato", (-36, -26, 72, 52), '<ellipse cx="0" cy="0" rx="32" ry="21" %s/><circle cx="-12" cy="-4" r="2.5" fill="#8D6E63"/><circle cx="10" cy="6" r="2.5" fill="#8D6E63"/><circle cx="14" cy="-8" r="2" fill="#8D6E63"/>' % fs("#D7A86E", 4))
simple("cucumber", (-46, -18, 92, 36), '<rect x="-42" y="-12" width="84" height="24" rx="12" %s/><circle cx="-20" cy="-2" r="2" fill="#C5E1A5"/><circle cx="4" cy="3" r="2" fill="#C5E1A5"/><circle cx="24" cy="-3" r="2" fill="#C5E1A5"/>' % fs("#558B2F", 4))
simple("garlic", (-30, -38, 60, 72), '<path d="M0,-32 Q4,-18 22,-4 Q30,18 12,28 L-12,28 Q-30,18 -22,-4 Q-4,-18 0,-32 Z" %s/><path d="M-8,-4 Q-10,16 -6,26 M8,-4 Q10,16 6,26" stroke="#D7CCC8" stroke-width="3" fill="none"/>' % fs("#FAFAFA", 4, "#BCAAA4"))

WRONGS = ["carrot", "fish", "cheesewedge", "tomato", "broccoli", "sausage", "onion", "mushroom", "chilli", "corn",
          "can", "ketchup", "potato", "cucumber", "garlic"]


@draw("r3_shelf_bay")
def _():
    # one bay of the shop shelf, 406 wide; origin at its top left
    b = ['<rect x="0" y="0" width="406" height="330" rx="12" %s/>' % fs("#F7E1C0", 5, deeper(WOOD))]
    for y in (104, 214, 324):
        b.append('<rect x="-6" y="%d" width="418" height="16" rx="5" %s/>' % (y, fs(WOOD, 4)))
    return svg((-10, -4, 426, 348), "\n".join(b))


@draw("r3_trolley_back")
def _():
    return svg((-90, -70, 180, 90), '<path d="M-80,-60 L80,-60 L64,10 L-64,10 Z" fill="#B3E5FC" stroke="#0288D1" stroke-width="5" stroke-linejoin="round"/>')


@draw("r3_trolley_front")
def _():
    b = ['<path d="M-80,-60 L80,-60 L64,10 L-64,10 Z" fill="none" stroke="#0288D1" stroke-width="6" stroke-linejoin="round"/>']
    for x in range(-56, 70, 28):
        b.append('<path d="M%d,-60 L%d,10" stroke="#0288D1" stroke-width="3" opacity="0.8"/>' % (x, int(x * 0.8)))
    b.append('<path d="M-74,-36 L74,-36 M-68,-12 L68,-12" stroke="#0288D1" stroke-width="3" opacity="0.8"/>')
    b.append('<path d="M80,-60 L104,-92 L122,-92" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % RAINBOW[0])
    b.append('<path d="M-64,10 L-60,30 L60,30 L64,10" fill="none" stroke="#0288D1" stroke-width="5"/>')
    for x in (-50, 50):
        b.append('<circle cx="%d" cy="40" r="12" %s/>' % (x, fs("#546E7A", 4)))
    return svg((-86, -98, 214, 154), "\n".join(b))


@draw("r3_shelf_arrow")
def _():
    b = ['<circle cx="0" cy="0" r="38" %s/>' % fs("#FF9800", 5),
         '<path d="M-14,-20 L14,0 L-14,20 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>',
         shine(-12, -18, 10, 5)]
    return svg((-42, -42, 84, 84), "\n".join(b))


# --- kitchen things -----------------------------------------------------------------------


@draw("r3_bowl_back")
def _():
    return svg((-86, -14, 172, 28), '<ellipse cx="0" cy="0" rx="82" ry="10" fill="#90CAF9" stroke="#42A5F5" stroke-width="4"/>')


@draw("r3_bowl_front")
def _():
    b = ['<path d="M-84,0 Q-80,70 0,74 Q80,70 84,0 Q0,16 -84,0 Z" %s/>' % fs("#64B5F6", 5),
         '<path d="M-60,30 Q0,44 60,30" stroke="#FFFFFF" stroke-width="6" opacity="0.6" fill="none"/>',
         '<rect x="-30" y="70" width="60" height="10" rx="4" %s/>' % fs("#64B5F6", 4), shine(-54, 22, 6, 14, -30)]
    return svg((-88, -4, 176, 88), "\n".join(b))


@draw("r3_batter")
def _():
    # a white heap of batter, tinted by the timeline; origin at the bowl's rim
    return svg((-80, -30, 160, 44), '<path d="M-78,2 Q-60,-26 0,-26 Q60,-26 78,2 Q0,14 -78,2 Z" fill="#FFFFFF" stroke="#B8B8B8" stroke-width="3"/>'
               + shine(-30, -16, 18, 4, 0, 0.6))


@draw("r3_swirl")
def _():
    return svg((-52, -18, 104, 36), '<path d="M-44,0 Q-30,-14 0,-12 Q30,-10 40,2 Q20,12 -4,8 Q-20,4 -14,-2" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.85"/>')


@draw("r3_drop")
def _():
    return svg((-10, -14, 20, 28), '<path d="M0,-12 Q10,2 8,6 A8,8 0 0 1 -8,6 Q-10,2 0,-12 Z" fill="#FFFFFF" stroke="#B8B8B8" stroke-width="2"/>')


@draw("r3_stream")
def _():
    return svg((-8, 0, 16, 120), '<rect x="-6" y="0" width="12" height="120" rx="6" fill="#FFFFFF" stroke="#B8B8B8" stroke-width="2"/>')


@draw("r3_egg")
def _():
    return svg((-18, -24, 36, 46), '<ellipse cx="0" cy="0" rx="15" ry="20" %s/>' % fs("#FFF3E0", 3, "#C9A27E") + shine(-5, -8, 3, 6, 0))


@draw("r3_egg_crack")
def _():
    return svg((-30, -14, 60, 28), '<path d="M-26,0 L-16,-8 L-8,0 L0,-8 L8,0 L16,-8 L26,0 Q0,14 -26,0 Z" %s/>' % fs("#FFF3E0", 3, "#C9A27E"))


@draw("r3_yolk")
def _():
    return svg((-22, -14, 44, 28), '<ellipse cx="0" cy="0" rx="20" ry="11" fill="#FFFFFF" stroke="#E0E0E0" stroke-width="2"/><circle cx="0" cy="-1" r="8" fill="#FFB300" stroke="#F57F17" stroke-width="2"/>')


@draw("r3_eggbox")
def _():
    return svg((-64, -20, 128, 44), '<path d="M-60,-14 L60,-14 L52,20 L-52,20 Z" %s/>' % fs("#D7CCC8", 4, "#8D7B70") +
               '<path d="M-40,-14 L-36,20 M-12,-14 L-12,20 M16,-14 L12,20 M40,-14 L36,20" stroke="#A1887F" stroke-width="2"/>')


@draw("r3_jug_glass")
def _():
    b = ['<path d="M-56,-170 L56,-170 L48,0 L-48,0 Z" fill="#E1F5FE" fill-opacity="0.12" stroke="#4FC3F7" stroke-width="5" stroke-linejoin="round"/>',
         '<path d="M56,-150 Q92,-140 86,-80 Q82,-50 52,-46" fill="none" stroke="#4FC3F7" stroke-width="10" stroke-linecap="round"/>',
         '<rect x="-62" y="-184" width="124" height="18" rx="8" %s/>' % fs("#EC407A", 4),
         '<path d="M-40,-150 L-36,-20" stroke="#FFFFFF" stroke-width="8" opacity="0.7" stroke-linecap="round"/>']
    for y in (-40, -80, -120):
        b.append('<path d="M30,%d L46,%d" stroke="#4FC3F7" stroke-width="3"/>' % (y, y))
    return svg((-66, -188, 164, 192), "\n".join(b))


@draw("r3_blender_base")
def _():
    b = ['<path d="M-70,0 L70,0 L80,90 L-80,90 Z" %s/>' % fs("#EC407A", 5),
         '<rect x="-84" y="88" width="168" height="14" rx="6" %s/>' % fs("#AD1457", 4),
         shine(-50, 20, 8, 20, -10)]
    return svg((-88, -4, 176, 110), "\n".join(b))


@draw("r3_switch_off")
def _():
    return svg((-26, -26, 52, 52), '<circle cx="0" cy="0" r="22" %s/>' % fs("#FFFFFF", 4, "#9E9E9E") +
               '<circle cx="0" cy="0" r="10" fill="#E53935" stroke="#B71C1C" stroke-width="3"/>')


@draw("r3_switch_on")
def _():
    return svg((-26, -26, 52, 52), '<circle cx="0" cy="0" r="22" %s/>' % fs("#FFFFFF", 4, "#9E9E9E") +
               '<circle cx="0" cy="0" r="10" fill="#76FF03" stroke="#33691E" stroke-width="3"/>'
               '<circle cx="0" cy="0" r="16" fill="none" stroke="#B2FF59" stroke-width="3" opacity="0.8"/>')


@draw("r3_mixer_head")
def _():
    b = ['<path d="M-100,-60 Q-100,-96 -60,-96 L60,-96 Q92,-96 92,-60 L92,-30 L-100,-30 Z" %s/>' % fs("#EC407A", 5),
         '<rect x="-10" y="-32" width="20" height="40" rx="5" %s/>' % fs("#B0BEC5", 4),
         '<path d="M-14,8 Q0,50 14,8" fill="none" stroke="#90A4AE" stroke-width="5"/>', shine(-70, -80, 16, 6, 0)]
    return svg((-104, -100, 200, 160), "\n".join(b))


@draw("r3_mixer_stand")
def _():
    return svg((-124, -200, 140, 210), '<path d="M-120,0 L-70,0 L-70,-190 L-110,-190 Z" %s/>' % fs("#EC407A", 5) + shine(-100, -150, 6, 30, 0))


@draw("r3_bottle")
def _():
    # a colour bottle in white, tinted
    b = ['<path d="M-10,-52 L10,-52 L10,-36 Q26,-28 26,-8 L26,40 Q0,50 -26,40 L-26,-8 Q-26,-28 -10,-36 Z" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="4" stroke-linejoin="round"/>',
         '<rect x="-13" y="-62" width="26" height="12" rx="4" fill="#F5F5F5" stroke="#9E9E9E" stroke-width="3"/>',
         '<path d="M-18,0 L18,0 L18,30 L-18,30 Z" fill="#FFFFFF" opacity="0.5"/>']
    return svg((-30, -66, 60, 112), "\n".join(b))


@draw("r3_bottle_label")
def _():
    return svg((-30, -66, 60, 112), '<path d="M-10,-52 L10,-52 L10,-36 Q26,-28 26,-8 L26,40 Q0,50 -26,40 L-26,-8 Q-26,-28 -10,-36 Z" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.0"/>'
               + shine(-14, -10, 4, 16, 0, 0.8))


@draw("r3_small_bowl")
def _():
    b = ['<ellipse cx="0" cy="-30" rx="62" ry="12" fill="#FFE0B2" stroke="#E6A15C" stroke-width="4"/>',
         '<path d="M-62,-30 Q-58,24 0,26 Q58,24 62,-30 Q0,-14 -62,-30 Z" %s/>' % fs("#FFFFFF", 5, "#B0A090"),
         '<path d="M-44,-6 Q0,8 44,-6" stroke="%s" stroke-width="6" fill="none"/>' % RAINBOW[4], shine(-40, -12, 5, 10, -30)]
    return svg((-66, -46, 132, 76), "\n".join(b))


@draw("r3_small_bowl_front")
def _():
    # the small bowl's front wall alone, drawn again over a spoon dipped in it
    b = ['<path d="M-62,-30 Q-58,24 0,26 Q58,24 62,-30 Q0,-14 -62,-30 Z" %s/>' % fs("#FFFFFF", 5, "#B0A090"),
         '<path d="M-44,-6 Q0,8 44,-6" stroke="%s" stroke-width="6" fill="none"/>' % RAINBOW[4], shine(-40, -12, 5, 10, -30)]
    return svg((-66, -46, 132, 76), "\n".join(b))


@draw("r3_jug")
def _():
    b = ['<path d="M-30,-40 L30,-40 L34,36 Q0,46 -34,36 Z" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="4" stroke-linejoin="round"/>',
         '<path d="M-30,-40 L-44,-50 L-26,-46" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="4" stroke-linejoin="round"/>',
         '<path d="M30,-30 Q54,-24 50,6 Q46,22 32,20" fill="none" stroke="#9E9E9E" stroke-width="7"/>']
    return svg((-50, -54, 108, 98), "\n".join(b))


@draw("r3_jug_fill")
def _():
    # what is inside the blender jug, in white (tinted); origin at the jug's bottom, so scaling
    # it upwards fills the jug
    return svg((-56, -164, 112, 166), '<path d="M-45,0 L45,0 L53,-160 L-53,-160 Z" fill="#FFFFFF" stroke="#A8A8A8" stroke-width="4" stroke-linejoin="round"/>')


@draw("r3_jug_glass_fill")
def _():
    return svg((-34, -30, 68, 70), '<path d="M-31,-26 L31,-26 L34,36 Q0,46 -34,36 Z" fill="#FFFFFF" stroke="#B8B8B8" stroke-width="2"/>')


@draw("r3_pan")
def _():
    b = ['<path d="M-72,-20 L72,-20 L64,18 L-64,18 Z" %s/>' % fs("#CFD8DC", 5, "#78909C"),
         '<ellipse cx="0" cy="-20" rx="72" ry="10" fill="#ECEFF1" stroke="#78909C" stroke-width="4"/>', shine(-50, 0, 12, 4, 0)]
    return svg((-76, -34, 152, 56), "\n".join(b))


@draw("r3_pan_fill")
def _():
    return svg((-70, -12, 140, 22), '<ellipse cx="0" cy="-2" rx="66" ry="8" fill="#FFFFFF" stroke="#BDBDBD" stroke-width="3"/>')


@draw("r3_pan_baked")
def _():
    return svg((-70, -24, 140, 34), '<path d="M-66,-2 Q-60,-22 0,-22 Q60,-22 66,-2 Q0,8 -66,-2 Z" fill="#FFFFFF" stroke="#A0A0A0" stroke-width="3"/>'
               '<path d="M-40,-12 Q0,-20 40,-12" stroke="#FFFFFF" stroke-width="4" opacity="0.6" fill="none"/>')


@draw("r3_spoon")
def _():
    return svg((-22, -90, 44, 114), '<rect x="-5" y="-86" width="10" height="76" rx="5" %s/>' % fs("#FFB74D", 3) +
               '<ellipse cx="0" cy="4" rx="17" ry="20" %s/>' % fs("#ECEFF1", 4, "#90A4AE") + shine(-6, -2, 3, 7, 0))


@draw("r3_spoon_batter")
def _():
    return svg((-16, -12, 32, 26), '<ellipse cx="0" cy="2" rx="13" ry="10" fill="#FFFFFF" stroke="#B8B8B8" stroke-width="2"/>')


@draw("r3_oven_body")
def _():
    b = ['<rect x="-120" y="-150" width="240" height="290" rx="20" %s/>' % fs("#FFFFFF", 6, "#B0A090"),
         '<rect x="-120" y="-150" width="240" height="60" rx="20" %s/>' % fs("#F48FB1", 5),
         '<rect x="-96" y="-76" width="192" height="170" rx="14" fill="#4E342E" stroke="#3E2723" stroke-width="5"/>',
         '<rect x="-80" y="40" width="160" height="8" rx="3" fill="#6D4C41"/>',
         '<rect x="-110" y="110" width="220" height="20" rx="8" %s/>' % fs("#E0E0E0", 3, "#9E9E9E"),
         ]
    for x in (-80, -40):
        b.append('<circle cx="%d" cy="-120" r="12" %s/>' % (x, fs("#FFFFFF", 3, "#AD1457")))
    return svg((-126, -156, 252, 302), "\n".join(b))


@draw("r3_oven_glow")
def _():
    # light enough that the layer's own colour inside still shows through
    return svg((-96, -76, 192, 170), '<rect x="-96" y="-76" width="192" height="170" rx="14" fill="#FF9800" opacity="0.14"/>')


@draw("r3_oven_door")
def _():
    # a frame round a glass window, so the pan inside shows while it bakes
    b = ['<path fill-rule="evenodd" d="M-84,-80 L84,-80 Q100,-80 100,-64 L100,82 Q100,98 84,98 L-84,98 Q-100,98 -100,82 '
         'L-100,-64 Q-100,-80 -84,-80 Z M-66,-60 L66,-60 Q78,-60 78,-48 L78,48 Q78,60 66,60 L-66,60 Q-78,60 -78,48 '
         'L-78,-48 Q-78,-60 -66,-60 Z" %s/>' % fs("#F8BBD0", 5, "#AD1457"),
         '<rect x="-78" y="-60" width="156" height="120" rx="12" fill="#FFE0B2" fill-opacity="0.2" stroke="#AD1457" stroke-width="4"/>',
         '<rect x="-60" y="-74" width="120" height="12" rx="6" %s/>' % fs("#ECEFF1", 3, "#78909C"),
         shine(-50, -40, 8, 22, -20)]
    return svg((-104, -84, 208, 186), "\n".join(b))


@draw("r3_oven_door_open")
def _():
    b = ['<path d="M-100,98 L100,98 L124,150 L-124,150 Z" %s/>' % fs("#F8BBD0", 5, "#AD1457"),
         '<path d="M-70,112 L70,112 L82,138 L-82,138 Z" fill="#FFE0B2" fill-opacity="0.55" stroke="#AD1457" stroke-width="3"/>']
    return svg((-128, 92, 256, 62), "\n".join(b))


@draw("r3_clock")
def _():
    b = ['<circle cx="0" cy="0" r="40" %s/>' % fs("#FFFFFF", 5, "#EC407A"),
         '<rect x="-8" y="-52" width="16" height="12" rx="3" %s/>' % fs("#EC407A", 3)]
    for i in range(12):
        b.append('<circle cx="%.1f" cy="%.1f" r="2.5" fill="#EC407A"/>' % (30 * __import__("math").sin(i * 0.5236), -30 * __import__("math").cos(i * 0.5236)))
    return svg((-46, -58, 92, 104), "\n".join(b))


@draw("r3_clock_dot")
def _():
    return svg((-8, -8, 16, 16), '<circle cx="0" cy="0" r="5.5" %s/>' % fs("#FFD54F", 2.5, "#EC407A"))


@draw("r3_clock_hand")
def _():
    # long and bold, reaching the dots, so its turn is easy to see
    return svg((-7, -36, 14, 44), '<path d="M0,-32 L5,-20 L3,4 L-3,4 L-5,-20 Z" fill="#3F51B5" stroke="#283593" stroke-width="2" stroke-linejoin="round"/>'
               '<circle cx="0" cy="0" r="6" fill="#3F51B5" stroke="#283593" stroke-width="2"/>')


@draw("r3_board")
def _():
    return svg((-110, -22, 220, 44), '<rect x="-104" y="-14" width="208" height="26" rx="12" %s/>' % fs(WOOD, 4) +
               '<path d="M-80,-2 L80,-2" stroke="#E0B283" stroke-width="3"/>')


@draw("r3_layer")
def _():
    # one round cake layer in white, tinted to its colour
    b = ['<path d="M-90,-10 L-90,14 Q0,34 90,14 L90,-10" fill="#EEEEEE" stroke="#A0A0A0" stroke-width="3.5"/>',
         '<ellipse cx="0" cy="-10" rx="90" ry="16" fill="#FFFFFF" stroke="#A0A0A0" stroke-width="3.5"/>',
         '<path d="M-60,-14 Q0,-22 50,-14" stroke="#FFFFFF" stroke-width="4" opacity="0.7" fill="none"/>']
    return svg((-94, -28, 188, 56), "\n".join(b))


@draw("r3_cream_coat")
def _():
    b = ['<path d="M-92,-4 Q-70,-26 0,-28 Q70,-26 92,-4 Q70,8 60,2 Q40,14 20,4 Q0,14 -20,4 Q-40,14 -60,2 Q-70,8 -92,-4 Z" fill="#FFFDF7" stroke="#D7C4B0" stroke-width="3"/>']
    return svg((-96, -32, 192, 48), "\n".join(b))


@draw("r3_place_glow")
def _():
    return svg((-100, -34, 200, 68), '<ellipse cx="0" cy="0" rx="94" ry="26" fill="#FFF59D" fill-opacity="0.5" stroke="#FFEB3B" stroke-width="5" stroke-dasharray="12 8"/>')


@draw("r3_stand")
def _():
    b = ['<ellipse cx="0" cy="0" rx="120" ry="20" %s/>' % fs("#FFFFFF", 5, "#B0A090"),
         '<path d="M-20,14 L-30,70 L30,70 L20,14 Z" %s/>' % fs("#FFFFFF", 4, "#B0A090"),
         '<ellipse cx="0" cy="72" rx="60" ry="12" %s/>' % fs("#FFFFFF", 4, "#B0A090")]
    return svg((-124, -24, 248, 112), "\n".join(b))


@draw("r3_stand_mat")
def _():
    # a lace mat under the cake stand, lying on the worktop; origin at its middle
    b = ['<ellipse cx="0" cy="0" rx="104" ry="15" %s/>' % fs("#FFFFFF", 4, "#D8B89A"),
         '<ellipse cx="0" cy="0" rx="86" ry="10" fill="none" stroke="#F8BBD0" stroke-width="3" stroke-dasharray="8 6"/>']
    return svg((-108, -19, 216, 38), "\n".join(b))


@draw("r3_piping_bowl")
def _():
    b = ['<path d="M-60,-8 Q-56,40 0,42 Q56,40 60,-8 Z" %s/>' % fs("#FFCC80", 5, "#E6A15C"),
         '<path d="M-52,-8 Q-30,-40 0,-36 Q30,-40 52,-8 Z" fill="#FFFDF7" stroke="#D7C4B0" stroke-width="4"/>',
         '<path d="M10,-30 L40,-100 L62,-90 L24,-24 Z" %s/>' % fs("#F48FB1", 4), shine(-36, 10, 6, 12, -30)]
    return svg((-64, -104, 130, 150), "\n".join(b))


@draw("r3_piping_bag")
def _():
    b = ['<path d="M-26,-70 L26,-70 L6,10 L-6,10 Z" %s/>' % fs("#F48FB1", 4),
         '<rect x="-28" y="-78" width="56" height="12" rx="5" %s/>' % fs("#EC407A", 3),
         '<path d="M-5,10 L5,10 L0,22 Z" fill="#B0BEC5" stroke="#78909C" stroke-width="2"/>']
    return svg((-30, -82, 60, 108), "\n".join(b))


@draw("r3_knife")
def _():
    b = ['<path d="M-6,0 L6,0 L6,-40 L-6,-40 Z" %s/>' % fs("#8D6E63", 3),
         '<path d="M-6,0 L10,0 Q14,70 0,110 L-6,110 Z" %s/>' % fs("#ECEFF1", 4, "#78909C"),
         '<path d="M0,8 L2,96" stroke="#FFFFFF" stroke-width="3"/>']
    return svg((-10, -44, 28, 158), "\n".join(b))


@draw("r3_knife_flat")
def _():
    b = ['<path d="M-70,-6 L-30,-6 L-30,6 L-70,6 Z" %s/>' % fs("#8D6E63", 3),
         '<path d="M-30,-6 L70,-8 Q76,0 70,6 L-30,6 Z" %s/>' % fs("#ECEFF1", 4, "#78909C")]
    return svg((-74, -12, 152, 24), "\n".join(b))


@draw("r3_plate")
def _():
    return svg((-90, -26, 180, 52), '<ellipse cx="0" cy="0" rx="86" ry="22" %s/>' % fs("#FFFFFF", 4, "#90A4AE") +
               '<ellipse cx="0" cy="-2" rx="60" ry="13" fill="none" stroke="%s" stroke-width="4"/>' % RAINBOW[4])


@draw("r3_cut_line")
def _():
    return svg((-6, -6, 12, 172), '<path d="M0,0 L0,160" stroke="#FFFFFF" stroke-width="8" stroke-dasharray="14 10" stroke-linecap="round"/>'
               '<path d="M0,0 L0,160" stroke="#EC407A" stroke-width="4" stroke-dasharray="14 10" stroke-linecap="round"/>')


@draw("r3_marker_start")
def _():
    return svg((-24, -24, 48, 48), '<circle cx="0" cy="0" r="20" %s/>' % fs("#66BB6A", 4) + text(0, 8, 20, "1"))


@draw("r3_marker_end")
def _():
    return svg((-24, -24, 48, 48), '<circle cx="0" cy="0" r="20" %s/>' % fs("#EC407A", 4) + '<path d="%s" fill="#FFFFFF"/>' % star_path(0, 0, 11, 5))


def rainbow_cake_body(w, layer_h, x0=0, y0=0, frosted=True, cut=None):
    """A layered cake seen from the front: seven bands of equal height, the first layer put down
    (red) at the bottom as it was stacked, and a cream top resting on the seventh that hangs over
    it by only a few units."""
    b = []
    h = layer_h * 7
    for i, c in enumerate(RAINBOW):
        y = y0 - (i + 1) * layer_h
        b.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x0 - w / 2, y, w, layer_h, c))
        if i < 6:
            b.append('<rect x="%g" y="%g" width="%g" height="3" fill="#FFFDF7"/>' % (x0 - w / 2, y, w))
    b.append('<rect x="%g" y="%g" width="%g" height="%g" rx="10" fill="none" stroke="%s" stroke-width="4"/>' % (
        x0 - w / 2, y0 - h, w, h, deeper("#9C27B0", 0.7)))
    if frosted:
        top = y0 - h
        b.append('<path d="M%g,%g Q%g,%g %g,%g ' % (x0 - w / 2 - 6, top + FROST_EDGE, x0, top - 2 * FROST_DOME + FROST_EDGE,
                                                   x0 + w / 2 + 6, top + FROST_EDGE) +
                 " ".join("Q%g,%g %g,%g" % (x0 + w / 2 - (k + 0.5) * w / 8 + (6 if k == 0 else 0), top + FROST_HANG,
                                          x0 + w / 2 - (k + 1) * w / 8 - (6 if k == 7 else 0), top + FROST_EDGE)
                          for k in range(8)) +
                 ' Z" fill="#FFFDF7" stroke="#D7C4B0" stroke-width="4"/>')
    return "\n".join(b)


# the cream top: its edge FROST_EDGE below the cake's top, its scallops hanging to FROST_HANG
# and its dome rising FROST_DOME - FROST_EDGE above the top at the middle
FROST_EDGE, FROST_HANG, FROST_DOME = 2, 8, 13
CAKE_W, CAKE_LAYER = 220, 26
CAKE_TOP = -CAKE_LAYER * 7


def cake_surface(x):
    """The height of the cream top of the scene's cake at x (the cake's middle at 130)."""
    left, right = 130 - CAKE_W / 2 - 6, 130 + CAKE_W / 2 + 6
    t = min(max((x - left) / (right - left), 0), 1)
    return CAKE_TOP + FROST_EDGE - 2 * t * (1 - t) * (2 * FROST_DOME)


@draw("r3_rainbow_cake")
def _():
    # the finished cake of the cake scene: origin 130 left of its middle, at the table top
    body = rainbow_cake_body(CAKE_W, CAKE_LAYER, 130, 0)
    return svg((10, -220, 240, 224), body)


@draw("r3_whole_cake")
def _():
    # the cake to be cut: a cream-coated round cake seen from the front, origin at the bottom middle
    b = ['<rect x="-130" y="-170" width="260" height="170" rx="18" %s/>' % fs("#FFFDF7", 5, "#D7C4B0"),
         '<ellipse cx="0" cy="-170" rx="130" ry="22" %s/>' % fs("#FFFFFF", 4, "#D7C4B0")]
    for i, c in enumerate(RAINBOW):
        b.append('<circle cx="%g" cy="-40" r="8" fill="%s"/>' % (-96 + i * 32, c))
    return svg((-136, -196, 272, 200), "\n".join(b))


@draw("r3_slice")
def _():
    # a slice showing all seven layers; origin at its bottom middle
    b = []
    # red, the first layer put down, at the bottom, as on the stand
    for i, c in enumerate(RAINBOW):
        b.append('<path d="M-40,%g L40,%g L40,%g L-40,%g Z" fill="%s"/>' % (-i * 20, -i * 20, -(i + 1) * 20, -(i + 1) * 20, c))
    b.append('<path d="M-40,0 L40,0 L40,-140 L-40,-140 Z" fill="none" stroke="%s" stroke-width="4"/>' % deeper("#9C27B0", 0.7))
    b.append('<path d="M-44,-140 Q0,-156 44,-140 L44,-134 Q0,-124 -44,-134 Z" fill="#FFFDF7" stroke="#D7C4B0" stroke-width="3"/>')
    return svg((-48, -160, 96, 164), "\n".join(b))


@draw("r3_slice_gap")
def _():
    return svg((-42, -172, 84, 174), '<rect x="-40" y="-170" width="80" height="170" fill="#FFF4E0" stroke="#D7C4B0" stroke-width="3"/>')


# --- decorations: five sets of six ----------------------------------------------------------


@draw("r3_deco_star")
def _():
    return svg((-26, -26, 52, 52), '<path d="%s" %s/>' % (star_path(0, 0, 24, 11), fs("#FFD54F", 3.5, "#F57F17")) + shine(-5, -9, 3, 6, 20))


@draw("r3_deco_heart")
def _():
    return svg((-26, -24, 52, 48), '<path d="%s" %s/>' % (heart_path(0, -2, 20), fs("#F06292", 3.5)) + shine(-9, -10, 4, 6, -30))


@draw("r3_deco_unicorn")
def _():
    b = ['<path d="M-12,18 L0,-40 L12,18 Z" %s/>' % fs("#FFF59D", 3.5, "#C9B037"),
         '<path d="M-9,6 L9,0 M-7,-8 L6,-13 M-4,-22 L4,-25" stroke="#F48FB1" stroke-width="3"/>',
         '<ellipse cx="-18" cy="16" rx="8" ry="12" %s/><ellipse cx="18" cy="16" rx="8" ry="12" %s/>' % (fs("#F8BBD0", 3), fs("#F8BBD0", 3))]
    return svg((-30, -44, 60, 74), "\n".join(b))


@draw("r3_deco_rainbow")
def _():
    from drawings import rainbow_arc, cloud
    return svg((-44, -40, 88, 56), rainbow_arc(0, 8, 36, 5) + cloud(-30, 6, 0.22) + cloud(30, 6, 0.22))


@draw("r3_deco_cherry")
def _():
    return svg((-22, -40, 44, 64), '<path d="M0,-2 Q4,-24 14,-36" stroke="#558B2F" stroke-width="4" fill="none"/>'
               '<circle cx="0" cy="6" r="16" %s/>' % fs("#D32F2F", 4) + shine(-6, 0, 4, 6))


@draw("r3_deco_flower")
def _():
    b = []
    for k in range(5):
        import math
        a = k * 72
        b.append('<ellipse cx="0" cy="-14" rx="9" ry="13" transform="rotate(%d)" %s/>' % (a, fs("#CE93D8", 3)))
    b.append('<circle cx="0" cy="0" r="8" %s/>' % fs("#FFEB3B", 3))
    return svg((-30, -30, 60, 60), "\n".join(b))


@draw("r3_deco_candle")
def _():
    b = ['<rect x="-7" y="-30" width="14" height="50" rx="4" fill="#FFFFFF" stroke="#A0A0A0" stroke-width="3"/>',
         '<path d="M-7,-20 L7,-26 M-7,-6 L7,-12 M-7,8 L7,2" stroke="#D0D0D0" stroke-width="3"/>']
    return svg((-10, -34, 20, 58), "\n".join(b))


@draw("r3_flame")
def _():
    return svg((-10, -24, 20, 28), '<path d="M0,-22 Q10,-8 6,0 A6,6 0 0 1 -6,0 Q-10,-8 0,-22 Z" fill="#FFB300" stroke="#F57C00" stroke-width="2"/>'
               '<ellipse cx="0" cy="-3" rx="2.5" ry="4" fill="#FFF59D"/>')


@draw("r3_deco_sprinkles")
def _():
    import random
    rnd = random.Random(3)
    b = []
    for i in range(26):
        x, y = rnd.uniform(-80, 80), rnd.uniform(-12, 12)
        a = rnd.uniform(0, 180)
        b.append('<rect x="%.1f" y="%.1f" width="12" height="4" rx="2" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="1" transform="rotate(%.0f %.1f %.1f)"/>' % (x - 6, y - 2, a, x, y))
    return svg((-92, -22, 184, 44), "\n".join(b))


@draw("r3_deco_dots")
def _():
    import random
    rnd = random.Random(5)
    b = []
    for i in range(20):
        x, y = rnd.uniform(-80, 80), rnd.uniform(-12, 12)
        b.append('<circle cx="%.1f" cy="%.1f" r="4" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="1"/>' % (x, y))
    return svg((-90, -20, 180, 40), "\n".join(b))


@draw("r3_deco_rosette")
def _():
    return svg((-18, -18, 36, 34), '<path d="M0,-14 Q12,-14 14,-2 Q16,12 0,14 Q-16,12 -14,-2 Q-12,-14 0,-14 Z" fill="#FFFFFF" stroke="#A0A0A0" stroke-width="3"/>'
               '<path d="M-6,-4 Q0,-10 6,-4 Q8,4 0,6" fill="none" stroke="#C8C8C8" stroke-width="2.5"/>')


@draw("r3_deco_drip")
def _():
    b = ['<path d="M-112,0 L112,0 L112,10 ' + " ".join("Q%g,%g %g,10" % (112 - (k + 0.5) * 28, 34 if k % 2 == 0 else 22, 112 - (k + 1) * 28) for k in range(8))
         + ' Z" fill="#FFFFFF" stroke="#A0A0A0" stroke-width="3"/>']
    return svg((-116, -4, 232, 42), "\n".join(b))


@draw("r3_mini_cake")
def _():
    # a little pink-iced cake with a white top, for the sprinkles and drips to sit on; plain,
    # so that every colour put on it stands out
    b = ['<rect x="-29" y="-14" width="58" height="34" rx="6" %s/>' % fs("#F8D7E3", 3, "#C98BA6"),
         '<path d="M-22,6 Q0,12 22,6" stroke="#FFFFFF" stroke-width="3" fill="none" opacity="0.7"/>',
         '<rect x="-29" y="-16" width="58" height="8" rx="4" fill="#FFFFFF" stroke="#C8C8C8" stroke-width="2"/>']
    return svg((-32, -19, 64, 42), "\n".join(b))


@draw("r3_deco_slot")
def _():
    return svg((-40, -40, 80, 80), '<rect x="-36" y="-36" width="72" height="72" rx="18" %s/>' % fs("#FFFFFF", 4, "#D8B89A"))


@draw("r3_deco_panel")
def _():
    b = ['<rect x="0" y="0" width="250" height="420" rx="30" %s/>' % fs("#FFF4E0", 5, "#D59FB0"),
         '<rect x="12" y="12" width="226" height="396" rx="24" fill="none" stroke="#F8BBD0" stroke-width="3" stroke-dasharray="10 8"/>']
    return svg((-4, -4, 258, 428), "\n".join(b))


@draw("r3_cat_tab_open")
def _():
    # the open category: the same tab, lit and ringed
    b = ['<rect x="-36" y="-36" width="72" height="72" rx="20" fill="%s"/>' % deeper("#EC407A", 0.6),
         '<rect x="-36" y="-40" width="72" height="72" rx="20" %s/>' % fs("#FFF3C4", 4, "#EC407A"),
         '<rect x="-42" y="-46" width="84" height="84" rx="25" fill="none" stroke="#EC407A" stroke-width="5"/>']
    return svg((-46, -50, 92, 96), "\n".join(b))


@draw("r3_strip_arrow")
def _():
    return svg((-30, -22, 60, 44), '<path d="M-24,12 L0,-14 L24,12 Z" %s/>' % fs("#FF9800", 4))


@draw("r3_cat_tab")
def _():
    b = ['<rect x="-36" y="-36" width="72" height="72" rx="20" fill="%s"/>' % deeper("#FFFFFF", 0.6),
         '<rect x="-36" y="-40" width="72" height="72" rx="20" %s/>' % fs("#FFFFFF", 4, "#D59FB0")]
    return svg((-40, -44, 80, 84), "\n".join(b))


@draw("r3_confetti")
def _():
    import random
    rnd = random.Random(11)
    b = []
    for i in range(60):
        x, y = rnd.uniform(0, 800), rnd.uniform(0, 300)
        c = RAINBOW[i % 7]
        b.append('<rect x="%.0f" y="%.0f" width="10" height="5" rx="2" fill="%s" transform="rotate(%d %.0f %.0f)"/>' % (x, y, c, rnd.randint(0, 180), x, y))
    return svg((0, 0, 800, 300), "\n".join(b), pixel_scale=True)


@draw("r3_banner_done")
def _():
    b = ['<path d="M-210,-34 L210,-34 L190,0 L210,34 L-210,34 L-190,0 Z" %s/>' % fs("#EC407A", 5),
         text(0, 14, 40, "Rainbow Cake!", "#FFFFFF")]
    return svg((-214, -38, 428, 76), "\n".join(b))


@draw("r3_inst_rub")
def _():
    b = ['<rect x="-120" y="-34" width="240" height="68" rx="30" %s/>' % fs("#FFFFFF", 4, "#D59FB0"),
         text(22, 10, 26, "Spread it!", "#EC407A"),
         '<path d="M-96,10 Q-84,-20 -70,10 Q-56,-20 -44,10" fill="none" stroke="#FFB74D" stroke-width="6" stroke-linecap="round"/>']
    return svg((-124, -38, 248, 76), "\n".join(b))


@draw("r3_word_yummy")
def _():
    return svg((-70, -22, 140, 44), text(0, 12, 32, "Yummy!", "#EC407A", "#FFFFFF", sw=6))


@draw("r3_word_great")
def _():
    return svg((-70, -22, 140, 44), text(0, 12, 32, "Great!", "#43A047", "#FFFFFF", sw=6))
