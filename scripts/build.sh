#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given first); the arguments after it go to
# CMake. `-j N` (or JOBS=N in the environment) sets how many compilers run at once; the default
# is one per processor.
#   bash scripts/build.sh -j 4 build-asan -DGREL_SANITIZE=ON
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
case "${1:-}" in
  -j) jobs="${2:?-j needs a number}"; shift 2 ;;
  -j*) jobs="${1#-j}"; shift ;;
esac
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "build.sh: the job count must be a whole number above 0, not '$jobs'" >&2
  exit 2
fi
dir="${1:-build}"; shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
