#!/usr/bin/env bash
# Runs the COM port test under Wine against the simulated instrument: the simulator (the
# Linux program) serves a pseudo-terminal, the Wine prefix's COMn is linked to it, and the
# test reads blocks through the port and compares them with the simulator's log.
#   com_port_sim.sh WINE SIMULATOR TEST_EXE PORT [SIMULATOR OPTION...]
set -euo pipefail
wine=$1 sim=$2 exe=$3 port=$4
shift 4
: "${WINEPREFIX:?the Wine prefix of the build}"
work=$(mktemp -d)
link=$WINEPREFIX/dosdevices/com$port
pid=
ports='HKLM\Software\Wine\Ports'
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  "$wine" reg delete "$ports" /v "COM$port" /f >/dev/null 2>&1 || true
  rm -f "$link"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/root" "$WINEPREFIX/dosdevices"
# Made before the simulator starts: the wait below may read it before its shell opens it.
: >"$work/sim.out"
"$sim" --root "$work/root" --port "$port" --print-blocks "$@" >"$work/sim.out" 2>&1 &
pid=$!
device=
for _ in $(seq 100); do
  device=$(awk '$1 == "READY" { print $3; exit }' "$work/sim.out")
  [ -n "$device" ] && break
  sleep 0.1
done
[ -n "$device" ] || { echo "the simulator did not start:"; cat "$work/sim.out"; exit 1; }
# Wine's mount manager makes COMn afresh at each start, from the machine's serial devices
# unless the prefix's registry names the device for it.
"$wine" reg add "$ports" /v "COM$port" /d "$device" /f >/dev/null 2>&1
ln -sfn "$device" "$link"
VELQOR_COM_PORT=$port VELQOR_SIM_OUTPUT="Z:$work/sim.out" "$wine" "$exe"
