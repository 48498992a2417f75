#!/usr/bin/env bash
# Installs everything the game, its tests and its benchmarks need on a Debian 12 machine.
# Installs nothing (and asks for no password) when nothing is missing; waits while another
# install holds the package manager's lock (one started at boot, say) rather than failing.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libbullet-dev
  libpugixml-dev libyaml-cpp-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 mesa-utils locales
  openjdk-17-jdk-headless
  clang libclang-rt-14-dev
)

# apt-get, tried again every 5 s for up to 10 minutes while the lock is taken. (Its own
# DPkg::Lock::Timeout covers the install, not the lists lock of `update`.)
apt_get() {
  local log
  log=$(mktemp)
  for attempt in $(seq 1 120); do
    if $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log"; then
      rm -f "$log"
      return 0
    fi
    grep -qE "Could not get lock|Unable to lock|Unable to acquire" "$log" || break
    if [ "$attempt" -eq 1 ]; then echo "Waiting for another package install to finish..." >&2; fi
    sleep 5
  done
  cat "$log" >&2
  rm -f "$log"
  return 1
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The settings reader is tested under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi
