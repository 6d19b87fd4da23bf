#!/usr/bin/env bash
# One writer per save, and a notice when saving is in trouble: while one copy of the game runs and earns, a second copy on the same data
# folder reads the save, says on screen (in the player's language) that it saves nothing, and
# indeed writes nothing, so the first copy's coins are never put back to an older balance.
set -u
bin=$1
tmp=$(mktemp -d)
first=
cleanup() { [ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$tmp/data"

# Headless game time runs far ahead of the clock: many hours of it keep the first copy running.
{ printf 'frames 1\nset pref int language 1\nhost send Sandbox AddMoney 5000\nframes 2\n'; for _ in $(seq 600); do echo 'wait 3600'; done; } >"$tmp/first.script"
"$bin" --headless --data-dir "$data" --scene Sandbox --script "$tmp/first.script" 2>/dev/null &
first=$!
for _ in $(seq 200); do
  grep -q 'settings: opened' "$data/velmora-drive.log" 2>/dev/null && break
  sleep 0.05
done
sleep 0.3

cat >"$tmp/second.script" <<'SCRIPT'
frames 3
expect pref int money == 22500
expect active SaveNoticePanel true
expect text SaveNoticeText "Oyunun başka bir kopyası bu kaydı kullanıyor: burada yapılan ilerleme kaydedilmiyor"
set pref int money 100
set pref int j_3 1
frames 2
SCRIPT
"$bin" --headless --data-dir "$data" --scene 0 --script "$tmp/second.script" --log "$tmp/second.log" ||
  fail "the second copy did not read the save and say it saves nothing"
grep -q 'another copy of the game is saving' "$tmp/second.log" || fail "the second copy did not log why it saves nothing"

kill -9 "$first"; wait "$first" 2>/dev/null; first=
printf 'frames 1\nexpect pref int money == 22500\nexpect missing pref j_3\nexpect active SaveNoticePanel false\n' >"$tmp/after.script"
"$bin" --headless --data-dir "$data" --scene Sandbox --script "$tmp/after.script" ||
  fail "the second copy wrote over the first copy's save"

# A FIFO where the save should be: refused at once (never opened to wait for a writer), said on
# screen, and the game plays on.
fifo="$tmp/fifo"; mkdir "$fifo"; mkfifo "$fifo/settings.db"
printf 'frames 3\nexpect active SaveNoticePanel true\nexpect text SaveNoticeText "The save file cannot be written: progress made now is not saved"\n' >"$tmp/fifo.script"
timeout 20 "$bin" --headless --data-dir "$fifo" --scene 0 --script "$tmp/fifo.script" --log "$tmp/fifo.log" ||
  fail "a FIFO at the save blocked the game or went unsaid ($?)"
grep -q 'is a FIFO, not a file' "$tmp/fifo.log" || fail "the FIFO was not named in the log"
echo "store one writer: ok"
