#!/usr/bin/env python3
"""Writes the rainbow cake's art: every SVG drawing, the timeline library (split by screen
family) and the sound recipes, into assets/recipes/recipe3/.

    python3 tools/recipe3art/make_recipe3.py [assets/recipes/recipe3]

The files it writes are committed; run it again after changing anything here. It removes
drawings and sounds it no longer makes, so the folder holds exactly what the module uses.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import drawings  # noqa: E402
import drawings_items  # noqa: E402,F401  (registers its drawings)
import screens_cook  # noqa: E402
import screens_front as front  # noqa: E402
import sounds  # noqa: E402
from lib import Sym, stop  # noqa: E402

LABELS = {"startPage": 1, "selectPage": 2, "level1": 3, "level2": 4, "level3": 5, "level4": 6, "level5": 7,
          "level6": 8, "level7": 9, "level8": 10, "level9": 11, "level10": 12, "decoPage": 13, "finalPage": 14}


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1, sort_keys=False)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "recipes", "recipe3")
    art, snd = os.path.join(out, "art"), os.path.join(out, "sounds")
    os.makedirs(art, exist_ok=True)
    os.makedirs(snd, exist_ok=True)

    for d in (art, snd):
        for f in os.listdir(d):
            os.remove(os.path.join(d, f))
    front.kit_drawings()
    for name, fn in sorted(drawings.D.items()):
        with open(os.path.join(art, name + ".svg"), "w") as f:
            f.write(fn())
    all_sounds = dict(sounds.effects())
    all_sounds.update(sounds.music())
    for name, recipe in sorted(all_sounds.items()):
        write_json(os.path.join(snd, name + ".json"), recipe)

    main_sym = Sym(14, LABELS)
    for f in range(1, 15):
        main_sym.act(f, stop())
    files = {"title": {}, "shop": {}, "cook": {}, "decor": {}, "shared": {}}
    mains = {k: Sym(14) for k in files}
    front.cook(files["title"])
    front.scene(files["title"])
    front.title(files["title"], mains["title"])
    front.hub(files["title"], mains["title"])
    front.common_step_clips(files["shop"])
    front.shopping(files["shop"], mains["shop"])
    screens_cook.cooking(files["cook"], mains["cook"])
    front.decorating(files["decor"], mains["decor"])
    front.final(files["decor"], mains["decor"])
    front.tool_cursor(files["shared"])
    front.shared(files["shared"], mains["shared"])

    lib = {"format": 1, "root": "main",
           "include": ["recipe3.%s.json" % k for k in files],
           "sounds": {k: {"file": "sounds/%s.wav" % k} for k in sorted(all_sounds)},
           "symbols": {"main": main_sym.json()}}
    write_json(os.path.join(out, "recipe3.json"), lib)
    for k, syms in files.items():
        part = {"symbols": {name: s.json() for name, s in syms.items()},
                "extend": {"main": {"layers": mains[k].layers}}}
        if k == "shared":
            part["symbols"].update(front.KIT_SYMBOLS)
        write_json(os.path.join(out, "recipe3.%s.json" % k), part)
    print("wrote %d drawings, %d sounds, %d symbols" % (len(drawings.D), len(all_sounds),
                                                         sum(len(v) for v in files.values()) + 1))


if __name__ == "__main__":
    main()
