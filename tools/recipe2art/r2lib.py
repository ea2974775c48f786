"""Helpers shared by recipe 2's art writer: the palette, SVG drawing files and the
timeline library's symbols, layers and placements as plain dictionaries."""
import json
import os

ROSE, RASP, SPONGE, LEAF = "#F7A8C4", "#C2185B", "#F6D28B", "#7CC576"
CREAM, BUTTER, WOOD, COUNTER = "#FFF4E0", "#FFD98A", "#C98B55", "#F2C6A0"
BROWN, SKY, WHITE = "#6B3F2A", "#BFE7F5", "#FFFFFF"
SKIN = "#F9CFA8"


def deeper(hex_colour, f=0.68):
    """The outline shade of a fill: the same hue, darker."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def lighter(hex_colour, f=0.45):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % tuple(int(c + (255 - c) * f) for c in (r, g, b))


def paint(fill, sw=4, stroke=None, extra=""):
    """fill plus an outline in a deeper shade of the same fill."""
    s = stroke or deeper(fill)
    return f'fill="{fill}" stroke="{s}" stroke-width="{sw}" stroke-linejoin="round" {extra}'.strip()


def shine(cx, cy, rx, ry, rot=0, a=0.65):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#FFFFFF" fill-opacity="{a}" '
            f'transform="rotate({rot} {cx} {cy})"/>')


def text(x, y, s, size=24, fill=BROWN, anchor="middle", bold=True, stroke=None, sw=0):
    w = ' font-weight="bold"' if bold else ""
    st = f' stroke="{stroke}" stroke-width="{sw}" paint-order="stroke"' if stroke else ""
    return (f'<text x="{x}" y="{y}" font-family="Quicksand" font-size="{size}"{w} fill="{fill}" '
            f'text-anchor="{anchor}"{st}>{s}</text>')


class Art:
    """Collects drawings and symbols, then writes them out."""

    def __init__(self, root):
        self.root = root
        self.svgs = {}
        self.files = {}  # library file name -> {"symbols": {...}}

    def svg(self, name, vb, body, pixel_scale=None, defs=""):
        assert name not in self.svgs, name
        x, y, w, h = vb
        ps = f' data-pixel-scale="{pixel_scale}"' if pixel_scale else ""
        d = f"<defs>{defs}</defs>" if defs else ""
        self.svgs[name] = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{x} {y} {w} {h}" '
                           f'width="{w}" height="{h}"{ps}>{d}{body}</svg>\n')
        return name

    def sym(self, file, name, frames=1, layers=(), labels=None, actions=None):
        syms = self.files.setdefault(file, {})
        assert name not in syms, name
        s = {"frames": frames, "layers": list(layers)}
        if labels:
            s["labels"] = labels
        if actions:
            s["actions"] = {str(k): v for k, v in sorted(actions.items())}
        syms[name] = s
        return name

    def write(self, main_file, sounds, include_order):
        art_dir = os.path.join(self.root, "art")
        os.makedirs(art_dir, exist_ok=True)
        for f in os.listdir(art_dir):
            if f.endswith(".svg") and f[:-4] not in self.svgs:
                os.remove(os.path.join(art_dir, f))
        for name, body in self.svgs.items():
            with open(os.path.join(art_dir, name + ".svg"), "w") as fh:
                fh.write(body)
        for file, syms in self.files.items():
            doc = {"symbols": syms}
            if file == main_file:
                doc = {"format": 1, "root": "main", "include": include_order,
                       "sounds": sounds, "symbols": syms}
            with open(os.path.join(self.root, file), "w") as fh:
                fh.write(dumps(doc) + "\n")


def dumps(doc):
    """JSON with one placement or action per line: small diffs, readable files."""
    return json.dumps(doc, indent=1, separators=(",", ": "))


def layer(name, *placements, mask=None):
    l = {"name": name, "placements": [p for p in placements if p]}
    if mask:
        l["mask"] = mask
    return l


def pl(symbol, name=None, frames=None, keys=None, x=None, y=None, mouse=None, visible=None, **pose):
    p = {"symbol": symbol}
    if name:
        p["name"] = name
    if frames:
        p["frames"] = list(frames)
    if keys is None and (x is not None or y is not None or pose):
        k = {}
        if x is not None:
            k["x"] = x
        if y is not None:
            k["y"] = y
        k.update(pose)
        keys = [k]
    if keys:
        p["keys"] = keys
    if mouse is not None:
        p["mouseEnabled"] = mouse
    if visible is not None:
        p["visible"] = visible
    return p


def key(frame, **kw):
    k = {"frame": frame}
    k.update(kw)
    return k


STOP = {"do": "stop"}
PLAY = {"do": "play"}


def snd(player):
    return {"do": "sound", "player": player}


def call(op):
    return {"do": "call", "op": op}


def goto(frame, play=False, target="self"):
    a = {"do": "goto", "frame": frame}
    if play:
        a["play"] = True
    if target != "self":
        a["target"] = target
    return a


def nxt(target="parent"):
    return {"do": "next", "target": target}


def prv(target="parent"):
    return {"do": "prev", "target": target}


def add(actions, frame, *acts):
    actions.setdefault(frame, []).extend(acts)


def hit_rect(A, x, y, w, h, name=None, **kw):
    """An invisible press or drop area: a 10-unit square scaled to w x h with its top-left
    at (x, y), so a big area costs the art sheets nothing."""
    if "r2_hit_square" not in A.svgs:
        A.svg("r2_hit_square", (0, 0, 10, 10), '<rect width="10" height="10" fill="#00FF00" opacity="0"/>')
    return pl("r2_hit_square", name=name, x=x, y=y, scaleX=w / 10, scaleY=h / 10, **kw)


def hit_disc(A, cx, cy, w, h, name=None, **kw):
    """An invisible round area of w x h centred on (cx, cy)."""
    if "r2_hit_disc" not in A.svgs:
        A.svg("r2_hit_disc", (-5, -5, 10, 10), '<circle r="5" fill="#00FF00" opacity="0"/>')
    return pl("r2_hit_disc", name=name, x=cx, y=cy, scaleX=w / 10, scaleY=h / 10, **kw)


def flat(A, name, colour, opacity=1.0):
    """A flat full-stage wash, drawn 8 x 6 and scaled 100 times where it is placed."""
    A.svg(name, (0, 0, 8, 6), f'<rect width="8" height="6" fill="{colour}" fill-opacity="{opacity}"/>')
