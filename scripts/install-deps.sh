#!/usr/bin/env bash
# Installs everything the game, its tests and its benchmarks need on a Debian 12 machine.
# Installs nothing (and asks for no password) when nothing is missing; waits while another
# install holds the package manager's lock (one started at boot, say) rather than failing.
# Run as root it installs directly (a container often has no sudo); otherwise through sudo.
#   bash scripts/install-deps.sh --only PKG...   just those packages, the same way (web.sh's)
set -euo pipefail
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
only=0
if [ "${1:-}" = "--only" ]; then
  only=1
  shift
  packages=("$@")
fi

# Runs a command as root: itself when already root, else through sudo when there is one.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "install-deps: '$*' needs root, and there is no sudo here: run this script as root" >&2
    return 1
  fi
}

# apt-get with its progress on screen, tried again every 5 s for up to 10 minutes while the
# lock is taken. (Its own DPkg::Lock::Timeout covers the install, not the lists lock of
# `update`.) Its errors are shown as they come and kept to tell a taken lock from a failure.
apt_get() {
  local log status
  log=$(mktemp)
  for attempt in $(seq 1 120); do
    status=0
    { as_root apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1 1>&3 | tee "$log" >&2; } 3>&1 || status=$?
    if [ "$status" -eq 0 ]; then
      rm -f "$log"
      return 0
    fi
    grep -qE "Could not get lock|Unable to lock|Unable to acquire" "$log" || break
    if [ "$attempt" -eq 1 ]; then echo "Waiting for another package install to finish..." >&2; fi
    sleep 5
  done
  rm -f "$log"
  return 1
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi
[ "$only" -eq 0 ] || exit 0
# The settings reader is tested under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf-\?8$'; then
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 ||
    echo "install-deps: no de_DE.UTF-8 locale; the test that needs it is skipped" >&2
fi
