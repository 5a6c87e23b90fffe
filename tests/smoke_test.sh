#!/usr/bin/env bash
# The programs as a whole: velqor-sim on port 1, velqor started on the same root with
# the analysis window opened from the menu, both ending cleanly.
set -euo pipefail
velqor=$1 sim=$2
root=$(mktemp -d)
trap 'kill $simpid 2>/dev/null || true; rm -rf "$root"' EXIT
printf '"Velquor Information Serial Port 3.6"\r\n"Serial Port",1\r\n"Serial Test = YES"\r\n"Language = italian"\r\n' > "$root/INSTAL8S.VAL"
for _ in $(seq 64); do printf '1\r\n'; done > "$root/Factors.val"
"$sim" --root "$root" --port 1 > "$root/sim.log" 2>&1 &
simpid=$!
for _ in $(seq 50); do grep -q '^READY' "$root/sim.log" && break; sleep 0.1; done
grep -q '^READY' "$root/sim.log"
XDG_CONFIG_HOME="$root/config" QT_QPA_PLATFORM=offscreen "$velqor" --root "$root" --open Form2 --quit-after 2
# On an empty root the start shows a box: --quit-after ends the program all the same.
mkdir "$root/empty"
XDG_CONFIG_HOME="$root/config" QT_QPA_PLATFORM=offscreen timeout 60 "$velqor" --root "$root/empty" --quit-after 2
kill -TERM $simpid
wait $simpid
[ ! -e "$root/ports/COM1" ]  # the simulator removed its link
echo "smoke run ok"
