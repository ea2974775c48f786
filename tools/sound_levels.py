#!/usr/bin/env python3
"""Prints how loud every sound of the game is at the volume it is played, with sox.

    tools/sound_levels.py [--synth build/bin/synth] [--check]

Each sound recipe (assets/**/sounds/*.json) is rendered with the game's own synthesiser and
measured with `sox ... stats`:
  - a music loop by its RMS over the whole loop (its steady level);
  - an effect by its RMS over its loudest 100 ms, which is what the ear catches of a short
    sound over a steady one;
both shifted by the volume its player uses (the module's kit table; the shell plays at 1).

An effect must sit at least 8 dB above every music that can play under it (the module's own
tunes and the shell's scene tune that comes back inside it after the background); the menu
tune within 4 dB of the recipes' music; each scene tune within 2 dB of its recipe's loudest
music; every peak at or under -0.3 dBFS. --check exits 1 when any of these fails.
"""
import argparse
import array
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EFFECT_MARGIN_DB = 8.0
MENU_SPREAD_DB = 4.0
SCENE_SPREAD_DB = 2.0
PEAK_LIMIT_DBFS = -0.3
RECIPES = ("recipe1", "recipe2", "recipe3")


def sox_stats(wav):
    out = subprocess.run(["sox", wav, "-n", "stats"], capture_output=True, text=True, check=True).stderr
    stats = {}
    for line in out.splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2:
            try:
                stats[parts[0].strip()] = float(parts[1])
            except ValueError:
                pass
    return stats


def loudest_window_db(wav, seconds=0.1, hop=0.01):
    raw = subprocess.run(["sox", wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    samples = array.array("f")
    samples.frombytes(raw)
    rate = 44100
    n = min(len(samples), int(seconds * rate))
    power = [0.0]
    for v in samples:
        power.append(power[-1] + v * v)
    best = 0.0
    step = max(1, int(hop * rate))
    for start in range(0, len(samples) - n + 1, step):
        best = max(best, power[start + n] - power[start])
    return 10 * math.log10(max(best / n, 1e-12))


def render(synth, recipe, out_dir):
    wav = os.path.join(out_dir, os.path.basename(os.path.dirname(os.path.dirname(recipe))) + "_" +
                       os.path.splitext(os.path.basename(recipe))[0] + ".wav")
    subprocess.run([synth, recipe, wav], check=True, capture_output=True)
    return wav


def measure(synth, sounds_dir, asset, volume, is_music, tmp):
    wav = render(synth, os.path.join(sounds_dir, asset + ".json"), tmp)
    whole = sox_stats(wav)
    level = whole["RMS lev dB"] if is_music else loudest_window_db(wav)
    gain_db = 20 * math.log10(volume)
    return {"asset": asset, "music": is_music, "volume": volume, "level": level + gain_db,
            "peak": whole["Pk lev dB"], "length": whole["Length s"]}


def module_rows(synth, recipe, tmp):
    kit = json.load(open(os.path.join(ROOT, "assets/recipes", recipe, recipe + ".kit.json")))["sound"]
    sounds_dir = os.path.join(ROOT, "assets/recipes", recipe, "sounds")
    music = [measure(synth, sounds_dir, m["asset"], m.get("volume", 1.0), True, tmp) for m in kit["music"]]
    back = kit.get("musicBack")
    if back:
        for tune in back["tunes"]:
            if not any(m["asset"] == tune["asset"] and abs(m["volume"] - back["volume"]) < 1e-9 for m in music):
                music.append(measure(synth, sounds_dir, tune["asset"], back["volume"], True, tmp))
    seen = set()
    effects = []
    for e in kit["effects"]:
        if e["asset"] not in seen:
            seen.add(e["asset"])
            effects.append(measure(synth, sounds_dir, e["asset"], e.get("volume", 1.0), False, tmp))
    return music, effects


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--synth", default=os.path.join(ROOT, "build/bin/synth"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if not os.access(args.synth, os.X_OK):
        sys.exit(f"sound_levels: no synth at {args.synth} (build it: ninja -C build synth)")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        shell_dir = os.path.join(ROOT, "assets/shell/sounds")
        # The shell plays its sounds at full volume.
        menu = measure(synth=args.synth, sounds_dir=shell_dir, asset="snd_home", volume=1.0, is_music=True, tmp=tmp)
        shell_fx = [measure(args.synth, shell_dir, "s_bounce", 1.0, False, tmp)]
        scene = {r: measure(args.synth, shell_dir, "snd_" + r, 1.0, True, tmp) for r in RECIPES}
        modules = {r: module_rows(args.synth, r, tmp) for r in RECIPES}

        def row(module, s, note):
            kind = "music" if s["music"] else "effect"
            print(f"{module:8} {s['asset']:12} {kind:6} {s['volume']:5.2f} {s['level']:7.1f} {s['peak']:7.2f} "
                  f"{s['length']:6.2f}  {note}")
            if s["peak"] > PEAK_LIMIT_DBFS:
                failures.append(f"{module} {s['asset']}: peak {s['peak']:.2f} dBFS above {PEAK_LIMIT_DBFS}")

        print(f"{'module':8} {'sound':12} {'kind':6} {'vol':>5} {'level':>7} {'peak':>7} {'len s':>6}  margin")
        recipe_music = [m["level"] for r in RECIPES for m in modules[r][0]]
        lo, hi = min(recipe_music), max(recipe_music)
        spread = max(abs(menu["level"] - lo), abs(menu["level"] - hi))
        row("shell", menu, f"recipes' music {lo:.1f} to {hi:.1f} dB: menu up to {spread:.1f} dB away")
        if spread > MENU_SPREAD_DB:
            failures.append(f"shell snd_home: {spread:.1f} dB from the recipes' music (at most {MENU_SPREAD_DB})")
        for s in shell_fx:
            margin = s["level"] - menu["level"]
            row("shell", s, f"{margin:+.1f} dB over snd_home")
            if margin < EFFECT_MARGIN_DB:
                failures.append(f"shell {s['asset']}: {margin:.1f} dB over snd_home")
        for r in RECIPES:
            music, effects = modules[r]
            loudest = max(m["level"] for m in music)
            tune = scene[r]
            for m in music:
                row(r, m, "")
            off = tune["level"] - loudest
            row(r, tune, f"scene tune {off:+.1f} dB from the module's loudest music")
            if abs(off) > SCENE_SPREAD_DB:
                failures.append(f"shell snd_{r}: {off:+.1f} dB from {r}'s music (at most {SCENE_SPREAD_DB})")
            under = max(loudest, tune["level"])
            for e in effects:
                margin = e["level"] - under
                row(r, e, f"{margin:+.1f} dB over the loudest music")
                if margin < EFFECT_MARGIN_DB:
                    failures.append(f"{r} {e['asset']}: only {margin:.1f} dB over its music")
    for f in failures:
        print("FAIL " + f)
    if args.check and failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
