#!/usr/bin/env bash
# The Qt-free parts of the suite and velqor-tool.exe, built for 64-bit Windows with
# MinGW-w64 into build-windows/, and their tests run there under Wine.
#   scripts/windows.sh          build, run the tests, print ctest's summary; non-zero on failure
#   scripts/windows.sh --gui    the windows, the installers and velqor-tool.exe against Qt for
#                               Windows (scripts/windows-qt.sh, built once when missing) into
#                               build-windows/gui/, and their own tests under Wine
# A Linux build's velqor-tool (VELQOR_LINUX_BUILD, build/ by default), when there, is run
# beside velqor-tool.exe by the test that compares their output and files; its velqor-sim
# is the instrument the --gui build's COM port tests talk to, and its sound-formats makes
# the music files the --gui build must decode as Linux does.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

gui=0
[ "${1:-}" = "--gui" ] && gui=1

packages=(g++-mingw-w64-x86-64-posix mingw-w64 wine64 googletest cmake ninja-build)
# Qt for Windows is built with the system's Qt as its host tools; SQLite's amalgamation
# is made by Tcl; the installed package is tried on a virtual X server.
[ $gui -eq 1 ] && packages+=(qt6-base-dev qt6-base-dev-tools tcl dpkg-dev xz-utils xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=$here/build-windows
toolchain=$here/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# GoogleTest for Windows, from Debian's sources, once.
gtest=$build/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "== GoogleTest for Windows =="
  cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" "${launcher[@]}" >/dev/null
  cmake --build "$build/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$build/googletest-build" >/dev/null
fi

linux_tool=${VELQOR_LINUX_BUILD:-$here/build}/apps/velqor-tool/velqor-tool
compare=()
[ -x "$linux_tool" ] && compare=(-DVELQOR_LINUX_TOOL="$linux_tool")
linux_sim=${VELQOR_LINUX_BUILD:-$here/build}/apps/velqor-sim/velqor-sim
from_linux=()
[ -x "$linux_sim" ] && from_linux=(-DVELQOR_LINUX_SIM="$linux_sim")
linux_sound=${VELQOR_LINUX_BUILD:-$here/build}/tests/platform/sound-formats
[ -x "$linux_sound" ] && from_linux+=(-DVELQOR_LINUX_SOUND_FORMATS="$linux_sound")

if [ $gui -eq 1 ]; then
  qt=${VELQOR_WINDOWS_QT:-$HOME/.cache/velqor/qt-6.4.2-mingw}
  "$here/scripts/windows-qt.sh" "$qt"
  echo "== the windows, the installers and velqor-tool.exe for Windows =="
  tests=$build/gui
  cmake -S "$here" -B "$tests" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELQOR_GUI=ON -DVELQOR_BENCH=OFF -DVELQOR_WINDOWS_ROOTS="$qt" -DGTest_DIR="$gtest/lib/cmake/GTest" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${launcher[@]}" "${from_linux[@]}"
  cmake --build "$tests" -j "$jobs"
else
  tests=$build
  echo "== the Qt-free parts and velqor-tool.exe for Windows =="
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELQOR_GUI=OFF -DVELQOR_BENCH=OFF -DGTest_DIR="$gtest/lib/cmake/GTest" "${launcher[@]}" "${compare[@]}"
  cmake --build "$build" -j "$jobs"
fi

echo "== their tests under Wine =="
# A Wine prefix of the build's own, made once; Wine's own messages kept out.
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
fi
if [ $gui -eq 1 ]; then
  echo "== the package folder =="
  WINE=$wine "$here/scripts/windows-package.sh" "$tests" "$qt" "$tests/package"
fi
# The tests start the prefix's server afresh, its output put away by their first Wine
# command: a COM port test's pseudo-terminal becomes the server's controlling terminal,
# and the hang-up when the simulator ends makes it print all its objects.
wineserver -w 2>/dev/null || true
status=0
(cd "$tests" && ctest --output-on-failure -j "$jobs" --timeout 600 </dev/null) || status=$?
# The prefix's own server only, not another prefix's.
wineserver -k 2>/dev/null || true
exit $status
