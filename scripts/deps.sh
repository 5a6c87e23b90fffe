#!/usr/bin/env bash
# Installs the Debian 12 packages the suite needs to build, test and run, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev libpulse-dev
  libedf-dev libfftw3-dev clang libclang-rt-14-dev
  fonts-dejavu-core fonts-liberation xvfb xauth imagemagick poppler-utils pulseaudio desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
