"""Recipe 2's sounds as synthesis recipes: short soft effects and two music loops."""
import json
import os


def inst(wave, a=0.005, d=0.1, s=0.0, r=0.1, g=0.5, **kw):
    i = {"wave": wave, "attack": a, "decay": d, "sustain": s, "release": r, "gain": g}
    i.update(kw)
    return i


def n(i, t, d, f=None, note=None, to=None):
    x = {"i": i, "t": t, "d": d}
    if note:
        x["n"] = note
    else:
        x["f"] = f
    if to:
        x["to"] = to
    return x


EFFECTS = {
    # butter melting in the warm pan: a soft sizzle
    "melt": {"length": 1.5, "gain": 1.4254, "instruments": {"fizz": inst("noise", 0.2, 0.3, 0.5, 0.5, 0.25, lowpass=2500),
                                                          "low": inst("sine", 0.1, 0.4, 0.3, 0.4, 0.12)},
             "notes": [n("fizz", 0, 1.0, 6000), n("low", 0, 1.0, 180, to=150)]},
    "egg1": {"gain": 0.8, "instruments": {"crack": inst("noise", 0.002, 0.05, 0, 0.04, 0.5), "plop": inst("sine", 0.004, 0.12, 0, 0.1, 0.5)},
             "notes": [n("crack", 0, 0.04, 4000), n("crack", 0.06, 0.03, 3000), n("plop", 0.16, 0.12, 420, to=180)]},
    "sauce2": {"gain": 0.7, "instruments": {"glug": inst("sine", 0.01, 0.15, 0.2, 0.1, 0.45), "wash": inst("noise", 0.05, 0.2, 0.3, 0.2, 0.12, lowpass=900)},
               "notes": [n("wash", 0, 0.7, 900), n("glug", 0.05, 0.12, 300, to=200), n("glug", 0.25, 0.12, 340, to=220), n("glug", 0.45, 0.14, 280, to=180)]},
    "dooropen": {"gain": 1.2, "instruments": {"creak": inst("saw", 0.05, 0.2, 0.4, 0.15, 0.18, lowpass=1400, vibrato=[18, 0.03]), "clunk": inst("triangle", 0.002, 0.1, 0, 0.1, 0.4)},
                 "notes": [n("creak", 0, 0.45, 260, to=420), n("clunk", 0.48, 0.08, 130)]},
    "mixer": {"length": 1.5, "gain": 1.5528, "instruments": {"whirr": inst("saw", 0.08, 0.2, 0.7, 0.25, 0.16, lowpass=900, vibrato=[22, 0.02]),
                                                          "air": inst("noise", 0.1, 0.2, 0.5, 0.25, 0.1, lowpass=1800)},
              "notes": [n("whirr", 0, 1.3, 140, to=170), n("air", 0, 1.3, 2000)]},
    "waveopen": {"gain": 1.1, "instruments": {"swoosh": inst("noise", 0.08, 0.2, 0.3, 0.2, 0.3, lowpass=2500), "hum": inst("sine", 0.05, 0.2, 0.3, 0.2, 0.2)},
                 "notes": [n("swoosh", 0, 0.4, 1800), n("hum", 0, 0.4, 300, to=520)]},
    "sauce": {"gain": 1.1518, "instruments": {"pour": inst("noise", 0.06, 0.2, 0.5, 0.3, 0.2, lowpass=1300), "bub": inst("sine", 0.004, 0.06, 0, 0.05, 0.3)},
              "notes": [n("pour", 0, 0.9, 1100)] + [n("bub", 0.1 + 0.13 * k, 0.05, 500 + 60 * (k % 3), to=700) for k in range(6)]},
    "finalsnd": {"gain": 0.75, "instruments": {"bell": inst("triangle", 0.005, 0.3, 0.3, 0.4, 0.45, vibrato=[5, 0.004]), "sparkle": inst("sine", 0.002, 0.15, 0, 0.2, 0.2)},
                 "notes": [n("bell", 0, 0.16, note="C5"), n("bell", 0.16, 0.16, note="E5"), n("bell", 0.32, 0.16, note="G5"), n("bell", 0.48, 0.6, note="C6"),
                           n("sparkle", 0.5, 0.1, note="E7"), n("sparkle", 0.62, 0.1, note="G7"), n("sparkle", 0.74, 0.1, note="C8")]},
    "wrong": {"gain": 0.7, "instruments": {"boop": inst("sine", 0.02, 0.2, 0.4, 0.15, 0.5)},
              "notes": [n("boop", 0, 0.16, 330, to=300), n("boop", 0.2, 0.24, 262, to=220)]},
    "drop": {"gain": 0.8, "instruments": {"plop": inst("sine", 0.003, 0.12, 0, 0.08, 0.6)}, "notes": [n("plop", 0, 0.12, 700, to=260)]},
    "mix": {"gain": 1.4262, "instruments": {"swish": inst("noise", 0.04, 0.15, 0.2, 0.12, 0.22, lowpass=1600), "bub": inst("sine", 0.003, 0.05, 0, 0.05, 0.25)},
            "notes": [n("swish", 0.0, 0.2, 1500), n("swish", 0.28, 0.2, 1700), n("swish", 0.56, 0.2, 1500)] + [n("bub", 0.1 + 0.17 * k, 0.04, 600 + 90 * (k % 2), to=900) for k in range(5)]},
    "point": {"gain": 0.7, "instruments": {"ding": inst("triangle", 0.002, 0.25, 0.1, 0.3, 0.5)}, "notes": [n("ding", 0, 0.1, note="E6"), n("ding", 0.08, 0.2, note="B6")]},
    "appear": {"gain": 0.7, "instruments": {"tw": inst("sine", 0.002, 0.12, 0, 0.15, 0.3)},
               "notes": [n("tw", 0.06 * k, 0.08, note=nm) for k, nm in enumerate(["C6", "E6", "G6", "C7", "E7"])]},
    "appear1": {"gain": 1.3, "instruments": {"swoosh": inst("noise", 0.1, 0.15, 0.3, 0.2, 0.22, lowpass=2200), "sweep": inst("sine", 0.05, 0.2, 0.3, 0.15, 0.15)},
                "notes": [n("swoosh", 0, 0.35, 1500), n("sweep", 0, 0.35, 400, to=900)]},
    "toy3": {"gain": 0.75, "instruments": {"swoosh": inst("noise", 0.05, 0.12, 0.2, 0.1, 0.18, lowpass=3500), "rise": inst("sine", 0.01, 0.1, 0.5, 0.1, 0.35),
                                           "pop": inst("triangle", 0.002, 0.08, 0, 0.1, 0.4)},
             "notes": [n("swoosh", 0, 0.2, 1000), n("rise", 0, 0.2, 392, to=1046), n("pop", 0.22, 0.06, note="G6")]},
    "gift": {"gain": 0.8224, "instruments": {"tw": inst("triangle", 0.002, 0.1, 0, 0.12, 0.3)},
             "notes": [n("tw", 0.05 * k, 0.06, note=nm) for k, nm in enumerate(["G6", "B6", "D7", "G7"])]},
    "btns": {"gain": 0.8, "instruments": {"tick": inst("square", 0.002, 0.03, 0, 0.03, 0.2, lowpass=3000), "pop": inst("sine", 0.002, 0.06, 0, 0.05, 0.45)},
             "notes": [n("tick", 0, 0.02, 1800), n("pop", 0.02, 0.06, 900, to=500)]},
    "btn": {"gain": 0.7675, "instruments": {"blip": inst("sine", 0.003, 0.06, 0, 0.05, 0.5)}, "notes": [n("blip", 0, 0.07, 880, to=1320)]},
}


def music():
    bg1 = {"loop": True, "gain": 0.2571, "tempo": 92,
           "instruments": {"harp": inst("triangle", 0.005, 0.35, 0.2, 0.4, 0.42, vibrato=[5, 0.003], lowpass=3600),
                           "pad": inst("sine", 0.5, 0.5, 0.7, 0.8, 0.11), "bass": inst("sine", 0.01, 0.25, 0.6, 0.3, 0.36)},
           "tracks": [
               {"i": "harp", "pattern": "A4:1 C5:1 E5:1 A5:1 G5:1.5 E5:0.5 C5:2 D5:1 F5:1 A5:1 F5:1 E5:2 C5:2 "
                                        "A4:1 C5:1 E5:1 G5:1 F5:1.5 E5:0.5 D5:2 B4:1 D5:1 E5:1 G#4:1 A4:3 -:1"},
               {"i": "pad", "pattern": "A3:4 F3:4 D4:4 C4:4 A3:4 F3:4 E3:4 A3:4"},
               {"i": "pad", "pattern": "E4:4 C4:4 F4:4 E4:4 E4:4 A3:4 B3:4 C4:4"},
               {"i": "bass", "pattern": "A2:2 E2:2 F2:2 C3:2 D2:2 A2:2 C3:2 G2:2 A2:2 E2:2 F2:2 C3:2 E2:2 B2:2 A2:4"},
           ]}
    bg = {"loop": True, "gain": 0.3509, "tempo": 120,
          "instruments": {"pluck": inst("square", 0.003, 0.12, 0.1, 0.12, 0.22, lowpass=2600),
                          "bell": inst("sine", 0.002, 0.3, 0, 0.3, 0.2),
                          "bass": inst("triangle", 0.005, 0.15, 0.5, 0.1, 0.4)},
          "tracks": [
              {"i": "pluck", "pattern": "C5:0.5 E5:0.5 G5:0.5 E5:0.5 A5:1 G5:1 F5:0.5 A5:0.5 C6:0.5 A5:0.5 G5:2 "
                                        "E5:0.5 G5:0.5 C6:0.5 G5:0.5 F5:1 E5:1 D5:0.5 F5:0.5 E5:0.5 D5:0.5 C5:2 "
                                        "C5:0.5 E5:0.5 G5:0.5 E5:0.5 A5:1 G5:1 F5:0.5 A5:0.5 C6:0.5 A5:0.5 G5:2 "
                                        "A5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:1 G5:1 E5:1 D5:1 C5:2"},
              {"i": "bell", "pattern": "-:3.5 C7:0.5 -:3.5 G6:0.5 -:3.5 E7:0.5 -:3.5 C7:0.5 -:3.5 C7:0.5 -:3.5 G6:0.5 -:3.5 A6:0.5 -:3.5 C7:0.5"},
              {"i": "bass", "pattern": "C3:1 G2:1 C3:1 G2:1 F2:1 C3:1 G2:1 B2:1 C3:1 G2:1 A2:1 E2:1 F2:1 G2:1 C3:2 "
                                       "C3:1 G2:1 C3:1 G2:1 F2:1 C3:1 G2:1 B2:1 F2:1 A2:1 G2:1 B2:1 G2:1 G2:1 C3:2"},
          ]}
    return {"bg1": bg1, "bg": bg}


def write(root):
    d = os.path.join(root, "sounds")
    os.makedirs(d, exist_ok=True)
    allsounds = dict(EFFECTS)
    allsounds.update(music())
    for name, recipe in allsounds.items():
        with open(os.path.join(d, name + ".json"), "w") as fh:
            json.dump(recipe, fh, indent=1)
            fh.write("\n")
    return {name: {"file": f"sounds/{name}.wav"} for name in allsounds}
