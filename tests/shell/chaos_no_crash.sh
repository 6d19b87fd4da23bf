#!/usr/bin/env bash
# A restless player: thousands of random taps, presses, fingers, keys, tilts and video reports in
# the driving scenes must never crash the game (a missing or hidden button only fails its line).
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp" <<'PY'
import random, sys
random.seed(11)
drive = ["Gaz", "Fren", "El_Fren", "Vites_D", "Vites_R", "Sol", "Sag", "TCSon", "TCSoff", "ABSon", "ABSoff",
         "ESPon", "ESPoff", "CarHorn", "SignalLeft", "SignalRight", "SignalAll", "WiperOn", "WiperOff", "Pause",
         "Continue", "Restart_Pause", "ResetCar", "NextCam", "ShiftUp", "ShiftDown", "NetConnetBonus",
         "NetConnetWin", "NextLevel", "Restart"]
keys = ["W", "S", "A", "D", "Space", "Return", "C", "R", "Q", "E", "X", "H", "Escape", "Left", "Right", "LeftCtrl"]
for name, pre in [("park", ["frames 2", "tap 1", "frames 3"]), ("free", ["set pref int manuelGear 1", "frames 3"]),
                  ("drift", ["set pref int control 3", "frames 3"]), ("lap", ["frames 2", "tap 1", "frames 3"]),
                  ("ramp", ["set pref int control 2", "frames 2", "tap 1", "frames 3"])]:
    lines, held = list(pre), set()
    for _ in range(1200):
        r, b = random.random(), random.choice(drive)
        if r < 0.35: lines.append("tap " + b)
        elif r < 0.5 and b not in held: lines.append("press " + b); held.add(b)
        elif r < 0.6 and held: lines.append("release " + held.pop())
        elif r < 0.7: lines.append("touch %s %d %d %d" % (random.choice(["down", "move", "up"]), random.randint(1, 4),
                                                          random.randint(0, 1279), random.randint(0, 719)))
        elif r < 0.78: lines.append("key %s %s" % (random.choice(["down", "up", "tap"]), random.choice(keys)))
        elif r < 0.82: lines.append("tilt %.2f" % random.uniform(-2, 2))
        elif r < 0.85: lines.append("host video-done")
        else: lines.append("wait %.2f" % random.uniform(0.02, 1.5))
    open("%s/%s.script" % (sys.argv[1], name), "w").write("\n".join(lines) + "\n")
PY
for run in "park 2" "free FreeMap" "drift Drift" "lap 15" "ramp 4"; do
  set -- $run
  "$bin" --headless --scene "$2" --data-dir "$tmp/data-$1" --script "$tmp/$1.script" >"$tmp/$1.out" 2>&1
  rc=$?
  if [ "$rc" -gt 1 ] || grep -qE "runtime error|ERROR: AddressSanitizer" "$tmp/$1.out"; then
    echo "FAIL: $1 ended with $rc"; grep -E "runtime error|ERROR|SUMMARY" "$tmp/$1.out" | head -5; exit 1
  fi
  # The game really played along: the pause button was pressed and answered many times.
  [ "$(grep -c 'ShowAD:ShowPause' "$tmp/$1.out")" -ge 5 ] || { echo "FAIL: $1 never reached the driving controls"; exit 1; }
done
echo "chaos: no crash"
