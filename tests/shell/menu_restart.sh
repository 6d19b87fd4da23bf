#!/usr/bin/env bash
# What a restart of the game keeps: a map opened by a video is locked again while a bought one
# stays open; an emptied plate stays empty (the stock plate is only for a plate never written).
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$tmp/data"
run() {
  printf '%b' "$1" >"$tmp/s.script"
  "$bin" --headless --data-dir "$data" --scene 0 --script "$tmp/s.script" >"$tmp/out" 2>&1 || { cat "$tmp/out"; return 1; }
}

run 'frames 3\ntap Play\nwait 1.1\ntap NetConnetcCheckFree\nexpect log "解锁游戏模式1视频"\nhost video-done\nframes 2\nexpect active Lock_free false\ntap MapBuyNight\nexpect pref int LockNight == 1\nframes 1\nexpect active Lock_night false\nset pref string plaka ""\n' \
  || fail "first run"
run 'frames 3\ntap Play\nwait 1.1\nexpect value Reward_Free.izlendimi_free == false\nexpect active Lock_free true\nexpect active Lock_night false\nexpect pref int money == 7500\nexpect value Menu.plakaText == ""\nexpect text plakaField ""\n' \
  || fail "after the restart"
echo "menu restart: ok"
