#!/usr/bin/env bash
# Under a virtual X server the swap does not wait for the display: the game must hold its
# frames to the display's rate itself (an idle menu otherwise keeps every core busy), and
# --no-vsync must lift the hold. An untouched menu draws fewer frames still. F3 lays the frame-time readout over the top left corner.
# Needs a display server; where xvfb-run is missing the test steps aside.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 0; }
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # log-file args...
  local log=$1; shift
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$tmp/data" "$@" >"$log" 2>&1 || { cat "$log"; fail "the game failed: $*"; }
}

# The hold: a slow machine can only lower the rate, so the bound holds however busy it is.
run "$tmp/held.log" --seconds 3
grep -q "frames held to" "$tmp/held.log" || { cat "$tmp/held.log"; fail "no hold logged"; }
fps=$(grep -o 'Drew [0-9]* frames in [0-9.]* s ([0-9.]* fps)' "$tmp/held.log" | grep -o '([0-9.]*' | tr -d '(')
[ -n "$fps" ] || fail "no frame count logged"
python3 -c "import sys; sys.exit(0 if float('$fps') <= 66 else 1)" || fail "held menu ran at $fps fps"
run "$tmp/free.log" --seconds 1 --no-vsync
grep -q "frames held to" "$tmp/free.log" && fail "--no-vsync still holds the frames"

# Idle: the menu drops to every third refresh once nothing is pressed for 3 s, and a real pointer
# move brings every refresh back; a driving scene never idles.
cat >"$tmp/idle.sh" <<EOS
"$bin" --data-dir "$tmp/data" --seconds 8 --log "$tmp/idle.log" >/dev/null 2>&1 &
game=\$!
sleep 6
xdotool mousemove 300 300 mousemove 340 320 mousemove 380 340 >/dev/null 2>&1
wait \$game
EOS
if command -v xdotool >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x720x24" bash "$tmp/idle.sh" || fail "the idle run failed"
  idle=$(grep -n "Nothing pressed for a while: every 3 refreshes drawn" "$tmp/idle.log" | head -1 | cut -d: -f1)
  woke=$(grep -n "Input: every refresh drawn" "$tmp/idle.log" | head -1 | cut -d: -f1)
  [ -n "$idle" ] || { cat "$tmp/idle.log"; fail "an untouched menu does not idle"; }
  [ -n "$woke" ] && [ "$woke" -gt "$idle" ] || { cat "$tmp/idle.log"; fail "a pointer move does not wake the idle menu"; }
  fps=$(grep -o 'Drew [0-9]* frames in [0-9.]* s ([0-9.]* fps)' "$tmp/idle.log" | grep -o '([0-9.]*' | tr -d '(')
  python3 -c "import sys; sys.exit(0 if float('$fps') <= 50 else 1)" || fail "the idling menu still ran at $fps fps"
else
  echo "xdotool missing: the wake-up check skipped"
fi
run "$tmp/drive.log" --scene FreeMap --seconds 5
grep -q "Nothing pressed" "$tmp/drive.log" && fail "FreeMap idles"

# The readout: the same frame with and without F3; the readout's dark panel darkens the
# corner between the phase names and their figures.
printf 'frames 2\nwait 1\nscreenshot %s\n' "$tmp/plain.png" >"$tmp/plain.script"
printf 'frames 2\nkey tap F3\nwait 1\nscreenshot %s\n' "$tmp/readout.png" >"$tmp/readout.script"
run "$tmp/plain.log" --scene Showroom --script "$tmp/plain.script"
run "$tmp/readout.log" --scene Showroom --script "$tmp/readout.script"
python3 - "$here/png_probe.py" "$tmp/plain.png" "$tmp/readout.png" <<'PY' || exit 1
import subprocess, sys
probe, plain, readout = sys.argv[1:]
points = ["160,50", "160,82", "160,114"]
def px(img):
    out = subprocess.run([sys.executable, probe, img] + points, capture_output=True, text=True, check=True).stdout
    return [sum(int(v) for v in line.split()) for line in out.splitlines()]
bad = [f"{p}: {a} -> {b}" for p, a, b in zip(points, px(plain), px(readout)) if not b < a * 0.6]
for line in bad:
    print("FAIL: the readout does not darken", line)
sys.exit(1 if bad else 0)
PY
echo "frames held, hold lifted, the menu idles and wakes, readout shown"
