#!/usr/bin/env bash
# velqor-tool.exe under Wine and the Linux velqor-tool, on the same inputs with accented
# names: analyze, feedback, longrec, export and import give the same standard output,
# the same standard error, the same status and the same files, byte for byte.
#   same_output_on_windows.sh WINDOWS_TOOL LINUX_TOOL WINE EDF
set -uo pipefail
windows_tool=$1 linux_tool=$2 wine=$3 edf=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# Wine reads the arguments in the locale's character set: UTF-8, as the names are.
export LC_ALL=C.UTF-8 WINEDEBUG=-all

# Blocks of the feedback window (128 samples) and of the long recording (256), made here.
blocks() {  # SAMPLES COUNT SEED
  awk -v n="$1" -v count="$2" -v seed="$3" 'BEGIN { srand(seed)
    for (b = 0; b < count; b++) for (c = 1; c <= 2; c++) { line = ""
      for (i = 0; i < n; i++) line = line (i ? "," : "") int(128 + 60 * sin((i + b * n) * 0.3 * c) + 20 * rand())
      print line } }'
}
blocks 128 30 7 > "sessione-è.txt"
blocks 256 20 9 > "notte-ù.txt"
cp "$edf" "registrazione-ö.edf"

failures=0
# Runs the same command with each tool, each in a folder of its own (the inputs one
# above); the outputs and the files each left in its folder must be the same.
same() {  # NAME ARGS...
  local name=$1
  shift
  for side in linux windows; do
    mkdir -p "$side"
    if [ $side = linux ]; then
      (cd linux && "$linux_tool" "$@" >../linux.out 2>../linux.err)
    else
      (cd windows && "$wine" "$windows_tool" "$@" >../windows.out 2>../windows.err </dev/null)
    fi
    echo $? >"$side.status"
  done
  local bad=""
  cmp -s linux.out windows.out || bad+=" stdout"
  cmp -s linux.err windows.err || bad+=" stderr"
  cmp -s linux.status windows.status || bad+=" status"
  diff -r linux windows >/dev/null || bad+=" files"
  if [ -n "$bad" ]; then
    echo "DIFFERENT $name:$bad"
    for f in out err status; do echo "  linux $f: $(head -c 300 linux.$f)"; echo "  windows $f: $(head -c 300 windows.$f)"; done
    diff -r linux windows | head -5
    failures=$((failures + 1))
  else
    echo "same: $name ($(wc -c <linux.out) bytes out, $(find linux -type f | wc -l) files)"
  fi
}

same "import" import "../registrazione-ö.edf" "città" --root root
cp "linux/root/DATAFILE/città.EGS" "città.EGS" || failures=$((failures + 1))
same "analyze" analyze "../città.EGS"
same "analyze, two files" analyze --jobs 2 "../città.EGS" "root/DATAFILE/città.EGS"
same "feedback" feedback "../sessione-è.txt"
same "feedback, alpha-theta" feedback --protocol syncro --auto-threshold "../sessione-è.txt"
same "longrec" longrec --remove-artefacts "../notte-ù.txt"
same "export" export "../città.EGS" "città.edf"
same "a missing file" analyze "mancante-è.EGS"
same "an existing target" export "../città.EGS" "città.edf"
echo "$failures difference(s)"
[ $failures -eq 0 ]
