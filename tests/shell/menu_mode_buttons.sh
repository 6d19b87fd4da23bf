#!/usr/bin/env bash
# Every mode button of the menu: its log line and advert come first, then the loading overlay,
# its mode flag and the load of its scene. A scene this build does not have yet is refused with
# an error and the menu stays usable (the overlay goes away again); a scene it has is entered.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# handler      career checkpoint unlock-key  refused-as          scene
modes=(
  "Parking     false  false      -           'build index 2'     SelectParking"
  "Career      true   false      -           'build index 3'     SelectCareer"
  "Checkpoint  false  true       -           'build index 1'     SelectCheckpoint"
  "Ramp        false  false      -           'build index 4'     SelectRamp"
  "Lap         false  false      -           'build index 15'    SelectLap"
  "Free        false  false      LockFree    \"'FreeMap'\"       FreeMap"
  "Drift_Mode  false  false      LockDrift   \"'Drift'\"         Drift"
  "Night_Mode  false  false      LockNight   \"'Night'\"         Night"
  "Stunt_Mode  false  false      LockStunt   \"'Stunt'\"         Stunt"
  "Race_Mode   false  false      LockRace    \"'Race'\"          Race"
)

for row in "${modes[@]}"; do
  eval "set -- $row"
  handler=$1 career=$2 checkpoint=$3 unlock=$4 refused=$5 scene=$6
  s="$tmp/$handler.script"
  {
    [ "$unlock" != - ] && echo "set pref int $unlock 1"
    echo "frames 3"
    echo "tap Play"
    echo "wait 1.1"
    echo "tap $handler"
    echo 'expect log "选择模式按钮YS"'
    echo 'expect log "ShowAD:ShowSelectMode"'
    echo "expect active loading true"
    echo "expect value Menu.career == $career"
    echo "expect value Menu.checkpoint == $checkpoint"
    echo "frames 3"
  } >"$s"
  data="$tmp/data-$handler"
  "$bin" --headless --data-dir "$data" --scene 0 --script "$s" >"$tmp/$handler.out" 2>&1 || { cat "$tmp/$handler.out"; fail "$handler"; }
  # The advert is asked for before the load is even tried.
  ad=$(grep -n "ShowAD:ShowSelectMode" "$data/velmora-drive.log" | head -1 | cut -d: -f1)
  if grep -q "Scene $refused cannot be loaded" "$data/velmora-drive.log"; then
    err=$(grep -n "Scene $refused cannot be loaded" "$data/velmora-drive.log" | head -1 | cut -d: -f1)
    [ "$ad" -lt "$err" ] || fail "$handler: advert after the load"
    printf 'frames 3\nexpect scene MainMenu\nexpect active loading false\n' >>"$s"
  else
    printf 'expect scene %s\n' "$scene" >>"$s"
  fi
  "$bin" --headless --data-dir "$tmp/again-$handler" --scene 0 --script "$s" >"$tmp/$handler.out" 2>&1 || { cat "$tmp/$handler.out"; fail "$handler after the load"; }
done
echo "menu mode buttons: ok"
