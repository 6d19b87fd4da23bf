#!/usr/bin/env python3
"""Fails when two levels drive the same course.

Each level's route becomes a line on the ground, resampled every 2 m:
  - career and checkpoint routes are compared where they lie, on their map (a city street is
    the same street in both modes): two routes are one when nearly all of either lies within a
    lane's width of the other, whichever way it is driven;
  - lap, ramp and parking routes are compared by shape: the two lines are laid over each other
    as well as they go (turned, and for a circuit started anywhere along it, either way round),
    and are one course when they stay within a few metres of each other all along; two routes
    that never turn are one straight whatever their lengths. Ramp courses that meet their
    kickers, bridges and banked turns in another order count as other courses.
Parking courses must also start differently: no two may open with the same first stretch.
Run from the repository root: python3 tools/check_courses.py [MODE...]  (prints each near-copy
found; the modes default to all: city (career and checkpoint together), lap, ramp, parking).
"""
import json
import math
import os
import sys

LEVELS = os.path.join("resources", "levels")
MAPS = os.path.join("resources", "maps")
STEP = 2.0
CITY_NEAR = 4.0    # m: a lane's width
CITY_SHARE = 0.8   # of either route lying on the other
SHAPE_NEAR = 5.0   # m, root mean square after laying over
OPENING = 20.0     # m of a parking route that is its opening


def load(mode, n):
    with open(os.path.join(LEVELS, mode, "%02d.json" % n), encoding="utf-8") as f:
        return json.load(f)


def resample(points, step=STEP, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    out = [pts[0]]
    left = step
    for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
        seg = math.hypot(x1 - x0, z1 - z0)
        at = 0.0
        while seg - at >= left:
            at += left
            t = at / seg
            out.append((x0 + (x1 - x0) * t, z0 + (z1 - z0) * t))
            left = step
        left -= seg - at
    return out


def length(points):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:]))


def city_line(level, plans):
    plan = plans[level["map"]]
    nodes = [(plan["avenues"][a]["at"], plan["streets"][s]["at"]) for a, s in level["route"]]
    return resample(nodes)


def share_near(a, b, near):
    hits = sum(1 for p in a if min((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 for q in b) <= near * near)
    return hits / len(a)


def same_streets(a, b):
    return share_near(a, b, CITY_NEAR) >= CITY_SHARE and share_near(b, a, CITY_NEAR) >= CITY_SHARE


def laid_over(a, b):
    """Root mean square distance of equally long point lists after the best turn and shift."""
    ca = (sum(p[0] for p in a) / len(a), sum(p[1] for p in a) / len(a))
    cb = (sum(p[0] for p in b) / len(b), sum(p[1] for p in b) / len(b))
    sxx = sxy = 0.0
    for (ax, az), (bx, bz) in zip(a, b):
        ax, az, bx, bz = ax - ca[0], az - ca[1], bx - cb[0], bz - cb[1]
        sxx += ax * bx + az * bz
        sxy += ax * bz - az * bx
    turn = math.atan2(sxy, sxx)
    c, s = math.cos(turn), math.sin(turn)
    total = 0.0
    for (ax, az), (bx, bz) in zip(a, b):
        ax, az = ax - ca[0], az - ca[1]
        rx, rz = ax * c - az * s, ax * s + az * c
        total += (rx - (bx - cb[0])) ** 2 + (rz - (bz - cb[1])) ** 2
    return math.sqrt(total / len(a))


def by_count(points, n):
    """n points evenly along the line."""
    return resample(points, length(points) / (n - 1) * 0.9999)[:n] if len(points) > 1 else points * n


def shape_distance(a, b, closed):
    if abs(length(a) - length(b)) > 0.15 * max(length(a), length(b)):
        return float("inf")
    n = 60
    pa, pb = by_count(a + ([a[0]] if closed else []), n), by_count(b + ([b[0]] if closed else []), n)
    if len(pa) < n or len(pb) < n:
        return float("inf")
    best = float("inf")
    for candidate in (pb, pb[::-1]):
        shifts = range(0, n, 2) if closed else [0]
        for k in shifts:
            best = min(best, laid_over(pa, candidate[k:] + candidate[:k]))
    return best


def route_points(level):
    return [(p["x"], p["z"]) for p in level["route"]]


def turning(points):
    """Degrees the route turns in all, either way."""
    total = 0.0
    for a, b, c in zip(points, points[1:], points[2:]):
        h1 = math.atan2(b[0] - a[0], b[1] - a[1])
        h2 = math.atan2(c[0] - b[0], c[1] - b[1])
        total += abs(math.degrees(math.remainder(h2 - h1, 2 * math.pi)))
    return total


def features(level):
    """A ramp course's pieces in order (kicker, bridge, banked turn), each run of one kind once."""
    kinds = []
    for s in level.get("surfaces", []):
        k = s["type"]
        if k in ("ramp", "bridge", "bank") and (not kinds or kinds[-1] != k):
            kinds.append(k)
    return tuple(kinds)


def one_course(a, b, closed):
    """Two routes are one course when they lie over each other, or when neither turns at all:
    one straight is another, whatever its length."""
    if not closed and turning(a) < 20 and turning(b) < 20:
        return 0.0
    return shape_distance(a, b, closed)


def opening(points):
    """A parking route's first stretch, where it lies on the lot."""
    return resample(points)[: int(OPENING / STEP)]


def open_alike(a, b):
    k = min(len(a), len(b))
    return max(math.dist(p, q) for p, q in zip(a[:k], b[:k])) < 1.0


def main():
    modes = sys.argv[1:] or ["city", "lap", "ramp", "parking"]
    plans = {}
    for name in ("Free_0", "Free_1"):
        with open(os.path.join(MAPS, name + ".json"), encoding="utf-8") as f:
            plans[name] = json.load(f)
    faults = []
    city = [(m, n, city_line(load(m, n), plans), load(m, n)["map"]) for m in ("career", "checkpoint") for n in range(1, 41)
            if "city" in modes]
    for i, (m1, n1, l1, map1) in enumerate(city):
        for m2, n2, l2, map2 in city[i + 1:]:
            if map1 == map2 and same_streets(l1, l2):
                faults.append("%s %02d and %s %02d drive the same streets" % (m1, n1, m2, n2))
    for mode, closed in (("lap", True), ("ramp", False), ("parking", False)):
        if mode not in modes:
            continue
        levels = [load(mode, n) for n in range(1, 41)]
        lines = [route_points(level) for level in levels]
        for i in range(40):
            for j in range(i + 1, 40):
                # Ramp courses that lie alike but meet their kickers, bridges and turns in
                # another order are other courses.
                if mode == "ramp" and features(levels[i]) != features(levels[j]):
                    continue
                d = one_course(lines[i], lines[j], closed)
                if d < SHAPE_NEAR:
                    faults.append("%s %02d and %02d are one course (%.1f m apart laid over)" % (mode, i + 1, j + 1, d))
    openings = [opening(route_points(load("parking", n))) for n in range(1, 41)] if "parking" in modes else []
    for i in range(len(openings)):
        for j in range(i + 1, len(openings)):
            if open_alike(openings[i], openings[j]):
                faults.append("parking %02d and %02d open the same way" % (i + 1, j + 1))
    for f in faults:
        print(f)
    print("%d near-copies" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
