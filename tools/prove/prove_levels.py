#!/usr/bin/env python3
"""Runs the game headless once per level and car with the autopilot driving, as many at once as
there are cores, and prints one row a pair and `proved: N of M`. A pair is proved when the level
completed with no crash. Runs draw nothing: nobody looks at them, and drawing would cost far more
than the game itself. Exit status 0 only when every pair is proved.

With --perturb, each pair is started many times from the states a player leaves the car in: put
off its start by up to 0.3 m sideways and 5 degrees, with the autopilot switched on 1 to 60 frames
late, and one start in three taken over from a player driving it (forwards or in reverse, the
wheel turned). One row a level: starts, completed, crashes, give-ups and the starts the player
had lost before handing over (out of bounds already, or a crash that braking at once does not
avoid), which test nothing; then every start that failed, with what it
was, so that `--start L:C:I` runs it again alone."""
import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

RESULT = re.compile(r"autopilot: result completed=(\w+) time=([\d.]+) crashes=(\d+) lives_lost=(\d+) coins=(-?\d+) "
                    r"bays=(\d+) reverse_moves=(\d+)(?: reason=(.*))?")
POSE = re.compile(r"^pose PlayerCar\(Clone\) (\S+) (\S+) (\S+) (\S+) ", re.M)
REFUSED = re.compile(r"error: Level\d+\.json: ")
CAR = "PlayerCar(Clone)"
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


def play(game, content, level, car, seed, actions):
    """Runs the game on `level` with `car` and the script `actions` after the scene has loaded;
    gives its standard output and error."""
    work = tempfile.mkdtemp(prefix="carpark-prove-")
    try:
        script = os.path.join(work, "prove.txt")
        with open(script, "w") as f:
            f.write(f"set-int CurrentLevel {level}\nset-int CurrentPlayer {car}\nload GamePlay\nwait-scene GamePlay 60\n"
                    + "".join(line + "\n" for line in actions) + "quit\n")
        env = dict(os.environ)
        env["SDL_AUDIODRIVER"] = "dummy"
        # Every log line on standard error: the crashes and lives of the run are read from it.
        args = [game, "--no-draw", "--verbose", "--seed", str(seed), "--data-dir", work, "--script", script]
        if content:
            args += ["--content", content]
        done = subprocess.run(args, capture_output=True, text=True, env=env, timeout=600)
        return done
    finally:
        shutil.rmtree(work, ignore_errors=True)


def outcome(done, level, car):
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


def drive(game, content, level, car, game_seconds, before=()):
    actions = list(before) + ["autopilot on", f"autopilot wait {game_seconds}"]
    return outcome(play(game, content, level, car, 1 + level * 5 + car, actions), level, car)


def start_pose(game, content, level, car):
    """Where the level puts the car: x, y, z and yaw in degrees."""
    done = play(game, content, level, car, 1, [f"pose {CAR}"])
    m = POSE.search(done.stdout)
    if not m:
        raise SystemExit(f"prove-levels: level {level} car {car} gave no start pose: {done.stderr.strip()[-400:]}")
    return tuple(float(v) for v in m.groups())


def perturbed(level, car, index, pose):
    """The player's actions before the autopilot takes start `index` of a pair, and what they are."""
    rng = random.Random(f"{level}:{car}:{index}")
    side, turn, delay = rng.uniform(-0.3, 0.3), rng.uniform(-5.0, 5.0), rng.randint(1, 60)
    x, y, z, yaw = pose
    a = math.radians(yaw)
    actions = [f"teleport {CAR} {x + math.cos(a) * side:.3f} {y:.3f} {z - math.sin(a) * side:.3f} {yaw + turn:.2f}",
               f"frames {delay}"]
    what = f"{side:+.2f} m {turn:+.1f} deg {delay} frames"
    if index % 3 == 2:
        # Taken over from a player: the wheel turned, the car moving, the pedal still down.
        # Reversing, less long: the starts back onto the level's edge.
        reverse = rng.random() < 0.4
        wheel, seconds = rng.uniform(-30.0, 30.0), rng.uniform(0.4, 1.0) if reverse else rng.uniform(0.5, 2.0)
        actions += (["click Gear_R"] if reverse else []) + [f"steer {wheel:.0f}", "press Gas", f"wait {seconds:.2f}"]
        what += f", taken over {'reversing' if reverse else 'moving'} after {seconds:.1f} s, wheel {wheel:+.0f}"
        return actions, what, ["release Gas"]
    return actions, what, []


def perturb_run(game, content, level, car, index, pose, game_seconds):
    before, what, after = perturbed(level, car, index, pose)
    actions = before + ["autopilot on"] + after + [f"autopilot wait {game_seconds}"]
    seed = 1 + level * 5 + car + 1000 * index
    done = play(game, content, level, car, seed, actions)
    r = outcome(done, level, car)
    r["index"], r["what"] = index, what
    # A start the player had lost before handing over is no test of the autopilot: out of bounds
    # or crashed already, or so fast at something that braking at once cannot save it.
    lost = lambda text: "pichkiooouuuun" in text or "life minus" in text
    r["lost"] = lost(done.stderr.partition("autopilot: on")[0])
    if r["crashes"] and after and not r["lost"]:
        braking = play(game, content, level, car, seed, before + after + ["hold Brake 4"])
        r["lost"] = lost(braking.stderr)
    return r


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


def prove(a, pairs):
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        rows = list(pool.map(lambda lc: drive(a.game, a.content, lc[0], lc[1], a.game_seconds), pairs))
    print(f"{'level':>5} {'car':>3} {'completed':>9} {'time s':>7} {'crashes':>7} {'lives lost':>10} {'coins':>5} "
          f"{'bays':>4} {'reverse':>7}  reason")
    for r in rows:
        print(f"{r['level']:>5} {r['car']:>3} {'yes' if r['completed'] else 'no':>9} {r['time']:>7.1f} {r['crashes']:>7} "
              f"{r['lives']:>10} {r['coins']:>5} {r['bays']:>4} {r['reverse']:>7}  {r['reason']}")
    proved = [r for r in rows if r["completed"] and r["crashes"] == 0]
    # The curve: par time (median over the cars) and reverse moves a level.
    levels = sorted({r["level"] for r in rows})
    stale, medians = [], {}
    if len(levels) > 1 or a.check_par:
        print("\nlevel  median s  par s  reverse moves (medians over cars)")
        for l in levels:
            done = [r for r in rows if r["level"] == l and r["completed"]]
            if not done:
                continue
            median = statistics.median(r["time"] for r in done)
            par = par_of(a.content, l)
            if par != round(median):
                medians[l] = round(median)
            off = "" if par is None else f"{(par - median) / median:+.0%}"
            print(f"{l:>5} {median:>8.1f} {par if par is not None else '-':>6} {statistics.median(r['reverse'] for r in done):>5.1f}"
                  f"  {off}")
            if par is None or abs(par - median) > PAR_TOLERANCE * median:
                stale.append((l, median, f"par stale: level {l} par {par} s, median {median:.1f} s; set its \"par\" in "
                                         f"tools/levelgen/levels/Level{l:02d}.json to about {round(median)} (--write-par)"))
    print(f"proved: {len(proved)} of {len(rows)}")
    if a.write_par and medians:
        write_pars(medians)
        stale = []
    if a.check_par:
        for _, _, line in stale:
            print(line)
        print(f"pars: {len(levels) - len(stale)} of {len(levels)} within {PAR_TOLERANCE:.0%} of the median")
    return 0 if len(proved) == len(rows) and not (a.check_par and stale) else 1


def prove_perturbed(a, pairs):
    if a.start:
        level, car, index = (int(v) for v in a.start.split(":"))
        pairs, starts = [(level, car)], [(level, car, index)]
    else:
        starts = [(l, c, i) for l, c in pairs for i in range(a.starts)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        poses = dict(zip(pairs, pool.map(lambda lc: start_pose(a.game, a.content, *lc), pairs)))
        rows = list(pool.map(lambda s: perturb_run(a.game, a.content, s[0], s[1], s[2], poses[(s[0], s[1])], a.game_seconds),
                             starts))
    lost = lambda r: r["lost"]
    crashed = lambda r: not lost(r) and r["crashes"] > 0
    gave_up = lambda r: not lost(r) and not r["completed"] and r["crashes"] == 0
    print(f"{'level':>5} {'starts':>6} {'completed':>9} {'crashes':>7} {'give-ups':>8} {'lost by the player first':>24}")
    for l in sorted({r["level"] for r in rows}) + ["all"]:
        mine = [r for r in rows if r["level"] == l or l == "all"]
        print(f"{l:>5} {len(mine):>6} {sum(r['completed'] for r in mine):>9} {sum(map(crashed, mine)):>7} "
              f"{sum(map(gave_up, mine)):>8} {sum(map(lost, mine)):>24}")
    bad = [r for r in rows if crashed(r) or gave_up(r)]
    for r in bad:
        print(f"failed {r['level']}:{r['car']}:{r['index']} ({r['what']}): {'crashed' if crashed(r) else 'gave up'}"
              f"{' ' + r['reason'] if r['reason'] else ''}")
    for r in filter(lost, rows):
        print(f"lost by the player {r['level']}:{r['car']}:{r['index']} ({r['what']})")
    print(f"perturbed: {len(rows) - len(bad)} of {len(rows)}")
    return 0 if not bad else 1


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
                   help="set each level's par in its definition to the median time and write those levels afresh")
    p.add_argument("--perturb", action="store_true", help="start each pair from many states a player leaves")
    p.add_argument("--starts", type=int, default=27, help="with --perturb: starts a pair")
    p.add_argument("--start", default="", help="with --perturb: only the start LEVEL:CAR:INDEX")
    a = p.parse_args()
    pairs = [(l, c) for l in numbers(a.levels, 29) for c in numbers(a.cars, 4)]
    return prove_perturbed(a, pairs) if a.perturb else prove(a, pairs)


if __name__ == "__main__":
    sys.exit(main())
