#!/usr/bin/env bash
# The game installs into a prefix, runs from there on its installed resources (not the source
# tree's), shows up with a menu entry and an icon, and uninstalls without touching anything else:
# a file the user changed since, or anything the lists name outside the prefix, is kept.
set -u
bin=$1
build=$(cd "$(dirname "$bin")" && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix="$tmp/prefix"

# Something of someone else's already in the prefix: it must survive the uninstall.
mkdir -p "$prefix/share/applications" "$prefix/bin"
echo keep >"$prefix/share/applications/other-game.desktop"
echo keep >"$prefix/bin/other-tool"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "install"; }
for f in bin/velmora-drive share/applications/velmora-drive.desktop share/icons/hicolor/256x256/apps/velmora-drive.png \
         share/velmora-drive/resources/Localization/English.csv share/velmora-drive/resources/levels/parking/01.json; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
grep -q '^Exec=velmora-drive$' "$prefix/share/applications/velmora-drive.desktop" || fail "the menu entry does not start the game"
python3 - "$prefix/share/icons/hicolor/256x256/apps/velmora-drive.png" <<'PY' || fail "the icon is not a 256x256 PNG"
import struct, sys
d = open(sys.argv[1], "rb").read(32)
assert d[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", d[16:24]) == (256, 256)
PY

# The installed game, away from the build tree, plays a parking level from its own resources.
cat >"$tmp/s.script" <<'SCRIPT'
frames 2
expect scene SelectParking
tap 1
frames 3
expect scene Parking
expect active finish true
SCRIPT
(cd "$tmp" && "$prefix/bin/velmora-drive" --headless --data-dir "$tmp/data" --scene 2 --script "$tmp/s.script") \
  >"$tmp/run.log" 2>&1 || { cat "$tmp/run.log"; fail "the installed game"; }
grep -q "resources in $prefix/share/velmora-drive/resources" "$tmp/data/velmora-drive.log" \
  || { grep resources "$tmp/data/velmora-drive.log"; fail "the installed game did not use its installed resources"; }

# Changed by the user after the install: kept. Named in the lists but outside the prefix
# (directly, or by a ".." out of it): kept, whatever the lists say.
echo "my_key,My text" >>"$prefix/share/velmora-drive/resources/Localization/English.csv"
echo mine >"$tmp/outside.txt"; echo mine >"$tmp/outside-dots.txt"
for f in "$tmp/outside.txt" "$prefix/share/../../outside-dots.txt"; do
  echo "$f" >>"$build/install_manifest.txt"
  echo "$(sha256sum <"$f" | cut -d' ' -f1) $f" >>"$build/install_checksums.txt"
done

cmake --build "$build" --target uninstall >"$tmp/uninstall.log" 2>&1 || { cat "$tmp/uninstall.log"; fail "uninstall"; }
left=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./bin/other-tool ./share/applications/other-game.desktop ./share/velmora-drive/resources/Localization/English.csv " ] ||
  fail "after the uninstall: $left"
[ -f "$tmp/outside.txt" ] && [ -f "$tmp/outside-dots.txt" ] || fail "a file outside the prefix was removed"
grep -q "Kept .*English.csv (changed since the install)" "$tmp/uninstall.log" || fail "the changed file was not listed"
grep -q "Kept $tmp/outside.txt (outside" "$tmp/uninstall.log" || fail "the file outside the prefix was not listed"
[ -e "$prefix/share/velmora-drive/resources/levels" ] && fail "the game's emptied folders are still there"
echo "install and uninstall: ok"
