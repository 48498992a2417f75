#!/usr/bin/env bash
# Installs everything the game, its tests and its benchmarks need on a Debian 12 machine.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config \
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libbullet-dev \
  libpugixml-dev libyaml-cpp-dev libstb-dev fonts-dejavu-core \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libgl1-mesa-dri libegl1 mesa-utils locales \
  openjdk-17-jdk-headless >/dev/null
# The settings reader is tested under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi
