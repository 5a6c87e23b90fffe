# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model:
# the tool runs std::thread). Programs built with it run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
# Libraries built for Windows outside the system (Qt, libsndfile) are searched in the
# folders VELQOR_WINDOWS_ROOTS lists, as the system's own are in MinGW's.
set(VELQOR_WINDOWS_ROOTS "" CACHE STRING "Install prefixes of libraries built for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELQOR_WINDOWS_ROOTS)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${VELQOR_WINDOWS_ROOTS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler's own runtime linked in, so a program needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
find_program(VELQOR_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT VELQOR_WINE)
  find_program(VELQOR_WINE wine64)
endif()
if(VELQOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELQOR_WINE})
endif()
