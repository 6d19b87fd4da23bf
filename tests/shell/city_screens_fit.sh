#!/usr/bin/env bash
# The career and checkpoint screens fit every desktop shape in both languages: the selection
# screens, a city map in each mode with its lose panel, and the checkpoint win panel.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; cat "$tmp/out"; exit 1; }

cat >"$tmp/career.script" <<'SCRIPT'
frames 3
expect scene SelectCareer
expect layout fits
tap 1
frames 30
expect scene Free_1
expect layout fits
key down Up
wait 1.5
key down Right
wait 3
key up Right
key up Up
expect active Gameover true
expect layout fits
SCRIPT

cat >"$tmp/checkpoint.script" <<'SCRIPT'
frames 3
expect scene SelectCheckpoint
expect layout fits
tap 1
frames 30
expect scene Free_1
wait 3
expect layout fits
wait 200
expect active timeUp true
expect layout fits
tap NetConnetWin
host video-done
frames 2
expect active finished true
expect layout fits
SCRIPT

for size in 1024x768 1280x800 1280x720 2560x1080; do
  for lang in 0 1; do
    data="$tmp/data-$lang"
    "$bin" --headless --data-dir "$data" --script <(printf 'set pref int language %s\nframes 1\n' "$lang") >"$tmp/out" 2>&1
    "$bin" --headless --size "$size" --data-dir "$data" --scene 3 --script "$tmp/career.script" >"$tmp/out" 2>&1 \
      || fail "career at $size, language $lang"
    "$bin" --headless --size "$size" --data-dir "$data" --scene 1 --script "$tmp/checkpoint.script" >"$tmp/out" 2>&1 \
      || fail "checkpoint at $size, language $lang"
  done
done
echo "city screens fit every shape: ok"
