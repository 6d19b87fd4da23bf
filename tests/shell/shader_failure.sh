#!/usr/bin/env bash
# The renderer's shaders are resources read and compiled at start: a missing or broken one,
# even in a branch only some meshes use, stops the start with a clear reason and a failing exit
# code, rather than a window that draws nothing. Needs a display server.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 0; }
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the game whose resources beside it can be spoilt; it reads those first.
mkdir -p "$tmp/game"
cp "$bin" "$tmp/game/velmora-drive"
cp -r "$here/../../resources" "$tmp/game/resources"
shaders=$tmp/game/resources/shaders
cp -r "$shaders" "$tmp/good"

run() {  # expected-log-text
    rm -rf "$tmp/data"
    xvfb-run -a -s "-screen 0 640x360x24" "$tmp/game/velmora-drive" --data-dir "$tmp/data" --frames 3 \
        --log "$tmp/run.log" >/dev/null 2>&1
    local rc=$?
    [ "$rc" -ne 0 ] || { cat "$tmp/run.log"; fail "exit code 0 with: $1"; }
    grep -qF "$1" "$tmp/run.log" || { cat "$tmp/run.log"; fail "no \"$1\" in the log"; }
    rm -rf "$shaders"; cp -r "$tmp/good" "$shaders"
}

# The untouched copy starts.
xvfb-run -a -s "-screen 0 640x360x24" "$tmp/game/velmora-drive" --data-dir "$tmp/data" --frames 3 \
    --log "$tmp/ok.log" >/dev/null 2>&1 || { cat "$tmp/ok.log"; fail "the untouched copy does not start"; }

echo "vec4 broken(" >>"$shaders/sky.frag"
run "The renderer cannot start: shader sky (fragment) does not compile"

rm "$shaders/overlay.vert"
run "The renderer cannot start: shader file shaders/overlay.vert is missing"

# A mistake only the lamp-lit variant compiles.
sed -i 's|float fall = clamp|float fall = undeclaredName + clamp|' "$shaders/lit.frag"
grep -q undeclaredName "$shaders/lit.frag" || fail "the lamp loop was not found to spoil"
run "The renderer cannot start: shader lit (fragment) does not compile"
echo "missing and broken shaders stop the start with their reason"
