#!/usr/bin/env bash
# The career and checkpoint selection screens: a level button opens the city map its index
# calls for (odd index "Free_0", even "Free_1"), with the chosen mode's controller and content
# and the other mode's hidden.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# screen button map     index-probe                        index career cp    spawner content
rows=(
  "3      1      Free_1  Level_Career.selectedLeveL_career  0     true   false true    finish"
  "3      2      Free_0  Level_Career.selectedLeveL_career  1     true   false true    finish"
  "3      17     Free_1  Level_Career.selectedLeveL_career  16    true   false true    CareerLevel_17"
  "1      1      Free_1  Level_Cp.selectedLeveL_cp          0     false  true  false   checkpoint"
  "1      2      Free_0  Level_Cp.selectedLeveL_cp          1     false  true  false   CheckpointLevel_02"
  "1      40     Free_0  Level_Cp.selectedLeveL_cp          39    false  true  false   CheckpointLevel_40"
)
for row in "${rows[@]}"; do
  set -- $row
  screen=$1 button=$2 map=$3 probe=$4 index=$5 career=$6 cp=$7 spawner=$8 content=$9
  s="$tmp/s.script"
  {
    echo "frames 3"
    echo "expect value $probe == -1"
    # Every level is open for this check.
    for n in $(seq 0 39); do echo "set pref int career_$n 1"; echo "set pref int cp_$n 1"; done
    echo "frames 1"
    echo "tap $button"
    echo "expect active loading true"
    echo "frames 3"
    echo "expect scene $map"
    echo "expect value $probe == $index"
    echo "expect active GameManager_career $career"
    echo "expect active GameManager_cp $cp"
    echo "expect active spawner $spawner"
    echo "expect active $content true"
    echo "wait 1"
    echo "expect no log \"Level levels/\""
  } >"$s"
  "$bin" --headless --data-dir "$tmp/data" --scene "$screen" --script "$s" >"$tmp/out" 2>&1 \
    || { cat "$tmp/out"; fail "screen $screen button $button"; }
done

# The padlocks: level n opens once level n - 1 is finished, per mode.
s="$tmp/locks.script"
printf '%s\n' "set pref int career_3 1" "set pref int cp_5 1" "frames 3" \
  "expect interactable 5 true" "expect interactable 6 false" "expect active 6/Lock true" \
  "expect interactable 1 true" >"$s"
"$bin" --headless --data-dir "$tmp/locks" --scene 3 --script "$s" >"$tmp/out" 2>&1 || { cat "$tmp/out"; fail "career locks"; }
printf '%s\n' "frames 3" "expect interactable 7 true" "expect interactable 5 false" "key tap Escape" "frames 2" \
  "expect scene MainMenu" >"$s"
"$bin" --headless --data-dir "$tmp/locks" --scene 1 --script "$s" >"$tmp/out" 2>&1 || { cat "$tmp/out"; fail "checkpoint locks"; }
echo "city level buttons: ok"
