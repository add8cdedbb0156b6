#!/usr/bin/env python3
"""Runs the game headless once per level and car with the autopilot driving, as many at once as
there are cores, and prints one row a pair and `proved: N of M`. A pair is proved when the level
completed with no crash. Runs draw nothing: nobody looks at them, and drawing would cost far more
than the game itself. Exit status 0 only when every pair is proved."""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

RESULT = re.compile(r"autopilot: result completed=(\w+) time=([\d.]+) crashes=(\d+) lives_lost=(\d+) coins=(-?\d+) "
                    r"bays=(\d+) reverse_moves=(\d+)(?: reason=(.*))?")
REFUSED = re.compile(r"error: Level\d+\.json: ")
PAR_TOLERANCE = 0.15  # a par further than this from the median time is stale
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SOURCE_CONTENT = os.path.join(TOOLS, "..", "content")
DEFINITIONS = os.path.join(TOOLS, "levelgen", "levels")


def par_of(content, level):
    """The par seconds on the level's root (its LevelPar), or None."""
    path = os.path.join(content or SOURCE_CONTENT, "templates", "levels", f"Level{level:02d}.json")
    with open(path) as f:
        root = json.load(f)["objects"][0]
    return next((c["seconds"] for c in root.get("components", []) if c.get("type") == "LevelPar"), None)


def numbers(text, top):
    """'0-29', '3,10,22' or '4' as a sorted list within 0..top."""
    out = set()
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out.update(range(int(lo), int(hi or lo) + 1))
    bad = [n for n in out if n < 0 or n > top]
    if bad:
        raise SystemExit(f"prove-levels: {bad} outside 0 to {top}")
    return sorted(out)


def run(game, content, level, car, game_seconds):
    work = tempfile.mkdtemp(prefix="carpark-prove-")
    try:
        script = os.path.join(work, "prove.txt")
        with open(script, "w") as f:
            f.write(f"set-int CurrentLevel {level}\nset-int CurrentPlayer {car}\nload GamePlay\nwait-scene GamePlay 20\n"
                    f"autopilot on\nautopilot wait {game_seconds}\nquit\n")
        env = dict(os.environ)
        env["SDL_AUDIODRIVER"] = "dummy"
        args = [game, "--no-draw", "--seed", str(1 + level * 5 + car), "--data-dir", work, "--script", script]
        if content:
            args += ["--content", content]
        done = subprocess.run(args, capture_output=True, text=True, env=env, timeout=600)
        m = RESULT.search(done.stdout)
        if not m:
            errors = [l for l in done.stderr.splitlines() if l.startswith("error: ")]
            # A level the game refused says why in its own lines, before the script finds no car.
            refused = [l for l in errors if REFUSED.match(l)]
            reason = refused[0] if refused else errors[-1] if errors else f"no result (exit {done.returncode})"
            return {"level": level, "car": car, "completed": False, "time": 0.0, "crashes": 0, "lives": 0, "coins": 0,
                    "bays": 0, "reverse": 0, "reason": reason}
        return {"level": level, "car": car, "completed": m.group(1) == "yes", "time": float(m.group(2)),
                "crashes": int(m.group(3)), "lives": int(m.group(4)), "coins": int(m.group(5)), "bays": int(m.group(6)),
                "reverse": int(m.group(7)), "reason": m.group(8) or ""}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def write_pars(pars):
    """New pars into the definitions (kept in their own layout), then the levels written afresh."""
    for level, par in pars.items():
        path = os.path.join(DEFINITIONS, f"Level{level:02d}.json")
        with open(path) as f:
            definition = json.load(f)
        definition["par"] = par
        with open(path, "w") as f:
            f.write(json.dumps(definition, indent=1) + "\n")
        print(f"par written: level {level} {par} s")
    subprocess.run([sys.executable, os.path.join(TOOLS, "levelgen", "levelgen.py")] + [str(l) for l in pars], check=True)


def main():
    p = argparse.ArgumentParser(description="Drives every level with every car by autopilot and tabulates the outcome.")
    p.add_argument("--game", required=True)
    p.add_argument("--content", default="", help="the content folder (default: the game's own)")
    p.add_argument("--levels", default="0-29")
    p.add_argument("--cars", default="0-4")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    p.add_argument("--game-seconds", type=int, default=400, help="the longest a run may take, in game time")
    p.add_argument("--check-par", action="store_true",
                   help=f"also fail when a level's par is more than {PAR_TOLERANCE:.0%} from its median time")
    p.add_argument("--write-par", action="store_true",
                   help="set each stale par in the level definitions to the median time and regenerate those levels")
    a = p.parse_args()
    pairs = [(l, c) for l in numbers(a.levels, 29) for c in numbers(a.cars, 4)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        rows = list(pool.map(lambda lc: run(a.game, a.content, lc[0], lc[1], a.game_seconds), pairs))
    print(f"{'level':>5} {'car':>3} {'completed':>9} {'time s':>7} {'crashes':>7} {'lives lost':>10} {'coins':>5} "
          f"{'bays':>4} {'reverse':>7}  reason")
    for r in rows:
        print(f"{r['level']:>5} {r['car']:>3} {'yes' if r['completed'] else 'no':>9} {r['time']:>7.1f} {r['crashes']:>7} "
              f"{r['lives']:>10} {r['coins']:>5} {r['bays']:>4} {r['reverse']:>7}  {r['reason']}")
    proved = [r for r in rows if r["completed"] and r["crashes"] == 0]
    # The curve: par time (median over the cars) and reverse moves a level.
    levels = sorted({r["level"] for r in rows})
    stale = []
    if len(levels) > 1 or a.check_par:
        print("\nlevel  median s  par s  reverse moves (medians over cars)")
        for l in levels:
            done = [r for r in rows if r["level"] == l and r["completed"]]
            if not done:
                continue
            median = statistics.median(r["time"] for r in done)
            par = par_of(a.content, l)
            off = "" if par is None else f"{(par - median) / median:+.0%}"
            print(f"{l:>5} {median:>8.1f} {par if par is not None else '-':>6} {statistics.median(r['reverse'] for r in done):>5.1f}"
                  f"  {off}")
            if par is None or abs(par - median) > PAR_TOLERANCE * median:
                stale.append((l, median, f"par stale: level {l} par {par} s, median {median:.1f} s; set its \"par\" in "
                                         f"tools/levelgen/levels/Level{l:02d}.json to about {round(median)} (--write-par)"))
    print(f"proved: {len(proved)} of {len(rows)}")
    if a.write_par and stale:
        write_pars({l: round(median) for l, median, _ in stale})
        stale = []
    if a.check_par:
        for _, _, line in stale:
            print(line)
        print(f"pars: {len(levels) - len(stale)} of {len(levels)} within {PAR_TOLERANCE:.0%} of the median")
    return 0 if len(proved) == len(rows) and not (a.check_par and stale) else 1


if __name__ == "__main__":
    sys.exit(main())
