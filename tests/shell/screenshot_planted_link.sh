#!/usr/bin/env bash
# A screenshot never writes through a link planted at its name or at a temporary name beside
# it: the file the link points at keeps its bytes, and the screenshot is a file of its own.
set -u
bin=$1
if ! command -v xvfb-run >/dev/null; then
  echo "screenshot_planted_link: xvfb-run is missing; skipped"
  exit 0
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
printf 'precious' >"$work/victim"
ln -s "$work/victim" "$work/shot.png"
ln -s "$work/victim" "$work/shot.png.part"
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --scene Gallery3D --frames 5 \
  --screenshot "$work/shot.png" >"$work/log" 2>&1 || { cat "$work/log"; fail "the windowed run failed"; }
[ "$(cat "$work/victim")" = precious ] || fail "the screenshot was written through a planted link"
[ -f "$work/shot.png" ] && [ ! -L "$work/shot.png" ] || fail "the screenshot is not a file of its own"
head -c 8 "$work/shot.png" | od -An -c | grep -q 'P   N   G' || fail "the screenshot is not a PNG"
echo "screenshot planted link: ok"
