"""Drawings of recipe 2's goods: the nine ingredients of the sponge and nine things that
do not belong in it. Each is centred on its registration point, about 70 units tall."""
from r2lib import *

RIGHT = [  # instance n -> (drawing, name on the card)
    ("r2_item_flour", "Flour"), ("r2_item_sugar", "Sugar"), ("r2_item_eggs", "Eggs"),
    ("r2_item_butter", "Butter"), ("r2_item_milk", "Milk"), ("r2_item_rosewater", "Rosewater"),
    ("r2_item_raspberries", "Raspberries"), ("r2_item_cream", "Cream"), ("r2_item_bakingpowder", "Baking powder"),
]
WRONG = ["r2_item_fish", "r2_item_carrot", "r2_item_cheese", "r2_item_onion", "r2_item_broccoli",
         "r2_item_tomato", "r2_item_sausage", "r2_item_corn", "r2_item_pepper"]


def berry(x, y, r=9):
    return (f'<g transform="translate({x} {y})"><circle r="{r}" {paint(RASP,2.5)}/>'
            + ''.join(f'<circle cx="{dx*r/9:.1f}" cy="{dy*r/9:.1f}" r="{2.2*r/9:.1f}" fill="#F06A96"/>' for dx, dy in ((-4, -3), (3, -4), (0, 2), (5, 3), (-5, 4)))
            + '</g>')


def bag_pack(A, name, colour, label, icon):
    A.svg(name, (-32, -40, 64, 80),
          f'<path d="M -26 -28 L -20 -36 L 20 -36 L 26 -28 L 28 34 Q 28 38 24 38 L -24 38 Q -28 38 -28 34 Z" {paint(colour,3.5)}/>'
          f'<path d="M -20 -36 L -16 -28 L 16 -28 L 20 -36" fill="none" stroke="{deeper(colour)}" stroke-width="3"/>'
          f'<rect x="-20" y="-14" width="40" height="34" rx="8" {paint(WHITE,2.5,deeper(colour))}/>'
          + icon + text(0, 32, label, 10, deeper(colour, 0.5)) + shine(-18, -8, 3, 14, 0, 0.5))


def build(A):
    bag_pack(A, "r2_item_flour", "#F3E9D8", "FLOUR",
             '<path d="M -8 10 Q 0 -16 8 10 M 0 12 L 0 -10" fill="none" stroke="#D9A441" stroke-width="3" stroke-linecap="round"/>')
    bag_pack(A, "r2_item_sugar", "#DDEFFA", "SUGAR",
             ''.join(f'<rect x="{x}" y="{y}" width="8" height="8" rx="1.5" {paint(WHITE,2,"#9CB8CC")}/>' for x, y in ((-12, -6), (2, -8), (-5, 4))))
    bag_pack(A, "r2_item_bakingpowder", "#FFE29A", "RAISING",
             '<circle cx="-6" cy="2" r="6" fill="#FFFFFF" stroke="#D9A441" stroke-width="2.5"/><circle cx="7" cy="-3" r="4" fill="#FFFFFF" stroke="#D9A441" stroke-width="2.5"/>')
    A.svg("r2_item_eggs", (-36, -30, 72, 60),
          f'<ellipse cx="-16" cy="-6" rx="11" ry="14" {paint("#FBE8D2",3)}/><ellipse cx="0" cy="-10" rx="11" ry="14" {paint("#FFF6EA",3,"#C9A98A")}/><ellipse cx="16" cy="-6" rx="11" ry="14" {paint("#FBE8D2",3)}/>'
          f'<path d="M -34 0 L 34 0 L 28 26 L -28 26 Z" {paint("#B9D7A8",3.5)}/>'
          + ''.join(f'<path d="M {x} 2 Q {x+6} 14 {x+12} 2" fill="none" stroke="{deeper("#B9D7A8")}" stroke-width="2.5"/>' for x in (-28, -16, -4, 8, 20)))
    A.svg("r2_item_butter", (-36, -26, 72, 52),
          f'<path d="M -32 -6 L -14 -20 L 32 -20 L 32 14 L 14 22 L -32 22 Z" {paint("#FFF1B8",3.5)}/>'
          f'<path d="M -32 -6 L 14 -6 L 14 22 M 14 -6 L 32 -20" fill="none" stroke="{deeper("#FFF1B8")}" stroke-width="3"/>'
          f'<rect x="-26" y="0" width="34" height="14" rx="3" fill="{ROSE}"/>' + text(-9, 11, "BUTTER", 8, WHITE))
    A.svg("r2_item_milk", (-26, -42, 52, 84),
          f'<path d="M -20 -22 L -20 36 L 20 36 L 20 -22 L 10 -36 L -10 -36 Z" {paint(WHITE,3.5,"#9CB8CC")}/>'
          f'<rect x="-10" y="-42" width="20" height="8" rx="2" {paint(SKY,2.5)}/>'
          f'<path d="M -20 0 Q -10 -8 0 0 Q 10 8 20 0 L 20 36 L -20 36 Z" fill="{SKY}" stroke="#7FB3CC" stroke-width="3"/>'
          + text(0, 24, "MILK", 12, "#3C7A99") + shine(-13, -14, 3, 10, 0, 0.8))
    A.svg("r2_item_rosewater", (-24, -44, 48, 88),
          f'<rect x="-6" y="-42" width="12" height="14" rx="3" {paint(RASP,2.5)}/>'
          f'<path d="M -6 -28 L -6 -18 Q -20 -10 -20 8 L -20 34 Q -20 40 -14 40 L 14 40 Q 20 40 20 34 L 20 8 Q 20 -10 6 -18 L 6 -28 Z" fill="#FCD3E2" fill-opacity="0.9" stroke="#D9708F" stroke-width="3.5"/>'
          f'<circle cx="0" cy="14" r="11" fill="{WHITE}" stroke="#D9708F" stroke-width="2.5"/>'
          f'<circle cx="0" cy="14" r="6" fill="{ROSE}"/><circle cx="0" cy="14" r="2.5" fill="{RASP}"/>' + shine(-12, 4, 3, 12, 0, 0.8))
    A.svg("r2_item_raspberries", (-36, -30, 72, 60),
          f'<path d="M -32 -4 L 32 -4 L 26 26 L -26 26 Z" {paint("#FFFFFF",3,"#C9B0BC")}/>'
          + ''.join(f'<rect x="{x}" y="-4" width="5" height="30" fill="{ROSE}" fill-opacity="0.6"/>' for x in (-24, -12, 0, 12))
          + berry(-16, -10) + berry(0, -14) + berry(16, -10) + berry(-8, -2) + berry(8, -2))
    A.svg("r2_item_cream", (-26, -40, 52, 80),
          f'<path d="M -18 -26 L -22 34 Q -22 38 -18 38 L 18 38 Q 22 38 22 34 L 18 -26 Z" {paint("#FFF8EE",3.5,"#C9A98A")}/>'
          f'<path d="M -18 -26 L -10 -38 L 10 -38 L 18 -26 Z" {paint(ROSE,3)}/>'
          f'<rect x="-16" y="-4" width="32" height="20" rx="5" fill="{ROSE}"/>' + text(0, 11, "CREAM", 9, WHITE))
    # the wrong goods
    A.svg("r2_item_fish", (-38, -22, 76, 44),
          f'<path d="M -26 0 Q -4 -22 20 -4 L 34 -16 L 30 0 L 34 16 L 20 4 Q -4 22 -26 0 Z" {paint("#9FC9E8",3.5)}/>'
          f'<circle cx="-14" cy="-3" r="3.5" fill="#2B3A4A"/><path d="M -2 -8 Q 2 0 -2 8" fill="none" stroke="#6B95B5" stroke-width="2.5"/>')
    A.svg("r2_item_carrot", (-16, -40, 32, 80),
          f'<path d="M -12 -20 Q 0 -26 12 -20 L 2 36 Q 0 40 -2 36 Z" {paint("#FF9A3C",3.5)}/>'
          f'<path d="M -2 -22 L -10 -38 M 0 -22 L 0 -40 M 2 -22 L 10 -38" stroke="{LEAF}" stroke-width="5" stroke-linecap="round"/>'
          f'<path d="M -8 -6 L -2 -6 M -6 8 L 0 8 M -4 22 L 0 22" stroke="{deeper("#FF9A3C")}" stroke-width="2.5" stroke-linecap="round"/>')
    A.svg("r2_item_cheese", (-34, -24, 68, 48),
          f'<path d="M -30 18 L -30 -4 L 30 -20 L 30 18 Z" {paint("#FFD34E",3.5)}/>'
          f'<path d="M -30 -4 L 30 -20" stroke="{deeper("#FFD34E")}" stroke-width="3"/>'
          f'<circle cx="-10" cy="6" r="5" fill="#F0B429"/><circle cx="12" cy="0" r="4" fill="#F0B429"/><circle cx="18" cy="12" r="3" fill="#F0B429"/>')
    A.svg("r2_item_onion", (-28, -36, 56, 72),
          f'<path d="M 0 -22 Q 26 -4 22 14 Q 18 30 0 30 Q -18 30 -22 14 Q -26 -4 0 -22 Z" {paint("#E7B9E0",3.5)}/>'
          f'<path d="M 0 -22 L -2 -34 M 0 -22 L 4 -32" stroke="#9B7A3A" stroke-width="3" stroke-linecap="round"/>'
          f'<path d="M 0 -18 Q -10 4 0 28 M 0 -18 Q 10 4 0 28" fill="none" stroke="#C28BB8" stroke-width="2.5"/>')
    A.svg("r2_item_broccoli", (-30, -34, 60, 68),
          f'<path d="M -6 4 L -8 30 L 8 30 L 6 4 Z" {paint("#A6D88F",3)}/>'
          + ''.join(f'<circle cx="{x}" cy="{y}" r="13" {paint("#5DAE4B",3)}/>' for x, y in ((-14, -4), (14, -4), (0, -16), (-4, 0), (6, -2))))
    A.svg("r2_item_tomato", (-28, -28, 56, 56),
          f'<circle cx="0" cy="4" r="22" {paint("#F0533C",3.5)}/>'
          f'<path d="M -10 -16 L 0 -10 L 10 -16 L 4 -20 L 0 -26 L -4 -20 Z" {paint(LEAF,2.5)}/>' + shine(-9, -4, 5, 8, -20, 0.6))
    A.svg("r2_item_sausage", (-36, -18, 72, 36),
          f'<path d="M -28 -6 Q -28 -14 -18 -12 Q 0 -8 18 -12 Q 28 -14 28 -6 L 28 4 Q 28 12 18 10 Q 0 6 -18 10 Q -28 12 -28 4 Z" {paint("#C8654A",3.5)}/>'
          f'<path d="M -34 -2 L -28 -2 M 28 -2 L 34 -2" stroke="{deeper("#C8654A")}" stroke-width="3" stroke-linecap="round"/>' + shine(-10, -6, 10, 2.5, 0, 0.5))
    A.svg("r2_item_corn", (-20, -38, 40, 76),
          f'<path d="M 0 -32 Q 14 -20 12 10 Q 8 30 0 34 Q -8 30 -12 10 Q -14 -20 0 -32 Z" {paint("#FFE066",3.5)}/>'
          + ''.join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="#E6B800"/>' for x in (-5, 0, 5) for y in range(-20, 28, 8)) +
          f'<path d="M -4 34 Q -22 8 -14 -18 Q -10 10 0 34 Z M 4 34 Q 22 8 14 -18 Q 10 10 0 34 Z" {paint(LEAF,2.5)}/>')
    A.svg("r2_item_pepper", (-26, -34, 52, 68),
          f'<path d="M -18 -12 Q -22 20 -8 28 Q 0 32 8 28 Q 22 20 18 -12 Q 0 -22 -18 -12 Z" {paint("#7CC576",3.5)}/>'
          f'<path d="M 0 -18 L 2 -30 L 8 -30" fill="none" stroke="#4E9648" stroke-width="4" stroke-linecap="round"/>' + shine(-10, 0, 3, 10, 0, 0.6))
