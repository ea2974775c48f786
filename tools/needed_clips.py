#!/usr/bin/env python3
"""Drafts the needClips lines of src/recipes/<id>/NeededClips.cpp.

    tools/needed_clips.py recipe3

For each instance name or dotted path the module's screens find with mc("..."), prints the
labels of the main-clip frames on which the shipped art places it (after every included
file's "extend"), one needClips line per label; "" means one placement over every frame.
The kit's own clips (sound toggles, newmenu, dragMc) are registered by the kit and left out.
Paste the lines into NeededClips.cpp and read the diff: a name the screens no longer use
goes, and one built in code (mc("itemMc" + n)) is not seen here.
"""
import collections
import glob
import json
import os
import re
import sys

os.chdir(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
r=sys.argv[1]
d=f'assets/recipes/{r}/'
main=json.load(open(d+f'{r}.json'))
syms=dict(main['symbols']); layers=list(main['symbols']['main']['layers'])
for inc in main.get('include',[]):
    j=json.load(open(d+inc))
    syms.update(j.get('symbols',{}))
    for s,e in j.get('extend',{}).items():
        if s=='main': layers+=e.get('layers',[])
m=main['symbols']['main']
F=m['frames']
labels={v:k for k,v in m['labels'].items()}
main_places = [p for l in layers for p in l["placements"]]


def has_path(path, frame):
    """Whether `path` resolves on `frame` of the main clip as the game finds it: the
    bottom-most placement of each name, then any frame of the child symbols."""
    segs = path.split(".")
    found = [p for p in main_places if p.get("name") == segs[0]
             and p.get("frames", [1, F])[0] <= frame <= p.get("frames", [1, F])[1]]
    if not found:
        return False
    sym = found[0].get("symbol")
    for seg in segs[1:]:
        body = syms.get(sym)
        if not body:
            return False
        kids = [p for l in body.get("layers", []) for p in l["placements"] if p.get("name") == seg]
        if not kids:
            return False
        sym = kids[0].get("symbol")
    return True


used = set()
for f in glob.glob(f"src/recipes/{r}/*.cpp"):
    for x in re.findall(r'mc\("([^"]*)"\)', open(f).read()):
        used.add(x)
skip = {"snd_mc", "snd_mc1", "newmenu", "dragMc", "dragMc.hitMc"}
per = collections.defaultdict(list)
for n in sorted(used - skip):
    frames = [f for f in range(1, F + 1) if has_path(n, f)]
    if not frames:
        print("// not in the art:", n)
    elif len(frames) == F and any(p.get("name") == n.split(".")[0] and p.get("frames", [1, F]) == [1, F]
                                  for p in main_places):
        per[0].append(n)
    else:
        for f in frames:
            per[f].append(n)
for f in sorted(per):
    lab = "" if f == 0 else labels.get(f, "?%d" % f)
    print(f'    needClips("{lab}", {{' + ", ".join(f'"{n}"' for n in per[f]) + "});")
