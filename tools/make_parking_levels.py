#!/usr/bin/env python3
"""Writes the 40 parking levels to resources/levels/parking/NN.json.

Every level is its own course: a lane of cones that leads from the start through turns, S-bends,
slaloms, barrier gates and (later) three-point turns to a bay, which is the end of a coned lane,
a bay in a row of parked cars (nose first, later backwards) or a parallel gap along a kerb. The
set climbs in lane width against the car's width, in the number of manoeuvres, in reversing, in
the room left around the bay and in time.

A course is drawn by driving a turtle the way the car's rear axle moves (arcs no tighter than the
car can turn), sweeping the car's outline along it, and placing cones, barriers and parked cars
beside the sweep: anything that would stand in the car's way is pushed clear or left out. Each
file carries the route (the way the car's rear axle goes), which the level check drives.

No two courses are one: each opens its own way (see OPENINGS), and a course whose route lies over
an earlier one's (tools/check_courses.py's measure, turned and either way round) is drawn again.
Each level is drawn to a drive (the autopilot's, estimated) that grows with its number, so the
set gets harder level by level.

Time limits scale with the course: tools/parking_drive_times.json holds the seconds the level
check's drivers need for each level (the autopilot, the person model the levels are made for and
a slow one), and a level's time is set so that three stars (over 20 s left) take the autopilot's
pace, the person model keeps two or three, and the slow driver still parks with one or two.
After the car or a course changes:
    build/tools/level-check --people parking > /tmp/lc.txt ; python3 tools/make_parking_levels.py --tune /tmp/lc.txt
Run from the repository root: python3 tools/make_parking_levels.py
"""
import json
import math
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_courses  # noqa: E402  the same measure of two courses being one as the check's

OUT = os.path.join("resources", "levels", "parking")
TIMES = os.path.join("tools", "parking_drive_times.json")

# The player's car: its body box and where its rear axle sits behind the centre.
CAR_W, CAR_L, REAR_AXLE = 1.8, 4.35, 1.3
# Parked cars by shape: sedan, hatchback, estate/SUV, van (width, length). The game's props match.
SHAPES = [(1.86, 4.45), (1.76, 3.95), (1.92, 4.75), (2.0, 5.1)]
CONE_R = 0.25
# The win needs the car's centre within WIN_HALF of the bay's centre; wherever in that square the
# car stops, what ends the bay stands at least STOP_ROOM beyond its bumper.
WIN_HALF, STOP_ROOM = 0.8, 0.4
BAY_END = WIN_HALF + CAR_L / 2 + STOP_ROOM   # from the bay's centre to the face of its end
SWING = 2.5    # m of straight between a slalom's bends
BARRIER_T, BARRIER_L = 0.35, 2.0
# Seconds left, at least, for each driver: the autopilot above the three-star line (20), the
# person model above the two-star line (6), the slow driver inside the clock.
LEFT_AUTOPILOT, LEFT_HUMAN, LEFT_SLOW = 22.5, 9.0, 2.0
LOT = 68.0     # the courses stay inside +-LOT; the lot's parked rows and fence lie beyond
STEP = 0.25


def rnd(v):
    return round(v, 2)


def fwd(h):
    r = math.radians(h)
    return math.sin(r), math.cos(r)


def right_of(h):
    r = math.radians(h)
    return math.cos(r), -math.sin(r)


class Course:
    def __init__(self, n, rng):
        self.n = n
        self.rng = rng
        self.x, self.z = 0.0, -REAR_AXLE  # rear axle; the car's centre starts on the origin
        self.h = 0.0                   # heading, degrees; 0 faces +Z, positive turns right
        self.samples = []              # the car's centre: (cx, cz, h, reverse, s, zone, road)
        self.rear = []                 # the rear axle at each sample
        self.s = 0.0
        self.obstacles = []            # candidate obstacles (dicts) before the carve
        self.signs = []
        self.marks = []
        self.zone = 0                  # manoeuvres that fold back on themselves get their own zone
        self.road = None               # a road driven both ways (a three-point turn's)
        self.flank = []                # (sample index from, to, lane width) of coned lanes
        self.turning_boxes = []        # (x0, x1, z0, z1) walled round a three-point turn
        self.centre_point()

    # ---- the turtle ----
    def centre(self):
        fx, fz = fwd(self.h)
        return self.x + fx * REAR_AXLE, self.z + fz * REAR_AXLE

    def centre_point(self, reverse=False):
        cx, cz = self.centre()
        self.samples.append((cx, cz, self.h, reverse, self.s, self.zone, self.road))
        self.rear.append((self.x, self.z))

    def move(self, dist, curvature=0.0, reverse=False):
        """Rear axle along an arc: curvature in 1/m, positive turns right when going forwards."""
        steps = max(1, int(math.ceil(dist / STEP)))
        ds = dist / steps
        sign = -1.0 if reverse else 1.0
        for _ in range(steps):
            hm = self.h + math.degrees(curvature * sign * ds) * 0.5
            fx, fz = fwd(hm)
            self.x += fx * ds * sign
            self.z += fz * ds * sign
            self.h += math.degrees(curvature * sign * ds)
            self.s += ds
            self.centre_point(reverse)

    def arc(self, degrees, radius, reverse=False):
        """Turns the heading by `degrees` (positive: right) on a circle of `radius`."""
        k = (1.0 / radius) * (1 if degrees > 0 else -1)
        if reverse:
            k = -k
        self.move(abs(math.radians(degrees)) * radius, k, reverse)

    def lane(self, width, build, sides=(-1, 1)):
        first = len(self.samples) - 1
        build()
        self.flank.append((first, len(self.samples) - 1, width, sides))

    # ---- course pieces ----
    def straight(self, w, length):
        self.lane(w, lambda: self.move(length))

    def turn(self, w, radius, side):
        self.sign_ahead("sag" if side > 0 else "sol", w)
        self.lane(w, lambda: (self.arc(90 * side, radius), self.move(3)))

    def sbend(self, w, radius, side, angle):
        self.lane(w, lambda: (self.move(2), self.arc(angle * side, radius), self.move(1.5),
                              self.arc(-angle * side, radius), self.move(2)))

    def slalom(self, w, radius, side, angle, bends):
        def build():
            # A short straight between the bends: a driver on keys needs it to swing the wheel
            # from one lock to the other.
            self.move(2)
            self.arc(angle * side, radius)
            for i in range(bends - 1):
                self.move(SWING)
                self.arc(-2 * angle * side * (1 if i % 2 == 0 else -1), radius)
            self.move(SWING)
            self.arc(angle * side * (1 if bends % 2 == 0 else -1), radius)
            self.move(2)
        self.lane(w, build)

    def gate(self, w, clearance, length=9.0):
        # Two barriers that narrow the lane to the car's width and a little more.
        x, z = self.centre()
        fx, fz = fwd(self.h)
        rx, rz = right_of(self.h)
        gx, gz = x + fx * length * 0.5, z + fz * length * 0.5
        half = CAR_W / 2 + clearance + BARRIER_T / 2
        for side in (-1, 1):
            self.obstacles.append(barrier(gx + rx * side * half, gz + rz * side * half, self.h + 90, 1.6))
        self.straight(w, length)

    def three_point(self, w, radius, side, room):
        """Turns the car round at the end of a walled dead end: forwards, backwards, forwards,
        and back out along the other half of the same road, then away."""
        self.road = len(self.samples)
        # The lane just before the road counts as the road: the way out turns off beside it.
        for i in range(len(self.samples) - 1, -1, -1):
            if self.s - self.samples[i][4] > 10:
                break
            self.samples[i] = self.samples[i][:6] + (self.road,)
        self.lane(w, lambda: self.move(9), sides=(-side,))
        self.zone += 1
        start = len(self.samples)
        self.arc(110 * side, radius)
        self.zone += 1
        self.arc(40 * side, radius, reverse=True)
        self.zone += 1
        self.arc(30 * side, radius)
        self.zone += 1
        self.walls_round(start, room)
        self.lane(w, lambda: self.move(9), sides=(-side,))
        self.turn(w, radius, -side)
        self.road = None

    def move_lane(self, w, length):
        self.lane(w, lambda: self.move(length))

    def walls_round(self, start, room):
        # A box of barriers round the turn's sweep; the lanes in and out carve their way through.
        pts = self.samples[start:]
        xs = [p[0] for p in pts]
        zs = [p[1] for p in pts]
        pad = CAR_L / 2 + room + 0.4
        x0, x1, z0, z1 = min(xs) - pad, max(xs) + pad, min(zs) - pad, max(zs) + pad
        self.turning_boxes.append((x0, x1, z0, z1))
        for (ax, az, bx, bz) in ((x0, z0, x1, z0), (x1, z0, x1, z1), (x1, z1, x0, z1), (x0, z1, x0, z0)):
            length = math.hypot(bx - ax, bz - az)
            count = max(1, int(length // (BARRIER_L + 0.2)))
            head = math.degrees(math.atan2(bx - ax, bz - az))
            for i in range(count):
                t = (i + 0.5) / count
                self.obstacles.append(barrier(ax + (bx - ax) * t, az + (bz - az) * t, head, BARRIER_L))

    def sign_ahead(self, kind, w):
        x, z = self.centre()
        fx, fz = fwd(self.h)
        self.signs.append({"type": kind, "x": rnd(x - fx * 3), "z": rnd(z - fz * 3), "heading": rnd(self.h % 360)})

    # ---- finishes ----
    def finish_box(self, w, clearance):
        bw = CAR_W + 2 * clearance + 0.2
        self.move_lane(w, 6)
        self.zone += 1
        self.move(5.5)
        bay = self.bay_here()
        x, z = bay[0], bay[1]
        fx, fz = fwd(self.h)
        rx, rz = right_of(self.h)
        for side in (-1, 1):
            for along in (-2.2, 0.0, 2.2):
                c = cone(x + rx * side * (bw / 2 + 0.3) + fx * along, z + rz * side * (bw / 2 + 0.3) + fz * along)
                c["_push"] = (rx * side, rz * side)
                self.obstacles.append(c)
        end = BAY_END + BARRIER_T / 2
        self.obstacles.append(barrier(x + fx * end, z + fz * end, self.h + 90, bw + 0.8))
        return bay

    def finish_row(self, w, clearance, side, reverse):
        """A row of bays across the lane's end, the target among parked cars."""
        radius = 6.0
        bw = CAR_W + 2 * clearance + 0.5
        self.sign_ahead("sag" if side > 0 else "sol", w)
        if reverse:
            # Drive past the bay, stop, back in.
            self.move_lane(w, 4 + radius + 2.5)
            self.zone += 1
            self.arc(-90 * side, radius, reverse=True)
            self.move(4.5, reverse=True)
        else:
            self.move_lane(w, 4)
            self.zone += 1
            self.arc(90 * side, radius)
            self.move(4.5)
        bay = self.bay_here()
        bx, bz, bh = bay
        deep = bh + (180 if reverse else 0)  # into the bay, whichever way the car stands in it
        fx, fz = fwd(deep)
        rx, rz = right_of(bh)
        for i in range(-4, 5):
            if i == 0:
                continue
            px, pz = bx + rx * i * bw, bz + rz * i * bw
            self.marks.append(mark("bay", px, pz, deep, bw, 5.4))
            if self.rng.random() < 0.8 or abs(i) == 1:
                shape = self.rng.randrange(len(SHAPES))
                flip = 180 if self.rng.random() < 0.5 else 0
                self.obstacles.append(car(px, pz + 0, bh + flip, self.rng.randrange(8), shape, offset=(fx, fz, 0.3)))
        # A kerb behind the row.
        end = BAY_END + 0.15
        self.obstacles.append({"type": "kerb", "x": rnd(bx + fx * end), "z": rnd(bz + fz * end),
                               "heading": rnd(bh + 90), "length": rnd(9 * bw), "_push": (fx, fz)})
        return bay

    def finish_parallel(self, w, clearance, side):
        """A gap between parked cars along a kerb beside the lane: pass it, then reverse in."""
        radius = 5.2
        # The S of two arcs shifts the car sideways by the gap's offset from the lane.
        offset = w / 2 + 0.35 + CAR_W / 2
        angle = math.degrees(math.acos(1 - offset / (2 * radius)))
        along = 2 * radius * math.sin(math.radians(angle))
        self.sign_ahead("sag" if side > 0 else "sol", w)
        self.move_lane(w, 6)
        self.move_lane(w, along + 3.0)
        self.zone += 1
        self.move(1.0, reverse=True)
        self.arc(-angle * side, radius, reverse=True)
        self.arc(angle * side, radius, reverse=True)
        self.move(0.6, reverse=True)
        bay = self.bay_here()
        bx, bz, bh = bay
        fx, fz = fwd(bh)
        rx, rz = right_of(bh)
        gap = max(CAR_L + 2 * clearance + 1.0, 2 * BAY_END)
        # The cars ahead of and behind the gap stand as close as the car's sweep allows.
        sweep = self.samples[::2] + [self.samples[-1]]
        for k in (-1, 1):
            d = 0.0
            for j in range(3):
                shape = self.rng.randrange(len(SHAPES))
                sl = SHAPES[shape][1]
                d = max(d + sl / 2, gap / 2 + sl / 2) if j == 0 else d + sl / 2 + self.rng.uniform(0.8, 1.6)
                while True:
                    parked = car(bx + fx * k * d, bz + fz * k * d, bh, self.rng.randrange(8), shape)
                    if clearance_to_sweep(parked, sweep) >= clearance:
                        break
                    d += 0.1
                self.obstacles.append(parked)
                d += sl / 2
        kx, kz = bx + rx * side * (CAR_W / 2 + 0.9), bz + rz * side * (CAR_W / 2 + 0.9)
        # The kerb behind the gap gives way outwards if the car's swing needs the room.
        self.obstacles.append({"type": "kerb", "x": rnd(kx), "z": rnd(kz), "heading": rnd(bh), "length": 34,
                               "_push": (rx * side, rz * side)})
        self.marks.append(mark("bay", bx, bz, bh, 2.3, gap))
        return bay

    def bay_here(self):
        cx, cz = self.centre()
        return (cx, cz, self.h % 360)


def cone(x, z):
    return {"type": "cone", "x": rnd(x), "z": rnd(z)}


def barrier(x, z, heading, length):
    return {"type": "barrier", "x": rnd(x), "z": rnd(z), "heading": rnd(heading % 360), "length": rnd(length)}


def car(x, z, heading, color, shape, offset=None):
    if offset:
        fx, fz, d = offset
        x += fx * d
        z += fz * d
    return {"type": "car", "x": rnd(x), "z": rnd(z), "heading": rnd(heading % 360), "color": color, "shape": shape}


def mark(kind, x, z, heading, width=0, length=0):
    m = {"type": kind, "x": rnd(x), "z": rnd(z), "heading": rnd(heading % 360)}
    if width:
        m["width"] = rnd(width)
        m["length"] = rnd(length)
    return m


# ---- geometry of the carve ----

def rect_of(o):
    """An obstacle's footprint: centre, heading, half sizes (x across, z along)."""
    t = o["type"]
    if t == "car":
        w, l = SHAPES[o.get("shape", 0)]
        return o["x"], o["z"], o.get("heading", 0), w / 2, l / 2
    if t == "barrier":
        return o["x"], o["z"], o.get("heading", 0), BARRIER_T / 2, o.get("length", BARRIER_L) / 2
    if t == "kerb":
        return o["x"], o["z"], o.get("heading", 0), 0.15, o.get("length", 4) / 2
    return o["x"], o["z"], 0, CONE_R, CONE_R


def outline(o, step=0.3):
    x, z, h, hw, hl = rect_of(o)
    if o["type"] == "cone":
        return [(x, z)], CONE_R
    fx, fz = fwd(h)
    rx, rz = right_of(h)
    pts = []
    nl = max(1, int(2 * hl / step))
    nw = max(1, int(2 * hw / step))
    for i in range(nl + 1):
        a = -hl + 2 * hl * i / nl
        for b in (-hw, hw):
            pts.append((x + fx * a + rx * b, z + fz * a + rz * b))
    for j in range(nw + 1):
        b = -hw + 2 * hw * j / nw
        for a in (-hl, hl):
            pts.append((x + fx * a + rx * b, z + fz * a + rz * b))
    return pts, 0.0


def dist_to_car(px, pz, sample):
    cx, cz, h = sample[0], sample[1], sample[2]
    fx, fz = fwd(h)
    rx, rz = right_of(h)
    dx, dz = px - cx, pz - cz
    a = abs(dx * fx + dz * fz) - CAR_L / 2
    b = abs(dx * rx + dz * rz) - CAR_W / 2
    if a <= 0 and b <= 0:
        return max(a, b)
    return math.hypot(max(a, 0), max(b, 0))


def clearance_to_sweep(o, sweep):
    pts, r = outline(o)
    x, z = o["x"], o["z"]
    _, _, _, hw, hl = rect_of(o)
    reach = math.hypot(hw, hl) + 3.0
    best = 1e9
    for s in sweep:
        if abs(s[0] - x) > reach + 2 or abs(s[1] - z) > reach + 2:
            continue
        for (px, pz) in pts:
            d = dist_to_car(px, pz, s) - r
            if d < best:
                best = d
    return best


def carve(course, clearance):
    """Keeps what stands clear of the car's sweep; cones and barriers in the way move out or go."""
    sweep = course.samples[::2] + [course.samples[-1]]
    kept = []
    for o in course.obstacles:
        need = clearance if o["type"] in ("car", "kerb") else clearance * 0.8
        if clearance_to_sweep(o, sweep) >= need:
            kept.append(o)
            continue
        if "_push" in o:
            nx, nz = o["_push"]
            for k in range(1, 9):
                moved = dict(o, x=rnd(o["x"] + nx * 0.25 * k), z=rnd(o["z"] + nz * 0.25 * k))
                if clearance_to_sweep(moved, sweep) >= need:
                    kept.append(moved)
                    break
    # Cones crowding each other or a bigger obstacle are thinned out.
    out = []
    for o in kept:
        if o["type"] == "cone":
            crowded = False
            for p in out:
                if p["type"] == "cone":
                    crowded = math.hypot(p["x"] - o["x"], p["z"] - o["z"]) < 1.3
                else:
                    pts, _ = outline(p, 0.5)
                    crowded = min(math.hypot(px - o["x"], pz - o["z"]) for px, pz in pts) < 0.9
                if crowded:
                    break
            if crowded:
                continue
        out.append({k: v for k, v in o.items() if not k.startswith("_")})
    return out


def lane_cones(course, spacing):
    for first, last, w, sides in course.flank:
        s0 = course.samples[first][4]
        next_s = s0 + 1.0
        for i in range(first, last + 1):
            cx, cz, h, rev, s = course.samples[i][:5]
            if s < next_s:
                continue
            next_s = s + spacing
            rx, rz = right_of(h)
            for side in sides:
                off = w / 2 + CONE_R
                c = cone(cx + rx * side * off, cz + rz * side * off)
                # Inside a three-point turn's walls the walls are the edge: a lane's cones there
                # would stand where the car swings round.
                if any(x0 < c["x"] < x1 and z0 < c["z"] < z1 for x0, x1, z0, z1 in course.turning_boxes):
                    continue
                c["_push"] = (rx * side, rz * side)
                course.obstacles.append(c)


def ground_arrows(course):
    for first, last, w, _ in course.flank:
        s_next = course.samples[first][4] + 6
        for i in range(first, last + 1):
            cx, cz, h, rev, s = course.samples[i][:5]
            if s >= s_next and not rev:
                course.marks.append(mark("arrow", cx, cz, h))
                s_next = s + 16


def separated(course, w):
    """Lanes that are far apart along the course must not run into each other on the ground."""
    pts = course.samples[::4]
    for i, a in enumerate(pts):
        if abs(a[0]) > LOT or abs(a[1]) > LOT:
            return False
        for b in pts[i + 1:]:
            if b[4] - a[4] < 16 or a[5] != b[5] and abs(a[5] - b[5]) == 1 and b[4] - a[4] < 30:
                continue
            if a[6] is not None and a[6] == b[6]:
                continue
            if math.hypot(a[0] - b[0], a[1] - b[1]) < w + 3.2:
                return False
    return True


# ---- the set ----

FINISHES = (["box"] * 3 + ["row_nose", "box", "row_nose", "row_nose", "box", "row_nose", "row_nose"]
            + ["row_reverse", "row_nose", "row_reverse", "parallel", "row_reverse", "parallel", "row_nose",
               "row_reverse", "parallel", "row_reverse"]
            + ["parallel", "row_reverse", "row_nose", "parallel", "row_reverse", "parallel", "row_reverse",
               "parallel", "row_nose", "row_reverse", "parallel", "row_reverse", "parallel", "row_reverse",
               "parallel", "row_reverse", "parallel", "parallel", "row_reverse", "parallel"])
THREE_POINT = set(range(26, 41))  # the last stage turns the car round on every course


def difficulty(n):
    t = (n - 1) / 39.0
    return {
        "w": round(5.6 - 1.2 * t, 2),          # lane width: 3.1x the car's width down to 2.4x, room for keys
        "radius": round(8.5 - 2.7 * t, 2),     # the bends tighten
        "clear": round(0.9 - 0.3 * t, 2),      # room round bays, gates and parked cars
        "pieces": 1 + int(round(5 * t)),       # manoeuvres before the finish
        "spacing": round(3.6 - 1.0 * t, 2),    # cones closer together
    }


def homeward(c, side, rng):
    # Turns mostly bend back towards the middle of the lot, so long courses stay on it.
    x, z = c.centre()
    if math.hypot(x, z) < 20 or rng.random() < 0.15:
        return side
    fx, fz = fwd(c.h + 90 * side)
    return side if fx * -x + fz * -z >= 0 else -side


# How each course opens: a straight of its own length into a first turn or S-bend to one side.
# Neighbouring levels open differently, and levels that take the same opening face other sides
# of the lot (see start_turn), so no two start alike.
OPENINGS = [("turn", 1, 12), ("turn", -1, 4), ("sbend", 1, 4), ("turn", -1, 8), ("turn", 1, 1),
            ("turn", -1, 12), ("turn", 1, 4), ("sbend", -1, 4), ("turn", 1, 8), ("turn", -1, 1)]
OPENING_RADIUS = 7.5   # m at least, for the first turn


def opening(n):
    # The first level is the lot's entrance: one lane straight to its bay.
    if n == 1:
        return ("straight", 0, 23)
    return OPENINGS[(n - 1) % len(OPENINGS)]


def build_course(n, rng):
    d = difficulty(n)
    w, radius, clear = d["w"], d["radius"], d["clear"]
    c = Course(n, rng)
    c.signs.append({"type": "ileri", "x": 0, "z": 4, "heading": 0})
    first, first_side, run = opening(n)
    c.straight(w, run)
    if first == "turn":
        # Gentler than the level's bends: the car is still gathering speed and the wheel is straight.
        c.turn(w, max(radius, OPENING_RADIUS), first_side)
    elif first == "sbend":
        c.sbend(w, radius, first_side, rng.uniform(25, 40))
    c.straight(w, rng.uniform(3, 6))
    kinds = ["turn", "straight"]
    if n >= 3:
        kinds.append("sbend")
    if n >= 6:
        kinds.append("slalom")
    if n >= 8:
        kinds.append("gate")
    # The count varies either side of the level's share, so the drive can be drawn to its length.
    pieces = max(0, d["pieces"] - 1 + rng.randrange(-2, 4)) if first != "straight" else 0
    three_point_at = rng.randrange(pieces + 1) if n in THREE_POINT else -1
    last = first
    for i in range(pieces + 1):
        if i == three_point_at:
            c.three_point(w, max(radius, 5.4), homeward(c, rng.choice((-1, 1)), rng), clear)
            c.straight(w, rng.uniform(4, 7))
            continue
        if i == pieces:
            break
        kind = rng.choice([k for k in kinds if k != last or k == "turn"])
        last = kind
        side = rng.choice((-1, 1))
        if kind == "turn":
            c.turn(w, radius, homeward(c, side, rng))
        elif kind == "straight":
            c.straight(w, rng.uniform(6, 12))
        elif kind == "sbend":
            c.sbend(w, radius, side, rng.uniform(25, 40))
        elif kind == "slalom":
            c.slalom(w, max(radius, 6.5), side, rng.uniform(22, 30), rng.randrange(3, 6))
        elif kind == "gate":
            c.gate(w, clear)
        c.straight(w, rng.uniform(3, 6))
    finish = FINISHES[n - 1]
    side = rng.choice((-1, 1))
    if finish == "box":
        bay = c.finish_box(w, clear)
    elif finish == "row_nose":
        bay = c.finish_row(w, clear, side, reverse=False)
    elif finish == "row_reverse":
        bay = c.finish_row(w, clear, side, reverse=True)
    else:
        bay = c.finish_parallel(w, clear, side)
    return c, bay, finish


def finish_width_length(finish, clear):
    if finish == "box":
        return CAR_W + 2 * clear + 0.2, 5.4
    if finish.startswith("row"):
        return CAR_W + 2 * clear + 0.5, 5.4
    return 2.3, max(CAR_L + 2 * clear + 1.0, 2 * BAY_END)


def route_of(course):
    pts = []
    last_s = -10
    samples = course.samples
    for i, p in enumerate(samples):
        h, rev, s = p[2:5]
        x, z = course.rear[i]
        cusp = i + 1 < len(samples) and samples[i + 1][3] != rev
        end = i == len(samples) - 1
        if i == 0:
            continue
        if s - last_s >= 1.5 or cusp or end:
            p = {"x": rnd(x), "z": rnd(z)}
            if rev:
                p["reverse"] = True
            pts.append(p)
            last_s = s
    return pts


def pin_for(course):
    # On the first forward stretch, well clear of the start, so it never sits on the car.
    for x, z, h, rev, s, *_ in course.samples:
        if s >= 9 and not rev:
            return {"x": rnd(x), "z": rnd(z)}
    return {"x": 0, "z": 9}


def drive_estimate(course):
    # Before the autopilot has driven a level: its cruise speeds plus a stop per change of way.
    fwd_len = sum(b[4] - a[4] for a, b in zip(course.samples, course.samples[1:]) if not b[3])
    rev_len = sum(b[4] - a[4] for a, b in zip(course.samples, course.samples[1:]) if b[3])
    cusps = sum(1 for a, b in zip(course.samples, course.samples[1:]) if a[3] != b[3])
    return fwd_len / 3.6 + rev_len / 1.8 + 3 * cusps + 4


def way_of(level):
    """The course's way as the layout test reads it (tests/unit/content/level_data_test.cpp):
    each direction of travel with its quarter turns and bends, and how the bay is framed."""
    out = ""
    state = {"bend": 0.0}

    def flush():
        nonlocal out
        a = abs(state["bend"])
        if a >= 60:
            out += ("R" if state["bend"] > 0 else "L") * int(math.floor(a / 90.0 + 0.5))
        elif a >= 18:
            out += "r" if state["bend"] > 0 else "l"
        state["bend"] = 0.0

    route = level["route"]
    reverse = False
    d0 = None
    for i in range(len(route) - 1):
        p, q = route[i], route[i + 1]
        qr = q.get("reverse", False)
        if i == 0 or qr != reverse:
            flush()
            reverse = qr
            out += " R:" if reverse else " F:"
            d0 = None
        sx, sz = q["x"] - p["x"], q["z"] - p["z"]
        ln = math.hypot(sx, sz)
        if ln < 0.3:
            continue
        k = -1.0 if reverse else 1.0
        d = (sx / ln * k, sz / ln * k)
        if d0 is not None:
            turn = -math.degrees(math.atan2(d0[0] * d[1] - d0[1] * d[0], d0[0] * d[0] + d0[1] * d[1]))
            if abs(turn) < 0.5 or (state["bend"] != 0 and (turn > 0) != (state["bend"] > 0)):
                flush()
            if abs(turn) >= 0.5:
                state["bend"] += turn
        d0 = d
    flush()
    f = level["finish"]
    h = math.radians(f["heading"])
    ax, az = math.sin(h), math.cos(h)
    cx, cz = az, -ax
    frame = " box"
    for o in level["obstacles"]:
        if o["type"] != "car":
            continue
        dx, dz = o["x"] - f["x"], o["z"] - f["z"]
        a, c = abs(dx * ax + dz * az), abs(dx * cx + dz * cz)
        if c < 1.2 and a < 9:
            frame = " parallel"
        elif a < 1.5 and c < 9 and frame == " box":
            frame = " row"
    return out + frame


# The drive a level is drawn to, by the estimate: it climbs with the level number, so each
# level takes longer than the one before.
DRIVE_FIRST, DRIVE_LAST = 16.0, 68.0
DRIVE_SLACK = 2.5, 0.06   # seconds or a share of the target, whichever is more; widened as the search goes on
DISTINCT = check_courses.SHAPE_NEAR + 0.2   # metres laid over, with room for rounding


def target_drive(n):
    return DRIVE_FIRST + (DRIVE_LAST - DRIVE_FIRST) * (n - 1) / 39.0


def level(n, times, used):
    target = target_drive(n)
    for attempt in range(3000):
        rng = random.Random(n * 7919 + attempt)
        c, bay, finish = build_course(n, rng)
        d = difficulty(n)
        if abs(drive_estimate(c) - target) > max(DRIVE_SLACK[0], DRIVE_SLACK[1] * target) * (1 + attempt // 1000):
            continue
        if not separated(c, d["w"]):
            continue
        line = [(p["x"], p["z"]) for p in route_of(c)]
        if any(check_courses.one_course(line, other, False) < DISTINCT for other in used["lines"]):
            continue
        start_line = check_courses.opening([turn_point(x, z, start_turn(n)) for x, z in line])
        if any(check_courses.open_alike(start_line, other) for other in used["openings"]):
            continue
        # A long course spaces its cones further apart to stay within the object budget.
        base = list(c.obstacles)
        for spacing in (d["spacing"], d["spacing"] + 0.5, d["spacing"] + 1.0):
            c.obstacles = list(base)
            lane_cones(c, spacing)
            obstacles = carve(c, d["clear"])
            if len(obstacles) <= 100:
                break
        if not 20 <= len(obstacles) <= 100:
            continue
        if any(abs(o["x"]) > LOT + 6 or abs(o["z"]) > LOT + 6 for o in obstacles):
            continue
        way = way_of({"route": route_of(c), "obstacles": obstacles,
                      "finish": {"x": bay[0], "z": bay[1], "heading": bay[2]}})
        cells = {(math.floor(o["x"] / 6), math.floor(o["z"] / 6)) for o in obstacles}
        if way in used["ways"] or any(len(cells & other) * 10 > len(cells | other) * 7 for other in used["cells"]):
            continue
        used["ways"].add(way)
        used["cells"].append(cells)
        used["lines"].append(line)
        used["openings"].append(start_line)
        break
    else:
        raise SystemExit("level %d: no course fits" % n)
    ground_arrows(c)
    # The straight-ahead sign at the start gives way to a turn's sign close after it: the two
    # would light one spot of the screen at once.
    first = c.signs[0]
    if any(math.hypot(s["x"] - first["x"], s["z"] - first["z"]) < 12 for s in c.signs[1:]):
        c.signs = c.signs[1:]
    bw, bl = finish_width_length(finish, d["clear"])
    return {
        "kind": "parking",
        "time": level_time(times.get(str(n)), drive_estimate(c)),
        "reward": 100 + 25 * (n - 1),
        "start": {"x": 0, "z": 0, "heading": 0},
        "finish": {"x": rnd(bay[0]), "z": rnd(bay[1]), "heading": rnd(bay[2]), "width": rnd(bw), "length": rnd(bl)},
        "obstacles": obstacles,
        "pins": [pin_for(c)],
        "signs": c.signs,
        "marks": c.marks,
        "route": route_of(c),
    }


def level_time(drives, estimate):
    """The clock from the drivers' measured drives (the estimate where none is measured)."""
    if not isinstance(drives, dict):
        drives = {"autopilot": drives or estimate}
    a = drives["autopilot"]
    h = drives.get("human", a / 0.8)
    s = drives.get("slow", a / 0.65)
    return int(math.ceil(max(a + LEFT_AUTOPILOT, h + LEFT_HUMAN, s + LEFT_SLOW)))


def turn_point(x, z, degrees):
    a = math.radians(degrees)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def turned(level, degrees):
    """The level laid out turned about the lot's middle: every position and heading in it."""
    def turn(item):
        if "x" in item and "z" in item:
            x, z = turn_point(item["x"], item["z"], degrees)
            item["x"], item["z"] = rnd(x), rnd(z)
        if "heading" in item:
            item["heading"] = rnd((item["heading"] + degrees) % 360)

    for key in ("start", "finish"):
        turn(level[key])
    for key in ("obstacles", "pins", "signs", "marks", "route"):
        for item in level[key]:
            turn(item)
    return level


# Each level starts facing a side of the lot; the first level starts as the lot's entrance does.
# A quarter turn more for each level and for each round of the openings, so two levels with one
# opening never face the same way.
def start_turn(n):
    return 90 * ((n - 1 + (n - 1) // len(OPENINGS)) % 4)


def tune(path):
    """Reads the level check's lines and keeps each level's drive time per driver (a driver
    that did not park keeps its earlier time)."""
    times = {k: v if isinstance(v, dict) else {"autopilot": v} for k, v in load_times().items()}
    pattern = re.compile(r"parking (\d+)( autopilot| human| 70 %)?: won, .*drove ([0-9.]+) s")
    who = {None: "autopilot", " autopilot": "autopilot", " human": "human", " 70 %": "slow"}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line)
            if m:
                times.setdefault(str(int(m.group(1))), {})[who[m.group(2)]] = float(m.group(3))
    with open(TIMES, "w", encoding="utf-8") as f:
        json.dump(dict(sorted(times.items(), key=lambda kv: int(kv[0]))), f, indent=1)
        f.write("\n")
    return times


def load_times():
    if os.path.exists(TIMES):
        with open(TIMES, encoding="utf-8") as f:
            return json.load(f)
    return {}


def main():
    times = tune(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[1] == "--tune" else load_times()
    os.makedirs(OUT, exist_ok=True)
    # No two levels share a way, most of their ground, a route's shape or an opening.
    used = {"ways": set(), "cells": [], "lines": [], "openings": []}
    for n in range(1, 41):
        with open(os.path.join(OUT, "%02d.json" % n), "w", encoding="utf-8") as f:
            json.dump(turned(level(n, times, used), start_turn(n)), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
