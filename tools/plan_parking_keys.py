#!/usr/bin/env python3
"""Plans a keyboard drive of a parking level as a person would play it, and writes it out as a
scenario script that replays those key presses.

The "person" looks at the car every quarter of a second and acts on what they saw a quarter of a
second before (a 0.25 s reaction), with whole-key presses in whole frames: the pedal is held or
not for a whole quarter, a steering key is tapped for 0.1 s or held for the quarter. They steer
for a point a few metres along the level's route and keep to a walking pace, braking to a stop
on the bay. Each step runs the real program headless from the start of the level with the
presses chosen so far, so what the script replays is exactly what was planned.

    tools/plan_parking_keys.py build/velmora-drive LEVEL OUT.script
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

FPS = 60
SLOT = 15      # frames a person takes to see and react: 0.25 s
TAP = 6        # frames of a short steering tap: 0.1 s
# The steering keys' feel, as the player learns it (degrees of wheel, a second).
CENTRE_RATE, GROWTH, RETURN, LOCK = 150.0, 3.0, 2.0, 500.0
MAX_ROAD_ANGLE = 35.0   # degrees of road wheel at full lock
WHEELBASE = 2.6         # m, about
PROBES = ["car.x", "car.z", "car.heading", "car.speed", "steer.wheelAngle", "CollisionDetect.gameOver"]


def level(n):
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "resources", "levels", "parking", "%02d.json" % n)) as f:
        return json.load(f)


def prelude(n):
    lines = ["set pref int p_%d 3" % i for i in range(n - 1)]
    lines += ["frames 2", "tap %d" % n, "frames 3", "expect scene Parking",
              "expect value Level_Park.selectedLeveL_park == %d" % (n - 1), "wait 1"]
    return lines


def run(binary, lines):
    with tempfile.TemporaryDirectory() as data, tempfile.NamedTemporaryFile("w", suffix=".script") as s:
        s.write("\n".join(lines + ["expect value %s == ?" % p for p in PROBES]) + "\n")
        s.flush()
        out = subprocess.run([binary, "--headless", "--data-dir", data, "--scene", "2", "--script", s.name],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    state = {}
    for p in PROBES:
        m = re.search(r"expect value %s == \?: actual (\S+)" % re.escape(p), out)
        state[p] = m.group(1) if m else None
    return {"x": float(state["car.x"]), "z": float(state["car.z"]), "heading": float(state["car.heading"]),
            "speed": float(state["car.speed"]), "wheel": float(state["steer.wheelAngle"]),
            "crashed": state["CollisionDetect.gameOver"] == "true"}


def key_step(angle, direction, frames, resting=False):
    """The wheel after `frames` of one steering key (+1 left, -1 right) from `angle`."""
    for _ in range(frames):
        if resting:
            return angle
        returning = angle * direction < 0
        rate = CENTRE_RATE + GROWTH * abs(angle)
        if returning:
            rate *= RETURN
        nxt = angle + direction * rate / FPS
        if returning and nxt * direction >= 0:
            return 0.0
        angle = max(-LOCK, min(LOCK, nxt))
    return angle


def wanted_wheel(st, route, finish):
    """The wheel angle that points the car at a spot about three metres ahead on the route."""
    h = math.radians(st["heading"])
    fwd = (math.sin(h), math.cos(h))
    rear = (st["x"] - fwd[0] * WHEELBASE / 2, st["z"] - fwd[1] * WHEELBASE / 2)
    pts = [(p["x"], p["z"]) for p in route] + [(finish["x"], finish["z"])]
    nearest = min(range(len(pts)), key=lambda i: math.dist(pts[i], rear))
    target = pts[-1]
    for p in pts[nearest:]:
        if math.dist(p, rear) >= 3.5:
            target = p
            break
    dx, dz = target[0] - rear[0], target[1] - rear[1]
    ld = math.hypot(dx, dz)
    # Angle of the target to the right of the car's nose.
    alpha = math.atan2(dx * fwd[1] - dz * fwd[0], dx * fwd[0] + dz * fwd[1])
    road = math.degrees(math.atan2(2 * WHEELBASE * math.sin(alpha), max(ld, 0.5)))
    return max(-LOCK, min(LOCK, -road / MAX_ROAD_ANGLE * LOCK))


def remaining(st, finish):
    """Metres still to go to the bay's centre, along the bay."""
    fh = math.radians(finish["heading"])
    return (finish["x"] - st["x"]) * math.sin(fh) + (finish["z"] - st["z"]) * math.cos(fh)


def decide(seen, lag_s, route, finish, keys):
    """One quarter's presses from what was seen a quarter ago."""
    # Where the car will be when the presses start, as a player's eye guesses it.
    ahead = dict(seen)
    h = math.radians(seen["heading"])
    ahead["x"] += math.sin(h) * seen["speed"] * lag_s
    ahead["z"] += math.cos(h) * seen["speed"] * lag_s
    rem = remaining(ahead, finish)
    v = seen["speed"]
    cruise = 3.0 if rem > 8 else 1.6
    pedal = None
    if rem < 0.35 + v * v / 8.0 or v > cruise + 0.6:
        pedal = "Down" if v > 0.05 else None
    elif v < cruise - 0.4:
        pedal = "Up"
    want = wanted_wheel(ahead, route, finish)
    wheel = keys["wheel"]
    err = want - wheel
    steer_key, steer_frames = None, 0
    if abs(err) > 12:
        d = 1 if err > 0 else -1
        best = min((0, TAP, SLOT), key=lambda f: abs(want - key_step(wheel, d, f, keys["resting"] and d == keys["last_dir"])))
        if best:
            steer_key, steer_frames = ("Left" if d > 0 else "Right"), best
    return pedal, steer_key, steer_frames


def plan(binary, n, limit_s=40):
    lv = level(n)
    route, finish = lv["route"], lv["finish"]
    lines = prelude(n)
    held_pedal = None
    keys = {"wheel": 0.0, "resting": False, "last_dir": 0}
    seen = run(binary, lines)
    for _ in range(int(limit_s * FPS / SLOT)):
        pedal, skey, sframes = decide(seen, SLOT / FPS, route, finish, keys)
        if pedal != held_pedal:
            if held_pedal:
                lines.append("key up " + held_pedal)
            if pedal:
                lines.append("key down " + pedal)
            held_pedal = pedal
        now = run(binary, lines)  # the car as the presses begin: the person's next look
        if skey:
            d = 1 if skey == "Left" else -1
            lines += ["key down " + skey, "frames %d" % sframes, "key up " + skey]
            if SLOT - sframes:
                lines.append("frames %d" % (SLOT - sframes))
        else:
            lines.append("frames %d" % SLOT)
        after = run(binary, lines)
        keys = {"wheel": after["wheel"], "resting": skey is not None and after["wheel"] == 0,
                "last_dir": (1 if skey == "Left" else -1) if skey else 0}
        seen = now
        if after["crashed"]:
            raise SystemExit("level %d: the plan touched a cone at %s" % (n, after))
        if abs(after["speed"]) < 0.05 and abs(remaining(after, finish)) < 0.8 and held_pedal == "Down":
            lines += ["key up Down", "wait 1"]
            return lines, after
    raise SystemExit("level %d: no stop on the bay in %d s" % (n, limit_s))


def held_on(lines):
    """A key let go and pressed again in the same instant is a key held on."""
    out = []
    for line in lines:
        if out and line.startswith("key down ") and out[-1] == "key up " + line[len("key down "):]:
            out.pop()
        else:
            out.append(line)
    return out


def main():
    binary, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    lines, end = plan(binary, n)
    lines = held_on(lines)
    lv = level(n)
    header = ["#! --scene 2",
              "# Parking level %d by keys, as a person drives it: reactions a quarter of a second late," % n,
              "# whole-key presses (a 0.1 s tap or a held quarter), the pedal held or not for a whole",
              "# quarter. Written by tools/plan_parking_keys.py; the car ends %.2f m from the bay's centre." %
              math.dist((end["x"], end["z"]), (lv["finish"]["x"], lv["finish"]["z"]))]
    tail = ["expect value CollisionDetect.gameOver == false", "expect active Levelfinish true",
            "expect active Gameover false", "expect pref int p_%d >= 1" % (n - 1)]
    with open(out, "w") as f:
        f.write("\n".join(header + lines + tail) + "\n")


if __name__ == "__main__":
    main()
