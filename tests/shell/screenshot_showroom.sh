#!/usr/bin/env bash
# The showroom as a player sees it: the stock car is white, a stored paint of 2 turns its body
# red, and the backdrop, sky and plinth keep their own colours. Needs a display server; where
# xvfb-run is missing there is nothing to look at and the test steps aside.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 0; }
# Under the sanitizer build, what SDL and the GL driver keep until exit is not the game's.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

shoot() {  # data-dir output
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --scene Showroom --frames 30 --screenshot "$2" --data-dir "$1" \
    >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "showroom did not render"; }
  [ -s "$2" ] || fail "no screenshot written"
}

# Door panels of the car's left side, the sky in the top right corner, the plinth's front.
points="560,330 600,320 520,320"
sky="1200,60"
plinth="640,650"

shoot "$tmp/stock" "$tmp/stock.png"
printf 'set pref int renk 2\nframes 1\nexpect pref int renk == 2\n' >"$tmp/red.script"
"$bin" --headless --data-dir "$tmp/red" --scene Showroom --script "$tmp/red.script" >/dev/null 2>&1 || fail "could not store the paint"
shoot "$tmp/red" "$tmp/red.png"

python3 - "$here/png_probe.py" "$tmp/stock.png" "$tmp/red.png" "$points" "$sky" "$plinth" <<'PY' || exit 1
import subprocess, sys
probe, stock, red, points, sky, plinth = sys.argv[1:]
def px(img, pts):
    out = subprocess.run([sys.executable, probe, img] + pts.split(), capture_output=True, text=True, check=True).stdout
    return [tuple(int(v) for v in line.split()) for line in out.splitlines()]
bad = []
for (r, g, b) in px(stock, points):
    if min(r, g, b) < 150 or max(r, g, b) - min(r, g, b) > 30:
        bad.append(f"stock body not white: {r},{g},{b}")
for (r, g, b) in px(red, points):
    if r < 100 or g > 70 or b > 70:
        bad.append(f"painted body not red: {r},{g},{b}")
for img in (stock, red):
    (r, g, b), = px(img, sky)
    if b < r + 30:
        bad.append(f"sky not blue in {img}: {r},{g},{b}")
(a,), (c,) = px(stock, plinth), px(red, plinth)
if a != c:
    bad.append(f"plinth changed with the paint: {a} vs {c}")
for line in bad:
    print("FAIL:", line)
sys.exit(1 if bad else 0)
PY
echo "showroom pixels as expected"
