#!/usr/bin/env bash
# The level car wears what the garage stored: in a parking level and in FreeMap, with the level's
# window tints, the stored suspension and camber, the driver figure and the plate; and stored
# indices from outside the catalogue show the stock part (or the row the colour tables name),
# never two parts at once, in the garage and in the level alike.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # data folder, scene, script
  printf '%b' "$3" >"$tmp/s.script"
  "$bin" --headless --data-dir "$1" --scene "$2" --script "$tmp/s.script" >"$tmp/out" 2>&1 || { cat "$tmp/out"; return 1; }
}

bought="$tmp/bought"
run "$bought" 0 'set pref int jant 5\nset pref int renk 7\nset pref int renkCam 7\nset pref int neon 3\nset pref int spoyler 3\nset pref int decal 21\nset pref int detail 2\nset pref int detailon 4\nset pref int cover 3\nset pref int egzoz 7\nset pref int driver 4\nset pref float sus_on 0.1\nset pref float sus_arka 0.2\nset pref float camber_on 5\nset pref float camber_arka -2\nset pref string plaka "34 VD 42"\nframes 1\n' \
  || fail "storing the selections"
dressed='frames 2\nexpect value car.rims == 5\nexpect value car.body == "255,69,0,255"\nexpect value car.glass == "255,69,0,30"\nexpect value car.neon == "0,200,0,50"\nexpect value car.neonShown == true\nexpect value car.spoiler == 3\nexpect value car.decal == 21\nexpect value car.detail == 2\nexpect value car.detailon == 4\nexpect value car.cover == 3\nexpect value car.exhaust == 7\nexpect value car.driver == "Driver_4"\nexpect value car.wheel[0].suspension ~= 0.1\nexpect value car.wheel[1].suspension ~= 0.1\nexpect value car.wheel[2].suspension ~= 0.2\nexpect value car.wheel[3].suspension ~= 0.2\nexpect value car.wheel[0].camber ~= -5\nexpect value car.wheel[1].camber ~= -5\nexpect value car.wheel[2].camber ~= 2\nexpect value car.plate == "34 VD 42"\n'
run "$bought" FreeMap "$dressed" || fail "FreeMap car"
run "$bought" Parking "$dressed" || fail "parking car"
# The garage car: the same parts, with the garage's darker tints.
run "$bought" 0 'frames 2\nexpect value car.rims == 5\nexpect value car.glass == "255,48,48,100"\nexpect value car.spoiler == 3\nexpect value car.driver == "Driver_4"\nexpect value car.cover == 3\nexpect value car.wheel[0].z ~= -5\nexpect value car.wheel[1].z ~= 5\nexpect value car.wheel[2].z ~= 2\nexpect value car.plate == "34 VD 42"\n' \
  || fail "garage car"

foreign="$tmp/foreign"
run "$foreign" 0 'set pref int jant 25\nset pref int renk 99\nset pref int renkCam -3\nset pref int neon 77\nset pref int spoyler 40\nset pref int decal 22\nset pref int detail -1\nset pref int detailon 21\nset pref int cover 21\nset pref int egzoz 1000\nset pref int driver 11\nframes 1\n' \
  || fail "storing foreign selections"
stock='frames 2\nexpect value car.rims == 0\nexpect value car.body == "255,255,255,255"\nexpect value car.neon == "255,255,255,50"\nexpect value car.neonShown == true\nexpect value car.spoiler == 0\nexpect value car.decal == 0\nexpect value car.detail == 0\nexpect value car.detailon == 0\nexpect value car.cover == 0\nexpect value car.exhaust == 0\nexpect value car.driver == "Driver_0"\n'
run "$foreign" FreeMap "${stock}expect value car.glass == \"255,255,255,20\"\n" || fail "FreeMap car with foreign selections"
run "$foreign" 0 "${stock}expect value car.glass == \"255,255,255,50\"\n" || fail "garage car with foreign selections"
echo "garage level car: ok"
