"""Small builders for timeline libraries: symbols, layers, placements, keys and actions."""
from drawings import rgb01


def P(symbol, name=None, frames=None, x=0, y=0, keys=None, mouse=True, **pose):
    """One placement. `keys` (absolute frames) replace the single pose given by x, y, pose."""
    p = {"symbol": symbol}
    if name:
        p["name"] = name
    if frames:
        p["frames"] = list(frames)
    if keys is None:
        k = {"x": x, "y": y}
        for a in ("scaleX", "scaleY", "rotation", "alpha", "color"):
            if a in pose:
                k[a] = pose[a]
        if "scale" in pose:
            k["scaleX"] = k["scaleY"] = pose["scale"]
        if "tint" in pose:
            k["color"] = tint(pose["tint"])
        keys = [k]
    p["keys"] = keys
    if not mouse:
        p["mouseEnabled"] = False
    return p


def K(frame, ease=None, **pose):
    k = {"frame": frame}
    for a, v in pose.items():
        if a == "scale":
            k["scaleX"] = k["scaleY"] = v
        elif a == "tint":
            k["color"] = tint(v)
        else:
            k[a] = v
    if ease:
        k["ease"] = ease
    return k


def tint(hex_colour, alpha=1.0):
    r, g, b = rgb01(hex_colour)
    return [r, g, b, alpha, 0, 0, 0, 0]


def L(name, *placements, mask=None):
    layer = {"name": name, "placements": [p for p in placements if p]}
    if mask:
        layer["mask"] = mask
    return layer


def stop():
    return {"do": "stop"}


def call(op):
    return {"do": "call", "op": op}


def sound(player):
    return {"do": "sound", "player": player}


def goto(frame, play=False, target=None):
    a = {"do": "goto", "frame": frame}
    if play:
        a["play"] = True
    if target:
        a["target"] = target
    return a


class Sym:
    def __init__(self, frames=1, labels=None):
        self.frames = frames
        self.labels = dict(labels or {})
        self.layers = []
        self.actions = {}

    def layer(self, name, *placements, mask=None):
        self.layers.append(L(name, *placements, mask=mask))
        return self

    def act(self, frame, *actions):
        self.actions.setdefault(str(frame), []).extend(actions)
        return self

    def json(self):
        d = {"frames": self.frames}
        if self.labels:
            d["labels"] = self.labels
        d["layers"] = self.layers
        if self.actions:
            d["actions"] = dict(sorted(self.actions.items(), key=lambda kv: int(kv[0])))
        return d


def stills(drawings_by_frame, frames=None, stop_all=True):
    """A clip showing one drawing (or a list of placements) per frame, stopped on each."""
    n = frames or len(drawings_by_frame)
    s = Sym(n)
    places = []
    for i, d in enumerate(drawings_by_frame, start=1):
        if d is None:
            continue
        for p in (d if isinstance(d, list) else [P(d)]):
            q = dict(p)
            q["frames"] = [i, i]
            places.append(q)
    s.layer("art", *places)
    if stop_all:
        for f in range(1, n + 1):
            s.act(f, stop())
    return s
