#!/usr/bin/env bash
# Builds the suite and starts it against the simulated instrument: velqor-sim answers
# on port 1 of the root folder and the installation record points there, so Start in
# the analysis window begins a run at once. A root whose installation record names
# another port (a real instrument) keeps it: the simulator then runs in <root>-SIM.
#   scripts/start.sh [--root DIR] [--signal MODEL | --edf FILE]   (more options: velqor-sim)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
build=$here/build
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQOR_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target velqor velqor-sim

root=${VELQOR_ROOT:-$HOME/VELQOR}
if [ "${1:-}" = "--root" ]; then root=$2; shift 2; fi
# An installation record naming another port belongs to a real instrument the port test
# found: it is kept, and the simulator runs in a root of its own.
record_port=""
[ -f "$root/INSTAL8S.VAL" ] && record_port=$(awk -F, 'NR == 2 { gsub(/[^0-9]/, "", $2); print $2 }' "$root/INSTAL8S.VAL")
if [ -n "$record_port" ] && [ "$record_port" != 1 ]; then
  own_root=${root%/}-SIM
  echo "$root/INSTAL8S.VAL names port $record_port (an instrument found by the port test): kept as it is."
  echo "The simulated instrument runs in a root of its own: $own_root"
  root=$own_root
fi
mkdir -p "$root/DATAFILE"
[ -f "$root/Factors.val" ] || cp "$here/assets/Factors.val" "$root/Factors.val"
# The manuals, as the installer places them (a manual already there is kept).
cp -n "$here"/assets/manuals/*.rtf "$root/"
mkdir -p "$root/IMAGES" && cp -n "$here"/assets/images/*.JPG "$root/IMAGES/"
# The feedback sounds are the suite's own: a newer copy replaces an older one.
mkdir -p "$root/SOUNDS" && cp -u "$here"/assets/sounds/*.WAV "$root/SOUNDS/"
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
