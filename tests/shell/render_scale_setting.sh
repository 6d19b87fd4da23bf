#!/usr/bin/env bash
# The stored "Full resolution" choice reaches the window's renderer at start: the heaviest city
# map then never has its 3D view drawn smaller, however slow its frames. On one rasterizer
# thread the same map in Auto is well over the 60 fps budget, so there the view is scaled.
# Needs a display server; where xvfb-run is missing the test steps aside.
set -u
bin=$1
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 0; }
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # log-file
    LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$tmp/data" --size 1280x720 --no-vsync \
        --scene Free_1 --script "$tmp/drive.script" --log "$1" >/dev/null 2>&1 || { cat "$1"; fail "the windowed run failed"; }
}
printf 'frames 100\n' >"$tmp/drive.script"
run "$tmp/auto.log"
grep -q "3D view drawn at" "$tmp/auto.log" || { cat "$tmp/auto.log"; fail "Auto never scaled a view far over the budget"; }

printf 'set pref int full_resolution 1\nframes 1\n' >"$tmp/store.script"
"$bin" --headless --data-dir "$tmp/data" --script "$tmp/store.script" >"$tmp/store.log" 2>&1 || { cat "$tmp/store.log"; fail "storing the choice"; }
run "$tmp/full.log"
grep -q "3D view: full resolution" "$tmp/full.log" || { cat "$tmp/full.log"; fail "the stored choice did not reach the renderer"; }
grep -q "3D view drawn at" "$tmp/full.log" && { grep "3D view" "$tmp/full.log"; fail "the view was scaled although Full resolution is stored"; }
echo "Auto scaled the view, Full resolution held it from the start"
