#!/usr/bin/env bash
# Installs the Debian 12 packages the suite needs to build, test and run, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev libpulse-dev
  # The sounds and the trainee's own music (WAV, FLAC, Ogg Vorbis, Opus, MP3).
  libsndfile1-dev
  # The trainees' course record: Qt SQL's SQLite driver.
  libqt6sql6-sqlite
  # Qt's own texts (box buttons, the file dialog) in Italian.
  qt6-translations-l10n
  # The suite's own English catalogue: lupdate and lrelease, and their CMake functions.
  qt6-l10n-tools qt6-tools-dev
  libfftw3-dev clang libclang-rt-14-dev
  # The tests: EDFlib reads and writes EDF+ files as another program, beside MNE.
  libedf-dev
  fonts-dejavu-core fonts-liberation xvfb xauth imagemagick poppler-utils pulseaudio desktop-file-utils
  # The dataset test: MNE reads its EDF files (for /usr/bin/python3).
  python3-mne
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node runs the BIDS validator. A machine with node and npm from elsewhere keeps them:
# Debian's npm package would pull its own, older node over them.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The BIDS validator pinned in tools/bids-validator, installed again only when its lock
# file changed since the last install.
validator="$(cd "$(dirname "$0")/.." && pwd)/tools/bids-validator"
if [ ! -f "$validator/node_modules/.package-lock.json" ] ||
   [ "$validator/package-lock.json" -nt "$validator/node_modules/.package-lock.json" ]; then
  (cd "$validator" && npm ci --silent --no-audit --no-fund)
fi
