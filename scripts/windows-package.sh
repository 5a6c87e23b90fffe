#!/usr/bin/env bash
# The folder netinstall.exe installs from, as a downloaded package holds it: the programs
# (stripped), every DLL they import from Qt for Windows and the compiler's runtime (found
# by what each file imports, file by file), Qt's plugins, the data files, manuals,
# pictures and sounds, netinstall.exe itself and the desktop shortcut Velquor.LNK (a shell
# link to C:\VELQOR\VELQOR.EXE written under Wine by the system's shell objects, and read
# back), with the manifest PACKAGE.LST naming them all.
#   scripts/windows-package.sh BUILD QT_PREFIX OUT      (WINE and WINEPREFIX from the caller)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1 qt=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
for exe in velqor/velqor.exe velqor-tool/velqor-tool.exe installer/netinstall.exe installer/cdinstall.exe; do
  x86_64-w64-mingw32-strip -o "$out/$(basename "$exe")" "$build/apps/$exe"
done
# The platform, the course record's SQL driver, the guide's JPEG pictures, the style.
for p in platforms/qwindows.dll sqldrivers/qsqlite.dll imageformats/qjpeg.dll styles/qwindowsvistastyle.dll; do
  cp "$qt/plugins/$p" "$out/"
done
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
dirs=("$qt/bin" "$runtime" /usr/x86_64-w64-mingw32/lib)
# What the files import, until nothing new comes in; the system's own DLLs are not found
# in these folders and stay out.
todo=("$out"/*.exe "$out"/*.dll)
seen=" "
while [ ${#todo[@]} -gt 0 ]; do
  next=()
  for f in "${todo[@]}"; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$f" | awk '/DLL Name:/ { print $3 }'); do
      case "$seen" in *" $dll "*) continue ;; esac
      seen="$seen$dll "
      for d in "${dirs[@]}"; do
        if [ -f "$d/$dll" ] && [ ! -f "$out/$dll" ]; then
          cp "$d/$dll" "$out/"
          next+=("$out/$dll")
          break
        fi
      done
    done
  done
  todo=("${next[@]+"${next[@]}"}")
done
cp "$here/assets/Factors.val" "$here"/assets/manuals/*.rtf "$here"/assets/images/*.JPG "$here"/assets/sounds/*.WAV "$out/"
wine=${WINE:-/usr/lib/wine/wine64}
shortcut=$build/apps/shortcut/make-shortcut.exe
"$wine" "$shortcut" "Z:$out/Velquor.LNK" 'C:\VELQOR\VELQOR.EXE' 'C:\VELQOR' Velquor </dev/null
target=$("$wine" "$shortcut" --target "Z:$out/Velquor.LNK" </dev/null | tr -d '\r')
if [ "$target" != 'C:\VELQOR\VELQOR.EXE' ]; then
  echo "Velquor.LNK does not start C:\VELQOR\VELQOR.EXE: '$target'" >&2
  exit 1
fi
names=$(cd "$out" && ls | sort -f)
printf "# Velquor for Windows\n%s\n" "$names" > "$out/PACKAGE.LST"
echo "package: $out ($(du -sh "$out" | cut -f1), $(ls "$out" | wc -l) files)"
