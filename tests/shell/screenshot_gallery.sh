#!/usr/bin/env bash
# The windowed program under a virtual display draws the 3D gallery and saves what it drew:
# the sky, an unlit neon bar on the right (+X) side, the red box on the left, and the mirror
# camera's picture on its screen must all be where the cameras put them.
set -u
bin=$1
if ! command -v xvfb-run >/dev/null; then
  echo "screenshot_gallery: xvfb-run is missing; skipped"
  exit 0
fi
# Under the sanitizer build, what SDL, D-Bus and the GL driver keep until exit is not the game's;
# the unit tests watch the game's own memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot=$work/gallery.png
run() { xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --scene Gallery3D "$@"; }

if ! run --frames 30 --screenshot "$shot" >"$work/log" 2>&1; then
  echo "screenshot_gallery: the windowed run failed:"; cat "$work/log"; exit 1
fi
grep -q "First frame drawn after" "$work/log" || { echo "no first-frame line in the log"; cat "$work/log"; exit 1; }
grep -q "Drew 30 frames in" "$work/log" || { echo "no frame-rate line in the log"; cat "$work/log"; exit 1; }

python3 - "$shot" "$(dirname "$0")" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png_probe import read_png

w, h, ch, rows = read_png(sys.argv[1])
def px(x, y):
    return tuple(rows[y][x * ch:x * ch + 3])

failures = []
def check(name, x, y, ok):
    c = px(x, y)
    print('%-28s at %4d,%3d: %s' % (name, x, y, c))
    if not ok(*c):
        failures.append(name)

if (w, h) != (1280, 720):
    sys.exit('screenshot is %dx%d, not 1280x720' % (w, h))
check('sky near the top', 640, 20, lambda r, g, b: b > 170 and b > r + 40 and b > g + 15)
check('neon bar right of centre', 948, 311, lambda r, g, b: abs(r - 255) <= 8 and abs(g - 51) <= 8 and abs(b - 204) <= 8)
check('red box left of centre', 310, 380, lambda r, g, b: r > 120 and r > 2 * g and r > 2 * b)
check('ground below', 640, 650, lambda r, g, b: g > r and g > b)
# The mirror camera looks back at the row, so on its screen the neon bar (+X) is on the left
# and the red box (-X) on the right; a screen showing nothing, or a flipped picture, fails.
def count(x0, x1, y0, y1, ok):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if ok(*px(x, y)))
magenta = lambda r, g, b: r > 200 and g < 110 and b > 150
red = lambda r, g, b: r > 150 and g < 70 and b < 70
left = count(572, 640, 212, 280, magenta), count(572, 640, 212, 280, red)
right = count(640, 708, 212, 280, magenta), count(640, 708, 212, 280, red)
print('mirror screen: magenta left %d right %d, red left %d right %d' % (left[0], right[0], left[1], right[1]))
if not (left[0] >= 5 and right[0] == 0 and right[1] >= 5):
    failures.append('mirror screen')
if failures:
    sys.exit('wrong colour: ' + ', '.join(failures))
PY

# Scripts run windowed too, and their screenshot command writes the current frame.
printf 'frames 3\nscreenshot "%s"\nexpect scene Gallery3D\n' "$work/scripted.png" >"$work/shot.script"
if ! run --script "$work/shot.script" >"$work/log2" 2>&1; then
  echo "screenshot_gallery: the scripted windowed run failed:"; cat "$work/log2"; exit 1
fi
[ -s "$work/scripted.png" ] || { echo "the script's screenshot is missing"; exit 1; }

# The whole gallery: the widgets are drawn over the scene, in their own colours.
if ! xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --scene Gallery --frames 20 \
    --screenshot "$work/full.png" >"$work/log3" 2>&1; then
  echo "screenshot_gallery: the full gallery failed:"; cat "$work/log3"; exit 1
fi
python3 - "$work/full.png" "$(dirname "$0")" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png_probe import read_png
w, h, ch, rows = read_png(sys.argv[1])
def px(x, y):
    return tuple(rows[y][x * ch:x * ch + 3])
play, sky = px(80, 95), px(640, 4)
print('Play button %s, sky %s' % (play, sky))
# The Play button is the interface's blue, the sky above the title a lighter, greyer blue.
if not (play[2] > 180 and play[2] > play[0] + 100 and play[1] < 140):
    sys.exit('the Play button is not its blue: %s' % (play,))
if not (sky[2] > 150 and sky[2] > sky[0] + 20):
    sys.exit('no sky at the top of the full gallery: %s' % (sky,))
PY
echo "screenshot_gallery: ok"
