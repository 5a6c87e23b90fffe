#!/usr/bin/env bash
# Qt 6 for 64-bit Windows (qtbase: core, gui, widgets, print support, SQL, network),
# cross-built once with MinGW-w64 from Debian's own source package, with the system's
# Qt as the host tools. It goes to a folder outside the tree and is reused:
#   scripts/windows-qt.sh [PREFIX]    default: $VELQOR_WINDOWS_QT or ~/.cache/velqor/qt-6.4.2-mingw
# About 2,300-2,500 CPU-seconds the first time; nothing the second.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-${VELQOR_WINDOWS_QT:-$HOME/.cache/velqor/qt-6.4.2-mingw}}
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "Qt for Windows: $prefix"
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
work=$(dirname "$prefix")/qt-mingw-work
mkdir -p "$work"

# The source package comes through a deb-src line for the release the machine runs.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | $sudo tee /etc/apt/sources.list.d/velqor-deb-src.sources >/dev/null
  $sudo apt-get update
fi
src=$(find "$work" -maxdepth 1 -type d -name 'qtbase-everywhere-src-*' | head -1)
if [ -z "$src" ]; then
  (cd "$work" && apt-get source --download-only qt6-base && tar xf qt6-base_*.orig.tar.xz)
  src=$(find "$work" -maxdepth 1 -type d -name 'qtbase-everywhere-src-*' | head -1)
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Debian's tarball leaves out the tablet library and the bundled SQLite; D-Bus is not
# a Windows service.
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql_sqlite=OFF -DFEATURE_dbus=OFF "${launcher[@]}"
cmake --build "$work/build" -j "$(nproc)"
cmake --install "$work/build"
rm -rf "$work/build"
echo "Qt for Windows: $prefix"
