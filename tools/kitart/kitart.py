#!/usr/bin/env python3
"""The controls every screen shares: the corner buttons (menu, hub, sound and music toggles)
and the finished-cake screen's three buttons with the saved tick. One look for the shell and
all three recipes, drawn here once.

    python3 tools/kitart/kitart.py        # rewrites the kit_*.svg of every library

The recipes' own generators (tools/recipe2art, tools/recipe3art) call `drawings()` too, so
their runs write the same files. The places (`CORNERS`, `FINISH`) are the ones the kit's
code uses (src/recipe_kit/Controls.hpp); the libraries place the controls there.
"""
import json
import os
import sys

# Corner slots, stage units: the same job in the same corner on every screen.
CORNERS = {
    "sound": (40, 40),   # all sound (shell, recipe 3) or the effects (recipes 1, 2)
    "music": (118, 40),  # the music toggle beside it, where there is one
    "hub": (682, 40),    # a recipe's way back to its own hub, left of the menu
    "menu": (760, 40),   # the pause menu
}
# The finished-cake screen's buttons: one column at the right edge, top to bottom.
FINISH = {"again": (720, 225), "save": (720, 345), "print": (720, 465)}
# The saved tick sits on the save button, at its upper right.
TICK_OFFSET = (34, -18)

OUTLINE = "#4A1E28"
FACE_ON = ("#F2647A", "#C4304A")
FACE_OFF = ("#C9C1BC", "#958B86")
CREAM = "#FFF8F0"
FINISH_FACES = {"again": ("#6CCB72", "#3E9A47"), "save": ("#F2647A", "#C4304A"), "print": ("#6FB7F0", "#3A82C4")}
LABELS = {"again": "Again", "save": "Save", "print": "Print"}

CORNER_R = 34  # 76 units across with the outline: above the kit's 64-unit minimum
FINISH_R = 42


def _svg(view, body, defs=""):
    x, y, w, h = view
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{x} {y} {w} {h}" width="{w}" height="{h}">'
            f'{d}{body}</svg>\n')


def _face(r, colours, sw):
    top, bottom = colours
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    body = (f'<circle cx="0" cy="3" r="{r}" fill="{OUTLINE}" fill-opacity="0.3"/>'
            f'<circle cx="0" cy="0" r="{r}" fill="url(#g)" stroke="{OUTLINE}" stroke-width="{sw}"/>'
            f'<path d="M {-0.66 * r:g} {-0.42 * r:g} A {0.8 * r:g} {0.8 * r:g} 0 0 1 {0.24 * r:g} {-0.78 * r:g}" '
            f'fill="none" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="{r / 6:g}" stroke-linecap="round"/>')
    return defs, body


ICONS = {
    "pause": f'<rect x="-13" y="-15" width="9" height="30" rx="3" fill="{CREAM}"/>'
             f'<rect x="4" y="-15" width="9" height="30" rx="3" fill="{CREAM}"/>',
    "home": f'<path d="M -17 -1 L 0 -17 L 17 -1" fill="none" stroke="{CREAM}" stroke-width="6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M -11 -3 L -11 15 L -3 15 L -3 6 L 3 6 L 3 15 L 11 15 L 11 -3 L 0 -12 Z" fill="{CREAM}"/>',
    "note": f'<path d="M -4 10 L -4 -14 L 14 -18 L 14 6" fill="none" stroke="{CREAM}" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<ellipse cx="-9" cy="11" rx="7" ry="5.5" fill="{CREAM}"/><ellipse cx="9" cy="7" rx="7" ry="5.5" fill="{CREAM}"/>',
    "speaker": f'<path d="M -18 -6 L -10 -6 L 0 -15 L 0 15 L -10 6 L -18 6 Z" fill="{CREAM}" '
               f'stroke="{CREAM}" stroke-width="2" stroke-linejoin="round"/>'
               f'<path d="M 6 -7 A 9 9 0 0 1 6 7 M 11 -13 A 17 17 0 0 1 11 13" fill="none" stroke="{CREAM}" '
               f'stroke-width="4" stroke-linecap="round"/>',
}
SLASH = (f'<path d="M -19 19 L 19 -19" stroke="{OUTLINE}" stroke-width="10" stroke-linecap="round"/>'
         f'<path d="M -19 19 L 19 -19" stroke="#E8413C" stroke-width="5.5" stroke-linecap="round"/>')


def corner(icon, off=False):
    defs, face = _face(CORNER_R, FACE_OFF if off else FACE_ON, 4)
    e = CORNER_R + 4
    return _svg((-e, -e, 2 * e, 2 * e), face + ICONS[icon] + (SLASH if off else ""), defs)


FINISH_ICONS = {
    "again": f'<path d="M 18 -8 A 20 20 0 1 0 16 12" fill="none" stroke="{CREAM}" stroke-width="8" stroke-linecap="round"/>'
             f'<path d="M 8 -14 L 26 -16 L 22 2 Z" fill="{CREAM}" stroke="{CREAM}" stroke-width="4" stroke-linejoin="round"/>',
    "save": f'<rect x="-22" y="-20" width="44" height="36" rx="6" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M -18 12 L -6 -2 L 2 6 L 10 -4 L 18 12 Z" fill="#7CC576"/>'
            f'<circle cx="-8" cy="-10" r="4" fill="#FFD24A"/>'
            f'<circle cx="20" cy="16" r="13" fill="#FFD24A" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M 20 8 L 20 22 M 14 17 L 20 23 L 26 17" fill="none" stroke="{OUTLINE}" stroke-width="3.5" '
            f'stroke-linecap="round" stroke-linejoin="round"/>',
    "print": f'<rect x="-14" y="-26" width="28" height="16" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="-26" y="-12" width="52" height="24" rx="6" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<circle cx="17" cy="-3" r="3" fill="#7CC576"/>'
             f'<rect x="-15" y="4" width="30" height="22" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<circle cx="-5" cy="14" r="4" fill="#E8413C"/><circle cx="4" cy="15" r="4" fill="#E8413C"/>',
}


def finish(job):
    defs, face = _face(FINISH_R, FINISH_FACES[job], 4.5)
    label = (f'<rect x="-46" y="44" width="92" height="26" rx="13" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<text x="0" y="64" text-anchor="middle" font-family="Quicksand" font-weight="bold" font-size="19" '
             f'fill="{OUTLINE}">{LABELS[job]}</text>')
    return _svg((-50, -50, 100, 122), face + FINISH_ICONS[job] + label, defs)


def drawings():
    """Drawing name (file name without .svg) -> SVG text."""
    d = {"kit_menu": corner("pause"), "kit_hub": corner("home"),
         "kit_music_on": corner("note"), "kit_music_off": corner("note", off=True),
         "kit_sound_on": corner("speaker"), "kit_sound_off": corner("speaker", off=True)}
    for job in FINISH:
        d[f"kit_{job}"] = finish(job)
    # once the picture is in its file: a flash over the save button, then a green tick on it
    d["kit_saved_flash"] = _svg((-50, -50, 100, 100), f'<circle r="46" fill="#FFFFFF"/>')
    d["kit_saved_badge"] = _svg(
        (-30, -30, 60, 60),
        '<circle cx="0" cy="2" r="26" fill="#2E6B36" fill-opacity="0.35"/>'
        '<circle r="26" fill="#5DBB63" stroke="#FFFFFF" stroke-width="4"/>'
        '<path d="M -13 0 L -4 10 L 14 -10" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" '
        'stroke-linejoin="round"/>')
    return d


# The saved tick's timeline (44 frames, placed on the save button): frame 1 empty and
# stopped; the kit plays it from frame 2 once the file is written.
def saved_tick_symbol():
    tx, ty = TICK_OFFSET
    return {"frames": 44, "layers": [
        {"name": "flash", "placements": [
            {"symbol": "kit_saved_flash", "frames": [2, 10],
             "keys": [{"frame": 2, "alpha": 0.75, "ease": "quadOut"}, {"frame": 10, "alpha": 0}]}]},
        {"name": "tick", "placements": [
            {"symbol": "kit_saved_badge", "frames": [2, 44],
             "keys": [{"frame": 2, "x": tx, "y": ty, "scaleX": 0.3, "scaleY": 0.3, "ease": "elasticOut"},
                      {"frame": 16, "scaleX": 1.15, "scaleY": 1.15}, {"frame": 36, "ease": "quadIn"},
                      {"frame": 44, "alpha": 0, "scaleX": 0.8, "scaleY": 0.8}]}]}],
        "actions": {"1": [{"do": "stop"}], "44": [{"do": "goto", "frame": 1}]}}


# A two-frame toggle: frame 1 on, frame 2 off. `part` names the face that takes the press
# (recipes 1 and 2 count presses only on it); without it the whole toggle is pressed.
def toggle_symbol(icon, part=None):
    faces = []
    for f, state in ((1, "on"), (2, "off")):
        p = {"symbol": f"kit_{icon}_{state}", "frames": [f, f]}
        if part:
            p["name"] = part
        faces.append(p)
    return {"frames": 2, "layers": [{"name": "face", "placements": faces}],
            "actions": {"1": [{"do": "stop"}]}}


def _one(drawing):
    return {"frames": 1, "layers": [{"name": "art", "placements": [{"symbol": drawing}]}]}


def symbols(toggles="musicAndEffects", hub=False):
    """The controls' symbols for a recipe library, by the module's toggle style ("single": one
    sound toggle pressed as a whole; "musicAndEffects": music and effects, each pressed on its
    face "snd1_mc" / "snd1_mc1"). Menu: `kitMenuBtn`; toggles: `kitMusicToggle`,
    `kitSoundToggle`; `kitHubBtn` with `hub`; the finished screen: `kitAgainBtn`,
    `kitSaveBtn`, `kitPrintBtn`, `kitSavedTick`."""
    out = {"kitMenuBtn": _one("kit_menu")}
    if toggles == "single":
        out["kitSoundToggle"] = toggle_symbol("sound")
    else:
        out["kitMusicToggle"] = toggle_symbol("music", "snd1_mc")
        out["kitSoundToggle"] = toggle_symbol("sound", "snd1_mc1")
    if hub:
        out["kitHubBtn"] = _one("kit_hub")
    for job in FINISH:
        out[f"kit{job.capitalize()}Btn"] = _one(f"kit_{job}")
    out["kitSavedTick"] = saved_tick_symbol()
    return out


def used_drawings(toggles="musicAndEffects", hub=False):
    """The drawings `symbols` uses, so a library packs no others."""
    names = {"kit_menu", "kit_sound_on", "kit_sound_off", "kit_saved_flash", "kit_saved_badge"}
    names |= {f"kit_{job}" for job in FINISH}
    if toggles != "single":
        names |= {"kit_music_on", "kit_music_off"}
    if hub:
        names.add("kit_hub")
    return names


def write(art_dir, names=None):
    for name, text in drawings().items():
        if names is None or name in names:
            with open(os.path.join(art_dir, name + ".svg"), "w") as fh:
                fh.write(text)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    # Recipes 2 and 3 are written whole by their own generators, which call this module.
    # The shell's library is written by hand; it takes the menu button and the sound toggle.
    write(os.path.join(root, "assets/shell/art"), {"kit_menu", "kit_sound_on", "kit_sound_off"})
    r1 = os.path.join(root, "assets/recipes/recipe1")
    write(os.path.join(r1, "art"), used_drawings())
    with open(os.path.join(r1, "recipe1.controls.json"), "w") as fh:
        json.dump({"symbols": symbols()}, fh, indent=1)
        fh.write("\n")
    print("wrote the kit's controls into assets/shell and assets/recipes/recipe1")


if __name__ == "__main__":
    sys.exit(main())
