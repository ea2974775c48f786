"""Synthesis recipes of the rainbow cake's sounds (rendered by tools/synth at build time)."""

I = {
    "bell": {"wave": "sine", "attack": 0.003, "decay": 0.5, "sustain": 0.0, "release": 0.4, "gain": 0.5},
    "pluck": {"wave": "triangle", "attack": 0.004, "decay": 0.16, "sustain": 0.0, "release": 0.12, "gain": 0.5},
    "soft": {"wave": "triangle", "attack": 0.02, "decay": 0.1, "sustain": 0.6, "release": 0.12, "gain": 0.5, "lowpass": 1400},
    "noise": {"wave": "noise", "attack": 0.01, "decay": 0.1, "sustain": 0.3, "release": 0.08, "gain": 0.4},
    "hiss": {"wave": "noise", "attack": 0.05, "decay": 0.2, "sustain": 0.5, "release": 0.2, "gain": 0.25},
    "buzz": {"wave": "saw", "attack": 0.05, "decay": 0.1, "sustain": 0.8, "release": 0.1, "gain": 0.18, "lowpass": 900,
             "vibrato": [11, 0.02]},
    "tick": {"wave": "square", "attack": 0.002, "decay": 0.03, "sustain": 0.0, "release": 0.02, "gain": 0.2, "lowpass": 3000},
    "bubble": {"wave": "sine", "attack": 0.005, "decay": 0.06, "sustain": 0.2, "release": 0.05, "gain": 0.45},
    # the wrong-choice boop: a pure tone, so it never buzzes
    "boop": {"wave": "sine", "attack": 0.02, "decay": 0.2, "sustain": 0.4, "release": 0.15, "gain": 0.5},
    "clap": {"wave": "noise", "attack": 0.002, "decay": 0.05, "sustain": 0.0, "release": 0.03, "gain": 0.5},
}


def fx(length, gain, insts, notes):
    return {"length": length, "gain": gain, "instruments": {k: I[k] for k in insts}, "notes": notes}


def n(i, t, d, f=None, note=None, to=None):
    x = {"i": i, "t": round(t, 3), "d": round(d, 3)}
    if note:
        x["n"] = note
    else:
        x["f"] = f
    if to:
        x["to"] = to
    return x


def effects():
    s = {}
    s["timerSud"] = fx(0.5, 2.3395, ["tick"], [n("tick", 0, 0.04, 2200), n("tick", 0.25, 0.04, 1600)])
    s["introsud"] = fx(1.1, 0.7, ["bell", "pluck"], [n("bell", 0.0, 0.12, note="C5"), n("bell", 0.12, 0.12, note="E5"),
                                                     n("bell", 0.24, 0.12, note="G5"), n("bell", 0.36, 0.4, note="C6"),
                                                     n("pluck", 0.36, 0.3, note="E6")])
    s["bell"] = fx(1.4, 0.7, ["bell"], [n("bell", 0, 0.3, note="A5"), n("bell", 0.02, 0.3, note="E6")])
    s["egg"] = fx(0.35, 0.8, ["clap", "bubble"], [n("clap", 0, 0.03, 3000), n("clap", 0.05, 0.02, 2000), n("bubble", 0.12, 0.1, 300, to=180)])
    s["teapour"] = fx(1.6, 0.7131, ["hiss", "bubble"], [n("hiss", 0, 1.4, 1800)] + [n("bubble", 0.2 + k * 0.17, 0.05, 500 + (k % 3) * 120, to=700) for k in range(8)])
    s["points1"] = fx(0.7, 0.7, ["bell"], [n("bell", 0, 0.1, note="E6"), n("bell", 0.1, 0.3, note="B6")])
    s["effect2"] = fx(0.9, 0.55, ["bell"], [n("bell", k * 0.06, 0.1, f=1200 + k * 180) for k in range(9)])
    s["screensud"] = fx(0.6, 1.6447, ["hiss"], [n("hiss", 0, 0.45, 600, to=2400)])
    s["door"] = fx(0.5, 0.7, ["soft", "clap"], [n("soft", 0, 0.25, 220, to=180), n("clap", 0.3, 0.03, 900)])
    s["wrong"] = fx(0.55, 0.75, ["boop"], [n("boop", 0, 0.14, 330, to=300), n("boop", 0.18, 0.2, 262, to=220)])
    s["mix"] = fx(0.8, 0.6655, ["bubble", "hiss"], [n("hiss", 0, 0.6, 900)] + [n("bubble", 0.05 + k * 0.1, 0.05, 350 + (k * 70) % 300, to=500) for k in range(7)])
    s["mixer"] = fx(1.5, 1.2, ["buzz"], [n("buzz", 0, 1.4, 140, to=150), n("buzz", 0, 1.4, 283)])
    s["gift"] = fx(1.0, 0.55, ["bell"], [n("bell", k * 0.08, 0.12, note=x) for k, x in enumerate(["C6", "E6", "G6", "C7", "G6", "C7"])])
    s["clap1"] = fx(1.2, 1.2, ["clap"], [n("clap", t, 0.03, 1500 + (k % 4) * 400) for k, t in enumerate([0, 0.09, 0.2, 0.27, 0.38, 0.47, 0.58, 0.64, 0.75, 0.84, 0.95])])
    s["spray"] = fx(0.5, 1.6074, ["hiss"], [n("hiss", 0, 0.35, 4000)])
    s["dreeupsud1"] = fx(0.9, 0.6, ["pluck", "bell"], [n("pluck", 0, 0.1, note="G5"), n("pluck", 0.08, 0.1, note="B5"),
                                                       n("pluck", 0.16, 0.1, note="D6"), n("bell", 0.26, 0.4, note="G6")])
    s["appear1"] = fx(0.7, 0.55, ["bell"], [n("bell", 0, 0.35, 1400, to=2800), n("bell", 0.1, 0.3, 2100)])
    s["btns"] = fx(0.15, 0.7, ["tick", "bubble"], [n("tick", 0, 0.02, 2500), n("bubble", 0.01, 0.05, 900, to=1300)])
    s["btn"] = fx(0.2, 0.7415, ["bubble"], [n("bubble", 0, 0.08, 660, to=880)])
    return s


MUSIC_INST = {
    "lead": {"wave": "triangle", "attack": 0.01, "decay": 0.15, "sustain": 0.4, "release": 0.2, "gain": 0.3},
    "bell": {"wave": "sine", "attack": 0.004, "decay": 0.3, "sustain": 0.1, "release": 0.3, "gain": 0.22},
    "bass": {"wave": "triangle", "attack": 0.005, "decay": 0.15, "sustain": 0.5, "release": 0.12, "gain": 0.4, "lowpass": 800},
    "pad": {"wave": "sine", "attack": 0.3, "decay": 0.4, "sustain": 0.6, "release": 0.6, "gain": 0.1},
}


def music():
    out = {}
    # music 1, title and hub: calm in C
    out["bg"] = {"loop": True, "gain": 0.5664, "tempo": 96, "instruments": MUSIC_INST, "tracks": [
        {"i": "lead", "pattern": "E5:1 G5:1 C6:2 B5:1 A5:1 G5:2 F5:1 A5:1 G5:1 E5:1 D5:4 E5:1 G5:1 C6:2 D6:1 C6:1 A5:2 G5:1 E5:1 D5:1 F5:1 C5:4"},
        {"i": "pad", "pattern": "C4:4 F4:4 F4:4 G4:4 C4:4 F4:4 G4:4 C4:4"},
        {"i": "bass", "pattern": "C3:2 G2:2 F2:2 C3:2 F2:2 A2:2 G2:2 B2:2 C3:2 G2:2 F2:2 A2:2 G2:2 B2:2 C3:2 G2:2"}]}
    # music 2, the cooking: a little livelier in F
    out["bg1"] = {"loop": True, "gain": 0.3493, "tempo": 116, "instruments": MUSIC_INST, "tracks": [
        {"i": "lead", "pattern": "F5:0.5 A5:0.5 C6:1 A5:1 G5:0.5 F5:0.5 G5:2 A5:0.5 Bb5:0.5 C6:1 A5:1 F5:1 G5:3 -:1 F5:0.5 A5:0.5 C6:1 D6:1 C6:0.5 A5:0.5 G5:2 E5:1 G5:1 F5:3 -:1"},
        {"i": "bell", "pattern": "-:1 C6:1 -:1 C6:1 -:1 D6:1 -:1 C6:1 -:1 C6:1 -:1 A5:1 -:1 Bb5:1 -:1 C6:1 -:1 C6:1 -:1 D6:1 -:1 Bb5:1 -:1 A5:1 -:4"},
        {"i": "bass", "pattern": "F2:1 C3:1 F2:1 C3:1 C3:1 G2:1 C3:1 G2:1 F2:1 C3:1 F2:1 A2:1 C3:1 G2:1 C3:1 E3:1 Bb2:1 F3:1 Bb2:1 F3:1 C3:1 G2:1 C3:1 G2:1 F2:1 C3:1 F2:1 A2:1 F2:2 C3:2"}]}
    # music 3, shopping and decorating: gently bouncy in G, six phrases of eight beats; the
    # last phrase ends on the dominant, which leads back into the first
    chords = ["G", "C", "G", "D", "C", "G", "D", "D", "G", "C", "C", "D"]
    root = {"G": ("G2", "D3", "G4", "D6"), "C": ("C3", "G2", "E4", "E6"), "D": ("D3", "A2", "F#4", "F#6")}
    out["bg2"] = {"loop": True, "gain": 0.3413, "tempo": 108, "instruments": MUSIC_INST, "tracks": [
        {"i": "lead", "pattern": " ".join([
            "G5:1 B5:1 D6:1 B5:1 C6:1 A5:1 B5:2",
            "G5:1 B5:1 D6:1 E6:1 D6:1 B5:1 A5:2",
            "C6:1 E6:1 D6:1 B5:1 A5:1 C6:1 B5:2",
            "A5:1 F#5:1 G5:1 A5:1 B5:1 A5:1 G5:1 F#5:1",
            "G5:1 B5:1 D6:1 B5:1 C6:1 A5:1 B5:2",
            "E5:1 G5:1 C6:1 B5:1 A5:1 F#5:1 D5:2"])},
        {"i": "bell", "pattern": " ".join("-:2 %s:2" % root[c][3] for c in chords)},
        {"i": "pad", "pattern": " ".join("%s:4" % root[c][2] for c in chords)},
        {"i": "bass", "pattern": " ".join("%s:2 %s:2" % root[c][:2] for c in chords)}]}
    return out
