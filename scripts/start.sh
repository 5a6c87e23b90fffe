#!/usr/bin/env bash
# Builds the suite and starts it in the main menu.
#   scripts/start.sh [--root DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
build=$here/build
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQOR_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target velqor
root=${VELQOR_ROOT:-$HOME/VELQOR}
[ "${1:-}" = "--root" ] && root=$2
mkdir -p "$root/DATAFILE"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under a virtual X server (xvfb-run)."
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$build/apps/velqor/velqor" --root "$root"
fi
exec "$build/apps/velqor/velqor" --root "$root"
