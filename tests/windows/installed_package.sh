#!/usr/bin/env bash
# The package as a user installs it: netinstall.exe --yes from a copy of the package folder
# into a fresh root, then the installed VELQOR.EXE on a virtual X server with the picture
# guide open. The installation must end clean; the program must open its course record
# (SQLite) and show the guide's JPEG picture. Then, as a check that this test sees what
# it claims, the same run without the two plugins must say that both are missing.
#   xvfb-run -a installed_package.sh WINE PACKAGE_FOLDER
# Every Wine program of the run must see the same display: a Wine server started without
# one (by an earlier test) makes the desktop without it, and the windows never come.
set -euo pipefail
wine=$1 package=$2
: "${WINEPREFIX:?the Wine prefix of the build}" "${DISPLAY:?a display (xvfb-run)}"
wineserver -w
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$package" "$work/package"
mkdir -p "$work/Desktop"
root=$work/VELQOR
win() { echo "Z:${1//\//\\}"; }

# In Italian whatever Wine's locale, as the lines are read below.
"$wine" "$work/package/netinstall.exe" --yes --lang it --root "$(win "$root")" --desktop "$(win "$work/Desktop")" \
  </dev/null >"$work/install.out" 2>&1 || { echo "netinstall failed:"; cat "$work/install.out"; exit 1; }
tr -d '\r' <"$work/install.out" >"$work/install.txt"
if grep -q '^errore' "$work/install.txt" || [ "$(tail -1 "$work/install.txt")" != "Installazione completata." ]; then
  echo "netinstall did not end clean:"; cat "$work/install.txt"; exit 1
fi
[ -f "$root/IMAGES/IMG-00.JPG" ] || { echo "no IMAGES\\IMG-00.JPG installed"; exit 1; }

# The record the port test writes, so that the menu opens without asking for it.
printf '"Velquor Information Serial Port 3.6"\r\n"Serial Port",1\r\n"Serial Test = YES"\r\n"Language = italian"\r\n' \
  >"$root/INSTAL8S.VAL"
run() {
  rm -f "$root"/CORSO.DB*
  timeout 120 "$wine" "$root/VELQOR.EXE" --root "$(win "$root")" --open Form8 --quit-after 3 \
    </dev/null >"$work/run.out" 2>&1 || { echo "VELQOR.EXE failed:"; cat "$work/run.out"; exit 1; }
}
run
if grep -E 'course record is not open|picture .* is not readable' "$work/run.out"; then exit 1; fi
[ "$(head -c 15 "$root/CORSO.DB" 2>/dev/null)" = "SQLite format 3" ] || { echo "no course record written"; exit 1; }

rm "$root/QSQLITE.DLL" "$root/QJPEG.DLL"
run
grep -q 'course record is not open' "$work/run.out" || { echo "no SQLite driver went unnoticed"; exit 1; }
grep -q 'picture .*IMG-00.JPG is not readable' "$work/run.out" || { echo "no JPEG reader went unnoticed"; exit 1; }
echo "installed, clean; the course record and the JPEG picture open"
