#!/usr/bin/env bash
# The trainee's music decoded on Windows as on Linux: the Linux build's sound-formats
# writes one file of each compressed format, and both builds decode them. FLAC, Opus and
# MP3 must give the same rate, channels, frames and samples; Ogg Vorbis, whose decoder
# works in floating point, the same rate, channels and frames, each sample within one
# unit of Linux's.
#   sound_formats.sh WINE LINUX_SOUND_FORMATS WINDOWS_SOUND_FORMATS
set -euo pipefail
wine=$1 linux=$2 windows=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$linux" write "$work"
files=("$work"/tone.flac "$work"/tone.ogg "$work"/tone.opus "$work"/tone.mp3)
"$linux" decode "${files[@]}" >"$work/linux.txt"
"$wine" "$windows" decode "${files[@]/#/Z:}" </dev/null | tr -d '\r' >"$work/windows.txt" || true
cat "$work/windows.txt"
# Name, rate, channels and frames of every file; the samples' hash but for Vorbis.
exact() { awk '{ if ($1 == "tone.ogg") $5 = ""; print }' "$1"; }
diff <(exact "$work/linux.txt") <(exact "$work/windows.txt")
"$linux" samples "$work/tone.ogg" "$work/linux.raw"
"$wine" "$windows" samples "Z:$work/tone.ogg" "Z:$work/windows.raw" </dev/null
paste <(od -An -v -td2 -w2 "$work/linux.raw") <(od -An -v -td2 -w2 "$work/windows.raw") | awk '
  { d = $1 - $2; if (d < 0) d = -d; if (d > max) max = d; if (d) differ++; n++ }
  END { printf "tone.ogg: %d samples, %d differ, by %d at most\n", n, differ, max; exit !(n > 0 && max <= 1) }'
