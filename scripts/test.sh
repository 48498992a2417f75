#!/usr/bin/env bash
# Installs, builds and runs the whole test suite. Arguments go to CMake (CI: -DGREL_WERROR=ON);
# JOBS=N builds and tests N at a time (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build "$@"
cd build && ctest --output-on-failure -j "${JOBS:-$(nproc)}"
