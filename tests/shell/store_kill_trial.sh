#!/usr/bin/env bash
# Kill trial: a run of purchases (three rims, one exhaust) is killed by SIGKILL just before each
# of its writes in turn, one fresh data folder per kill point. After every kill the file must
# hold coins and parts in step: the coins are the starting balance less the price of exactly the
# parts owned, and each selection is a part that was bought. Prints the table of kill points,
# trials and trials that lost coins.
set -u
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$tmp/buy.script" <<'EOF'
set pref int money 100000
frames 3
tap Garage
wait 1.1
tap Jant
wait 1.1
tap JantClick_1
tap BuyYes
tap JantClick_2
tap BuyYes
tap JantClick_5
tap BuyYes
tap Jant_back
wait 1.1
tap Egzoz
wait 1.1
tap ExhaustClick_1
tap BuyYes
frames 2
EOF

# Reads the save the way the next start would and prints what is out of step, if anything.
check() {
  python3 - "$1" <<'EOF'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
v = {k: val for k, t, val in db.execute("SELECT key, type, value FROM settings")}
prices = {"j_1": 15000, "j_2": 15000, "j_5": 24000, "e_1": 20000}
owned = [k for k in prices if v.get(k) == 1]
problems = []
if "money" not in v:
    if owned: problems.append("parts %s owned with no coins spent" % owned)
elif v["money"] != 100000 - sum(prices[k] for k in owned):
    problems.append("money %d with %s owned" % (v["money"], owned or "nothing"))
rims = [int(k[2:]) for k in owned if k.startswith("j_")]
if v.get("jant", 0) not in [0] + rims: problems.append("jant %d is not owned" % v["jant"])
if rims and v.get("jant", 0) != max(rims): problems.append("jant %d, last rim bought %d" % (v.get("jant", 0), max(rims)))
if v.get("egzoz", 0) != v.get("egzozSound", 0): problems.append("egzoz and egzozSound differ")
if v.get("egzoz", 0) not in [0] + ([1] if "e_1" in owned else []): problems.append("egzoz not owned")
print("; ".join(problems))
EOF
}

points=0; trials=0; lost=0; finished=0
for n in $(seq 1 200); do
  data="$tmp/data-$n"
  # The inner shell waits for the game, so its "Killed" goes to /dev/null with the rest.
  rc=$(VELMORA_STORE_KILL_AT=$n bash -c '"$@" >/dev/null 2>&1; echo $?' kill-trial \
    "$bin" --headless --data-dir "$data" --scene 0 --script "$tmp/buy.script" 2>/dev/null)
  if [ "$rc" = 0 ]; then finished=1; break; fi
  [ "$rc" = 137 ] || fail "kill point $n: the run ended with $rc, not by the kill"
  points=$((points + 1)); trials=$((trials + 1))
  problem=$(check "$data/settings.db") || fail "kill point $n: the save cannot be read"
  if [ -n "$problem" ]; then
    lost=$((lost + 1))
    echo "kill point $n: $problem"
  fi
  rm -rf "$data"
done
[ "$finished" = 1 ] || fail "the purchase run never finished without a kill"
[ -z "$(check "$data/settings.db")" ] || fail "the unkilled run left the save out of step"
printf '%-12s %7s %5s\n' "kill points" trials lost
printf '%-12s %7s %5s\n' "$points" "$trials" "$lost"
[ "$points" -ge 8 ] || fail "only $points writes in a run of four purchases: the kill points are not reached"
[ "$lost" = 0 ] || fail "$lost of $trials kills left coins and parts out of step"
echo "store kill trial: ok"
