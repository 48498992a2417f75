#!/usr/bin/env bash
# The frames a player waits for at the start: the worst frame of the first second of every mode,
# opened directly (--scene) and from the home screen (a recorded tap on its card), and the time
# from launch to the first picture on a first start (no saved data, no sound cache) and on the
# start after it. Each frame is the game's own report (--frame-times): wall time from the end
# of the wait for the frame's time to its picture shown, CPU of every thread of the process (a
# software GL's drawing threads included) and of the game's thread alone. On a loaded machine
# the wall figures wander: read the CPU ones.
#
#   scripts/measure-first-second.sh [BUILD_DIR]      (default build)
#
# Runs in a window on a virtual X screen (xvfb-run) when there is no display, paced like real
# play; SDL_VIDEODRIVER=offscreen measures without one (frames then run flat out). A software
# GL draws with two threads (LP_NUM_THREADS=2, as on a two-core machine) unless told otherwise.
set -euo pipefail
build=${1:-build}
resources=$(cd "$(dirname "$0")/.." && pwd)/resources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
wrap=()
if [[ -z "${SDL_VIDEODRIVER:-}" && -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  wrap=(xvfb-run -a -s "-screen 0 1280x720x24")
  export SDL_VIDEODRIVER=x11
fi
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

# Taps (pixels from the bottom left of a 1280x720 screen) at given frames: "frame x y ...".
taps() {  # file frame x y [frame x y ...]
  local file=$1
  shift
  printf 'grel-input version 2 screen 1280 720 seed 7 frame-time 0.016667\n' >"$file"
  while (($#)); do
    printf 'frame %s touch 0 began %s %s\nframe %s touch 0 ended %s %s\n' "$1" "$2" "$3" "$(($1 + 2))" "$2" "$3" >>"$file"
    shift 3
  done
}

run() {  # out-file data-dir args...
  local out=$1 data=$2
  shift 2
  "${wrap[@]}" "$build/grel-arcade" --resources "$resources" --screen 1280x720 --data-dir "$data" \
    --log-level error --frame-times "$out" "$@" >/dev/null 2>&1 || true
}

# The worst frame of the first second of a scene in a frame-times file: "wall cpu thread" ms.
worst() {  # file scene
  awk -v scene="$2" '
    !/^#/ && $2 == scene {
      if (!seen) { seen = 1; from = $6 - $3 }
      if ($6 - from > 1000) exit
      if ($3 > w) w = $3
      if ($4 > c) c = $4
      if ($5 > t) t = $5
    }
    END { if (seen) printf "%8.1f %8.1f %8.1f\n", w, c, t; else print "   (never reached)" }' "$1"
}

# A steady frame of a scene to hold the first second against: the median CPU (every thread) of its
# frames after the first second.
steady() {  # file scene
  awk -v scene="$2" '
    !/^#/ && $2 == scene {
      if (!seen) { seen = 1; from = $6 - $3 }
      if ($6 - from > 1000) print $4
    }' "$1" | sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%8.1f\n", v[int((NR + 1) / 2)]; else print "       -" }'
}

echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg); video: ${SDL_VIDEODRIVER}; GL threads: ${LP_NUM_THREADS}"
echo
echo "worst frame in the first second of each mode, ms (logic: the same frames headless, no drawing;"
echo "steady: the median CPU of the frames after it)"
printf '%-6s %-8s %8s %8s %8s %8s %8s\n' mode from wall cpu thread logic steady
for scene in Game1 Game2 Game3 Game; do
  rm -rf "$work/data"
  run "$work/$scene.scene" "$work/data" --scene "$scene" --frames 90
  rm -rf "$work/data"
  run "$work/$scene.headless" "$work/data" --scene "$scene" --frames 60 --headless
  printf '%-6s %-8s %s %8s %s\n' "$scene" --scene "$(worst "$work/$scene.scene" "$scene")" \
    "$(worst "$work/$scene.headless" "$scene" | awk '{ print $3 }')" "$(steady "$work/$scene.scene" "$scene")"
done
# From the home screen: the cards across its middle; the race goes through its splash and menu.
taps "$work/Game1.in" 40 180 420
taps "$work/Game2.in" 40 487 420
taps "$work/Game3.in" 40 793 420
taps "$work/Game.in" 40 1100 420 330 246 277
for scene in Game1 Game2 Game3 Game; do
  rm -rf "$work/data"
  frames=$([[ $scene == Game ]] && echo 460 || echo 360)
  run "$work/$scene.home" "$work/data" --scene Home --input "$work/$scene.in" --frames "$frames"
  printf '%-6s %-8s %s\n' "$scene" Home "$(worst "$work/$scene.home" "$scene")"
done

echo
echo "launch to the first picture, ms (the splash, as a player starts the game)"
rm -rf "$work/data"
for start in first second; do
  before=$(date +%s%3N)
  run "$work/$start.start" "$work/data" --frames 2
  awk -v before="$before" -v start="$start" '
    /^# started/ { began = $3 }
    !/^#/ && !done { done = 1; printf "%-7s %8.0f   (%0.f of them before the program ran its own code)\n", start, began + $6 - before, began - before }
  ' "$work/$start.start"
done
