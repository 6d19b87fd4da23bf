#!/usr/bin/env bash
# The game installs into a prefix, runs from there on its installed resources (not the source
# tree's), shows up with a menu entry and an icon, and uninstalls without touching anything else.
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

cmake --build "$build" --target uninstall >"$tmp/uninstall.log" 2>&1 || { cat "$tmp/uninstall.log"; fail "uninstall"; }
left=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./bin/other-tool ./share/applications/other-game.desktop " ] || fail "after the uninstall: $left"
[ -e "$prefix/share/velmora-drive" ] && fail "the game's data folder is still there"
echo "install and uninstall: ok"
