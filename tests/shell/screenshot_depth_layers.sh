#!/usr/bin/env bash
# Paint one depth layer up wins over the surface it lies on, in the surface's very plane, a few
# hundred metres out and seen at a grazing angle, where the depth buffer's steps are coarsest:
# every pixel inside the painted sheet shows the paint, none the ground. Needs a display server;
# where xvfb-run is missing there is nothing to look at and the test steps aside.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 0; }
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --scene DepthLayers --frames 5 --screenshot "$tmp/shot.png" --data-dir "$tmp/data" \
  >"$tmp/log" 2>&1 || { cat "$tmp/log"; echo "FAIL: the scene did not render"; exit 1; }
[ -s "$tmp/shot.png" ] || { echo "FAIL: no screenshot written"; exit 1; }

python3 - "$here" "$tmp/shot.png" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png_probe import read_png
width, height, channels, rows = read_png(sys.argv[2])
assert (width, height) == (1280, 720), (width, height)
def kind(x, y):
    r, g, b = rows[y][x * channels:x * channels + 3]
    if g > 150 and r < 100: return "paint"
    if r > 150 and g < 100: return "ground"
    return "other"
# Well inside the painted sheet's outline on screen (its near edge at y 404, its far one at 336).
inside = [(x, y) for y in range(342, 399) for x in range(540, 741)]
lost = [p for p in inside if kind(*p) != "paint"]
# The ground itself shows round the paint, so a blank picture cannot pass.
ground = [kind(x, 560) for x in range(0, 1280, 40)] + [kind(200, y) for y in range(320, 720, 40)]
bad = []
if lost:
    bad.append(f"{len(lost)} of {len(inside)} pixels of the paint show something else, first at {lost[0]}")
if ground.count("ground") != len(ground):
    bad.append("the ground does not show round the paint")
for line in bad:
    print("FAIL:", line)
sys.exit(1 if bad else 0)
PY
echo "the upper depth layer wins every pixel"
