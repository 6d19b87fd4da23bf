#!/usr/bin/env bash
# The language at first start follows the desktop (Turkish on a Turkish desktop, English on any
# other) and is stored; a language the player chose wins over the desktop at every later start.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # data-dir language script-text
  printf '%b' "$3" >"$tmp/s.script"
  env -u LC_ALL -u LC_MESSAGES LANGUAGE="$2" LANG="$2" "$bin" --headless --data-dir "$1" --scene 0 --script "$tmp/s.script" \
    >"$tmp/out" 2>&1 || { cat "$tmp/out"; return 1; }
}

turkish='expect missing pref language\nframes 3\nexpect pref int language == 1\nexpect pref string localization == "Turkish"\nexpect text Play/Text "Oyna"\n'
english='expect missing pref language\nframes 3\nexpect pref int language == 0\nexpect pref string localization == "English"\nexpect text Play/Text "Play"\n'

# desktop language     expected first start
cases=(
  "tr_TR.UTF-8         turkish"
  "tr                  turkish"
  "en_US.UTF-8         english"
  "de_DE.UTF-8         english"
  "zh_CN.UTF-8         english"
  "C                   english"
)
for c in "${cases[@]}"; do
  set -- $c
  want=${!2}
  run "$tmp/first-$1" "$1" "$want" || fail "first start on a $1 desktop"
done

# On a Turkish desktop the player switches to English: later starts stay English.
data="$tmp/chosen"
run "$data" tr_TR.UTF-8 'frames 3\ntap Settings\nwait 1.1\nexpect text ChangeLanguage/Text "Türkçe"\ntap ChangeLanguage\nexpect pref int language == 0\nexpect text Play/Text "Play"\n' \
  || fail "switching to English"
run "$data" tr_TR.UTF-8 'frames 3\nexpect pref int language == 0\nexpect text Play/Text "Play"\nexpect text Settings/Text "Settings"\n' \
  || fail "the chosen English did not survive a restart on a Turkish desktop"
echo "menu language: ok"
