#!/usr/bin/env python3
"""Writes the 40 parking levels to resources/levels/parking/NN.json.

The levels climb from an open lot with one wide bay straight ahead, through side bays and
turns, to reversing into bays and parallel parking between parked cars. Each file carries the
route a careful driver takes (the level check drives it), so a change here is checked by
running the level check. Run from the repository root: python3 tools/make_parking_levels.py
"""
import json
import os

OUT = os.path.join("resources", "levels", "parking")


def cone(x, z):
    return {"type": "cone", "x": round(x, 2), "z": round(z, 2)}


def car(x, z, heading, color):
    return {"type": "car", "x": round(x, 2), "z": round(z, 2), "heading": heading, "color": color % 8}


def bay_cones(x, z, heading, width, length):
    """Cones on the two long sides of a bay, leaving its mouth and back open."""
    cones = []
    for side in (-1, 1):
        for along in (-0.5, 0.0, 0.5):
            if heading in (90, -90):
                cones.append(cone(x + along * length, z + side * (width / 2 + 0.45)))
            else:
                cones.append(cone(x + side * (width / 2 + 0.45), z + along * length))
    return cones


def point(x, z, reverse=False):
    p = {"x": round(x, 2), "z": round(z, 2)}
    if reverse:
        p["reverse"] = True
    return p


def level(n, time, finish, obstacles, route, signs=(), width=2.8, length=5.4, start=(0, 0, 0)):
    reward = 100 + 25 * (n - 1)
    # The pin carries the level time; it sits on the way in, and vanishes when driven through.
    pins = [{"x": route[0]["x"], "z": route[0]["z"]}]
    return {
        "kind": "parking",
        "time": time,
        "reward": reward,
        "start": {"x": start[0], "z": start[1], "heading": start[2]},
        "finish": {"x": round(finish[0], 2), "z": round(finish[1], 2), "heading": finish[2],
                   "width": width, "length": length},
        "obstacles": obstacles,
        "pins": pins,
        "signs": list(signs),
        "route": route,
    }


def straight(n):
    # 1-4: a wide bay straight ahead, further each time.
    z = 18 + 5 * (n - 1)
    w = 3.6 - 0.1 * (n - 1)
    obs = bay_cones(0, z, 0, w, 5.6) + [cone(-1.5, z + 4.5), cone(1.5, z + 4.5)]
    return level(n, 90, (0, z, 0), obs, [point(0, z - 6), point(0, z)],
                 signs=[{"type": "ileri", "x": 0, "z": 6}], width=w, length=5.6)


def side(n):
    # 5-8: a bay off to one side, reached with an S-bend.
    k = n - 5
    x = (6 + 1.5 * k) * (1 if k % 2 == 0 else -1)
    z = 28 + 2 * k
    w = 3.2 - 0.05 * k
    obs = bay_cones(x, z, 0, w, 5.4) + [car(x + 3.6 * (1 if x < 0 else -1) * -1, z, 0, n)]
    route = [point(0, 6), point(x * 0.5, z - 16), point(x, z - 9), point(x, z)]
    sign = "sag" if x > 0 else "sol"
    return level(n, 90, (x, z, 0), obs, route, signs=[{"type": sign, "x": 0, "z": 8}], width=w)


def turn_in(n):
    # 9-12: a right-angle turn into a bay that lies across the lot.
    k = n - 9
    s = 1 if k % 2 == 0 else -1
    x, z = 16 * s, 24 + 2 * k
    w = 3.0 - 0.05 * k
    obs = bay_cones(x, z, 90, w, 5.4) + [car(x, z + 3.4, 90, n), car(x, z - 3.4, 90, n + 1)]
    route = [point(0, z - 12), point(2 * s, z - 4), point(6 * s, z - 0.5), point(x - 4 * s, z), point(x, z)]
    return level(n, 85, (x, z, 90 * s), obs, route,
                 signs=[{"type": "sag" if s > 0 else "sol", "x": 0, "z": z - 10}], width=w)


def reverse_straight(n):
    # 13-16: back into a bay behind the car.
    k = n - 13
    z = -(14 + 3 * k)
    w = 3.0 - 0.05 * k
    obs = bay_cones(0, z, 0, w, 5.4) + [car(3.4, z, 0, n), car(-3.4, z, 0, n + 3)]
    route = [point(0, -4, True), point(0, z, True)]
    return level(n, 85, (0, z, 0), obs, route, width=w)


def reverse_offset(n):
    # 17-20: back into a bay behind and to one side.
    k = n - 17
    s = 1 if k % 2 == 0 else -1
    x, z = 5.5 * s, -(18 + 2 * k)
    w = 2.95 - 0.05 * k
    obs = bay_cones(x, z, 0, w, 5.4) + [car(x + 3.4 * s, z, 0, n)]
    route = [point(0, -2, True), point(x * 0.5, z + 9, True), point(x, z + 4, True), point(x, z, True)]
    return level(n, 80, (x, z, 0), obs, route, width=w)


def row_forward(n):
    # 21-24: nose first into a gap in a row of parked cars.
    k = n - 21
    s = 1 if k % 2 == 0 else -1
    x, z = 9 * s, 30 + 2 * k
    w = 2.9 - 0.05 * k
    obs = []
    for i in (-3, -2, -1, 1, 2):
        obs.append(car(x + i * 3.2, z, 0, n + i))
    route = [point(0, 8), point(x * 0.45, z - 14), point(x, z - 7), point(x, z)]
    return level(n, 80, (x, z, 0), obs, route,
                 signs=[{"type": "sag" if s > 0 else "sol", "x": 0, "z": 10}], width=w)


def row_reverse(n):
    # 25-28: drive past a gap in a row of cars that lie across the aisle, then back into it.
    k = n - 25
    s = 1 if k % 2 == 0 else -1
    zb = 26 + 2 * k
    x = 7.5 * s
    w = 2.9 - 0.05 * k
    obs = []
    for i in (-2, -1, 1, 2):
        obs.append(car(x, zb + i * 3.2, 90, n + i))
    route = [point(0, zb - 10), point(-1.5 * s, zb + 7), point(1.5 * s, zb + 3, True), point(4.5 * s, zb + 0.5, True),
             point(x, zb, True)]
    return level(n, 80, (x, zb, 90 * s), obs, route, width=w)


def walled(n):
    # 29-32: a narrow bay between walls at the far end of a lane of kerbs.
    k = n - 29
    z = 32 + 3 * k
    w = 2.7 - 0.05 * k
    half = w / 2 + 0.3
    obs = [
        {"type": "wall", "x": -half, "z": z, "heading": 0, "length": 5.6, "height": 1.2},
        {"type": "wall", "x": half, "z": z, "heading": 0, "length": 5.6, "height": 1.2},
        {"type": "wall", "x": 0, "z": z + 3.4, "heading": 90, "length": w + 0.8, "height": 1.2},
        {"type": "kerb", "x": -3.5, "z": z - 14, "heading": 0, "length": 12},
        {"type": "kerb", "x": 3.5, "z": z - 14, "heading": 0, "length": 12},
    ]
    return level(n, 70, (0, z, 0), obs, [point(0, z - 10), point(0, z)],
                 signs=[{"type": "ileri", "x": 0, "z": 6}], width=w, length=5.2)


def parallel(n):
    # 33-40: parallel parking against a kerb between two parked cars, the gap shrinking.
    k = n - 33
    zb = 30 + 2 * k
    gap = 6.6 - 0.12 * k  # centre of the bay to the centre of each parked car
    xb = 3.6
    obs = [car(xb, zb + gap, 0, n), car(xb, zb - gap, 0, n + 2),
           {"type": "kerb", "x": xb + 1.6, "z": zb, "heading": 0, "length": 30}]
    route = [point(0.6, zb - 10), point(0.6, zb + gap + 0.5), point(1.2, zb + gap - 2.0, True),
             point(2.6, zb + 1.6, True), point(xb, zb - 0.2, True), point(xb, zb)]
    return level(n, 75 if n < 37 else 65, (xb, zb, 0), obs, route, width=2.5, length=round(2 * gap - 4.6, 2))


def build(n):
    for last, make in ((4, straight), (8, side), (12, turn_in), (16, reverse_straight), (20, reverse_offset),
                       (24, row_forward), (28, row_reverse), (32, walled), (40, parallel)):
        if n <= last:
            return make(n)
    raise ValueError(n)


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(1, 41):
        with open(os.path.join(OUT, "%02d.json" % n), "w", encoding="utf-8") as f:
            json.dump(build(n), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
