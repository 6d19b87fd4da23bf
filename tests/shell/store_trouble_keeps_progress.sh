#!/usr/bin/env bash
# A settings file in trouble is not a damaged file: with the disk full, the file unreadable
# (mode 000) or its folder read-only, the game still starts and plays, the file is neither
# moved nor changed, and the player's coins are all there once the trouble is gone.
# Root ignores permissions, so as root the game runs as "nobody" for those cases; the full
# disk is a real 64 KiB tmpfs, which needs root (without it that case is skipped, and the unit
# tests' file-size limit stands in for it).
set -u
bin=$1
tmp=$(mktemp -d)
mnt=""
cleanup() {
  [ -n "$mnt" ] && umount "$mnt" 2>/dev/null
  chmod -R u+rwX "$tmp" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
chmod 755 "$tmp"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_player[@]}" true 2>/dev/null || { echo "store trouble: skipped (root here may not become another user)"; exit 0; }
fi

printf 'set pref int money 5000\nset pref string plaka "34 VD 1907"\n' >"$tmp/save.script"
play() {  # play DATA EXPECTED-MONEY: the game reads what it can and spends a little
  local data=$1 want=$2
  if [ "$want" = none ]; then printf 'expect missing pref money\nset pref int money 17600\nframes 2\n' >"$tmp/play.script"
  else printf 'expect pref int money == %s\nset pref int money 5100\nframes 2\n' "$want" >"$tmp/play.script"; fi
  "${as_player[@]}" "$bin" --headless --data-dir "$data" --log "$tmp/play.log" --scene Sandbox \
    --script "$tmp/play.script" 2>"$tmp/play.err"
}
check_kept() {  # check_kept DATA WHAT: the file is as it was and the progress is there
  local data=$1 what=$2
  cmp -s "$data/settings.db" "$tmp/original.db" || fail "$what: settings.db was changed"
  ls "$data"/settings.db.corrupt-* >/dev/null 2>&1 && fail "$what: settings.db was moved aside"
  printf 'expect pref int money == 5000\nexpect pref string plaka == "34 VD 1907"\n' >"$tmp/check.script"
  "$bin" --headless --data-dir "$data" --log "$tmp/check.log" --scene Sandbox --script "$tmp/check.script" \
    2>"$tmp/check.err" || { cat "$tmp/check.err"; fail "$what: the player's coins are gone"; }
}
fresh_store() {  # fresh_store DATA: a cleanly closed store holding the player's progress
  mkdir -p "$1"
  "$bin" --headless --data-dir "$1" --log "$tmp/save.log" --scene Sandbox --script "$tmp/save.script" 2>/dev/null \
    || fail "could not write the first store"
  cp "$1/settings.db" "$tmp/original.db"
  [ -e "$1/settings.db-wal" ] && fail "the store left its WAL behind on a clean exit"
  chown -R 65534:65534 "$1" 2>/dev/null || true
}

# Unreadable file: defaults this run, nothing written over the player's file.
d="$tmp/mode000"; fresh_store "$d"
chmod 000 "$d/settings.db"
play "$d" none || { cat "$tmp/play.err"; fail "mode 000: the game did not play on defaults"; }
grep -q 'cannot be read either' "$tmp/play.err" || { cat "$tmp/play.err"; fail "mode 000: no warning said why"; }
chmod 644 "$d/settings.db"
check_kept "$d" "mode 000"

# Read-only folder: the coins are read and shown; the run's changes stay in memory.
d="$tmp/readonly"; fresh_store "$d"
chmod 555 "$d"
play "$d" 5000 || { cat "$tmp/play.err"; fail "read-only folder: the stored coins were not read"; }
grep -q 'read from it' "$tmp/play.err" || { cat "$tmp/play.err"; fail "read-only folder: no warning said why"; }
chmod 755 "$d"
check_kept "$d" "read-only folder"

# Full disk: a 64 KiB tmpfs with the store on it and nothing left free.
mkdir "$tmp/full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$tmp/full" 2>/dev/null; then
  mnt="$tmp/full"
  fresh_store "$tmp/seed"
  cp "$tmp/seed/settings.db" "$mnt/settings.db"
  dd if=/dev/zero of="$mnt/filler" bs=1k 2>/dev/null
  as_player=()
  play "$mnt" 5000 || { cat "$tmp/play.err"; fail "full disk: the stored coins were not read"; }
  rm -f "$mnt/filler"
  cp "$tmp/play.err" "$tmp/full.err"
  check_kept "$mnt" "full disk"
  grep -q "cannot save\|cannot be" "$tmp/full.err" || { cat "$tmp/full.err"; fail "full disk: no warning said why"; }
else
  echo "full disk: skipped (mounting a tmpfs needs root)"
fi
echo "store trouble keeps progress: ok"
