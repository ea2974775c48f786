#!/usr/bin/env python3
"""Writes recipe 2's art: the drawings (art/*.svg), the timeline library (recipe2*.json)
and the sound recipes (sounds/*.json) under assets/recipes/recipe2/.

    python3 tools/recipe2art/make_recipe2.py

The files it writes are committed; change them here and run it again."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from r2lib import *  # noqa: E402
import shared  # noqa: E402
import sounds  # noqa: E402
import title  # noqa: E402

SECTIONS = ["title"]
import steps  # noqa: E402
for optional in ("shop", "steps", "deco", "final"):
    try:
        SECTIONS.append(__import__(optional).__name__)
    except ImportError:
        pass

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "recipes", "recipe2"))
LABELS = {"startpage": 1, "purchasePage": 2, "page1": 3, "page2": 4, "page3": 5, "page4": 6, "page5": 7,
          "page6": 8, "page7": 9, "page8": 10, "decoPage": 11, "finalPage": 12}


def corner(job):
    x, y = shared.kitart.CORNERS[job]
    return {"x": x, "y": y}


def main():
    A = Art(ROOT)
    shared.cook(A)
    shared.controls(A)
    shared.cover(A)
    shared.mask(A)
    shared.sparkles(A)
    tools = {}
    screen_layers, arrow_frames = [], {}
    for name in SECTIONS:
        mod = sys.modules.get(name) or __import__(name)
        out = mod.build(A)
        screen_layers += out
        tools.update(getattr(mod, "TOOLS", {}))
        arrow_frames.update(getattr(mod, "ARROW", {}))
    shared.tool_frames_symbol(A, tools)
    # the hint clip: frames by the screens that use them, frame 1 nothing
    arrow_ps = []
    for f, items in sorted(arrow_frames.items()):
        for sym, kw in (items if isinstance(items, list) else [items]):
            arrow_ps.append(pl(sym, frames=(f, f), **kw))
    A.sym("recipe2.json", "r2Hints", 12, [layer("hints", *arrow_ps)], actions={1: [STOP]})
    top = [
        layer("hints", pl("r2Hints", name="arrowMc01", frames=(1, 12))),
        layer("menu button", pl("kitMenuBtn", name="newmenu", frames=(1, 12), **corner("menu"))),
        layer("sound toggles", pl("kitMusicToggle", name="snd_mc", frames=(1, 12), **corner("music")),
              pl("kitSoundToggle", name="snd_mc1", frames=(1, 12), **corner("sound"))),
        layer("entrance mask", pl("r2Mask", name="maskAnim", frames=(1, 12), mouse=False)),
        layer("screen cover", pl("r2Cover", name="screenMc11", frames=(1, 12))),
        layer("tool cursor", pl("r2ToolCursor", name="dragMc", frames=(1, 12), x=-100, y=-100, mouse=False)),
    ]
    A.sym("recipe2.json", "main", 12, screen_layers + top, labels=LABELS, actions={f: [STOP] for f in range(1, 13)})
    snd = sounds.write(ROOT)
    includes = [f for f in A.files if f != "recipe2.json"]
    A.write("recipe2.json", snd, sorted(includes))
    print(f"recipe2: {len(A.svgs)} drawings, {sum(len(s) for s in A.files.values())} symbols, {len(snd)} sounds")


if __name__ == "__main__":
    main()
