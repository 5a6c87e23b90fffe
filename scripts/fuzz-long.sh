#!/bin/sh
# Long fuzzing runs of the file readers (the CI runs each for about a minute).
# Usage: scripts/fuzz-long.sh [SECONDS_PER_TARGET] (default 600)
# Builds the libFuzzer targets with clang in build-fuzz/, then runs each target on a
# working copy of its seed corpus; findings (crash-*, timeout-*) land in the work folder.
set -eu
seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
work=${FUZZ_WORK:-"$build/fuzz-work"}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DVELQOR_FUZZ=ON -DVELQOR_GUI=OFF -DVELQOR_BENCH=OFF >/dev/null
ninja -C "$build" -j2 fuzz_egs_reader fuzz_item_reader fuzz_rtf_reader fuzz_fed_reader fuzz_cyb_reader fuzz_raw_journal fuzz_edf_reader

status=0
for pair in "egs_reader egs" "item_reader items" "rtf_reader rtf" "fed_reader fed" "cyb_reader cyb" "raw_journal rawj" "edf_reader edf"; do
  set -- $pair
  target=$1
  corpus="$work/$2"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/$2/"* "$corpus/" 2>/dev/null || true
  echo "== fuzz_$target for $seconds s"
  (cd "$work" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
      -print_final_stats=1 "$corpus" 2>"$work/$target.log") || status=1
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$work/$target.log" || true
done
exit $status
