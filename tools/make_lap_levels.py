#!/usr/bin/env python3
"""Writes the 40 lap circuits to resources/levels/lap/NN.json.

Each circuit is a closed, star-shaped loop (its radius a sum of a few waves round a centre, so
it never crosses itself), scaled until its tightest bend and its closest approach to itself
leave room for the track, the run-off and the gravel. The levels climb: longer loops with more
and sharper bends, a narrower track, and less time over the planned lap. The file carries the
planned racing speed at each point of the centre line (the level check drives it); the time is
that plan's lap time with a margin that shrinks level by level.
Run from the repository root: python3 tools/make_lap_levels.py
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_courses  # noqa: E402  the same test of two courses being one

OUT = os.path.join("resources", "levels", "lap")
STEP = 3.0          # metres between centre-line points
LATERAL = 4.2       # m/s^2 the plan corners at
BRAKING = 4.5       # m/s^2 the plan brakes at
ACCEL = 2.2         # m/s^2 the plan accelerates at (a road car's, in the middle gears)
FAIL_WIDTH = 7.0    # gravel and grass beyond the run-off


def r2(v):
    return round(v, 2)


def loop_points(rng, waves, base, length_goal):
    """A closed loop of points STEP apart: r(a) = base * (1 + sum amp * cos(k a + phase))."""
    def radius(a):
        return base * (1 + sum(amp * math.cos(k * a + ph) for k, amp, ph in waves))

    dense = []
    for i in range(4000):
        a = 2 * math.pi * i / 4000
        r = radius(a)
        dense.append((r * math.cos(a), r * math.sin(a)))
    # Resample by arc length.
    pts = [dense[0]]
    acc = 0.0
    for i in range(1, len(dense) + 1):
        p, q = dense[i - 1], dense[i % len(dense)]
        d = math.dist(p, q)
        acc += d
        while acc >= STEP:
            t = 1 - (acc - STEP) / d
            pts.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
            acc -= STEP
    if math.dist(pts[-1], pts[0]) < STEP * 0.5:
        pts.pop()
    return pts


def curvature(pts, i):
    n = len(pts)
    a, b, c = pts[(i - 2) % n], pts[i], pts[(i + 2) % n]
    ab, bc, ca = math.dist(a, b), math.dist(b, c), math.dist(c, a)
    cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    if ab * bc * ca < 1e-9:
        return 0.0
    return 2 * cross / (ab * bc * ca)  # signed: positive turning left


def seg_dist(p, a, b):
    ax, az = b[0] - a[0], b[1] - a[1]
    l2 = ax * ax + az * az
    t = 0 if l2 < 1e-12 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * az) / l2))
    return math.dist(p, (a[0] + ax * t, a[1] + az * t))


class Grid:
    """Distance from a point to the centre line, with the segments bucketed."""
    def __init__(self, pts):
        self.pts = pts
        self.cell = 20.0
        self.buckets = {}
        n = len(pts)
        for i in range(n):
            a, b = pts[i], pts[(i + 1) % n]
            for p in (a, b):
                key = (int(math.floor(p[0] / self.cell)), int(math.floor(p[1] / self.cell)))
                self.buckets.setdefault(key, set()).add(i)

    def dist(self, p, reach=60.0):
        n = len(self.pts)
        best = 1e9
        cx, cz = int(math.floor(p[0] / self.cell)), int(math.floor(p[1] / self.cell))
        k = int(reach / self.cell) + 1
        for dx in range(-k, k + 1):
            for dz in range(-k, k + 1):
                for i in self.buckets.get((cx + dx, cz + dz), ()):
                    best = min(best, seg_dist(p, self.pts[i], self.pts[(i + 1) % n]))
        return best


def self_clearance(pts, skip):
    """The closest two points of the loop come, ignoring neighbours within `skip` points."""
    n = len(pts)
    best = 1e9
    for i in range(0, n, 2):
        for j in range(i + skip, i + n - skip + 1, 2):
            best = min(best, math.dist(pts[i], pts[j % n]))
    return best


def speed_plan(pts, vmax):
    n = len(pts)
    v = [min(vmax, math.sqrt(LATERAL / max(abs(curvature(pts, i)), 1e-4))) for i in range(n)]
    for _ in range(2):  # round the loop twice so the wrap-around settles
        for i in range(n - 1, -1, -1):
            nxt = v[(i + 1) % n]
            v[i] = min(v[i], math.sqrt(nxt * nxt + 2 * BRAKING * STEP))
        for i in range(n):
            prev = v[i - 1]
            v[i] = min(v[i], math.sqrt(prev * prev + 2 * ACCEL * STEP))
    return v


def standing_lap_time(v):
    """The plan's time from a standing start to the line again."""
    t, cur = 0.0, 0.0
    for target in v[2:] + v[:2]:
        nxt = min(target, math.sqrt(cur * cur + 2 * ACCEL * STEP))
        t += STEP / max((cur + nxt) * 0.5, 0.5)
        cur = nxt
    return t


def box(kind, x, z, heading, sx, sz, y=0.0, sy=1.0):
    return {"type": kind, "x": r2(x), "y": r2(y), "z": r2(z), "heading": r2(heading), "sx": r2(sx), "sy": r2(sy),
            "sz": r2(sz)}


def level(n, attempt=0):
    rng = random.Random(1000 + n + 7919 * attempt)
    t = (n - 1) / 39.0
    width = r2(12.0 - 3.5 * t)
    runoff = r2(4.0 - 1.5 * t)
    waves = []
    count = 1 + int(t * 3.5)
    for w in range(count):
        k = rng.choice([2, 3, 3, 4, 5]) if w else rng.choice([2, 3])
        amp = (0.10 + 0.22 * t) * rng.uniform(0.6, 1.0) / (1 + 0.3 * w)
        waves.append((k, amp, rng.uniform(0, 2 * math.pi)))
    length_goal = 420 + 900 * t
    min_radius = 22 - 8 * t
    clear = width + 2 * runoff + 2 * FAIL_WIDTH + 4
    base = length_goal / (2 * math.pi)
    for _ in range(200):
        pts = loop_points(rng, waves, base, length_goal)
        rmin = min(1 / max(abs(curvature(pts, i)), 1e-6) for i in range(len(pts)))
        ok = rmin >= min_radius and self_clearance(pts, int(3 * clear / STEP)) >= clear
        if ok and len(pts) * STEP >= length_goal * 0.9:
            break
        if not ok and len(pts) * STEP > length_goal * 1.3:
            # Too wavy for its length: calm the waves rather than grow the loop.
            waves = [(k, amp * 0.9, ph) for k, amp, ph in waves]
            base = length_goal / (2 * math.pi)
        else:
            base *= 1.04
    n_pts = len(pts)

    # Start the lap in the middle of the straightest stretch.
    window = 12
    straight = [sum(abs(curvature(pts, (i + j) % n_pts)) for j in range(-window, window + 1)) for i in range(n_pts)]
    first = min(range(n_pts), key=lambda i: straight[i])
    pts = pts[first:] + pts[:first]

    vmax = 18 + 8 * t
    v = speed_plan(pts, vmax)
    slack = 1.55 - 0.35 * t
    time = math.ceil(standing_lap_time(v) * slack)

    def heading_at(i):
        a, b = pts[i % n_pts], pts[(i + 1) % n_pts]
        return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))

    def normal_at(i):
        h = math.radians(heading_at(i))
        return (math.cos(h), -math.sin(h))  # to the right of the driving direction

    grid = Grid(pts)
    edge = width / 2 + runoff

    # Kerbs where the line bends, on both edges; in pieces so they alternate red and white.
    surfaces = []
    for i in range(n_pts):
        if abs(curvature(pts, i)) > 1 / 90.0:
            h = heading_at(i)
            nx, nz = normal_at(i)
            a, b = pts[i], pts[(i + 1) % n_pts]
            # Two stripes a segment on each side, listed red then white (the game alternates the
            # colours in file order), so they alternate every metre and a half.
            for side in (-1, 1):
                for along in (0.25, 0.75):
                    m = (a[0] + (b[0] - a[0]) * along, a[1] + (b[1] - a[1]) * along)
                    off = width / 2 + 0.45
                    surfaces.append(box("kerb", m[0] + nx * off * side, m[1] + nz * off * side, h, 0.9, STEP * 0.5 + 0.05,
                                        y=0.03, sy=0.03))

    # Fail zones beyond the run-off and tyre walls beyond them on the outside of the loop; a
    # piece that would reach over any part of the run-off is left out.
    fails, walls, scenery = [], [], []
    for i in range(0, n_pts, 2):
        h = heading_at(i)
        nx, nz = normal_at(i)
        c = pts[i]
        bend = curvature(pts, i)
        for side in (-1, 1):
            off = edge + FAIL_WIDTH / 2 + 0.2
            p = (c[0] + nx * off * side, c[1] + nz * off * side)
            corners = [(p[0] + nx * FAIL_WIDTH / 2 * s1 + math.sin(math.radians(h)) * STEP * s2,
                        p[1] + nz * FAIL_WIDTH / 2 * s1 + math.cos(math.radians(h)) * STEP * s2)
                       for s1 in (-1, 1) for s2 in (-1, 1)]
            if min(grid.dist(q) for q in corners + [p]) < edge + 0.1:
                continue
            # Gravel on the outside of a bend, grass elsewhere.
            outside = (side > 0) == (bend > 1 / 80.0) or (side < 0) == (bend < -1 / 80.0)
            kind = "gravel" if abs(bend) > 1 / 80.0 and outside else "grass"
            fails.append(box(kind, p[0], p[1], h, FAIL_WIDTH, STEP * 2 + 0.4, y=1.5, sy=3.0))
        if i % 4 == 0:
            off = edge + FAIL_WIDTH + 1.2
            p = (c[0] + nx * off, c[1] + nz * off)
            if grid.dist(p) > off - 0.5:
                walls.append(box("tyres", p[0], p[1], h, 1.0, STEP * 4 + 0.2, y=0.5, sy=1.0))
        if i % 14 == 0:
            off = edge + FAIL_WIDTH + 5
            p = (c[0] + nx * off, c[1] + nz * off)
            if grid.dist(p) > off - 1:
                scenery.append({"type": "lamp", "x": r2(p[0]), "z": r2(p[1]), "heading": r2(h - 90)})
    # Grandstands behind the start straight, a gantry over the line.
    h0 = heading_at(0)
    nx, nz = normal_at(0)
    for along in (-25, 15):
        off = edge + FAIL_WIDTH + 14
        x = pts[0][0] + nx * off + math.sin(math.radians(h0)) * along
        z = pts[0][1] + nz * off + math.cos(math.radians(h0)) * along
        if grid.dist((x, z)) > off - 2:
            scenery.append({"type": "stand", "x": r2(x), "z": r2(z), "heading": r2(h0 - 90), "sx": 30})
    scenery.append({"type": "gantry", "x": r2(pts[0][0]), "z": r2(pts[0][1]), "heading": r2(h0), "sx": r2(width + 2)})
    # Trees in the infield and round the outside, clear of everything.
    cx = sum(p[0] for p in pts) / n_pts
    cz = sum(p[1] for p in pts) / n_pts
    span = max(math.dist((cx, cz), p) for p in pts) + 60
    tries = 0
    while len([s for s in scenery if s["type"] == "tree"]) < 70 and tries < 2000:
        tries += 1
        x, z = cx + rng.uniform(-span, span), cz + rng.uniform(-span, span)
        if grid.dist((x, z), reach=80) > edge + FAIL_WIDTH + 6:
            scenery.append({"type": "tree", "x": r2(x), "z": r2(z), "sy": r2(rng.uniform(0.8, 1.5))})

    line_depth = 1.2
    finish = box("line", pts[0][0], pts[0][1], h0, width + 2 * runoff, line_depth, y=1.0, sy=2.0)
    half = n_pts // 2
    halfway = box("gate", pts[half][0], pts[half][1], heading_at(half), width + 2 * runoff, 2.0, y=1.0, sy=2.0)
    start_i = 3
    start = {"x": r2(pts[start_i][0]), "z": r2(pts[start_i][1]), "heading": r2(heading_at(start_i))}
    pins = [{"x": r2(pts[k][0]), "z": r2(pts[k][1])} for k in (n_pts // 4, (3 * n_pts) // 4)]
    route = [{"x": r2(p[0]), "z": r2(p[1]), "speed": r2(s)} for p, s in zip(pts, v)]
    return {
        "kind": "lap",
        "time": time,
        "reward": 150 + 30 * (n - 1),
        "width": width,
        "runoff": runoff,
        "start": start,
        "finish": finish,
        "halfway": halfway,
        "centre": [[r2(p[0]), r2(p[1])] for p in pts],
        "surfaces": surfaces,
        "walls": walls,
        "fails": fails,
        "pins": pins,
        "scenery": scenery,
        "route": route,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    made = []
    for n in range(1, 41):
        # No circuit may be another one turned or started elsewhere: draw again until it differs.
        for attempt in range(60):
            data = level(n, attempt)
            line = check_courses.route_points(data)
            if all(check_courses.shape_distance(line, other, True) >= check_courses.SHAPE_NEAR * 1.2 for other in made):
                break
        else:
            raise SystemExit("lap %02d: every circuit drawn is a copy of an earlier one" % n)
        made.append(line)
        with open(os.path.join(OUT, "%02d.json" % n), "w", encoding="utf-8") as f:
            json.dump(data, f, separators=(",", ":"))
            f.write("\n")
        print("lap %02d: %d m, width %.1f, %d s" % (n, len(data["centre"]) * STEP, data["width"], data["time"]))


if __name__ == "__main__":
    main()
