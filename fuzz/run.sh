#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, each for SECONDS on its own corpus (seeded from
# resources/ and fuzz/seeds/, with the target's dictionary), and fails when any finds a crash, a
# leak, a timeout or a blow-up of memory. Targets run side by side, one per core.
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]     (default: 60 seconds, every target)
# What a target found is left in BUILD_DIR/fuzz/artifacts/, its output in BUILD_DIR/fuzz/logs/.
set -euo pipefail
build="$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}" && pwd)"
seconds="${2:-60}"
shift $(( $# < 2 ? $# : 2 ))
fuzz="$build/fuzz"

if [ "${GREL_FUZZ_ONE:-}" != "" ]; then
  name="$GREL_FUZZ_ONE"
  corpus="$fuzz/corpus/$name"
  mkdir -p "$corpus" "$fuzz/artifacts" "$fuzz/logs"
  while IFS= read -r seed; do
    [ -n "$seed" ] && cp "$seed" "$corpus/seed-$(sha1sum < "$seed" | cut -c1-16)"
  done < "$fuzz/$name.seeds"
  # -timeout: one input may take at most this long; -rss_limit_mb: nor this much memory.
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$fuzz/grel-fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="$fuzz/$name.dict" -artifact_prefix="$fuzz/artifacts/$name-" -print_final_stats=1 \
      "$corpus" > "$fuzz/logs/$name.log" 2>&1; then
    echo "fuzz $name: clean after ${seconds}s ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$fuzz/logs/$name.log" | grep -o '[0-9]*$') inputs)"
  else
    echo "fuzz $name: FAILED, see $fuzz/logs/$name.log; the input is in $fuzz/artifacts/"
    grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "$fuzz/logs/$name.log" | head -20
    exit 1
  fi
  exit 0
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then mapfile -t targets < <(grep -v '^$' "$fuzz/targets.txt"); fi
printf '%s\n' "${targets[@]}" |
  GREL_FUZZ_ONE= xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} env GREL_FUZZ_ONE={} bash "$0" "$build" "$seconds"
