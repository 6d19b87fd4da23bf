#!/usr/bin/env bash
# Every screen fits every landscape shape it is played on, in both languages: 4:3 (the narrowest
# desktop and tablet), 16:9 (the shape the screens are drawn for), 19.5:9 (a phone's browser on
# its side) and 21:9 (the widest desktop). Each text a player can see fits its box, and every
# text and control stays on screen, keeps clear of the others and is not partly hidden under
# anything drawn over it (the script's "expect layout fits").
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; cat "$tmp/out"; exit 1; }

cat >"$tmp/menu.script" <<'SCRIPT'
frames 3
expect layout fits
tap Play
wait 1.2
expect layout fits
tap Modes_back
wait 1.2
tap Settings
wait 1.2
expect layout fits
tap Settings_back
wait 1.2
tap Garage
wait 1.2
expect layout fits
tap Garage_back
wait 1.2
tap Rate
wait 1.2
expect layout fits
tap Rate_back
wait 1.2
tap Store
frames 2
expect layout fits
tap Store_back
frames 2
tap OriantationQuit
wait 1.2
expect layout fits
SCRIPT

cat >"$tmp/level.script" <<'SCRIPT'
frames 3
expect scene SelectParking
expect layout fits
# A locked level answers with its hint, which keeps clear of the levels (the last level stays
# locked: the runs before win only the first).
tap 40
frames 2
expect active LockedHint true
expect layout fits
tap 1
frames 30
expect scene Parking
expect layout fits
# Each steering layout, the level restarted so its start reads the stored scheme: the wheel on
# the right moves the pedals, the lever and the aids to the other side.
set pref int control 1
tap Pause
tap Restart_Pause
frames 30
expect active steer_right true
expect layout fits
set pref int control 2
tap Pause
tap Restart_Pause
frames 30
expect active ok true
expect layout fits
set pref int control 0
tap Pause
tap Restart_Pause
frames 30
tap Pause
frames 2
expect layout fits
tap Continue
frames 2
# Out of time: the lose panel.
wait 200
expect active Gameover true
expect layout fits
# The skip video counts the level as won: the win panel.
tap NetConnetWin
host video-done
frames 3
expect layout fits
expect active Levelfinish true
SCRIPT

# The lap and ramp selections, a level of each and its lose panel.
cat >"$tmp/lap.script" <<'SCRIPT'
frames 3
expect layout fits
# A locked level answers with its hint, which keeps clear of the levels (the last level stays
# locked: the runs before win only the first).
tap 40
frames 2
expect active LockedHint true
expect layout fits
tap 1
frames 30
expect scene Lap
expect layout fits
tap Pause
frames 2
expect active pauseObje true
expect layout fits
tap Continue
frames 2
wait 50
expect active Gameover true
expect layout fits
# The skip video counts the level as won: the win panel.
tap NetConnetWin
host video-done
frames 3
expect layout fits
SCRIPT
cat >"$tmp/ramp.script" <<'SCRIPT'
frames 3
expect layout fits
# A locked level answers with its hint, which keeps clear of the levels (the last level stays
# locked: the runs before win only the first).
tap 40
frames 2
expect active LockedHint true
expect layout fits
tap 1
frames 30
expect scene Ramp
expect layout fits
tap Pause
frames 2
expect active pauseObje true
expect layout fits
tap Continue
frames 2
key down Up
key down Left
wait 10
expect active Gameover true
expect layout fits
# The skip video counts the level as won: the win panel.
tap NetConnetWin
host video-done
frames 3
expect layout fits
SCRIPT

cat >"$tmp/career.script" <<'SCRIPT'
frames 3
expect scene SelectCareer
expect layout fits
# A locked level answers with its hint, which keeps clear of the levels (the last level stays
# locked: the runs before win only the first).
tap 40
frames 2
expect active LockedHint true
expect layout fits
tap 1
frames 30
expect scene Free_1
expect layout fits
tap Pause
frames 2
expect active pauseObje true
expect layout fits
tap Continue
frames 2
key down Up
wait 1.5
key down Right
wait 3
key up Right
key up Up
expect active Gameover true
expect layout fits
# The skip video counts the level as won: the win panel.
tap NetConnetWin
host video-done
frames 3
expect layout fits
SCRIPT

cat >"$tmp/checkpoint.script" <<'SCRIPT'
frames 3
expect scene SelectCheckpoint
expect layout fits
# A locked level answers with its hint, which keeps clear of the levels (the last level stays
# locked: the runs before win only the first).
tap 40
frames 2
expect active LockedHint true
expect layout fits
tap 1
frames 30
expect scene Free_1
wait 3
expect layout fits
tap Pause
frames 2
expect active pauseObje true
expect layout fits
tap Continue
frames 2
wait 200
expect active timeUp true
expect layout fits
tap NetConnetWin
host video-done
frames 2
expect active finished true
expect layout fits
SCRIPT

host=(--host-config "$(cd "$(dirname "$0")" && pwd)/../scenarios/online.host.json")
for size in 1024x768 1280x720 2340x1080 2560x1080; do
  for lang in 0 1; do
    data="$tmp/data-$lang"
    printf "set pref int language %s\nframes 1\nexpect pref int language == %s\n" "$lang" "$lang" >"$tmp/lang.script"
    "$bin" --headless --data-dir "$data" --script "$tmp/lang.script" >"$tmp/out" 2>&1 || fail "could not choose language $lang"
    "$bin" --headless --size "$size" --data-dir "$data" --script "$tmp/menu.script" >"$tmp/out" 2>&1 \
      || fail "the menus at $size, language $lang"
    "$bin" --headless --size "$size" --data-dir "$data" --scene 2 "${host[@]}" --script "$tmp/level.script" >"$tmp/out" 2>&1 \
      || fail "a parking level at $size, language $lang"
    "$bin" --headless --size "$size" --data-dir "$data" --scene 15 "${host[@]}" --script "$tmp/lap.script" >"$tmp/out" 2>&1 \
      || fail "a lap level at $size, language $lang"
    "$bin" --headless --size "$size" --data-dir "$data" --scene 4 "${host[@]}" --script "$tmp/ramp.script" >"$tmp/out" 2>&1 \
      || fail "a ramp level at $size, language $lang"
    "$bin" --headless --size "$size" --data-dir "$data" --scene 3 "${host[@]}" --script "$tmp/career.script" >"$tmp/out" 2>&1 \
      || fail "career at $size, language $lang"
    "$bin" --headless --size "$size" --data-dir "$data" --scene 1 "${host[@]}" --script "$tmp/checkpoint.script" >"$tmp/out" 2>&1 \
      || fail "checkpoint at $size, language $lang"
  done
done
echo "screens fit every shape: ok"
