#!/usr/bin/env python3
"""Writes the 40 career and 40 checkpoint levels to resources/levels/{career,checkpoint}/NN.json.

Both modes play on the two city maps: odd level numbers on "Free_1", even ones on "Free_0" (the
level buttons choose the map by the parity of the index). A route is a walk through the street
grid of the map's plan (resources/maps/<map>.json), from a start part-way along its first
stretch to an end part-way along its last. The levels climb: from one straight stretch through
a single junction, to long routes with many turns; traffic thickens; checkpoint clocks tighten
from a relaxed pace to a brisk one. Every level is proven by the level check (build/tools/
level-check career|checkpoint), so a change here is checked by running it.

A checkpoint clock comes from the measured drives of the level check's drivers (the person model
the levels are made for: quarter-second reactions, keys, 85 % of the autopilot's pace; the slow
one at 70 %; the autopilot), kept per route in tools/city_drive_times.json: the person model keeps
a share of the clock that shrinks with the level number, the slow one little or none, and the
autopilot still wins. The same drives put each map's routes in order, so the levels take longer
as they go (a plain run orders them; --tune keeps each route at its number and sets only the
clocks). On every third level a time pickup halfway along gives back a fifth of the clock, and
that clock is tighter by as much: the pickup is the reward for keeping to the route, not a spare
tank. Re-measure, and repeat until the clocks stay put, with
    build/tools/level-check --people career > /tmp/career.txt
    build/tools/level-check --people checkpoint > /tmp/cp.txt
    python3 tools/make_city_levels.py --tune /tmp/career.txt /tmp/cp.txt
Run from the repository root: python3 tools/make_city_levels.py
"""
import json
import math
import os
import random
import re
import sys

MAPS = os.path.join("resources", "maps")
OUT = os.path.join("resources", "levels")
TIMES = os.path.join("tools", "city_drive_times.json")
DIRS = [(0, 1), (1, 0), (0, -1), (-1, 0)]  # north, east, south, west in (avenue, street) steps


def load_plan(name):
    with open(os.path.join(MAPS, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def map_of(number):
    return "Free_0" if (number - 1) % 2 else "Free_1"


def node_pos(plan, n):
    return plan["avenues"][n[0]]["at"], plan["streets"][n[1]]["at"]


def step(a, b):
    return a + (b > a) - (b < a)


def route_length(plan, route, start_at, end_at):
    """Metres along the route, less what lies before the start in the first block and after the
    end in the last."""
    total = 0.0
    for k in range(len(route) - 1):
        (x0, z0), (x1, z1) = node_pos(plan, route[k]), node_pos(plan, route[k + 1])
        total += math.hypot(x1 - x0, z1 - z0)
    a, b = route[0], route[1]
    first = node_pos(plan, (step(a[0], b[0]), step(a[1], b[1])))
    total -= start_at * math.dist(node_pos(plan, a), first)
    a, b = route[-1], route[-2]
    last = node_pos(plan, (step(a[0], b[0]), step(a[1], b[1])))
    total -= (1 - end_at) * math.dist(node_pos(plan, a), last)
    return total


def junctions_crossed(route):
    """Junctions driven through: every node between the first and the last, and those passed on the way."""
    count = 0
    for k in range(len(route) - 1):
        a, b = route[k], route[k + 1]
        count += max(abs(a[0] - b[0]), abs(a[1] - b[1]))
    return count - 1


class Used:
    """The streets of the routes made so far, on each map: a new route may share a few blocks
    with one of them, never most of its way (either way round, in either mode)."""

    def __init__(self):
        self.routes = {}

    @staticmethod
    def blocks(route):
        out = set()
        for a, b in zip(route, route[1:]):
            node = tuple(a)
            while node != tuple(b):
                nxt = (step(node[0], b[0]), step(node[1], b[1]))
                out.add(frozenset((node, nxt)))
                node = nxt
        return out

    def copies(self, route, map_name=None):
        mine = self.blocks(route)
        for other in self.routes.get(map_name or self.map, []):
            shared = len(mine & other)
            if shared >= 2 and shared * 5 >= 3 * min(len(mine), len(other)):
                return True
        return False

    def add(self, route):
        self.routes.setdefault(self.map, []).append(self.blocks(route))


# Checkpoint routes the level check found to be a lottery: stop-and-go queues on them decide the
# drive by luck, so a slow driver may finish long before the player the levels are made for, or
# the autopilot long after. A fair clock cannot be set on them.
LOTTERIES = {
    "3,2 3,4 2,4 2,3 1,3 1,4",
    "0,0 1,0 1,2 2,2 2,3 0,3",
    "2,0 3,0 3,3 4,3 4,2 5,2",
    "4,0 1,0 1,2 2,2 2,3",
    "2,0 1,0 1,2 2,2 2,1 3,1",
    "1,1 2,1 2,2",
}


def walk(plan, rng, turns, max_run, avoid, min_run=1, shunned=()):
    """A route with `turns` turns, no junction visited twice, sharing most of its way with none
    of the routes in `avoid`."""
    na, ns = len(plan["avenues"]), len(plan["streets"])
    for _ in range(2000):
        node = (rng.randrange(na), rng.randrange(ns))
        d = rng.randrange(4)
        route = [node]
        seen = {node}
        ok = True
        for t in range(turns + 1):
            run = rng.randint(min_run, max(min_run, max_run))
            for _ in range(run):
                nxt = (node[0] + DIRS[d][0], node[1] + DIRS[d][1])
                if not (0 <= nxt[0] < na and 0 <= nxt[1] < ns) or nxt in seen:
                    break
                node = nxt
                seen.add(node)
            if node == route[-1]:
                ok = False
                break
            route.append(node)
            if t < turns:
                # Right turns outnumber left ones: those wait for the oncoming traffic.
                d = (d + (1 if rng.random() < 0.6 else 3)) % 4
        if ok and len(route) == turns + 2 and not avoid.copies(route) and " ".join("%d,%d" % n for n in route) not in shunned:
            return [list(n) for n in route]
    raise SystemExit("no route found")


def career(number, plan, rng, used):
    k = number  # 1..40
    turns = 0 if k <= 4 else 1 if k <= 12 else 2 if k <= 22 else 3 if k <= 32 else 4
    max_run = 2 if k <= 16 else 3
    # The first levels go straight through a junction or two; turns come after.
    route = walk(plan, rng, turns, max_run, used, min_run=2 if k <= 4 else 1)
    used.add(route)
    return {
        "kind": "career",
        "map": map_of(number),
        "reward": 150 + 25 * (number - 1),
        "traffic": min(6 + number, 40),
        "route": route,
        "startAt": 0.3,
        "endAt": 0.65,
    }


def has_pickup(number):
    return number % 3 == 0


def route_key(mode, route):
    return mode + " " + " ".join("%d,%d" % tuple(n) for n in route)


# The share of the clock the player the levels are made for has left at the finish: a fair
# cushion on the first level, little on the last.
FIRST_SHARE, LAST_SHARE = 0.18, 0.04
# The most a slow player (70 % pace) may keep: it should be close to running out, or run out.
SLOW_SHARE = 0.12
SPARE = 2.0  # s any driver that must win keeps at the least
PICKUP_SHARE = 0.2  # of the clock that the pickup gives back


def clock(number, estimate, measured):
    """Seconds on a checkpoint level's clock from the drives the level check measured: the
    person model's drive leaves it its share, the slow one no more than its share, and the
    autopilot (caught in traffic now and then) still wins. A pickup gives back part of the
    clock, so where one was taken the clock is set tighter by what it gave."""
    def need(who):
        d = measured.get(who)
        # What a pickup gave where the route was last driven counts only where this level has one.
        # It is taken once at the most: a drive that found more was measured with other places.
        gain = min(measured.get(who + " pickups", 0.0), PICKUP_SHARE) if has_pickup(number) else 0.0
        return (d, gain) if d else (None, 0.0)

    human, gain = need("human")
    if human is None:
        return int(math.ceil(estimate))
    share = FIRST_SHARE + (LAST_SHARE - FIRST_SHARE) * (number - 1) / 39
    seconds = round(human / (1 + gain - share))
    slow, slow_gain = need("slow")
    if slow:
        seconds = min(seconds, int(slow / (1 + slow_gain - SLOW_SHARE)))
    for who in ("human", "autopilot"):
        d, g = need(who)
        if d:
            seconds = max(seconds, int(math.ceil((d + SPARE) / (1 + g))))
    return seconds


def checkpoint(number, plan, rng, used):
    k = number
    turns = 1 if k <= 6 else 2 if k <= 16 else 3 if k <= 28 else 4
    max_run = 2 if k <= 20 else 3
    route = walk(plan, rng, turns, max_run, used, shunned=LOTTERIES)
    used.add(route)
    return {
        "kind": "checkpoint",
        "map": map_of(number),
        "reward": 150 + 25 * (number - 1),
        "traffic": min(4 + number, 36),
        "time": 0,
        "route": route,
        "startAt": 0.3,
        "endAt": 0.6,
        "checkpoints": [],
        "pickups": [],
    }


def finish_checkpoint(level, plan, times):
    """The checkpoints, clock and pickup of a checkpoint level once its route is settled."""
    k = int(level["reward"] - 150) // 25 + 1
    route = level["route"]
    stretches = len(route) - 1
    # A checkpoint halfway along each stretch but the first, and one at the end.
    points = [s + 0.5 for s in range(1, stretches)] + [float(stretches)]
    if k > 10:
        points = [0.75] + points
    length = route_length(plan, route, level["startAt"], level["endAt"])
    crossed = junctions_crossed(route)
    # Until the person model has driven it: a relaxed pace of 6.5 m/s with a long wait at every
    # junction at first, a brisk 8 m/s with a short one by the last level.
    pace = 6.5 + 1.5 * (k - 1) / 39
    wait = 28.0 - 13.0 * (k - 1) / 39
    measured = times.get(route_key("checkpoint", route), {})
    level["time"] = clock(k, length / pace + crossed * wait + 30, measured)
    level["checkpoints"] = points
    # The pickup stands halfway along the route, all four of its places there: by then the bar
    # has run down far enough for it to give back its whole share, once. Places further on
    # would let it jump ahead of the car and be taken again, a refill rather than a reward.
    level["pickups"] = [round(stretches * 0.5, 2)] * 4 if has_pickup(k) else []


def load_times():
    if os.path.exists(TIMES):
        with open(TIMES, encoding="utf-8") as f:
            return json.load(f)
    return {}


def tune(paths):
    """Keeps each route's drive time of the drivers from level check lines of the levels as they
    are now (a driver that did not finish keeps its earlier time), and on a checkpoint level the
    share of the clock its pickups gave back."""
    times = load_times()
    pattern = re.compile(r"(career|checkpoint) (\d+)( human| 70 %| autopilot)?: won, (?:.*? in ([0-9.]+) s,|.*?, ([0-9.]+) s driven)")
    left = re.compile(r".*?: won, ([0-9.]+) s left \((\d+) s on the clock, ([0-9.]+) s driven")
    lost = re.compile(r"checkpoint (\d+)( human| 70 %| autopilot)?: lost, time ran out .*? after ([0-9.]+) s, .*?, ([0-9.]+) of ([0-9.]+) m")
    names = {" human": "human", " 70 %": "slow"}  # the autopilot's lines name it, or no one

    def route_of(mode, n):
        with open(os.path.join(OUT, mode, "%02d.json" % n), encoding="utf-8") as lf:
            return json.load(lf)["route"]

    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = pattern.match(line)
                if m:
                    mode, n = m.group(1), int(m.group(2))
                    who = names.get(m.group(3), "autopilot")
                    kept = times.setdefault(route_key(mode, route_of(mode, n)), {})
                    kept[who] = float(m.group(4) or m.group(5))
                    clocked = left.match(line)
                    if clocked:
                        margin, on_clock, driven = (float(clocked.group(k)) for k in (1, 2, 3))
                        kept[who + " pickups"] = round(max(0.0, margin + driven - on_clock) / on_clock, 3)
                ran_out = lost.match(line)
                if ran_out:
                    # Out of time part-way: the whole drive at the pace it had, to clock it anew.
                    n, who = int(ran_out.group(1)), names.get(ran_out.group(2), "autopilot")
                    seconds, along, total = (float(ran_out.group(k)) for k in (3, 4, 5))
                    # What its pickups gave stays as last measured.
                    times.setdefault(route_key("checkpoint", route_of("checkpoint", n)), {})[who] = seconds * total / max(along, 1.0)
    with open(TIMES, "w", encoding="utf-8") as f:
        json.dump(dict(sorted(times.items())), f, indent=1)
        f.write("\n")
    return times


def effort(plan, route):
    """Roughly the seconds a route takes: its length at a town pace, and a wait and a slowing
    for every junction and turn."""
    start_at, end_at = 0.3, 0.6
    return route_length(plan, route, start_at, end_at) / 8.0 + junctions_crossed(route) * 6 + (len(route) - 2) * 4


def in_order(mode, levels, plans, times):
    """The routes of each map's levels shuffled so that they take longer as the number rises (by
    the drivers' drives where they have driven them); everything else a level carries stays
    with its number."""
    def seconds(route, plan):
        # Every driver's drive counts: a level that holds the autopilot up in traffic is harder
        # for a person too, even where the person model happened to slip through.
        kept = times.get(route_key(mode, route), {})
        drives = [kept[who] for who in ("human", "slow", "autopilot") if who in kept]
        return sum(drives) / len(drives) if drives else effort(plan, route)

    for parity in (0, 1):
        numbers = [n for n in range(1, 41) if n % 2 == parity]
        plan = plans[map_of(numbers[0])]
        routes = sorted((levels[n]["route"] for n in numbers), key=lambda r: seconds(r, plan))
        for n, r in zip(numbers, routes):
            levels[n]["route"] = r


def main():
    tuning = len(sys.argv) > 2 and sys.argv[1] == "--tune"
    times = tune(sys.argv[2:]) if tuning else load_times()
    plans = {name: load_plan(name) for name in ("Free_0", "Free_1")}
    used = Used()  # career and checkpoint share the maps: no route may be another's
    for mode, make in (("career", career), ("checkpoint", checkpoint)):
        out = os.path.join(OUT, mode)
        os.makedirs(out, exist_ok=True)
        levels = {}
        for n in range(1, 41):
            rng = random.Random(f"{mode}-{n}")
            used.map = map_of(n)
            levels[n] = make(n, plans[map_of(n)], rng, used)
        if tuning:
            # Re-measured where they stand: the routes keep their numbers, only the clocks move.
            for n in range(1, 41):
                with open(os.path.join(out, f"{n:02d}.json"), encoding="utf-8") as f:
                    levels[n]["route"] = json.load(f)["route"]
        else:
            in_order(mode, levels, plans, times)
        for n in range(1, 41):
            if mode == "checkpoint":
                finish_checkpoint(levels[n], plans[map_of(n)], times)
            with open(os.path.join(out, f"{n:02d}.json"), "w", encoding="utf-8") as f:
                json.dump(levels[n], f, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
