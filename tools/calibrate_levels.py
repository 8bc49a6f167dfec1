#!/usr/bin/env python3
"""Trims each level's enemy budget towards the difficulty curve, from a simulator sweep.

The wave generator (tools/gen_content.py) builds every level from smooth curves and a random
draw of enemy kinds; the draw makes single levels harder or easier than their neighbours for
reasons no curve shows (which kinds meet which heroes, where a burrower surfaces). This tool
reads what the reference player made of each level in a sweep and nudges that level's trim in
tools/level_trim.csv, a multiplier on its enemy budget, so the wall's hit points left move
towards the aimed curve. Run a sweep, calibrate, regenerate, and sweep again:

    build/release/castle-defence sim --levels 1-150 --seed 1-4 --out /tmp/sweep
    python3 tools/calibrate_levels.py /tmp/sweep      # rewrites tools/level_trim.csv (several folders: all read)
    python3 tools/gen_content.py                      # rewrites the level table

Each pass raises a trim by at most 5 % and lowers it by at most 15 %, so a level the player cleared without a scratch
(where the sweep says nothing of how much room was left) is raised step by step. The first
levels (the tutorial) keep their trim of 1. Standard library only.
"""

import argparse
import csv
import glob
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TRIM_FILE = os.path.join(ROOT, "tools", "level_trim.csv")
LEVEL_COUNT = 150
FIRST_TRIMMED = 11          # levels 1-10 teach the game: their waves stay as the curves make them
BOSS_DIP = 0.1              # a boss level is aimed this much lower than its neighbours
TRIM_MIN, TRIM_MAX = 0.5, 2.5
STEP_MIN, STEP_MAX = 0.85, 1.05
RETRY_STEP = 0.9

HEADER = [
    "# Per-level trims of the enemy budget, written by tools/calibrate_levels.py from simulator sweeps.",
    "# trim multiplies the level's troop budget (bosses are sized by the curves alone); 1 = the curve as is.",
]


def aim(n):
    """Wall hit points left the reference player should end level n with."""
    return 0.97 - 0.3 * ((n - 1) / (LEVEL_COUNT - 1)) ** 1.2


def read_trims(path=TRIM_FILE):
    trims = {}
    if not os.path.exists(path):
        return trims
    with open(path, newline="") as f:
        rows = [line for line in f if line.strip() and not line.startswith("#")]
    for row in csv.DictReader(rows):
        try:
            level, trim = int(row["level"]), float(row["trim"])
        except (TypeError, ValueError):
            raise ValueError("%s: the row %s is not a level and a trim" % (path, dict(row)))
        if not 1 <= level <= LEVEL_COUNT or not TRIM_MIN <= trim <= TRIM_MAX:
            raise ValueError("%s: level %s trim %s is out of range" % (path, row["level"], row["trim"]))
        trims[level] = trim
    return trims


def write_trims(trims, path=TRIM_FILE):
    with open(path, "w", newline="") as f:
        f.write("\n".join(HEADER) + "\n")
        f.write("level,trim\n")
        for n in range(1, LEVEL_COUNT + 1):
            t = trims.get(n, 1.0)
            if abs(t - 1.0) > 1e-9:
                f.write("%d,%.3f\n" % (n, t))


def sweep_means(sweep_dirs):
    """Mean wall left and boss flag per level over every run of one or more sweeps."""
    walls, boss, retried = {}, {}, set()
    files = []
    for sweep_dir in sweep_dirs:
        found = sorted(glob.glob(os.path.join(sweep_dir, "*", "levels.csv")))
        if not found:
            raise FileNotFoundError("no */levels.csv under %s" % sweep_dir)
        files += found
    for path in files:
        with open(path, newline="") as f:
            for row in csv.DictReader(f):
                n = int(row["level"])
                # Every lost attempt counts as an empty wall; a level lost for good is all losses.
                won = row["wins"] == "1"
                wall = float(row["wallLeft"]) / max(1, int(row["attempts"])) if won else 0.0
                walls.setdefault(n, []).append(wall)
                boss[n] = row["boss"] == "1"
                if int(row["attempts"]) > 1 or not won:
                    retried.add(n)
    return {n: sum(v) / len(v) for n, v in walls.items()}, boss, retried, len(files)


def calibrate(trims, means, boss, retried, gain):
    changed = {}
    for n, wall in means.items():
        if n < FIRST_TRIMMED:
            continue
        target = aim(n) - (BOSS_DIP if boss.get(n) else 0.0)
        step = min(STEP_MAX, max(STEP_MIN, math.exp(gain * (wall - target))))
        if n in retried:
            # A loss anywhere means the level sits at its edge for some battles: never raise it.
            step = min(step, RETRY_STEP)
        old = trims.get(n, 1.0)
        new = min(TRIM_MAX, max(TRIM_MIN, old * step))
        if abs(new - old) > 0.005:
            changed[n] = (old, new, wall, target)
            trims[n] = round(new, 3)
    return changed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sweep", nargs="+", help="the --out folder of a sim sweep (one sub-folder per run); "
                        "several sweeps (other seeds) are read together")
    parser.add_argument("--gain", type=float, default=1.0, help="how hard a pass pulls (default 1)")
    parser.add_argument("--dry-run", action="store_true", help="print the changes, write nothing")
    args = parser.parse_args()
    try:
        trims = read_trims()
        means, boss, retried, runs = sweep_means(args.sweep)
    except (OSError, ValueError, KeyError) as e:
        print("calibrate_levels: %s" % e, file=sys.stderr)
        return 1
    changed = calibrate(trims, means, boss, retried, args.gain)
    for n, (old, new, wall, target) in sorted(changed.items()):
        print("level %3d%s wall %.2f aim %.2f  trim %.3f -> %.3f" % (
            n, " boss" if boss.get(n) else "     ", wall, target, old, new))
    print("%d runs, %d levels read, %d trims changed" % (runs, len(means), len(changed)))
    if not args.dry_run:
        write_trims(trims)
    return 0


if __name__ == "__main__":
    sys.exit(main())
