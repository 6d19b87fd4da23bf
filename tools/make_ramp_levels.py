#!/usr/bin/env python3
"""Writes the 40 ramp courses to resources/levels/ramp/NN.json.

A course is a chain of decks on piers over a lake: run-ups, kicker ramps with a gap to a landing
deck, narrow bridges and banked turns, ending in a finish pad whose chute guides the car onto
the finish spot, even for a car held flat out. The water under it all is the fail zone. From level 2 every course turns and from
level 3 crosses bridges; no course lies over another with the same pieces (tools/
check_courses.py). The levels climb: more and longer jumps that need more speed, narrower
bridges, tighter turns. A landing deck is an island: the way on turns off its far end, and
straight ahead lies the lake. A car that took the kicker too slowly falls short into the gap; one
that took it well too fast lands too far down the deck to stop for the turn, or flies past the
deck's end altogether.

Each jump is worked out from the flight of a car leaving the kicker's lip: the gap and the
landing deck are placed so that a window of speeds round the planned one lands on the deck.
The route the level check's autopilot drives carries the planned speed; the kicker's points are
marked "hold": up the kicker the car coasts on its momentum (so the take-off speed does not
hang on the engine), and nothing past the gap is braked for before it flies.
Run from the repository root: python3 tools/make_ramp_levels.py
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_courses  # noqa: E402  the same test of two courses being one

OUT = os.path.join("resources", "levels", "ramp")
G = 9.81
DECK_Y = 4.0        # deck top above the water
THICK = 0.8         # deck and ramp thickness
MAX_PIECE = 20.0    # longest deck box
KICK_PIECE = 3.0    # length of each of a kicker's three pieces
KICK_LOSS = 0.4     # m/s a coasting car loses up a kicker beyond the climb (the level check's figure)
CAR_HALF = 2.2      # half the car's length: its centre lands this far after its rear wheels touch
LANDING_BRAKE = 4.0  # m/s^2 a car that has landed brakes at for the turn off the landing deck
LANDING_REACTION = 0.6  # s from touching down to braking
CHUTE = 1.92        # the finish chute's inner width; the car is 1.8 wide, so it runs within 0.06 of the middle


def r2(v):
    return round(v, 2)


def flight(v, angle, drop):
    """Horizontal distance a body flies from the lip at speed v and angle (rad) to land `drop` lower."""
    vx, vy = v * math.cos(angle), v * math.sin(angle)
    t = (vy + math.sqrt(vy * vy + 2 * G * drop)) / G
    return vx * t


class Course:
    def __init__(self, rng):
        self.rng = rng
        self.x, self.z, self.y, self.h = 0.0, 0.0, DECK_Y, 0.0
        self.surfaces, self.walls, self.route, self.scenery = [], [], [], []
        self.width = 10.0

    def fwd(self, h=None):
        h = math.radians(self.h if h is None else h)
        return math.sin(h), math.cos(h)

    def right(self, h=None):
        h = math.radians(self.h if h is None else h)
        return math.cos(h), -math.sin(h)

    def slab(self, kind, length, width, rise=0.0, bank=0.0, thick=THICK, overlap=0.0):
        """A box whose top face starts here and runs `length` ahead, rising `rise`. A long flat
        one is laid in pieces: the wheels' rays lose precision on a box much longer than a car."""
        if rise == 0 and bank == 0 and length > MAX_PIECE:
            pieces = int(math.ceil(length / MAX_PIECE))
            x, z = self.x, self.z
            fx, fz = self.fwd()
            for i in range(pieces):
                self.x, self.z = x + fx * length * i / pieces, z + fz * length * i / pieces
                self.slab(kind, length / pieces, width, thick=thick, overlap=0.02)
            self.x, self.z = x, z
            return
        fx, fz = self.fwd()
        pitch = -math.degrees(math.atan2(rise, length))
        p, b, h = math.radians(pitch), math.radians(bank), math.radians(self.h)
        # The top face's centre, then down half the thickness along the face's normal.
        top = (self.x + fx * length / 2, self.y + rise / 2, self.z + fz * length / 2)
        n = (-math.sin(b) * math.cos(h) + math.sin(h) * math.sin(p) * math.cos(b),
             math.cos(p) * math.cos(b),
             math.sin(b) * math.sin(h) + math.cos(h) * math.sin(p) * math.cos(b))
        c = [top[i] - n[i] * thick / 2 for i in range(3)]
        self.surfaces.append({"type": kind, "x": r2(c[0]), "y": r2(c[1]), "z": r2(c[2]), "sx": r2(width), "sy": thick,
                              "sz": r2(math.hypot(length, rise) + overlap), "pitch": r2(pitch), "heading": r2(self.h),
                              "bank": r2(bank)})

    def point(self, speed, hold=False):
        p = {"x": r2(self.x), "z": r2(self.z), "speed": r2(speed)}
        if hold:
            p["hold"] = True
        self.route.append(p)

    def advance(self, d, rise=0.0):
        fx, fz = self.fwd()
        self.x += fx * d
        self.z += fz * d
        self.y += rise

    def run(self, length, width, speed, kind="deck"):
        self.slab(kind, length, width)
        if kind == "deck" and width >= 6:
            # Lamps on the deck's edge every 25 m.
            rx, rz = self.right()
            fx, fz = self.fwd()
            for k in range(int(length // 25)):
                s = 12 + 25 * k
                side = 1 if k % 2 else -1
                self.scenery.append({"type": "lamp", "x": r2(self.x + fx * s + rx * side * (width / 2 - 0.3)),
                                     "y": r2(self.y), "z": r2(self.z + fz * s + rz * side * (width / 2 - 0.3)),
                                     "heading": r2(self.h + (90 if side < 0 else -90))})
        steps = max(1, int(length // 4))
        for _ in range(steps):
            self.point(speed)
            self.advance(length / steps)

    def jump(self, speed, angle_deg, window, drop, turn_speed, width):
        """Kicker, gap, landing deck. `window` (m/s) either side of speed still lands on the deck
        and stops for the turn off its end, taken at `turn_speed`."""
        angle = math.radians(angle_deg)
        # A kicker curves up in three pieces, steeper each, so the car is not jolted at its foot;
        # it leaves the lip at the last piece's angle. Up the kicker the car flies on its
        # momentum: the pedals are left alone from its foot.
        rise = 0.0
        for k in (1, 2, 3):
            piece_rise = KICK_PIECE * math.tan(angle * k / 3)
            self.slab("ramp", KICK_PIECE, width, rise=piece_rise, overlap=0.05)
            self.point(speed, hold=True)
            self.advance(KICK_PIECE, piece_rise)
            rise += piece_rise
        self.point(speed, hold=True)
        # Coasting up the kicker costs what the climb takes and a little more: the car leaves
        # the lip slower than it came.
        lip = math.sqrt(max(1.0, speed * speed - 2 * G * rise)) - KICK_LOSS
        lo, hi = lip - window, lip + window
        near = flight(lo, angle, rise + drop) - CAR_HALF
        far = flight(hi, angle, rise + drop) + CAR_HALF
        gap = max(3.0, near)
        # The landing deck: from the gap's far edge to past the longest flight in the window,
        # then just long enough for a car landing there to brake for the turn off the deck's
        # end, a moment late. Any longer and a car well over the speed gets away with it.
        brake = max(0.0, (hi * hi - turn_speed * turn_speed) / (2 * LANDING_BRAKE)) + LANDING_REACTION * hi + 3
        land_len = (far - gap) + brake
        self.advance(gap)
        self.y = self.y - rise - drop
        self.slab("deck", land_len, width)
        steps = max(1, int(land_len // 4))
        for i in range(steps):
            self.point(speed if i * land_len / steps < far - gap else turn_speed)
            self.advance(land_len / steps)
        return gap

    def bank(self, angle, radius, width, bank_deg, speed):
        pieces = max(6, int(abs(angle) / 6))
        step = angle / pieces
        seg = abs(math.radians(step)) * radius
        turn = 1 if angle > 0 else -1  # positive heading change turns right
        for i in range(pieces):
            # The bank builds up over the first quarter and eases off over the last.
            u = (i + 0.5) / pieces
            ease = min(1.0, u / 0.25, (1 - u) / 0.25)
            self.h += step / 2
            self.slab("bank", seg, width, bank=-turn * bank_deg * ease, overlap=0.6)
            self.point(speed)
            self.advance(seg)
            self.h += step / 2

    def finish(self, width):
        """The finish pad: a funnel of rails into a chute; the spot is in the chute's middle."""
        pad = 34.0
        self.slab("finishpad", pad, max(width, 10))
        fx, fz = self.fwd()
        rx, rz = self.right()
        x0, z0 = self.x, self.z

        def at(along, across, y):
            return x0 + fx * along + rx * across, y, z0 + fz * along + rz * across

        def rail(along0, across0, along1, across1, kind="rail", height=1.0):
            ax, _, az = at(along0, across0, 0)
            bx, _, bz = at(along1, across1, 0)
            h = math.degrees(math.atan2(bx - ax, bz - az))
            self.walls.append({"type": kind, "x": r2((ax + bx) / 2), "y": r2(self.y + height / 2), "z": r2((az + bz) / 2),
                               "sx": 0.3, "sy": height, "sz": r2(math.hypot(bx - ax, bz - az) + 0.3), "heading": r2(h)})

        # The funnel narrows a little past the chute's width and overlaps the chute's start, so
        # a car sliding along it never meets the chute rail's end face.
        funnel_end = CHUTE / 2 - 0.01 + 0.15
        chute = CHUTE / 2 + 0.01 + 0.15
        for side in (-1, 1):
            rail(0, side * 4.2, 17, side * funnel_end)   # the funnel
            rail(17.1, side * chute, 24.5, side * chute)  # the chute
        rail(pad - 0.5, -5, pad - 0.5, 5, kind="wall")  # the stop at the pad's end
        for k in range(5):
            self.point(5.0 if k < 3 else 4.0)
            self.advance(4.0)
        self.finish_spot = at(21, 0, self.y)
        for k in range(4):
            self.point(4.0)
            self.advance(3.0)
        self.heading_end = self.h


def level(n, attempt=0):
    rng = random.Random(500 + n + 7919 * attempt)
    t = (n - 1) / 39.0
    c = Course(rng)
    deck_w = 10.0 - 3.0 * t
    bridge_w = 5.0 - 2.0 * t
    jumps = 1 + int(t * 2.99)
    window = 3.0 - 1.8 * t        # m/s either side of the planned take-off speed
    base_speed = 11.0 + 8.0 * t
    has_bridge = n >= 3
    has_bank = n >= 2
    turn_radius = 18 - 4 * t      # the flat turn off each landing deck
    turn_speed = math.sqrt(4.5 * turn_radius)

    sections = []
    for j in range(jumps):
        sections.append(("jump", base_speed + rng.uniform(-1.0, 1.0) * (1 + 2 * t)))
        if has_bridge and (j == 0 or rng.random() < 0.5):
            sections.append(("bridge", 9.0 + 3 * t))
        if has_bank:
            radius = 40 - 15 * t
            sections.append(("bank", math.sqrt(4.5 * radius)))
    sections.append(("finish", 6.0))

    def runup(v_from, v_to):
        """Deck enough to reach v_to from v_from at the gentle pull a road car has at speed (a
        weaker car than ours still makes it), and to line up: the finish is approached down a
        straight."""
        least = 40.0 if v_to == sections[-1][1] else 20.0
        return max(least, (v_to * v_to - v_from * v_from) / (2 * 0.7) + 20)

    c.run(max(70.0, runup(0, sections[0][1])), deck_w, sections[0][1])
    turn_sign = 1 if n % 2 else -1
    for i, (kind, speed) in enumerate(sections[:-1]):
        next_speed = sections[i + 1][1]
        if kind == "jump":
            drop = rng.choice([0.0, 0.0, 1.0, 2.0]) if n > 3 else 0.0
            if c.y - drop < 2.5:
                drop = 0.0
            c.jump(speed, 11 + 4 * t, window, drop, turn_speed, deck_w)
            c.bank(rng.choice([45, 60, 75]) * turn_sign, turn_radius, deck_w, 6, turn_speed)
            turn_sign = -turn_sign
            c.run(runup(turn_speed, next_speed), deck_w, next_speed)
        elif kind == "bridge":
            c.run(40 + 50 * t, bridge_w, speed, kind="bridge")
            c.run(runup(speed, next_speed), deck_w, next_speed)
        else:
            angle = rng.choice([60, 75, 90]) * turn_sign
            turn_sign = -turn_sign
            c.bank(angle, 40 - 15 * t, deck_w, 8 + 10 * t, speed)
            c.run(runup(speed, next_speed), deck_w, next_speed)
    c.finish(deck_w)

    xs = [s["x"] for s in c.surfaces]
    zs = [s["z"] for s in c.surfaces]
    x0, x1, z0, z1 = min(xs) - 60, max(xs) + 60, min(zs) - 60, max(zs) + 60
    fails = [{"type": "water", "x": r2((x0 + x1) / 2), "y": -3.75, "z": r2((z0 + z1) / 2), "sx": r2(x1 - x0), "sy": 8.5,
              "sz": r2(z1 - z0)}]
    # The shore: hills and trees round the lake, buoys and rocks in it, a tower by the finish.
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    span = max(x1 - x0, z1 - z0) / 2 + 120
    for k in range(26):
        a = 2 * math.pi * k / 26 + rng.uniform(-0.1, 0.1)
        r = span + rng.uniform(0, 80)
        c.scenery.append({"type": "hill", "x": r2(cx + math.cos(a) * r), "z": r2(cz + math.sin(a) * r),
                          "sx": r2(rng.uniform(50, 90)), "sy": r2(rng.uniform(25, 60)), "sz": r2(rng.uniform(50, 90))})
        for _ in range(3):
            rr = span - rng.uniform(5, 30)
            aa = a + rng.uniform(-0.12, 0.12)
            c.scenery.append({"type": "tree", "x": r2(cx + math.cos(aa) * rr), "z": r2(cz + math.sin(aa) * rr),
                              "sy": r2(rng.uniform(1.0, 1.8))})
    for s in c.surfaces[::3]:
        for side in (-1, 1):
            h = math.radians(s["heading"])
            off = s["sx"] / 2 + rng.uniform(6, 14)
            c.scenery.append({"type": "buoy" if rng.random() < 0.7 else "rock",
                              "x": r2(s["x"] + math.cos(h) * off * side), "z": r2(s["z"] - math.sin(h) * off * side),
                              "sx": 1.2, "sy": 1.0, "sz": 1.4})
    fx, _, fz = c.finish_spot
    c.scenery.append({"type": "tower", "x": r2(fx + 14), "z": r2(fz + 6), "sy": 16})
    return {
        "kind": "ramp",
        "reward": 200 + 35 * (n - 1),
        "start": {"x": c.route[1]["x"], "y": DECK_Y, "z": c.route[1]["z"], "heading": 0},
        "finish": {"x": r2(fx), "y": r2(c.finish_spot[1]), "z": r2(fz), "heading": r2(c.heading_end)},
        "surfaces": c.surfaces,
        "walls": c.walls,
        "fails": fails,
        "scenery": c.scenery,
        "route": c.route,
    }


def copies(data, made):
    line, kinds = check_courses.route_points(data), check_courses.features(data)
    return any(kinds == other_kinds and check_courses.one_course(line, other, False) < check_courses.SHAPE_NEAR * 1.2
               for other, other_kinds in made)


def main():
    os.makedirs(OUT, exist_ok=True)
    made = []
    for n in range(1, 41):
        # No course may lie over an earlier one with the same pieces: draw again until it differs.
        for attempt in range(60):
            data = level(n, attempt)
            if not copies(data, made):
                break
        else:
            raise SystemExit("ramp %02d: every course drawn is a copy of an earlier one" % n)
        made.append((check_courses.route_points(data), check_courses.features(data)))
        with open(os.path.join(OUT, "%02d.json" % n), "w", encoding="utf-8") as f:
            json.dump(data, f, separators=(",", ":"))
            f.write("\n")
        kinds = [s["type"] for s in data["surfaces"]]
        print("ramp %02d: %d ramps, %d bridges, %d bank pieces" % (n, kinds.count("ramp"), kinds.count("bridge"),
                                                                    kinds.count("bank")))


if __name__ == "__main__":
    main()
