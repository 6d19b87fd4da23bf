#!/usr/bin/env bash
# Stored values outlive the program: a clean exit, a SIGKILL in the middle of play, and a
# settings file that was damaged while the game was away.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$tmp/data"

printf 'frames 1\nset pref string plaka "34 ÇĞŞ 07"\nset pref float sound 0.25\nhost send Sandbox AddMoney 1234\nframes 2\n' >"$tmp/write.script"
"$bin" --headless --data-dir "$data" --scene Sandbox --script "$tmp/write.script" 2>/dev/null || fail "writer exited $?"
printf 'expect pref int money == 18734\nexpect pref string plaka == "34 ÇĞŞ 07"\nexpect pref float sound ~= 0.25\n' >"$tmp/read.script"
"$bin" --headless --data-dir "$data" --scene Sandbox --script "$tmp/read.script" || fail "values lost across a restart"

# Killed while running: what was written before stays.
printf 'frames 1\nhost send Sandbox AddMoney 1\nframes 2\nwait 3600\n' >"$tmp/long.script"
"$bin" --headless --data-dir "$data" --scene Sandbox --script "$tmp/long.script" 2>/dev/null &
pid=$!
for _ in $(seq 100); do
  sleep 0.05
  grep -q 'ShowAD\|opened' "$data/velmora-drive.log" 2>/dev/null && break
done
sleep 0.5
kill -9 $pid; wait $pid 2>/dev/null
printf 'expect pref int money == 18735\n' >"$tmp/after.script"
"$bin" --headless --data-dir "$data" --scene Sandbox --script "$tmp/after.script" || fail "a kill lost a write that had returned"

# A damaged file is moved aside; the game starts from defaults and goes on.
head -c 4096 /dev/urandom >"$data/settings.db"; rm -f "$data/settings.db-wal" "$data/settings.db-shm"
printf 'frames 1\nexpect missing pref money\nhost send Sandbox AddMoney 5\nframes 2\nexpect pref int money == 17505\n' >"$tmp/fresh.script"
"$bin" --headless --data-dir "$data" --scene Sandbox --script "$tmp/fresh.script" 2>"$tmp/fresh.err" || fail "no fresh start after a damaged file"
ls "$data"/settings.db.corrupt-* >/dev/null 2>&1 || fail "the damaged file was not kept aside"
echo "store survives restart and kill: ok"
