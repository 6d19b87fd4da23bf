#!/usr/bin/env bash
# The garage's screens keep every text and control whole and on screen on a 4:3, a 19.5:9 and a
# 21:9 screen as well as the 16:9 one the scenario runs at.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
for size in 1024x768 2340x1080 2560x1080; do
  "$bin" --headless --size "$size" --data-dir "$tmp/$size" --scene 0 --script "$here/../scenarios/garage_layout.script" >"$tmp/out" 2>&1 \
    || { cat "$tmp/out"; echo "FAIL: garage layout at $size"; exit 1; }
done
echo "garage layout on every shape: ok"
