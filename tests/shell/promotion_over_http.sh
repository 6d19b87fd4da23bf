#!/usr/bin/env bash
# The main menu's promotion through the real program and a real web server: the record and its
# picture come over HTTP from the address in the host config; the first display of a run stays
# shut, the next one (back from the parking selection) opens with the cached picture; the host
# config's panel values show or hide the menu's host-configured elements.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$tmp/out" ] && cat "$tmp/out"; exit 1; }

mkdir -p "$tmp/www"
python3 - "$tmp/www/picture.jpg" <<'PY' || fail "cannot write a test picture"
import sys, struct, zlib
# A tiny PNG (the game decodes PNG as well as JPEG and caches it as JPEG).
w, h = 8, 4
rows = b"".join(b"\x00" + b"".join(bytes([x * 30, y * 60, 120]) for x in range(w)) for y in range(h))
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

# A free port: the server binds port 0 and says which it got.
python3 - "$tmp/www" "$tmp/port" >"$tmp/server.log" 2>&1 <<'PY' &
import http.server, socketserver, sys, os, functools
os.chdir(sys.argv[1])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
with socketserver.TCPServer(("127.0.0.1", 0), handler) as s:
    open(sys.argv[2], "w").write(str(s.server_address[1]))
    s.serve_forever()
PY
server_pid=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.05; done
[ -s "$tmp/port" ] || fail "the test server did not start"
port=$(cat "$tmp/port")
base="http://127.0.0.1:$port"

cat >"$tmp/www/promotion.json" <<JSON
{"showPromo": true, "id": "com.velmora.other", "name": "../../escape", "playStoreID": "javascript:alert(1)",
 "btnText": "Try it", "isReward": false, "rewardAmount": 0, "image": "$base/picture.jpg"}
JSON
cat >"$tmp/host.json" <<JSON
{"network": "online", "promotionUrl": "$base/promotion.json", "allowHttp": true,
 "panels": {"setEmail": "help", "setMoreGame": "1"}}
JSON

cat >"$tmp/s.script" <<'SCRIPT'
frames 3
settle
expect log "host: SetEmail(\"EmailPanel\", \"setEmail\", \"-1\")"
expect active EmailPanel true
expect active MoreGamePanel true
expect active PolicyPanel false
expect log "隐藏PolicyPanel"
expect log "隐藏ZhuxiaoPanel"
expect active Panel_CrossPromotion false
expect value CrossPromotion.isFirstOpen == false
tap Play
wait 1.1
tap Parking
wait 0.5
expect scene SelectParking
key tap Escape
wait 0.5
expect scene MainMenu
settle
expect active Panel_CrossPromotion true
expect text OpenPlatformStore/Text "Try it"
tap OpenPlatformStore
expect log "Refused to open"
expect active Panel_CrossPromotion false
expect pref int promo_com.velmora.other == 1
SCRIPT

data="$tmp/data"
"$bin" --headless --data-dir "$data" --host-config "$tmp/host.json" --scene 0 --script "$tmp/s.script" >"$tmp/out" 2>&1 \
  || fail "the promotion run"
# The picture was fetched once and cached inside the cache folder, whatever the record's name said.
[ -f "$data/Velmora Games/______escape.jpg" ] || { ls -R "$data"; fail "the picture is not in the cache"; }
[ -e "$tmp/escape.jpg" ] && fail "a file was written outside the cache folder"
hits=$(grep -c "GET /picture.jpg" "$tmp/server.log")
[ "$hits" -eq 1 ] || fail "the picture was asked for $hits times"
echo "promotion over http: ok"
