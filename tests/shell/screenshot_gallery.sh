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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot=$work/gallery.png
run() { xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --scene Gallery3D "$@"; }

if ! run --frames 30 --screenshot "$shot" >"$work/log" 2>&1; then
  echo "screenshot_gallery: the windowed run failed:"; cat "$work/log"; exit 1
fi
grep -q "First frame drawn after" "$work/log" || { echo "no first-frame line in the log"; cat "$work/log"; exit 1; }
grep -q "Drew 30 frames in" "$work/log" || { echo "no frame-rate line in the log"; cat "$work/log"; exit 1; }

python3 - "$shot" <<'PY' || exit 1
import struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit('not a PNG')
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit('unexpected PNG format %d/%d' % (depth, colour))
            channels = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows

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
echo "screenshot_gallery: ok"
