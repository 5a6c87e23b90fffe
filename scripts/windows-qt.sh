#!/usr/bin/env bash
# The libraries the Windows build of the windows needs, cross-built once with MinGW-w64
# from Debian's own source packages into a folder outside the tree, and reused:
#   Qt 6 (qtbase: core, gui, widgets, print support, SQL, network), with the system's Qt
#     as the host tools;
#   SQLite, from its source package's amalgamation, and Qt's SQLite driver against it
#     (the course record);
#   the codecs of the trainee's music, static: libogg, libvorbis, FLAC, Opus, mpg123 (MP3
#     reading) and LAME (libsndfile asks for it beside mpg123 to offer MP3 at all);
#   libsndfile, static, against them.
#   scripts/windows-qt.sh [PREFIX]    default: $VELQOR_WINDOWS_QT or ~/.cache/velqor/qt-6.4.2-mingw
# Qt takes about 2,300-2,500 CPU-seconds the first time, SQLite, the codecs and libsndfile
# a few minutes; nothing the second time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-${VELQOR_WINDOWS_QT:-$HOME/.cache/velqor/qt-6.4.2-mingw}}
have_qt=$prefix/lib/cmake/Qt6/Qt6Config.cmake
have_sqlite=$prefix/plugins/sqldrivers/qsqlite.dll
# libsndfile with the codecs leaves its finders for them beside its package.
have_sndfile=$prefix/lib/cmake/SndFile/FindMpg123.cmake
if [ -f "$have_qt" ] && [ -f "$have_sqlite" ] && [ -f "$have_sndfile" ]; then
  echo "Qt for Windows: $prefix"
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
work=$(dirname "$prefix")/qt-mingw-work
mkdir -p "$work"
toolchain=$here/cmake/mingw-w64-x86_64.cmake
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELQOR_WINDOWS_ROOTS="$prefix" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}")
qt_host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# The source packages come through a deb-src line for the release the machine runs.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | $sudo tee /etc/apt/sources.list.d/velqor-deb-src.sources >/dev/null
  $sudo apt-get update
fi
# The unpacked source of package $1 whose folder is named $2*.
source_of() {
  local dir
  dir=$(find "$work" -maxdepth 1 -type d -name "$2*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$work" && apt-get source --download-only "$1" >/dev/null && for t in "$1"_*.orig.tar.*; do tar xf "$t"; done)
    dir=$(find "$work" -maxdepth 1 -type d -name "$2*" | head -1)
  fi
  echo "$dir"
}

src=$(source_of qt6-base qtbase-everywhere-src-)
if [ ! -f "$have_qt" ]; then
  echo "== Qt for Windows =="
  # Debian's tarball leaves out the tablet library and the bundled SQLite (the driver is
  # built below against SQLite's own source); D-Bus is not a Windows service.
  cmake -S "$src" -B "$work/build" "${cross[@]}" "${qt_host[@]}" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_dbus=OFF
  cmake --build "$work/build" -j "$(nproc)"
  cmake --install "$work/build"
  rm -rf "$work/build"
fi

if [ ! -f "$have_sqlite" ]; then
  echo "== SQLite and Qt's SQLite driver for Windows =="
  sqlite_src=$(source_of sqlite3 sqlite3-)
  # The amalgamation (one sqlite3.c) is made from the source tree by its own makefile.
  rm -rf "$work/sqlite-amalg" && mkdir -p "$work/sqlite-amalg"
  (cd "$work/sqlite-amalg" && "$sqlite_src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_OMIT_LOAD_EXTENSION \
    -c "$work/sqlite-amalg/sqlite3.c" -o "$work/sqlite-amalg/sqlite3.o"
  mkdir -p "$prefix/include" "$prefix/lib"
  rm -f "$prefix/lib/libsqlite3.a"
  x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-amalg/sqlite3.o"
  cp "$work/sqlite-amalg/sqlite3.h" "$work/sqlite-amalg/sqlite3ext.h" "$prefix/include/"
  # qtbase's driver folder configures on its own against the installed Qt.
  cmake -S "$src/src/plugins/sqldrivers" -B "$work/sqldrivers" "${cross[@]}" "${qt_host[@]}" \
    -DFEATURE_system_sqlite=ON -DFEATURE_sql_sqlite=ON -DFEATURE_sql_odbc=OFF \
    -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a" >/dev/null
  cmake --build "$work/sqldrivers" -j "$(nproc)"
  cmake --install "$work/sqldrivers" >/dev/null
  rm -rf "$work/sqldrivers" "$work/sqlite-amalg"
fi

if [ ! -f "$have_sndfile" ]; then
  echo "== the codecs and libsndfile for Windows =="
  static=(-DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$prefix")
  # A CMake project of source package $1 (folder $2*, subfolder $3), built and installed.
  cmake_library() {
    local pkg=$1 dir=$2 sub=$3
    shift 3
    local from
    from=$(source_of "$pkg" "$dir")
    cmake -S "$from/$sub" -B "$work/$pkg" "${cross[@]}" "${static[@]}" "$@" >/dev/null
    cmake --build "$work/$pkg" -j "$(nproc)" >/dev/null
    cmake --install "$work/$pkg" >/dev/null
    rm -rf "$work/$pkg"
  }
  # One with its own configure only (or whose CMake project is not whole in the tarball).
  configured_library() {
    local pkg=$1 dir=$2
    shift 2
    local from
    from=$(source_of "$pkg" "$dir")
    rm -rf "$work/$pkg" && mkdir -p "$work/$pkg"
    # pkg-config looks at the libraries built for Windows only, never at the machine's.
    (cd "$work/$pkg" && PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$from/configure" --host=x86_64-w64-mingw32 \
      --prefix="$prefix" --enable-static --disable-shared CC=x86_64-w64-mingw32-gcc-posix "$@" >/dev/null &&
      make -j "$(nproc)" >/dev/null && make install >/dev/null)
    rm -rf "$work/$pkg"
  }
  cmake_library libogg libogg- . -DINSTALL_DOCS=OFF
  cmake_library libvorbis libvorbis- .
  # Opus fortifies its string calls unless told otherwise, with checks MinGW's C library
  # lacks.
  configured_library opus opus- --disable-doc --disable-extra-programs \
    CPPFLAGS=-D_FORTIFY_SOURCE=0
  cmake_library flac flac- . -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
  cmake_library mpg123 mpg123- ports/cmake -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF
  configured_library lame lame- --disable-frontend --disable-decoder
  sndfile_src=$(source_of libsndfile libsndfile-)
  cmake -S "$sndfile_src" -B "$work/sndfile" "${cross[@]}" "${static[@]}" -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON -DENABLE_CPACK=OFF \
    -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF -DCMAKE_C_FLAGS=-DFLAC__NO_DLL >/dev/null
  cmake --build "$work/sndfile" -j "$(nproc)"
  cmake --install "$work/sndfile" >/dev/null
  # Its static package asks for the codecs' packages, which Opus and LAME do not install:
  # libsndfile's own finders go with it, on the module path of whoever reads it.
  cp "$sndfile_src"/cmake/Find{Ogg,Vorbis,FLAC,Opus,Mpg123,mp3lame}.cmake "$prefix/lib/cmake/SndFile/"
  sed -i '1i list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")' "$prefix/lib/cmake/SndFile/SndFileConfig.cmake"
  rm -rf "$work/sndfile"
fi
echo "Qt for Windows: $prefix"
