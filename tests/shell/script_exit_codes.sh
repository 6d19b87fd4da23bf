#!/usr/bin/env bash
# The script runner's contract: 0 when every expectation held, 1 naming each failed line with
# its actual value, 2 for a script that cannot be parsed.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'frames 2\nexpect scene Sandbox\nexpect value time.frameCount == 2\n' >"$tmp/ok.script"
"$bin" --headless --data-dir "$tmp/d1" --scene Sandbox --script "$tmp/ok.script" 2>"$tmp/ok.err" || fail "passing script exited $?"

printf 'frames 1\n# a comment\nexpect value time.frameCount == 1\nexpect value time.scale == 3\nexpect scene Elsewhere\n' >"$tmp/bad.script"
"$bin" --headless --data-dir "$tmp/d2" --scene Sandbox --script "$tmp/bad.script" 2>"$tmp/bad.err"
rc=$?
[ "$rc" = 1 ] || fail "a false expect exited $rc, not 1"
grep -q 'script line 4 failed: expect value time.scale == 3: actual 1' "$tmp/bad.err" || { cat "$tmp/bad.err"; fail "line 4 and its actual value not named"; }
grep -q 'script line 5 failed: expect scene Elsewhere: actual Sandbox' "$tmp/bad.err" || fail "line 5 not named"
grep -q 'line 3 failed' "$tmp/bad.err" && fail "a line that held was reported"

for broken in 'fly away' 'expect value time.scale' 'key down NoSuchKey' 'expect text "unclosed'; do
  printf 'frames 1\n%s\n' "$broken" >"$tmp/parse.script"
  "$bin" --headless --data-dir "$tmp/d3" --scene Sandbox --script "$tmp/parse.script" 2>"$tmp/parse.err"
  rc=$?
  case "$broken" in
    'key down NoSuchKey') [ "$rc" = 1 ] || fail "'$broken' exited $rc, not 1 (an unknown key fails its line)";;
    *) [ "$rc" = 2 ] || fail "'$broken' exited $rc, not 2"; grep -q 'script line 2' "$tmp/parse.err" || fail "parse error line not named";;
  esac
done

"$bin" --headless --data-dir "$tmp/d4" --script "$tmp/missing.script" 2>/dev/null
[ $? = 2 ] || fail "a missing script file should exit 2"
"$bin" --bogus 2>/dev/null
[ $? = 2 ] || fail "an unknown option should exit 2"
# Numbers and names that cannot be honoured end the run with a message, never hang or pass.
printf 'wait 1e300\n' >"$tmp/wait.script"
printf 'frames 2147483647\n' >"$tmp/frames.script"
mkdir "$tmp/folder.script"
while IFS='|' read -r want args; do
  # shellcheck disable=SC2086
  timeout 60 "$bin" --headless --data-dir "$tmp/d5" $args >"$tmp/range.out" 2>&1
  rc=$?
  [ "$rc" = "$want" ] || { cat "$tmp/range.out"; fail "'$args' exited $rc, not $want"; }
  grep -q . "$tmp/range.out" || fail "'$args' said nothing"
done <<EOF
2|--seconds 1e300
2|--dt 1e-300 --seconds 1
2|--frames 1e12
2|--scene NoSuchScene
2|--scene 97
2|--script $tmp/folder.script
1|--scene Sandbox --script $tmp/wait.script
1|--scene Sandbox --script $tmp/frames.script
EOF
# Empty values are refused before anything runs: no endless headless run, no save in the
# player's own folder (HOME points into the scratch folder to catch one).
for opt in --script --data-dir --scene --host-config --log --screenshot; do
  HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" timeout 20 "$bin" --headless --frames 1 "$opt" "" >"$tmp/empty.out" 2>&1
  rc=$?
  [ "$rc" = 2 ] || { cat "$tmp/empty.out"; fail "$opt \"\" exited $rc, not 2"; }
  grep -q -- "$opt needs a value" "$tmp/empty.out" || fail "$opt \"\" was refused without saying why"
done
[ -e "$tmp/home" ] && fail "an empty option wrote into the home folder"
# A byte-order mark before the first line is not part of it.
printf '\xef\xbb\xbfframes 2\nexpect value time.frameCount == 2\n' >"$tmp/bom.script"
"$bin" --headless --data-dir "$tmp/d6" --scene Sandbox --script "$tmp/bom.script" 2>"$tmp/bom.err" || { cat "$tmp/bom.err"; fail "a script with a byte-order mark failed"; }
echo "script exit codes: ok"
