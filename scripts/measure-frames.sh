#!/usr/bin/env bash
# CPU time of a drawn frame in play, across all threads (the software GL's included), and the
# peak resident memory, in every mode at 1280x720. Each mode runs twice from a recorded tap on
# its start button, for SHORT and LONG frames; the difference of the two runs' user + system
# time over the difference of their frame counts is the cost of a frame in play, start-up left
# out. CPU time, not wall time: the figure holds on a loaded machine.
#
#   scripts/measure-frames.sh [BUILD_DIR] [SHORT] [LONG]     (default build 200 500)
#
# SDL_VIDEODRIVER defaults to offscreen (no window; the GL is whatever EGL offers, llvmpipe on a
# machine without graphics hardware).
set -euo pipefail
build=${1:-build}
short=${2:-200}
long=${3:-500}
resources=$(cd "$(dirname "$0")/.." && pwd)/resources
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Taps on each mode's start button a moment after it opens (pixels from the bottom left).
tap() {  # file x y
  printf 'grel-input version 2 screen 1280 720 seed 7 frame-time 0.016667\n' >"$1"
  printf 'frame 30 touch 0 began %s %s\nframe 32 touch 0 ended %s %s\n' "$2" "$3" "$2" "$3" >>"$1"
}
tap "$work/Game1" 640 88
tap "$work/Game2" 640 280
tap "$work/Game3" 640 65
tap "$work/Menu" 246 277

run() {  # scene frames -> "cpu_seconds peak_kib"
  /usr/bin/time -o "$work/time" -f '%U %S %M' "$build/grel-arcade" --scene "$1" --input "$work/$1" \
    --frames "$2" --resources "$resources" --screen 1280x720 --data-dir "$work/data" --log-level error >/dev/null 2>&1
  awk '{ printf "%.2f %d\n", $1 + $2, $3 }' "$work/time"
}

echo "cores: $(nproc); GL: ${SDL_VIDEODRIVER}; frames $short and $long"
printf '%-6s %12s %14s\n' mode "ms CPU/frame" "peak RSS MiB"
for scene in Game1 Game2 Game3 Menu; do
  read -r cpuShort _ < <(run "$scene" "$short")
  read -r cpuLong peak < <(run "$scene" "$long")
  awk -v s="$scene" -v a="$cpuShort" -v b="$cpuLong" -v n="$((long - short))" -v m="$peak" \
    'BEGIN { printf "%-6s %12.1f %14.0f\n", s, (b - a) * 1000 / n, m / 1024 }'
done
