#!/usr/bin/env bash
# Frame rates of the windowed game in its driving scenes, the menu and a parking level, under a
# virtual display with Mesa's llvmpipe on LP_NUM_THREADS threads (4 unless set), 1280x720,
# --no-vsync. Each scene runs RUNS times (3) per binary, the binaries taking turns so a busy
# machine weighs on them alike; a run's figure is the median of the renderer's one-second fps
# samples after the first three, and its processor time per frame. Prints one line per run,
# then the medians. A binary written BINARY@full runs with the 3D view held at full resolution.
# Usage: bench/scene_fps.sh BINARY... (e.g. build/velmora-drive build/velmora-drive@full)
set -u
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-3}
command -v xvfb-run >/dev/null || { echo "needs xvfb-run"; exit 1; }
[ $# -ge 1 ] || { echo "usage: $0 BINARY..."; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
scenes=(
  "career_1 SelectCareer career_1"
  "checkpoint_1 SelectCheckpoint checkpoint_1"
  "freemap_spawn_3 FreeMap freemap_3"
  "freemap_spawn_1 FreeMap freemap_1"
  "lap_1 SelectLap lap_1"
  "lap_40 SelectLap lap_40"
  "night Night still"
  "parking_1 SelectParking parking_1"
  "menu MainMenu still"
)
one() {  # binary[@full] scene script -> "fps cpu-ms-per-frame scale%"
  local bin=${1%@full} scene=$2 script=$here/scene_fps/$3.script
  for attempt in $(seq 1 16); do
    rm -rf "$tmp/run"; mkdir -p "$tmp/run/hud"
    if [ "$1" != "$bin" ]; then
      printf 'set pref int full_resolution 1\nframes 1\n' >"$tmp/full.script"
      "$bin" --headless --data-dir "$tmp/run/data" --script "$tmp/full.script" >/dev/null 2>&1
    fi
    # Frames drawn: the script's own count plus the waits at 60 steps a second.
    LP_NUM_THREADS=${LP_NUM_THREADS:-4} GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR=$tmp/run/hud \
      xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "%U %S" -o "$tmp/run/cpu" \
      "$bin" --size 1280x720 --no-vsync --data-dir "$tmp/run/data" --host-config "$here/scene_fps/offline.host.json" \
      --scene "$scene" --script "$script" --log "$tmp/run/log" >"$tmp/run/out" 2>&1
    if [ $? -eq 0 ]; then
      python3 - "$tmp/run" "$script" <<'PY'
import re, statistics, sys
run, script = sys.argv[1:]
fps = [float(l) for l in open(run + "/hud/fps") if l.strip()][3:]
frames = 0
for line in open(script):
    w = line.split()
    if w[:1] == ["frames"]: frames += int(w[1])
    if w[:1] == ["wait"]: frames += round(float(w[1]) * 60)
user, system = map(float, open(run + "/cpu").read().split()[-2:])
scales = re.findall(r"3D view drawn at (\d+) %", open(run + "/log").read())
print("%.1f %.1f %s" % (statistics.median(fps), (user + system) * 1000 / frames, scales[-1] if scales else "100"))
PY
      return
    fi
    grep -q "Free_menu.ran" "$tmp/run/out" || { tail -3 "$tmp/run/out" >&2; echo "failed"; return; }
  done
  echo "no-spawn"
}
bins=("$@")
for round in $(seq 1 "$runs"); do
  for s in "${scenes[@]}"; do
    set -- $s
    for bin in "${bins[@]}"; do
      echo "$1 $bin $(one "$bin" "$2" "$3")" | tee -a "$tmp/all"
    done
  done
done
echo "medians over $runs runs: scene binary fps cpu-ms-per-frame [scales]"
python3 - "$tmp/all" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    w = line.split()
    if len(w) == 5:
        runs.setdefault((w[0], w[1]), []).append((float(w[2]), float(w[3]), w[4]))
for (scene, binary), r in runs.items():
    print("%-16s %-40s %5.1f fps %6.1f ms  [%s]" % (scene, binary, statistics.median(x[0] for x in r),
          statistics.median(x[1] for x in r), " ".join(x[2] for x in r)))
PY
