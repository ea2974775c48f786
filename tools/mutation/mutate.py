#!/usr/bin/env python3
"""Mutation pass over the recipes: applies each mutant of a list, builds the recipe's test
programs, runs its tests, and puts the source back. A mutant the tests still pass is a
survivor: a fault a child could meet that no test would notice.

    tools/mutation/mutate.py recipe2              # every mutant of recipe2.json
    tools/mutation/mutate.py recipe2 --only 3 7   # some of them, by number (from 1)
    tools/mutation/mutate.py all --build build-mut

A list is JSON: [{"file": ..., "find": ..., "replace": ..., "what": ...}, ...]; `find` must
stand exactly once in its file. The build folder is configured on first use (Debug, no
sanitizers: the pass builds and runs the tests once per mutant). The source is restored
after each mutant, also when the pass is interrupted.
"""
import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
HERE = Path(__file__).resolve().parent

# What each list builds and runs; every recipe's trace and its screens' shared controls live in
# game_tests.
PLANS = {
    "recipe1": (["game_tests", "recipe1_tests"], [["game_tests", "--gtest_filter=Recipe1*:Recipes/Corners.*/recipe1"], ["recipe1_tests"]]),
    "recipe2": (["game_tests", "recipe2_tests"], [["game_tests", "--gtest_filter=Recipe2*:Recipes/Corners.*/recipe2"], ["recipe2_tests"]]),
    "recipe3": (["game_tests", "recipe3_tests"], [["game_tests", "--gtest_filter=Recipe3*:Recipes/Corners.*/recipe3"], ["recipe3_tests"]]),
}


def configure(build):
    if (build / "CMakeCache.txt").exists():
        return
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                    "-DDULCORA_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)


def build_and_test(build, targets, runs, timeout):
    b = subprocess.run(["cmake", "--build", str(build), "--target", *targets], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True)
    if b.returncode != 0:
        return "build", b.stdout[-2000:]
    for run in runs:
        try:
            r = subprocess.run([str(build / "bin" / run[0]), *run[1:], "--gtest_brief=1"], cwd=ROOT,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return "killed", f"{run[0]} timed out"
        if r.returncode != 0:
            failed = [l for l in r.stdout.splitlines() if l.startswith("[  FAILED  ]")]
            return "killed", "; ".join(failed[:3]) or r.stdout[-300:]
    return "survived", ""


def run_list(name, build, only, timeout):
    mutants = json.loads((HERE / f"{name}.json").read_text())
    targets, runs = PLANS[name]
    results = []
    for i, m in enumerate(mutants, 1):
        if only and i not in only:
            continue
        path = ROOT / m["file"]
        text = path.read_text()
        if text.count(m["find"]) != 1:
            print(f"{name} #{i}: 'find' stands {text.count(m['find'])} times in {m['file']}", flush=True)
            results.append((i, "stale", m["what"]))
            continue
        t0 = time.time()
        try:
            path.write_text(text.replace(m["find"], m["replace"]))
            outcome, detail = build_and_test(build, targets, runs, timeout)
        finally:
            path.write_text(text)
        print(f"{name} #{i} {outcome:8} {time.time() - t0:5.0f}s  {m['what']}" + (f"  [{detail}]" if detail and outcome != 'killed' else ""), flush=True)
        results.append((i, outcome, m["what"]))
    # The source is back: the last build must match it again.
    subprocess.run(["cmake", "--build", str(build), "--target", *targets], stdout=subprocess.DEVNULL)
    counted = [r for r in results if r[1] in ("killed", "survived")]
    killed = sum(1 for r in counted if r[1] == "killed")
    score = 100.0 * killed / len(counted) if counted else 0.0
    print(f"{name}: {killed} of {len(counted)} mutants killed ({score:.0f} %)" +
          "".join(f"\n  survivor #{r[0]}: {r[2]}" for r in counted if r[1] == "survived"), flush=True)
    return killed, len(counted)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("list", choices=[*PLANS, "all"])
    ap.add_argument("--build", default=str(ROOT / "build-mut"))
    ap.add_argument("--only", type=int, nargs="*")
    ap.add_argument("--timeout", type=int, default=300)
    a = ap.parse_args()
    build = Path(a.build)
    configure(build)
    names = list(PLANS) if a.list == "all" else [a.list]
    summary = [(n, *run_list(n, build, a.only, a.timeout)) for n in names]
    for n, k, c in summary:
        print(f"{n}: {k}/{c}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
