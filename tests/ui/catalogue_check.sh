#!/usr/bin/env bash
# The English catalogue against the code: lupdate, run on a copy of translations/velqor_en.ts
# with the translated windows' sources, finds no text that is new or left without a translation.
#   catalogue_check.sh LUPDATE CATALOGUE INCLUDE_DIR SOURCE...
set -euo pipefail
lupdate="$1" catalogue="$2" include="$3"
shift 3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$catalogue" "$work/velqor_en.ts"
"$lupdate" -I "$include" -no-obsolete -locations none -tr-function-alias QT_TRANSLATE_NOOP+=VELQOR_TRANSLATE_NOOP "$@" -ts "$work/velqor_en.ts" >"$work/log" 2>&1 || {
  cat "$work/log"; exit 1; }
cat "$work/log"
if grep -q 'type="unfinished"' "$work/velqor_en.ts"; then
  echo "Texts without an English translation (run the update_translations target, then translate them):"
  grep -B2 'type="unfinished"' "$work/velqor_en.ts" | grep '<source>'
  exit 1
fi
if ! cmp -s "$catalogue" "$work/velqor_en.ts"; then
  echo "The catalogue is not what lupdate makes of the code (run the update_translations target):"
  diff "$catalogue" "$work/velqor_en.ts" || true
  exit 1
fi
