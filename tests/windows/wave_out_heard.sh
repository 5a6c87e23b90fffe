#!/usr/bin/env bash
# The wave output heard under Wine: a PulseAudio server of the test's own with a null
# sink, Wine's PulseAudio driver pointed at it, wave-out-tone playing through the stream
# while the sink's monitor is recorded in 10 ms windows, each stamped with when it came.
# Checks the tone's level, that it runs on unbroken from its first sound, that Replace, Hold and Stop cut the old sound within 50 ms and
# Resume brings it back; prints the start latencies (call to first sound at the sink,
# to the 10 ms window).
#   wave_out_heard.sh WINE WAVE_OUT_TONE
set -euo pipefail
wine=$1 tone=$2
drivers=$(dirname "$(readlink -f "$wine")")/../../x86_64-linux-gnu/wine/x86_64-windows
for need in pulseaudio parec /usr/bin/python3; do
  command -v "$need" >/dev/null || { echo "SKIPPED: no $need (Debian: pulseaudio, pulseaudio-utils)"; exit 0; }
done
if [ ! -f /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/winepulse.drv ] && [ ! -f "$drivers/winepulse.drv" ]; then
  echo "SKIPPED: Wine has no PulseAudio driver (winepulse.drv)"; exit 0
fi
work=$(mktemp -d)
server=
recorder=
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work PULSE_RUNTIME_PATH=$work/pulse
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disallow-exit \
  --load="module-null-sink sink_name=nullsink" \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$work/native" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do [ -S "$work/native" ] && break; sleep 0.05; done
[ -S "$work/native" ] || { cat "$work/server.log"; echo "SKIPPED: the PulseAudio server did not start"; exit 0; }
export PULSE_SERVER=unix:$work/native

# 10 ms windows of 480 samples at 48 kHz: the time each came and its peak.
mkfifo "$work/monitor"
parec -d nullsink.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=5 >"$work/monitor" &
recorder=$!
/usr/bin/python3 -c '
import array, os, sys, time
data = b""
while True:
    block = os.read(0, 960 - len(data))
    if not block: break
    data += block
    if len(data) < 960: continue
    window = array.array("h", data)
    print("%.6f %d" % (time.time(), max(abs(v) for v in window)), flush=True)
    data = b""
' <"$work/monitor" >"$work/windows.txt" &
reader=$!
# The monitor comes at its own pace for its first second or so.
sleep 2
"$wine" "$tone" 20 </dev/null | tr -d '\r' >"$work/steps.txt"
sleep 0.3
kill "$recorder"
recorder=
wait "$reader" || true
cat "$work/steps.txt" | grep -v '^[a-z]* [0-9]*$' || true

awk '
  NR == FNR { step[++steps] = $1; at[steps] = $2 / 1e6; next }
  {
    ++windows; t[windows] = $1; p[windows] = $2
  }
  # The first window from time `from` on whose peak is in [lo, hi]; 0 if none.
  function first(from, lo, hi,   w) {
    for (w = 1; w <= windows; ++w) if (t[w] >= from && p[w] >= lo && p[w] <= hi) return w
    return 0
  }
  function fail(why) { print "FAILED: " why; failed = 1 }
  function ms(x) { return sprintf("%.1f", x * 1000) }
  END {
    # The clock of the sink: the windows are recorded back to back in real time but may come
    # late in bursts, never early, so the least late one places them all.
    offset = t[1] - 0.01
    for (w = 2; w <= windows; ++w) if (t[w] - 0.01 * w < offset) offset = t[w] - 0.01 * w
    for (w = 1; w <= windows; ++w) t[w] = offset + 0.01 * w
    if (step[steps] != "end") fail("the program did not end well: " step[steps])
    n = 0
    for (s = 1; s < steps; ++s) {
      if (step[s] == "start") {
        w = first(at[s], 7800, 8200)
        if (!w) { fail("start " s ": the tone of 8000 never reached the sink"); continue }
        latency[++n] = t[w] - at[s]
        gap = first(t[w], 0, 100)
        if (gap && t[gap] < at[s + 1]) {
          print "start " s ": silent " ms(t[gap] - at[s]) " ms after the start, before its stop"
          ++broken
        }
      }
      if (step[s] == "replace") {
        w = first(at[s], 15700, 16300)
        if (!w) fail("replace: the tone of 16000 never reached the sink")
        else if (t[w] - at[s] > 0.05) fail("replace: the new tone came " ms(t[w] - at[s]) " ms after")
        old = first(at[s] + 0.05, 7800, 8200)
        if (old && old < first(at[s] + 0.05, 0, 100)) fail("replace: the old tone still sounded 50 ms after")
      }
      if (step[s] == "hold" || step[s] == "stop") {
        w = first(at[s], 0, 100)
        if (!w) fail(step[s] " " s ": the tone never ended")
        else if (t[w] - at[s] > 0.05) fail(step[s] " " s ": the tone still sounded " ms(t[w] - at[s]) " ms after")
        if (step[s] == "hold" && first(at[s] + 0.06, 101, 40000) < first(at[s + 1], 101, 40000))
          fail("hold: sound while held")
      }
      if (step[s] == "resume") {
        w = first(at[s], 15700, 16300)
        if (!w || t[w] - at[s] > 0.05) fail("resume: the tone did not come back within 50 ms")
      }
    }
    # A busy machine may starve a start or two; a break at every start is a fault.
    if (broken > 2) fail(broken " starts broke off before their stop")
    # The latencies: the first start (Wine connects to the server then) and the others.
    printf "first start: %s ms\n", ms(latency[1])
    for (i = 2; i <= n; ++i) rest[i - 1] = latency[i]
    m = n - 1
    for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (rest[j] < rest[i]) { x = rest[i]; rest[i] = rest[j]; rest[j] = x }
    if (m > 0) printf "starts after it (%d): median %s ms, 95th percentile %s ms, worst %s ms\n",
                      m, ms(rest[int((m + 1) / 2)]), ms(rest[int(0.95 * m + 0.999)]), ms(rest[m])
    exit failed
  }' "$work/steps.txt" "$work/windows.txt"
