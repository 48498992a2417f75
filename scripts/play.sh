#!/usr/bin/env bash
# Installs, builds and runs the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec ./build/grel-arcade "$@"
