#!/usr/bin/env bash
# Builds the suite and starts it against the simulated instrument: velqor-sim answers
# on port 1 of the root folder and the installation record points there, so Start in
# the analysis window begins a run at once.
#   scripts/start.sh [--root DIR] [--signal MODEL | --edf FILE]   (more options: velqor-sim)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
build=$here/build
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQOR_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target velqor velqor-sim

root=${VELQOR_ROOT:-$HOME/VELQOR}
if [ "${1:-}" = "--root" ]; then root=$2; shift 2; fi
mkdir -p "$root/DATAFILE"
[ -f "$root/Factors.val" ] || cp "$here/assets/Factors.val" "$root/Factors.val"
# The manuals, as the installer places them (a manual already there is kept).
cp -n "$here"/assets/manuals/*.rtf "$root/"
mkdir -p "$root/IMAGES" && cp -n "$here"/assets/images/*.JPG "$root/IMAGES/"
mkdir -p "$root/SOUNDS" && cp -n "$here"/assets/sounds/*.WAV "$root/SOUNDS/"
# The installation record: the simulated instrument on port 1, port test done.
printf '"Velquor Information Serial Port 3.6"\r\n"Serial Port",1\r\n"Serial Test = YES"\r\n"Language = italian"\r\n"Reserved"\r\n"Reserved"\r\n"Reserved"\r\n"Reserved"\r\n' \
  > "$root/INSTAL8S.VAL"

sim_log=$(mktemp)
"$build/apps/velqor-sim/velqor-sim" --root "$root" --port 1 "$@" > "$sim_log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sim_log"' EXIT
for _ in $(seq 50); do grep -q '^READY' "$sim_log" && break; sleep 0.1; done
grep -q '^READY' "$sim_log" || { cat "$sim_log"; echo "The simulated instrument did not start."; exit 1; }
echo "Simulated instrument ready on port 1 ($root/ports/COM1)."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under a virtual X server (xvfb-run)."
  xvfb-run -a -s '-screen 0 1280x1024x24' "$build/apps/velqor/velqor" --root "$root"
else
  "$build/apps/velqor/velqor" --root "$root"
fi
